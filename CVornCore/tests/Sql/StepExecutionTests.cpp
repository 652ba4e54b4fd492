// Every step kind executed over a real file: what each does to the rows and
// columns of a frame.

#include "Support/StepCases.h"

using namespace cvorn;
using namespace cvorn::testing;

namespace {

// Writes small Parquet files, builds frames over them with lists of steps, and compares the
// resulting table, or the failure, with fixed expectations. Cells are compared as text, with a
// missing value shown as the word NULL, so the expected values also fix how numbers and dates are
// printed. Most tests loop over a case table under SCOPED_TRACE, which names the case in a failure
// message. Each test writes the file it needs and relies on no other test.
class StepExecution : public DataFolderTest {};

TEST_F(StepExecution, EveryStepKindChangesTheFrameAsItShould)
{
    const std::string file = write("people.parquet", peopleSql);
    // Reads the file through a frame without steps first. If that already differs, the test stops,
    // since differences in the cases below could not be put down to their steps.
    ASSERT_EQ(runFrame(*localFrame(file)), (Table{peopleColumns, peopleRows}));
    for (const auto& testCase : stepCases()) {
        SCOPED_TRACE(testCase.name);
        // Catching the failure inside the loop records it for this case and lets the remaining
        // cases run; uncaught, it would end the whole test.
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
    // Group a has the sum 7 and the product 8, so its average is 7/3 and its geometric average the
    // cube root of 8, which is 2. Its squared deviations add up to 14/3: divided by 2 that is the
    // variance 2.33, divided by 3 and rooted the population deviation 1.247. In group b the NULL
    // is skipped, leaving one value, for which the sample measures are NULL and the population one
    // is 0. LastValue does not skip it. The mode of a is a three-way tie that goes to 4, the first
    // in row order.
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
        // The result column is named after the source column and the aggregate, joined by a
        // hyphen; later steps refer to it by that name.
        ASSERT_EQ(table.columns, (std::vector<std::string>{"g", testCase.column}));
        // Has to stop the test on another row count, since the loop reads both rows by index.
        ASSERT_EQ(table.rows.size(), 2u);
        for (size_t i = 0; i < 2; ++i) {
            // No sort step is used, so this also checks that groups come out in the order in which
            // they first appear in the file.
            EXPECT_EQ(table.rows[i][0], i == 0 ? "a" : "b");
            const std::string& cell = table.rows[i][1];
            // An expected text with a decimal point is compared as a number, within 1e-12; whole
            // numbers and NULL are compared as text. A NULL cell goes to the text comparison even
            // where a number is expected, because std::stod would throw on it.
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
    // Month, day, hour, minute and second are all away from their lowest value, so truncating to
    // one unit too many or too few changes the result.
    const std::string file = write("times.parquet", "SELECT TIMESTAMP '2024-05-17 13:45:56' AS t");
    // 17 May 2024 is a Friday, so its week starts on Monday the 13th, and its quarter on 1 April.
    // Units from year to day give a date, while hour, minute and second keep a timestamp. The unit
    // also becomes part of the column name, as in YEAR(t); with none, both name and value stay as
    // they were.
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
        // Grouping without aggregates leaves just the key column, so the single timestamp gives
        // one column and one row.
        EXPECT_EQ(runFrame(*frame), (Table{{expected[0]}, {{expected[1]}}}));
    }
}

TEST_F(StepExecution, SortAndDuplicatesKeepFrameOrderOverManyRowGroups)
{
    // Enough rows for DuckDB to scan in parallel.
    const std::string file = write("many.parquet", "SELECT range AS id, range % 7 AS k FROM range(300000)", "ROW_GROUP_SIZE 10000");
    // The file holds 30 row groups of 10,000 rows. After sorting by k and then id, the first row
    // of each k is the one whose id equals k, and those are the seven rows expected. The keep
    // option is named any, yet the result here has to be the first row in frame order.
    const auto sorted = runFrame(*localFrame(file,
        {CAnyTransform(CSortTransform({{"k", CSortOrder::ascending}, {"id", CSortOrder::ascending}})),
            CAnyTransform(CDropDuplicatesTransform({"k"}, CDropDuplicatesKeep::any))}));
    EXPECT_EQ(sorted, (Table{{"id", "k"}, {{"0", "0"}, {"1", "1"}, {"2", "2"}, {"3", "3"}, {"4", "4"}, {"5", "5"}, {"6", "6"}}}));
    // Without the sort the same seven rows are expected, because ids 0 to 6 are the first rows of
    // the file and each brings a new k.
    const auto first = runFrame(*localFrame(file, {CAnyTransform(CDropDuplicatesTransform({"k"}, CDropDuplicatesKeep::any))}));
    EXPECT_EQ(first, (Table{{"id", "k"}, {{"0", "0"}, {"1", "1"}, {"2", "2"}, {"3", "3"}, {"4", "4"}, {"5", "5"}, {"6", "6"}}}));
    // Six of the seven groups tie on their count; the groups' order breaks the tie.
    const auto byCount = runFrame(*localFrame(file, {CAnyTransform(CGroupByTransform({"k"}, {{"id", CAggregateType::Count}}, {})),
        CAnyTransform(CSortTransform({{"id-Count", CSortOrder::descending}}))}));
    // 300,000 is 7 times 42,857 plus 1, and the last id, 299,999, is a multiple of 7, so group 0
    // has one row more than the rest.
    EXPECT_EQ(byCount, (Table{{"k", "id-Count"},
                           {{"0", "42858"}, {"1", "42857"}, {"2", "42857"}, {"3", "42857"}, {"4", "42857"}, {"5", "42857"},
                               {"6", "42857"}}}));
}

// A list of steps that must fail, the error code expected, and one detail of the failure to look
// up by key. Other details are not compared, so a case picks the one that tells its problem best.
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
    // Column names clash regardless of case: renaming name to City fails because city exists. A
    // missing column has its own code, except where a keep step would leave no column at all,
    // which makes the step itself invalid. The step detail counts from 1, so a fault in the second
    // step gives 2. Rules are checked even when there is nothing to replace. DECIMAL(40, 2) is too
    // wide because DuckDB stops at 38 digits. The casts from 99, 12 and 1 make enum values that
    // the steps must reject.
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
        {"ColumnOrderListingAColumnTwice", {CAnyTransform(CColumnOrderTransform({"id", "name", "ID"}))}, errorcode::queryDuplicateColumn, "column", "id"},
        {"ReorderListingAColumnTwice", {CAnyTransform(CReorderColumnsTransform({"name", "Name"}))}, errorcode::queryDuplicateColumn, "column", "name"},
        {"RenameOntoANewColumnOfTheStepBefore", {CAnyTransform(CCustomColumnTransform("x", CCastableType(), "1", {}, std::nullopt)), CAnyTransform(CRenameColumnTransform("name", "X"))}, errorcode::queryDuplicateColumn, "step", "2"},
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
        // Builds a new frame for each case, so a failure in one leaves nothing behind for the
        // next.
        const EngineFailure failure = failureOf(*localFrame(file, testCase.steps));
        EXPECT_EQ(failure.code(), testCase.code) << failure.what();
        EXPECT_EQ(failure.detail(testCase.detailKey), testCase.detailValue) << failure.what();
        // The frame's id is expected with all of these failures, whichever step or check raised
        // them.
        EXPECT_EQ(failure.detail("frame_id"), frameIdA);
    }
}

TEST_F(StepExecution, AValueThatDoesNotFitTheColumnIsAConversionError)
{
    const std::string file = write("people.parquet", peopleSql);
    // The rule is well formed, with a known column, a known operator and one value, so it is not
    // an invalid step. The fault lies in the value, which cannot be converted to the type of id,
    // and it has a code of its own.
    const auto frame = localFrame(file, {CAnyTransform(CFilterTransform({rule("id", 0, {text("not a number")})}))});
    const EngineFailure failure = failureOf(*frame);
    EXPECT_EQ(failure.code(), errorcode::typeConversionFailed) << failure.what();
    // The message has to quote the offending value, so that a reader can find it among the rules
    // of a filter.
    EXPECT_NE(failure.error().message.find("not a number"), std::string::npos);
}

} // namespace
