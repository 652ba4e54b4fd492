/*
 * Converts between bytes and Base64 text by moving bits through a 32-bit group. Both encoders
 * share one routine and differ in alphabet and padding, while decoding accepts the standard
 * alphabet alone.
 */
#include "Base64.h"

#include <array>
#include <cstdint>

namespace cvorn::base64 {

namespace {

constexpr std::string_view standardAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::string_view urlAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

std::string encodeWith(std::string_view bytes, std::string_view alphabet, bool pad)
{
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    // Three bytes become four characters of 6 bits, highest first: "Man" gives "TWFu".
    for (; i + 2 < bytes.size(); i += 3) {
        const uint32_t group = uint32_t(uint8_t(bytes[i])) << 16 | uint32_t(uint8_t(bytes[i + 1])) << 8 | uint8_t(bytes[i + 2]);
        for (int shift = 18; shift >= 0; shift -= 6)
            out.push_back(alphabet[(group >> shift) & 0x3F]);
    }
    const size_t rest = bytes.size() - i;
    // One leftover byte gives two characters and two leftover bytes give three; the missing low
    // bits are zero, so "M" becomes "TQ==".
    if (rest > 0) {
        uint32_t group = uint32_t(uint8_t(bytes[i])) << 16;
        if (rest == 2)
            group |= uint32_t(uint8_t(bytes[i + 1])) << 8;
        out.push_back(alphabet[(group >> 18) & 0x3F]);
        out.push_back(alphabet[(group >> 12) & 0x3F]);
        if (rest == 2)
            out.push_back(alphabet[(group >> 6) & 0x3F]);
        if (pad)
            out.append(rest == 1 ? "==" : "=");
    }
    return out;
}

} // namespace

std::string encode(std::string_view bytes) { return encodeWith(bytes, standardAlphabet, true); }

std::string encodeUrl(std::string_view bytes) { return encodeWith(bytes, urlAlphabet, false); }

std::optional<std::string> decode(std::string_view text)
{
    std::array<int8_t, 256> values;
    values.fill(-1);
    for (size_t i = 0; i < standardAlphabet.size(); ++i)
        values[uint8_t(standardAlphabet[i])] = int8_t(i);
    while (!text.empty() && text.back() == '=')
        text.remove_suffix(1);
    // A single character left over carries 6 bits, too few for a byte, so no input encodes to this
    // length.
    if (text.size() % 4 == 1)
        return std::nullopt;
    std::string out;
    out.reserve(text.size() * 3 / 4);
    uint32_t group = 0;
    int bits = 0;
    for (const char c : text) {
        const int8_t value = values[uint8_t(c)];
        if (value < 0)
            return std::nullopt;
        // Old bits may shift out of the top, since only the low `bits` bits are still needed. For
        // "TQ" the group is 19 * 64 + 16 = 1232 with 12 bits; shifting by 4 yields 77, "M".
        group = (group << 6) | uint32_t(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(char((group >> bits) & 0xFF));
        }
    }
    return out;
}

} // namespace cvorn::base64
