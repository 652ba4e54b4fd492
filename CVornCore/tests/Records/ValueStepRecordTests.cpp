// Step records that carry cell values and filter rules: text, value and
// filter steps, and the value and rule hashes they fold.

#include "CVornCore/Records/CAnyTransform.h"
#include "CVornCore/Records/CCapitalizeTransform.h"
#include "CVornCore/Records/CFilterTransform.h"
#include "CVornCore/Records/CLowercaseTransform.h"
#include "CVornCore/Records/CMergeValuesTransform.h"
#include "CVornCore/Records/CNullifyValuesTransform.h"
#include "CVornCore/Records/CReplaceValuesTransform.h"
#include "CVornCore/Records/CTrimTransform.h"
#include "CVornCore/Records/CUppercaseTransform.h"
#include "CVornCore/Hashing/StableHash.h"
#include "CVornCore/Records/ValueHash.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace cvorn;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

uint64_t S(std::string_view text)
{
    return stablehash::text(text);
}

// Combines the parts into the seed from left to right, so each expected hash below reads as a seed
// followed by the fields in the order they must be hashed.
uint64_t fold(uint64_t h, std::initializer_list<uint64_t> parts)
{
    for (const auto part : parts)
        stablehash::combine(h, part);
    return h;
}

// The 64-bit pattern of -1. Expected hashes of other negative numbers are written relative to it:
// -2 is allOnes - 1 and -3 is allOnes - 2.
constexpr uint64_t allOnes = 0xffffffffffffffffULL;
// Null has a fixed, nonzero hash of its own, which keeps it apart from false, zero and the empty
// list, all of which hash to 0.
constexpr uint64_t nullHash = 662607004;

struct ValueCase {
    // Becomes part of the generated test name, so it must be unique and use only letters, digits
    // and underscores.
    const char* name;
    CAnyDBValue value;
    uint64_t hash;
};

// Integers hash to their own value widened to 64 bits: int8 -1 sign-extends to all ones, uint8 255
// stays 255. Floating values hash to their bits, 1.5 being 0x3ff8000000000000, except that -0.0 is
// mapped to 0 because it compares equal to 0.0. The type takes no part, so true and the integer 1
// agree. A list folds its elements from 0, and a nested list adds its own finished hash as one
// element.
const ValueCase valueCases[] = {
    {"null", CAnyDBValue::fromNull(), nullHash},
    {"true", CAnyDBValue(true), 1},
    {"false", CAnyDBValue(false), 0},
    {"tinyint_minus_one_sign_extends", CAnyDBValue(int8_t(-1)), allOnes},
    {"smallint", CAnyDBValue(int16_t(-2)), allOnes - 1},
    {"integer", CAnyDBValue(int32_t(42)), 42},
    {"bigint", CAnyDBValue(int64_t(-3)), allOnes - 2},
    {"utinyint_zero_extends", CAnyDBValue(uint8_t(255)), 255},
    {"ubigint", CAnyDBValue(uint64_t(allOnes)), allOnes},
    {"date_days", CAnyDBValue::DATE(-1), allOnes},
    {"timestamp_count", CAnyDBValue::TIMESTAMP(1700000000000000), 1700000000000000},
    {"time_tz_bits", CAnyDBValue::TIME_TZ(77), 77},
    {"double", CAnyDBValue(1.5), 0x3ff8000000000000ULL},
    {"double_negative_zero", CAnyDBValue(-0.0), 0},
    {"double_zero", CAnyDBValue(0.0), 0},
    {"float_bits_zero_extend", CAnyDBValue(-1.5f), 0xbfc00000ULL},
    {"float_negative_zero", CAnyDBValue(-0.0f), 0},
    {"text", CAnyDBValue("abc"), 0x3a912f483a4ece31ULL},
    {"decimal_as_text", CAnyDBValue::DECIMAL("abc"), 0x3a912f483a4ece31ULL},
    {"empty_list", CAnyDBValue::LIST({}), 0},
    {"list_folds_from_zero", CAnyDBValue::LIST({CAnyDBValue(int32_t(1)), CAnyDBValue::fromNull()}),
        fold(0, {1, nullHash})},
    {"array_like_list", CAnyDBValue::ARRAY({CAnyDBValue(int32_t(1)), CAnyDBValue::fromNull()}),
        fold(0, {1, nullHash})},
    {"nested_list", CAnyDBValue::LIST({CAnyDBValue::LIST({CAnyDBValue(true)})}), fold(0, {fold(0, {1})})},
};

class ValueHash : public testing::TestWithParam<ValueCase> {};

TEST_P(ValueHash, FollowsTheValueRules)
{
    EXPECT_EQ(stablehash::value(GetParam().value), GetParam().hash) << std::hex << stablehash::value(GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ValueHash, testing::ValuesIn(valueCases),
    [](const testing::TestParamInfo<ValueCase>& row) { return std::string(row.param.name); });

// Column, operator code, then the values in order. The operator is a signed number and widens like
// one, so -1 enters as all ones.
TEST(RuleHash, SeedsWithTheColumnThenOperatorThenValues)
{
    const CFilterRule rule{"price", 8, {CAnyDBValue(int32_t(1)), CAnyDBValue::fromNull()}};
    EXPECT_EQ(stablehash::rule(rule), fold(S("price"), {8, 1, nullHash}));
    EXPECT_NE(stablehash::rule(rule), stablehash::rule(CFilterRule{"price", 9, rule.values}));
    EXPECT_EQ(stablehash::rule(CFilterRule{"c", -1, {}}), fold(S("c"), {allOnes}));
}

// Text steps with equal fields differ only by kind code, which is what separates lowercase (4)
// from capitalize (5). The order is column, kind, values, rules. They have no range, so unlike the
// nullify step they add no pair of null hashes.
TEST(TextRecords, CarryTheirKindCodesAndHashColumnFirst)
{
    const std::vector<CFilterRule> rules{{"region", 0, {CAnyDBValue("EU")}}};
    const CUppercaseTransform upper("name", {"a", "b"}, rules);
    EXPECT_EQ(upper.kindCode(), 3);
    EXPECT_EQ(CLowercaseTransform("n", {}, {}).kindCode(), 4);
    EXPECT_EQ(CCapitalizeTransform("n", {}, {}).kindCode(), 5);
    EXPECT_EQ(CTrimTransform("n", {}, {}).kindCode(), 2);

    EXPECT_EQ(upper.hash(), fold(S("name"), {3, S("a"), S("b"), stablehash::rule(rules[0])}));
    EXPECT_EQ(CTrimTransform("name", {"a"}, {}).hash(), fold(S("name"), {2, S("a")}));
    EXPECT_NE(CLowercaseTransform("name", {}, {}).hash(), CCapitalizeTransform("name", {}, {}).hash());

    EXPECT_THAT(upper.inColumns(), ElementsAre("name"));
    EXPECT_THAT(upper.outColumns(), ElementsAre("name"));
    EXPECT_THAT(upper.resultColumns({"id", "name"}), ElementsAre("id", "name"));
}

// Fixes the text hash and combine together through the smallest text step: the column "name" and
// the kind code 2, with no values or rules.
TEST(TextRecords, TrimHashIsPinnedAcrossRuns)
{
    EXPECT_EQ(CTrimTransform("name", {}, {}).hash(), 0x7f50d698e2e9a5ddULL);
}

// A range of 1 to 5 and the value list 1, 5 hold the same two numbers. The by-value form also
// folds its absent range as two null hashes, giving 8, 1, 5, null, null against 8, 1, 5; without
// them the two steps would collide.
TEST(NullifyRecord, ByRangeOrByValuesAndTheTwoHashApart)
{
    const CNullifyValuesTransform byRange("qty", CValueRange{CAnyDBValue(int32_t(1)), CAnyDBValue(int32_t(5))});
    EXPECT_THAT(byRange.values(), IsEmpty());
    EXPECT_THAT(byRange.filterRules(), IsEmpty());
    EXPECT_FALSE(byRange.range().isAbsent());

    const CNullifyValuesTransform byValues("qty", {CAnyDBValue(int32_t(1)), CAnyDBValue(int32_t(5))}, {});
    EXPECT_TRUE(byValues.rangeStart().isNull());
    EXPECT_TRUE(byValues.rangeEnd().isNull());
    EXPECT_TRUE(byValues.range().isAbsent());

    EXPECT_EQ(byRange.hash(), fold(S("qty"), {8, 1, 5}));
    EXPECT_EQ(byValues.hash(), fold(S("qty"), {8, 1, 5, nullHash, nullHash}));
    EXPECT_NE(byRange.hash(), byValues.hash());
    EXPECT_EQ(byRange.kindCode(), 8);
}

// The target value goes in last, after the rules, so the part before it has the same layout as a
// nullify step with kind code 6 instead of 8.
TEST(MergeRecord, HashesLikeNullifyThenTheTargetValue)
{
    const std::vector<CFilterRule> rules{{"r", 1, {}}};
    const CMergeValuesTransform merge("city", {CAnyDBValue("NYC"), CAnyDBValue("N.Y.")}, CAnyDBValue("New York"), rules);
    EXPECT_EQ(merge.kindCode(), 6);
    EXPECT_EQ(merge.hash(),
        fold(S("city"), {6, S("NYC"), S("N.Y."), nullHash, nullHash, stablehash::rule(rules[0]), S("New York")}));

    // A null target is allowed, and so is an empty value list; neither is taken as a range.
    const CMergeValuesTransform noTarget("city", {}, CAnyDBValue::fromNull(), {});
    EXPECT_TRUE(noTarget.toValue().isNull());
    EXPECT_TRUE(noTarget.range().isAbsent());

    // The range form has no values or rules and adds no null pair. The bounds 0.0 and 1.0 enter as
    // their bit patterns, 0 and 0x3ff0000000000000, followed by the target 7.
    const CMergeValuesTransform byRange("n", CValueRange{CAnyDBValue(0.0), CAnyDBValue(1.0)}, CAnyDBValue(int32_t(7)));
    EXPECT_THAT(byRange.values(), IsEmpty());
    EXPECT_THAT(byRange.filterRules(), IsEmpty());
    EXPECT_EQ(byRange.hash(), fold(S("n"), {6, 0, 0x3ff0000000000000ULL, 7}));
}

// Pairs are flattened as from, to, from, to. Null may stand on either side: "a" to null and null
// to "b" fold as a, null, null, b. Listing the same pairs in the other order gives another hash.
TEST(ReplaceRecord, HashesEachMappingFromThenTo)
{
    const CReplaceValuesTransform replace("c", {{CAnyDBValue("a"), CAnyDBValue::fromNull()}, {CAnyDBValue::fromNull(), CAnyDBValue("b")}}, {});
    EXPECT_EQ(replace.kindCode(), 7);
    EXPECT_EQ(replace.hash(), fold(S("c"), {7, S("a"), nullHash, nullHash, S("b")}));
    const CReplaceValuesTransform swapped("c", {{CAnyDBValue::fromNull(), CAnyDBValue("b")}, {CAnyDBValue("a"), CAnyDBValue::fromNull()}}, {});
    EXPECT_NE(replace.hash(), swapped.hash());
}

// A filter has no single column to start from, so its seed is the kind code 9 and the rule hashes
// follow. Input columns come in rule order, "b" then "a", not sorted or in table order, and the
// table's columns pass through unchanged.
TEST(FilterRecord, ReadsEachRuleColumnAndCreatesNone)
{
    const std::vector<CFilterRule> rules{{"b", 0, {CAnyDBValue(int32_t(1))}}, {"a", 6, {}}};
    const CFilterTransform filter(rules);
    EXPECT_EQ(filter.kindCode(), 9);
    EXPECT_THAT(filter.inColumns(), ElementsAre("b", "a"));
    EXPECT_THAT(filter.outColumns(), IsEmpty());
    EXPECT_THAT(filter.resultColumns({"a", "b"}), ElementsAre("a", "b"));
    EXPECT_EQ(filter.hash(), fold(9, {stablehash::rule(rules[0]), stablehash::rule(rules[1])}));
}

// The value is a list inside a list of values, so nested content has to survive the copy.
// Different addresses with equal contents show that the copy owns its values and does not point
// into the original.
TEST(ValueRecords, HolderCopiesValuesDeeply)
{
    const CAnyTransform holder(CMergeValuesTransform("c", {CAnyDBValue::LIST({CAnyDBValue("x")})}, CAnyDBValue("y"), {}));
    const CAnyTransform copy = holder; // NOLINT(performance-unnecessary-copy-initialization)
    const auto* original = holder.as<CMergeValuesTransform>();
    const auto* copied = copy.as<CMergeValuesTransform>();
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(&copied->values(), &original->values());
    EXPECT_EQ(copied->values(), original->values());
    EXPECT_EQ(copy.hash(), holder.hash());
}

} // namespace
