/*
 * Exercises the preview engine, its cache folders and the workbook name check against real files
 * in temporary folders. The CorePreview tests share a fixture that writes a small CSV, wraps it in
 * a frame and asks an engine with its own cache for schema, shape, rows and Arrow data; others
 * provoke errors or cancel running work. The EngineCacheFolders tests build directory trees with
 * chosen modes, owners and links, call the folder code and inspect the disk afterwards. Two of
 * these change environment variables and put them back through a local guard object, and two
 * others must run as root because they give a folder to another user.
 */
#include "CoreTestSupport.h"

#include "VornCore/Errors/VornError.h"
#include "VornCore/Export/ExportEngine.h"
#include "VornCore/Export/LocalExportConfig.h"
#include "VornCore/Preview/ArrowIPCResult.h"
#include "VornCore/Preview/ArrowStreamResult.h"
#include "VornCore/Preview/EngineCacheFolders.h"
#include "VornCore/Preview/FrameShape.h"
#include "VornCore/Preview/MaterializedFrame.h"
#include "VornCore/Preview/PreviewEngine.h"
#include "VornCore/Sources/UserProvidedQueryFlowSource.h"
#include "VornCore/Sources/XlsxWorkbookName.h"
#include "VornCore/Transforms/FilterTransform.h"

#include "CVornCore/Export/CExportEngine.h"
#include "CVornCore/Preview/CPreviewEngine.h"
#include "CVornCore/Records/CUserProvidedQuerySource.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <optional>
#include <thread>

using namespace vorn;
using vorn::testing::TempFolder;

namespace {

// GoogleTest builds a new fixture object for each test, so no test sees the files or cached rows
// of another.
class CorePreview : public ::testing::Test {
protected:
    TempFolder folder{"vorn-core-preview"};
    // Initialised from folder, so it must stay declared after it; members are destroyed in reverse
    // order, which also ends the engine before the folder object.
    PreviewEngine engine{EngineCacheFolders::inside(folder.file("cache"))};
    ExternalCredentials credentials;

    // Row i is split by integer arithmetic: i / 4 gives the whole part and i % 4 picks the
    // fraction, so row 3 is "3,odd,0.75" and row 2990 is "2990,even,747.5". A second call with the
    // same name overwrites the first file, so two frames in one test need two names.
    FlowDataFramePtr csvFrame(int rows, const std::string& name = "data.csv")
    {
        // n, its parity and n / 4 written as DuckDB writes a DOUBLE ("0.0", "0.25", …).
        const std::string path = folder.file(name);
        // The stream is flushed and closed when the function returns, so the file is complete
        // before a caller can pass the frame to the engine.
        std::ofstream csv(path);
        csv << "n,parity,quarter\n";
        static const char* const fractions[] = {".0", ".25", ".5", ".75"};
        for (int i = 0; i < rows; ++i)
            csv << i << ',' << (i % 2 == 0 ? "even" : "odd") << ',' << i / 4 << fractions[i % 4] << '\n';
        return FlowDataFrame::make(Uuid::random(), "Data", AnyFlowSource(LocalFlowSource(FileUrl(path))));
    }

    // Wraps the single value in a one-element list, because a rule holds a list of values.
    static FilterRule rule(std::string column, ComparisonOperator op, AnyDatabaseValue value)
    {
        return FilterRule{std::move(column), op, {std::move(value)}};
    }
};

} // namespace

TEST_F(CorePreview, SchemaShapeAndPreviewsOfAFrame)
{
    // 3000 rows are more than the 2500 asked for below, so the limit has something to cut, and few
    // enough that a window starting at row 2990 runs past the end.
    const FlowDataFramePtr frame = csvFrame(3000);

    const Schema schema = engine.getSchema(*frame, credentials);
    ASSERT_EQ(schema.columns.size(), 3u);
    EXPECT_EQ(schema.columns[0].name, "n");
    EXPECT_EQ(schema.columns[0].type, CastableType::BigInt());
    EXPECT_EQ(schema.columns[0].originalTypeName, "BIGINT");
    EXPECT_EQ(schema.columns[1].type, CastableType::String());
    EXPECT_EQ(schema.columns[2].type, CastableType::Double()); // how the CSV reader reads "0.25"

    const FrameShape shape = engine.getShape(*frame, credentials);
    EXPECT_EQ(shape.nRows, 3000u);
    EXPECT_EQ(shape.nColumns, 3u);

    const auto preview = engine.getPreview(*frame, credentials, 5);
    EXPECT_EQ(preview->nRows(), 5);
    EXPECT_EQ(preview->columnNames(), (std::vector<std::string>{"n", "parity", "quarter"}));
    // The arguments are column, then row, both counted from zero: row 3 holds n = 3, which is odd,
    // and 3 / 4 = 0.75. The first member of the result tells whether the cell exists; column 3
    // lies past the last of three columns and gives false with no text.
    EXPECT_EQ(preview->getStringAt(1, 3), (CellText{true, "odd"}));
    EXPECT_EQ(preview->getStringAt(2, 3), (CellText{true, "0.75"}));
    EXPECT_EQ(preview->getStringAt(3, 0), (CellText{false, std::nullopt}));

    const auto stream = engine.getPreviewAsArrow(*frame, credentials, 2500, true);
    const auto columns = stream->schema();
    std::vector<std::string> formats;
    // The formats come from the stream's own schema, since this preview, unlike the window below,
    // does not assume the Arrow types.
    for (const auto& column : columns)
        formats.push_back(column.format);
    int64_t rows = 0;
    std::optional<std::string> last;
    // A null batch marks the end of the stream. The rows may come in several batches, so they are
    // added up rather than expected in one.
    while (const auto batch = stream->nextBatch(formats, stream->schemaNodes())) {
        rows += batch->rowCount();
        // Overwritten for each batch, so after the loop it is the parity of the last row
        // delivered. That row is n = 2499, hence "odd"; one row more or fewer would end in "even".
        last = batch->getString(1, batch->rowCount() - 1);
    }
    EXPECT_EQ(rows, 2500);
    EXPECT_EQ(last, "odd");

    // Here 2990 is the offset and 100 the limit. Only rows 2990 to 2999 remain, so ten come back
    // rather than an error, and the first has quarter 2990 / 4 = 747.5.
    const auto window = engine.getStreamingPreviewAsArrow(*frame, credentials, 2990, 100);
    // Arrow's format strings for the three columns: "l" is a 64-bit integer, "u" UTF-8 text and
    // "g" a double. They must match the column order of the CSV.
    const auto batch = window->nextBatch({"l", "u", "g"});
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->rowCount(), 10);
    EXPECT_EQ(batch->getInt64(0, 0), 2990);
    EXPECT_EQ(batch->getDouble(2, 0), 747.5);

    const auto ipc = engine.getPreviewAsArrowIPC(*frame, credentials, 10, false);
    const std::vector<uint8_t> bytes = ipc->copiedData();
    EXPECT_EQ(int64_t(bytes.size()), ipc->count());
    // An assertion rather than an expectation, so that bytes[0] is not read from an empty buffer.
    // Eight bytes are the least a message needs: a four-byte marker and a four-byte length.
    ASSERT_GE(bytes.size(), 8u);
    EXPECT_EQ(bytes[0], 0xFF); // a continuation marker opens the stream
    // The stream and the window are still held here and the window was not read to its end, so
    // keeping a result does not count as an active task.
    EXPECT_FALSE(engine.hasActiveTasks());
    EXPECT_EQ(engine.totalActiveTasks(), 0);
}

TEST_F(CorePreview, FilteredOperationsRunOnACopyEndingInOneFilterStep)
{
    const FlowDataFramePtr frame = csvFrame(100);
    // The three rules must all hold. Both comparisons are strict, so of the even numbers 0 to 98,
    // 2 is dropped by the last rule and 10 by the second, leaving 4, 6 and 8.
    const std::vector<FilterRule> rules = {rule("parity", ComparisonOperator::EQUALS, AnyDatabaseValue("even")),
        rule("n", ComparisonOperator::LESS_THAN, AnyDatabaseValue(int64_t(10))),
        rule("n", ComparisonOperator::GREATER_THAN, AnyDatabaseValue(int64_t(2)))};

    // All rules go into a single FilterTransform appended to a copy with a new id; the frame
    // passed in keeps its empty list of transforms.
    const FlowDataFramePtr copy = PreviewEngine::filteredCopy(*frame, rules);
    EXPECT_NE(copy->id(), frame->id());
    ASSERT_EQ(copy->transforms().size(), 1u);
    const auto* filter = copy->transforms()[0].as<FilterTransform>();
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->rules, rules);
    EXPECT_TRUE(frame->transforms().empty());
    // Without rules the copy still gets its own id, but no filter step is added.
    const FlowDataFramePtr unfiltered = PreviewEngine::filteredCopy(*frame, {});
    EXPECT_NE(unfiltered->id(), frame->id());
    EXPECT_TRUE(unfiltered->transforms().empty());

    EXPECT_EQ(engine.getShapeWithFilters(*frame, rules, credentials).nRows, 3u); // 4, 6, 8
    EXPECT_EQ(engine.getShapeWithFilters(*frame, {}, credentials).nRows, 100u);
    EXPECT_EQ(engine.getSchemaWithFilters(*frame, rules, credentials).columns.size(), 3u);
    const auto preview = engine.getPreviewWithFilters(*frame, rules, credentials, 10);
    EXPECT_EQ(preview->nRows(), 3);
    EXPECT_EQ(preview->getStringAt(0, 0), (CellText{true, "4"}));
}

TEST_F(CorePreview, EngineFailuresAreThrownWithTheirCodes)
{
    // Making a frame does not look at the file, so a path that leads nowhere is only noticed by
    // the first request.
    const FlowDataFramePtr frame
        = FlowDataFrame::make(Uuid::random(), "Gone", AnyFlowSource(LocalFlowSource(FileUrl(folder.file("gone.csv")))));
    try {
        (void)engine.getSchema(*frame, credentials);
        // FAIL records the failure and returns from the test. It does not throw, so the handler
        // below cannot mistake it for the expected error.
        FAIL() << "no error";
    } catch (const VornError& error) {
        EXPECT_EQ(error.errorCode(), "error.file.not_found");
        EXPECT_EQ(error.category(), VornError::Category::file);
        EXPECT_EQ(error.userInfo().at("path"), folder.file("gone.csv"));
    }
    EXPECT_THROW((void)engine.getPreviewAsArrow(*frame, credentials, 10, true), VornError);
    EXPECT_THROW((void)engine.getShape(*frame, credentials), VornError);
    // Checkpoints and invalidation report nothing.
    engine.createCheckpoint(*frame, credentials);
    // These calls need no assertion: the file is still missing, and an exception leaving the test
    // body would be reported by GoogleTest as a failure.
    engine.autoCreateCheckpoints(*frame, credentials);
    engine.invalidateFrame(*frame);
    engine.invalidateAllCaches();
}

// A project file may hold CSV options the engine's record cannot carry (a
// skip count beyond 32 bits). Invalidating such a source, as the file
// monitor does when the file changes, must report nothing: the error belongs
// to the frame's next request, which says it.
TEST_F(CorePreview, ASourceWhoseOptionsDoNotConvertIsInvalidatedWithoutAFailure)
{
    // The cast widens the 1 before the shift, as shifting a plain int by 40 is undefined. The
    // result, 1099511627776, does not fit in 32 bits.
    const CSVSourceOption tooMany(",", "\"", "\"", true, int64_t(1) << 40, "utf-8", "", false, false, false, "", 0,
        false, false);
    const LocalFlowSource source(FileUrl(folder.file("data.csv")), AnySourceOption(tooMany));
    const FlowDataFramePtr frame = FlowDataFrame::make(Uuid::random(), "Data", AnyFlowSource(source));
    EXPECT_NO_THROW(engine.invalidateLocalSource(source));
    EXPECT_NO_THROW(engine.invalidateFrame(*frame));
    EXPECT_THROW((void)engine.getSchema(*frame, credentials), VornError);
}

// The headline of a file that cannot be read names it by its name and says
// in one sentence what is wrong with it; the engine's text stays the
// message, and the path a detail.
TEST_F(CorePreview, AFileThatCannotBeReadIsNamedInItsHeadline)
{
    // DuckDB's writer makes the file; its footer's magic then says
    // "encrypted" ("PARE" where a plain footer has "PAR1").
    const std::string file = folder.file("Sales 2024.parquet");
    std::filesystem::create_directories(folder.file("Checkpoints"));
    // A separate engine writes the file, so the fixture's engine first meets it after its footer
    // has been altered.
    cvorn::CPreviewEngine writer(folder.file("Prefetch"), folder.file("Checkpoints"));
    const cvorn::CFlowDataFrame rows("C0000000-0000-4000-8000-00000000000C", "Rows",
        cvorn::CAnyFlowSource(cvorn::CUserProvidedQuerySource("Q", "SELECT range AS n FROM range(10)", {}, {})));
    const auto written = cvorn::CExportEngine(&writer).exportFrame(rows,
        cvorn::CLocalExportConfig(file, cvorn::CAnyFormatConfig(cvorn::ParquetFormatConfig(cvorn::CCompressionCode::zstd, {}))),
        cvorn::CExternalCredentials());
    ASSERT_TRUE(written.isSuccess()) << cvorn::GetOutcomeError(written).message;
    {
        // Opening for both input and output keeps the existing content; output alone would
        // truncate the file. The enclosing block closes the stream, so the changed bytes are on
        // disk before the preview reads them.
        std::fstream bytes(file, std::ios::in | std::ios::out | std::ios::binary);
        // A Parquet file ends with its four-byte magic, so only those last bytes are replaced and
        // the length stays the same.
        bytes.seekp(-4, std::ios::end);
        bytes.write("PARE", 4);
    }
    // The frame is called "Sales" and the file "Sales 2024.parquet", so the expected text below
    // shows that the headline takes the file's name and not the frame's.
    const FlowDataFramePtr frame = FlowDataFrame::make(Uuid::random(), "Sales", AnyFlowSource(LocalFlowSource(FileUrl(file))));
    try {
        (void)engine.getPreviewAsArrow(*frame, credentials, 10, true);
        FAIL() << "no error";
    } catch (const VornError& error) {
        EXPECT_EQ(error.errorDescription(),
            "The file Sales 2024.parquet could not be read as data. This Parquet file is encrypted; encrypted files can't "
            "be opened.");
        EXPECT_EQ(error.userInfo().at("path"), file);
        // The engine's own wording still has to be present in the message, separate from the
        // headline checked above.
        EXPECT_NE(error.message().find("encryption_config"), std::string::npos) << error.message();
    }
}

TEST_F(CorePreview, CancellingAFramesTasksEndsItsRunningPreview)
{
    // A user query that runs long, and whose long list makes DuckDB take a
    // while to prepare it: cancels that come at moments spread over the
    // request fall while it is compiled, while it is prepared (before DuckDB
    // runs it, when DuckDB itself would forget an interrupt) and while it runs.
    // An engine of its own, to see it go at the end.
    auto owned = std::make_unique<PreviewEngine>(EngineCacheFolders::inside(folder.file("cancelled")));
    // The reference is valid only until owned is moved into the thread at the end; it must not be
    // used after that.
    PreviewEngine& cancelling = *owned;
    // Builds "0,1,2,…,1999", with a comma before every number except the first.
    std::string excluded;
    for (int i = 0; i < 2000; ++i)
        excluded += (i ? "," : "") + std::to_string(i);
    const FlowDataFramePtr frame = FlowDataFrame::make(Uuid::random(), "Slow",
        AnyFlowSource(UserProvidedQueryFlowSource(Uuid::random(),
            "SELECT count(*) AS n FROM range(2000000000000) t(i) WHERE hash(i) % 7 = 3 AND i NOT IN (" + excluded + ")",
            {}, {})));
    // Converted once and shared by all rounds. The workers run this record while cancelTasks is
    // given the frame it was made from, so both must stand for the same frame.
    const cvorn::CFlowDataFrame record = frame->toCFlowDataFrame();
    // Sixteen rounds, with waits of 0, 10, 20 and so on up to 150 ms between the start of the task
    // and its cancel.
    for (int delay = 0; delay <= 150; delay += 10) {
        SCOPED_TRACE("cancelled after " + std::to_string(delay) + " ms");
        // The async policy forces a thread of its own. A deferred call would start only at get(),
        // and the loop below would wait in vain for an active task. Capturing by reference is
        // possible because the future is waited for inside each round.
        auto code = std::async(std::launch::async, [&]() -> std::string {
            // Goes through the inner engine, which returns an outcome instead of throwing, so the
            // worker can hand back the plain error code.
            const auto shape = cancelling.engine.getFrameShape(record, credentials.toCExternalCredentials());
            return shape.isSuccess() ? "finished" : cvorn::GetOutcomeError(shape).code;
        });
        // A cancel sent before the request is registered would find nothing to stop, so the test
        // first waits until the task shows up. The deadline keeps this loop from spinning forever
        // if it never does.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!cancelling.hasActiveTasks() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        EXPECT_EQ(cancelling.totalActiveTasks(), 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        cancelling.cancelTasks(*frame);
        // The query alone would run for hours: still running a minute later
        // means the cancel was lost.
        if (code.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
            ADD_FAILURE() << "the cancel did not stop the query";
            // The round has already failed at this point. Cancelling everything gives the get()
            // below a chance to return instead of blocking for as long as the query runs.
            cancelling.engine.CancelAllTasks();
        }
        // get() waits for the worker to end, so rounds do not overlap and the count of exactly one
        // active task can be expected again in the next.
        EXPECT_EQ(code.get(), "error.task.cancelled");
    }
    // Nothing the cancels left behind runs on: a query whose interrupt came
    // too early would run for hours, and the engine's going waits for it.
    std::promise<void> gone;
    // Taken before the promise is moved into the thread, since the local promise has no state left
    // afterwards.
    std::future<void> goneFuture = gone.get_future();
    // Destroying the engine may block, so it happens on a thread that is never joined, and the
    // test can give up after its time limit. The thread owns both the engine and the promise and
    // touches nothing on the test's stack. The lambda is mutable because it resets the one and
    // fulfils the other.
    std::thread([owned = std::move(owned), gone = std::move(gone)]() mutable {
        owned.reset();
        gone.set_value();
    }).detach();
    ASSERT_EQ(goneFuture.wait_for(std::chrono::seconds(30)), std::future_status::ready)
        << "a cancelled query still runs";
}

// A workbook's sheets are listed whatever the letter case of its name; a
// file of another kind never reaches the engine.
TEST_F(CorePreview, ExcelSheetsAreListedForWorkbooksNamedInAnyLetterCase)
{
    // The exporter works on the fixture's engine, so the workbook is written and listed by the
    // same one.
    const ExportEngine exporter(engine);
    const auto frame = vorn::testing::frameOver(UserProvidedQueryFlowSource("SELECT 1 AS n", {}, {}), "Numbers");
    exporter.exportFrame(*frame, LocalExportConfig(FileUrl(folder.file("book.xlsx")), ExcelExportOptions{}), ExternalCredentials{});
    const std::vector<std::string> sheets = engine.getExcelSheets(FileUrl(folder.file("book.xlsx")));
    ASSERT_EQ(sheets.size(), 1u);
    for (const char* name : {"REPORT.XLSX", "Book.Xlsx", "macros.XLSM"}) {
        // Each copy has the same bytes, so the sheet list must equal the one of book.xlsx, and a
        // difference can only come from the name.
        std::filesystem::copy_file(folder.file("book.xlsx"), folder.file(name));
        EXPECT_EQ(engine.getExcelSheets(FileUrl(folder.file(name))), sheets) << name;
    }
    // The same bytes under another kind's name are not asked for.
    for (const char* name : {"book.xls", "book.csv", "book"}) {
        std::filesystem::copy_file(folder.file("book.xlsx"), folder.file(name));
        EXPECT_TRUE(engine.getExcelSheets(FileUrl(folder.file(name))).empty()) << name;
    }
    // The engine lists nothing for a file it cannot read.
    EXPECT_TRUE(engine.getExcelSheets(FileUrl(folder.file("missing.xlsx"))).empty());
}

TEST(XlsxWorkbookName, NamesEndingInXlsxOrXlsmInAnyLetterCaseAreWorkbooks)
{
    // Only the last extension counts, and something must stand before it: "Q3 report.v2.xlsx"
    // passes, while "book.xlsx.csv", ".xlsx" and the dotless "xlsx" do not.
    const std::pair<const char*, bool> cases[] = {
        {"book.xlsx", true},
        {"Q3 report.v2.xlsx", true},
        {"book.XLSX", true},
        {"book.Xlsx", true},
        {"book.xlsm", true},
        {"book.XLSM", true},
        {".xlsx", false},
        {"book.xls", false},
        {"book.xlsxx", false},
        {"book.xlsx.csv", false},
        {"xlsx", false},
        {"book", false},
        {"", false},
    };
    for (const auto& [name, workbook] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(isXlsxWorkbookName(name), workbook);
    }
}

TEST(EngineCacheFolders, ArePrivateFoldersInsideTheUserCacheHome)
{
    // The environment is restored for the tests that follow in this process.
    struct Restore {
        // The values are copied into strings because a later setenv may invalidate what getenv
        // points to. An empty optional means the variable was not set at all, which is different
        // from being set to nothing.
        std::optional<std::string> home = std::getenv("HOME") ? std::optional<std::string>(std::getenv("HOME")) : std::nullopt;
        std::optional<std::string> xdg = std::getenv("XDG_CACHE_HOME") ? std::optional<std::string>(std::getenv("XDG_CACHE_HOME")) : std::nullopt;
        // Being a destructor, this also runs when a failed ASSERT leaves the test early.
        ~Restore()
        {
            home ? ::setenv("HOME", home->c_str(), 1) : ::unsetenv("HOME");
            xdg ? ::setenv("XDG_CACHE_HOME", xdg->c_str(), 1) : ::unsetenv("XDG_CACHE_HOME");
        }
    } restore;
    TempFolder folder{"vorn-core-preview"};
    const std::string home = folder.file("xdg");
    ASSERT_EQ(::setenv("XDG_CACHE_HOME", home.c_str(), 1), 0);
    ASSERT_EQ(EngineCacheFolders::userCacheHome(), home);
    const EngineCacheFolders folders = EngineCacheFolders::locate();
    EXPECT_EQ(folders.checkpoints, home + "/vorn-trevani/Checkpoints");
    EXPECT_EQ(folders.prefetchCache, home + "/vorn-trevani/PrefetchCache");
    for (const std::string& path : {home, home + "/vorn-trevani", folders.checkpoints, folders.prefetchCache}) {
        struct stat info {};
        ASSERT_EQ(::stat(path.c_str(), &info), 0) << path;
        // st_mode also carries the file type, so the mask keeps just the permission bits. 0700
        // gives access to the owner alone, and that goes for the cache home too, not just for the
        // folders in it.
        EXPECT_EQ(info.st_mode & 0777, 0700u) << path;
    }

    // A relative XDG_CACHE_HOME is ignored; the home folder's .cache serves.
    ASSERT_EQ(::setenv("XDG_CACHE_HOME", "relative/cache", 1), 0);
    ASSERT_EQ(::setenv("HOME", folder.file("home").c_str(), 1), 0);
    EXPECT_EQ(EngineCacheFolders::userCacheHome(), folder.file("home") + "/.cache");
}

// With the cache home on a shared folder, another user may have made our
// folders first, open to everyone, to read the rows kept there and to swap
// in others. Such folders are never used.
TEST(EngineCacheFolders, FoldersOthersCanReachAreNotUsed)
{
    // Each case spoils the cache home in one way; the loop below then expects the same outcome for
    // all of them.
    struct Case {
        const char* name;
        // Prepares the cache home `home` as another user would have.
        std::function<void(const std::string& home)> prepare;
    };
    // The mode is set with chmod because the mode of a newly created folder is narrowed by the
    // umask. Only the last folder of the path gets it; parents created on the way keep their
    // default. A failed assertion in here leaves the lambda, not the test.
    const auto makeFolder = [](const std::string& path, mode_t mode) {
        std::filesystem::create_directories(path);
        ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
    };
    const std::string ours = "/vorn-trevani";
    const std::vector<Case> cases = {
        {"OursOpenToAll", [&](const std::string& home) { makeFolder(home + ours, 0777); }},
        {"CheckpointsReadableByOthers", [&](const std::string& home) { makeFolder(home + ours + "/Checkpoints", 0755); }},
        {"PrefetchWritableByTheGroup", [&](const std::string& home) { makeFolder(home + ours + "/PrefetchCache", 0770); }},
        {"OursALinkElsewhere",
            [&](const std::string& home) {
                // The link's target is private and our own, so the link itself is the reason for
                // refusing it.
                makeFolder(home + "/elsewhere", 0700);
                std::filesystem::create_symlink(home + "/elsewhere", home + ours);
            }},
        {"OursAFile", [&](const std::string& home) { std::ofstream(home + ours) << "x"; }},
        {"OursOwnedByAnother",
            [&](const std::string& home) {
                // The mode is the one normally wanted, which leaves the owner as the reason for
                // the refusal.
                makeFolder(home + ours, 0700);
                // Giving a folder away needs root, which the tests run as in CI.
                ASSERT_EQ(::geteuid(), 0u) << "giving a folder to another user needs root";
                // The tests run as user 0 here, as just checked, so this id belongs to someone
                // else.
                ASSERT_EQ(::chown((home + ours).c_str(), 65534, 65534), 0);
            }},
        // Others could rename our folder away and put theirs in its place.
        {"HomeWritableByAllWithoutStickyBit", [&](const std::string& home) { makeFolder(home, 0777); }},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // A new folder for every case, so that what one leaves behind cannot affect the next.
        TempFolder folder{"vorn-core-cache"};
        const std::string home = folder.file("shared");
        std::filesystem::create_directories(home);
        testCase.prepare(home);
        std::vector<std::string> log;
        const EngineCacheFolders folders
            = EngineCacheFolders::inside(home, [&](const std::string& line) { log.push_back(line); });
        // A refusal is reported once, with the home in the text, and not once for each of the two
        // folders.
        ASSERT_EQ(log.size(), 1u);
        EXPECT_NE(log[0].find(home), std::string::npos) << log[0];
        // A fresh private folder of ours serves instead.
        for (const std::string& path : {folders.checkpoints, folders.prefetchCache}) {
            // Searching backwards from position 0 can only match at the very start, so npos means
            // the path does not begin with home.
            EXPECT_EQ(path.rfind(home, 0), std::string::npos) << path;
            struct stat info {};
            // lstat describes a link itself and not its target, so a link to a folder would fail
            // the S_ISDIR check below.
            ASSERT_EQ(::lstat(path.c_str(), &info), 0) << path;
            EXPECT_TRUE(S_ISDIR(info.st_mode)) << path;
            EXPECT_EQ(info.st_mode & 0777, 0700u) << path;
            EXPECT_EQ(info.st_uid, ::geteuid()) << path;
        }
        // The replacement lies outside the case's TempFolder and has to be removed here. Going up
        // twice from Checkpoints takes the folder that holds it and the private one around that.
        std::filesystem::remove_all(std::filesystem::path(folders.checkpoints).parent_path().parent_path());
    }

    // A home that is shared but sticky (as /tmp is) keeps our own folders.
    TempFolder folder{"vorn-core-cache"};
    const std::string sticky = folder.file("sticky");
    // The leading 1 is the sticky bit: everyone may create entries, but only an entry's owner, the
    // folder's owner or root may rename or delete it. Others therefore cannot swap our folder for
    // theirs.
    makeFolder(sticky, 01777);
    std::vector<std::string> log;
    const EngineCacheFolders folders = EngineCacheFolders::inside(sticky, [&](const std::string& line) { log.push_back(line); });
    // The streamed text is evaluated only when the check fails, and then the log has a first line
    // to show.
    EXPECT_TRUE(log.empty()) << log.front();
    EXPECT_EQ(folders.checkpoints, sticky + ours + "/Checkpoints");
}

// Earlier builds kept the folders under "com.vorntrevani.macos": that
// folder moves to the new name once, or goes when the new one is there; no
// link is ever followed, so nothing outside it is touched.
TEST(EngineCacheFolders, TheEarlierFolderMovesOnceOrGoesAndNoLinkIsFollowed)
{
    const std::string old = "/com.vorntrevani.macos";
    const std::string ours = "/vorn-trevani";
    // Creates missing parent folders first; the temporary stream closes the file at the end of the
    // statement.
    const auto write = [](const std::string& path, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path) << text;
    };
    // A file that is missing reads as an empty string, so comparing with the expected text also
    // proves that the file is there.
    const auto read = [](const std::string& path) {
        std::ifstream in(path);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    // Uses lstat so that a link counts as present even when its target is gone; following it would
    // hide a link left behind.
    const auto exists = [](const std::string& path) {
        struct stat info {};
        return ::lstat(path.c_str(), &info) == 0;
    };
    const auto privateFolder = [](const std::string& path) {
        std::filesystem::create_directories(path);
        ::chmod(path.c_str(), 0700);
    };
    struct Case {
        const char* name;
        // Prepares the cache home `home` and the folder `elsewhere` beside it.
        std::function<void(const std::string& home, const std::string& elsewhere)> prepare;
        // Called after the first and again after the second migration, so it must describe a
        // lasting state and change nothing itself.
        std::function<void(const std::string& home, const std::string& elsewhere)> check;
        // True when every run is expected to write one line, which makes one line after the first
        // run and two after the second.
        bool logs = false;
    };
    const std::vector<Case> cases = {
        {"MovedWhenTheNewOneIsMissing",
            [&](const std::string& home, const std::string&) {
                privateFolder(home + old);
                write(home + old + "/Checkpoints/frame.parquet", "rows");
                write(home + old + "/PrefetchCache/page", "page");
            },
            [&](const std::string& home, const std::string&) {
                EXPECT_FALSE(exists(home + old));
                EXPECT_EQ(read(home + ours + "/Checkpoints/frame.parquet"), "rows");
                EXPECT_EQ(read(home + ours + "/PrefetchCache/page"), "page");
            }},
        {"RemovedWhenTheNewOneIsThere",
            [&](const std::string& home, const std::string&) {
                privateFolder(home + old);
                write(home + old + "/Checkpoints/stale.parquet", "old");
                // With both folders present nothing is merged: the file in the old one disappears
                // with it, and the one in the new folder keeps its content.
                privateFolder(home + ours);
                write(home + ours + "/Checkpoints/frame.parquet", "new");
            },
            [&](const std::string& home, const std::string&) {
                EXPECT_FALSE(exists(home + old));
                EXPECT_FALSE(exists(home + ours + "/Checkpoints/stale.parquet"));
                EXPECT_EQ(read(home + ours + "/Checkpoints/frame.parquet"), "new");
            }},
        {"LinksInsideAreRemovedNotFollowed",
            [&](const std::string& home, const std::string& elsewhere) {
                privateFolder(home + old + "/Checkpoints");
                privateFolder(home + ours);
                write(elsewhere + "/keep.txt", "mine");
                // One link to a folder and one to a file, at different depths, because a recursive
                // removal that followed either would reach keep.txt.
                std::filesystem::create_directory_symlink(elsewhere, home + old + "/Checkpoints/folder");
                std::filesystem::create_symlink(elsewhere + "/keep.txt", home + old + "/file");
            },
            [&](const std::string& home, const std::string& elsewhere) {
                EXPECT_FALSE(exists(home + old));
                EXPECT_EQ(read(elsewhere + "/keep.txt"), "mine");
            }},
        {"ALinkByTheOldNameGoesItself",
            [&](const std::string& home, const std::string& elsewhere) {
                write(elsewhere + "/keep.txt", "mine");
                std::filesystem::create_directory_symlink(elsewhere, home + old);
            },
            [&](const std::string& home, const std::string& elsewhere) {
                // The link is gone while its target below keeps its file, so only the link was
                // removed.
                EXPECT_FALSE(exists(home + old));
                EXPECT_FALSE(exists(home + ours)) << "a link never becomes our folder";
                EXPECT_EQ(read(elsewhere + "/keep.txt"), "mine");
            }},
        {"AFolderOpenToOthersIsRemovedNotMoved",
            [&](const std::string& home, const std::string&) {
                // The mode is opened to everyone after the file is written, so the content may be
                // somebody else's and must not end up under the new name.
                write(home + old + "/Checkpoints/frame.parquet", "swapped in?");
                ::chmod((home + old).c_str(), 0777);
            },
            [&](const std::string& home, const std::string&) {
                EXPECT_FALSE(exists(home + old));
                EXPECT_FALSE(exists(home + ours));
            }},
        {"AnotherUsersFolderIsLeftAlone",
            [&](const std::string& home, const std::string&) {
                privateFolder(home + old);
                ASSERT_EQ(::geteuid(), 0u) << "giving a folder to another user needs root";
                ASSERT_EQ(::chown((home + old).c_str(), 65534, 65534), 0);
            },
            [&](const std::string& home, const std::string&) {
                // The folder is neither moved nor removed, so the second run meets it again and
                // logs again.
                EXPECT_TRUE(exists(home + old));
                EXPECT_FALSE(exists(home + ours));
            },
            true},
        {"NothingToMove", [](const std::string&, const std::string&) {},
            [&](const std::string& home, const std::string&) { EXPECT_FALSE(exists(home + ours)); }},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        TempFolder folder{"vorn-core-cache"};
        const std::string home = folder.file("cache");
        const std::string elsewhere = folder.file("elsewhere");
        // Both folders start private, so only what the case prepares can influence the result.
        privateFolder(home);
        privateFolder(elsewhere);
        testCase.prepare(home, elsewhere);
        std::vector<std::string> log;
        EngineCacheFolders::migrateLegacyFolder(home, [&](const std::string& line) { log.push_back(line); });
        testCase.check(home, elsewhere);
        // The log may be empty when this fails, in a case that expects a line, so front() is
        // guarded here.
        EXPECT_EQ(log.size(), testCase.logs ? 1u : 0u) << (log.empty() ? std::string() : log.front());
        // Once: a second run finds nothing more to do.
        EngineCacheFolders::migrateLegacyFolder(home, [&](const std::string& line) { log.push_back(line); });
        testCase.check(home, elsewhere);
        EXPECT_EQ(log.size(), testCase.logs ? 2u : 0u);
    }
}

TEST(EngineCacheFolders, LocatingMovesTheEarlierFolderBeforeItsFoldersAreUsed)
{
    struct Restore {
        std::optional<std::string> xdg = std::getenv("XDG_CACHE_HOME") ? std::optional<std::string>(std::getenv("XDG_CACHE_HOME")) : std::nullopt;
        ~Restore() { xdg ? ::setenv("XDG_CACHE_HOME", xdg->c_str(), 1) : ::unsetenv("XDG_CACHE_HOME"); }
    } restore;
    TempFolder folder{"vorn-core-cache"};
    const std::string home = folder.file("xdg");
    std::filesystem::create_directories(home + "/com.vorntrevani.macos/Checkpoints");
    // Each level is set explicitly because the umask may leave created folders readable by others,
    // and an old folder open to others is removed instead of moved.
    for (const std::string& path : {home, home + "/com.vorntrevani.macos", home + "/com.vorntrevani.macos/Checkpoints"})
        ASSERT_EQ(::chmod(path.c_str(), 0700), 0);
    std::ofstream(home + "/com.vorntrevani.macos/Checkpoints/frame.parquet") << "rows";
    ASSERT_EQ(::setenv("XDG_CACHE_HOME", home.c_str(), 1), 0);

    std::vector<std::string> log;
    // The order inside this call matters: if the new folder were created before the move, the old
    // one would count as superseded and frame.parquet would be deleted with it.
    const EngineCacheFolders folders = EngineCacheFolders::locate([&](const std::string& line) { log.push_back(line); });
    EXPECT_TRUE(log.empty()) << log.front();
    EXPECT_EQ(folders.checkpoints, home + "/vorn-trevani/Checkpoints");
    EXPECT_TRUE(std::filesystem::exists(folders.checkpoints + "/frame.parquet")) << "the cached rows came along";
    // The old folder had no PrefetchCache, so this one must have been created after the move.
    EXPECT_TRUE(std::filesystem::is_directory(folders.prefetchCache));
    EXPECT_FALSE(std::filesystem::exists(home + "/com.vorntrevani.macos"));
}
