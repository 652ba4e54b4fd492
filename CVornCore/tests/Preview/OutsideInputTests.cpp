// Frames over files and expressions as a hostile project or data file brings
// them: file names DuckDB would read as patterns or cannot spell, files that
// nest deeper than DuckDB's schema detection recurses, headers holding NUL
// bytes, custom columns that make more columns than they name, values that
// are not UTF-8. Each opens, or fails with the engine's own error; none
// crashes or shows another file's rows.

#include "CVornCore/Preview/CPreviewEngine.h"
#include "CVornCore/Records/CCustomColumnTransform.h"
#include "CVornCore/Records/CFilterTransform.h"
#include "CVornCore/Records/CUnionedFrameFlowSource.h"

#include "Support/PreviewTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace cvorn;
using namespace cvorn::testing;
namespace fs = std::filesystem;

namespace {

class OutsideInput : public DataFolderTest {
protected:
    CPreviewEngine engine{"", ""}; // replaced in SetUp, once the folder exists

    void SetUp() override
    {
        DataFolderTest::SetUp();
        fs::create_directories(path("Checkpoints"));
        engine = CPreviewEngine("", path("Checkpoints"));
    }

    // The failure's code, or "success" when the preview succeeds.
    std::string previewCode(const CFlowDataFrame& frame) const
    {
        auto outcome = engine.previewFrame(frame, 100, CExternalCredentials{});
        return outcome.isSuccess() ? "success" : GetOutcomeError(outcome).code;
    }
};

CFlowDataFrame frameOf(const CFlowDataFramePtr& frame) { return *frame; }

// --- A custom column that DuckDB expands into several columns.

struct ExpandingExpression {
    const char* name;
    const char* expression;
    const char* code;
};

class CustomColumnsThatExpand : public OutsideInput, public ::testing::WithParamInterface<ExpandingExpression> {};

TEST_P(CustomColumnsThatExpand, FailWithAnErrorInsteadOfBeingReadAsOtherColumns)
{
    const std::string file = write("numbers.parquet", "SELECT 1 AS a, 'x' AS b, 2.5 AS c");
    const CFlowDataFrame frame = frameOf(localFrame(file,
        {CAnyTransform(CCustomColumnTransform("new", CCastableType(), GetParam().expression, {}, std::nullopt))}));

    std::string failure;
    const Table table = previewTable(engine, frame, &failure);
    EXPECT_EQ(failure.substr(0, failure.find(':')), GetParam().code) << table;

    auto arrow = engine.previewFrameAsArrow(frame, 100, CExternalCredentials{}, false);
    ASSERT_FALSE(arrow.isSuccess());
    EXPECT_EQ(GetOutcomeError(arrow).code, GetParam().code);
    auto schema = engine.getSchema(frame, CExternalCredentials{});
    ASSERT_FALSE(schema.isSuccess()) << schema.getValue()->items().size() << " columns";
    EXPECT_EQ(GetOutcomeError(schema).code, GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(Cases, CustomColumnsThatExpand,
    ::testing::Values(
        // A line comment ended by a carriage return, as DuckDB ends it.
        ExpandingExpression{"CommentEndedByCarriageReturn", "\"a\" --\r, \"b\", \"c\"", "error.query.invalid_expression"},
        ExpandingExpression{"ColumnsStar", "COLUMNS(*)", "error.query.failed"},
        ExpandingExpression{"Star", "*", "error.query.failed"},
        ExpandingExpression{"ColumnsStarInAnExpression", "COLUMNS(*)::VARCHAR || 'x'", "error.query.failed"}),
    [](const ::testing::TestParamInfo<ExpandingExpression>& row) { return std::string(row.param.name); });

// --- Deeply nested JSON.

struct NestedJson {
    const char* name;
    const char* file;
    int depth;
    // Whether the file opens (the deep part as JSON text) or fails to parse.
    bool opens;
};

class DeeplyNestedJson : public OutsideInput, public ::testing::WithParamInterface<NestedJson> {};

TEST_P(DeeplyNestedJson, OpensWithTheDeepPartAsJsonTextOrFailsToParse)
{
    const std::string nested = std::string(size_t(GetParam().depth), '[') + "1" + std::string(size_t(GetParam().depth), ']');
    const std::string record = "{\"id\": 1, \"text\": \"[[[{{\", \"deep\": " + nested + "}\n";
    std::string file = writeText(GetParam().file, record);
    if (file.ends_with(".gz") || file.ends_with(".zst"))
        file = write(GetParam().file, "SELECT " + quoteLiteral(record) + " AS line",
            std::string("FORMAT csv, HEADER false, QUOTE '', COMPRESSION ") + (file.ends_with(".gz") ? "gzip" : "zstd"));
    const CFlowDataFrame frame = frameOf(localFrame(file));

    std::string failure;
    const Table table = previewTable(engine, frame, &failure);
    if (!GetParam().opens) {
        EXPECT_EQ(failure.substr(0, failure.find(':')), "error.file.parse_failed") << failure;
        return;
    }
    ASSERT_EQ(failure, "");
    EXPECT_EQ(table.columns, (std::vector<std::string>{"id", "text", "deep"}));
    ASSERT_EQ(table.rows.size(), 1u);
    EXPECT_EQ(table.rows[0][1], "[[[{{");
    // The levels below the typed ones are JSON text (VARCHAR through the C
    // API), which the cell's text quotes inside its lists.
    const size_t lists = 15;
    const size_t inner = size_t(GetParam().depth) - lists;
    EXPECT_EQ(table.rows[0][2],
        std::string(lists, '[') + "'" + std::string(inner, '[') + "1" + std::string(inner, ']') + "'" + std::string(lists, ']'));
    const std::vector<std::string> types = schemaTypes(engine, frame);
    ASSERT_EQ(types.size(), 3u);
    std::string bounded = "VARCHAR";
    for (size_t level = 0; level < lists; ++level)
        bounded += "[]";
    EXPECT_EQ(types[2], bounded);
}

INSTANTIATE_TEST_SUITE_P(Cases, DeeplyNestedJson,
    ::testing::Values(NestedJson{"Json", "deep.json", 50000, false}, NestedJson{"JsonLines", "deep.jsonl", 50000, false},
        NestedJson{"GzippedJsonLines", "deep.jsonl.gz", 50000, false}, NestedJson{"ZstdJson", "deep.json.zst", 50000, false},
        NestedJson{"NoExtension", "deep", 50000, false},
        NestedJson{"ReadableDepth", "nested.json", 900, true}),
    [](const ::testing::TestParamInfo<NestedJson>& row) { return std::string(row.param.name); });

// A file found readable is not scanned again while it stays as it was; a
// new version of it is.
TEST_F(OutsideInput, AJsonFileThatBecomesTooDeepIsRefusedOnceItChanged)
{
    const std::string file = writeText("grows.jsonl", "{\"id\": 1, \"deep\": [[1]]}\n");
    const CFlowDataFrame frame = frameOf(localFrame(file));
    ASSERT_EQ(previewCode(frame), "success");
    ASSERT_EQ(previewCode(frame), "success");

    const std::string nested = std::string(50000, '[') + "1" + std::string(50000, ']');
    writeText("grows.jsonl", "{\"id\": 1, \"deep\": " + nested + "}\n");
    EXPECT_EQ(previewCode(frame), "error.file.parse_failed");
}

// --- File names.

TEST_F(OutsideInput, AFileNameWithPatternCharactersIsThatOneFile)
{
    const std::string bracketed = writeText("part[1].csv", "n,file\n1,bracketed\n");
    const std::string plain = writeText("part1.csv", "n,file\n2,plain\n");
    const CFlowDataFramePtr first = localFrame(bracketed, {}, frameIdA);
    const CFlowDataFramePtr second = localFrame(plain, {}, frameIdB);
    const CFlowDataFrame both = frameOf(frameOver(CAnyFlowSource(CUnionedFrameFlowSource("U", first, second,
                                                      {{"n", "n", "n"}, {"file", "file", "file"}})),
        {}, frameIdC));

    EXPECT_EQ(previewTable(engine, both), (Table{{"n", "file"}, {{"1", "bracketed"}, {"2", "plain"}}}));
}

TEST_F(OutsideInput, FileNamesDuckDBWouldReadAsPatternsOpen)
{
    const std::vector<std::string> names = {"report*.csv", "q?.csv", "a[b].csv", "[x]", "x]y[.csv", "back\\slash[1].csv",
        "back\\slash.csv", "**.csv"};
    // Neighbours the patterns would match.
    writeText("report-old.csv", "n\n-1\n");
    writeText("qx.csv", "n\n-1\n");
    writeText("ab.csv", "n\n-1\n");
    for (size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        const std::string file = writeText(names[i], "n\n" + std::to_string(i) + "\n");
        const CFlowDataFrame frame = frameOf(localFrame(file));
        EXPECT_EQ(previewTable(engine, frame), (Table{{"n"}, {{std::to_string(i)}}}));
        auto shape = engine.getFrameShape(frame, CExternalCredentials{});
        ASSERT_TRUE(shape.isSuccess()) << GetOutcomeError(shape).message;
        EXPECT_EQ(shape.getValue().nRows, 1);
    }
}

TEST_F(OutsideInput, AFileWhoseNameIsNotUtf8Opens)
{
    // Linux file names are bytes: Latin-1 "café" and a lone continuation byte.
    for (const std::string& name : {std::string("caf\xE9.csv"), std::string("x\x80y.parquet")}) {
        SCOPED_TRACE(name);
        const std::string file = name.ends_with(".csv") ? writeText(name, "n\n7\n") : path(name);
        if (name.ends_with(".parquet"))
            fs::copy_file(write("seven.parquet", "SELECT 7 AS n"), file);
        EXPECT_EQ(previewTable(engine, frameOf(localFrame(file))), (Table{{"n"}, {{"7"}}}));
    }
}

// --- Contents.

TEST_F(OutsideInput, ACsvHeaderWithANulByteReadsAsDuckDBReadsIt)
{
    // DuckDB names the column by its text up to the NUL.
    const std::string file = writeText("nul.csv", std::string("a\0b,c\n1,2\n", 10));
    EXPECT_EQ(previewTable(engine, frameOf(localFrame(file))), (Table{{"a", "c"}, {{"1", "2"}}}));
}

// A header whose names are cut at a NUL byte to nothing, or to a name
// another column has, under a frame with a step (its query names every
// column of the file): each column gets a name of its own, as DuckDB names
// a header's missing and repeated names, and the frame reads.
struct NulHeader {
    const char* name;
    std::string header;
    std::vector<std::string> columns;
};

class CsvHeadersWithNulBytes : public OutsideInput, public ::testing::WithParamInterface<NulHeader> {};

TEST_P(CsvHeadersWithNulBytes, ReadWithANameForEveryColumn)
{
    const std::string file = writeText("nul.csv", GetParam().header + "\n1,2\n");
    std::string failure;
    const Table table = previewTable(engine,
        frameOf(localFrame(file, {CAnyTransform(CCustomColumnTransform("n", CCastableType(), "7", {}, std::nullopt))})),
        &failure);
    EXPECT_EQ(failure, "");
    std::vector<std::string> columns{"n"}; // the new column comes first
    columns.insert(columns.end(), GetParam().columns.begin(), GetParam().columns.end());
    EXPECT_EQ(table, (Table{columns, {{"7", "1", "2"}}}));
}

INSTANTIATE_TEST_SUITE_P(Cases, CsvHeadersWithNulBytes,
    ::testing::Values(NulHeader{"OnlyNulBytes", std::string("\0\0,c", 4), {"column0", "c"}},
        NulHeader{"SecondOnlyNulBytes", std::string("c,\0", 3), {"c", "column1"}},
        NulHeader{"CutToTheSameName", std::string("a\0b,a\0c", 7), {"a", "a_1"}},
        NulHeader{"CutToAnotherColumnsName", std::string("a,a\0b", 5), {"a", "a_1"}}),
    [](const ::testing::TestParamInfo<NulHeader>& row) { return std::string(row.param.name); });

TEST_F(OutsideInput, AFilterValueThatIsNotUtf8FailsWithTheEnginesError)
{
    const std::string file = writeText("names.csv", "name\nanna\n");
    const CFlowDataFrame frame = frameOf(localFrame(file,
        {CAnyTransform(CFilterTransform({CFilterRule{"name", 0, {CAnyDBValue(std::string("caf\xE9"))}}}))}));

    auto outcome = engine.previewFrame(frame, 10, CExternalCredentials{});
    ASSERT_FALSE(outcome.isSuccess());
    EXPECT_EQ(GetOutcomeError(outcome).code, "error.query.invalid_step");
    EXPECT_NE(GetOutcomeError(outcome).message.find("UTF-8"), std::string::npos) << GetOutcomeError(outcome).message;
}

} // namespace
