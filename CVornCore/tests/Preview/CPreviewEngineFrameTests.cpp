#include "CVornCore/Records/CCustomColumnTransform.h"
#include "CVornCore/Records/CFilterTransform.h"
#include "CVornCore/Records/CKeepColumnsTransform.h"
#include "CVornCore/Records/CSortTransform.h"
#include "CVornCore/Records/CRenameColumnTransform.h"
#include "CVornCore/Records/CUserProvidedQuerySource.h"
#include "CVornCore/Preview/CPreviewEngine.h"

#include "CVornCore/Sql/SqlQuoting.h"
#include "Preview/IdleCores.h"

#include "Support/IpcTestReader.h"
#include "Support/FrameQueryTestSupport.h"
#include "Support/CancelWhileRunning.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <sys/resource.h>

using namespace cvorn;
using cvorn::testing::cancelledWhileRunning;
namespace fs = std::filesystem;

namespace {

class PreviewFrames : public cvorn::testing::DataFolderTest {
protected:
    std::string prefetch;
    std::string checkpoints;
    CPreviewEngine engine{"", ""}; // replaced in SetUp, once the folder exists
    CExternalCredentials credentials;

    void SetUp() override
    {
        DataFolderTest::SetUp();
        prefetch = path("PrefetchCache");
        checkpoints = path("Checkpoints");
        fs::create_directories(prefetch);
        fs::create_directories(checkpoints);
        engine = CPreviewEngine(prefetch, checkpoints);
    }

    // A CSV written by DuckDB: columns n (0…rows-1) and label.
    std::string writeCsv(const std::string& name, int rows, const std::string& labelPrefix = "row ")
    {
        return write(name,
            "SELECT i AS n, " + quoteLiteral(labelPrefix) + " || i AS label FROM range(" + std::to_string(rows)
                + ") t(i) ORDER BY i",
            "HEADER");
    }

    static CFlowDataFrame frameOver(const std::string& path, std::vector<CAnyTransform> steps = {},
        const std::string& id = "11111111-2222-3333-4444-555555555555")
    {
        return CFlowDataFrame(id, "Frame", CAnyFlowSource(CLocalFlowSource("SOURCE", path)), std::move(steps));
    }

    // The same 150,000 rows (n from 0, label "row n") as a Parquet file
    // (DuckDB filters while reading it) and a CSV file (DuckDB filters after).
    std::vector<std::string> numberedRowFiles()
    {
        const std::string generated = "SELECT i AS n, 'row ' || i AS label FROM range(150000) t(i) ORDER BY i";
        return {write("rows.parquet", generated, "FORMAT parquet"), write("rows.csv", generated, "HEADER")};
    }
    // Keeps the rows whose n is at least `n`.
    static CAnyTransform atLeast(int64_t n)
    {
        return CAnyTransform(CFilterTransform({CFilterRule{"n", 5, {CAnyDBValue(n)}}}));
    }
    static CAnyTransform descendingByN() { return CAnyTransform(CSortTransform({{"n", CSortOrder::descending}})); }

    static CFlowDataFrame queryFrame(const std::string& sql, const std::string& id)
    {
        return CFlowDataFrame(id, "Query", CAnyFlowSource(CUserProvidedQuerySource("Q", sql, {}, {})));
    }

    static std::vector<std::string> firstColumnTexts(CMaterializedFrame& frame)
    {
        std::vector<std::string> texts;
        for (int64_t row = 0; row < frame.rowCount(); ++row) {
            char* text = nullptr;
            EXPECT_TRUE(frame.GetStringValueAt(0, row, &text));
            texts.push_back(text ? text : "NULL");
            CMaterializedFrame::ReleaseString(text);
        }
        return texts;
    }

    std::vector<std::string> labels(const CFlowDataFrame& frame)
    {
        auto outcome = engine.previewFrame(frame, 3, credentials);
        EXPECT_TRUE(outcome.isSuccess()) << GetOutcomeError(outcome).message;
        if (!outcome.isSuccess())
            return {};
        return firstColumnTexts(*outcome.getValue());
    }

    size_t filesIn(const std::string& path)
    {
        size_t count = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator(path))
            ++count;
        return count;
    }

    // Rewrites `path` with other labels of the same length, keeping its
    // modification time: the engine cannot tell it changed.
    void rewriteUnnoticed(const std::string& path, int rows, const std::string& labelPrefix)
    {
        const auto time = fs::last_write_time(path);
        fs::remove(path);
        writeCsv(fs::path(path).filename().string(), rows, labelPrefix);
        fs::last_write_time(path, time);
    }
};

} // namespace

TEST_F(PreviewFrames, AFramesPreviewSchemaAndShapeComeFromItsPipeline)
{
    const CFlowDataFrame frame = frameOver(writeCsv("data.csv", 5000),
        {CAnyTransform(CRenameColumnTransform("label", "title")), CAnyTransform(CKeepColumnsTransform({"title"}))});

    auto schema = engine.getSchema(frame, credentials);
    ASSERT_TRUE(schema.isSuccess()) << GetOutcomeError(schema).message;
    ASSERT_EQ(schema.getValue()->items().size(), 1u);
    EXPECT_EQ(schema.getValue()->items()[0].column, "title");
    EXPECT_EQ(schema.getValue()->items()[0].type, CCastableType(CCastableTypeId::STRING));

    auto shape = engine.getFrameShape(frame, credentials);
    ASSERT_TRUE(shape.isSuccess());
    EXPECT_EQ(shape.getValue().nRows, 5000);
    EXPECT_EQ(shape.getValue().nColumns, 1);

    EXPECT_EQ(labels(frame), (std::vector<std::string>{"row 0", "row 1", "row 2"}));

    auto window = engine.previewFrameAsStreamingArrow(frame, 4998, 10, credentials);
    ASSERT_TRUE(window.isSuccess());
    ArrowArrayStream& stream = window.getValue().get()->stream;
    ArrowArrayOwner batch;
    ASSERT_EQ(stream.get_next(&stream, batch.resetAndGet()), 0);
    EXPECT_EQ(batch->length, 2);

    auto ipc = engine.previewFrameAsArrowIPC(frame, 100, credentials, false);
    ASSERT_TRUE(ipc.isSuccess()) << GetOutcomeError(ipc).message;
    const CArrowIPCResult& bytes = *ipc.getValue().get();
    const ipctest::Stream decoded = ipctest::readStream(std::vector<uint8_t>(bytes.data, bytes.data + bytes.size));
    ASSERT_EQ(decoded.fields.size(), 1u);
    EXPECT_EQ(decoded.fields[0].name, "title");
    ASSERT_EQ(decoded.columns.size(), 1u);
    ASSERT_EQ(decoded.columns[0].size(), 100u);
    for (size_t row : {size_t(0), size_t(57), size_t(99)})
        EXPECT_EQ(decoded.columns[0][row], "row " + std::to_string(row));
}

TEST_F(PreviewFrames, AMissingFileFailsWithItsCodeAndPath)
{
    const std::string missing = path("gone.csv");
    for (const auto& outcome : {GetOutcomeError(engine.previewFrame(frameOver(missing), 10, credentials)),
             GetOutcomeError(engine.getSchema(frameOver(missing), credentials)),
             GetOutcomeError(engine.previewFrameAsArrow(frameOver(missing), 10, credentials, true))}) {
        EXPECT_EQ(outcome.code, "error.file.not_found");
        ASSERT_FALSE(outcome.detailValues.empty());
        EXPECT_EQ(outcome.detailValues.front(), missing);
    }
}

TEST_F(PreviewFrames, CheckpointsAreReusedUntilTheirFileChanges)
{
    const std::string path = writeCsv("data.csv", 100);
    const CFlowDataFrame frame = frameOver(path, {CAnyTransform(CRenameColumnTransform("label", "title"))});
    const CFlowDataFrame longer = frameOver(path, {CAnyTransform(CRenameColumnTransform("label", "title")),
        CAnyTransform(CKeepColumnsTransform({"title"}))});

    engine.autoCreateCheckpoints(frame, credentials);
    // The source's rows and the frame's result.
    EXPECT_EQ(filesIn(checkpoints), 2u);

    // Same size, same time, other text: only a checkpoint still shows the old rows.
    rewriteUnnoticed(path, 100, "new ");
    auto preview = engine.previewFrame(frame, 3, credentials);
    ASSERT_TRUE(preview.isSuccess()) << GetOutcomeError(preview).message;
    std::vector<std::string> titles;
    for (int64_t row = 0; row < 3; ++row) {
        char* text = nullptr;
        ASSERT_TRUE(preview.getValue()->GetStringValueAt(1, row, &text));
        titles.push_back(text);
        CMaterializedFrame::ReleaseString(text);
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"row 0", "row 1", "row 2"}));
    // A frame that adds a step reads the checkpoint of its prefix.
    EXPECT_EQ(labels(longer), (std::vector<std::string>{"row 0", "row 1", "row 2"}));

    // Invalidating the file drops its checkpoints: the new rows show.
    engine.invalidateLocalSource(CLocalFlowSource("SOURCE", path));
    EXPECT_EQ(filesIn(checkpoints), 0u);
    EXPECT_EQ(labels(longer), (std::vector<std::string>{"new 0", "new 1", "new 2"}));
}

TEST_F(PreviewFrames, AChangedFileNeverMatchesAnOldCheckpoint)
{
    const std::string path = writeCsv("data.csv", 100);
    const CFlowDataFrame frame = frameOver(path, {CAnyTransform(CKeepColumnsTransform({"label"}))});
    engine.createLocalCheckpoint(frame, credentials);
    EXPECT_EQ(filesIn(checkpoints), 1u);

    const auto before = fs::last_write_time(path);
    fs::remove(path);
    writeCsv("data.csv", 100, "new ");
    fs::last_write_time(path, before + std::chrono::seconds(5));
    EXPECT_EQ(labels(frame), (std::vector<std::string>{"new 0", "new 1", "new 2"}));

    // A new engine (another run) reuses checkpoints of unchanged content.
    engine.createLocalCheckpoint(frame, credentials);
    rewriteUnnoticed(path, 100, "xyz ");
    CPreviewEngine nextRun(prefetch, checkpoints);
    auto preview = nextRun.previewFrame(frame, 1, credentials);
    ASSERT_TRUE(preview.isSuccess());
    char* text = nullptr;
    ASSERT_TRUE(preview.getValue()->GetStringValueAt(0, 0, &text));
    EXPECT_STREQ(text, "new 0");
    CMaterializedFrame::ReleaseString(text);

    engine.invalidateFrame(frame);
    EXPECT_EQ(labels(frame), (std::vector<std::string>{"xyz 0", "xyz 1", "xyz 2"}));
}

// The engine remembers each CSV file's detected layout; a file rewritten with
// other columns must never be read with the old one.
TEST_F(PreviewFrames, ACsvFilesLayoutIsDetectedAgainWhenItChanges)
{
    engine.SetDiskCaching(false);
    const std::string path = this->path("layout.csv");
    const auto rewrite = [&](const std::string& content) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
    };
    const auto columnsNow = [&] {
        auto outcome = engine.previewFrame(frameOver(path), 10, credentials);
        EXPECT_TRUE(outcome.isSuccess()) << GetOutcomeError(outcome).message;
        return outcome.isSuccess() ? outcome.getValue()->columnNames() : std::vector<std::string>{};
    };
    using Names = std::vector<std::string>;

    rewrite("a,b\n1,2\n");
    EXPECT_EQ(columnsNow(), (Names{"a", "b"}));
    EXPECT_EQ(columnsNow(), (Names{"a", "b"}));

    const auto before = fs::last_write_time(path);
    rewrite("x;y;z\n1;2;3\n");
    fs::last_write_time(path, before + std::chrono::seconds(2));
    EXPECT_EQ(columnsNow(), (Names{"x", "y", "z"}));

    // Same size and time: only invalidating the file shows the change.
    const auto unchangedTime = fs::last_write_time(path);
    rewrite("p|q|r\n4|5|6\n");
    fs::last_write_time(path, unchangedTime);
    engine.invalidateLocalSource(CLocalFlowSource("SOURCE", path));
    EXPECT_EQ(columnsNow(), (Names{"p", "q", "r"}));
}

// The databases keep Parquet footers between requests: a rewritten file's
// new footer is read, also when its old one was old enough to be trusted.
TEST_F(PreviewFrames, ARewrittenParquetFileIsReadAfresh)
{
    engine.SetDiskCaching(false);
    const std::string path = write("kept.parquet", "SELECT 'old ' || i AS label FROM range(3) t(i) ORDER BY i");
    const auto now = fs::file_time_type::clock::now();
    fs::last_write_time(path, now - std::chrono::hours(2));
    const CFlowDataFrame frame = frameOver(path);
    using Texts = std::vector<std::string>;
    EXPECT_EQ(labels(frame), (Texts{"old 0", "old 1", "old 2"}));
    EXPECT_EQ(labels(frame), (Texts{"old 0", "old 1", "old 2"}));

    fs::remove(path);
    (void)write("kept.parquet", "SELECT 'a newer ' || i AS label, i FROM range(5) t(i) ORDER BY i");
    fs::last_write_time(path, now - std::chrono::hours(1));
    EXPECT_EQ(labels(frame), (Texts{"a newer 0", "a newer 1", "a newer 2"}));
    auto counted = engine.previewFrame(frameOver(path, {}, "22222222-2222-3333-4444-555555555555"), 10, credentials);
    ASSERT_TRUE(counted.isSuccess()) << GetOutcomeError(counted).message;
    EXPECT_EQ(counted.getValue()->rowCount(), 5);
    EXPECT_EQ(counted.getValue()->columnNames(), (Texts{"label", "i"}));
}

TEST_F(PreviewFrames, ResultsParquetWouldAlterAreNotCheckpointed)
{
    engine.createLocalCheckpoint(queryFrame("SELECT 1::HUGEINT AS h", "AAAAAAAA-0000-0000-0000-000000000001"), credentials);
    EXPECT_EQ(filesIn(checkpoints), 0u);
    engine.createLocalCheckpoint(queryFrame("SELECT 1::BIGINT AS h, [1, 2] AS l, {'a': 'x'} AS s", "AAAAAAAA-0000-0000-0000-000000000002"),
        credentials);
    EXPECT_EQ(filesIn(checkpoints), 1u);
    // Failures are not reported.
    engine.createLocalCheckpoint(frameOver(path("nothing.csv")), credentials);
    engine.invalidateAllCaches();
    EXPECT_EQ(filesIn(checkpoints), 0u);
}

TEST_F(PreviewFrames, CachedPreviewsAreServedAgainAndKeptOnDiskWhileDiskCachingIsOn)
{
    const std::string path = writeCsv("data.csv", 50);
    const CFlowDataFrame frame = frameOver(path);
    auto readLabel = [&](const COutcome<CArrowStreamResultHandle>& outcome) {
        EXPECT_TRUE(outcome.isSuccess()) << GetOutcomeError(outcome).message;
        ArrowArrayStream& stream = outcome.getValue().get()->stream;
        ArrowArrayOwner batch;
        EXPECT_EQ(stream.get_next(&stream, batch.resetAndGet()), 0);
        const ArrowArray* labels = batch->children[1];
        const auto* offsets = static_cast<const int32_t*>(labels->buffers[1]);
        return std::string(static_cast<const char*>(labels->buffers[2]) + offsets[0], size_t(offsets[1] - offsets[0]));
    };

    engine.SetDiskCaching(false);
    EXPECT_EQ(readLabel(engine.previewFrameAsArrow(frame, 10, credentials, true)), "row 0");
    EXPECT_EQ(filesIn(prefetch), 0u);
    rewriteUnnoticed(path, 50, "new ");
    EXPECT_EQ(readLabel(engine.previewFrameAsArrow(frame, 10, credentials, true)), "row 0"); // from memory
    EXPECT_EQ(readLabel(engine.previewFrameAsArrow(frame, 10, credentials, false)), "new 0");

    engine.invalidateFrame(frame);
    engine.SetDiskCaching(true);
    EXPECT_EQ(readLabel(engine.previewFrameAsArrow(frame, 10, credentials, true)), "new 0");
    EXPECT_EQ(filesIn(prefetch), 1u);
    // Another run finds the preview on disk.
    rewriteUnnoticed(path, 50, "zzz ");
    CPreviewEngine nextRun(prefetch, checkpoints);
    EXPECT_EQ(readLabel(nextRun.previewFrameAsArrow(frame, 10, credentials, true)), "new 0");

    engine.invalidateAllCaches();
    EXPECT_EQ(filesIn(prefetch), 0u);
    EXPECT_EQ(readLabel(engine.previewFrameAsArrow(frame, 10, credentials, true)), "zzz 0");
}

TEST_F(PreviewFrames, CancellingAFrameStopsItsQuery)
{
    const CFlowDataFrame slow = queryFrame("SELECT count(*) AS n FROM range(20000000000) t(i) WHERE hash(i) % 7 = 3",
        "BBBBBBBB-0000-0000-0000-000000000001");
    const auto result = cancelledWhileRunning<COutcome<CFrameShape>>(
        engine, slow.id(), [&] { return engine.getFrameShape(slow, credentials); });
    EXPECT_EQ(GetOutcomeError(result).code, "error.task.cancelled");
}

TEST_F(PreviewFrames, CustomColumnPreviewsAWindowOfItsValues)
{
    const CFlowDataFrame frame = frameOver(writeCsv("data.csv", 100));
    auto outcome = engine.previewCustomColumnResults(frame, "n * 2", "double", 50, 10, 13);
    ASSERT_TRUE(outcome.isSuccess()) << GetOutcomeError(outcome).message;
    const CMaterializedColumn& column = *outcome.getValue();
    EXPECT_EQ(column.name, "double");
    EXPECT_EQ(column.type, CCastableType(CCastableTypeId::BIGINT));
    ASSERT_EQ(column.cells.size(), 3u);
    EXPECT_EQ(getBigInt(column.cells[0]), 20);
    EXPECT_EQ(getBigInt(column.cells[2]), 24);

    // The window never leaves the first `limit` rows.
    auto clipped = engine.previewCustomColumnResults(frame, "n", "copy", 12, 10, 40);
    ASSERT_TRUE(clipped.isSuccess());
    EXPECT_EQ(clipped.getValue()->cells.size(), 2u);

    auto invalid = engine.previewCustomColumnResults(frame, "1); DROP TABLE x; --", "bad", 10, 0, 10);
    ASSERT_FALSE(invalid.isSuccess());
    EXPECT_TRUE(GetOutcomeError(invalid).code.starts_with("error.query.")) << GetOutcomeError(invalid).code;
}

TEST_F(PreviewFrames, LocalParquetFilesStreamFromARow)
{
    const std::string path = write("data.parquet", "SELECT i AS n FROM range(3000) t(i) ORDER BY i", "FORMAT parquet");
    auto outcome = engine.previewLocalParquetAsArrowStream(path, 2990, 100);
    ASSERT_TRUE(outcome.isSuccess()) << GetOutcomeError(outcome).message;
    ArrowArrayStream& stream = outcome.getValue().get()->stream;
    ArrowArrayOwner batch;
    ASSERT_EQ(stream.get_next(&stream, batch.resetAndGet()), 0);
    ASSERT_EQ(batch->length, 10);
    EXPECT_EQ(static_cast<const int64_t*>(batch->children[0]->buffers[1])[0], 2990);
    EXPECT_EQ(GetOutcomeError(engine.previewLocalParquetAsArrowStream(this->path("none.parquet"), 0, 1)).code,
        "error.file.not_found");
    // A NUL would cut the query text: refused as a failed outcome.
    const auto withNul = engine.previewLocalParquetAsArrowStream(path + std::string(1, '\0') + "x", 0, 1);
    ASSERT_FALSE(withNul.isSuccess());
    EXPECT_EQ(GetOutcomeError(withNul).code, "error.query.invalid_step");
}

TEST_F(PreviewFrames, AFileThatDoesNotParseFailsWithItsReadersCode)
{
    const std::string path = this->path("broken.csv");
    {
        std::ofstream file(path, std::ios::binary);
        file << "a,b\n1,2\n3,4,5,6\n\xff\xfe,x\n";
    }
    const CFlowDataFrame frame = frameOver(path);
    for (const CError& error : {GetOutcomeError(engine.previewFrame(frame, 10, credentials)),
             GetOutcomeError(engine.getSchema(frame, credentials)),
             GetOutcomeError(engine.previewFrameAsArrow(frame, 10, credentials, true))}) {
        EXPECT_EQ(error.code, "error.csv.parse_failed");
        EXPECT_NE(error.message.find("CSV"), std::string::npos) << error.message;
    }
    // Nothing was cached for it.
    EXPECT_EQ(filesIn(prefetch), 0u);
}

TEST_F(PreviewFrames, ManyThreadsShareOneEngine)
{
    const std::string path = writeCsv("data.csv", 3000);
    const CFlowDataFrame frame = frameOver(path, {CAnyTransform(CRenameColumnTransform("label", "title"))});
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 6; ++i) {
                switch ((t + i) % 4) {
                case 0: {
                    auto outcome = engine.previewFrameAsArrow(frame, 2500, credentials, true);
                    ArrowArrayOwner batch;
                    if (!outcome.isSuccess()
                        || outcome.getValue().get()->stream.get_next(&outcome.getValue().get()->stream, batch.resetAndGet()) != 0
                        || batch->length != 2048)
                        ++failures;
                    break;
                }
                case 1:
                    if (engine.getFrameShape(frame, credentials).getValue().nRows != 3000)
                        ++failures;
                    break;
                case 2:
                    if (engine.getSchema(frame, credentials).getValue()->items().size() != 2)
                        ++failures;
                    break;
                default:
                    engine.autoCreateCheckpoints(frame, credentials);
                    if (engine.previewFrame(frame, 10, credentials).getValue()->rowCount() != 10)
                        ++failures;
                }
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(engine.GetActiveTaskCount(), 0);
}

// Whatever way the engine asks DuckDB for a frame's first rows (a LIMIT, or
// a LIMIT and the whole query on every core within a row budget run at once,
// whichever ends first with the rows), they are the frame's first rows in
// its order: fewer matching rows than the limit, exactly as many, one more,
// many more; frames with and without steps that drop rows, sorted ones; a
// Parquet file (DuckDB filters while reading it) and a CSV file (DuckDB
// filters after).
TEST_F(PreviewFrames, FirstRowsAreTheFramesFirstRowsInItsOrder)
{
    engine.SetDiskCaching(false);
    for (const std::string& path : numberedRowFiles()) {
        SCOPED_TRACE(path);
        const auto descending = descendingByN();
        struct Case {
            const char* name;
            std::vector<CAnyTransform> steps;
            int32_t limit;
            int64_t first;  // n of the first row
            int64_t count;  // rows expected
            int64_t step;   // between consecutive n
        };
        const Case cases[] = {
            {"few matching rows", {atLeast(149000)}, 50000, 149000, 1000, 1},
            {"exactly the limit", {atLeast(100000)}, 50000, 100000, 50000, 1},
            {"one more than the limit", {atLeast(100000)}, 49999, 100000, 49999, 1},
            {"many more than the limit", {atLeast(100000)}, 20000, 100000, 20000, 1},
            {"most rows kept, the default limit", {atLeast(3)}, 50000, 3, 50000, 1},
            {"most rows kept, twice", {atLeast(3), atLeast(7)}, 50000, 7, 50000, 1},
            {"a small limit", {atLeast(10)}, 5, 10, 5, 1},
            {"no step, a large limit beyond the rows", {}, 200000, 0, 150000, 1},
            {"no step, a large limit within the rows", {}, 120000, 0, 120000, 1},
            {"no step, the default limit", {}, 50000, 0, 50000, 1},
            {"sorted", {descending}, 5, 149999, 5, -1},
            {"filtered, then sorted", {atLeast(140000), descending}, 20000, 149999, 10000, -1},
            {"sorted, then filtered", {descending, atLeast(140000)}, 20000, 149999, 10000, -1},
            {"no rows asked", {atLeast(10)}, 0, 0, 0, 1},
            {"a negative limit", {}, -1, 0, 0, 1},
        };
        for (const Case& test : cases) {
            SCOPED_TRACE(test.name);
            auto outcome = engine.previewFrame(frameOver(path, test.steps), test.limit, credentials);
            ASSERT_TRUE(outcome.isSuccess()) << GetOutcomeError(outcome).message;
            const CMaterializedFrame& rows = *outcome.getValue();
            ASSERT_EQ(rows.rowCount(), test.count);
            const auto nAt = [&](int64_t row) {
                char* text = nullptr;
                EXPECT_TRUE(rows.GetStringValueAt(0, row, &text));
                const int64_t n = text ? std::stoll(text) : -1;
                CMaterializedFrame::ReleaseString(text);
                return n;
            };
            if (test.count == 0)
                continue;
            // The last row first: a cell anywhere can be read before the ones above it.
            EXPECT_EQ(nAt(test.count - 1), test.first + (test.count - 1) * test.step);
            for (int64_t row = 0; row < test.count; ++row) {
                if (nAt(row) != test.first + row * test.step) {
                    ADD_FAILURE() << "row " << row << " holds n = " << nAt(row);
                    break;
                }
            }
        }
    }
}

// A counted preview streams the frame's query once: it keeps the first rows,
// in the frame's order and whole (texts too, read after the run ended), and
// counts the rest.
TEST_F(PreviewFrames, ACountedPreviewKeepsTheFramesFirstRowsAndCountsAllOfThem)
{
    for (const std::string& path : numberedRowFiles()) {
        SCOPED_TRACE(path);
        const auto descending = descendingByN();
        struct Case {
            const char* name;
            std::vector<CAnyTransform> steps;
            int32_t limit;
            int64_t first; // n of the first row
            int64_t kept;  // rows kept
            int64_t step;  // between consecutive n
            int64_t total; // rows counted
        };
        const Case cases[] = {
            {"the pane's limit", {}, 500, 0, 500, 1, 150000},
            {"a limit inside a chunk past the first", {}, 2500, 0, 2500, 1, 150000},
            {"a limit beyond the rows", {}, 200000, 0, 150000, 1, 150000},
            {"filtered", {atLeast(149000)}, 500, 149000, 500, 1, 1000},
            {"filtered to fewer than the limit", {atLeast(149900)}, 500, 149900, 100, 1, 100},
            {"sorted", {descending}, 5, 149999, 5, -1, 150000},
            {"filtered to none", {atLeast(150000)}, 500, 0, 0, 1, 0},
            {"no rows asked", {}, 0, 0, 0, 1, 150000},
        };
        for (const Case& test : cases) {
            SCOPED_TRACE(test.name);
            auto outcome = engine.previewFrameCounted(frameOver(path, test.steps), test.limit, credentials);
            ASSERT_TRUE(outcome.isSuccess()) << GetOutcomeError(outcome).message;
            EXPECT_EQ(outcome.getValue().totalRows, test.total);
            ArrowArrayStream& stream = outcome.getValue().rows.get()->stream;
            EXPECT_EQ(outcome.getValue().rows.get()->rowCount, test.kept);
            int64_t row = 0;
            bool wrong = false;
            for (;;) {
                ArrowArrayOwner batch;
                ASSERT_EQ(stream.get_next(&stream, batch.resetAndGet()), 0);
                if (!batch->release)
                    break;
                ASSERT_EQ(batch->n_children, 2);
                const auto* ns = static_cast<const int64_t*>(batch->children[0]->buffers[1]);
                const ArrowArray* labels = batch->children[1];
                const auto* offsets = static_cast<const int32_t*>(labels->buffers[1]);
                for (int64_t i = 0; i < batch->length && !wrong; ++i, ++row) {
                    const int64_t expected = test.first + row * test.step;
                    const std::string label(static_cast<const char*>(labels->buffers[2]) + offsets[i],
                        size_t(offsets[i + 1] - offsets[i]));
                    if (ns[i] != expected || label != "row " + std::to_string(expected)) {
                        ADD_FAILURE() << "row " << row << " holds " << ns[i] << ", " << label;
                        wrong = true;
                    }
                }
            }
            if (!wrong) {
                EXPECT_EQ(row, test.kept);
            }
        }
    }
}

// A filter that keeps few of a file's first rows and most of its last ones
// (more row groups than there are cores before them) looks selective at
// first: the LIMIT may be stopped to leave the whole query every
// core, and then the whole query has more rows than asked for. The rows are
// still the frame's first ones, in its order, whichever plan gave them.
TEST_F(PreviewFrames, FirstRowsOfAFilterSparseAtFirstAndDenseLaterAreTheFramesFirst)
{
    engine.SetDiskCaching(false);
    const std::string path = write("sparse-then-dense.parquet",
        "SELECT i AS n, CASE WHEN i % 10000 = 0 OR i >= 5700000 THEN 1 ELSE 0 END AS kept FROM range(6000000) t(i) ORDER BY i",
        "FORMAT parquet");
    const CAnyTransform keptOnly(CFilterTransform({CFilterRule{"kept", 5, {CAnyDBValue(int64_t(1))}}}));
    auto outcome = engine.previewFrame(frameOver(path, {keptOnly}), 50000, credentials);
    ASSERT_TRUE(outcome.isSuccess()) << GetOutcomeError(outcome).message;
    std::vector<std::string> expected;
    for (int64_t n = 0; n < 5700000; n += 10000)
        expected.push_back(std::to_string(n));
    for (int64_t n = 5700000; expected.size() < 50000; ++n)
        expected.push_back(std::to_string(n));
    EXPECT_EQ(firstColumnTexts(*outcome.getValue()), expected);
}

// On a machine with no idle core the race yields: a plan that would run
// beside the one running does not start, and one the judgement found the
// slower stops at once, each only taking cores from the plan that is to
// win. Over a CSV file, where the whole query tells the filter apart beside
// the LIMIT, a filter keeping every row stops it; a user's query, whose
// whole query starts first, starts its LIMIT only once the whole query ends
// with more rows than it may keep. Either way the preview asks whether a
// core is idle and gives the frame's first rows.
TEST_F(PreviewFrames, TheRaceYieldsWhileNoCoreIsIdle)
{
    engine.SetDiskCaching(false);
    const std::string generated = "SELECT i AS n, 'row ' || i AS label FROM range(400000) t(i) ORDER BY i";
    const std::string csv = write("busy.csv", generated, "HEADER");
    const std::string parquet = write("busy.parquet", generated, "FORMAT parquet");
    const CAnyTransform everyRow(CFilterTransform({CFilterRule{"n", 5, {CAnyDBValue(int64_t(0))}}}));
    using cvorn::testing::frameIdB;
    using cvorn::testing::frameIdC;
    const CFlowDataFramePtr read = cvorn::testing::localFrame(parquet, {}, frameIdB);
    const CFlowDataFrame query = *cvorn::testing::frameOver(
        CAnyFlowSource(CUserProvidedQuerySource("Q", "SELECT * FROM frame_reference('" + frameIdB + "')", {read}, {})),
        {everyRow}, frameIdC, "query");
    std::vector<std::string> expected;
    for (int64_t n = 0; n < 50000; ++n)
        expected.push_back(std::to_string(n));
    const std::pair<const char*, CFlowDataFrame> cases[] = {{"a CSV file", frameOver(csv, {everyRow})}, {"a user's query", query}};
    for (const auto& [what, frame] : cases) {
        SCOPED_TRACE(what);
        std::atomic<int> asked = 0;
        engine.SetIdleCores([&asked] {
            ++asked;
            return int64_t(0);
        });
        // A plan may end before the race comes to a choice (a busy machine
        // can hold the second plan's start past the first one's end): such a
        // run says nothing of yielding, so it is run again, a few times at
        // most. Every run gives the frame's first rows.
        for (int run = 0; run < 5 && asked.load() == 0; ++run) {
            auto outcome = engine.previewFrame(frame, 50000, credentials);
            ASSERT_TRUE(outcome.isSuccess()) << GetOutcomeError(outcome).message;
            EXPECT_EQ(firstColumnTexts(*outcome.getValue()), expected);
        }
        EXPECT_GE(asked.load(), 1) << "the race never asked whether a core is idle";
    }
    engine.SetIdleCores(nullptr);
}

// The race yields to other programs only: this process's own busy threads
// (a plan of ours on every core) are counted apart, so that on a quiet
// machine the second plan still starts beside the first.
TEST(IdleCores, ThisProcesssOwnBusyThreadsAreCountedApart)
{
    std::atomic<bool> spin = true;
    std::vector<std::thread> busy;
    for (int i = 0; i < 4; ++i)
        busy.emplace_back([&spin] {
            while (spin.load(std::memory_order_relaxed)) {
            }
        });
    int64_t seen = 0;
    for (int attempt = 0; attempt < 20 && seen < 4; ++attempt) {
        seen = std::max(seen, cvorn::ownRunnableThreads());
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    spin = false;
    for (std::thread& thread : busy)
        thread.join();
    EXPECT_GE(seen, 4) << "four spinning threads are running or ready to run";
    EXPECT_LE(cvorn::ownRunnableThreads(), 2) << "once they end, only the asking thread is";
}

// A filter that keeps few rows in each part of the file but more than asked
// for in all runs its whole query on every core and keeps more rows than the
// preview shows: the preview is still the frame's first rows, in its order,
// and no row past them (a limit at a chunk's end and one inside a chunk).
TEST_F(PreviewFrames, ASparseFilterOfMoreRowsThanAskedForGivesTheFirstOnesInOrder)
{
    engine.SetDiskCaching(false);
    const std::string generated
        = "SELECT i AS n, 'row ' || i AS label, CASE WHEN i % 25 = 0 THEN 1 ELSE 0 END AS kept FROM range(2000000) t(i) ORDER BY i";
    const CAnyTransform keptOnly(CFilterTransform({CFilterRule{"kept", 5, {CAnyDBValue(int64_t(1))}}}));
    for (const std::string& path : {write("sparse.parquet", generated, "FORMAT parquet"), write("sparse.csv", generated, "HEADER")}) {
        SCOPED_TRACE(path);
        for (const int32_t limit : {50000, 30001}) {
            SCOPED_TRACE(limit);
            auto outcome = engine.previewFrame(frameOver(path, {keptOnly}), limit, credentials);
            ASSERT_TRUE(outcome.isSuccess()) << GetOutcomeError(outcome).message;
            const std::vector<std::string> ns = firstColumnTexts(*outcome.getValue());
            ASSERT_EQ(ns.size(), size_t(limit));
            for (size_t row = 0; row < ns.size(); ++row) {
                if (ns[row] != std::to_string(25 * row)) {
                    ADD_FAILURE() << "row " << row << " holds n = " << ns[row];
                    break;
                }
            }
        }
        // The same rows as Arrow, read through every batch.
        auto streamed = engine.previewFrameAsArrow(frameOver(path, {keptOnly}), 30001, credentials, false);
        ASSERT_TRUE(streamed.isSuccess()) << GetOutcomeError(streamed).message;
        ArrowArrayStream& stream = streamed.getValue().get()->stream;
        int64_t rows = 0;
        int64_t last = -1;
        for (;;) {
            ArrowArrayOwner batch;
            ASSERT_EQ(stream.get_next(&stream, batch.resetAndGet()), 0);
            if (!batch->release)
                break;
            if (batch->length > 0)
                last = static_cast<const int64_t*>(batch->children[0]->buffers[1])[batch->offset + batch->length - 1];
            rows += batch->length;
        }
        EXPECT_EQ(rows, 30001);
        EXPECT_EQ(last, 25 * 30000);
    }
}

// A first screen's one request: the first rows, and the frame's columns as a
// schema request gives them. A CSV file not seen yet has its layout detected
// and kept: a later request reads the file with it, as it reads a file whose
// change it cannot tell (a header rewritten unnoticed keeps its old names).
TEST_F(PreviewFrames, TheFirstRowsComeWithTheFramesColumnsAndKeepANewCsvsLayout)
{
    const std::string csv = writeCsv("first.csv", 20);
    const std::string parquet = write("first.parquet", "SELECT i AS n, i * 0.5 AS half, 'row ' || i AS label FROM range(20) t(i)",
        "FORMAT parquet");
    const auto columnsOf = [](const CSchema& schema) {
        std::vector<std::string> columns;
        for (const CSchemaItem& item : schema.items())
            columns.push_back(item.column + ":" + item.originalTypeName() + ":" + item.type.ToString());
        return columns;
    };
    const CFlowDataFrame frames[] = {frameOver(csv), frameOver(parquet, {atLeast(4),
        CAnyTransform(CCustomColumnTransform("twice", CCastableType(), "\"n\" * 2", {}, std::nullopt))})};
    for (const CFlowDataFrame& frame : frames) {
        SCOPED_TRACE(frame.source().as<CLocalFlowSource>()->path());
        CPreviewEngine fresh(prefetch, checkpoints);
        auto first = fresh.previewFrameFirstRows(frame, 3, credentials);
        ASSERT_TRUE(first.isSuccess()) << GetOutcomeError(first).message;
        ASSERT_TRUE(first.getValue().schema);
        EXPECT_EQ(first.getValue().rows.get()->rowCount, 3);
        auto schema = CPreviewEngine(prefetch, checkpoints).getSchema(frame, credentials);
        ASSERT_TRUE(schema.isSuccess()) << GetOutcomeError(schema).message;
        EXPECT_EQ(columnsOf(*first.getValue().schema), columnsOf(*schema.getValue()));
    }

    CPreviewEngine fresh(prefetch, checkpoints);
    ASSERT_TRUE(fresh.previewFrameFirstRows(frameOver(csv), 3, credentials).isSuccess());
    std::string text;
    {
        std::ifstream in(csv, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_EQ(text.rfind("n,label\n", 0), 0u);
    const auto time = fs::last_write_time(csv);
    text.replace(0, 7, "n,title");
    std::ofstream(csv, std::ios::binary | std::ios::trunc) << text;
    fs::last_write_time(csv, time);
    auto later = fresh.getSchema(frameOver(csv), credentials);
    ASSERT_TRUE(later.isSuccess()) << GetOutcomeError(later).message;
    EXPECT_EQ(later.getValue()->items().back().column, "label") << "the layout was detected again";
    auto another = CPreviewEngine(prefetch, checkpoints).getSchema(frameOver(csv), credentials);
    ASSERT_TRUE(another.isSuccess());
    EXPECT_EQ(another.getValue()->items().back().column, "title") << "the rewrite must show to a new engine";
}

// A frame of hundreds of computed columns is a long query holding a user's
// text, run in one go: its first rows are the frame's first rows in order
// whichever plan gives them, for a filter that keeps most rows (the LIMIT
// ends first) and for one that keeps a few (the whole query does).
TEST_F(PreviewFrames, ALongFrameOfComputedColumnsGetsItsFirstRowsInOrder)
{
    engine.SetDiskCaching(false);
    const std::string path
        = write("computed.parquet", "SELECT i AS n FROM range(150000) t(i) ORDER BY i", "FORMAT parquet");
    std::vector<CAnyTransform> computed;
    for (int k = 0; k < 800; ++k)
        computed.emplace_back(CCustomColumnTransform("plus_" + std::to_string(k), CCastableType(),
            "\"n\" + " + std::to_string(k), {}, std::nullopt));
    const auto atLeast = [](int64_t n) { return CAnyTransform(CFilterTransform({CFilterRule{"n", 5, {CAnyDBValue(n)}}})); };
    struct Case {
        const char* name;
        int64_t atLeast;
        int64_t count;
    };
    for (const Case& test : {Case{"most rows kept", 3, 50000}, Case{"few rows kept", 149000, 1000}}) {
        SCOPED_TRACE(test.name);
        std::vector<CAnyTransform> steps = computed;
        steps.push_back(atLeast(test.atLeast));
        auto outcome = engine.previewFrame(frameOver(path, steps), 50000, credentials);
        ASSERT_TRUE(outcome.isSuccess()) << GetOutcomeError(outcome).message;
        CMaterializedFrame& rows = *outcome.getValue();
        ASSERT_EQ(rows.rowCount(), test.count);
        const std::vector<std::string>& names = rows.columnNames();
        ASSERT_EQ(names.size(), 801U);
        const auto columnOf = [&](const std::string& name) {
            return static_cast<int64_t>(std::find(names.begin(), names.end(), name) - names.begin());
        };
        const auto textAt = [&](const std::string& column, int64_t row) {
            char* text = nullptr;
            EXPECT_TRUE(rows.GetStringValueAt(columnOf(column), row, &text));
            const std::string value = text ? text : "NULL";
            CMaterializedFrame::ReleaseString(text);
            return value;
        };
        for (int64_t row = 0; row < test.count; ++row) {
            if (textAt("n", row) != std::to_string(test.atLeast + row)) {
                ADD_FAILURE() << "row " << row << " holds n = " << textAt("n", row);
                break;
            }
        }
        // The last computed column of the last row: n + 799.
        EXPECT_EQ(textAt("plus_799", test.count - 1), std::to_string(test.atLeast + test.count - 1 + 799));
    }
}

// A preview binds a frame that is its source alone only as it runs it: a
// failure still reads as the compile reports it, naming the frame that fails
// first.
TEST_F(PreviewFrames, APreviewFailsAsItsFramesCompileFails)
{
    using cvorn::testing::frameIdA;
    using cvorn::testing::frameIdB;
    using cvorn::testing::frameIdC;
    const std::string broken = path("broken.parquet");
    std::ofstream(broken) << "not a Parquet file";
    const auto brokenFrame = cvorn::testing::localFrame(broken, {}, frameIdB);
    const auto people = cvorn::testing::localFrame(
        write("people.parquet", "SELECT * FROM (VALUES (1, 'ann'), (2, 'bo')) AS t(id, name)", "FORMAT parquet"), {}, frameIdA);
    const auto over = [](const std::string& text, const CFlowDataFramePtr& read, const std::string& id) {
        return cvorn::testing::frameOver(
            CAnyFlowSource(CUserProvidedQuerySource("Q-" + id, text, {read}, {})), {}, id, "query " + id);
    };
    const auto reads = [](const std::string& id) { return "frame_reference('" + id + "')"; };
    const std::pair<const char*, CFlowDataFramePtr> cases[] = {
        {"a broken file alone", brokenFrame},
        {"a broken file under a missing column", over("SELECT nope FROM " + reads(frameIdB), brokenFrame, frameIdC)},
        {"a broken file two queries down",
            over("SELECT *, count(*) OVER () FROM " + reads(frameIdC), over("SELECT * FROM " + reads(frameIdB), brokenFrame, frameIdC),
                frameIdA)},
        {"a missing column", over("SELECT nope FROM " + reads(frameIdA), people, frameIdC)},
        {"an inner query's missing column",
            over("SELECT *, count(*) OVER () FROM " + reads(frameIdC), over("SELECT nope FROM " + reads(frameIdA), people, frameIdC),
                frameIdB)},
    };
    for (const auto& [name, frame] : cases) {
        SCOPED_TRACE(name);
        const EngineFailure compiled = cvorn::testing::failureOf(*frame);
        for (const CError& error : {GetOutcomeError(engine.previewFrame(*frame, 10, credentials)),
                 GetOutcomeError(engine.previewFrameAsArrow(*frame, 10, credentials, false)),
                 GetOutcomeError(engine.previewFrameCounted(*frame, 10, credentials))}) {
            EXPECT_EQ(error.code, compiled.code());
            EXPECT_EQ(error.message, std::string(compiled.what()));
            const auto at = std::find(error.detailKeys.begin(), error.detailKeys.end(), "frame_id");
            const size_t index = size_t(at - error.detailKeys.begin());
            EXPECT_EQ(index < error.detailValues.size() ? error.detailValues[index] : "(none)", compiled.detail("frame_id"));
        }
    }
}

// The row budget is the engine's own: SQL that names one it did not open
// fails with an error, and never affects another request.
TEST_F(PreviewFrames, AQueryNamingARowBudgetFails)
{
    auto outcome = engine.previewFrame(
        queryFrame("SELECT vorn_row_budget(987654321::UBIGINT) AS b FROM range(3)", "CCCCCCCC-0000-0000-0000-000000000001"), 10,
        credentials);
    ASSERT_FALSE(outcome.isSuccess());
    EXPECT_NE(GetOutcomeError(outcome).message.find("row budget"), std::string::npos) << GetOutcomeError(outcome).message;
}

// A frame whose few rows lie anywhere runs on every core to its end; a
// cancel stops it there as it stops any query.
TEST_F(PreviewFrames, CancellingAFrameStopsItsQueryWhileItLooksForFewRows)
{
    const CFlowDataFrame slow = queryFrame("SELECT i FROM range(20000000000) t(i) WHERE hash(i) % 1000000007 = 3",
        "BBBBBBBB-0000-0000-0000-000000000002");
    const auto result = cancelledWhileRunning<COutcome<std::shared_ptr<CMaterializedFrame>>>(
        engine, slow.id(), [&] { return engine.previewFrame(slow, 50000, credentials); });
    EXPECT_EQ(GetOutcomeError(result).code, "error.task.cancelled");
    EXPECT_EQ(engine.GetActiveTaskCount(), 0);
}

namespace {

// CPU time the whole process has used so far.
std::chrono::microseconds processCpuTime()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return std::chrono::seconds(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + std::chrono::microseconds(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

// Whether the process goes quiet within a few seconds: a 200 ms stretch in
// which it uses less than a fifth of one core. A query left running keeps at
// least one core busy.
bool processGoesQuiet()
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
        const auto before = processCpuTime();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        if (processCpuTime() - before < std::chrono::milliseconds(40))
            return true;
    }
    return false;
}

} // namespace

// A counted preview reads every row: a cancel stops it while it streams.
TEST_F(PreviewFrames, CancellingACountedPreviewStopsItsQuery)
{
    const CFlowDataFrame slow = queryFrame("SELECT i FROM range(20000000000) t(i) WHERE hash(i) % 7 = 3",
        "BBBBBBBB-0000-0000-0000-000000000004");
    const auto result = cancelledWhileRunning<COutcome<CCountedPreview>>(
        engine, slow.id(), [&] { return engine.previewFrameCounted(slow, 500, credentials); });
    EXPECT_EQ(GetOutcomeError(result).code, "error.task.cancelled");
    EXPECT_EQ(engine.GetActiveTaskCount(), 0);
    EXPECT_TRUE(processGoesQuiet()) << "the query still runs after the cancel";
}

// Both plans of a frame whose rows may arrive late run at once (a LIMIT on
// one thread, the whole query on the other cores) once the rows come fast: a
// cancel, whenever it comes, stops both, and neither runs on after the call
// returns. Neither query ends by itself here (20,000 rows at once, then few
// in endless input).
TEST_F(PreviewFrames, CancellingWhileBothPlansRunStopsBoth)
{
    const CFlowDataFrame slow = queryFrame(
        "SELECT i FROM range(20000000000) t(i) WHERE i < 20000 OR hash(i) % 1000000007 = 3",
        "BBBBBBBB-0000-0000-0000-000000000003");
    for (const int waitMs : {0, 1, 5, 50}) {
        SCOPED_TRACE(waitMs);
        std::optional<COutcome<std::shared_ptr<CMaterializedFrame>>> result;
        std::thread worker([&] { result.emplace(engine.previewFrame(slow, 50000, credentials)); });
        while (engine.GetActiveTaskCount() == 0)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
        engine.CancelTasksForFrame(slow.id());
        worker.join();
        EXPECT_EQ(GetOutcomeError(*result).code, "error.task.cancelled");
        EXPECT_EQ(engine.GetActiveTaskCount(), 0);
        EXPECT_TRUE(processGoesQuiet()) << "a query still runs after the cancel";
    }
}

// The first look at a CSV file leaves the detection of its layout to
// DuckDB's reader (one pass); once the engine has detected the layout itself
// (a schema request does) the same preview reads with it written out. Both
// show the same columns, types and texts.
TEST_F(PreviewFrames, AFirstLookAtACsvShowsWhatALaterPreviewShows)
{
    engine.SetDiskCaching(false);
    const std::string path = writeText("layout.csv",
        "id;when;amount;note\n"
        "1;2024-02-29;12.50;\"a; quoted\"\n"
        "2;2023-12-31;-0.05;\n"
        "3;;7;plain\n");
    const CFlowDataFrame frame = frameOver(path);
    const auto table = [&] {
        auto outcome = engine.previewFrame(frame, 10, credentials);
        EXPECT_TRUE(outcome.isSuccess()) << GetOutcomeError(outcome).message;
        std::vector<std::string> cells;
        if (!outcome.isSuccess())
            return cells;
        const CMaterializedFrame& rows = *outcome.getValue();
        for (size_t c = 0; c < rows.columnNames().size(); ++c)
            cells.push_back(rows.columnNames()[c] + ":" + rows.columnTypes()[c].ToString());
        for (int64_t r = 0; r < rows.rowCount(); ++r) {
            for (int64_t c = 0; c < int64_t(rows.columnNames().size()); ++c) {
                char* text = nullptr;
                EXPECT_TRUE(rows.GetStringValueAt(c, r, &text));
                cells.push_back(text ? text : "NULL");
                CMaterializedFrame::ReleaseString(text);
            }
        }
        return cells;
    };
    const std::vector<std::string> firstLook = table();
    ASSERT_TRUE(engine.getSchema(frame, credentials).isSuccess());
    EXPECT_EQ(table(), firstLook);
    ASSERT_GE(firstLook.size(), 4u);
    EXPECT_EQ(firstLook[1].substr(0, 5), "when:");
    EXPECT_EQ(std::vector<std::string>(firstLook.begin() + 4, firstLook.begin() + 8),
        (std::vector<std::string>{"1", "2024-02-29", "12.5", "a; quoted"}));
}
