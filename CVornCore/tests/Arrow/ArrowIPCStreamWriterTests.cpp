/*
 * Runs SQL results and hand-built Arrow C structs through the IPC stream writer and reads the
 * bytes back with a separate test reader, comparing cells as text. The first two tests reach the
 * writer through the preview engine; the later ones construct it from a schema, which the
 * `ArrowSchema` must describe as a struct of columns. For a direct stream the order is
 * constructor, `writeBatch`, then `finish`, which hands over the bytes. The refusal tests expect
 * an `EngineError` either from the constructor, for a format, or from `writeBatch`, for a batch of
 * another shape.
 */
#include "CVornCore/Arrow/ArrowIPCStreamWriter.h"
#include "CVornCore/Preview/CPreviewEngine.h"

#include "Support/IpcTestReader.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace cvorn;

namespace {

std::vector<uint8_t> ipcOf(const std::string& sql, int64_t limit = 100000)
{
    CPreviewEngine engine("", "");
    // `limit` caps the rows previewed; its default of 100000 is far above the 3000 rows used here,
    // so no test result is cut.
    auto outcome = engine.previewQueryAsArrowIPC({"", sql, {}}, limit);
    EXPECT_TRUE(outcome.isSuccess()) << GetOutcomeError(outcome).message;
    // `EXPECT_TRUE` records the failure but does not leave the function, and gtest's `ASSERT`
    // macros can't be used in a function that returns a value. Without this return the next line
    // would ask a failed outcome for its value.
    if (!outcome.isSuccess())
        return {};
    const CArrowIPCResult* result = outcome.getValue().get();
    // The bytes are copied out because `result` is a borrowed pointer into `outcome`, which ends
    // with this function.
    return std::vector<uint8_t>(result->data, result->data + result->size);
}

// NULLs fall on every third `name` and every fourth `pair`, so the two columns' validity bits
// differ. `ORDER BY i` makes a row's index equal its `id`, which the expected rows rely on. The
// 'é' in `name` takes two bytes, so lengths counted in characters would give wrong text.
const char* mixedColumns = R"(
    SELECT i::INTEGER AS id,
           CASE WHEN i % 3 = 0 THEN NULL ELSE 'név ' || i END AS name,
           (i * 1.25)::DECIMAL(10,2) AS amount,
           DATE '2024-01-01' + i::INTEGER AS day,
           TIMESTAMP '2024-01-01 00:00:00' + to_seconds(i) AS at,
           CASE WHEN i % 4 = 0 THEN NULL ELSE [i, i + 1] END AS pair,
           {'a': i, 'b': 'x' || i} AS s,
           (CASE WHEN i % 2 = 0 THEN 'red' ELSE 'blue' END)::ENUM('red', 'blue') AS colour,
           i % 2 = 0 AS even
    FROM range(3000) t(i) ORDER BY i)";

} // namespace

TEST(ArrowIPCStreamWriter, WritesEveryColumnKindAcrossBatchesAndReadsBackCellByCell)
{
    const ipctest::Stream stream = ipctest::readStream(ipcOf(mixedColumns));
    ASSERT_EQ(stream.fields.size(), 9u);
    EXPECT_EQ(stream.fields[0].name, "id");
    EXPECT_EQ(stream.fields[1].name, "name");
    EXPECT_EQ(stream.fields[7].name, "colour");
    EXPECT_TRUE(stream.fields[7].dictionaryId.has_value());
    EXPECT_EQ(stream.recordBatches, 2); // 2048 + 952 rows
    EXPECT_EQ(stream.dictionaryBatches, 2);
    // Must stop the test on failure: the cells below are read at index 2999 without a bounds
    // check.
    ASSERT_EQ(stream.columns[0].size(), 3000u);

    struct Row {
        size_t row;
        std::vector<std::string> cells;
    };
    // Row 2049 is the second row of the second batch, so it shows that values continue correctly
    // past the boundary at 2048. There 2049 % 3 = 0 gives a NULL name, 2049 * 1.25 = 2561.25 reads
    // as 256125e-2, and the day is 19723 + 2049 = 21772 days since 1970. Timestamps are
    // microseconds since 1970.
    const std::vector<Row> expected = {
        {0, {"0", "NULL", "0e-2", "19723", "1704067200000000", "NULL", "{a: 0, b: x0}", "red", "true"}},
        {1, {"1", "név 1", "125e-2", "19724", "1704067201000000", "[1, 2]", "{a: 1, b: x1}", "blue", "false"}},
        {2049, {"2049", "NULL", "256125e-2", "21772", "1704069249000000", "[2049, 2050]", "{a: 2049, b: x2049}",
                   "blue", "false"}},
        {2999, {"2999", "név 2999", "374875e-2", "22722", "1704070199000000", "[2999, 3000]", "{a: 2999, b: x2999}",
                   "blue", "false"}},
    };
    for (const Row& row : expected) {
        SCOPED_TRACE("row " + std::to_string(row.row));
        for (size_t c = 0; c < row.cells.size(); ++c)
            EXPECT_EQ(stream.columns[c][row.row], row.cells[c]) << "column " << stream.fields[c].name;
    }
}

TEST(ArrowIPCStreamWriter, AnEmptyResultIsASchemaAndTheEndMarker)
{
    const std::vector<uint8_t> bytes = ipcOf("SELECT 1 AS one, 'x' AS two WHERE false");
    const ipctest::Stream stream = ipctest::readStream(bytes);
    ASSERT_EQ(stream.fields.size(), 2u);
    EXPECT_EQ(stream.recordBatches, 0);
    // The last eight bytes are the end-of-stream marker.
    ASSERT_GE(bytes.size(), 8u);
    // Four 0xFF bytes are the continuation marker and the four zeros a metadata length of 0, which
    // ends an Arrow stream.
    const std::vector<uint8_t> tail(bytes.end() - 8, bytes.end());
    EXPECT_EQ(tail, (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}));
}

namespace {

// A hand-made record batch: an int32 column and a string column, both
// sliced (non-zero offsets), the first with a NULL.
struct SlicedBatch {
    int32_t ints[6] = {10, 11, 12, 13, 14, 15};
    uint8_t intValidity[1] = {0b11110111}; // row 3 is NULL
    int32_t offsets[5] = {0, 1, 3, 6, 10};
    char text[11] = "abbcccdddd";
    const void* intBuffers[2] = {intValidity, ints};
    const void* textBuffers[3] = {nullptr, offsets, text};
    ArrowArray intArray{};
    ArrowArray textArray{};
    ArrowArray* children[2] = {&intArray, &textArray};
    ArrowArray batch{};

    ArrowSchema intSchema{};
    ArrowSchema textSchema{};
    ArrowSchema* schemaChildren[2] = {&intSchema, &textSchema};
    ArrowSchema schema{};

    SlicedBatch()
    {
        // Offset 2 and length 3 select 12, 13 and 14; bit 3 of the validity byte is clear, so the
        // middle one is NULL.
        intArray = ArrowArray{3, 1, 2, 2, 0, intBuffers, nullptr, nullptr, nullptr, nullptr}; // rows 2..4
        // Offset 1 applies to the offsets buffer, not to the text: entries 1, 3, 6, 10 bound "bb",
        // "ccc" and "dddd", and the leading "a" is left out.
        textArray = ArrowArray{3, 0, 1, 3, 0, textBuffers, nullptr, nullptr, nullptr, nullptr}; // rows 1..3
        batch = ArrowArray{3, 0, 0, 1, 2, nullptr, children, nullptr, nullptr, nullptr};
        intSchema = ArrowSchema{"i", "n", nullptr, ARROW_FLAG_NULLABLE, 0, nullptr, nullptr, nullptr, nullptr};
        textSchema = ArrowSchema{"u", "t", nullptr, ARROW_FLAG_NULLABLE, 0, nullptr, nullptr, nullptr, nullptr};
        schema = ArrowSchema{"+s", "", nullptr, 0, 2, schemaChildren, nullptr, nullptr, nullptr};
    }
};

} // namespace

TEST(ArrowIPCStreamWriter, CompactsSlicedArraysAndRecountsNulls)
{
    SlicedBatch input;
    ArrowIPCStreamWriter writer(input.schema);
    writer.writeBatch(input.batch);
    const ipctest::Stream stream = ipctest::readStream(writer.finish());
    ASSERT_EQ(stream.columns.size(), 2u);
    // The NULL moves from source row 3 to output row 1, so the validity bits have to shift with
    // the values.
    EXPECT_EQ(stream.columns[0], (std::vector<std::string>{"12", "NULL", "14"}));
    EXPECT_EQ(stream.columns[1], (std::vector<std::string>{"bb", "ccc", "dddd"}));
}

TEST(ArrowIPCStreamWriter, RefusesFormatsItCannotWrite)
{
    // In order: a string view, a dense union, a run-end encoded array, a decimal without a scale,
    // a fixed width that is no number, and a letter that names no Arrow format.
    for (const char* format : {"vu", "+ud:0,1", "+r", "d:5", "w:x", "q"}) {
        SCOPED_TRACE(format);
        ArrowSchema column{format, "c", nullptr, 0, 0, nullptr, nullptr, nullptr, nullptr};
        ArrowSchema* children[1] = {&column};
        ArrowSchema schema{"+s", "", nullptr, 0, 1, children, nullptr, nullptr, nullptr};
        EXPECT_THROW(ArrowIPCStreamWriter{schema}, EngineError);
    }
    ArrowSchema notAStruct{"i", "", nullptr, 0, 0, nullptr, nullptr, nullptr, nullptr};
    EXPECT_THROW(ArrowIPCStreamWriter{notAStruct}, EngineError);
}

TEST(ArrowIPCStreamWriter, RefusesABatchThatDoesNotMatchTheSchema)
{
    SlicedBatch input;
    ArrowIPCStreamWriter writer(input.schema);
    // A shallow copy sharing the same children; only the count differs, one column against the
    // schema's two.
    ArrowArray oneColumn = input.batch;
    oneColumn.n_children = 1;
    EXPECT_THROW(writer.writeBatch(oneColumn), EngineError);
}
