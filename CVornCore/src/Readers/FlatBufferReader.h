/*
 * Turns raw metadata bytes into typed values without building a parsed copy. Reading starts at
 * Table::root, and from there scalars, texts, lists and nested tables are looked up by slot number
 * through the table's vtable. Every fixed-size value goes through Bytes::read, which does the
 * bounds check, while texts and lists have their whole extent checked when they are looked up.
 * Tables, lists and texts all refer to the caller's buffer, which must outlive them.
 */
#pragma once
// Reading FlatBuffers metadata from outside bytes (private to the engine):
// every offset is checked against the bytes that hold it before it is
// followed, and offsets only point forwards, so a malformed buffer can make
// the reader fail (EngineFailure, error.file.parse_failed) but never read
// outside it or loop.

#include "CVornCore/Sql/EngineFailure.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace cvorn::fbread {

[[noreturn]] inline void malformed(const std::string& what)
{
    throw EngineFailure(errorcode::fileParseFailed, "The Arrow data is malformed: " + what + ".");
}

struct Bytes {
    const uint8_t* data = nullptr;
    size_t size = 0;

    template <class T>
    [[nodiscard]] T read(size_t at) const
    {
        // Testing `at` first keeps the subtraction from wrapping: with size 10 and at 8, 2 bytes
        // are left, so a 4-byte read fails.
        if (at > size || size - at < sizeof(T))
            malformed("a value lies past the end of its buffer");
        T value;
        // Copied rather than cast, since the bytes at `at` need not be aligned for T.
        std::memcpy(&value, data + at, sizeof(T));
        return value;
    }
};

class Table;

// A vector of `count` elements of `elementSize` bytes starting at `start`
// (tables: 4-byte offsets).
struct Vector {
    Bytes bytes;
    size_t start = 0;
    uint32_t count = 0;
    size_t elementSize = 0;

    // The index is not compared with `count` here: callers keep it below.
    [[nodiscard]] size_t element(uint32_t index) const { return start + size_t(index) * elementSize; }
    [[nodiscard]] Table table(uint32_t index) const;
};

class Table {
public:
    Table(Bytes bytes, size_t position)
        : m_bytes(bytes)
        , m_position(position)
    {
        // The table starts with the signed distance back to its vtable: position 40 holding 12
        // puts the vtable at 28. Computing in 64 signed bits lets a result before the buffer show
        // up as negative.
        const auto back = bytes.read<int32_t>(position);
        const int64_t vtable = int64_t(position) - int64_t(back);
        if (vtable < 0 || uint64_t(vtable) > bytes.size)
            malformed("a table's layout lies outside the metadata");
        m_vtable = size_t(vtable);
        m_vtableSize = bytes.read<uint16_t>(m_vtable);
        m_tableSize = bytes.read<uint16_t>(m_vtable + 2);
        // A vtable begins with two 2-byte sizes, its own and its table's, so fewer than 4 bytes
        // cannot be one.
        if (m_vtableSize < 4 || m_vtable + m_vtableSize > bytes.size || m_position + m_tableSize > bytes.size)
            malformed("a table lies outside the metadata");
    }

    // The table that the buffer's first four bytes point to.
    static Table root(Bytes bytes) { return Table(bytes, bytes.read<uint32_t>(0)); }

    [[nodiscard]] size_t fieldOffset(int slot) const
    {
        // Slot 3 has its entry at byte 10, so the vtable must be at least 12 bytes long. A shorter
        // one was written without that field, which counts as absent, not as an error.
        const size_t entry = 4 + 2 * size_t(slot);
        if (entry + 2 > m_vtableSize)
            return 0;
        const auto offset = m_bytes.read<uint16_t>(m_vtable + entry);
        // Only the field's start is checked against the table; its full width is checked against
        // the buffer when it is read.
        if (offset != 0 && offset >= m_tableSize)
            malformed("a field lies outside its table");
        return offset;
    }

    template <class T>
    [[nodiscard]] T scalar(int slot, T fallback) const
    {
        const size_t offset = fieldOffset(slot);
        return offset ? m_bytes.read<T>(m_position + offset) : fallback;
    }

    [[nodiscard]] std::optional<Table> optionalTable(int slot) const
    {
        const std::optional<size_t> at = target(slot);
        if (!at)
            return std::nullopt;
        return Table(m_bytes, *at);
    }

    [[nodiscard]] std::string_view string(int slot) const
    {
        const std::optional<size_t> at = target(slot);
        if (!at)
            return {};
        const auto length = m_bytes.read<uint32_t>(*at);
        // The length was just read at `*at`, so at least 4 bytes remain there and the subtraction
        // cannot wrap.
        if (length > m_bytes.size - *at - 4)
            malformed("a text runs past the end of the metadata");
        return {reinterpret_cast<const char*>(m_bytes.data + *at + 4), length};
    }

    [[nodiscard]] Vector vector(int slot, size_t elementSize) const
    {
        const std::optional<size_t> at = target(slot);
        // An absent list looks the same as an empty one: a count of 0.
        if (!at)
            return Vector{m_bytes, 0, 0, elementSize};
        const auto count = m_bytes.read<uint32_t>(*at);
        const size_t start = *at + 4;
        if (start > m_bytes.size || uint64_t(count) * elementSize > m_bytes.size - start)
            malformed("a list runs past the end of the metadata");
        return Vector{m_bytes, start, count, elementSize};
    }

private:
    // Where the offset field `slot` points, or nothing when absent.
    [[nodiscard]] std::optional<size_t> target(int slot) const
    {
        const size_t offset = fieldOffset(slot);
        if (!offset)
            return std::nullopt;
        const size_t at = m_position + offset;
        const auto relative = m_bytes.read<uint32_t>(at);
        // The offset counts from its own place: 12 stored at 20 leads to 32. Refusing zero makes
        // every step go forwards, so nested tables cannot form a cycle.
        if (relative == 0 || relative > m_bytes.size - at)
            malformed("an offset points outside the metadata");
        return at + relative;
    }

    Bytes m_bytes;
    size_t m_position;
    size_t m_vtable = 0;
    uint16_t m_vtableSize = 0;
    uint16_t m_tableSize = 0;
};

inline Table Vector::table(uint32_t index) const
{
    const size_t at = element(index);
    // Each element is an offset relative to that element, not to the start of the list.
    const auto relative = bytes.read<uint32_t>(at);
    if (relative == 0 || relative > bytes.size - at)
        malformed("an offset points outside the metadata");
    return Table(bytes, at + relative);
}

} // namespace cvorn::fbread
