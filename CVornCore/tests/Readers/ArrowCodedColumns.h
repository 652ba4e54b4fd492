#pragma once
// A column coded by a dictionary of many values, as apache-arrow's writer
// codes every text column (a column of names or codes is then a dictionary
// of nearly as many values as rows), and the same values as a plain column:
// the tests read the two as one table, and the benchmarks time them.
//
// Each file holds the row number "id" (BIGINT) and the coded column "value":
// row r names value (r * 7919) mod `distinct` of the dictionary, which
// spreads every piece of rows over the whole dictionary; every 13th row is
// NULL by the bitmap, as is one run of 2,048 rows from row 4,096 (a whole
// piece as DuckDB takes them), and the dictionary's value 3 is NULL itself.

#include "ArrowIpcFixture.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace cvorn::testing {

struct CodedColumn {
    enum class Values { texts, largeTexts, integers };
    int64_t rows = 0;
    int64_t distinct = 0;     // the dictionary's values; 7919 must not divide it
    int64_t rowsPerBatch = 0; // 0: one batch
    Values values = Values::texts;
    int32_t indexBits = 32;
    bool indexSigned = true;
    // A stream (else a file) that sends a new dictionary before each batch,
    // its values named anew ("b2 v17"), which replaces the one before.
    bool newDictionaryEachBatch = false;
};

struct CodedColumnFiles {
    std::string coded; // the values coded by their dictionary
    std::string plain; // the same values, each row its own
};

namespace codedcolumn {

inline bool rowIsNull(int64_t row) { return row % 13 == 5 || (row >= 4096 && row < 4096 + 2048); }
inline int64_t indexOf(int64_t row, int64_t distinct) { return row * 7919 % distinct; }
inline bool valueIsNull(int64_t index) { return index == 3; }

// The text of value `index` of the dictionary sent before batch `batch`:
// lengths of 7 to 19 bytes, some beyond ASCII.
inline std::string text(int64_t index, int64_t batch, bool renamed)
{
    std::string out = (renamed ? "b" + std::to_string(batch) + " " : std::string()) + "v" + std::to_string(index);
    out.append(size_t(index % 7), index % 5 == 0 ? 'x' : 'y');
    if (index % 11 == 0)
        out += "\xC3\xA9"; // é
    return out;
}

inline int64_t integer(int64_t index, int64_t batch) { return index * 1000 + 7 - batch; }

// A validity bitmap of `count` values from `first`, with `isNull`.
template <class IsNull>
std::string bitmap(int64_t first, int64_t count, IsNull isNull)
{
    std::string out(size_t((count + 7) / 8), '\0');
    for (int64_t i = 0; i < count; ++i)
        if (!isNull(first + i))
            out[size_t(i / 8)] = char(out[size_t(i / 8)] | (1 << (i % 8)));
    return out;
}

template <class T>
void append(std::string& out, T value)
{
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// Texts (32- or 64-bit offsets) or 64-bit integers, `count` of them, the
// i-th value being value(i) unless null(i): their node's nulls and buffers.
template <class Value, class IsNull>
std::pair<int64_t, std::vector<std::string>> column(
    CodedColumn::Values kind, int64_t count, Value value, IsNull isNull)
{
    int64_t nulls = 0;
    for (int64_t i = 0; i < count; ++i)
        nulls += isNull(i) ? 1 : 0;
    std::vector<std::string> buffers{bitmap(0, count, isNull)};
    if (kind == CodedColumn::Values::integers) {
        std::string numbers;
        numbers.reserve(size_t(count) * 8);
        for (int64_t i = 0; i < count; ++i)
            append<int64_t>(numbers, isNull(i) ? 0 : value(i).second);
        buffers.push_back(std::move(numbers));
        return {nulls, buffers};
    }
    const bool wide = kind == CodedColumn::Values::largeTexts;
    std::string offsets;
    std::string data;
    offsets.reserve(size_t(count + 1) * (wide ? 8 : 4));
    for (int64_t i = 0; i <= count; ++i) {
        wide ? append<int64_t>(offsets, int64_t(data.size())) : append<int32_t>(offsets, int32_t(data.size()));
        if (i < count && !isNull(i))
            data += value(i).first;
    }
    buffers.push_back(std::move(offsets));
    buffers.push_back(std::move(data));
    return {nulls, buffers};
}

} // namespace codedcolumn

inline CodedColumnFiles codedColumnFiles(const CodedColumn& shape)
{
    using namespace codedcolumn;
    namespace ipc = cvorn::testing::ipc;
    const auto tag = shape.values == CodedColumn::Values::integers ? ipc::Int
        : shape.values == CodedColumn::Values::largeTexts         ? ipc::LargeUtf8
                                                                   : ipc::Utf8;
    ipc::Field value = shape.values == CodedColumn::Values::integers ? ipc::integer("value", 64) : ipc::field("value", tag);
    ipc::Field coded = value;
    coded.dictionary = 0;
    coded.indexBits = shape.indexBits;
    coded.indexSigned = shape.indexSigned;
    const std::vector<ipc::Field> plainFields{ipc::integer("id", 64), value};
    const std::vector<ipc::Field> codedFields{ipc::integer("id", 64), coded};

    const int64_t perBatch = shape.rowsPerBatch > 0 ? shape.rowsPerBatch : std::max<int64_t>(shape.rows, 1);
    const auto valueAt = [&](int64_t index, int64_t batch) {
        const bool renamed = shape.newDictionaryEachBatch;
        return std::pair{text(index, batch, renamed), integer(index, renamed ? batch : 0)};
    };
    std::vector<std::string> dictionaries, codedBatches, plainBatches;
    const auto dictionary = [&](int64_t batch) {
        auto [nulls, buffers] = column(
            shape.values, shape.distinct, [&](int64_t i) { return valueAt(i, batch); }, valueIsNull);
        return ipc::dictionaryBatch(0, ipc::Batch{shape.distinct, {{shape.distinct, nulls}}, std::move(buffers)});
    };
    for (int64_t first = 0, batch = 0; first < shape.rows || batch == 0; first += perBatch, ++batch) {
        const int64_t count = std::min(perBatch, shape.rows - first);
        std::string ids;
        ids.reserve(size_t(count) * 8);
        for (int64_t i = 0; i < count; ++i)
            append<int64_t>(ids, first + i);
        // The indices, and the plain values they stand for.
        std::string indices;
        indices.reserve(size_t(count) * size_t(shape.indexBits / 8));
        for (int64_t i = 0; i < count; ++i) {
            const uint64_t index = rowIsNull(first + i) ? 0 : uint64_t(indexOf(first + i, shape.distinct));
            indices.append(reinterpret_cast<const char*>(&index), size_t(shape.indexBits / 8));
        }
        const std::string validity = bitmap(first, count, rowIsNull);
        int64_t rowNulls = 0;
        for (int64_t i = 0; i < count; ++i)
            rowNulls += rowIsNull(first + i) ? 1 : 0;
        if (shape.newDictionaryEachBatch || batch == 0)
            dictionaries.push_back(dictionary(batch));
        codedBatches.push_back(ipc::recordBatch(ipc::Batch{count, {{count, 0}, {count, rowNulls}}, {"", ids, validity, indices}}));
        auto [plainNulls, plainBuffers] = column(
            shape.values, count,
            [&](int64_t i) { return valueAt(indexOf(first + i, shape.distinct), batch); },
            [&](int64_t i) { return rowIsNull(first + i) || valueIsNull(indexOf(first + i, shape.distinct)); });
        std::vector<std::string> buffers{"", std::move(ids)};
        for (std::string& each : plainBuffers)
            buffers.push_back(std::move(each));
        plainBatches.push_back(ipc::recordBatch(ipc::Batch{count, {{count, 0}, {count, plainNulls}}, std::move(buffers)}));
        if (count == shape.rows - first)
            break;
    }
    CodedColumnFiles out;
    if (shape.newDictionaryEachBatch) {
        std::vector<std::string> messages{ipc::schema(codedFields)};
        for (size_t b = 0; b < codedBatches.size(); ++b) {
            messages.push_back(std::move(dictionaries[b]));
            messages.push_back(std::move(codedBatches[b]));
        }
        out.coded = ipc::stream(messages);
        std::vector<std::string> plainMessages{ipc::schema(plainFields)};
        for (std::string& each : plainBatches)
            plainMessages.push_back(std::move(each));
        out.plain = ipc::stream(plainMessages);
    } else {
        out.coded = ipc::file(codedFields, dictionaries, codedBatches);
        out.plain = ipc::file(plainFields, {}, plainBatches);
    }
    return out;
}

} // namespace cvorn::testing
