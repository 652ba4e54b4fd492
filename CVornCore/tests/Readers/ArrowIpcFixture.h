#pragma once
// Arrow IPC streams for the tests, written message by message from the
// format's own tables (Schema.fbs, Message.fbs): a test states each field's
// type, each batch's nodes and buffers exactly, so it can hold what no
// writer of ours makes (views, run-end encoding, unions, big-endian data)
// and the damage a reader must refuse.

#include "Arrow/FlatBufferBuilder.h"
#include "Arrow/ArrowIPCFormat.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace cvorn::testing::ipc {

namespace fb = cvorn::flatbuffers;
namespace slot = cvorn::arrowipc::slot;

// The Type union's tags, the reader's own.
using Tag = cvorn::arrowipc::TypeTag;
using enum cvorn::arrowipc::TypeTag;

struct Field {
    std::string name;
    Tag tag = Null;
    // Fills the type's own table (bit widths, units, precision…).
    std::function<void(fb::Table&)> type;
    std::vector<Field> children;
    // Dictionary-encoded under this id, with indices of `indexBits` bits.
    std::optional<int64_t> dictionary;
    bool nullable = true;
    int32_t indexBits = 32;
    bool indexSigned = true;
};

inline Field field(std::string name, Tag tag, std::function<void(fb::Table&)> type = {}, std::vector<Field> children = {})
{
    return Field{std::move(name), tag, std::move(type), std::move(children), std::nullopt, true, 32, true};
}
inline Field integer(std::string name, int32_t bits = 32, bool isSigned = true)
{
    return field(std::move(name), Int, [=](fb::Table& t) {
        t.scalar<int32_t>(slot::intType::bitWidth, bits).scalar<uint8_t>(slot::intType::isSigned, isSigned ? 1 : 0);
    });
}
inline Field text(std::string name) { return field(std::move(name), Utf8); }
inline Field decimal(std::string name, int32_t precision, int32_t scale, int32_t bits)
{
    return field(std::move(name), Decimal,
        [=](fb::Table& t) {
            t.scalar<int32_t>(slot::decimal::precision, precision)
                .scalar<int32_t>(slot::decimal::scale, scale)
                .scalar<int32_t>(slot::decimal::bitWidth, bits);
        });
}
// Sparse (mode 0) or dense (mode 1), the children's type ids in order.
inline Field unionOf(std::string name, int16_t mode, std::vector<int32_t> typeIds, std::vector<Field> children)
{
    return field(std::move(name), Union, [=](fb::Table& t) {
        std::vector<uint8_t> bytes(typeIds.size() * 4);
        std::memcpy(bytes.data(), typeIds.data(), bytes.size());
        t.scalar<int16_t>(slot::unionType::mode, mode)
            .offset(slot::unionType::typeIds, std::make_unique<fb::StructVector>(bytes, typeIds.size(), 4));
    }, std::move(children));
}
// A type whose table holds its unit alone (date, interval, duration) or
// first (floating point's precision).
inline Field withUnit(std::string name, Tag tag, int16_t unit)
{
    return field(std::move(name), tag, [=](fb::Table& t) { t.scalar<int16_t>(slot::unitOnly::unit, unit); });
}

inline fb::NodePtr fieldTable(const Field& f)
{
    auto table = std::make_unique<fb::Table>();
    table->offset(slot::field::name, std::make_unique<fb::String>(f.name));
    table->scalar<uint8_t>(slot::field::nullable, f.nullable ? 1 : 0);
    table->scalar<uint8_t>(slot::field::typeType, uint8_t(f.tag));
    auto type = std::make_unique<fb::Table>();
    if (f.type)
        f.type(*type);
    table->offset(slot::field::type, std::move(type));
    if (f.dictionary) {
        auto encoding = std::make_unique<fb::Table>();
        encoding->scalar<int64_t>(slot::dictionaryEncoding::id, *f.dictionary);
        auto index = std::make_unique<fb::Table>();
        index->scalar<int32_t>(slot::intType::bitWidth, f.indexBits)
            .scalar<uint8_t>(slot::intType::isSigned, f.indexSigned ? 1 : 0);
        encoding->offset(slot::dictionaryEncoding::indexType, std::move(index));
        table->offset(slot::field::dictionary, std::move(encoding));
    }
    auto children = std::make_unique<fb::Vector>();
    for (const Field& child : f.children)
        children->add(fieldTable(child));
    table->offset(slot::field::children, std::move(children));
    return table;
}

// A message: the 0xFFFFFFFF continuation, the metadata's length, the
// metadata padded to 8 bytes, the body (which may declare itself longer
// than the bytes given: `declaredBody`, for a body a sparse file holds).
inline std::string message(cvorn::arrowipc::MessageHeader headerType, fb::NodePtr header, const std::string& body,
    int16_t version = 4, std::optional<int64_t> declaredBody = std::nullopt)
{
    fb::Table table;
    table.scalar<int16_t>(slot::message::version, version);
    table.scalar<uint8_t>(slot::message::headerType, uint8_t(headerType));
    table.offset(slot::message::header, std::move(header));
    table.scalar<int64_t>(slot::message::bodyLength, declaredBody.value_or(int64_t(body.size())));
    std::vector<uint8_t> metadata = fb::finish(table);
    while (metadata.size() % 8 != 0)
        metadata.push_back(0);
    std::string out("\xFF\xFF\xFF\xFF", 4);
    const auto length = int32_t(metadata.size());
    out.append(reinterpret_cast<const char*>(&length), 4);
    out.append(metadata.begin(), metadata.end());
    return out + body;
}

inline fb::NodePtr fieldVector(const std::vector<Field>& fields)
{
    auto list = std::make_unique<fb::Vector>();
    for (const Field& f : fields)
        list->add(fieldTable(f));
    return list;
}

// A Schema table whose fields are the vector `fields`.
inline fb::NodePtr schemaTable(fb::NodePtr fields, bool bigEndian = false)
{
    auto table = std::make_unique<fb::Table>();
    table->scalar<int16_t>(slot::schema::endianness, bigEndian ? 1 : 0);
    table->offset(slot::schema::fields, std::move(fields));
    return table;
}

inline std::string schemaOf(fb::NodePtr fields, bool bigEndian = false)
{
    return message(cvorn::arrowipc::MessageHeader::schema, schemaTable(std::move(fields), bigEndian), "");
}

inline std::string schema(const std::vector<Field>& fields, bool bigEndian = false)
{
    return schemaOf(fieldVector(fields), bigEndian);
}

// A vector of `count` offsets that all point to the one `element`: what no
// writer makes, but FlatBuffers allows (a table shared by many parents).
class Repeated final : public fb::Node {
public:
    Repeated(fb::NodePtr element, uint32_t count)
        : m_element(std::move(element))
        , m_count(count)
    {
    }
    size_t write(std::vector<uint8_t>& out) const override
    {
        fb::pad(out, 4);
        const size_t at = out.size();
        out.resize(out.size() + 4 + 4 * size_t(m_count));
        std::memcpy(out.data() + at, &m_count, 4);
        const size_t target = m_element->write(out);
        for (uint32_t i = 0; i < m_count; ++i)
            fb::patchOffset(out, at + 4 + 4 * size_t(i), target);
        return at;
    }

private:
    fb::NodePtr m_element;
    uint32_t m_count;
};

// The bytes of `values`, as a buffer.
template <class T>
std::string bytes(const std::vector<T>& values)
{
    return std::string(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(T));
}
// A validity bitmap: true for a value, false for NULL.
inline std::string bits(const std::vector<bool>& set)
{
    std::string out((set.size() + 7) / 8, '\0');
    for (size_t i = 0; i < set.size(); ++i)
        if (set[i])
            out[i / 8] = char(out[i / 8] | (1 << (i % 8)));
    return out;
}

struct Node {
    int64_t length;
    int64_t nulls = 0;
};

// One record batch: its rows, its field nodes and buffers in the format's
// order, and the variadic buffer counts of its view columns.
struct Batch {
    int64_t length = 0;
    std::vector<Node> nodes;
    std::vector<std::string> buffers;
    std::vector<int64_t> variadicCounts;
    // The compression of its buffers: 0 LZ4 frame, 1 Zstandard (each buffer
    // then begins with its inflated length).
    std::optional<int8_t> codec;
};

inline fb::NodePtr recordBatchTable(const Batch& batch, std::string& body)
{
    std::vector<int64_t> nodes;
    for (const Node& node : batch.nodes) {
        nodes.push_back(node.length);
        nodes.push_back(node.nulls);
    }
    std::vector<int64_t> buffers;
    for (const std::string& buffer : batch.buffers) {
        buffers.push_back(int64_t(body.size()));
        buffers.push_back(int64_t(buffer.size()));
        body += buffer;
        body.append((8 - body.size() % 8) % 8, '\0');
    }
    const auto vector = [](const std::vector<int64_t>& values) {
        std::vector<uint8_t> raw(values.size() * 8);
        if (!values.empty())
            std::memcpy(raw.data(), values.data(), raw.size());
        return raw;
    };
    auto table = std::make_unique<fb::Table>();
    table->scalar<int64_t>(slot::recordBatch::length, batch.length);
    table->offset(slot::recordBatch::nodes, std::make_unique<fb::StructVector>(vector(nodes), nodes.size() / 2, 8));
    table->offset(slot::recordBatch::buffers, std::make_unique<fb::StructVector>(vector(buffers), buffers.size() / 2, 8));
    if (batch.codec) {
        auto compression = std::make_unique<fb::Table>();
        compression->scalar<int8_t>(slot::bodyCompression::codec, *batch.codec).scalar<int8_t>(slot::bodyCompression::method, 0);
        table->offset(slot::recordBatch::compression, std::move(compression));
    }
    if (!batch.variadicCounts.empty())
        table->offset(slot::recordBatch::variadicBufferCounts,
            std::make_unique<fb::StructVector>(vector(batch.variadicCounts), batch.variadicCounts.size(), 8));
    return table;
}

inline std::string recordBatch(const Batch& batch, int16_t version = 4)
{
    std::string body;
    fb::NodePtr table = recordBatchTable(batch, body);
    return message(cvorn::arrowipc::MessageHeader::recordBatch, std::move(table), body, version);
}

inline std::string dictionaryBatch(int64_t id, const Batch& values)
{
    std::string body;
    auto table = std::make_unique<fb::Table>();
    table->scalar<int64_t>(slot::dictionaryBatch::id, id);
    table->offset(slot::dictionaryBatch::data, recordBatchTable(values, body));
    table->scalar<uint8_t>(slot::dictionaryBatch::isDelta, 0);
    return message(cvorn::arrowipc::MessageHeader::dictionaryBatch, std::move(table), body);
}

// The messages as one stream, with its end marker.
inline std::string stream(const std::vector<std::string>& messages)
{
    std::string out;
    for (const std::string& each : messages)
        out += each;
    return out + std::string("\xFF\xFF\xFF\xFF\0\0\0\0", 8);
}

// Where a message lies in a file, as its footer lists it.
struct Block {
    int64_t offset = 0;
    int32_t metadataLength = 0; // the prefix and the padded metadata
    int64_t bodyLength = 0;
};

// An Arrow file: the magic, the schema, the dictionary and record batch
// messages, and the footer listing their blocks, which `editBlocks` may
// change (to list a block twice, say).
inline std::string file(const std::vector<Field>& fields, const std::vector<std::string>& dictionaries,
    const std::vector<std::string>& batches,
    const std::function<void(std::vector<Block>& dictionaryBlocks, std::vector<Block>& batchBlocks)>& editBlocks = {})
{
    std::string out("ARROW1\0\0", 8);
    out += schema(fields);
    const auto place = [&out](const std::vector<std::string>& messages) {
        std::vector<Block> blocks;
        for (const std::string& each : messages) {
            int32_t metadata = 0;
            std::memcpy(&metadata, each.data() + 4, 4);
            blocks.push_back(Block{int64_t(out.size()), 8 + metadata, int64_t(each.size()) - 8 - metadata});
            out += each;
        }
        return blocks;
    };
    std::vector<Block> dictionaryBlocks = place(dictionaries);
    std::vector<Block> batchBlocks = place(batches);
    if (editBlocks)
        editBlocks(dictionaryBlocks, batchBlocks);
    const auto blockVector = [](const std::vector<Block>& blocks) {
        std::vector<uint8_t> raw(blocks.size() * 24, 0);
        for (size_t i = 0; i < blocks.size(); ++i) {
            std::memcpy(raw.data() + i * 24, &blocks[i].offset, 8);
            std::memcpy(raw.data() + i * 24 + 8, &blocks[i].metadataLength, 4);
            std::memcpy(raw.data() + i * 24 + 16, &blocks[i].bodyLength, 8);
        }
        return std::make_unique<fb::StructVector>(raw, blocks.size(), 8);
    };
    fb::Table footer;
    footer.scalar<int16_t>(slot::footer::version, 4);
    footer.offset(slot::footer::schema, schemaTable(fieldVector(fields)));
    footer.offset(slot::footer::dictionaries, blockVector(dictionaryBlocks));
    footer.offset(slot::footer::recordBatches, blockVector(batchBlocks));
    const std::vector<uint8_t> footerBytes = fb::finish(footer);
    out.append(footerBytes.begin(), footerBytes.end());
    const auto footerLength = int32_t(footerBytes.size());
    out.append(reinterpret_cast<const char*>(&footerLength), 4);
    return out + "ARROW1";
}

} // namespace cvorn::testing::ipc
