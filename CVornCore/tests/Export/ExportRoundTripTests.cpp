/*
 * Exports query-defined frames to files in a test folder, reads those files back as file-backed
 * frames, and compares rows, column types and error details. Data runs from queryFrame through
 * exportTo to disk, then through fileFrame into rowsOf or typesOf, which ask the preview engine.
 * The exporter holds a pointer to that same engine, so the engine must be in place before the
 * exporter is made. Failure and cancel tests also look at what remains on disk. The checkpoint
 * tests leave the exporter out and count the Parquet files the engine keeps.
 */
#include "CVornCore/Records/CCustomColumnTransform.h"
#include "CVornCore/Records/CUserProvidedQuerySource.h"
#include "CVornCore/Connectors/ServiceConnectors.h"
#include "CVornCore/Export/CExportEngine.h"
#include "CVornCore/Preview/CPreviewEngine.h"
#include "CVornCore/Duck/DuckTypeText.h"

#include "Support/PreviewTestSupport.h"

#include "CVornCore/Sql/EngineFailure.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

using namespace cvorn;
using cvorn::testing::Table;
namespace fs = std::filesystem;

namespace {

// Every kind of value a frame commonly holds, NULLs and non-ASCII text included.
const std::string sampleQuery = "SELECT * FROM (VALUES "
                                "(1::BIGINT, 1.5::DOUBLE, 12.34::DECIMAL(10,2), 'héllo ✓ 東京', DATE '2024-02-29', "
                                "TIMESTAMP '2024-02-29 13:45:10.123', TRUE), "
                                "(NULL, NULL, NULL, NULL, NULL, NULL, NULL), "
                                "(-7, -0.25, -0.01, 'plain', DATE '1999-12-31', TIMESTAMP '1970-01-01 00:00:00', FALSE)"
                                ") t(i, d, \"dec\", s, dt, ts, b)";

// The cancel test names this id to stop its export, so the frame it exports must carry the same
// one.
const std::string frameId = "E0000000-0000-4000-8000-00000000000E";

CFlowDataFrame queryFrame(const std::string& sql, const std::string& id = frameId)
{
    return CFlowDataFrame(id, "Sales 2024", CAnyFlowSource(CUserProvidedQuerySource("Q", sql, {}, {})));
}

CFlowDataFrame fileFrame(const std::string& path, std::optional<CExcelSourceOption> excel = std::nullopt)
{
    // Differs from frameId, so a frame and its read-back never share an id when one test previews
    // both.
    const std::string id = "F0000000-0000-4000-8000-00000000000F";
    // Excel settings go in only when a test gives them. Otherwise the source knows nothing but the
    // path, which is how the round trip reads every format.
    if (excel)
        return CFlowDataFrame(id, "Read", CAnyFlowSource(CLocalFlowSource("R", path, *excel)));
    return CFlowDataFrame(id, "Read", CAnyFlowSource(CLocalFlowSource("R", path)));
}

class ExportTest : public cvorn::testing::DataFolderTest {
protected:
    // Stands in until SetUp assigns the real engine, since the folders that one works in are made
    // there.
    CPreviewEngine engine{"", ""};
    // Declared after the engine and so destroyed before it, which keeps the exporter's raw pointer
    // valid for its whole life.
    std::unique_ptr<CExportEngine> exporter;
    // Stays empty in every test. The remote destinations are expected to fail because of that.
    CExternalCredentials credentials;

    void SetUp() override
    {
        DataFolderTest::SetUp();
        fs::create_directories(path("Checkpoints"));
        fs::create_directories(path("Prefetch"));
        // Assigning into the member leaves its address unchanged, so the exporter made next and
        // the preview helpers below work on one engine.
        engine = CPreviewEngine(path("Prefetch"), path("Checkpoints"), serviceConnectors());
        exporter = std::make_unique<CExportEngine>(&engine);
    }

    // Hands the outcome back instead of asserting, so tests of failure can look at its error. A
    // concrete format converts to CAnyFormatConfig at the call.
    COutcome<bool> exportTo(const CFlowDataFrame& frame, const std::string& file, CAnyFormatConfig format)
    {
        return exporter->exportFrame(frame, CLocalExportConfig(file, std::move(format)), credentials);
    }

    // Cells come back as text with a NULL spelled out, so comparing tables tells how values print
    // but not their types; typesOf covers those.
    Table rowsOf(const CFlowDataFrame& frame) { return cvorn::testing::previewTable(engine, frame); }
    std::vector<std::string> typesOf(const CFlowDataFrame& frame) { return cvorn::testing::schemaTypes(engine, frame); }

    // Nothing but the given files is left in the test folder's top level
    // (no partial file, no private folder of an export).
    std::vector<std::string> leftovers()
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(path("")))
            names.push_back(entry.path().filename().string());
        // A directory iterator gives no particular order. After the sort capitals come before
        // small letters, so expected lists start with "Checkpoints" and "Prefetch" and end with
        // the exported file.
        std::sort(names.begin(), names.end());
        return names;
    }
};

// One format of the parameterized test. The name ends up in the test's name, so it must be unique
// and made of letters, digits or underscores.
struct RoundTrip {
    const char* name;
    const char* file;
    // A function, so the configuration is built when the test runs and not while the tests are
    // being registered.
    std::function<CAnyFormatConfig()> format;
    // False where the file cannot give every column type back, as with Excel, which returns the
    // DECIMAL(10,2) column as DOUBLE. The rows must match either way.
    bool keepsTypes;
};

class ExportRoundTrip : public ExportTest, public ::testing::WithParamInterface<RoundTrip> {};

TEST_P(ExportRoundTrip, ReadsBackEqualToTheFrame)
{
    const RoundTrip& trip = GetParam();
    const CFlowDataFrame frame = queryFrame(sampleQuery);
    const std::string file = path(trip.file);
    const COutcome<bool> outcome = exportTo(frame, file, trip.format());
    // The streamed text is evaluated only when the assertion fails, so the error is never asked of
    // a successful outcome.
    ASSERT_TRUE(outcome.isSuccess()) << GetOutcomeError(outcome).code << ": " << GetOutcomeError(outcome).message;
    ASSERT_TRUE(fs::is_regular_file(file));

    const CFlowDataFrame readBack = fileFrame(file);
    // Both sides pass through the same preview, so a difference here comes from the file. The row
    // made of NULLs must survive too, even in the text formats.
    EXPECT_EQ(rowsOf(readBack), rowsOf(frame));
    if (trip.keepsTypes) {
        EXPECT_EQ(typesOf(readBack), typesOf(frame));
    }
    // Taken after the read-back, so it also shows that previewing the file put nothing beside it.
    EXPECT_EQ(leftovers(), (std::vector<std::string>{"Checkpoints", "Prefetch", trip.file}));
}

// The three CSV rows change delimiter and compression together: semicolon with none, tab with
// gzip, pipe with zstd. The final lambda turns each row's name into the test's suffix, so a
// failure shows as "Formats/ExportRoundTrip.ReadsBackEqualToTheFrame/GzipCsv".
INSTANTIATE_TEST_SUITE_P(Formats, ExportRoundTrip,
    ::testing::Values(
        RoundTrip{"Parquet", "out.parquet", [] { return CAnyFormatConfig(ParquetFormatConfig(CCompressionCode::zstd, {})); }, true},
        RoundTrip{"Csv", "out.csv",
            [] { return CAnyFormatConfig(CommaSeparatedValuesFormatConfig(CCSVDelimiterCode::semicolon, CCompressionCode::none, true)); },
            false},
        RoundTrip{"GzipCsv", "out.csv.gz",
            [] { return CAnyFormatConfig(CommaSeparatedValuesFormatConfig(CCSVDelimiterCode::tab, CCompressionCode::gzip, true)); },
            false},
        RoundTrip{"ZstdCsv", "out.csv.zst",
            [] { return CAnyFormatConfig(CommaSeparatedValuesFormatConfig(CCSVDelimiterCode::pipe, CCompressionCode::zstd, true)); },
            false},
        RoundTrip{"JsonLines", "out.jsonl", [] { return CAnyFormatConfig(JsonLinesFormatConfig()); }, false},
        RoundTrip{"Excel", "out.xlsx", [] { return CAnyFormatConfig(ExcelFormatConfig(true)); }, false},
        RoundTrip{"Arrow", "out.arrow", [] { return CAnyFormatConfig(ArrowIPCFormatConfig()); }, true}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(ExportTest, ExcelKeepsNumbersDatesAndTimestampsAsTheirKinds)
{
    const std::string file = path("kinds.xlsx");
    ASSERT_TRUE(exportTo(queryFrame(sampleQuery), file, ExcelFormatConfig(true)).isSuccess());
    CExcelSourceOption option;
    option.header = true;
    // The types follow the sample's column order. Whole numbers 1 and -7 read as BIGINT despite
    // the NULL between them, while the decimals 12.34 and -0.01 read as DOUBLE, since a sheet's
    // numbers carry no decimal type.
    EXPECT_EQ(typesOf(fileFrame(file, option)),
        (std::vector<std::string>{"BIGINT", "DOUBLE", "DOUBLE", "VARCHAR", "DATE", "TIMESTAMP", "BOOLEAN"}));
}

// Our own workbook opened again as an import opens one (header ticked,
// empty cells as VARCHAR, errors ignored): a column of numbers whose NULLs
// are empty cells reads as numbers, as one without any does, its blanks
// NULL (they read as text, "Numbers stored as text", once a column had one
// empty cell); a column of no value at all is text.
TEST_F(ExportTest, ExcelReadBackAsImportedKeepsNumbersWithBlanksAsNumbers)
{
    const std::string file = path("blanks.xlsx");
    // The first value of n is already NULL (0 % 7 = 0), so the column starts with an empty cell,
    // and x has its first blank one row later (1 % 5 = 1).
    ASSERT_TRUE(exportTo(queryFrame("SELECT CASE WHEN range % 7 = 0 THEN NULL ELSE range END AS n, "
                                    "CASE WHEN range % 5 = 1 THEN NULL ELSE range / 4 END AS x, range AS whole, "
                                    "NULL::INTEGER AS nothing FROM range(200000)"),
                    file, ExcelFormatConfig(true))
                    .isSuccess());
    CExcelSourceOption imported;
    imported.header = true;
    imported.ignoreErrors = true;
    imported.emptyAsVarchar = true;
    const CFlowDataFrame readBack = fileFrame(file, imported);
    EXPECT_EQ(typesOf(readBack), (std::vector<std::string>{"BIGINT", "DOUBLE", "BIGINT", "VARCHAR"}));
    const Table rows = rowsOf(readBack);
    // Guards the three lookups below. The number of rows is not compared with 200000, because a
    // preview need not return them all.
    ASSERT_GE(rows.rows.size(), 3u);
    EXPECT_EQ(rows.rows[0], (std::vector<std::string>{"NULL", "0.0", "0", "NULL"}));
    // Row 1 has 1 % 7 = 1, so n is 1, and 1 % 5 = 1, so x is blank. In row 2 neither condition
    // holds and x is 2 / 4 = 0.5, as DuckDB's slash divides integers into a DOUBLE.
    EXPECT_EQ(rows.rows[1], (std::vector<std::string>{"1", "NULL", "1", "NULL"}));
    EXPECT_EQ(rows.rows[2], (std::vector<std::string>{"2", "0.5", "2", "NULL"}));
}

// A moment no sheet can show as a date is written as its text, as every
// text of the application writes it: with its fraction and its era.
TEST_F(ExportTest, ExcelWritesMomentsBeforeItsCalendarAsTheirText)
{
    // Both values lie before 1900, where Excel's date numbers begin, so neither can be stored as a
    // date cell. The timestamp adds a half second and a BC year, which the text has to keep.
    const std::string file = path("early.xlsx");
    ASSERT_TRUE(exportTo(queryFrame("SELECT TIMESTAMP '0044-03-15 (BC) 12:00:00.5' AS t, DATE '1066-10-14' AS d"), file,
        ExcelFormatConfig(true))
                    .isSuccess());
    CExcelSourceOption option;
    option.header = true;
    EXPECT_EQ(rowsOf(fileFrame(file, option)), (Table{{"t", "d"}, {{"0044-03-15 (BC) 12:00:00.5", "1066-10-14"}}}));
}

TEST_F(ExportTest, ExcelWithoutHeaderWritesOnlyTheRows)
{
    const std::string file = path("plain.xlsx");
    ASSERT_TRUE(exportTo(queryFrame("SELECT 1 AS a, 'x' AS b"), file, ExcelFormatConfig(false)).isSuccess());
    CExcelSourceOption option;
    option.header = false;
    // With no header in the sheet the reader names the columns by their letters, A and B. Had the
    // export written its header anyway, "a" and "b" would turn up as a first row.
    EXPECT_EQ(rowsOf(fileFrame(file, option)), (Table{{"A", "B"}, {{"1", "x"}}}));
}

TEST_F(ExportTest, SheetOverTheRowLimitFailsBeforeAnythingIsWritten)
{
    const std::string file = path("big.xlsx");
    // A sheet holds 1048576 rows. The header takes one of them, so this query needs 1048577 and is
    // one row too long.
    const COutcome<bool> outcome = exportTo(queryFrame("SELECT range AS n FROM range(1048576)"), file, ExcelFormatConfig(true));
    ASSERT_FALSE(outcome.isSuccess());
    EXPECT_EQ(GetOutcomeError(outcome).code, "error.export.too_many_rows");
    EXPECT_EQ(leftovers(), (std::vector<std::string>{"Checkpoints", "Prefetch"}));
    // Without the header row the same rows fit.
    EXPECT_TRUE(exportTo(queryFrame("SELECT range AS n FROM range(1048576)"), file, ExcelFormatConfig(false)).isSuccess());
}

TEST_F(ExportTest, PartitionedParquetWritesAFolderPerValue)
{
    // The target is a folder here and not a file, because partitioning by "half" splits the rows:
    // range % 2 gives 0 and 1, hence the two subfolders below.
    const std::string target = path("parts");
    ASSERT_TRUE(exportTo(queryFrame("SELECT range AS n, range % 2 AS half FROM range(10)"), target,
        ParquetFormatConfig(CCompressionCode::snappy, {"half"}))
                    .isSuccess());
    EXPECT_TRUE(fs::is_directory(target + "/half=0"));
    EXPECT_TRUE(fs::is_directory(target + "/half=1"));
}

TEST_F(ExportTest, FailedExportLeavesAnExistingFileAsItWas)
{
    const std::string file = writeText("keep.csv", "old content\n");
    // DuckDB's error() raises when it is evaluated, so the export fails on the query's own account
    // while the target file already exists.
    const COutcome<bool> outcome = exportTo(queryFrame("SELECT error('broken') AS x"), file,
        CommaSeparatedValuesFormatConfig(CCSVDelimiterCode::comma, CCompressionCode::none, true));
    ASSERT_FALSE(outcome.isSuccess());
    // Reads the whole file, line end included, so a truncated or partly rewritten file would show.
    std::ifstream in(file);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, "old content\n");
    EXPECT_EQ(leftovers(), (std::vector<std::string>{"Checkpoints", "Prefetch", "keep.csv"}));
}

TEST_F(ExportTest, CancelStopsTheExportAndLeavesNoFile)
{
    const std::string file = path("slow.csv");
    std::atomic<bool> done{false};
    // Starts as a success, so the failure asserted at the end can only have come from the worker.
    COutcome<bool> outcome = COutcome<bool>::success(true);
    std::thread worker([&] {
        // The cross join yields 200000 * 20000 = 4000000000 rows, far more than can be written
        // before the cancel arrives. exportTo blocks until it ends, hence the separate thread.
        outcome = exportTo(queryFrame("SELECT a.range * b.range AS n FROM range(200000) a, range(20000) b", frameId), file,
            CommaSeparatedValuesFormatConfig(CCSVDelimiterCode::comma, CCompressionCode::none, true));
        // Set after the outcome is stored. The flag is atomic because the main thread polls it
        // meanwhile; the outcome itself is read only after the join.
        done = true;
    });
    // Cancelling before the work has started would prove nothing, so this waits for an active
    // task. Checking done ends the wait if the export returns early, which would otherwise spin
    // forever.
    while (engine.GetActiveTaskCount() == 0 && !done)
        std::this_thread::yield();
    // A preview's cancel leaves the export running; the export's own stops it.
    engine.CancelTasksForFrame(frameId);
    // Gives a wrongly stopped export time to return and set done before the check.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Must not be an ASSERT: returning from the test with the worker still joinable would end the
    // whole program.
    EXPECT_FALSE(done);
    // Has to come before the join, which would otherwise wait for all four billion rows.
    exporter->CancelExportForFrame(frameId);
    worker.join();
    ASSERT_FALSE(outcome.isSuccess());
    EXPECT_EQ(GetOutcomeError(outcome).code, "error.task.cancelled");
    EXPECT_EQ(leftovers(), (std::vector<std::string>{"Checkpoints", "Prefetch"}));
}

TEST_F(ExportTest, RemoteDestinationsReachTheirConnectorsOrAreRefused)
{
    // Each connector asks for the server's or account's credentials first
    // (their absence is its failure).
    const COutcome<bool> postgres = exporter->exportFrame(queryFrame("SELECT 1"),
        CPostgresExportConfig("localhost", 5432, PostgresSslMode::require, "db", "public", "t"), credentials);
    ASSERT_FALSE(postgres.isSuccess());
    EXPECT_EQ(GetOutcomeError(postgres).code, "error.credentials.missing");
    const COutcome<bool> snowflake
        = exporter->exportFrame(queryFrame("SELECT 1"), CSnowflakeExportConfig("acme", "db", "public", "t"), credentials);
    ASSERT_FALSE(snowflake.isSuccess());
    // The code differs from the Postgres one because here it is an account, not a server, that
    // lacks credentials.
    EXPECT_EQ(GetOutcomeError(snowflake).code, "error.credentials.account_missing");
}

TEST_F(ExportTest, CheckpointOfAFrameReadsBackItsRows)
{
    const std::string source = write("data.parquet", "SELECT range AS n FROM range(100)");
    const CFlowDataFrame frame = fileFrame(source);
    engine.createLocalCheckpoint(frame, credentials);
    size_t checkpoints = 0;
    for (const auto& entry : fs::directory_iterator(path("Checkpoints"))) {
        // Checks every entry, so a temporary file left beside the checkpoint fails the test as
        // well.
        EXPECT_EQ(entry.path().extension(), ".parquet") << entry.path();
        ++checkpoints;
    }
    EXPECT_EQ(checkpoints, 1u);
    EXPECT_EQ(rowsOf(frame).rows.size(), 100u);
}

// DuckDB writes HUGEINT and UHUGEINT into Parquet as doubles: they are
// written as 38-digit decimals, exactly, also inside lists and structs.
TEST_F(ExportTest, ParquetWritesWideIntegersExactly)
{
    // The first two values are 38 nines, the widest a DECIMAL(38,0) takes. The struct's
    // 18446744073709551617 is 2^64 + 1, which a double would round to 2^64, so any detour through
    // doubles shows in the rows.
    const CFlowDataFrame frame = queryFrame("SELECT -99999999999999999999999999999999999999::HUGEINT AS h, "
                                            "99999999999999999999999999999999999999::UHUGEINT AS u, "
                                            "[123456789012345678901234567890::UHUGEINT, NULL] AS l, {'a': 18446744073709551617::UHUGEINT} AS s");
    const std::string file = path("wide.parquet");
    const COutcome<bool> outcome = exportTo(frame, file, CAnyFormatConfig(ParquetFormatConfig(CCompressionCode::zstd, {})));
    ASSERT_TRUE(outcome.isSuccess()) << GetOutcomeError(outcome).message;
    const CFlowDataFrame readBack = fileFrame(file);
    // The integers come back as decimals, so the types are compared with literals and not with the
    // frame's own. List and struct keep their shape and only the innermost type changes.
    EXPECT_EQ(typesOf(readBack),
        (std::vector<std::string>{"DECIMAL(38,0)", "DECIMAL(38,0)", "DECIMAL(38,0)[]", "STRUCT(\"a\" DECIMAL(38,0))"}));
    EXPECT_EQ(rowsOf(readBack), (Table{{"h", "u", "l", "s"}, {{"-99999999999999999999999999999999999999",
        "99999999999999999999999999999999999999", "[123456789012345678901234567890, NULL]", "{'a': 18446744073709551617}"}}}));
}

// Reads one named detail of an error, such as "column", "file" or "message". The "message" detail
// is a different text from the error's own message field, and the tests below check both.
std::string detailOf(const CError& error, std::string_view key) { return EngineFailure(error).detail(key); }

// What Parquet cannot hold exactly fails the export as the Arrow export
// fails it, naming the column, and leaves no file.
TEST_F(ExportTest, ParquetRefusesWhatItCannotHoldExactly)
{
    // A column expression to export, the error code it must give, and fragments that must each
    // occur in the error's message.
    struct Case {
        const char* select;
        const char* code;
        std::vector<std::string> says;
    };
    // The last two cases hide the type inside a list and a struct, so a check of the outer column
    // type alone would miss them.
    const std::vector<Case> cases = {
        {"TIMETZ '12:34:56+05:30' AS t", "error.export.unsupported_column",
            {"A Parquet file cannot hold TIME WITH TIME ZONE values exactly", "Cast the column \"t\" to TIME or VARCHAR"}},
        {"INTERVAL '1 month -2 days 0.000123 seconds' AS t", "error.export.unsupported_column",
            {"A Parquet file cannot hold INTERVAL values exactly", "whole milliseconds", "Cast the column \"t\" to VARCHAR"}},
        {"[INTERVAL '1 day'] AS t", "error.export.unsupported_column", {"INTERVAL"}},
        {"{'at': TIMETZ '12:00:00+01'} AS t", "error.export.unsupported_column", {"TIME WITH TIME ZONE"}},
    };
    for (const Case& refused : cases) {
        SCOPED_TRACE(refused.select);
        const std::string file = path("refused.parquet");
        const COutcome<bool> outcome
            = exportTo(queryFrame(std::string("SELECT 1 AS n, ") + refused.select), file, CAnyFormatConfig(ParquetFormatConfig(CCompressionCode::zstd, {})));
        ASSERT_FALSE(outcome.isSuccess());
        const CError error = GetOutcomeError(outcome);
        EXPECT_EQ(error.code, refused.code) << error.message;
        for (const std::string& words : refused.says)
            EXPECT_NE(error.message.find(words), std::string::npos) << error.message;
        EXPECT_NE(detailOf(error, "message").find("cast it to"), std::string::npos) << "one sentence says what to do";
        // The cases share one file name, so a file left by one would also fail those after it.
        EXPECT_FALSE(fs::exists(file));
    }
}

// An integer of more than the 38 digits a file's decimals hold fails the
// export naming its column (the error's description says what to do), in
// either file, as a column of its own or inside a fixed-size list, and its
// sentence names the column and the value in words (it was the engine's
// "Vorn: integer too wide in column 0: …"); DuckDB's own text stays the
// error's message, for the details.
TEST_F(ExportTest, AnIntegerTooWideForTheFileNamesItsColumn)
{
    // engineText is looked for in the error's message, while value is what the sentence in the
    // "message" detail must quote.
    struct Wide {
        const char* select;
        const char* engineText;
        const char* value;
    };
    // These are the limits of the types, 2^128 - 1 and -2^127, both 39 digits long. The negative
    // one is cast from text because its digits without the sign, 2^127, are already beyond
    // HUGEINT's maximum. The engine counts columns from 0, so "column 1" is big, after n. The
    // list's text gives no column number, yet the error must still name big.
    const std::vector<Wide> wide = {
        {"340282366920938463463374607431768211455::UHUGEINT AS big",
            "integer too wide in column 1: 340282366920938463463374607431768211455",
            "340282366920938463463374607431768211455"},
        {"'-170141183460469231731687303715884105728'::HUGEINT AS big",
            "integer too wide in column 1: -170141183460469231731687303715884105728",
            "-170141183460469231731687303715884105728"},
        {"[1::UHUGEINT, 340282366920938463463374607431768211455::UHUGEINT]::UHUGEINT[2] AS big",
            "Could not cast value 340282366920938463463374607431768211455 to DECIMAL(38,0)",
            "340282366920938463463374607431768211455"},
    };
    for (const auto& [select, engineText, value] : wide) {
        for (const bool parquet : {true, false}) {
            SCOPED_TRACE(std::string(select) + (parquet ? " in Parquet" : " in Arrow"));
            const std::string file = path(parquet ? "wide.parquet" : "wide.arrow");
            // The columns n and m stand on either side of big, so naming simply the first or last
            // column would be wrong.
            const COutcome<bool> outcome = exportTo(queryFrame(std::string("SELECT 1 AS n, ") + select + ", 2 AS m"), file,
                parquet ? CAnyFormatConfig(ParquetFormatConfig(CCompressionCode::zstd, {})) : CAnyFormatConfig(ArrowIPCFormatConfig()));
            ASSERT_FALSE(outcome.isSuccess());
            const CError error = GetOutcomeError(outcome);
            EXPECT_EQ(error.code, "error.export.integer_too_wide") << error.message;
            EXPECT_EQ(detailOf(error, "column"), "big");
            EXPECT_EQ(detailOf(error, "file"), parquet ? "a Parquet file" : "an Arrow file");
            EXPECT_EQ(detailOf(error, "message"), std::string("The column \"big\" holds the integer ") + value
                    + ", which has more than the 38 digits " + (parquet ? "a Parquet file" : "an Arrow file") + " holds.");
            EXPECT_NE(error.message.find(engineText), std::string::npos) << error.message;
            EXPECT_FALSE(fs::exists(file));
        }
    }
    // Within 38 digits the guard lets every value through.
    ASSERT_TRUE(exportTo(queryFrame("SELECT 99999999999999999999999999999999999999::HUGEINT AS big, NULL::HUGEINT AS none"),
        path("fits.parquet"), CAnyFormatConfig(ParquetFormatConfig(CCompressionCode::zstd, {}))).isSuccess());
    // 38 nines is the largest value that fits, and a NULL passes the guard and stays NULL.
    EXPECT_EQ(rowsOf(fileFrame(path("fits.parquet"))), (Table{{"big", "none"}, {{"99999999999999999999999999999999999999", "NULL"}}}));
}

// A checkpoint is Parquet, which cuts an interval to milliseconds: rows it
// would change are not kept, and the frame goes on reading them exactly.
TEST_F(ExportTest, NoCheckpointChangesAValue)
{
    const auto checkpoints = [&] {
        size_t count = 0;
        // The comparison adds 1 for a Parquet file and 0 for anything else.
        for (const auto& entry : fs::directory_iterator(path("Checkpoints")))
            count += entry.path().extension() == ".parquet";
        return count;
    };
    const std::string source = write("data.parquet", "SELECT 1 AS n");
    const CFlowDataFrame plain = fileFrame(source);
    engine.createLocalCheckpoint(plain, credentials);
    ASSERT_EQ(checkpoints(), 1u) << "a frame Parquet holds exactly is kept";

    // Has the id and source of the plain frame plus one added column, so the rows read below must
    // not come from the checkpoint kept for that one.
    const CFlowDataFrame intervals("F0000000-0000-4000-8000-00000000000F", "Read",
        CAnyFlowSource(CLocalFlowSource("R", source)),
        {CAnyTransform(CCustomColumnTransform("iv", CCastableType(), "INTERVAL '0.000123 seconds'", {}, "n"))});
    engine.createLocalCheckpoint(intervals, credentials);
    // Still the plain frame's checkpoint alone; the second call added none.
    EXPECT_EQ(checkpoints(), 1u);
    // 0.000123 seconds is 123 microseconds, less than one millisecond, so a value cut to
    // milliseconds would read 00:00:00 here.
    EXPECT_EQ(rowsOf(intervals), (Table{{"n", "iv"}, {{"1", "00:00:00.000123"}}}));
}

} // namespace
