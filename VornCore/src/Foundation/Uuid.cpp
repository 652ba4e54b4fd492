/*
 * Creates, parses and prints 16-byte UUIDs and carries them through JSON as strings. Parsing
 * accepts just the 36-character form with dashes and signals anything else with an empty optional,
 * which uuidFromJson turns into a DecodingError.
 */
#include "VornCore/Foundation/Uuid.h"

#include "VornCore/Foundation/Json.h"
#include "VornCore/Foundation/HexDigit.h"

#include <random>

namespace vorn {

Uuid Uuid::random()
{
    // One engine per thread, seeded from the system's entropy source.
    thread_local std::mt19937_64 engine = [] {
        std::random_device device;
        std::seed_seq seed{device(), device(), device(), device(), device(), device(), device(), device()};
        return std::mt19937_64(seed);
    }();
    std::array<uint8_t, 16> bytes{};
    const uint64_t hi = engine();
    const uint64_t lo = engine();
    // Splits the two numbers highest byte first: a shift of 56 gives byte 0 the top 8 bits of hi,
    // and a shift of 0 gives byte 7 the lowest.
    for (int i = 0; i < 8; ++i) {
        bytes[i] = uint8_t(hi >> (56 - 8 * i));
        bytes[i + 8] = uint8_t(lo >> (56 - 8 * i));
    }
    // The mask clears the bits that the constant then sets: 0xAB becomes 0x4B here, and 0xFF
    // becomes 0xBF in the line below.
    bytes[6] = uint8_t((bytes[6] & 0x0F) | 0x40); // version 4
    bytes[8] = uint8_t((bytes[8] & 0x3F) | 0x80); // RFC 4122 variant
    return Uuid(bytes);
}

std::optional<Uuid> Uuid::fromString(std::string_view text)
{
    if (text.size() != 36)
        return std::nullopt;
    std::array<uint8_t, 16> bytes{};
    size_t byte = 0;
    for (size_t i = 0; i < 36;) {
        // Digit pairs start at 0, 9, 14, 19 and 24 and end right before a dash or the end, so
        // reading text[i + 1] stays inside the 36 characters and exactly 16 bytes are filled.
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (text[i] != '-')
                return std::nullopt;
            ++i;
            continue;
        }
        const int high = hexDigitValue(text[i]);
        const int low = hexDigitValue(text[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes[byte++] = uint8_t(high << 4 | low);
        i += 2;
    }
    return Uuid(bytes);
}

std::string Uuid::toString() const
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(36);
    for (size_t i = 0; i < 16; ++i) {
        // Dashes go before bytes 4, 6, 8 and 10, which are the text positions 8, 13, 18 and 23
        // that fromString expects.
        if (i == 4 || i == 6 || i == 8 || i == 10)
            out.push_back('-');
        out.push_back(digits[m_bytes[i] >> 4]);
        out.push_back(digits[m_bytes[i] & 0x0F]);
    }
    return out;
}

bool Uuid::isNil() const noexcept
{
    for (uint8_t b : m_bytes)
        if (b != 0)
            return false;
    return true;
}

Json toJson(const Uuid& uuid) { return uuid.toString(); }

Uuid uuidFromJson(const Json& value, std::string_view what)
{
    // A value that is no string fails as a type mismatch; a string that is no UUID fails below as
    // corrupted data.
    const std::string text = json::asString(value, what);
    if (auto uuid = Uuid::fromString(text))
        return *uuid;
    throw DecodingError(DecodingError::Kind::dataCorrupted,
        "Attempted to decode UUID from invalid UUID string for " + std::string(what) + ".");
}

} // namespace vorn
