/*
 * Bounds-checked reads over raw bytes carry the rest: a table view resolves FlatBuffers slots on
 * top of them, the schema message becomes a tree of fields, and that tree then steers how batch
 * bodies turn into text. Schema, dictionaries and record batches have to arrive in an order where
 * each finds what it refers to, because decoding looks up fields and dictionaries already stored.
 * Broken structure throws and ends the read, while a mismatch in counts or markers is recorded as
 * a test failure and reading goes on. Views and field types point into the caller's bytes, which
 * must outlive them.
 */
#pragma once
// An independent reader of Arrow IPC stream bytes for the tests: walks the
// messages and their FlatBuffers metadata by hand (vtables, offsets,
// vectors) and renders every cell as text, so a test can compare what the
// writer produced with what went in. Checks as it goes (alignment, bounds,
// framing) and fails the test on anything malformed.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace ipctest {

// A view without ownership. Metadata, body and single buffers each get their own view, so offsets
// count from the start of that part and the bounds check stops at its end, not at the end of the
// whole stream.
struct Bytes {
    const uint8_t* data = nullptr;
    size_t size = 0;

    template <class T>
    T read(size_t at) const
    {
        if (at + sizeof(T) > size)
            throw std::runtime_error("read past the end of a buffer");
        // Copied out instead of cast, since the address need not be aligned for T.
        T value;
        std::memcpy(&value, data + at, sizeof(T));
        return value;
    }
};

// One FlatBuffers table inside a message's metadata.
struct Table {
    Bytes buffer;
    size_t position = 0;

    // Returns the field's distance from the table start, or 0 when the field is absent. The table
    // begins with a signed distance back to its vtable, which holds two 16-bit sizes and then one
    // 16-bit entry per slot. Slot 3 therefore sits at byte 10; a vtable of 10 bytes ends after
    // slot 2, so slot 3 counts as absent.
    size_t fieldOffset(int slot) const
    {
        const size_t vtable = position - size_t(buffer.read<int32_t>(position));
        const auto vtableSize = buffer.read<uint16_t>(vtable);
        if (vtable % 2 != 0 || position % 4 != 0)
            throw std::runtime_error("misaligned table");
        const size_t entry = 4 + 2 * size_t(slot);
        if (entry + 2 > vtableSize)
            return 0;
        return buffer.read<uint16_t>(vtable + entry);
    }
    bool has(int slot) const { return fieldOffset(slot) != 0; }
    // FlatBuffers may leave out a field that holds its default, so absence is no error here and
    // yields the fallback.
    template <class T>
    T scalar(int slot, T fallback = T{}) const
    {
        const size_t offset = fieldOffset(slot);
        return offset ? buffer.read<T>(position + offset) : fallback;
    }
    // Follows a reference, whose stored distance counts from the place where it is stored. The
    // slot must be present: with an absent one the offset is 0 and the table's own vtable distance
    // would be taken for a reference. Callers test has() first where a field is optional.
    size_t target(int slot) const
    {
        const size_t at = position + fieldOffset(slot);
        return at + buffer.read<uint32_t>(at);
    }
    Table table(int slot) const { return Table{buffer, target(slot)}; }
    std::string string(int slot) const
    {
        if (!has(slot))
            return {};
        const size_t at = target(slot);
        const auto length = buffer.read<uint32_t>(at);
        // The length prefix takes 4 bytes and the characters follow it. The check is needed
        // because the string is built straight from the pointer, without going through read().
        if (at + 4 + length > buffer.size)
            throw std::runtime_error("string past the end");
        return std::string(reinterpret_cast<const char*>(buffer.data + at + 4), length);
    }
    std::vector<Table> tables(int slot) const
    {
        std::vector<Table> out;
        if (!has(slot))
            return out;
        const size_t at = target(slot);
        const auto count = buffer.read<uint32_t>(at);
        for (uint32_t i = 0; i < count; ++i) {
            // Each element is itself a reference, relative to its own position and not to the
            // start of the vector, so the distance is added to the element's address.
            const size_t element = at + 4 + 4 * size_t(i);
            out.push_back(Table{buffer, element + buffer.read<uint32_t>(element)});
        }
        return out;
    }
    // A vector of structs of two int64 each.
    std::vector<std::pair<int64_t, int64_t>> pairs(int slot) const
    {
        std::vector<std::pair<int64_t, int64_t>> out;
        if (!has(slot))
            return out;
        const size_t at = target(slot);
        const auto count = buffer.read<uint32_t>(at);
        // Structs are stored inline after the 4-byte count, and their int64 members need 8-byte
        // alignment. With the count at 20, the first pair occupies 24 to 39 and the second starts
        // at 40, its second half at 48.
        if ((at + 4) % 8 != 0)
            throw std::runtime_error("struct vector not 8-byte aligned");
        for (uint32_t i = 0; i < count; ++i)
            out.emplace_back(buffer.read<int64_t>(at + 4 + 16 * i), buffer.read<int64_t>(at + 12 + 16 * i));
        return out;
    }
};

// One schema column or nested child. For a dictionary-encoded field the type tag and type describe
// the dictionary's values, while the index width describes what the record batches store. The type
// is a view into the stream's bytes, so it must not be used after they are gone.
struct Field {
    std::string name;
    bool nullable = false;
    uint8_t typeTag = 0;
    Table type;
    std::optional<int64_t> dictionaryId;
    int indexBitWidth = 0;
    std::vector<Field> children;
};

inline Field readField(const Table& table)
{
    Field field;
    field.name = table.string(0);
    field.nullable = table.scalar<uint8_t>(1) != 0;
    field.typeTag = table.scalar<uint8_t>(2);
    if (table.has(3))
        field.type = table.table(3);
    // The presence of this table is what marks a field as dictionary-encoded. An id left out reads
    // as 0, which is a valid id, hence the optional to tell it from no dictionary. The index type
    // must be written out, as it is followed without a check.
    if (table.has(4)) {
        const Table encoding = table.table(4);
        field.dictionaryId = encoding.scalar<int64_t>(0);
        field.indexBitWidth = encoding.table(1).scalar<int32_t>(0);
    }
    for (const Table& child : table.tables(5))
        field.children.push_back(readField(child));
    return field;
}

// The decoded stream: the schema's fields and each column's cells as text,
// record batches concatenated.
struct Stream {
    std::vector<Field> fields;
    std::vector<std::vector<std::string>> columns;
    int recordBatches = 0;
    int dictionaryBatches = 0;
};

class Reader {
public:
    explicit Reader(const std::vector<uint8_t>& bytes)
        : m_bytes(bytes)
    {
    }

    // Each message is a 4-byte marker, a 4-byte metadata length, the metadata and then the body.
    // Metadata and body both end on a multiple of 8, so every message starts on one too.
    Stream read()
    {
        Stream stream;
        size_t at = 0;
        bool ended = false;
        while (at < m_bytes.size()) {
            const Bytes all{m_bytes.data(), m_bytes.size()};
            if (all.read<uint32_t>(at) != 0xFFFFFFFFu)
                throw std::runtime_error("missing continuation marker");
            const auto length = all.read<int32_t>(at + 4);
            at += 8;
            // A zero length is the end-of-stream marker. Leaving here keeps the position just
            // behind it, so the final size comparison also catches bytes trailing after the end.
            if (length == 0) {
                ended = true;
                break;
            }
            if (length < 0 || (at + size_t(length)) % 8 != 0)
                throw std::runtime_error("metadata not padded to 8 bytes");
            const Bytes metadata{m_bytes.data() + at, size_t(length)};
            // The first four metadata bytes give the position of the root table, counted from the
            // start of the metadata.
            const Table message{metadata, metadata.read<uint32_t>(0)};
            EXPECT_EQ(message.scalar<int16_t>(0), 4); // V5
            const auto headerType = message.scalar<uint8_t>(1);
            const auto bodyLength = message.scalar<int64_t>(3);
            at += size_t(length);
            if (bodyLength % 8 != 0 || at + size_t(bodyLength) > m_bytes.size())
                throw std::runtime_error("bad body length");
            const Bytes body{m_bytes.data() + at, size_t(bodyLength)};
            at += size_t(bodyLength);
            const Table header = message.table(2);
            if (headerType == 1) {
                for (const Table& field : header.tables(1))
                    stream.fields.push_back(readField(field));
                // Columns are sized from the schema at once, so a stream without record batches
                // still gives one empty column per field.
                stream.columns.resize(stream.fields.size());
            } else if (headerType == 2) {
                ++stream.dictionaryBatches;
                const int64_t id = header.scalar<int64_t>(0);
                const Table data = header.table(1);
                Cursor cursor{data.pairs(1), data.pairs(2), body};
                const Field* field = dictionaryField(stream.fields, id);
                if (!field)
                    throw std::runtime_error("dictionary batch for an unknown id");
                // Decoded as a plain column of the value type. With the id left in place, decode()
                // would take the body for indices and look up the very dictionary being read.
                Field values = *field;
                values.dictionaryId.reset();
                // A later batch with the same id replaces the stored cells, and record batches
                // after it resolve against the new ones.
                m_dictionaries[id] = decode(values, cursor);
            } else if (headerType == 3) {
                ++stream.recordBatches;
                // One cursor serves all columns, because nodes and buffers are listed flat in
                // schema order, a parent before its children. A column that took too few or too
                // many would shift those after it; the two checks behind the loop detect
                // leftovers.
                Cursor cursor{header.pairs(1), header.pairs(2), body};
                const auto rows = header.scalar<int64_t>(0);
                for (size_t c = 0; c < stream.fields.size(); ++c) {
                    std::vector<std::string> cells = decode(stream.fields[c], cursor);
                    EXPECT_EQ(int64_t(cells.size()), rows);
                    stream.columns[c].insert(stream.columns[c].end(), cells.begin(), cells.end());
                }
                EXPECT_EQ(cursor.node, cursor.nodes.size());
                EXPECT_EQ(cursor.buffer, cursor.buffers.size());
            } else {
                throw std::runtime_error("unexpected message type");
            }
        }
        EXPECT_TRUE(ended) << "no end-of-stream marker";
        EXPECT_EQ(at, m_bytes.size());
        return stream;
    }

private:
    // Position in a batch's flat lists. A node is a pair of length and null count, a buffer a pair
    // of offset and length within the body. Running past either list throws through at().
    struct Cursor {
        std::vector<std::pair<int64_t, int64_t>> nodes;
        std::vector<std::pair<int64_t, int64_t>> buffers;
        Bytes body;
        size_t node = 0;
        size_t buffer = 0;

        std::pair<int64_t, int64_t> nextNode() { return nodes.at(node++); }
        Bytes nextBuffer()
        {
            const auto [offset, length] = buffers.at(buffer++);
            if (offset % 8 != 0 || size_t(offset + length) > body.size)
                throw std::runtime_error("buffer outside the body or misaligned");
            return Bytes{body.data + offset, size_t(length)};
        }
    };

    // Searches depth first, since a dictionary may belong to a field nested in a list or struct.
    // The pointer refers into the given fields and holds while they stay unchanged.
    static const Field* dictionaryField(const std::vector<Field>& fields, int64_t id)
    {
        for (const Field& field : fields) {
            if (field.dictionaryId == id)
                return &field;
            if (const Field* found = dictionaryField(field.children, id))
                return found;
        }
        return nullptr;
    }

    // Bits are numbered from the lowest, so row 10 is bit 2 of byte 1. A bitmap may be left out
    // when there are no nulls, and a null count of 0 settles the answer without looking at it.
    static bool valid(const Bytes& validity, int64_t nulls, int64_t i)
    {
        if (nulls == 0 || validity.size == 0)
            return true;
        return (validity.data[i / 8] >> (i % 8)) & 1;
    }

    std::vector<std::string> decode(const Field& field, Cursor& cursor)
    {
        const auto [length, nulls] = cursor.nextNode();
        // Cells start as NULL and the branches below write the valid rows, so a null row needs no
        // handling of its own. A string whose content is NULL looks the same in the result.
        std::vector<std::string> cells(size_t(length), "NULL");
        if (field.typeTag == 1) // Null: no buffers
            return cells;
        const Bytes validity = cursor.nextBuffer();
        int64_t counted = 0;
        for (int64_t i = 0; i < length; ++i)
            counted += valid(validity, nulls, i) ? 0 : 1;
        // A batch that claims nulls but has an empty bitmap fails here, as each row then counts as
        // valid.
        EXPECT_EQ(counted, nulls) << "null count of " << field.name;

        if (field.dictionaryId) {
            const Bytes indices = cursor.nextBuffer();
            const std::vector<std::string>& dictionary = m_dictionaries.at(*field.dictionaryId);
            for (int64_t i = 0; i < length; ++i) {
                if (!valid(validity, nulls, i))
                    continue;
                int64_t index = 0;
                // The two narrow widths are read unsigned, so an 8-bit index of 200 stays 200. A
                // negative wider index turns into a huge size_t and makes at() throw.
                switch (field.indexBitWidth) {
                case 8:
                    index = indices.read<uint8_t>(size_t(i));
                    break;
                case 16:
                    index = indices.read<uint16_t>(size_t(i) * 2);
                    break;
                case 32:
                    index = indices.read<int32_t>(size_t(i) * 4);
                    break;
                default:
                    index = indices.read<int64_t>(size_t(i) * 8);
                }
                cells[size_t(i)] = dictionary.at(size_t(index));
            }
            return cells;
        }

        switch (field.typeTag) {
        case 2: { // Int
            const Bytes data = cursor.nextBuffer();
            const int bits = field.type.scalar<int32_t>(0);
            const bool isSigned = field.type.scalar<uint8_t>(1) != 0;
            for (int64_t i = 0; i < length; ++i) {
                if (!valid(validity, nulls, i))
                    continue;
                const size_t at = size_t(i) * size_t(bits / 8);
                std::string text;
                // to_string promotes the 8-bit types to int, so they print as numbers and not as
                // characters.
                if (bits == 8)
                    text = isSigned ? std::to_string(data.read<int8_t>(at)) : std::to_string(data.read<uint8_t>(at));
                else if (bits == 16)
                    text = isSigned ? std::to_string(data.read<int16_t>(at)) : std::to_string(data.read<uint16_t>(at));
                else if (bits == 32)
                    text = isSigned ? std::to_string(data.read<int32_t>(at)) : std::to_string(data.read<uint32_t>(at));
                else
                    text = isSigned ? std::to_string(data.read<int64_t>(at)) : std::to_string(data.read<uint64_t>(at));
                cells[size_t(i)] = text;
            }
            return cells;
        }
        case 3: { // FloatingPoint
            const Bytes data = cursor.nextBuffer();
            // to_string gives six decimals: 0.1 reads 0.100000, and values that differ further
            // down look equal.
            const bool single = field.type.scalar<int16_t>(0) == 1;
            for (int64_t i = 0; i < length; ++i) {
                if (valid(validity, nulls, i))
                    cells[size_t(i)] = single ? std::to_string(data.read<float>(size_t(i) * 4))
                                              : std::to_string(data.read<double>(size_t(i) * 8));
            }
            return cells;
        }
        case 5:   // Utf8
        case 4: { // Binary
            const Bytes offsets = cursor.nextBuffer();
            const Bytes data = cursor.nextBuffer();
            // There is one offset more than there are rows, so even an empty column needs this
            // first one; without it the read throws. Offsets 0, 3, 3, 5 give cells of three, zero
            // and two bytes.
            EXPECT_EQ(offsets.read<int32_t>(0), 0) << "offsets must start at 0";
            for (int64_t i = 0; i < length; ++i) {
                const auto begin = offsets.read<int32_t>(size_t(i) * 4);
                const auto end = offsets.read<int32_t>(size_t(i + 1) * 4);
                if (valid(validity, nulls, i))
                    cells[size_t(i)] = std::string(reinterpret_cast<const char*>(data.data) + begin, size_t(end - begin));
            }
            return cells;
        }
        case 6: { // Bool
            const Bytes data = cursor.nextBuffer();
            for (int64_t i = 0; i < length; ++i) {
                if (valid(validity, nulls, i))
                    cells[size_t(i)] = ((data.data[i / 8] >> (i % 8)) & 1) ? "true" : "false";
            }
            return cells;
        }
        case 7: { // Decimal: the raw low 64 bits and the scale
            const Bytes data = cursor.nextBuffer();
            const int scale = field.type.scalar<int32_t>(1);
            const int width = field.type.scalar<int32_t>(2) / 8;
            for (int64_t i = 0; i < length; ++i) {
                // The value is stored little-endian, so its low half comes first. An unscaled
                // 12345 with scale 2 reads 12345e-2; digits that need more than 64 bits do not
                // show.
                if (valid(validity, nulls, i))
                    cells[size_t(i)] = std::to_string(data.read<int64_t>(size_t(i) * size_t(width))) + "e-"
                        + std::to_string(scale);
            }
            return cells;
        }
        case 8:    // Date (day unit: 32-bit)
        case 10: { // Timestamp (64-bit)
            const Bytes data = cursor.nextBuffer();
            // Both kinds are shown as the raw stored count without a unit: the day 1970-01-02
            // reads 1.
            const bool days = field.typeTag == 8 && field.type.scalar<int16_t>(0) == 0;
            for (int64_t i = 0; i < length; ++i) {
                if (valid(validity, nulls, i))
                    cells[size_t(i)] = days ? std::to_string(data.read<int32_t>(size_t(i) * 4))
                                            : std::to_string(data.read<int64_t>(size_t(i) * 8));
            }
            return cells;
        }
        case 12: { // List
            const Bytes offsets = cursor.nextBuffer();
            // The child is decoded whole before any row is built, so its node and buffers are
            // consumed even if each list is null. Offsets 0, 2, 2 over the elements 7 and 8 give
            // [7, 8] and [].
            const std::vector<std::string> elements = decode(field.children.at(0), cursor);
            for (int64_t i = 0; i < length; ++i) {
                if (!valid(validity, nulls, i))
                    continue;
                std::string text = "[";
                for (int32_t e = offsets.read<int32_t>(size_t(i) * 4); e < offsets.read<int32_t>(size_t(i + 1) * 4); ++e)
                    text += (text.size() > 1 ? ", " : "") + elements.at(size_t(e));
                cells[size_t(i)] = text + "]";
            }
            return cells;
        }
        case 13: { // Struct
            std::vector<std::vector<std::string>> children;
            // Children have one cell per struct row, so they share its row index, and a shorter
            // child throws at at(). A null struct reads NULL whatever its children hold; a null
            // child shows inside, as in {a: 1, b: NULL}.
            for (const Field& child : field.children)
                children.push_back(decode(child, cursor));
            for (int64_t i = 0; i < length; ++i) {
                if (!valid(validity, nulls, i))
                    continue;
                std::string text = "{";
                for (size_t c = 0; c < children.size(); ++c)
                    text += (c ? ", " : "") + field.children[c].name + ": " + children[c].at(size_t(i));
                cells[size_t(i)] = text + "}";
            }
            return cells;
        }
        default:
            // An unknown type cannot be skipped, because the number of buffers to pass over is not
            // known and later columns would read the wrong ones.
            throw std::runtime_error("type tag not handled by the test reader: " + std::to_string(field.typeTag));
        }
    }

    // A reference, not a copy: the vector must stay alive and unchanged while the reader works.
    const std::vector<uint8_t>& m_bytes;
    // Kept across messages by id, since record batches refer to dictionaries sent before them.
    std::map<int64_t, std::vector<std::string>> m_dictionaries;
};

// The cells in the result own their text, but the type of each field still points into the given
// bytes, so a temporary vector is enough only if those types are not read afterwards.
inline Stream readStream(const std::vector<uint8_t>& bytes) { return Reader(bytes).read(); }

} // namespace ipctest
