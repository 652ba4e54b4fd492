#pragma once
// Arrow inputs made to break a reader, each small: the tests read them, and
// the Arrow fuzzer starts from them (ArrowFuzzSeedsTests checks that its
// seeds are these very bytes, and writes them anew when asked).

#include "ArrowIpcFixture.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace cvorn::testing::hostile {

using namespace cvorn::testing::ipc;

// The little-endian bytes of `value`'s lowest `bits` bits.
inline std::string lowBytes(uint64_t value, int32_t bits)
{
    std::string out(size_t(bits / 8), '\0');
    std::memcpy(out.data(), &value, out.size());
    return out;
}

// A column "d" coded by the dictionary of the texts "a" and "b", its indices
// of `bits` bits (signed or not) 1 and then `index`.
// With `secondNull`, the second row is null by the bitmap, though the
// batch's count of nulls says none.
inline std::string dictionaryIndices(int32_t bits, bool isSigned, uint64_t index, bool secondNull = false)
{
    Field coded = text("d");
    coded.dictionary = 0;
    coded.indexBits = bits;
    coded.indexSigned = isSigned;
    return stream({schema({coded}), dictionaryBatch(0, Batch{2, {{2, 0}}, {"", bytes(std::vector<int32_t>{0, 1, 2}), "ab"}}),
        recordBatch(Batch{2, {{2, 0}}, {secondNull ? ipc::bits({true, false}) : "", lowBytes(1, bits) + lowBytes(index, bits)}})});
}

// A file of one batch of an integer column "i" whose footer lists that
// batch `count` times.
inline std::string repeatedBlocks(size_t count)
{
    return file({integer("i")}, {}, {recordBatch(Batch{2, {{2, 0}}, {"", bytes(std::vector<int32_t>{7, 8})}})},
        [count](std::vector<Block>&, std::vector<Block>& batches) { batches.assign(count, batches.front()); });
}

// A file of two batches whose footer lists the second as starting inside
// the first.
inline std::string overlappingBlocks()
{
    const std::string batch = recordBatch(Batch{2, {{2, 0}}, {"", bytes(std::vector<int32_t>{7, 8})}});
    return file({integer("i")}, {}, {batch, batch}, [](std::vector<Block>&, std::vector<Block>& batches) {
        batches[1].offset = batches[0].offset + 8;
    });
}

// A struct field "s" whose `fanout` children are one shared table, nested
// `depth` levels: a few hundred bytes that name fanout^depth fields.
inline fb::NodePtr sharedStruct(int depth, uint32_t fanout, const std::string& name = "s")
{
    if (depth == 0)
        return fieldTable(integer(name));
    auto table = std::make_unique<fb::Table>();
    table->offset(slot::field::name, std::make_unique<fb::String>(name));
    table->scalar<uint8_t>(slot::field::nullable, 1).scalar<uint8_t>(slot::field::typeType, uint8_t(Struct));
    table->offset(slot::field::type, std::make_unique<fb::Table>());
    table->offset(slot::field::children, std::make_unique<Repeated>(sharedStruct(depth - 1, fanout, name), fanout));
    return table;
}

// A stream whose schema's fields are one shared table.
inline std::string sharedFields(fb::NodePtr field, uint32_t count)
{
    return stream({schemaOf(std::make_unique<Repeated>(std::move(field), count))});
}

// A stream whose one integer field "m" has custom metadata that names one
// key/value pair (the key "k", a value of `valueBytes` bytes) `count` times:
// a pair of a megabyte named thousands of times is a file of about one.
inline std::string repeatedMetadata(size_t valueBytes, uint32_t count)
{
    auto pair = std::make_unique<fb::Table>();
    pair->offset(slot::keyValue::key, std::make_unique<fb::String>("k"));
    pair->offset(slot::keyValue::value, std::make_unique<fb::String>(std::string(valueBytes, 'v')));
    auto table = std::make_unique<fb::Table>();
    table->offset(slot::field::name, std::make_unique<fb::String>("m"));
    table->scalar<uint8_t>(slot::field::nullable, 1).scalar<uint8_t>(slot::field::typeType, uint8_t(Int));
    auto type = std::make_unique<fb::Table>();
    type->scalar<int32_t>(slot::intType::bitWidth, 32).scalar<uint8_t>(slot::intType::isSigned, 1);
    table->offset(slot::field::type, std::move(type));
    table->offset(slot::field::customMetadata, std::make_unique<Repeated>(std::move(pair), count));
    auto fields = std::make_unique<fb::Vector>();
    fields->add(std::move(table));
    return stream({schemaOf(std::move(fields))});
}

// A Zstandard batch of one 64-bit column "n" of `rows` rows whose values
// buffer declares `declared` bytes inflated but holds `frame`.
inline std::string compressedValues(int64_t rows, int64_t declared, const std::string& frame, size_t columns = 1)
{
    std::vector<Field> fields;
    std::vector<Node> nodes;
    std::vector<std::string> buffers;
    for (size_t c = 0; c < columns; ++c) {
        fields.push_back(integer("n" + std::to_string(c), 64));
        nodes.push_back({rows, 0});
        buffers.push_back("");
        buffers.push_back(bytes(std::vector<int64_t>{declared}) + frame);
    }
    Batch batch{rows, nodes, buffers, {}, int8_t(1)};
    return stream({schema(fields), recordBatch(batch)});
}

// `count` text views that all name the one `data` buffer whole.
inline std::string viewsOfOneBuffer(int64_t count, const std::string& data)
{
    std::string view(16, '\0');
    const auto size = int32_t(data.size());
    std::memcpy(view.data(), &size, 4);
    std::memcpy(view.data() + 4, data.data(), 4);
    std::string views;
    views.reserve(size_t(count) * 16);
    for (int64_t i = 0; i < count; ++i)
        views += view;
    return stream({schema({field("s", Utf8View)}), recordBatch(Batch{count, {{count, 0}}, {"", views, data}, {1}})});
}

} // namespace cvorn::testing::hostile
