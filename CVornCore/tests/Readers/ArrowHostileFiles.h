#pragma once
// Arrow inputs made to break a reader, each small: the tests read them, and
// the Arrow fuzzer starts from them (ArrowFuzzSeedsTests checks that its
// seeds are these very bytes, and writes them anew when asked).

#include "ArrowIpcFixture.h"
#include "DeclaredFileBytes.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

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

// Bytes that declare more than they hold: what a sparse file is. `bytes`
// come first, and `size` is the whole file's (zeros after the bytes, up to
// `tail`, the file's last bytes).
struct Declared {
    std::string bytes;
    uint64_t size = 0;
    std::string tail;
};

// Where a buffer of a batch lies in its body: the batch's metadata names it,
// whether or not the bytes are there.
struct DeclaredBuffer {
    int64_t offset = 0;
    int64_t length = 0;
};

// A stream of `fields` and one batch of `rows` rows, its nodes and buffers
// as given, whose body of `bodyLength` bytes begins with `bodyStart` and is
// otherwise left to the file's size (zeros), then the end-of-stream marker.
inline Declared declaredBatch(const std::vector<Field>& fields, int64_t rows, const std::vector<Node>& nodes,
    const std::vector<DeclaredBuffer>& buffers, int64_t bodyLength, const std::string& bodyStart = {},
    std::optional<int8_t> codec = std::nullopt)
{
    std::vector<uint8_t> rawNodes(nodes.size() * 16);
    for (size_t i = 0; i < nodes.size(); ++i) {
        std::memcpy(rawNodes.data() + i * 16, &nodes[i].length, 8);
        std::memcpy(rawNodes.data() + i * 16 + 8, &nodes[i].nulls, 8);
    }
    std::vector<uint8_t> rawBuffers(buffers.size() * 16);
    for (size_t i = 0; i < buffers.size(); ++i) {
        std::memcpy(rawBuffers.data() + i * 16, &buffers[i].offset, 8);
        std::memcpy(rawBuffers.data() + i * 16 + 8, &buffers[i].length, 8);
    }
    auto table = std::make_unique<fb::Table>();
    table->scalar<int64_t>(slot::recordBatch::length, rows);
    table->offset(slot::recordBatch::nodes, std::make_unique<fb::StructVector>(rawNodes, nodes.size(), 8));
    table->offset(slot::recordBatch::buffers, std::make_unique<fb::StructVector>(rawBuffers, buffers.size(), 8));
    if (codec) {
        auto compression = std::make_unique<fb::Table>();
        compression->scalar<int8_t>(slot::bodyCompression::codec, *codec).scalar<int8_t>(slot::bodyCompression::method, 0);
        table->offset(slot::recordBatch::compression, std::move(compression));
    }
    Declared out;
    out.bytes = schema(fields) + message(cvorn::arrowipc::MessageHeader::recordBatch, std::move(table), "", 4, bodyLength);
    out.bytes += bodyStart;
    out.tail = std::string("\xFF\xFF\xFF\xFF\0\0\0\0", 8);
    out.size = uint64_t(out.bytes.size() - bodyStart.size()) + uint64_t(bodyLength) + out.tail.size();
    return out;
}

// One 64-bit integer column "n" of `rows` rows in one batch (every value 0,
// a body of 8 bytes a row): a batch of gigabytes in a file of a few bytes.
inline Declared largeIntegerBatch(int64_t rows)
{
    return declaredBatch({integer("n", 64)}, rows, {{rows, 0}}, {{0, 0}, {0, rows * 8}}, rows * 8);
}

// One row of a large binary column "b" whose one value is `bytes` long: no
// window of fewer rows reads less.
inline Declared largeValue(int64_t bytes)
{
    const std::string offsets = ipc::bytes(std::vector<int64_t>{0, bytes});
    return declaredBatch({field("b", LargeBinary)}, 1, {{1, 0}}, {{0, 0}, {0, 16}, {16, bytes}}, 16 + bytes, offsets);
}

// One row of a 64-bit column "n" whose values buffer is compressed and
// `bytes` long: a compressed buffer is read whole.
inline Declared largeCompressedBuffer(int64_t bytes)
{
    return declaredBatch({integer("n", 64)}, 1, {{1, 0}}, {{0, 0}, {0, bytes}}, bytes, {}, int8_t(1));
}

// `declared` written as a sparse file at `path`: its bytes, a hole of zeros
// the disk does not hold, its tail. False when it cannot be written.
inline bool writeSparse(const std::string& path, const Declared& declared)
{
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (descriptor < 0)
        return false;
    const bool written = ::pwrite(descriptor, declared.bytes.data(), declared.bytes.size(), 0) == ssize_t(declared.bytes.size())
        && ::pwrite(descriptor, declared.tail.data(), declared.tail.size(), off_t(declared.size - declared.tail.size()))
            == ssize_t(declared.tail.size());
    return ::close(descriptor) == 0 && written;
}

// The file as a seed of the Arrow fuzzer, which reads it as a file of the
// size it declares (DeclaredFileBytes.h): its bytes, its tail, the tail's
// length, the size and the mark.
inline std::string declaredSeed(const Declared& declared)
{
    const uint64_t tailLength = declared.tail.size();
    std::string out = declared.bytes + declared.tail;
    out.append(reinterpret_cast<const char*>(&tailLength), 8);
    out.append(reinterpret_cast<const char*>(&declared.size), 8);
    return out + std::string(cvorn::fuzzing::declaredMark);
}

} // namespace cvorn::testing::hostile
