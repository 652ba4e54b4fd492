#pragma once
// Reading PostgreSQL's binary formats: big-endian integers and length-
// prefixed parts, every read checked against the bytes there are. Used by
// the COPY stream and by the value decoders. Pure.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <type_traits>

namespace cvorn {

// Malformed binary data from the server.
class PgDecodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A cursor over bytes that are read once, front to back.
class PgWireReader {
public:
    PgWireReader() = default;
    explicit PgWireReader(std::string_view bytes) noexcept
        : m_bytes(bytes)
    {
    }

    // The next big-endian integer of T's width. Throws PgDecodeError.
    template <class T>
    T next()
    {
        using Unsigned = std::make_unsigned_t<T>;
        const std::string_view bytes = take(sizeof(T));
        Unsigned value = 0;
        for (const char byte : bytes)
            value = static_cast<Unsigned>((value << 8) | static_cast<uint8_t>(byte));
        return static_cast<T>(value);
    }

    // The next `count` bytes. Throws PgDecodeError.
    std::string_view take(size_t count)
    {
        if (m_bytes.size() < count)
            throw PgDecodeError("a value is shorter than its length");
        const std::string_view part = m_bytes.substr(0, count);
        m_bytes.remove_prefix(count);
        return part;
    }

    [[nodiscard]] bool empty() const noexcept { return m_bytes.empty(); }
    [[nodiscard]] size_t size() const noexcept { return m_bytes.size(); }

private:
    std::string_view m_bytes;
};

} // namespace cvorn
