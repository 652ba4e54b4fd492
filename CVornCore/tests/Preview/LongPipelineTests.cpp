// Frames of thousands of steps, as a project can hold them: they preview as
// their short forms do, a cancel reaches them while they compile, and a query
// DuckDB would take minutes to prepare is refused before it is prepared.

#include "CVornCore/Preview/CPreviewEngine.h"
#include "CVornCore/Records/CColumnCastTransform.h"
#include "CVornCore/Records/CCustomColumnTransform.h"
#include "CVornCore/Records/CDeleteColumnsTransform.h"
#include "CVornCore/Records/CFilterTransform.h"
#include "CVornCore/Records/CRenameColumnTransform.h"
#include "CVornCore/Records/CSortTransform.h"
#include "CVornCore/Records/CTrimTransform.h"
#include "CVornCore/Records/CUnionedFrameFlowSource.h"
#include "CVornCore/Records/CUppercaseTransform.h"
#include "CVornCore/Records/CUserProvidedQuerySource.h"

#include "Support/PreviewTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

using namespace cvorn;
using namespace cvorn::testing;
namespace fs = std::filesystem;

namespace {

// Eight steps that leave the columns (n, label) as they are and the label in
// upper case; some fold into one SELECT, some cannot (a new column over a
// window reads the rows before it).
std::vector<CAnyTransform> cycle(int round)
{
    return {
        CAnyTransform(CFilterTransform({CFilterRule{"n", 5, {CAnyDBValue(int64_t(-round))}}})), // n >= -round
        CAnyTransform(CUppercaseTransform("label", {}, {})),
        CAnyTransform(CTrimTransform("label", {}, {})),
        CAnyTransform(CColumnCastTransform("n", CCastableType(CCastableTypeId::BIGINT))),
        CAnyTransform(CRenameColumnTransform("label", "title")),
        CAnyTransform(CRenameColumnTransform("title", "label")),
        CAnyTransform(CCustomColumnTransform("scratch", CCastableType(), "\"n\" + count(*) OVER () + " + std::to_string(round), {"n"}, std::nullopt)),
        CAnyTransform(CDeleteColumnsTransform({"scratch"})),
    };
}

// The frame: the rows in descending order, `rounds` cycles, then the rows below 5.
CFlowDataFrame longFrame(const std::string& path, int rounds)
{
    std::vector<CAnyTransform> steps{CAnyTransform(CSortTransform({{"n", CSortOrder::descending}}))};
    for (int round = 0; round < rounds; ++round) {
        for (CAnyTransform& step : cycle(round))
            steps.push_back(std::move(step));
    }
    steps.emplace_back(CFilterTransform({CFilterRule{"n", 2, {CAnyDBValue(int64_t(5))}}})); // n < 5
    return CFlowDataFrame(frameIdA, "Long", CAnyFlowSource(CLocalFlowSource("SOURCE", path)), std::move(steps));
}

size_t occurrences(const std::string& sql, const std::string& part)
{
    size_t count = 0;
    for (size_t at = sql.find(part); at != std::string::npos; at = sql.find(part, at + 1))
        ++count;
    return count;
}

class LongPipeline : public DataFolderTest {
protected:
    CPreviewEngine engine{"", ""}; // replaced in SetUp, once the folder exists
    std::string csv;

    void SetUp() override
    {
        DataFolderTest::SetUp();
        fs::create_directories(path("Checkpoints"));
        engine = CPreviewEngine("", path("Checkpoints"));
        csv = write("rows.csv", "SELECT i AS n, ' row ' || i || ' ' AS label FROM range(100) t(i)", "HEADER");
    }
};

} // namespace

TEST_F(LongPipeline, AFrameOfThousandsOfStepsPreviewsAsItsShortFormDoes)
{
    const Table expected{{"n", "label"}, {{"4", "ROW 4"}, {"3", "ROW 3"}, {"2", "ROW 2"}, {"1", "ROW 1"}, {"0", "ROW 0"}}};
    EXPECT_EQ(previewTable(engine, longFrame(csv, 1)), expected);

    const CFlowDataFrame frame = longFrame(csv, 150); // 1,202 steps
    ASSERT_GT(frame.transforms().size(), 1200u);
    EXPECT_EQ(previewTable(engine, frame), expected);
    EXPECT_EQ(schemaTypes(engine, frame), (std::vector<std::string>{"BIGINT", "VARCHAR"}));
    auto shape = engine.getFrameShape(frame, CExternalCredentials{});
    ASSERT_TRUE(shape.isSuccess()) << GetOutcomeError(shape).message;
    EXPECT_EQ(shape.getValue().nRows, 5);
    EXPECT_EQ(shape.getValue().nColumns, 2);
    auto arrow = engine.previewFrameAsArrow(frame, 3, CExternalCredentials{}, true);
    ASSERT_TRUE(arrow.isSuccess()) << GetOutcomeError(arrow).message;

    // Long enough for its first segments to be stored as tables of the
    // request's connection, which its filtered preview must still read.
    const CFlowDataFrame stored = longFrame(csv, 260);
    ASSERT_GT(stored.transforms().size(), 2080u);
    EXPECT_EQ(previewTable(engine, stored), expected);

    // As a frame another frame reads.
    const auto nested = std::make_shared<const CFlowDataFrame>(frame);
    const CFlowDataFrame unioned(frameIdC, "Both",
        CAnyFlowSource(CUnionedFrameFlowSource("U", nested, nested, {{"n", "n", "n"}, {"label", "label", "label"}})));
    EXPECT_EQ(previewTable(engine, unioned).rows.size(), 10u);

    // A failing step deep in the pipeline is named as in a short one.
    std::vector<CAnyTransform> steps = frame.transforms();
    steps[1000] = CAnyTransform(CUppercaseTransform("missing", {}, {}));
    auto failure = engine.previewFrame(CFlowDataFrame(frameIdA, "Long", frame.source(), steps), 10, CExternalCredentials{});
    ASSERT_FALSE(failure.isSuccess());
    EXPECT_EQ(GetOutcomeError(failure).code, "error.query.column_not_found");
    const CError error = GetOutcomeError(failure);
    const auto step = std::find(error.detailKeys.begin(), error.detailKeys.end(), "step");
    ASSERT_NE(step, error.detailKeys.end());
    EXPECT_EQ(error.detailValues[size_t(step - error.detailKeys.begin())], "1001");
}

TEST_F(LongPipeline, ACancelReachesAFrameWhileItCompiles)
{
    const CFlowDataFrame frame = longFrame(csv, 1000); // 8,002 steps
    std::atomic<bool> done = false;
    std::string code;
    std::thread preview([&] {
        auto outcome = engine.previewFrame(frame, 10, CExternalCredentials{});
        code = outcome.isSuccess() ? "finished" : GetOutcomeError(outcome).code;
        done = true;
    });
    // Once the task runs, and a while longer, the frame is compiling (it
    // prepares and stores hundreds of segments): one cancel must end it.
    while (!done && engine.GetActiveTaskCount() == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    engine.CancelTasksForFrame(frameIdA);
    preview.join();
    EXPECT_EQ(code, "error.task.cancelled");
    EXPECT_EQ(engine.GetActiveTaskCount(), 0);
}

// A long frame is one query whose steps nest as subqueries in a short chain
// of CTEs: DuckDB prepares a long chain of CTEs in time that grows with the
// square of its length, and refuses subqueries nested very deep.
TEST_F(LongPipeline, ALongFrameIsOneQueryOfAShortChainOfCtes)
{
    const CFlowDataFrame frame = longFrame(csv, 125); // 1,002 steps
    const RestrictedDatabase database(frameSourcePaths(frame));
    const DuckConnection connection = database.connect();
    const std::string sql = FrameQueryCompiler(connection).compile(frame).sql;
    const size_t ctes = occurrences(sql, " AS (\n");
    EXPECT_GE(ctes, 2u) << "steps nested without bound";
    EXPECT_LE(ctes, 20u);
    EXPECT_EQ(previewTable(engine, frame).rows.size(), 5u);
}

// Preparing cannot be interrupted, and DuckDB's time to prepare a chain of
// conditions grows with its square (100,000 take minutes): such a query
// fails at once with a clear error.
TEST_F(LongPipeline, AQueryTooLargeToPrepareFailsBeforeItIsPrepared)
{
    std::string chain = "\"n\" = 0";
    for (int i = 1; i < 100000; ++i)
        chain += " OR \"n\" = " + std::to_string(i);

    // And a filter of as many rules, which the engine writes all of (and
    // runs in one go, its values written in): bounds would be one.
    std::vector<CFilterRule> rules;
    for (int i = 0; i < 100000; ++i)
        rules.push_back(CFilterRule{"n", 1, {CAnyDBValue(int64_t(-i))}});
    const std::vector<CFlowDataFrame> frames = {
        CFlowDataFrame(frameIdA, "Custom", CAnyFlowSource(CLocalFlowSource("SOURCE", csv)),
            {CAnyTransform(CCustomColumnTransform("hit", CCastableType(), chain, {"n"}, std::nullopt))}),
        CFlowDataFrame(frameIdA, "Filter", CAnyFlowSource(CLocalFlowSource("SOURCE", csv)), {CAnyTransform(CFilterTransform(rules))}),
        CFlowDataFrame(frameIdB, "Query", CAnyFlowSource(CUserProvidedQuerySource("Q",
            "SELECT * FROM range(10) AS t(n) WHERE " + chain, {}, {}))),
    };
    for (const CFlowDataFrame& frame : frames) {
        SCOPED_TRACE(frame.name());
        auto outcome = engine.previewFrame(frame, 10, CExternalCredentials{});
        ASSERT_FALSE(outcome.isSuccess());
        EXPECT_EQ(GetOutcomeError(outcome).code, "error.query.too_large");
        EXPECT_NE(GetOutcomeError(outcome).message.find("99999 conditions"), std::string::npos)
            << GetOutcomeError(outcome).message;
    }
}

namespace {

struct FoldCase {
    const char* name;
    std::vector<CAnyTransform> steps;
    Table expected;
    // The SELECTs of the compiled query's pipeline: the source's and the
    // steps' after folding (a CTE each, or a subquery the next step reads).
    size_t selects;
};

class FoldedSteps : public DataFolderTest, public ::testing::WithParamInterface<FoldCase> {};

// Every SELECT but the last line of a query of CTEs, which reads the
// pipeline's end (a pipeline of one relation is its SELECT alone).
size_t pipelineSelects(const std::string& sql)
{
    return occurrences(sql, "SELECT ") - (sql.starts_with("WITH ") ? 1 : 0);
}

} // namespace

// Steps DuckDB can take in one SELECT share one CTE, and give what they give
// one after the other.
TEST_P(FoldedSteps, GiveTheResultsOfTheStepsInTurn)
{
    const std::string file = writeText("t.csv", "a,b\nx,1\ny,2\nX,3\n");
    const CFlowDataFramePtr frame = localFrame(file, GetParam().steps);
    EXPECT_EQ(runFrame(*frame), GetParam().expected);
    const RestrictedDatabase database(frameSourcePaths(*frame));
    const DuckConnection connection = database.connect();
    EXPECT_EQ(pipelineSelects(FrameQueryCompiler(connection).compile(*frame).sql), GetParam().selects);
}

INSTANTIATE_TEST_SUITE_P(Cases, FoldedSteps,
    ::testing::Values(
        // The filter reads "a" as it was: one SELECT filters, then replaces.
        FoldCase{"FilterThenUppercase",
            {CAnyTransform(CFilterTransform({CFilterRule{"a", 0, {CAnyDBValue(std::string("x"))}}})),
                CAnyTransform(CUppercaseTransform("a", {}, {}))},
            {{"a", "b"}, {{"X", "1"}}}, 2},
        // The filter reads the replaced "a": its condition reads upper("a").
        FoldCase{"UppercaseThenFilter",
            {CAnyTransform(CUppercaseTransform("a", {}, {})),
                CAnyTransform(CFilterTransform({CFilterRule{"a", 0, {CAnyDBValue(std::string("X"))}}}))},
            {{"a", "b"}, {{"X", "1"}, {"X", "3"}}}, 2},
        // Two columns replaced side by side, and a filter on neither.
        FoldCase{"TwoColumnsAndAFilter",
            {CAnyTransform(CUppercaseTransform("a", {}, {})),
                CAnyTransform(CColumnCastTransform("b", CCastableType(CCastableTypeId::DOUBLE))),
                CAnyTransform(CFilterTransform({CFilterRule{"b", 4, {CAnyDBValue(int64_t(1))}}}))},
            {{"a", "b"}, {{"Y", "2.0"}, {"X", "3.0"}}}, 2},
        // One column replaced twice: the second wraps the first.
        FoldCase{"OneColumnTwice",
            {CAnyTransform(CUppercaseTransform("a", {}, {})), CAnyTransform(CTrimTransform("a", {}, {})),
                CAnyTransform(CColumnCastTransform("b", CCastableType(CCastableTypeId::STRING)))},
            {{"a", "b"}, {{"X", "1"}, {"Y", "2"}, {"X", "3"}}}, 2}),
    [](const ::testing::TestParamInfo<FoldCase>& row) { return std::string(row.param.name); });
