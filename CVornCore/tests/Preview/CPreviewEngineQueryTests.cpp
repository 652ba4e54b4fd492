/*
 * Runs SQL through CPreviewEngine against DuckDB and checks what comes back: materialized frames,
 * Arrow streams, schemas, shapes, cancellation and errors. The fixture builds the engine on paths
 * in the test's data folder, and its two helpers turn a frame cell or an Arrow stream into plain
 * C++ values for comparison. Engine calls return a COutcome, so the tests check isSuccess before
 * they touch the value, because getValue throws on a failure. The cancellation tests run blocking
 * calls on worker threads, cancel from the test thread, and read the results only after joining.
 * The last two tests need no engine and check the rules of COutcome and of the stream's reference
 * count.
 */
#include "CVornCore/Preview/CPreviewEngine.h"

#include "CVornCore/Sql/SqlQuoting.h"

#include "Support/FrameQueryTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <thread>

using namespace cvorn;

namespace {

class PreviewQueries : public cvorn::testing::DataFolderTest {
protected:
    CPreviewEngine engine{"", ""}; // replaced in SetUp, once the folder exists

    void SetUp() override
    {
        // The base SetUp has to run first, since path() is used right after it.
        DataFolderTest::SetUp();
        engine = CPreviewEngine(path("prefetch"), path("checkpoints"));
    }

    // GetStringValueAt returns true for a NULL cell too and signals it with a null pointer, which
    // becomes nullopt here. Otherwise the caller owns the text, so it is copied and then handed
    // back through ReleaseString.
    static std::optional<std::string> cellText(const CMaterializedFrame& frame, int64_t column, int64_t row)
    {
        char* text = nullptr;
        EXPECT_TRUE(frame.GetStringValueAt(column, row, &text));
        if (!text)
            return std::nullopt;
        std::string copy = text;
        CMaterializedFrame::ReleaseString(text);
        return copy;
    }

    // Every BIGINT of column 0 of the stream, batch after batch, and the batch sizes.
    static std::pair<std::vector<int64_t>, std::vector<int64_t>> readInt64s(CArrowStreamResult* result)
    {
        std::vector<int64_t> values;
        std::vector<int64_t> batches;
        for (;;) {
            // Declared inside the loop, so each batch is released before the next one is fetched.
            // The stream signals its end with success and an array that has no release callback,
            // which isValid reports as false.
            ArrowArrayOwner batch;
            EXPECT_EQ(result->stream.get_next(&result->stream, batch.resetAndGet()), 0);
            if (!batch.isValid())
                break;
            batches.push_back(batch->length);
            // A batch is a struct array whose children are the columns. In a BIGINT child,
            // buffers[0] is the validity bitmap and buffers[1] holds the values. The bitmap is not
            // consulted, so use this only with queries whose first column has no NULL. The child's
            // offset counts elements to skip: with offset 2, row 0 is data[2].
            const ArrowArray* column = batch->children[0];
            const auto* data = static_cast<const int64_t*>(column->buffers[1]);
            for (int64_t i = 0; i < column->length; ++i)
                values.push_back(data[i + column->offset]);
        }
        return {values, batches};
    }
};

} // namespace

TEST_F(PreviewQueries, MaterializedPreviewReadsEachCellAsDuckDBText)
{
    // The limit of 2 cuts off the third row, so the valid row indexes are 0 and 1.
    auto outcome = engine.previewQuery({"F", R"(
        SELECT * FROM (VALUES
            (1, 'né', 12.50::DECIMAL(10,2), DATE '2024-02-29', [1, NULL]),
            (NULL, NULL, NULL, NULL, NULL),
            (3, 'x', -0.05::DECIMAL(10,2), DATE '1969-12-31', []))
        AS t(id, label, amount, day, list))", {}}, 2);
    ASSERT_TRUE(outcome.isSuccess()) << GetOutcomeError(outcome).message;
    const CMaterializedFrame& frame = *outcome.getValue();
    EXPECT_EQ(frame.rowCount(), 2);
    EXPECT_EQ(frame.columnNames(), (std::vector<std::string>{"id", "label", "amount", "day", "list"}));
    EXPECT_EQ(frame.columnTypes()[2], CCastableType::DECIMAL(10, 2));
    EXPECT_EQ(frame.columnTypes()[4], CCastableType::LIST(CCastableType(CCastableTypeId::INTEGER)));

    EXPECT_EQ(cellText(frame, 0, 0), "1");
    EXPECT_EQ(cellText(frame, 1, 0), "né");
    EXPECT_EQ(cellText(frame, 2, 0), "12.50");
    EXPECT_EQ(cellText(frame, 3, 0), "2024-02-29");
    // A NULL inside a list is part of the cell's text, unlike a cell that is NULL itself, as in
    // the next row.
    EXPECT_EQ(cellText(frame, 4, 0), "[1, NULL]");
    for (int64_t column = 0; column < 5; ++column)
        EXPECT_EQ(cellText(frame, column, 1), std::nullopt) << "column " << column;

    // A marker address, never dereferenced or released: it shows that a failed call leaves the out
    // parameter alone. With 5 columns and 2 rows, {5, 0} and {0, 2} are each one past the end, and
    // the other two pairs are negative.
    char* untouched = reinterpret_cast<char*>(0x1);
    for (auto [column, row] : {std::pair<int64_t, int64_t>{5, 0}, {0, 2}, {-1, 0}, {0, -1}}) {
        EXPECT_FALSE(frame.GetStringValueAt(column, row, &untouched));
        EXPECT_EQ(untouched, reinterpret_cast<char*>(0x1));
    }
}

TEST_F(PreviewQueries, MaterializedFramePrintsABoxAndStreamsItsRows)
{
    // The limit keeps 4500 of the 5000 rows, so n runs from 0 to 4499.
    auto outcome = engine.previewQuery({"F", "SELECT i AS n, 'row ' || i AS label FROM range(5000) t(i) ORDER BY i", {}}, 4500);
    ASSERT_TRUE(outcome.isSuccess());
    const CMaterializedFrame& frame = *outcome.getValue();

    std::ostringstream box;
    frame.ToBox(box, 4, 1);
    const std::string text = box.str();
    EXPECT_NE(text.find("│ n "), std::string::npos) << text;
    EXPECT_NE(text.find("4499"), std::string::npos) << text; // the last row is shown
    EXPECT_EQ(text.find("label"), std::string::npos) << text; // one column only
    // The footer counts the whole frame, not just the part that was drawn.
    EXPECT_NE(text.find("4500 rows, 2 columns"), std::string::npos) << text;

    auto stream = frame.ToArrowStream(nullptr);
    ASSERT_TRUE(stream.isSuccess());
    const auto [values, batches] = readInt64s(stream.getValue().get());
    ASSERT_EQ(values.size(), 4500u);
    EXPECT_EQ(values[4499], 4499);
    // Three batches fit DuckDB's standard vector size of 2048: 2048 + 2048 + 404 = 4500.
    EXPECT_EQ(batches.size(), 3u);

    // The token is already set when the call is made, so the call itself must fail instead of
    // returning a stream.
    auto token = std::make_shared<std::atomic<bool>>(true);
    EXPECT_EQ(GetOutcomeError(frame.ToArrowStream(token)).code, "error.task.cancelled");
}

TEST_F(PreviewQueries, ArrowWindowsStartAtTheOffsetAndHoldAtMostTheLimit)
{
    const CQueryRequest request{"F", "SELECT i AS n FROM range(10000) t(i) ORDER BY i", {}};
    struct Case {
        int64_t offset;
        int64_t limit;
        int64_t first;
        size_t count;
    };
    // Traced over rows 0 to 9999: 5000 with limit 3000 gives 5000 to 7999, and 9990 with limit 50
    // stops at the end after 10 rows. Offset -5 counts as 0 and does not shorten the window, so
    // limit 2 gives 0 and 1. A zero limit or an offset past the end is a success with no rows; the
    // -1 there is a filler that is not compared.
    for (const Case& window : {Case{5000, 3000, 5000, 3000}, Case{9990, 50, 9990, 10}, Case{-5, 2, 0, 2},
             Case{0, 0, -1, 0}, Case{20000, 10, -1, 0}}) {
        SCOPED_TRACE("offset " + std::to_string(window.offset) + " limit " + std::to_string(window.limit));
        auto outcome = engine.previewQueryAsArrow(request, window.offset, window.limit);
        ASSERT_TRUE(outcome.isSuccess()) << GetOutcomeError(outcome).message;
        const auto [values, batches] = readInt64s(outcome.getValue().get());
        ASSERT_EQ(values.size(), window.count);
        // front and back are undefined on an empty vector.
        if (window.count) {
            EXPECT_EQ(values.front(), window.first);
            EXPECT_EQ(values.back(), window.first + int64_t(window.count) - 1);
        }
    }
}

TEST_F(PreviewQueries, SchemaComesFromPreparingWithoutRunningTheQuery)
{
    // Running this fails; preparing it does not.
    const CQueryRequest request{"F",
        "SELECT 1::INTEGER AS a, CASE WHEN i >= 0 THEN error('boom') ELSE 'x' END AS b, "
        "{'k': 1.5}::STRUCT(k DOUBLE) AS c FROM range(3) t(i)",
        {}};
    auto schema = engine.getQuerySchema(request);
    ASSERT_TRUE(schema.isSuccess()) << GetOutcomeError(schema).message;
    const auto& items = schema.getValue()->items();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].column, "a");
    EXPECT_EQ(items[0].type, CCastableType(CCastableTypeId::INTEGER));
    EXPECT_EQ(items[1].type, CCastableType(CCastableTypeId::STRING));
    EXPECT_EQ(items[2].type, CCastableType()); // a struct has no engine column type
    // The original name keeps DuckDB's own spelling, so the type can still be shown when the
    // engine has no match for it.
    EXPECT_EQ(items[2].originalTypeName(), "STRUCT(\"k\" DOUBLE)");

    // The same request now runs, and i >= 0 holds from the first row on, so error('boom') fires.
    auto preview = engine.previewQuery(request, 10);
    ASSERT_FALSE(preview.isSuccess());
    EXPECT_EQ(GetOutcomeError(preview).code, "error.materialization.failed");
    EXPECT_NE(GetOutcomeError(preview).message.find("boom"), std::string::npos);
}

TEST_F(PreviewQueries, ShapeCountsRowsAndColumns)
{
    auto shape = engine.getQueryShape({"F", "SELECT i, i * 2 AS j, 'x' AS k FROM range(12345) t(i)", {}});
    ASSERT_TRUE(shape.isSuccess());
    EXPECT_EQ(shape.getValue().nRows, 12345);
    EXPECT_EQ(shape.getValue().nColumns, 3);
}

TEST_F(PreviewQueries, CancellingAFrameInterruptsOnlyItsRunningQuery)
{
    // The range is large enough to outlast the sleeps below, and the filter on hash(i) keeps the
    // count from being answered without going through the rows.
    const CQueryRequest slow{"FRAME-A", "SELECT count(*) AS n FROM range(20000000000) t(i) WHERE hash(i) % 7 = 3", {}};
    // Written by the worker and read only after join, which orders the two accesses without a
    // lock.
    std::optional<COutcome<CFrameShape>> result;
    std::thread worker([&] { result.emplace(engine.getQueryShape(slow)); });

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (engine.GetActiveTaskCount() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(engine.GetActiveTaskCount(), 1);
    // A counted task need not be executing in DuckDB yet; the pause makes it likely that the
    // cancel meets a running query.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));

    engine.CancelTasksForFrame("FRAME-B");
    // Gives a wrongly delivered interrupt time to take effect before the count is checked.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(engine.GetActiveTaskCount(), 1) << "another frame's cancel stopped the query";

    // A copy of the engine shares its tasks.
    const CPreviewEngine copy = engine;
    copy.CancelTasksForFrame("FRAME-A");
    worker.join();
    ASSERT_TRUE(result.has_value());
    ASSERT_FALSE(result->isSuccess());
    EXPECT_EQ(GetOutcomeError(*result).code, "error.task.cancelled");
    // A task must be off the count by the time its call returns. The request below reuses FRAME-A,
    // so a cancel must not stick to the frame's id.
    EXPECT_EQ(engine.GetActiveTaskCount(), 0);

    // The engine serves the next request as before.
    EXPECT_TRUE(engine.getQueryShape({"FRAME-A", "SELECT 1", {}}).isSuccess());
}

TEST_F(PreviewQueries, CancelAllStopsEveryRunningQuery)
{
    const CQueryRequest slow{"X", "SELECT count(*) FROM range(20000000000) t(i) WHERE hash(i) % 7 = 3", {}};
    // Sized up front and never resized, so the references held by the workers stay valid; each
    // worker writes only its own slot.
    std::vector<std::optional<COutcome<CFrameShape>>> results(2);
    std::vector<std::thread> workers;
    for (auto& result : results)
        workers.emplace_back([&] { result.emplace(engine.getQueryShape(slow)); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Both tasks must be registered before the cancel, or a late one could miss it. They share one
    // frame id, so a frame can have several tasks at once.
    while (engine.GetActiveTaskCount() < 2 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    engine.CancelAllTasks();
    for (std::thread& worker : workers)
        worker.join();
    for (const auto& result : results)
        EXPECT_EQ(GetOutcomeError(*result).code, "error.task.cancelled");
}

TEST_F(PreviewQueries, AMissingFileIsReportedWithItsPath)
{
    const std::string missing = path("missing.csv");
    auto outcome = engine.previewQuery({"F", "SELECT * FROM read_csv(" + quoteLiteral(missing) + ")", {missing}}, 10);
    ASSERT_FALSE(outcome.isSuccess());
    const CError error = GetOutcomeError(outcome);
    EXPECT_EQ(error.code, "error.file.not_found");
    EXPECT_EQ(error.domain, "CVornCore");
    // Keys and values are parallel lists: index 0 is the path, index 1 the message.
    ASSERT_EQ(error.detailKeys, (std::vector<std::string>{"path", "message"}));
    EXPECT_EQ(error.detailValues[0], missing);
    // DuckDB's text is the message; what a user reads is its first line alone.
    EXPECT_NE(error.message.find("LINE 1"), std::string::npos) << error.message;
    EXPECT_EQ(error.detailValues[1].find('\n'), std::string::npos) << error.detailValues[1];
    EXPECT_EQ(error.detailValues[1].find("LINE"), std::string::npos) << error.detailValues[1];
}

TEST_F(PreviewQueries, AQueryReadsOnlyTheFilesItLists)
{
    // Written by DuckDB through a database of the test's own.
    const std::string listed = write("listed.csv", "SELECT 1 AS a", "HEADER");
    const std::string other = write("other.csv", "SELECT 2 AS a", "HEADER");
    const auto readCsv = [](const std::string& file) { return "SELECT * FROM read_csv(" + quoteLiteral(file) + ")"; };
    EXPECT_TRUE(engine.previewQuery({"F", readCsv(listed), {listed}}, 10).isSuccess());
    // other.csv exists, so this failure comes from the request's file list and not from a missing
    // file.
    EXPECT_FALSE(engine.previewQuery({"F", readCsv(other), {listed}}, 10).isSuccess());
    EXPECT_FALSE(engine.previewQuery({"F", readCsv(listed), {}}, 10).isSuccess());
    // Nor may a query change that.
    EXPECT_FALSE(engine.getQuerySchema({"F", "SET enable_external_access = true", {listed}}).isSuccess());
}

TEST_F(PreviewQueries, OnlyASelectRuns)
{
    // A lone DDL statement, two statements in one string, and a COPY that merely wraps a SELECT
    // are all refused at the schema step.
    for (const char* sql : {"CREATE TABLE t (i INTEGER)", "SELECT 1; SELECT 2", "COPY (SELECT 1) TO 'x.csv'"}) {
        SCOPED_TRACE(sql);
        auto outcome = engine.getQuerySchema({"F", sql, {}});
        ASSERT_FALSE(outcome.isSuccess());
    }
    EXPECT_EQ(GetOutcomeError(engine.getQuerySchema({"F", "CREATE TABLE t (i INTEGER)", {}})).code, "error.query.failed");
    // A SELECT that does not bind gets the same code as a refused statement, so the code alone
    // cannot tell them apart.
    EXPECT_EQ(GetOutcomeError(engine.getQuerySchema({"F", "SELECT nope FROM range(1)", {}})).code, "error.query.failed");
}

TEST(COutcome, AFailureHasNoValueAndASuccessNoError)
{
    auto failure = COutcome<int>::failure(CError{"error.x.y", "d", "m", {"k"}, {"v"}});
    EXPECT_FALSE(failure.isSuccess());
    EXPECT_THROW((void)failure.getValue(), std::logic_error);
    EXPECT_EQ(GetOutcomeError(failure).detailValues, std::vector<std::string>{"v"});
    auto success = COutcome<int>::success(7);
    EXPECT_EQ(success.getValue(), 7);
    // Asking a success for its error is allowed and gives an empty code, which is why the tests
    // above can print the error without checking first.
    EXPECT_TRUE(GetOutcomeError(success).code.empty());
}

TEST(CArrowStreamResult, TheLastReferenceReleasesTheStream)
{
    // The release callback is a plain function pointer, so its lambda cannot capture and counts
    // through a static. The reset keeps repeated runs in one process independent.
    static int released = 0;
    released = 0;
    ArrowArrayStream stream{};
    stream.release = [](ArrowArrayStream* self) {
        ++released;
        // The Arrow C interface marks a released stream by a null release pointer.
        self->release = nullptr;
    };
    CArrowStreamResult* result = CreateArrowStreamResult(&stream);
    EXPECT_EQ(stream.release, nullptr); // taken over
    EXPECT_EQ(result->valid, 1);
    {
        CArrowStreamResultHandle handle(result);
        RetainArrowStreamResult(result);
        CArrowStreamResultHandle copy = handle;
        CArrowStreamResultHandle moved = std::move(copy);
        EXPECT_EQ(copy.get(), nullptr);
        // Creation gives one reference, which the first handle adopts without adding another. The
        // explicit retain makes 2, the copy 3, and the move only transfers. Leaving the scope
        // drops the two live handles, so 1 remains for the explicit release below.
        EXPECT_EQ(result->references.load(), 3);
    }
    EXPECT_EQ(released, 0);
    ReleaseArrowStreamResult(result);
    EXPECT_EQ(released, 1);
    // Releasing null is accepted.
    ReleaseArrowStreamResult(nullptr);
}
