// Step records that carry column names only: kind codes, column operations
// and the hashes that enter the persisted frame content hash.

#include "CVornCore/Records/CAnyTransform.h"
#include "CVornCore/Records/CColumnOrderTransform.h"
#include "CVornCore/Records/CDeleteColumnsTransform.h"
#include "CVornCore/Records/CDropDuplicatesTransform.h"
#include "CVornCore/Records/CGroupByTransform.h"
#include "CVornCore/Records/CKeepColumnsTransform.h"
#include "CVornCore/Records/CRenameColumnTransform.h"
#include "CVornCore/Records/CReorderColumnsTransform.h"
#include "CVornCore/Records/CSortTransform.h"
#include "CVornCore/Hashing/StableHash.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace cvorn;
using testing::ElementsAre;
using testing::IsEmpty;
using Names = std::vector<std::string>;

namespace {

// Rebuilds an expected hash: starts from `h`, the kind code of the record, and combines the parts
// into it one after another. With no parts the seed comes back unchanged, which is why an empty
// CDeleteColumnsTransform hashes to plain 12.
uint64_t fold(uint64_t h, std::initializer_list<uint64_t> parts)
{
    for (const auto part : parts)
        stablehash::combine(h, part);
    return h;
}

// Hashes a column name with the same function as the expected values need, short enough to keep
// the tables below readable.
uint64_t S(std::string_view text)
{
    return stablehash::text(text);
}

// These numbers are also the seeds of the record hashes, so renumbering a kind changes its hash as
// well.
TEST(ColumnStepRecords, CarryTheEngineKindCodes)
{
    EXPECT_EQ(CKeepColumnsTransform({}).kindCode(), 10);
    EXPECT_EQ(CColumnOrderTransform({}).kindCode(), 11);
    EXPECT_EQ(CDeleteColumnsTransform({}).kindCode(), 12);
    EXPECT_EQ(CReorderColumnsTransform({}).kindCode(), 13);
    EXPECT_EQ(CRenameColumnTransform("a", "b").kindCode(), 14);
    EXPECT_EQ(CSortTransform({}).kindCode(), 15);
    EXPECT_EQ(CGroupByTransform({}, {}, {}).kindCode(), 16);
    EXPECT_EQ(CDropDuplicatesTransform({}, CDropDuplicatesKeep::any).kindCode(), 18);
}

// One row of the table below. `make` is a factory because gtest copies its parameters and a
// unique_ptr can't be copied. `name` becomes part of the test name, so it has to be unique and
// made of letters, digits and underscores.
struct ResultCase {
    const char* name;
    std::function<std::unique_ptr<CTransform>()> make;
    Names input;
    Names expected;
};

class ColumnStepResult : public testing::TestWithParam<ResultCase> {};

// Goes through the base class pointer, so it is the virtual resultColumns of each record that
// runs.
TEST_P(ColumnStepResult, GivesTheColumnsAfterTheStep)
{
    const auto record = GetParam().make();
    EXPECT_EQ(record->resultColumns(GetParam().input), GetParam().expected);
}

// The rows differ mainly in whose order wins. Keep follows the order of the record and skips names
// the input lacks: c, x, a on a, b, c gives c, a. Column order returns its own list even where the
// input has no such column. Delete keeps the order of the input. The byte-exact row has two
// spellings of the same accented word, one precomposed and one with a combining accent, and
// deleting the first must leave the second.
const ResultCase resultCases[] = {
    {"keep_drops_names_the_input_lacks", [] { return std::make_unique<CKeepColumnsTransform>(Names{"c", "x", "a"}); },
        {"a", "b", "c"}, {"c", "a"}},
    {"column_order_ignores_the_input", [] { return std::make_unique<CColumnOrderTransform>(Names{"b", "z"}); },
        {"a", "b", "c"}, {"b", "z"}},
    {"delete_keeps_input_order", [] { return std::make_unique<CDeleteColumnsTransform>(Names{"c", "a", "x"}); },
        {"a", "b", "c", "d"}, {"b", "d"}},
    {"reorder_puts_the_rest_after", [] { return std::make_unique<CReorderColumnsTransform>(Names{"c", "a"}); },
        {"a", "b", "c", "d"}, {"c", "a", "b", "d"}},
    {"rename_replaces_every_equal_entry", [] { return std::make_unique<CRenameColumnTransform>("a", "z"); },
        {"a", "b", "a"}, {"z", "b", "z"}},
    {"membership_is_byte_exact", [] { return std::make_unique<CDeleteColumnsTransform>(Names{"Name", "caf\xc3\xa9"}); },
        {"name", "Name", "cafe\xcc\x81"}, {"name", "cafe\xcc\x81"}},
    {"sort_keeps_the_input", [] { return std::make_unique<CSortTransform>(std::vector<CSortDescriptor>{{"a", CSortOrder::descending}}); },
        {"a", "b"}, {"a", "b"}},
    {"drop_duplicates_keeps_the_input",
        [] { return std::make_unique<CDropDuplicatesTransform>(Names{"a"}, CDropDuplicatesKeep::none); }, {"a", "b"},
        {"a", "b"}},
};

// Uses the row name as suffix in place of an index, so a failure names the case.
INSTANTIATE_TEST_SUITE_P(Records, ColumnStepResult, testing::ValuesIn(resultCases),
    [](const testing::TestParamInfo<ResultCase>& row) { return std::string(row.param.name); });

TEST(ColumnStepRecords, ReportTheColumnsTheyReadAndWrite)
{
    const CRenameColumnTransform rename("old", "new");
    EXPECT_THAT(rename.inColumns(), ElementsAre("old"));
    EXPECT_THAT(rename.outColumns(), ElementsAre("new"));

    const CSortTransform sort({{"b", CSortOrder::ascending}, {"a", CSortOrder::descending}});
    EXPECT_THAT(sort.inColumns(), ElementsAre("b", "a"));
    // Sorting reads its columns but writes none.
    EXPECT_THAT(sort.outColumns(), IsEmpty());

    // Keep reports its full list both ways; neither call sees the input, so names that turn out to
    // be missing are still included.
    const CKeepColumnsTransform keep({"x", "y"});
    EXPECT_THAT(keep.inColumns(), ElementsAre("x", "y"));
    EXPECT_THAT(keep.outColumns(), ElementsAre("x", "y"));
}

TEST(ColumnStepRecords, HashFromTheKindCodeThenTheirFields)
{
    EXPECT_EQ(CKeepColumnsTransform({"a", "b"}).hash(), fold(10, {S("a"), S("b")}));
    EXPECT_EQ(CColumnOrderTransform({"a"}).hash(), fold(11, {S("a")}));
    // No fields to fold, so only the kind code remains.
    EXPECT_EQ(CDeleteColumnsTransform({}).hash(), 12u);
    EXPECT_EQ(CReorderColumnsTransform({"a"}).hash(), fold(13, {S("a")}));
    EXPECT_EQ(CRenameColumnTransform("a", "b").hash(), fold(14, {S("a"), S("b")}));
    // Each sort column folds its name and then its order, 1 for descending and 0 for ascending.
    EXPECT_EQ(CSortTransform({{"a", CSortOrder::descending}, {"b", CSortOrder::ascending}}).hash(),
        fold(15, {S("a"), 1, S("b"), 0}));
    // The keep mode is folded after the column names; `none` counts as 3.
    EXPECT_EQ(CDropDuplicatesTransform({"a"}, CDropDuplicatesKeep::none).hash(), fold(18, {S("a"), 3}));
}

// The other hash tests compute their expectation with stablehash itself, so a change in that
// function would move both sides and go unnoticed. Only a literal value catches it.
TEST(ColumnStepRecords, HashesArePinnedAcrossRuns)
{
    // Persisted through the frame content hash: a change here orphans every
    // remembered description.
    EXPECT_EQ(CRenameColumnTransform("price", "cost").hash(), 0x8eee0830e82ab77fULL)
        << std::hex << CRenameColumnTransform("price", "cost").hash();
}

// The first two pairs hold identical columns and differ only by the kind code that seeds the hash.
// In the last pair the kind is the same too, and the keep mode alone has to separate them.
TEST(ColumnStepRecords, KindsWithTheSameColumnsHashApart)
{
    const Names columns{"a", "b"};
    EXPECT_NE(CKeepColumnsTransform(columns).hash(), CDeleteColumnsTransform(columns).hash());
    EXPECT_NE(CColumnOrderTransform(columns).hash(), CReorderColumnsTransform(columns).hash());
    EXPECT_NE(CDropDuplicatesTransform(columns, CDropDuplicatesKeep::any).hash(),
        CDropDuplicatesTransform(columns, CDropDuplicatesKeep::none).hash());
}

TEST(GroupByRecord, NamesGroupingColumnsByGranularityAndAggregatesByDisplayName)
{
    // Granularities are matched to grouping columns by position, and the list may be shorter:
    // `shipped` has no entry and keeps its plain name, just as `region` does with `none`.
    const CGroupByTransform record({"region", "order_date", "shipped"},
        {{"price", CAggregateType::Sum}, {"id", CAggregateType::CountDistinct}, {"w", CAggregateType::StdDevPop}},
        {CDateGroupGranularity::none, CDateGroupGranularity::month});
    // The result is built from the record alone, so the input passed in has no effect.
    EXPECT_THAT(record.resultColumns({"ignored"}),
        ElementsAre("region", "MONTH(order_date)", "shipped", "price-Sum", "id-Count Distinct",
            "w-Population Std Dev."));
    EXPECT_EQ(record.outColumns(), record.resultColumns({}));
    // Reading uses the raw names, grouping columns first and then the aggregated ones, without
    // prefix or suffix.
    EXPECT_THAT(record.inColumns(), ElementsAre("region", "order_date", "shipped", "price", "id", "w"));
}

TEST(GroupByRecord, OneGranularityEntryPrefixesOnlyTheFirstColumn)
{
    const CGroupByTransform record({"a", "b"}, {}, {CDateGroupGranularity::year});
    EXPECT_THAT(record.resultColumns({}), ElementsAre("YEAR(a)", "b"));
}

// Codes without an entry must not index past the tables. An unknown granularity leaves the column
// name bare, and an unknown aggregate gets the suffix Unknown.
TEST(GroupByRecord, CodesOutsideTheTablesNameSoundly)
{
    const CGroupByTransform record(
        {"a"}, {{"b", static_cast<CAggregateType>(99)}}, {static_cast<CDateGroupGranularity>(42)});
    EXPECT_THAT(record.resultColumns({}), ElementsAre("a", "b-Unknown"));
}

TEST(GroupByRecord, PrefixesAndAggregateNamesFollowTheTables)
{
    const std::pair<CDateGroupGranularity, const char*> prefixes[] = {{CDateGroupGranularity::none, ""},
        {CDateGroupGranularity::year, "YEAR"}, {CDateGroupGranularity::quarter, "QUARTER"},
        {CDateGroupGranularity::month, "MONTH"}, {CDateGroupGranularity::week, "WEEK"},
        {CDateGroupGranularity::day, "DAY"}, {CDateGroupGranularity::hour, "HOUR"},
        {CDateGroupGranularity::minute, "MINUTE"}, {CDateGroupGranularity::second, "SECOND"}};
    for (const auto& [granularity, prefix] : prefixes) {
        SCOPED_TRACE(prefix);
        EXPECT_EQ(CGroupByTransform::granularityPrefix(granularity), prefix);
    }
    // Indexed by the numeric value of CAggregateType, so the order here has to follow the
    // enumerators: code 2 is Count, which gives "c-Count".
    const char* names[] = {"Average", "Geometric Average", "Count", "Count Distinct", "Sum", "Median", "Product",
        "Std Dev.", "Population Std Dev.", "Variance", "Max", "Min", "Mode", "First", "Last"};
    // The bound is the length of `names`; a new aggregate needs both a name above and a higher
    // bound here.
    for (int32_t code = 0; code < 15; ++code) {
        SCOPED_TRACE(code);
        EXPECT_EQ(CGroupByTransform::generateGroupingAggregateColumnName("c", static_cast<CAggregateType>(code)),
            std::string("c-") + names[code]);
    }
}

TEST(GroupByRecord, HashFoldsNoneGranularityAsAllOnes)
{
    const CGroupByTransform record({"a", "b"}, {{"p", CAggregateType::Count}},
        {CDateGroupGranularity::none, CDateGroupGranularity::month});
    // The fold order is grouping names, then each aggregate as name and code (Count is 2), then
    // the granularities. `none` enters as 64 one bits, the pattern of a sign-extended -1, and
    // month as 2.
    EXPECT_EQ(record.hash(), fold(16, {S("a"), S("b"), S("p"), 2, 0xffffffffffffffffULL, 2}));
}

TEST(AnyTransform, CopiesDeeplyAndForwardsToItsRecord)
{
    const CAnyTransform original(CRenameColumnTransform("a", "b"));
    const CAnyTransform copy = original; // NOLINT(performance-unnecessary-copy-initialization)
    // Different addresses show that the copy owns a record of its own.
    EXPECT_NE(&copy.record(), &original.record());
    EXPECT_EQ(copy.hash(), original.hash());
    EXPECT_EQ(copy.kindCode(), 14);
    EXPECT_EQ(copy.type(), typeid(CRenameColumnTransform));
    // as<> gives null when the record is of another type, so the pointer is asserted before the
    // next line uses it.
    ASSERT_NE(copy.as<CRenameColumnTransform>(), nullptr);
    EXPECT_EQ(copy.as<CRenameColumnTransform>()->newName(), "b");
    EXPECT_EQ(copy.as<CSortTransform>(), nullptr);
    EXPECT_THAT(copy.resultColumns({"a", "c"}), ElementsAre("b", "c"));
    EXPECT_THAT(copy.inColumns(), ElementsAre("a"));
    EXPECT_THAT(copy.outColumns(), ElementsAre("b"));
}

TEST(AnyTransform, StaysUsableAfterBeingMovedFrom)
{
    CAnyTransform first(CKeepColumnsTransform({"a"}));
    CAnyTransform second = std::move(first);
    // A move copies: the holder never becomes empty.
    EXPECT_EQ(first.hash(), second.hash()); // NOLINT(bugprone-use-after-move)
    // Assigning to the source afterwards must not reach the other holder, which keeps its
    // CKeepColumnsTransform with code 10.
    first = CAnyTransform(CSortTransform({}));
    EXPECT_EQ(first.kindCode(), 15);
    EXPECT_EQ(second.kindCode(), 10);
}

} // namespace
