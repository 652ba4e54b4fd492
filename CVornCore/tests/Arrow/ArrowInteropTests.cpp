// Our Arrow bytes checked by an independent reader, and Arrow files written
// by another writer read as sources: the apache-arrow package under Node
// (scripts/install-deps fetches it into .deps/node). A missing Node or
// package fails these tests; they never skip.

#include "CVornCore/Records/CUserProvidedQuerySource.h"
#include "CVornCore/Export/CExportEngine.h"
#include "CVornCore/Preview/CPreviewEngine.h"

#include "CVornCore/Readers/ArrowIPCReader.h"
#include "CVornCore/Sql/EngineFailure.h"

#include "Support/ChildProcess.h"
#include "Readers/ArrowRowsCompared.h"
#include "Support/PreviewTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

using namespace cvorn;
namespace fs = std::filesystem;

namespace {

// Runs `node <script> <arguments>` with the package on its module path;
// returns the exit status and the output.
std::pair<int, std::string> node(const std::string& script, const std::string& arguments)
{
    const std::string command = "NODE_PATH='" VORN_NODE_MODULES "' '" VORN_NODE_EXECUTABLE "' '" VORN_NODE_SCRIPTS "/"
        + script + "' " + arguments + " 2>&1";
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return {-1, "node cannot be started"};
    char buffer[512];
    while (const size_t count = std::fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, count);
    const int status = ::pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

class ArrowInterop : public cvorn::testing::DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        ASSERT_TRUE(fs::exists(VORN_NODE_MODULES "/apache-arrow")) << "run scripts/install-deps: the apache-arrow package is missing";
        fs::create_directories(path("Checkpoints"));
        engine = CPreviewEngine("", path("Checkpoints"));
    }
    CPreviewEngine engine{"", ""};
};

TEST_F(ArrowInterop, ExportedFilesReadInTheIndependentReader)
{
    const CFlowDataFrame frame("E0000000-0000-4000-8000-00000000000E", "F",
        CAnyFlowSource(CUserProvidedQuerySource("Q",
            "SELECT * FROM (VALUES (1::INTEGER, 'héllo'::VARCHAR, 2.5::DOUBLE, TRUE, DATE '2024-02-29'), "
            "(NULL, NULL, NULL, NULL, NULL), (-3, '東京', -0.5, FALSE, DATE '1970-01-01')) t(i, s, d, b, dt) "
            "ORDER BY i NULLS LAST",
            {}, {})));
    const std::string file = path("ours.arrow");
    const CExportEngine exporter(&engine);
    const auto outcome = exporter.exportFrame(frame, CLocalExportConfig(file, ArrowIPCFormatConfig()), CExternalCredentials{});
    ASSERT_TRUE(outcome.isSuccess()) << GetOutcomeError(outcome).message;
    const std::string expected = writeText("expected.json",
        R"({"columns":[{"name":"i","type":"Int32"},{"name":"s","type":"Utf8"},{"name":"d","type":"Float64"},)"
        R"({"name":"b","type":"Bool"},{"name":"dt","type":"Date32<DAY>"}],)"
        // apache-arrow gives a date as its milliseconds since 1970.
        R"("rows":[["-3","東京","-0.5","false","0"],["1","héllo","2.5","true","1709164800000"],)"
        R"([null,null,null,null,null]]})");
    const auto [status, output] = node("check-arrow.cjs", "'" + file + "' '" + expected + "'");
    EXPECT_EQ(status, 0) << output;
}

// The types DuckDB writes into Arrow with a loss, checked in the other
// reader: 38-digit HUGEINT and UHUGEINT as decimals (UHUGEINT was a DOUBLE),
// also inside lists and structs, and an interval to the nanosecond.
TEST_F(ArrowInterop, WideIntegersAndIntervalsAreWrittenExactly)
{
    const CFlowDataFrame frame("E0000000-0000-4000-8000-00000000000E", "F",
        CAnyFlowSource(CUserProvidedQuerySource("Q",
            "SELECT * FROM (VALUES (-99999999999999999999999999999999999999::HUGEINT, "
            "99999999999999999999999999999999999999::UHUGEINT, "
            "INTERVAL '1 month 2 days 3 hours 0.000123 seconds', [1::HUGEINT, NULL], {'a': 5::UHUGEINT})) "
            "t(h, u, iv, l, s)",
            {}, {})));
    const std::string file = path("exact.arrow");
    const CExportEngine exporter(&engine);
    const auto outcome = exporter.exportFrame(frame, CLocalExportConfig(file, ArrowIPCFormatConfig()), CExternalCredentials{});
    ASSERT_TRUE(outcome.isSuccess()) << GetOutcomeError(outcome).message;
    const std::string expected = writeText("expected.json",
        R"({"columns":[{"name":"h","type":"Decimal[38e0]"},{"name":"u","type":"Decimal[38e0]"},)"
        R"({"name":"iv","type":"Interval<MONTH_DAY_NANO>"},{"name":"l","type":"List<Decimal[38e0]>"},)"
        R"({"name":"s","type":"Struct<{a:Decimal[38e0]}>"}],)"
        R"("rows":[["-99999999999999999999999999999999999999","99999999999999999999999999999999999999",)"
        R"("1 months 2 days 10800000123000 ns","[1,]","{\"a\": 5}"]]})");
    const auto [status, output] = node("check-arrow.cjs", "'" + file + "' '" + expected + "'");
    EXPECT_EQ(status, 0) << output;
}

// What an Arrow file cannot hold exactly fails the export with the column
// and what to do, and leaves no file.
TEST_F(ArrowInterop, ValuesArrowCannotHoldExactlyAreRefused)
{
    struct Case {
        const char* name;
        const char* select;
        const char* code;
        std::vector<std::string> says;
    };
    const std::vector<Case> cases = {
        {"TimeWithZone", "TIMETZ '12:34:56+05:30' AS t", "error.export.unsupported_column",
            {"TIME WITH TIME ZONE", "no offset from UTC", "Cast the column \"t\" to TIME or VARCHAR"}},
        {"Bits", "'0101'::BIT AS t", "error.export.unsupported_column", {"BIT", "Cast the column \"t\" to VARCHAR"}},
        {"AnyWidthInteger", "12::BIGNUM AS t", "error.export.unsupported_column", {"BIGNUM"}},
        {"Union", "union_value(k := 1) AS t", "error.export.unsupported_column", {"UNION"}},
        {"ZoneInsideAStruct", "{'at': TIMETZ '12:00:00+01'} AS t", "error.export.unsupported_column", {"TIME WITH TIME ZONE"}},
        {"BitsInsideAList", "['1'::BIT] AS t", "error.export.unsupported_column", {"BIT"}},
        // Said of the column by the error's code and details; DuckDB's text
        // (the message) holds the value.
        {"SmallestHugeint", "(-170141183460469231731687303715884105727)::HUGEINT - 1 AS t", "error.export.integer_too_wide",
            {"-170141183460469231731687303715884105728", "integer too wide in column 1"}},
        {"LargestUhugeint", "340282366920938463463374607431768211455::UHUGEINT AS t", "error.export.integer_too_wide",
            {"340282366920938463463374607431768211455", "integer too wide in column 1"}},
    };
    const CExportEngine exporter(&engine);
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const CFlowDataFrame frame("E0000000-0000-4000-8000-00000000000E", "F",
            CAnyFlowSource(CUserProvidedQuerySource("Q", std::string("SELECT 1 AS n, ") + testCase.select, {}, {})));
        const std::string file = path(std::string(testCase.name) + ".arrow");
        const auto outcome = exporter.exportFrame(frame, CLocalExportConfig(file, ArrowIPCFormatConfig()), CExternalCredentials{});
        ASSERT_FALSE(outcome.isSuccess());
        const CError error = GetOutcomeError(outcome);
        EXPECT_EQ(error.code, testCase.code) << error.message;
        for (const std::string& words : testCase.says)
            EXPECT_NE(error.message.find(words), std::string::npos) << error.message;
        EXPECT_FALSE(fs::exists(file));
    }
}

TEST_F(ArrowInterop, DamagedBytesFailTheIndependentReader)
{
    // The checker must fail on bad bytes, or the test above proves nothing.
    const std::string expected = writeText("expected.json", R"({"columns":[],"rows":[]})");
    const auto [status, output] = node("check-arrow.cjs", "'" + writeText("bad.arrow", "ARROW1\0\0garbage") + "' '" + expected + "'");
    EXPECT_NE(status, 0) << output;
}

TEST_F(ArrowInterop, FilesAndStreamsOfTheOtherWriterOpenAsSources)
{
    for (const char* framing : {"file", "stream"}) {
        SCOPED_TRACE(framing);
        const std::string file = path(std::string("theirs.") + (std::string(framing) == "file" ? "arrow" : "arrows"));
        const auto [status, output] = node("write-arrow.cjs", "'" + file + "' " + framing);
        ASSERT_EQ(status, 0) << output;
        const CFlowDataFrame frame(cvorn::testing::frameIdA, "F", CAnyFlowSource(CLocalFlowSource("S", file)));
        const cvorn::testing::Table rows = cvorn::testing::previewTable(engine, frame);
        EXPECT_EQ(rows, (cvorn::testing::Table{{"id", "amount", "name", "flag"},
                            {{"1", "1.5", "Zürich", "true"}, {"2", "-2.25", "NULL", "false"}, {"3", "0.0", "東京", "NULL"}}}));
    }
}

// A table written as one record batch (as a table made whole in memory is)
// is read a window of its rows at a time: every row, in order, while the
// reader may take three quarters of the file's size (read whole, the batch
// cost its size and more); and it opens as a source with all its rows.
TEST_F(ArrowInterop, AFileWrittenAsOneBatchIsReadAWindowAtATime)
{
    const std::string file = path("one batch.arrow");
    const int64_t rows = 4000000;
    const auto [status, output] = node("write-one-batch.cjs", "'" + file + "' " + std::to_string(rows));
    ASSERT_EQ(status, 0) << output;
    const uint64_t size = fs::file_size(file);
    const std::string answer = cvorn::testing::inChildWithMemory(size / 4 * 3, [&]() -> std::string {
        try {
            ArrowIPCReader reader(IPCBytes::openFile(file));
            int64_t read = 0;
            int windows = 0;
            for (;;) {
                ArrowArrayOwner batch;
                if (!reader.next(batch.resetAndGet()))
                    break;
                ++windows;
                const ArrowArray& ids = *batch->children[0];
                for (int64_t row = 0; row < ids.length; ++row, ++read) {
                    if (static_cast<const int32_t*>(ids.buffers[1])[ids.offset + row] != read)
                        return "row " + std::to_string(read) + " is out of order";
                }
            }
            return std::to_string(read) + (windows > 1 ? " rows in windows" : " rows at once");
        } catch (const EngineFailure& failure) {
            return failure.what();
        }
    });
    EXPECT_EQ(answer, "4000000 rows in windows");
    const CFlowDataFrame frame(cvorn::testing::frameIdA, "F", CAnyFlowSource(CLocalFlowSource("S", file)));
    const auto shape = engine.getFrameShape(frame, {});
    ASSERT_TRUE(shape.isSuccess()) << GetOutcomeError(shape).message;
    EXPECT_EQ(shape.getValue().nRows, rows);
}

// A table made from strings is written with its texts coded by a
// dictionary, of half a million names here: read back exactly as the same
// names written plain (NULLs and ids too), and opened as a source with
// every row, its first rows the plain file's.
TEST_F(ArrowInterop, NamesCodedByTheWritersDictionaryReadAsThePlainNames)
{
    const std::string coded = path("coded names.arrow");
    const std::string plain = path("plain names.arrow");
    const int64_t rows = 1000000;
    const auto [status, output] = node("write-coded-names.cjs", "'" + coded + "' '" + plain + "' " + std::to_string(rows));
    ASSERT_EQ(status, 0) << output;
    int64_t nulls = 0;
    for (int64_t row = 0; row < rows; ++row)
        nulls += row % 13 == 5 ? 1 : 0;
    EXPECT_EQ(cvorn::testing::codedAgainstPlain(IPCBytes::openFile(coded), IPCBytes::openFile(plain)),
        (cvorn::testing::Table{{"rows", "differing", "nulls", "coded_type", "plain_type"},
            {{std::to_string(rows), "0", std::to_string(nulls), "VARCHAR", "VARCHAR"}}}));
    const CFlowDataFrame codedFrame(cvorn::testing::frameIdA, "F", CAnyFlowSource(CLocalFlowSource("S", coded)));
    const CFlowDataFrame plainFrame(cvorn::testing::frameIdB, "G", CAnyFlowSource(CLocalFlowSource("T", plain)));
    const auto shape = engine.getFrameShape(codedFrame, {});
    ASSERT_TRUE(shape.isSuccess()) << GetOutcomeError(shape).message;
    EXPECT_EQ(shape.getValue().nRows, rows);
    EXPECT_EQ(cvorn::testing::previewTable(engine, codedFrame), cvorn::testing::previewTable(engine, plainFrame));
}

// A file that holds what DuckDB cannot (a struct without fields, which
// Arrow allows) fails in one sentence of a user's words; DuckDB's own stays
// the message, for the details.
TEST_F(ArrowInterop, AColumnOfStructsWithoutFieldsFailsSayingSo)
{
    const std::string file = path("empty-struct.arrow");
    const auto [status, output] = node("write-struct-without-fields.cjs", "'" + file + "'");
    ASSERT_EQ(status, 0) << output;
    const CFlowDataFrame frame(cvorn::testing::frameIdA, "F", CAnyFlowSource(CLocalFlowSource("S", file)));
    const auto preview = engine.previewFrame(frame, 10, {});
    ASSERT_FALSE(preview.isSuccess());
    const CError& error = GetOutcomeError(preview);
    EXPECT_EQ(error.code, errorcode::fileParseFailed);
    const EngineFailure failure(error);
    EXPECT_EQ(failure.detail("message"), "A column of this file is a struct without fields, which can't be read.");
    EXPECT_EQ(failure.detail("path"), file);
    EXPECT_NE(error.message.find("STRUCT with no fields"), std::string::npos) << error.message;
}

} // namespace
