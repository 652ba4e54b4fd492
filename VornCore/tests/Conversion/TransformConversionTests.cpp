/*
 * Checks how transform steps become engine records, mainly through toCAnyTransform. A table holds
 * one sample per step kind with its expected record class, code and hash, and the parameterized
 * tests run over it to check conversion, a JSON round trip and independence from the step's id.
 * The single tests after it open the record with as<> and look at what the table cannot show, such
 * as ranges that displace value lists, nulls, code numbers and column types beyond the record's
 * limits. Steps are made anew where they are needed, so no test depends on another.
 */
#include "ConversionTestSupport.h"

#include "CVornCore/Records/CCapitalizeTransform.h"
#include "CVornCore/Records/CColumnCastTransform.h"
#include "CVornCore/Records/CColumnOrderTransform.h"
#include "CVornCore/Records/CCustomColumnTransform.h"
#include "CVornCore/Records/CDeleteColumnsTransform.h"
#include "CVornCore/Records/CDropDuplicatesTransform.h"
#include "CVornCore/Records/CFilterTransform.h"
#include "CVornCore/Records/CGroupByTransform.h"
#include "CVornCore/Records/CKeepColumnsTransform.h"
#include "CVornCore/Records/CLowercaseTransform.h"
#include "CVornCore/Records/CMergeValuesTransform.h"
#include "CVornCore/Records/CNullifyValuesTransform.h"
#include "CVornCore/Records/CRenameColumnTransform.h"
#include "CVornCore/Records/CReorderColumnsTransform.h"
#include "CVornCore/Records/CReplaceValuesTransform.h"
#include "CVornCore/Records/CSortTransform.h"
#include "CVornCore/Records/CTrimTransform.h"
#include "CVornCore/Records/CUppercaseTransform.h"
#include "CVornCore/Hashing/StableHash.h"
#include "VornCore/Transforms/CapitalizeTransform.h"
#include "VornCore/Transforms/ColumnCastTransform.h"
#include "VornCore/Transforms/ColumnOrderTransform.h"
#include "VornCore/Transforms/CustomColumnTransform.h"
#include "VornCore/Transforms/DeleteColumnsTransform.h"
#include "VornCore/Transforms/DropDuplicatesTransform.h"
#include "VornCore/Transforms/FilterTransform.h"
#include "VornCore/Transforms/GroupByTransform.h"
#include "VornCore/Transforms/KeepColumnsTransform.h"
#include "VornCore/Transforms/LowercaseTransform.h"
#include "VornCore/Transforms/MergeValuesTransform.h"
#include "VornCore/Transforms/NullifyTransform.h"
#include "VornCore/Transforms/RenameColumnTransform.h"
#include "VornCore/Transforms/ReorderColumnsTransform.h"
#include "VornCore/Transforms/ReplaceValuesTransform.h"
#include "VornCore/Transforms/SortTransform.h"
#include "Conversion/TransformConversion.h"
#include "VornCore/Transforms/TrimTransform.h"
#include "VornCore/Transforms/UppercaseTransform.h"
#include "VornCore/Types/CastableType.h"
#include "Values/CAnyDBValueConversion.h"

#include "Types/CastableTypeSamples.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <functional>
#include <limits>
#include <typeinfo>

namespace vorn {
namespace {

using testing::arrayOf;
using testing::decimal;
using testing::errorOf;
using testing::listOf;

AnyDatabaseValue text(const char* value) { return AnyDatabaseValue(value); }
// An integer as a document reads it back (the narrowest signed width), so
// that samples survive a JSON round trip unchanged.
AnyDatabaseValue integer(int64_t value) { return AnyDatabaseValue::fromJson(Json(value)); }

// Shared by samples whose hashes are pinned, so changing the column, operator or operand here
// changes the Capitalize and Trim hashes too.
FilterRule countryIsFrance() { return FilterRule {"country", ComparisonOperator::EQUALS, {text("FR")}}; }

// One sample step per kind, its record class and kind code, and the record's
// hash pinned: the frame's content hash is persisted, so these must never
// change from run to run or release to release.
struct StepCase {
    // Becomes the last part of the test name, so GoogleTest requires it to be unique and made of
    // letters, digits or underscores.
    const char* name;
    // A factory and not a stored step, because a call has to produce a new envelope with its own
    // id; the identity test calls it twice and relies on that.
    std::function<AnyTransform()> make;
    // A pointer, since std::type_info cannot be copied. The objects that typeid refers to live
    // until the program ends.
    const std::type_info* recordType;
    // The code also feeds the hash: the rename record's hash starts from its 14. Renumbering a
    // kind therefore breaks pinned values as well.
    int32_t kindCode;
    uint64_t goldenHash;

    // GoogleTest finds this function through the argument's type. Without it a failing case would
    // be printed as the raw bytes of the struct, pointers included.
    friend void PrintTo(const StepCase& sample, std::ostream* out) { *out << sample.name; }
};

// The codes run from 1 to 18 and occur once each, though the rows are not in that order.
const StepCase stepCases[] = {
    {"Capitalize",
        [] {
            return AnyTransform(CapitalizeTransform("name", {"ann", "bob"}, {countryIsFrance()}));
        },
        &typeid(cvorn::CCapitalizeTransform), 5, 0x6b300789f73fdca4ULL},
    {"Lowercase", [] { return AnyTransform(LowercaseTransform("city", {})); }, &typeid(cvorn::CLowercaseTransform), 4,
        0xab2ba44e99a26973ULL},
    {"Uppercase", [] { return AnyTransform(UppercaseTransform("code", {"x"})); }, &typeid(cvorn::CUppercaseTransform),
        3, 0xe41df3c61ec19425ULL},
    {"Trim", [] { return AnyTransform(TrimTransform("comment", {}, {countryIsFrance()})); },
        &typeid(cvorn::CTrimTransform), 2, 0xf2afb7762c7dc230ULL},
    {"Nullify",
        [] {
            // std::nullopt stands for a database null in a value list, so this step covers the
            // number 0 and null as two distinct values.
            return AnyTransform(NullifyTransform("age", {integer(0), std::nullopt}));
        },
        &typeid(cvorn::CNullifyValuesTransform), 8, 0x1912fc2033dbede3ULL},
    {"RenameColumn", [] { return AnyTransform(RenameColumnTransform("price", "cost")); },
        &typeid(cvorn::CRenameColumnTransform), 14, 0x8eee0830e82ab77fULL},
    {"ColumnCast", [] { return AnyTransform(ColumnCastTransform("price", decimal(10, 2))); },
        &typeid(cvorn::CColumnCastTransform), 1, 0x8492e804430118d3ULL},
    {"ColumnOrder",
        [] {
            return AnyTransform(ColumnOrderTransform({"b", "a"}));
        },
        &typeid(cvorn::CColumnOrderTransform), 11, 0x1b1fad9d5ff644d0ULL},
    {"DeleteColumns", [] { return AnyTransform(DeleteColumnsTransform({"tmp"})); },
        &typeid(cvorn::CDeleteColumnsTransform), 12, 0x86be61d23495e07fULL},
    {"ReorderColumns",
        [] {
            return AnyTransform(ReorderColumnsTransform({"id", "name"}));
        },
        &typeid(cvorn::CReorderColumnsTransform), 13, 0x9b13e4834f423d9eULL},
    {"KeepColumns", [] { return AnyTransform(KeepColumnsTransform({"id"})); }, &typeid(cvorn::CKeepColumnsTransform),
        10, 0x41c894ef5ee8167eULL},
    {"MergeValues",
        [] {
            return AnyTransform(MergeValuesTransform("state", {text("CA"), text("Calif.")}, text("California")));
        },
        &typeid(cvorn::CMergeValuesTransform), 6, 0x93c43c867cba150bULL},
    {"ReplaceValues",
        [] {
            // Both directions of the mapping are exercised: the text "Y" changes its type to a
            // boolean, and a null becomes the text "none".
            return AnyTransform(ReplaceValuesTransform("flag",
                {ReplaceValuesMap(text("Y"), AnyDatabaseValue(true)), ReplaceValuesMap(std::nullopt, text("none"))}));
        },
        &typeid(cvorn::CReplaceValuesTransform), 7, 0x198d0a7b4150895eULL},
    {"GroupBy",
        [] {
            // Granularities pair with grouping columns by position: "region" gets none and "date"
            // gets month.
            return AnyTransform(GroupByTransform({"region", "date"},
                {GroupByAggregateItem("sales", AggregationType::Sum),
                    GroupByAggregateItem("id", AggregationType::Count)},
                {DateGroupGranularity::none, DateGroupGranularity::month}));
        },
        &typeid(cvorn::CGroupByTransform), 16, 0x5656c7562fa0b609ULL},
    {"Sort",
        [] {
            return AnyTransform(SortTransform(
                {FrameSortDescriptor("date", SortOrder::reverse), FrameSortDescriptor("name", SortOrder::forward)}));
        },
        &typeid(cvorn::CSortTransform), 15, 0x29f2682e7880e5e9ULL},
    {"Filter",
        [] {
            // BETWEEN takes its two bounds as two operands in one list, here 18 and then 65.
            return AnyTransform(
                FilterTransform({FilterRule {"age", ComparisonOperator::BETWEEN, {integer(18), integer(65)}}}));
        },
        &typeid(cvorn::CFilterTransform), 9, 0xb3a4264aceedc15eULL},
    {"CustomColumn",
        [] {
            // The last argument names the column after which the new one is placed; a later test
            // leaves it out and expects an absent placement.
            return AnyTransform(
                CustomColumnTransform("\"price\" * 2", "double_price", CastableType::Double(), {"price"}, "price"));
        },
        &typeid(cvorn::CCustomColumnTransform), 17, 0xb9d791c06ecafbb9ULL},
    {"DropDuplicates", [] { return AnyTransform(DropDuplicatesTransform({"email"}, DropDuplicatesKeepOption::NONE)); },
        &typeid(cvorn::CDropDuplicatesTransform), 18, 0xc8fc54ddf469fd33ULL},
};

// Holds no state of its own; it ties StepCase to the tests below, which run once per table row, so
// three tests over eighteen rows make 54 cases.
class EveryStepKind : public ::testing::TestWithParam<StepCase> { };

TEST_P(EveryStepKind, ConvertsToItsRecordClassWithItsKindCodeAndPinnedHash)
{
    const StepCase& sample = GetParam();
    const cvorn::CAnyTransform record = toCAnyTransform(sample.make());
    // Compares the dynamic class of the stored record, which catches a step that ends up in the
    // wrong record class even if its code were right.
    EXPECT_EQ(record.type(), *sample.recordType);
    EXPECT_EQ(record.kindCode(), sample.kindCode);
    // On a mismatch the actual hash is printed in hexadecimal, the notation used in the table.
    EXPECT_EQ(record.hash(), sample.goldenHash) << "0x" << std::hex << record.hash();
}

TEST_P(EveryStepKind, RoundTripsThroughJsonAndConvertsToTheSameHash)
{
    const AnyTransform step = GetParam().make();
    // Going through dump and parse turns the step into real text, so number types are worked out
    // again from the digits. That is why the integer samples come from integer().
    const AnyTransform read = AnyTransform::fromJson(Json::parse(step.toJson().dump()));
    EXPECT_EQ(read, step);
    // The id is part of the JSON form, unlike the record's hash. The step is made once here,
    // because a second make() would bring a different id.
    EXPECT_EQ(read.id(), step.id());
    EXPECT_EQ(toCAnyTransform(read).hash(), toCAnyTransform(step).hash());
}

TEST_P(EveryStepKind, IgnoresTheStepIdentity)
{
    // Two envelopes of one value have different ids; the records hash alike.
    const AnyTransform a = GetParam().make();
    const AnyTransform b = GetParam().make();
    // A precondition, not the point of the test: with equal ids, equal hashes would say nothing
    // about whether the id is left out.
    ASSERT_NE(a.id(), b.id());
    EXPECT_EQ(toCAnyTransform(a).hash(), toCAnyTransform(b).hash());
}

// Names the cases after the rows, as in "Conversion/EveryStepKind.IgnoresTheStepIdentity/Trim";
// without the function they would end in a bare index.
INSTANTIATE_TEST_SUITE_P(Conversion, EveryStepKind, ::testing::ValuesIn(stepCases),
    [](const ::testing::TestParamInfo<StepCase>& testInfo) { return std::string(testInfo.param.name); });

TEST(TransformConversion, RenameHashFollowsTheRecordFormula)
{
    // An independent reading of the record hash: seed the kind code, then the
    // two names by the stable string hash.
    uint64_t expected = 14;
    // combine updates expected in place, so the calls follow the record's order, old name before
    // new. The step equals the RenameColumn sample, which makes the result agree with the hash
    // pinned there too.
    cvorn::stablehash::combine(expected, cvorn::stablehash::text("price"));
    cvorn::stablehash::combine(expected, cvorn::stablehash::text("cost"));
    EXPECT_EQ(toCAnyTransform(AnyTransform(RenameColumnTransform("price", "cost"))).hash(), expected);
}

TEST(TransformConversion, TextStepCarriesColumnValuesAndRules)
{
    // The outer spaces in "a " and " b" must survive: these are values to match, and the
    // conversion does not apply the trim to them.
    const auto record = toCAnyTransform(AnyTransform(TrimTransform("comment", {"a ", " b"}, {countryIsFrance()})));
    // as<> yields null for another record class. The pointer refers to the object inside record,
    // which therefore has to stay alive while trim is used.
    const auto* trim = record.as<cvorn::CTrimTransform>();
    ASSERT_NE(trim, nullptr);
    EXPECT_EQ(trim->column(), "comment");
    EXPECT_EQ(trim->valueSubset(), (std::vector<std::string> {"a ", " b"}));
    ASSERT_EQ(trim->filterRules().size(), 1U);
    EXPECT_EQ(trim->filterRules()[0].column, "country");
}

TEST(TransformConversion, NullifyWithARangeCarriesTheRangeAloneEvenWithRules)
{
    NullifyTransform step("age", ValueRange(integer(1), integer(5)));
    // The constructor with a range leaves no place for values or rules, so they are set on the
    // fields afterwards. This creates the mixed state in which the range has to win.
    step.valueSubset = {integer(7)};
    step.filterRules = {countryIsFrance()};
    const auto record = toCAnyTransform(AnyTransform(step));
    const auto* nullify = record.as<cvorn::CNullifyValuesTransform>();
    ASSERT_NE(nullify, nullptr);
    // The bounds are compared as engine values, so the expected integers go through the same value
    // conversion first.
    EXPECT_EQ(nullify->rangeStart(), toCAnyDBValue(integer(1)));
    EXPECT_EQ(nullify->rangeEnd(), toCAnyDBValue(integer(5)));
    EXPECT_TRUE(nullify->values().empty());
    EXPECT_TRUE(nullify->filterRules().empty());
}

TEST(TransformConversion, NullifyByValuesHasAnAbsentRangeAndHashesUnlikeTheRange)
{
    // The same two numbers mean different things: a list matches 1 and 5, while the range from 1
    // to 5 also covers 3. The records must stay apart, hence the check on unequal hashes below.
    const auto byValues = toCAnyTransform(AnyTransform(NullifyTransform("age", {integer(1), integer(5)})));
    const auto byRange = toCAnyTransform(AnyTransform(NullifyTransform("age", ValueRange(integer(1), integer(5)))));
    const auto* nullify = byValues.as<cvorn::CNullifyValuesTransform>();
    ASSERT_NE(nullify, nullptr);
    EXPECT_TRUE(nullify->range().isAbsent());
    EXPECT_EQ(nullify->values().size(), 2U);
    EXPECT_NE(byValues.hash(), byRange.hash());
}

TEST(TransformConversion, MergeWithoutRangeOrTargetCarriesNulls)
{
    // std::nullopt appears in two roles, as a value to be merged and as the target, and both have
    // to become engine nulls.
    const auto record
        = toCAnyTransform(AnyTransform(MergeValuesTransform("state", {text("CA"), std::nullopt}, std::nullopt)));
    const auto* merge = record.as<cvorn::CMergeValuesTransform>();
    ASSERT_NE(merge, nullptr);
    EXPECT_TRUE(merge->toValue().isNull());
    EXPECT_TRUE(merge->range().isAbsent());
    // The null keeps its place in the list; dropping it would leave one value and stop the step
    // from matching nulls.
    ASSERT_EQ(merge->values().size(), 2U);
    EXPECT_EQ(merge->values()[0].getString(), "CA");
    EXPECT_TRUE(merge->values()[1].isNull());
}

TEST(TransformConversion, MergeWithARangeDropsValuesAndRules)
{
    MergeValuesTransform step("score", ValueRange(integer(0), integer(9)), integer(10));
    // The 3 lies inside the range from 0 to 9, but it is dropped because a range was given, not
    // because it is covered.
    step.values = {integer(3)};
    step.filterRules = {countryIsFrance()};
    const auto record = toCAnyTransform(AnyTransform(step));
    const auto* merge = record.as<cvorn::CMergeValuesTransform>();
    ASSERT_NE(merge, nullptr);
    EXPECT_EQ(merge->rangeEnd(), toCAnyDBValue(integer(9)));
    // The target is not displaced by the range: 10 is carried beside it, while the values and
    // rules are left out.
    EXPECT_EQ(merge->toValue(), toCAnyDBValue(integer(10)));
    EXPECT_TRUE(merge->values().empty());
    EXPECT_TRUE(merge->filterRules().empty());
}

TEST(TransformConversion, ReplaceMappingsBecomeValuePairsInOrderWithNullSides)
{
    // The text "a" is mapped twice, to null and then to "c". Both pairs survive in their order, so
    // the conversion neither merges duplicates nor lets the later one replace the earlier.
    const auto pairs = engineValuePairs({ReplaceValuesMap(text("a"), std::nullopt),
        ReplaceValuesMap(std::nullopt, text("b")), ReplaceValuesMap(text("a"), text("c"))});
    ASSERT_EQ(pairs.size(), 3U);
    EXPECT_EQ(pairs[0].from.getString(), "a");
    EXPECT_TRUE(pairs[0].to.isNull());
    EXPECT_TRUE(pairs[1].from.isNull());
    EXPECT_EQ(pairs[1].to.getString(), "b");
    EXPECT_EQ(pairs[2].to.getString(), "c");
}

TEST(TransformConversion, DropDuplicatesKeepCodes)
{
    const auto none = toCAnyTransform(AnyTransform(DropDuplicatesTransform({"a"}, DropDuplicatesKeepOption::NONE)));
    const auto any = toCAnyTransform(AnyTransform(DropDuplicatesTransform({"a"}, DropDuplicatesKeepOption::ANY)));
    EXPECT_EQ(none.as<cvorn::CDropDuplicatesTransform>()->keep(), cvorn::CDropDuplicatesKeep::none);
    // Code and name are checked separately, so a renumbered enumeration is noticed even when the
    // names still match. ANY is 0 and NONE is 3.
    EXPECT_EQ(static_cast<int32_t>(none.as<cvorn::CDropDuplicatesTransform>()->keep()), 3);
    EXPECT_EQ(static_cast<int32_t>(any.as<cvorn::CDropDuplicatesTransform>()->keep()), 0);
}

TEST(TransformConversion, GroupByCarriesEngineAggregateAndGranularityCodesUnpadded)
{
    // Three grouping columns but two granularities on purpose: "shop" has no entry, and the record
    // keeps the shorter list.
    const auto record = toCAnyTransform(AnyTransform(GroupByTransform({"region", "date", "shop"},
        {GroupByAggregateItem("id", AggregationType::Count), GroupByAggregateItem("sales", AggregationType::Sum)},
        {DateGroupGranularity::none, DateGroupGranularity::month})));
    const auto* groupBy = record.as<cvorn::CGroupByTransform>();
    ASSERT_NE(groupBy, nullptr);
    EXPECT_EQ(groupBy->groupingColumns(), (std::vector<std::string> {"region", "date", "shop"}));
    ASSERT_EQ(groupBy->aggregates().size(), 2U);
    EXPECT_EQ(groupBy->aggregates()[0].column, "id");
    EXPECT_EQ(static_cast<int32_t>(groupBy->aggregates()[0].aggregateType), 2);
    EXPECT_EQ(static_cast<int32_t>(groupBy->aggregates()[1].aggregateType), 4);
    // The size stays 2 rather than being filled up to 3, so code reading the record must not
    // assume one granularity per grouping column.
    ASSERT_EQ(groupBy->granularities().size(), 2U);
    // The enumerator none has the code -1 and not 0, so a zero cannot be read as "no granularity";
    // month is 2.
    EXPECT_EQ(static_cast<int32_t>(groupBy->granularities()[0]), -1);
    EXPECT_EQ(static_cast<int32_t>(groupBy->granularities()[1]), 2);
}

TEST(TransformConversion, SortOrdersBecomeAscendingZeroAndDescendingOne)
{
    const auto keys = toCSortDescriptors(
        {FrameSortDescriptor("a", SortOrder::forward), FrameSortDescriptor("b", SortOrder::reverse)});
    ASSERT_EQ(keys.size(), 2U);
    EXPECT_EQ(keys[0].column, "a");
    EXPECT_EQ(static_cast<int32_t>(keys[0].order), 0);
    EXPECT_EQ(keys[1].column, "b");
    EXPECT_EQ(static_cast<int32_t>(keys[1].order), 1);
}

TEST(TransformConversion, CustomColumnCarriesEveryFieldAndAnAbsentPlacement)
{
    // The optional last argument is missing here, which is what leaves placedAfterColumn without a
    // value below.
    const AnyTransform step(CustomColumnTransform("\"a\" + \"b\"", "sum", decimal(12, 3), {"a", "b"}));
    const auto record = toCAnyTransform(step);
    const auto* custom = record.as<cvorn::CCustomColumnTransform>();
    ASSERT_NE(custom, nullptr);
    EXPECT_EQ(custom->name(), "sum");
    EXPECT_EQ(custom->expression(), "\"a\" + \"b\"");
    EXPECT_EQ(custom->referencedColumns(), (std::vector<std::string> {"a", "b"}));
    EXPECT_FALSE(custom->placedAfterColumn().has_value());
    EXPECT_EQ(custom->outputType().id(), cvorn::CCastableTypeId::DECIMAL);
    // The order of the two operands matters: the type info has to be present before its precision
    // can be looked at, and both before the next line dereferences it.
    ASSERT_TRUE(custom->outputType().extraTypeInfo() && custom->outputType().extraTypeInfo()->precision);
    EXPECT_EQ(*custom->outputType().extraTypeInfo()->precision, 12);
    // Converting the same step again must give the same hash, so nothing that varies between calls
    // may enter it.
    EXPECT_EQ(toCAnyTransform(step).hash(), record.hash());
}

TEST(TransformConversion, CastCarriesColumnAndNestedType)
{
    const auto record = toCAnyTransform(AnyTransform(ColumnCastTransform("tags", listOf(CastableType::String()))));
    const auto* cast = record.as<cvorn::CColumnCastTransform>();
    ASSERT_NE(cast, nullptr);
    EXPECT_EQ(cast->column(), "tags");
    EXPECT_EQ(cast->toType().id(), cvorn::CCastableTypeId::LIST);
    // The element type hangs off the list's extra info, so both levels are tested before the
    // nested id is read.
    ASSERT_TRUE(cast->toType().extraTypeInfo() && cast->toType().extraTypeInfo()->elementType);
    EXPECT_EQ(cast->toType().extraTypeInfo()->elementType->id(), cvorn::CCastableTypeId::STRING);
}

TEST(TransformConversion, ColumnTypesTheRecordCannotHoldAreRejectedNotChanged)
{
    struct Case {
        const char* name;
        CastableType type;
    };
    // Cut to eight bits, a precision of 300 would become 44 and 256 would become 0. The list case
    // shows that element types are checked too, and the array size is added up unsigned because
    // the signed maximum plus one would overflow; it comes to 9223372036854775808.
    const Case cases[] = {
        {"precision above 255", decimal(300, 2)},
        {"negative scale", decimal(10, -1)},
        {"list of an oversized decimal", listOf(decimal(256, 0))},
        {"array larger than 64 signed bits",
            arrayOf(CastableType::Integer(), uint64_t(std::numeric_limits<int64_t>::max()) + 1)},
    };
    // Two step kinds carry a column type, so each sample goes through both. The error has to quote
    // the column concerned: the one being cast, or the new one being computed.
    for (const Case& sample : cases) {
        SCOPED_TRACE(sample.name);
        const VornError castError
            = errorOf<VornError>([&] { (void)toCAnyTransform(AnyTransform(ColumnCastTransform("amount", sample.type))); });
        EXPECT_NE(castError.message().find("\"amount\""), std::string::npos) << castError.message();
        const VornError customError = errorOf<VornError>(
            [&] { (void)toCAnyTransform(AnyTransform(CustomColumnTransform("1", "computed", sample.type, {}))); });
        EXPECT_NE(customError.message().find("\"computed\""), std::string::npos) << customError.message();
    }
}

TEST(TransformConversion, ColumnTypesAtTheEdgeOfTheRecordConvert)
{
    // 255 is the last value accepted for both precision and scale; the rejected list sample sits
    // one above it with 256.
    const auto record = toCAnyTransform(AnyTransform(ColumnCastTransform("x", decimal(255, 255))));
    EXPECT_EQ(*record.as<cvorn::CColumnCastTransform>()->toType().extraTypeInfo()->scale, 255);
    // Without precision and scale a decimal is the engine's default decimal.
    const auto plain = toCAnyTransform(AnyTransform(ColumnCastTransform("x", CastableType(CastableTypeId::Decimal))));
    EXPECT_EQ(*plain.as<cvorn::CColumnCastTransform>()->toType().extraTypeInfo()->precision, 18);
}

// A step type made outside the eighteen kinds that claims to be a trim.
class ImpostorStep final : public TransformKind<ImpostorStep> {
public:
    // The claimed kind is what leads the conversion to expect a trim step, although the object is
    // of another class.
    [[nodiscard]] TransformType transformType() const override { return TransformType::trim; }
    [[nodiscard]] std::string title() const override { return "Impostor"; }
    [[nodiscard]] std::string description() const override { return {}; }
    [[nodiscard]] Json toJson() const override { return Json::object(); }
    // The step refers to no columns, so a rename leaves nothing to replace and a plain copy is
    // enough.
    [[nodiscard]] std::unique_ptr<Transform> replacingColumnReferences(
        const std::string&, const std::string&) const override
    {
        return clone();
    }
    friend bool operator==(const ImpostorStep&, const ImpostorStep&) { return true; }
};

TEST(TransformConversion, StepWhoseValueIsNotOfItsKindIsAnErrorNotACrash)
{
    // The mismatch must surface as a VornError that the caller can handle, not as a null or
    // wrongly typed pointer being used.
    const VornError error = errorOf<VornError>([] { (void)toCAnyTransform(AnyTransform(ImpostorStep())); });
    EXPECT_NE(error.message().find("cannot be converted for the engine"), std::string::npos) << error.message();
}

} // namespace
} // namespace vorn
