#pragma once
// A small FlatBuffers writer for the Arrow IPC metadata: enough of the wire
// format (tables with vtables, strings, vectors of tables and of structs) to
// encode Arrow's Schema, RecordBatch and DictionaryBatch messages.
//
// Objects are first described as a tree, then laid out front to back: every
// table is preceded by its own vtable and followed by the objects it refers
// to, so every offset points forward as the format requires. Scalars are
// always written, defaults included, so readers never fall back to a schema
// default that differs from what was meant. Little-endian hosts only, as the
// whole engine is.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace cvorn::flatbuffers {

class Node;
using NodePtr = std::unique_ptr<Node>;

class Node {
public:
    virtual ~Node() = default;
    // Writes the object at the end of `out` (after any padding it needs) and
    // returns the position that offsets must point to.
    virtual size_t write(std::vector<uint8_t>& out) const = 0;
};

inline void pad(std::vector<uint8_t>& out, size_t alignment, size_t remainder = 0)
{
    while (out.size() % alignment != remainder)
        out.push_back(0);
}

inline void patchOffset(std::vector<uint8_t>& out, size_t at, size_t target)
{
    const auto value = static_cast<uint32_t>(target - at);
    std::memcpy(out.data() + at, &value, sizeof value);
}

class String final : public Node {
public:
    explicit String(std::string text)
        : m_text(std::move(text))
    {
    }
    size_t write(std::vector<uint8_t>& out) const override
    {
        pad(out, 4);
        const size_t at = out.size();
        const auto length = static_cast<uint32_t>(m_text.size());
        out.resize(out.size() + 4);
        std::memcpy(out.data() + at, &length, 4);
        out.insert(out.end(), m_text.begin(), m_text.end());
        out.push_back(0);
        return at;
    }

private:
    std::string m_text;
};

// A vector of structs given as raw little-endian bytes, `alignment` being the
// struct's alignment (8 for Arrow's Buffer and FieldNode).
class StructVector final : public Node {
public:
    StructVector(std::vector<uint8_t> bytes, size_t count, size_t alignment)
        : m_bytes(std::move(bytes))
        , m_count(count)
        , m_alignment(alignment)
    {
    }
    size_t write(std::vector<uint8_t>& out) const override
    {
        // The length word sits right before the first element, which must be aligned.
        pad(out, m_alignment < 4 ? 4 : m_alignment, m_alignment > 4 ? m_alignment - 4 : 0);
        const size_t at = out.size();
        const auto count = static_cast<uint32_t>(m_count);
        out.resize(out.size() + 4);
        std::memcpy(out.data() + at, &count, 4);
        out.insert(out.end(), m_bytes.begin(), m_bytes.end());
        return at;
    }

private:
    std::vector<uint8_t> m_bytes;
    size_t m_count;
    size_t m_alignment;
};

class Vector final : public Node {
public:
    void add(NodePtr element) { m_elements.push_back(std::move(element)); }
    size_t write(std::vector<uint8_t>& out) const override
    {
        pad(out, 4);
        const size_t at = out.size();
        const auto count = static_cast<uint32_t>(m_elements.size());
        out.resize(out.size() + 4 + 4 * m_elements.size());
        std::memcpy(out.data() + at, &count, 4);
        for (size_t i = 0; i < m_elements.size(); ++i) {
            const size_t slot = at + 4 + 4 * i;
            const size_t target = m_elements[i]->write(out);
            patchOffset(out, slot, target);
        }
        return at;
    }

private:
    std::vector<NodePtr> m_elements;
};

class Table final : public Node {
public:
    template <class T>
    Table& scalar(uint16_t slot, T value)
    {
        static_assert(std::is_trivially_copyable_v<T> && (sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4 || sizeof(T) == 8));
        Field field;
        field.slot = slot;
        field.size = sizeof(T);
        std::memcpy(field.bytes, &value, sizeof(T));
        m_fields.push_back(std::move(field));
        return *this;
    }
    Table& offset(uint16_t slot, NodePtr child)
    {
        Field field;
        field.slot = slot;
        field.size = 4;
        field.child = std::move(child);
        m_fields.push_back(std::move(field));
        return *this;
    }

    size_t write(std::vector<uint8_t>& out) const override
    {
        uint16_t slots = 0;
        for (const Field& field : m_fields)
            slots = std::max<uint16_t>(slots, static_cast<uint16_t>(field.slot + 1));

        // The vtable first, then the table aligned for its widest member.
        pad(out, 2);
        const size_t vtable = out.size();
        const size_t vtableSize = 4 + 2 * size_t(slots);
        out.resize(out.size() + vtableSize, 0);
        pad(out, 8);
        const size_t table = out.size();
        out.resize(out.size() + 4, 0);

        // Widest members first keeps the padding small.
        std::vector<const Field*> order;
        for (const Field& field : m_fields)
            order.push_back(&field);
        std::stable_sort(order.begin(), order.end(), [](const Field* a, const Field* b) { return a->size > b->size; });

        std::vector<std::pair<const Field*, size_t>> placed;
        for (const Field* field : order) {
            pad(out, field->size);
            const size_t at = out.size();
            out.resize(out.size() + field->size, 0);
            if (!field->child)
                std::memcpy(out.data() + at, field->bytes, field->size);
            placed.emplace_back(field, at);
        }
        const size_t tableSize = out.size() - table;

        const auto vtableBytes = static_cast<uint16_t>(vtableSize);
        const auto tableBytes = static_cast<uint16_t>(tableSize);
        std::memcpy(out.data() + vtable, &vtableBytes, 2);
        std::memcpy(out.data() + vtable + 2, &tableBytes, 2);
        for (const auto& [field, at] : placed) {
            const auto relative = static_cast<uint16_t>(at - table);
            std::memcpy(out.data() + vtable + 4 + 2 * size_t(field->slot), &relative, 2);
        }
        const auto toVtable = static_cast<int32_t>(table - vtable);
        std::memcpy(out.data() + table, &toVtable, 4);

        for (const auto& [field, at] : placed) {
            if (field->child) {
                const size_t target = field->child->write(out);
                patchOffset(out, at, target);
            }
        }
        return table;
    }

private:
    struct Field {
        uint16_t slot = 0;
        size_t size = 0;
        uint8_t bytes[8] = {};
        NodePtr child;
    };
    std::vector<Field> m_fields;
};

// The finished buffer: the root offset, then the root table and everything
// it refers to.
inline std::vector<uint8_t> finish(const Table& root)
{
    std::vector<uint8_t> out(4, 0);
    const size_t at = root.write(out);
    patchOffset(out, 0, at);
    return out;
}

} // namespace cvorn::flatbuffers
