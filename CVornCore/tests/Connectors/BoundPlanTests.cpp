// Which plans the services that pass typed values beside their SQL take
// (BigQuery, Snowflake, Athena), and the texts their values travel as.

#include "Connectors/PlanSql.h"

#include <gtest/gtest.h>

#include <limits>

using namespace cvorn;
using Kind = RemoteCondition::Kind;
using Function = RemoteAggregate::Function;

namespace {

// Columns: 0 integer, 1 text, 2 date, 3 boolean, 4 a float (none).
const std::vector<BoundOperand> kinds
    = {BoundOperand::integer, BoundOperand::text, BoundOperand::date, BoundOperand::boolean, BoundOperand::none};

// A plan with a single condition and no sorting or grouping, so a case's result depends on that
// condition alone.
RemotePlan where(Kind kind, size_t column, std::vector<CAnyDBValue> values,
    RemoteCondition::DatePart part = RemoteCondition::DatePart::none)
{
    RemotePlan plan;
    plan.conditions.push_back({kind, column, std::move(values), false, part});
    return plan;
}

// Empty `keys` still set a grouping: one group over every row, unlike a plan without grouping.
RemotePlan grouped(std::vector<size_t> keys, std::vector<RemoteAggregate> aggregates)
{
    RemotePlan plan;
    plan.grouping = RemoteGrouping{std::move(keys), std::move(aggregates), {}};
    return plan;
}

struct FitCase {
    const char* name;
    RemotePlan plan;
    bool fits;
};

class BoundPlan : public ::testing::TestWithParam<FitCase> {};

TEST_P(BoundPlan, TakesOnlyWhatItsServicesCompareAsDuckDB)
{
    // The column count is passed beside the lookup because `kinds.at` throws for a column that
    // isn't there. Column 9 of 5 must be refused by the count before its kind is asked for, or the
    // case would end in an exception instead of `false`.
    EXPECT_EQ(boundPlanFits(GetParam().plan, kinds.size(), [](size_t column) { return kinds.at(column); }),
        GetParam().fits);
}

// 2^64 - 1 is above the signed 64-bit maximum of 2^63 - 1. Keep this above `fitCases`, which
// copies it while the file's globals are initialised in order of definition.
const CAnyDBValue tooBig(std::numeric_limits<uint64_t>::max());

// The float column 4 is refused as a comparison, sort key, group key or extreme, yet accepted by
// `count`, which doesn't compare values. Booleans may likewise be counted distinct but have no
// maximum here. For a date part the value is the integer part, so a year is compared with 2024 and
// not with a date.
const FitCase fitCases[] = {
    {"AnIntegerWithAnInteger", where(Kind::less, 0, {CAnyDBValue(5)}), true},
    {"AnIntegerWithText", where(Kind::equal, 0, {CAnyDBValue("5")}), false},
    {"AnIntegerBeyondSixtyFourBits", where(Kind::equal, 0, {tooBig}), false},
    {"TextWithText", where(Kind::in, 1, {CAnyDBValue("a"), CAnyDBValue("b")}), true},
    {"ADateWithADate", where(Kind::between, 2, {CAnyDBValue::DATE(0), CAnyDBValue::DATE(10)}), true},
    // Year 10000 has no date in these services.
    {"ADateBeyondYear9999", where(Kind::greater, 2, {CAnyDBValue::DATE(2932897)}), false},
    {"ADateWithAnInteger", where(Kind::equal, 2, {CAnyDBValue(5)}), false},
    {"ABooleanWithABoolean", where(Kind::equal, 3, {CAnyDBValue(true)}), true},
    {"AFloatIsNeverCompared", where(Kind::greater, 4, {CAnyDBValue(1.5)}), false},
    {"TheYearOfADate", where(Kind::equal, 2, {CAnyDBValue(2024)}, RemoteCondition::DatePart::year), true},
    {"TheYearOfText", where(Kind::equal, 1, {CAnyDBValue(2024)}, RemoteCondition::DatePart::year), false},
    {"NoColumnThere", where(Kind::isNull, 9, {}), false},
    {"SortingAFloat", RemotePlan{{}, {{4, false}}, {}}, false},
    {"SortingTextDescending", RemotePlan{{}, {{1, true}}, {}}, true},
    {"GroupsWithCountsAndExtremes",
        grouped({1}, {{Function::count, 4}, {Function::countDistinct, 0}, {Function::min, 2}, {Function::max, 1}}), true},
    {"OneGroupOfEveryRow", grouped({}, {{Function::count, 0}}), true},
    {"AGroupKeyOfFloats", grouped({4}, {{Function::count, 0}}), false},
    {"ASum", grouped({1}, {{Function::sum, 0}}), false},
    {"AnAverage", grouped({1}, {{Function::average, 0}}), false},
    {"TheMaximumOfABoolean", grouped({1}, {{Function::max, 3}}), false},
    {"DistinctBooleans", grouped({1}, {{Function::countDistinct, 3}}), true},
    {"AnExtremeOfFloats", grouped({1}, {{Function::min, 4}}), false},
};

// The case names become gtest test names, so each must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Plans, BoundPlan, ::testing::ValuesIn(fitCases),
    [](const ::testing::TestParamInfo<FitCase>& row) { return std::string(row.param.name); });

TEST(BoundPlanValues, TravelAsTheTextOfTheirKind)
{
    EXPECT_EQ(boundValueText(BoundOperand::integer, CAnyDBValue(int64_t(-42))), "-42");
    // Quotes and backquotes stay unescaped, as the value travels beside the SQL and not inside it.
    EXPECT_EQ(boundValueText(BoundOperand::text, CAnyDBValue("it's `x` \"y\"")), "it's `x` \"y\"");
    // 19723 is 2024-01-01, and 59 days later is the leap day.
    EXPECT_EQ(boundValueText(BoundOperand::date, CAnyDBValue::DATE(19782)), "2024-02-29");
    EXPECT_EQ(boundValueText(BoundOperand::boolean, CAnyDBValue(false)), "false");
    // Year 0 gives no text, the lower counterpart of the refusal past year 9999.
    EXPECT_EQ(boundValueText(BoundOperand::date, CAnyDBValue::DATE(-719528)), std::nullopt); // 0000-01-01
    // The operand kind decides: an integer value still has no text when its column's kind is
    // `none`.
    EXPECT_EQ(boundValueText(BoundOperand::none, CAnyDBValue(1)), std::nullopt);
}

} // namespace
