// What each comparison operator keeps, NULL cells and NULL operands included,
// and the rules that restrict the value and text steps.

#include "Support/FrameQueryTestSupport.h"

#include "CVornCore/Records/CFilterTransform.h"
#include "CVornCore/Records/CKeepColumnsTransform.h"
#include "CVornCore/Records/CUppercaseTransform.h"

using namespace cvorn;
using namespace cvorn::testing;

namespace {

// Op is local to this file, so a rule receives the plain number: an unscoped enum converts to an
// integer without a cast. The numbers must stay those the filter step reads.
enum Op : int32_t {
    EQUALS = 0,
    NOT_EQUALS = 1,
    LESS_THAN = 2,
    LESS_THAN_OR_EQUALS = 3,
    GREATER_THAN = 4,
    GREATER_THAN_OR_EQUALS = 5,
    IS_IN = 6,
    IS_NOT_IN = 7,
    BETWEEN = 8,
    NOT_BETWEEN = 9,
};

CAnyDBValue n(int32_t value) { return CAnyDBValue(value); }
CAnyDBValue null() { return CAnyDBValue(); }

struct RuleCase {
    const char* name;
    Op op;
    std::vector<CAnyDBValue> values;
    // The ids of the rows kept; the row with id 4 has x NULL.
    std::vector<std::string> kept;
};

class FilterRuleExecution : public DataFolderTest {};

TEST_F(FilterRuleExecution, EachOperatorKeepsItsRowsAndNegationsKeepTheRest)
{
    const std::string file = write("x.parquet", "SELECT * FROM (VALUES (1, 10), (2, 20), (3, 30), (4, NULL)) AS t(id, x)");
    // Each negation keeps exactly the rows its positive form drops, NULL included, unlike plain
    // SQL, where x != 20 also drops the NULL cell. For NOT_BETWEEN with NULL and 20, plain SQL
    // would keep only 30, the one value already above the upper end; here BETWEEN keeps nothing,
    // so all four rows stay. A NULL operand matches a NULL cell in equality and lists, but an
    // ordering against it matches no row.
    const std::vector<RuleCase> cases = {
        {"EqualsAValue", EQUALS, {n(20)}, {"2"}},
        {"EqualsNullFindsTheNullCell", EQUALS, {null()}, {"4"}},
        {"EqualsReadsOnlyItsFirstValue", EQUALS, {n(10), n(20)}, {"1"}},
        {"NotEqualsKeepsTheNullCell", NOT_EQUALS, {n(20)}, {"1", "3", "4"}},
        {"NotEqualsNullKeepsEveryValue", NOT_EQUALS, {null()}, {"1", "2", "3"}},
        {"LessThan", LESS_THAN, {n(20)}, {"1"}},
        {"LessThanOrEquals", LESS_THAN_OR_EQUALS, {n(20)}, {"1", "2"}},
        {"GreaterThan", GREATER_THAN, {n(20)}, {"3"}},
        {"GreaterThanOrEquals", GREATER_THAN_OR_EQUALS, {n(20)}, {"2", "3"}},
        {"OrderingAgainstNullKeepsNothing", GREATER_THAN, {null()}, {}},
        {"IsIn", IS_IN, {n(10), n(30), n(99)}, {"1", "3"}},
        {"IsInWithNullAlsoFindsTheNullCell", IS_IN, {n(10), null()}, {"1", "4"}},
        {"IsInAnEmptyListKeepsNothing", IS_IN, {}, {}},
        {"IsNotInKeepsTheNullCell", IS_NOT_IN, {n(10), n(30)}, {"2", "4"}},
        {"IsNotInWithNullDropsTheNullCell", IS_NOT_IN, {n(10), null()}, {"2", "3"}},
        {"IsNotInAnEmptyListKeepsEverything", IS_NOT_IN, {}, {"1", "2", "3", "4"}},
        {"BetweenIncludesBothEnds", BETWEEN, {n(10), n(20)}, {"1", "2"}},
        {"BetweenReadsOnlyTwoValues", BETWEEN, {n(10), n(20), n(30)}, {"1", "2"}},
        {"BetweenANullEndKeepsNothing", BETWEEN, {n(10), null()}, {}},
        {"NotBetweenKeepsTheNullCell", NOT_BETWEEN, {n(10), n(20)}, {"3", "4"}},
        {"NotBetweenANullEndKeepsEverything", NOT_BETWEEN, {null(), n(20)}, {"1", "2", "3", "4"}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // The filter has to come before the keep step, which drops x and leaves only id.
        const auto frame = localFrame(file,
            {CAnyTransform(CFilterTransform({CFilterRule{"x", testCase.op, testCase.values}})),
                CAnyTransform(CKeepColumnsTransform({"id"}))});
        // The header is expected even when kept is empty: such a case gives a table without rows,
        // not a failure.
        Table expected{{"id"}, {}};
        for (const auto& id : testCase.kept)
            expected.rows.push_back({id});
        EXPECT_EQ(runFrame(*frame), expected);
    }
}

TEST_F(FilterRuleExecution, TextValuesCompareWithTextColumnsAndDatesWithDateColumns)
{
    const std::string file = write("mixed.parquet",
        "SELECT * FROM (VALUES ('it''s', DATE '2024-01-01'), ('plain', DATE '2024-06-01')) AS t(word, day)");
    // Day 19800 counted from 1970-01-01 is 2024-03-18, so the first row passes both rules and the
    // second fails both. The doubled quote in the SQL above is one quote in the cell, and the
    // second text of the list, quotes and OR included, is compared as one value.
    const auto frame = localFrame(file,
        {CAnyTransform(CFilterTransform({CFilterRule{"word", IS_IN, {CAnyDBValue("it's"), CAnyDBValue("x' OR '1'='1")}},
            CFilterRule{"day", LESS_THAN, {CAnyDBValue::DATE(19800)}}}))});
    EXPECT_EQ(runFrame(*frame), (Table{{"word", "day"}, {{"it's", "2024-01-01"}}}));
}

TEST_F(FilterRuleExecution, ARuleOnAPartOfADateComparesThatPart)
{
    const std::string file = write("days.parquet",
        "SELECT * FROM (VALUES (1, DATE '2024-03-01', TIMESTAMP '2023-03-05 10:00:00'), (2, DATE '2023-12-25', NULL), "
        "(3, NULL, TIMESTAMP '2024-07-05 23:59:00')) AS t(id, day, stamp)");
    struct PartCase {
        const char* name;
        CFilterRule rule;
        std::vector<std::string> kept;
    };
    // A part of a NULL date is NULL and obeys the same NULL rules: with 2023 and NULL in the list,
    // row 2 matches by its year and row 3 because its day is NULL. A number no date can have, such
    // as month 13, is no error and matches nothing.
    const std::vector<PartCase> cases = {
        {"Year", {"day.year", EQUALS, {CAnyDBValue(int64_t(2024))}}, {"1"}},
        {"MonthOfATimestamp", {"stamp.month", EQUALS, {CAnyDBValue(int64_t(3))}}, {"1"}},
        {"DayOfATimestamp", {"stamp.day", EQUALS, {CAnyDBValue(int64_t(5))}}, {"1", "3"}},
        {"NoMonth13", {"day.month", EQUALS, {CAnyDBValue(int64_t(13))}}, {}},
        {"CaseOfTheColumnIgnored", {"DAY.year", IS_IN, {CAnyDBValue(int64_t(2023)), null()}}, {"2", "3"}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const auto frame = localFrame(
            file, {CAnyTransform(CFilterTransform({testCase.rule})), CAnyTransform(CKeepColumnsTransform({"id"}))});
        Table expected{{"id"}, {}};
        for (const auto& id : testCase.kept)
            expected.rows.push_back({id});
        EXPECT_EQ(runFrame(*frame), expected);
    }
}

TEST_F(FilterRuleExecution, AColumnNamedLikeADatePartIsTheColumnItself)
{
    // The two readings pick different rows: the column day.year holds 2024 in the 2020 row, while
    // the year part of day is 2024 in the other. Getting 2020-01-02 back shows that an exact
    // column name wins over a date part.
    const std::string file = write("dotted.parquet", "SELECT * FROM (VALUES (DATE '2024-01-02', 7), (DATE '2020-01-02', 2024)) AS t(day, \"day.year\")");
    const auto frame = localFrame(file,
        {CAnyTransform(CFilterTransform({CFilterRule{"day.year", EQUALS, {n(2024)}}})), CAnyTransform(CKeepColumnsTransform({"day"}))});
    EXPECT_EQ(runFrame(*frame), (Table{{"day"}, {{"2020-01-02"}}}));
    const auto unknown = localFrame(file, {CAnyTransform(CFilterTransform({CFilterRule{"nope.year", EQUALS, {n(1)}}}))});
    EXPECT_EQ(failureOf(*unknown).code(), "error.query.column_not_found") << "a part of no column is still an unknown column";
}

TEST_F(FilterRuleExecution, RulesOfATextStepReadOtherColumns)
{
    const std::string file = write("x.parquet", "SELECT * FROM (VALUES ('a', 1), ('b', NULL), ('c', 3)) AS t(s, x)");
    // The rules of a text step choose which rows to change, not which to keep. Row a fails the
    // rule on x and row c the rule on s, and both stay as they were, so both rules must hold. Row
    // b passes with x NULL, because NOT_EQUALS accepts a NULL cell.
    const auto frame = localFrame(file,
        {CAnyTransform(CUppercaseTransform("s", {}, {CFilterRule{"x", NOT_EQUALS, {n(1)}}, CFilterRule{"s", NOT_EQUALS, {CAnyDBValue("c")}}}))});
    EXPECT_EQ(runFrame(*frame), (Table{{"s", "x"}, {{"a", "1"}, {"B", "NULL"}, {"c", "3"}}}));
}

} // namespace
