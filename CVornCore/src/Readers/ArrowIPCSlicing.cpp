#include "ArrowIPCSlicing.h"

#include "ArrowIPCGathering.h"

#include "CVornCore/Readers/ArrowIPCReader.h"
#include "CVornCore/Sql/EngineFailure.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace cvorn::arrowipc {

namespace {

// What a piece points into: the window, and what was made for the piece
// (its columns' own dictionaries and indices).
struct Piece {
    std::shared_ptr<const ArrowArrayOwner> batch;
    std::shared_ptr<const BatchData> made;
    std::vector<ArrowArray> columns;
    std::vector<ArrowArray*> pointers;
    const void* validity = nullptr;
};

void releaseColumn(ArrowArray* array) { array->release = nullptr; }

void releasePiece(ArrowArray* array)
{
    delete static_cast<Piece*>(array->private_data);
    array->release = nullptr;
}

// The nulls among the rows a column's offset and length select (DuckDB
// reads some columns' validity only when the count says there are nulls).
int64_t nullsIn(const ArrowArray& column)
{
    if (column.n_buffers == 0)
        return column.length; // the null type
    const auto* bits = static_cast<const uint8_t*>(column.buffers[0]);
    if (!bits || column.null_count == 0)
        return 0;
    int64_t nulls = 0;
    for (int64_t row = column.offset; row < column.offset + column.length; ++row)
        nulls += isValid(bits, row) ? 0 : 1;
    return nulls;
}

// Whether the texts or binaries at `positions` of `values` hold more bytes
// than a piece may make (BatchArrays' bound, with room for their offsets):
// summed only for a dictionary whose values together hold more.
bool tooLargeToGather(const Field& field, const ArrowArray& values, const std::vector<int64_t>& positions)
{
    if (field.layout != Layout::binary32 && field.layout != Layout::binary64)
        return false;
    const bool wide = field.layout == Layout::binary64;
    const auto offset = [&](int64_t i) {
        return wide ? static_cast<const int64_t*>(values.buffers[1])[i]
                    : int64_t(static_cast<const int32_t*>(values.buffers[1])[i]);
    };
    const int64_t bound = ArrowIPCReader::maximumExpandedBatch / 2;
    if (offset(values.length) - offset(0) <= bound)
        return false;
    int64_t total = 0;
    for (const int64_t position : positions)
        total += offset(position + 1) - offset(position);
    return total > bound;
}

// The piece `column` (of the dictionary-coded `field`: its offset and
// length select the piece's rows) with a dictionary of only the values its
// rows name, in the dictionary's order (an ordered dictionary stays
// ordered), its indices numbered anew from 0 at its first row. A new index
// is never larger than the one it replaces, so it fits the same type.
// Nothing where those values would take more room than a piece may make:
// the piece then keeps the whole dictionary, as it was read.
std::optional<ArrowArray> withOwnDictionary(BatchArrays& made, const Field& field, const ArrowArray& column)
{
    const ArrowArray& dictionary = *column.dictionary;
    const void* bits = column.buffers[0];
    // Each row that holds a value, as its index (below 2^31: a dictionary
    // is a batch) above its place in the piece, so that one sort orders
    // them by index.
    std::vector<uint64_t> named;
    named.reserve(size_t(column.length));
    for (int64_t i = 0; i < column.length; ++i) {
        const int64_t row = column.offset + i;
        if (isValid(bits, row))
            named.push_back(uint64_t(dictionaryIndex(column, field, row)) << 32 | uint64_t(i));
    }
    std::sort(named.begin(), named.end());
    std::vector<int64_t> positions;
    for (const uint64_t each : named) {
        const auto index = int64_t(each >> 32);
        if (positions.empty() || positions.back() != index)
            positions.push_back(index);
    }
    if (tooLargeToGather(*field.values, dictionary, positions))
        return std::nullopt;
    // Rows without a value keep index 0 (DuckDB reads none behind a null).
    uint8_t* indices = made.owned(column.length * field.byteWidth);
    int64_t renumbered = -1;
    int64_t previous = -1;
    for (const uint64_t each : named) {
        const auto index = int64_t(each >> 32);
        if (index != previous)
            ++renumbered;
        previous = index;
        uint8_t* at = indices + int64_t(each & 0xFFFFFFFFu) * field.byteWidth;
        switch (field.byteWidth) {
        case 1: *at = uint8_t(renumbered); break;
        case 2: { const auto value = uint16_t(renumbered); std::memcpy(at, &value, 2); break; }
        case 4: { const auto value = uint32_t(renumbered); std::memcpy(at, &value, 4); break; }
        default: { const auto value = uint64_t(renumbered); std::memcpy(at, &value, 8); break; }
        }
    }
    int64_t nulls = 0;
    const void* validity = bits
        ? made.bitmapOf(column.length, [&](int64_t i) { return !isValid(bits, column.offset + i); }, nulls)
        : nullptr;
    ArrowArray& array = made.newArray(column.length, nulls, {validity, indices});
    array.dictionary = made.take(*field.values, dictionary, positions, 0);
    return array;
}

} // namespace

void exportRows(const std::vector<Field>& fields, std::shared_ptr<const ArrowArrayOwner> batch, int64_t start,
    int64_t length, ArrowArray* out)
{
    const ArrowArray& window = *batch->get();
    if (window.n_children != int64_t(fields.size()) || start < 0 || length < 0 || start + length > window.length)
        throw EngineFailure(errorcode::internalError, "A piece of an Arrow batch lies outside it");
    auto piece = std::make_unique<Piece>();
    piece->batch = std::move(batch);
    piece->columns.reserve(fields.size());
    std::optional<BatchArrays> made;
    for (size_t i = 0; i < fields.size(); ++i) {
        ArrowArray column = *window.children[i];
        column.offset += start;
        column.length = length;
        column.null_count = nullsIn(column);
        if (column.dictionary && column.dictionary->length > length && fields[i].values) {
            if (!made)
                made.emplace();
            if (const std::optional<ArrowArray> own = withOwnDictionary(*made, fields[i], column))
                column = *own;
        }
        column.release = releaseColumn;
        column.private_data = nullptr;
        piece->columns.push_back(column);
    }
    if (made)
        piece->made = made->data();
    for (ArrowArray& column : piece->columns)
        piece->pointers.push_back(&column);
    *out = ArrowArray{};
    out->length = length;
    out->null_count = 0;
    out->n_buffers = 1;
    out->buffers = &piece->validity;
    out->n_children = int64_t(piece->pointers.size());
    out->children = piece->pointers.empty() ? nullptr : piece->pointers.data();
    out->private_data = piece.release();
    out->release = releasePiece;
}

} // namespace cvorn::arrowipc
