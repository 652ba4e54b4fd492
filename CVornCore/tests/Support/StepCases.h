#pragma once
// The people table and every step kind with what it does to it: one table of
// cases that local files and remote tables must both pass.

#include "FrameQueryTestSupport.h"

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

#include <algorithm>

namespace cvorn::testing {

// Five people; rows 1 and 4 repeat name and city, row 3 has no city and no
// amount, row 5 no day.
inline const char* const peopleSql = "SELECT * FROM (VALUES "
                              "(1, 'alice smith', ' Paris ', 10.5, DATE '2024-01-15'), "
                              "(2, 'BOB', 'london', 20.0, DATE '2024-02-20'), "
                              "(3, 'carol', NULL, NULL, DATE '2024-02-21'), "
                              "(4, 'alice smith', ' Paris ', 10.5, DATE '2024-03-01'), "
                              "(5, 'dave', E'\\tBerlin\\n', 5.0, NULL)"
                              ") AS t(id, name, city, amount, day)";

inline const std::vector<std::string> peopleColumns = {"id", "name", "city", "amount", "day"};

inline const std::vector<Row> peopleRows = {
    {"1", "alice smith", " Paris ", "10.5", "2024-01-15"},
    {"2", "BOB", "london", "20.0", "2024-02-20"},
    {"3", "carol", "NULL", "NULL", "2024-02-21"},
    {"4", "alice smith", " Paris ", "10.5", "2024-03-01"},
    {"5", "dave", "\tBerlin\n", "5.0", "NULL"},
};

// The people rows with column `column` replaced by `values`.
inline Table withColumn(const std::string& column, const std::vector<std::string>& values)
{
    Table table{peopleColumns, peopleRows};
    const size_t index = static_cast<size_t>(std::find(peopleColumns.begin(), peopleColumns.end(), column) - peopleColumns.begin());
    for (size_t r = 0; r < table.rows.size(); ++r)
        table.rows[r][index] = values[r];
    return table;
}

// The people rows of the given ids, in that order, all columns.
inline Table rowsWithIds(const std::vector<int>& ids)
{
    Table table{peopleColumns, {}};
    for (const int id : ids)
        table.rows.push_back(peopleRows[static_cast<size_t>(id - 1)]);
    return table;
}

inline CFilterRule rule(const std::string& column, int32_t op, std::vector<CAnyDBValue> values)
{
    return CFilterRule{column, op, std::move(values)};
}

inline CAnyDBValue text(const char* value) { return CAnyDBValue(value); }
inline CAnyDBValue integer(int32_t value) { return CAnyDBValue(value); }
inline CAnyDBValue real(double value) { return CAnyDBValue(value); }

struct StepCase {
    const char* name;
    std::vector<CAnyTransform> steps;
    Table expected;
};

inline std::vector<StepCase> stepCases()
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

} // namespace cvorn::testing
