// Every step kind executed over a real file: what each does to the rows and
// columns of a frame.

#include "Support/FrameQueryTestSupport.h"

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

using namespace cvorn;
using namespace cvorn::testing;

namespace {

// Five people; rows 1 and 4 repeat name and city, row 3 has no city and no
// amount, row 5 no day.
const char* const peopleSql = "SELECT * FROM (VALUES "
                              "(1, 'alice smith', ' Paris ', 10.5, DATE '2024-01-15'), "
                              "(2, 'BOB', 'london', 20.0, DATE '2024-02-20'), "
                              "(3, 'carol', NULL, NULL, DATE '2024-02-21'), "
                              "(4, 'alice smith', ' Paris ', 10.5, DATE '2024-03-01'), "
                              "(5, 'dave', E'\\tBerlin\\n', 5.0, NULL)"
                              ") AS t(id, name, city, amount, day)";

const std::vector<std::string> peopleColumns = {"id", "name", "city", "amount", "day"};

const std::vector<Row> peopleRows = {
    {"1", "alice smith", " Paris ", "10.5", "2024-01-15"},
    {"2", "BOB", "london", "20.0", "2024-02-20"},
    {"3", "carol", "NULL", "NULL", "2024-02-21"},
    {"4", "alice smith", " Paris ", "10.5", "2024-03-01"},
    {"5", "dave", "\tBerlin\n", "5.0", "NULL"},
};

// The people rows with column `column` replaced by `values`.
Table withColumn(const std::string& column, const std::vector<std::string>& values)
{
    Table table{peopleColumns, peopleRows};
    const size_t index = static_cast<size_t>(std::find(peopleColumns.begin(), peopleColumns.end(), column) - peopleColumns.begin());
    for (size_t r = 0; r < table.rows.size(); ++r)
        table.rows[r][index] = values[r];
    return table;
}

// The people rows of the given ids, in that order, all columns.
Table rowsWithIds(const std::vector<int>& ids)
{
    Table table{peopleColumns, {}};
    for (const int id : ids)
        table.rows.push_back(peopleRows[static_cast<size_t>(id - 1)]);
    return table;
}

CFilterRule rule(const std::string& column, int32_t op, std::vector<CAnyDBValue> values)
{
    return CFilterRule{column, op, std::move(values)};
}

CAnyDBValue text(const char* value) { return CAnyDBValue(value); }
CAnyDBValue integer(int32_t value) { return CAnyDBValue(value); }
CAnyDBValue real(double value) { return CAnyDBValue(value); }

struct StepCase {
    const char* name;
    std::vector<CAnyTransform> steps;
    Table expected;
};

std::vector<StepCase> stepCases()
{
    const auto nameList = [](std::vector<std::string> columns, std::vector<Row> rows) { return Table{std::move(columns), std::move(rows)}; };
    return {
        {"UppercaseRewritesEveryRow", {CAnyTransform(CUppercaseTransform("name", {}, {}))},
            withColumn("name", {"ALICE SMITH", "BOB", "CAROL", "ALICE SMITH", "DAVE"})},
        {"LowercaseOnlyTouchesTheListedValues", {CAnyTransform(CLowercaseTransform("name", {"BOB", "nobody"}, {}))},
            withColumn("name", {"alice smith", "bob", "carol", "alice smith", "dave"})},
        {"UppercaseOnlyTouchesTheRowsItsRulesPick",
            {CAnyTransform(CUppercaseTransform("name", {}, {rule("id", 5, {integer(4)})}))},
            withColumn("name", {"alice smith", "BOB", "carol", "ALICE SMITH", "DAVE"})},
        {"CapitalizeGivesEachWordOneCapital", {CAnyTransform(CCapitalizeTransform("name", {}, {}))},
            withColumn("name", {"Alice Smith", "Bob", "Carol", "Alice Smith", "Dave"})},
        {"TrimRemovesWhiteSpaceOfEveryKindAtBothEnds", {CAnyTransform(CTrimTransform("city", {}, {}))},
            withColumn("city", {"Paris", "london", "NULL", "Paris", "Berlin"})},
        {"TrimWithValuesAndRulesNeedsBoth",
            {CAnyTransform(CTrimTransform("city", {" Paris "}, {rule("id", 0, {integer(4)})}))},
            withColumn("city", {" Paris ", "london", "NULL", "Paris", "\tBerlin\n"})},
        {"CastTurnsTextIntoNumbersAndUnreadableTextIntoNull",
            {CAnyTransform(CColumnCastTransform("id", CCastableType(CCastableTypeId::STRING))),
                CAnyTransform(CColumnCastTransform("name", CCastableType(CCastableTypeId::INTEGER)))},
            withColumn("name", {"NULL", "NULL", "NULL", "NULL", "NULL"})},
        {"CastToDecimalKeepsItsScale", {CAnyTransform(CColumnCastTransform("amount", CCastableType::DECIMAL(10, 2)))},
            withColumn("amount", {"10.50", "20.00", "NULL", "10.50", "5.00"})},
        {"NullifyListedValues", {CAnyTransform(CNullifyValuesTransform("city", {text(" Paris "), text("london")}, {}))},
            withColumn("city", {"NULL", "NULL", "NULL", "NULL", "\tBerlin\n"})},
        {"NullifyWithoutValuesEmptiesTheRowsItsRulesPick",
            {CAnyTransform(CNullifyValuesTransform("city", {}, {rule("id", 0, {integer(2)})}))},
            withColumn("city", {" Paris ", "NULL", "NULL", " Paris ", "\tBerlin\n"})},
        {"NullifyARangeIncludesBothEnds", {CAnyTransform(CNullifyValuesTransform("amount", CValueRange{real(5.0), real(10.5)}))},
            withColumn("amount", {"NULL", "20.0", "NULL", "NULL", "NULL"})},
        {"MergeListedValuesIntoOne",
            {CAnyTransform(CMergeValuesTransform("name", {text("alice smith"), text("carol")}, text("merged"), {}))},
            withColumn("name", {"merged", "BOB", "merged", "merged", "dave"})},
        {"MergeNullIntoAValue", {CAnyTransform(CMergeValuesTransform("city", {CAnyDBValue()}, text("nowhere"), {}))},
            withColumn("city", {" Paris ", "london", "nowhere", " Paris ", "\tBerlin\n"})},
        {"MergeARangeKeepsTheColumnType", {CAnyTransform(CMergeValuesTransform("amount", CValueRange{real(10.0), real(20.0)}, integer(0)))},
            withColumn("amount", {"0.0", "0.0", "NULL", "0.0", "5.0"})},
        {"MergeOnlyInTheRowsItsRulesPick",
            {CAnyTransform(CMergeValuesTransform("name", {text("alice smith")}, text("A"), {rule("id", 4, {integer(1)})}))},
            withColumn("name", {"alice smith", "BOB", "carol", "A", "dave"})},
        {"ReplaceMapsEachValueAndNull",
            {CAnyTransform(CReplaceValuesTransform("city", {{text(" Paris "), text("Paris")}, {CAnyDBValue(), text("unknown")}, {text("london"), CAnyDBValue()}}, {}))},
            withColumn("city", {"Paris", "NULL", "unknown", "Paris", "\tBerlin\n"})},
        {"ReplaceTakesTheFirstMatchingMapping",
            {CAnyTransform(CReplaceValuesTransform("id", {{integer(1), integer(10)}, {integer(1), integer(20)}, {integer(10), integer(30)}}, {}))},
            withColumn("id", {"10", "2", "3", "4", "5"})},
        {"ReplaceOnlyInTheRowsItsRulesPick",
            {CAnyTransform(CReplaceValuesTransform("name", {{text("alice smith"), text("A")}}, {rule("id", 2, {integer(2)})}))},
            withColumn("name", {"A", "BOB", "carol", "alice smith", "dave"})},
        {"ReplaceWithRulesButNoMappingsLeavesTheFrameUnchanged",
            {CAnyTransform(CReplaceValuesTransform("name", {}, {rule("id", 0, {integer(2)})}))}, Table{peopleColumns, peopleRows}},
        {"ReplaceWithRulesButNoMappingsLeavesTheValuesOfLaterStepsInPlace",
            {CAnyTransform(CReplaceValuesTransform("name", {}, {rule("id", 0, {integer(9)})})),
                CAnyTransform(CFilterTransform({rule("id", 2, {integer(3)})})),
                CAnyTransform(CMergeValuesTransform("name", {text("BOB")}, text("B"), {}))},
            Table{peopleColumns, {{"1", "alice smith", " Paris ", "10.5", "2024-01-15"}, {"2", "B", "london", "20.0", "2024-02-20"}}}},
        {"FilterKeepsRowsThatSatisfyEveryRule",
            {CAnyTransform(CFilterTransform({rule("amount", 5, {real(10.0)}), rule("day", 4, {CAnyDBValue::DATE(19737)})}))},
            rowsWithIds({2, 4})},
        {"FilterWithoutRulesKeepsEveryRow", {CAnyTransform(CFilterTransform({}))}, rowsWithIds({1, 2, 3, 4, 5})},
        {"SortByAmountDescendingThenIdPutsNullLast",
            {CAnyTransform(CSortTransform({{"amount", CSortOrder::descending}, {"id", CSortOrder::descending}}))},
            rowsWithIds({2, 4, 1, 5, 3})},
        {"KeepColumnsInTheirListedOrderSkippingUnknownOnes",
            {CAnyTransform(CKeepColumnsTransform({"name", "missing", "id", "name"}))},
            nameList({"name", "id"}, {{"alice smith", "1"}, {"BOB", "2"}, {"carol", "3"}, {"alice smith", "4"}, {"dave", "5"}})},
        {"DeleteColumnsIgnoresUnknownOnes", {CAnyTransform(CDeleteColumnsTransform({"city", "missing", "day", "name"}))},
            nameList({"id", "amount"}, {{"1", "10.5"}, {"2", "20.0"}, {"3", "NULL"}, {"4", "10.5"}, {"5", "5.0"}})},
        {"ColumnOrderKeepsExactlyItsColumns", {CAnyTransform(CColumnOrderTransform({"amount", "id"}))},
            nameList({"amount", "id"}, {{"10.5", "1"}, {"20.0", "2"}, {"NULL", "3"}, {"10.5", "4"}, {"5.0", "5"}})},
        {"ReorderPutsItsColumnsFirstAndKeepsTheRest", {CAnyTransform(CReorderColumnsTransform({"day", "name"}))},
            nameList({"day", "name", "id", "city", "amount"},
                {{"2024-01-15", "alice smith", "1", " Paris ", "10.5"}, {"2024-02-20", "BOB", "2", "london", "20.0"},
                    {"2024-02-21", "carol", "3", "NULL", "NULL"}, {"2024-03-01", "alice smith", "4", " Paris ", "10.5"},
                    {"NULL", "dave", "5", "\tBerlin\n", "5.0"}})},
        {"RenameKeepsTheColumnsPlace", {CAnyTransform(CRenameColumnTransform("name", "full name"))},
            Table{{"id", "full name", "city", "amount", "day"}, peopleRows}},
        {"CustomColumnFollowsItsPlacedAfterColumn",
            {CAnyTransform(CCustomColumnTransform("double", CCastableType(CCastableTypeId::DOUBLE), "\"amount\" * 2", {"amount"}, "amount")),
                CAnyTransform(CKeepColumnsTransform({"id", "amount", "double", "day"}))},
            nameList({"id", "amount", "double", "day"},
                {{"1", "10.5", "21.0", "2024-01-15"}, {"2", "20.0", "40.0", "2024-02-20"}, {"3", "NULL", "NULL", "2024-02-21"},
                    {"4", "10.5", "21.0", "2024-03-01"}, {"5", "5.0", "10.0", "NULL"}})},
        {"CustomColumnWithoutPlaceComesFirst",
            {CAnyTransform(CCustomColumnTransform("label", CCastableType(CCastableTypeId::STRING), "upper(\"name\") || '#' || \"id\"", {"name", "id"}, std::nullopt)),
                CAnyTransform(CKeepColumnsTransform({"label", "id"}))},
            nameList({"label", "id"}, {{"ALICE SMITH#1", "1"}, {"BOB#2", "2"}, {"CAROL#3", "3"}, {"ALICE SMITH#4", "4"}, {"DAVE#5", "5"}})},
        {"CustomColumnAggregatesTakeEveryRowOfTheFrame",
            {CAnyTransform(CCustomColumnTransform("share", CCastableType(CCastableTypeId::DOUBLE),
                 "round(amount / sum(amount), 2) + 0 * count(*) FILTER (WHERE id > 9)", {"amount"}, "amount")),
                CAnyTransform(CCustomColumnTransform("rows", CCastableType(CCastableTypeId::BIGINT),
                    "count(*) OVER () + 0 * max(id)", {"id"}, "share")),
                CAnyTransform(CKeepColumnsTransform({"id", "share", "rows"}))},
            nameList({"id", "share", "rows"},
                {{"1", "0.23", "5"}, {"2", "0.43", "5"}, {"3", "NULL", "5"}, {"4", "0.23", "5"}, {"5", "0.11", "5"}})},
        {"CustomColumnThatIsAColumnNameCopiesIt",
            {CAnyTransform(CRenameColumnTransform("name", "full name")),
                CAnyTransform(CCustomColumnTransform("Copy of full name", CCastableType(CCastableTypeId::STRING), "full name", {"full name"}, "full name")),
                CAnyTransform(CFilterTransform({rule("id", 0, {integer(2)})})), CAnyTransform(CKeepColumnsTransform({"full name", "Copy of full name"}))},
            nameList({"full name", "Copy of full name"}, {{"BOB", "BOB"}})},
        {"DropDuplicatesKeepsTheFirstRowOfEachGroup",
            {CAnyTransform(CDropDuplicatesTransform({"name", "city"}, CDropDuplicatesKeep::any))}, rowsWithIds({1, 2, 3, 5})},
        {"DropDuplicatesCanKeepOnlyRowsNeverDuplicated",
            {CAnyTransform(CDropDuplicatesTransform({"name", "city"}, CDropDuplicatesKeep::none))}, rowsWithIds({2, 3, 5})},
        {"DropDuplicatesWithoutColumnsComparesWholeRows",
            {CAnyTransform(CDeleteColumnsTransform({"id", "day"})), CAnyTransform(CDropDuplicatesTransform({}, CDropDuplicatesKeep::none))},
            nameList({"name", "city", "amount"}, {{"BOB", "london", "20.0"}, {"carol", "NULL", "NULL"}, {"dave", "\tBerlin\n", "5.0"}})},
        {"GroupByCountsAndSumsPerGroupInGroupOrder",
            {CAnyTransform(CGroupByTransform({"name"}, {{"id", CAggregateType::Count}, {"amount", CAggregateType::Sum}}, {}))},
            nameList({"name", "id-Count", "amount-Sum"},
                {{"BOB", "1", "20.0"}, {"alice smith", "2", "21.0"}, {"carol", "1", "NULL"}, {"dave", "1", "5.0"}})},
        {"GroupByMonthBucketsDatesAndNamesTheColumn",
            {CAnyTransform(CGroupByTransform({"day"}, {{"id", CAggregateType::Count}}, {CDateGroupGranularity::month}))},
            nameList({"MONTH(day)", "id-Count"}, {{"2024-01-01", "1"}, {"2024-02-01", "2"}, {"2024-03-01", "1"}, {"NULL", "1"}})},
        {"GroupByThenSortOrdersTiesByTheGroups",
            {CAnyTransform(CGroupByTransform({"name"}, {{"id", CAggregateType::Count}}, {})),
                CAnyTransform(CSortTransform({{"id-Count", CSortOrder::descending}}))},
            nameList({"name", "id-Count"}, {{"alice smith", "2"}, {"BOB", "1"}, {"carol", "1"}, {"dave", "1"}})},
        {"GroupByThenSortByAGroupingColumn",
            {CAnyTransform(CGroupByTransform({"name"}, {{"id", CAggregateType::Count}}, {})),
                CAnyTransform(CSortTransform({{"name", CSortOrder::descending}}))},
            nameList({"name", "id-Count"}, {{"dave", "1"}, {"carol", "1"}, {"alice smith", "2"}, {"BOB", "1"}})},
        {"GroupByWithoutGroupingColumnsGivesOneRow",
            {CAnyTransform(CGroupByTransform({}, {{"amount", CAggregateType::Max}, {"name", CAggregateType::CountDistinct}}, {}))},
            nameList({"amount-Max", "name-Count Distinct"}, {{"20.0", "4"}})},
        {"StepsRunInPipelineOrder",
            {CAnyTransform(CFilterTransform({rule("amount", 4, {real(6.0)})})), CAnyTransform(CRenameColumnTransform("amount", "price")),
                CAnyTransform(CSortTransform({{"price", CSortOrder::ascending}, {"id", CSortOrder::descending}})),
                CAnyTransform(CKeepColumnsTransform({"id", "price"}))},
            nameList({"id", "price"}, {{"4", "10.5"}, {"1", "10.5"}, {"2", "20.0"}})},
    };
}

class StepExecution : public DataFolderTest {};

TEST_F(StepExecution, EveryStepKindChangesTheFrameAsItShould)
{
    const std::string file = write("people.parquet", peopleSql);
    ASSERT_EQ(runFrame(*localFrame(file)), (Table{peopleColumns, peopleRows}));
    for (const auto& testCase : stepCases()) {
        SCOPED_TRACE(testCase.name);
        try {
            EXPECT_EQ(runFrame(*localFrame(file, testCase.steps)), testCase.expected);
        } catch (const EngineFailure& failure) {
            ADD_FAILURE() << failure.code() << ": " << failure.what();
        }
    }
}

TEST_F(StepExecution, EveryAggregateComputesItsFunctionInRowOrder)
{
    // Group a holds 4, 1, 2 in this row order; group b holds 3 and NULL.
    const std::string file = write("values.parquet",
        "SELECT * FROM (VALUES ('a', 4), ('b', 3), ('a', 1), ('a', 2), ('b', NULL)) AS t(g, v)");
    struct AggregateCase {
        CAggregateType type;
        const char* column;
        Row expected; // group a, then group b
    };
    const std::vector<AggregateCase> cases = {
        {CAggregateType::Average, "v-Average", {"2.3333333333333335", "3.0"}},
        {CAggregateType::GeoAverage, "v-Geometric Average", {"2.0", "3.0"}},
        {CAggregateType::Count, "v-Count", {"3", "1"}},
        {CAggregateType::CountDistinct, "v-Count Distinct", {"3", "1"}},
        {CAggregateType::Sum, "v-Sum", {"7", "3"}},
        {CAggregateType::Median, "v-Median", {"2.0", "3.0"}},
        {CAggregateType::Product, "v-Product", {"8.0", "3.0"}},
        {CAggregateType::StdDev, "v-Std Dev.", {"1.5275252316519465", "NULL"}},
        {CAggregateType::StdDevPop, "v-Population Std Dev.", {"1.247219128924647", "0.0"}},
        {CAggregateType::Variance, "v-Variance", {"2.3333333333333335", "NULL"}},
        {CAggregateType::Max, "v-Max", {"4", "3"}},
        {CAggregateType::Min, "v-Min", {"1", "3"}},
        {CAggregateType::Mode, "v-Mode", {"4", "3"}},
        {CAggregateType::FirstValue, "v-First", {"4", "3"}},
        {CAggregateType::LastValue, "v-Last", {"2", "NULL"}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.column);
        const auto frame = localFrame(file, {CAnyTransform(CGroupByTransform({"g"}, {{"v", testCase.type}}, {}))});
        const Table table = runFrame(*frame);
        ASSERT_EQ(table.columns, (std::vector<std::string>{"g", testCase.column}));
        ASSERT_EQ(table.rows.size(), 2u);
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(table.rows[i][0], i == 0 ? "a" : "b");
            const std::string& cell = table.rows[i][1];
            const std::string& expected = testCase.expected[i];
            // Floating-point sums depend on the order DuckDB adds in.
            if (expected.find('.') != std::string::npos && cell != "NULL")
                EXPECT_NEAR(std::stod(cell), std::stod(expected), 1e-12) << cell;
            else
                EXPECT_EQ(cell, expected);
        }
    }
}

TEST_F(StepExecution, EveryDateGranularityTruncatesToItsUnit)
{
    const std::string file = write("times.parquet", "SELECT TIMESTAMP '2024-05-17 13:45:56' AS t");
    const std::vector<std::pair<CDateGroupGranularity, Row>> cases = {
        {CDateGroupGranularity::year, {"YEAR(t)", "2024-01-01"}},
        {CDateGroupGranularity::quarter, {"QUARTER(t)", "2024-04-01"}},
        {CDateGroupGranularity::month, {"MONTH(t)", "2024-05-01"}},
        {CDateGroupGranularity::week, {"WEEK(t)", "2024-05-13"}},
        {CDateGroupGranularity::day, {"DAY(t)", "2024-05-17"}},
        {CDateGroupGranularity::hour, {"HOUR(t)", "2024-05-17 13:00:00"}},
        {CDateGroupGranularity::minute, {"MINUTE(t)", "2024-05-17 13:45:00"}},
        {CDateGroupGranularity::second, {"SECOND(t)", "2024-05-17 13:45:56"}},
        {CDateGroupGranularity::none, {"t", "2024-05-17 13:45:56"}},
    };
    for (const auto& [granularity, expected] : cases) {
        SCOPED_TRACE(expected[0]);
        const auto frame = localFrame(file, {CAnyTransform(CGroupByTransform({"t"}, {}, {granularity}))});
        EXPECT_EQ(runFrame(*frame), (Table{{expected[0]}, {{expected[1]}}}));
    }
}

TEST_F(StepExecution, SortAndDuplicatesKeepFrameOrderOverManyRowGroups)
{
    // Enough rows for DuckDB to scan in parallel.
    const std::string file = write("many.parquet", "SELECT range AS id, range % 7 AS k FROM range(300000)", "ROW_GROUP_SIZE 10000");
    const auto sorted = runFrame(*localFrame(file,
        {CAnyTransform(CSortTransform({{"k", CSortOrder::ascending}, {"id", CSortOrder::ascending}})),
            CAnyTransform(CDropDuplicatesTransform({"k"}, CDropDuplicatesKeep::any))}));
    EXPECT_EQ(sorted, (Table{{"id", "k"}, {{"0", "0"}, {"1", "1"}, {"2", "2"}, {"3", "3"}, {"4", "4"}, {"5", "5"}, {"6", "6"}}}));
    const auto first = runFrame(*localFrame(file, {CAnyTransform(CDropDuplicatesTransform({"k"}, CDropDuplicatesKeep::any))}));
    EXPECT_EQ(first, (Table{{"id", "k"}, {{"0", "0"}, {"1", "1"}, {"2", "2"}, {"3", "3"}, {"4", "4"}, {"5", "5"}, {"6", "6"}}}));
    // Six of the seven groups tie on their count; the groups' order breaks the tie.
    const auto byCount = runFrame(*localFrame(file, {CAnyTransform(CGroupByTransform({"k"}, {{"id", CAggregateType::Count}}, {})),
        CAnyTransform(CSortTransform({{"id-Count", CSortOrder::descending}}))}));
    EXPECT_EQ(byCount, (Table{{"k", "id-Count"},
                           {{"0", "42858"}, {"1", "42857"}, {"2", "42857"}, {"3", "42857"}, {"4", "42857"}, {"5", "42857"},
                               {"6", "42857"}}}));
}

struct BrokenStepCase {
    const char* name;
    std::vector<CAnyTransform> steps;
    std::string_view code;
    const char* detailKey;
    const char* detailValue;
};

TEST_F(StepExecution, StepsThatCannotRunNameTheirProblem)
{
    const std::string file = write("people.parquet", peopleSql);
    const std::vector<BrokenStepCase> cases = {
        {"RenameOfAMissingColumn", {CAnyTransform(CRenameColumnTransform("nope", "x"))}, errorcode::queryColumnNotFound, "column", "nope"},
        {"RenameOntoAnotherColumn", {CAnyTransform(CRenameColumnTransform("name", "City"))}, errorcode::queryDuplicateColumn, "column", "City"},
        {"RenameToNothing", {CAnyTransform(CRenameColumnTransform("name", ""))}, errorcode::queryInvalidStep, "step_kind", "rename"},
        {"FilterOnAMissingColumn", {CAnyTransform(CFilterTransform({rule("nope", 0, {integer(1)})}))}, errorcode::queryColumnNotFound, "column", "nope"},
        {"FilterWithoutItsValue", {CAnyTransform(CFilterTransform({rule("id", 0, {})}))}, errorcode::queryInvalidStep, "step", "1"},
        {"FilterWithAnUnknownOperator", {CAnyTransform(CFilterTransform({rule("id", 10, {integer(1)})}))}, errorcode::queryInvalidStep, "step_kind", "filter"},
        {"BetweenWithOneValue", {CAnyTransform(CFilterTransform({rule("id", 8, {integer(1)})}))}, errorcode::queryInvalidStep, "step_kind", "filter"},
        {"ReplaceWithoutMappingsOnARuleOfAMissingColumn", {CAnyTransform(CReplaceValuesTransform("name", {}, {rule("nope", 0, {integer(1)})}))}, errorcode::queryColumnNotFound, "column", "nope"},
        {"SortOnAMissingColumn", {CAnyTransform(CSortTransform({{"nope", CSortOrder::ascending}}))}, errorcode::queryColumnNotFound, "column", "nope"},
        {"CastToAnInvalidType", {CAnyTransform(CColumnCastTransform("id", CCastableType()))}, errorcode::queryInvalidStep, "step_kind", "cast"},
        {"CastToADecimalTooWide", {CAnyTransform(CColumnCastTransform("id", CCastableType::DECIMAL(40, 2)))}, errorcode::queryInvalidStep, "step_kind", "cast"},
        {"CastToAListWithoutElement", {CAnyTransform(CColumnCastTransform("id", CCastableType(CCastableTypeId::LIST)))}, errorcode::queryInvalidStep, "step_kind", "cast"},
        {"KeepNoColumn", {CAnyTransform(CKeepColumnsTransform({"nope"}))}, errorcode::queryInvalidStep, "step_kind", "keep-columns"},
        {"DeleteEveryColumn", {CAnyTransform(CDeleteColumnsTransform(peopleColumns))}, errorcode::queryInvalidStep, "step_kind", "delete-columns"},
        {"ColumnOrderWithAMissingColumn", {CAnyTransform(CColumnOrderTransform({"id", "nope"}))}, errorcode::queryColumnNotFound, "column", "nope"},
        {"ReorderWithAMissingColumn", {CAnyTransform(CReorderColumnsTransform({"nope"}))}, errorcode::queryColumnNotFound, "column", "nope"},
        {"CustomColumnNamedLikeAnother", {CAnyTransform(CCustomColumnTransform("ID", CCastableType(), "1", {}, std::nullopt))}, errorcode::queryDuplicateColumn, "column", "ID"},
        {"CustomColumnReadingAMissingColumn", {CAnyTransform(CCustomColumnTransform("x", CCastableType(), "\"nope\"", {"nope"}, std::nullopt))}, errorcode::queryColumnNotFound, "column", "nope"},
        {"GroupByWithNothingToDo", {CAnyTransform(CGroupByTransform({}, {}, {}))}, errorcode::queryInvalidStep, "step_kind", "group-by"},
        {"GroupByWithAnUnknownAggregate", {CAnyTransform(CGroupByTransform({"name"}, {{"id", static_cast<CAggregateType>(99)}}, {}))}, errorcode::queryInvalidStep, "step_kind", "group-by"},
        {"GroupByWithAnUnknownGranularity", {CAnyTransform(CGroupByTransform({"day"}, {}, {static_cast<CDateGroupGranularity>(12)}))}, errorcode::queryInvalidStep, "step_kind", "group-by"},
        {"GroupByTwiceTheSameAggregate", {CAnyTransform(CGroupByTransform({"name"}, {{"id", CAggregateType::Sum}, {"id", CAggregateType::Sum}}, {}))}, errorcode::queryDuplicateColumn, "column", "id-Sum"},
        {"DropDuplicatesWithAnUnknownKeepOption", {CAnyTransform(CDropDuplicatesTransform({}, static_cast<CDropDuplicatesKeep>(1)))}, errorcode::queryInvalidStep, "step_kind", "drop-duplicates"},
        {"SecondStepReadsAColumnTheFirstRemoved", {CAnyTransform(CDeleteColumnsTransform({"city"})), CAnyTransform(CTrimTransform("city", {}, {}))}, errorcode::queryColumnNotFound, "step", "2"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const EngineFailure failure = failureOf(*localFrame(file, testCase.steps));
        EXPECT_EQ(failure.code(), testCase.code) << failure.what();
        EXPECT_EQ(failure.detail(testCase.detailKey), testCase.detailValue) << failure.what();
        EXPECT_EQ(failure.detail("frame_id"), frameIdA);
    }
}

TEST_F(StepExecution, AValueThatDoesNotFitTheColumnIsAConversionError)
{
    const std::string file = write("people.parquet", peopleSql);
    const auto frame = localFrame(file, {CAnyTransform(CFilterTransform({rule("id", 0, {text("not a number")})}))});
    const EngineFailure failure = failureOf(*frame);
    EXPECT_EQ(failure.code(), errorcode::typeConversionFailed) << failure.what();
    EXPECT_NE(failure.error().message.find("not a number"), std::string::npos);
}

} // namespace
