#include "ParquetFooter.h"

#include "CVornCore/Support/OwnedDescriptor.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cvorn::sqlcompile {

namespace {

// A footer larger than this is not looked into: the question is only asked
// of a file DuckDB already failed to read.
constexpr uint64_t maximumFooter = uint64_t(64) << 20;

// FileMetaData's field that names the algorithm of an encrypted file.
constexpr int16_t encryptionAlgorithmField = 8;

// The Thrift compact protocol's types, as a field or an element names them.
enum CompactType : uint8_t {
    stop = 0,
    boolTrue = 1,
    boolFalse = 2,
    byteType = 3,
    i16 = 4,
    i32 = 5,
    i64 = 6,
    doubleType = 7,
    binary = 8,
    list = 9,
    set = 10,
    map = 11,
    structure = 12,
};

// Walks the compact protocol's bytes without building anything: every
// length and count is checked against what is left, and nesting is bounded.
class CompactWalk {
public:
    explicit CompactWalk(const std::vector<uint8_t>& bytes)
        : m_bytes(bytes)
    {
    }

    // Whether the struct at the start of the bytes has field `wanted`.
    bool structHasField(int16_t wanted)
    {
        int16_t id = 0;
        for (;;) {
            const std::optional<uint8_t> header = byte();
            if (!header || (*header & 0x0F) == stop)
                return false;
            const uint8_t delta = *header >> 4;
            if (delta != 0) {
                id = int16_t(id + delta);
            } else {
                const std::optional<uint64_t> read = varint();
                if (!read)
                    return false;
                id = int16_t(zigzag(*read));
            }
            if (id == wanted)
                return true;
            if (!skip(*header & 0x0F, 0, false))
                return false;
        }
    }

private:
    static int64_t zigzag(uint64_t value) { return int64_t(value >> 1) ^ -int64_t(value & 1); }

    std::optional<uint8_t> byte()
    {
        if (m_at >= m_bytes.size())
            return std::nullopt;
        return m_bytes[m_at++];
    }

    std::optional<uint64_t> varint()
    {
        uint64_t value = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            const std::optional<uint8_t> next = byte();
            if (!next)
                return std::nullopt;
            value |= uint64_t(*next & 0x7F) << shift;
            if ((*next & 0x80) == 0)
                return value;
        }
        return std::nullopt;
    }

    bool advance(uint64_t count)
    {
        if (count > m_bytes.size() - m_at)
            return false;
        m_at += size_t(count);
        return true;
    }

    // Skips one value of `type`; an element of a list holds a boolean in a
    // byte of its own, a field in its header.
    bool skip(uint8_t type, int depth, bool element)
    {
        if (depth > 64)
            return false;
        switch (type) {
        case boolTrue:
        case boolFalse:
            return !element || advance(1);
        case byteType:
            return advance(1);
        case i16:
        case i32:
        case i64:
            return varint().has_value();
        case doubleType:
            return advance(8);
        case binary: {
            const std::optional<uint64_t> length = varint();
            return length && advance(*length);
        }
        case list:
        case set: {
            const std::optional<uint8_t> header = byte();
            if (!header)
                return false;
            uint64_t count = *header >> 4;
            if (count == 15) {
                const std::optional<uint64_t> read = varint();
                if (!read)
                    return false;
                count = *read;
            }
            return elements(count, *header & 0x0F, depth);
        }
        case map: {
            const std::optional<uint64_t> count = varint();
            if (!count)
                return false;
            if (*count == 0)
                return true;
            const std::optional<uint8_t> types = byte();
            if (!types || *count > m_bytes.size() - m_at)
                return false;
            for (uint64_t i = 0; i < *count; ++i) {
                if (!skip(*types >> 4, depth + 1, true) || !skip(*types & 0x0F, depth + 1, true))
                    return false;
            }
            return true;
        }
        case structure:
            for (;;) {
                const std::optional<uint8_t> header = byte();
                if (!header)
                    return false;
                if ((*header & 0x0F) == stop)
                    return true;
                if ((*header >> 4) == 0 && !varint())
                    return false;
                if (!skip(*header & 0x0F, depth + 1, false))
                    return false;
            }
        default:
            return false;
        }
    }

    // Every element takes a byte at least: more than the bytes left is no footer.
    bool elements(uint64_t count, uint8_t type, int depth)
    {
        if (count > m_bytes.size() - m_at)
            return false;
        for (uint64_t i = 0; i < count; ++i) {
            if (!skip(type, depth + 1, true))
                return false;
        }
        return true;
    }

    const std::vector<uint8_t>& m_bytes;
    size_t m_at = 0;
};

bool readAt(int descriptor, uint64_t offset, uint8_t* into, size_t length)
{
    for (size_t done = 0; done < length;) {
        const ssize_t got = ::pread(descriptor, into + done, length - done, off_t(offset + done));
        if (got <= 0)
            return false;
        done += size_t(got);
    }
    return true;
}

} // namespace

bool parquetFooterNamesEncryption(const std::string& path)
{
    const OwnedDescriptor descriptor(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct ::stat status {};
    if (!descriptor.isOpen() || ::fstat(descriptor.get(), &status) != 0 || !S_ISREG(status.st_mode)
        || status.st_size < 12)
        return false;
    const auto size = uint64_t(status.st_size);
    uint8_t tail[8];
    if (!readAt(descriptor.get(), size - 8, tail, 8) || std::memcmp(tail + 4, "PAR1", 4) != 0)
        return false;
    uint32_t length = 0;
    std::memcpy(&length, tail, 4);
    if (length == 0 || length > size - 12 || length > maximumFooter)
        return false;
    std::vector<uint8_t> footer(length);
    if (!readAt(descriptor.get(), size - 8 - length, footer.data(), length))
        return false;
    return CompactWalk(footer).structHasField(encryptionAlgorithmField);
}

} // namespace cvorn::sqlcompile
