// Columns coded by dictionaries of many values: read back exactly, as the
// plain column of the same values reads, NULLs where the rows or the
// dictionary hold them; and each piece of rows DuckDB converts carries only
// the dictionary values its rows name (DuckDB converts a piece's whole
// dictionary, and the whole dictionary with every piece made a read grow
// with the square of its rows).

#include "ArrowCodedColumns.h"
#include "ArrowRowsCompared.h"

#include "CVornCore/Readers/ArrowIPCReader.h"

#include <gtest/gtest.h>

#include <set>
#include <string_view>

using namespace cvorn;
using cvorn::testing::CodedColumn;
using cvorn::testing::CodedColumnFiles;
using cvorn::testing::codedColumnFiles;
namespace codedcolumn = cvorn::testing::codedcolumn;

namespace {

std::shared_ptr<const IPCBytes> held(const std::string& bytes)
{
    return IPCBytes::hold(std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

struct DictionaryCase {
    const char* name;
    CodedColumn shape;
    int64_t window = ArrowIPCReader::windowBytes;
};

void PrintTo(const DictionaryCase& c, std::ostream* out) { *out << c.name; }

class LargeDictionaries : public ::testing::TestWithParam<DictionaryCase> {};

// The NULLs the plain column of `shape` holds.
int64_t expectedNulls(const CodedColumn& shape)
{
    int64_t nulls = 0;
    for (int64_t row = 0; row < shape.rows; ++row)
        nulls += codedcolumn::rowIsNull(row) || codedcolumn::valueIsNull(codedcolumn::indexOf(row, shape.distinct)) ? 1 : 0;
    return nulls;
}

} // namespace

// Both files read through their row sources and set side by side, row by
// row: no row differs, in its id or its value.
TEST_P(LargeDictionaries, ReadAsThePlainColumnOfTheSameValues)
{
    const DictionaryCase& c = GetParam();
    const CodedColumnFiles files = codedColumnFiles(c.shape);
    const std::string type = c.shape.values == CodedColumn::Values::integers ? "BIGINT" : "VARCHAR";
    EXPECT_EQ(cvorn::testing::codedAgainstPlain(held(files.coded), held(files.plain), c.window),
        (cvorn::testing::Table{{"rows", "differing", "nulls", "coded_type", "plain_type"},
            {{std::to_string(c.shape.rows), "0", std::to_string(expectedNulls(c.shape)), type, type}}}));
}

INSTANTIATE_TEST_SUITE_P(Shapes, LargeDictionaries,
    ::testing::Values(
        // Half as many texts as rows, in one batch read as one window.
        DictionaryCase{"TextsInOneBatch", {300000, 150000, 0}},
        // The same in windows of about 256 KiB, which start inside pieces.
        DictionaryCase{"TextsInWindows", {300000, 150000, 0}, int64_t(256) << 10},
        DictionaryCase{"LargeTextsByUnsigned16BitIndices",
            {200000, 60000, 50000, CodedColumn::Values::largeTexts, 16, false}},
        DictionaryCase{"TextsBySigned16BitIndices", {100000, 30000, 0, CodedColumn::Values::texts, 16, true}},
        DictionaryCase{"TextsByUnsigned64BitIndices", {60000, 20000, 0, CodedColumn::Values::texts, 64, false}},
        // A stream whose every batch brings a dictionary of its own.
        DictionaryCase{"IntegersOfANewDictionaryEachBatch",
            {120000, 40000, 30000, CodedColumn::Values::integers, 32, true, true}},
        DictionaryCase{"TextsOfANewDictionaryEachBatch", {90000, 25000, 30000, CodedColumn::Values::texts, 32, true, true}}),
    [](const auto& row) { return std::string(row.param.name); });

namespace {

// The text at `position` of a 32-bit text array (offset 0).
std::string_view textAt(const ArrowArray& texts, int64_t position)
{
    const auto* offsets = static_cast<const int32_t*>(texts.buffers[1]);
    return {static_cast<const char*>(texts.buffers[2]) + offsets[position], size_t(offsets[position + 1] - offsets[position])};
}

bool isSet(const void* bitmap, int64_t bit)
{
    return !bitmap || (static_cast<const uint8_t*>(bitmap)[bit / 8] >> (bit % 8) & 1) != 0;
}

} // namespace

// A piece of 2,048 rows (starting inside a byte of the bitmap) of a column
// whose dictionary is longer than the piece holds a dictionary of only the
// values its rows name, in the dictionary's order, and every row its value
// or NULL, its nulls counted; a dictionary no longer than the piece is
// shared as it was read.
TEST(ArrowDictionaryPieces, HoldOnlyTheValuesTheirRowsName)
{
    const int64_t distinct = 5000;
    const CodedColumnFiles files = codedColumnFiles({10000, distinct, 0});
    ArrowIPCReader reader(held(files.coded));
    auto window = std::make_shared<ArrowArrayOwner>();
    ASSERT_TRUE(reader.next(window->resetAndGet()));
    const int64_t start = 3001; // its last thousand rows NULL by the run
    const int64_t length = 2048;
    ArrowArrayOwner piece;
    reader.exportRows(window, start, length, piece.resetAndGet());
    ASSERT_EQ(piece->length, length);
    ASSERT_EQ(piece->n_children, 2);
    const ArrowArray& ids = *piece->children[0];
    EXPECT_EQ(static_cast<const int64_t*>(ids.buffers[1])[ids.offset], start);
    const ArrowArray& values = *piece->children[1];
    ASSERT_NE(values.dictionary, nullptr);

    std::set<int64_t> named;
    int64_t nulls = 0;
    for (int64_t row = start; row < start + length; ++row) {
        if (codedcolumn::rowIsNull(row))
            ++nulls;
        else
            named.insert(codedcolumn::indexOf(row, distinct));
    }
    ASSERT_GT(named.size(), 1000u);
    ASSERT_LT(int64_t(named.size()), length);
    ASSERT_EQ(values.dictionary->length, int64_t(named.size())) << "the whole dictionary holds " << distinct;
    EXPECT_EQ(values.null_count, nulls);
    const auto* indices = static_cast<const int32_t*>(values.buffers[1]);
    int64_t previous = -1;
    for (int64_t i = 0; i < values.dictionary->length; ++i) {
        const int64_t index = *std::next(named.begin(), i);
        EXPECT_GT(index, previous) << "in the dictionary's order";
        previous = index;
        if (!codedcolumn::valueIsNull(index)) {
            EXPECT_EQ(textAt(*values.dictionary, i), codedcolumn::text(index, 0, false));
        }
    }
    for (int64_t i = 0; i < length; ++i) {
        const int64_t row = start + i;
        ASSERT_EQ(isSet(values.buffers[0], values.offset + i), !codedcolumn::rowIsNull(row)) << "row " << row;
        if (codedcolumn::rowIsNull(row))
            continue;
        const int32_t index = indices[values.offset + i];
        ASSERT_GE(index, 0);
        ASSERT_LT(index, values.dictionary->length);
        EXPECT_EQ(isSet(values.dictionary->buffers[0], index), !codedcolumn::valueIsNull(codedcolumn::indexOf(row, distinct)));
        if (!codedcolumn::valueIsNull(codedcolumn::indexOf(row, distinct))) {
            EXPECT_EQ(textAt(*values.dictionary, index), codedcolumn::text(codedcolumn::indexOf(row, distinct), 0, false))
                << "row " << row;
        }
    }

    // A dictionary of 2,000 values and a piece of 2,048 rows: shared.
    const CodedColumnFiles few = codedColumnFiles({10000, 2000, 0});
    ArrowIPCReader fewReader(held(few.coded));
    auto fewWindow = std::make_shared<ArrowArrayOwner>();
    ASSERT_TRUE(fewReader.next(fewWindow->resetAndGet()));
    ArrowArrayOwner fewPiece;
    fewReader.exportRows(fewWindow, start, length, fewPiece.resetAndGet());
    EXPECT_EQ(fewPiece->children[1]->dictionary, (*fewWindow)->children[1]->dictionary);
    EXPECT_EQ(fewPiece->children[1]->offset, start);
}
