#pragma once
// Identifiers of frames, steps and sources: random (version 4) UUIDs, written
// as the canonical 36-character text with upper-case hexadecimal digits.

#include "VornCore/Foundation/JsonFwd.h"

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vorn {

class Uuid {
public:
    // The nil UUID (all zeros); use random() for a fresh identifier.
    constexpr Uuid() = default;
    explicit constexpr Uuid(const std::array<uint8_t, 16>& bytes)
        : m_bytes(bytes)
    {
    }

    static Uuid random();
    // Accepts the 8-4-4-4-12 hexadecimal form in either letter case.
    static std::optional<Uuid> fromString(std::string_view text);

    [[nodiscard]] std::string toString() const;
    [[nodiscard]] const std::array<uint8_t, 16>& bytes() const noexcept { return m_bytes; }
    [[nodiscard]] bool isNil() const noexcept;

    friend auto operator<=>(const Uuid&, const Uuid&) = default;

private:
    std::array<uint8_t, 16> m_bytes{};
};

// JSON form: the canonical text. Reading fails with dataCorrupted on any other text.
Json toJson(const Uuid& uuid);
Uuid uuidFromJson(const Json& value, std::string_view what = "identifier");

} // namespace vorn

template <>
struct std::hash<vorn::Uuid> {
    // In-process use only (hash maps); never persisted.
    size_t operator()(const vorn::Uuid& uuid) const noexcept
    {
        uint64_t a = 0, b = 0;
        for (int i = 0; i < 8; ++i) {
            a = (a << 8) | uuid.bytes()[i];
            b = (b << 8) | uuid.bytes()[i + 8];
        }
        return size_t(a ^ (b * 0x9e3779b97f4a7c15ULL));
    }
};
