#pragma once
// A few bytes that stand for a file of a size they declare, zeros between
// its first bytes and its last, as a sparse file is: how the Arrow fuzzer
// and its seeds hold a batch of gigabytes in kilobytes. The tests that make
// such files on disk make the seeds too (ArrowHostileFiles.h).
//
// An input so marked ends with the file's last bytes, their length (8
// bytes), the file's size (8 bytes) and declaredMark; any other input is the
// file itself.

#include "CVornCore/Readers/ArrowIPCReader.h"
#include "CVornCore/Sql/EngineFailure.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace cvorn::fuzzing {

inline constexpr std::string_view declaredMark = "VORNSIZE";

// The most one read of a declared file lends: a machine with less memory
// than a window of gigabytes fails that read in words, as the reader must
// say it (and the fuzzer's own limit is not reached by zeros).
inline constexpr uint64_t maximumDeclaredRead = uint64_t(256) << 20;

class DeclaredBytes final : public IPCBytes {
public:
    DeclaredBytes(std::string head, std::string tail, uint64_t size)
        : m_head(std::move(head))
        , m_tail(std::move(tail))
        , m_size(size)
    {
    }

    uint64_t size() const noexcept override { return m_size; }

    Piece read(uint64_t offset, uint64_t length) const override
    {
        if (length == 0)
            return {};
        if (length > maximumDeclaredRead)
            throw EngineFailure(errorcode::fileTooLarge,
                "Reading the file needs " + std::to_string(length) + " bytes of memory at once, more than can be had");
        const std::shared_ptr<uint64_t[]> storage(new uint64_t[(length + 7) / 8]());
        auto* target = reinterpret_cast<uint8_t*>(storage.get());
        const auto copy = [&](const std::string& part, uint64_t partAt) {
            const uint64_t from = std::max(offset, partAt);
            const uint64_t to = std::min(offset + length, partAt + part.size());
            if (from < to)
                std::memcpy(target + (from - offset), part.data() + (from - partAt), size_t(to - from));
        };
        copy(m_head, 0);
        copy(m_tail, m_size - m_tail.size());
        return Piece{std::shared_ptr<const void>(storage), target, size_t(length)};
    }

private:
    std::string m_head;
    std::string m_tail;
    uint64_t m_size;
};

// The file `input` stands for: a declared one when it is marked so (and
// declares no less than it holds), else the bytes themselves.
inline std::shared_ptr<const IPCBytes> fileOf(const uint8_t* data, size_t size)
{
    constexpr size_t trailer = 16 + declaredMark.size();
    if (size >= trailer && std::memcmp(data + size - declaredMark.size(), declaredMark.data(), declaredMark.size()) == 0) {
        uint64_t tailLength = 0;
        uint64_t declared = 0;
        std::memcpy(&tailLength, data + size - trailer, 8);
        std::memcpy(&declared, data + size - trailer + 8, 8);
        const size_t held = size - trailer;
        if (tailLength <= held && declared >= held && declared - tailLength >= held - tailLength)
            return std::make_shared<DeclaredBytes>(std::string(reinterpret_cast<const char*>(data), held - tailLength),
                std::string(reinterpret_cast<const char*>(data) + held - tailLength, tailLength), declared);
    }
    return IPCBytes::hold(std::vector<uint8_t>(data, data + size));
}

} // namespace cvorn::fuzzing
