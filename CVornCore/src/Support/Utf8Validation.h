/*
 * Checks a whole text in one pass without allocating: ASCII bytes are skipped singly, and any
 * other lead byte sets the sequence's length and the range its second byte must lie in. The first
 * violation ends the pass with false; empty text is valid.
 */
#pragma once
// Whether bytes are well-formed UTF-8 (private to the engine): no overlong
// forms, no surrogates, nothing above U+10FFFF.

#include <cstdint>
#include <string_view>

namespace cvorn {

[[nodiscard]] inline bool isValidUtf8(std::string_view text) noexcept
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const size_t size = text.size();
    size_t i = 0;
    while (i < size) {
        const uint8_t lead = bytes[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        size_t length = 0;
        uint8_t low = 0x80;
        uint8_t high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0)
                low = 0xA0;
            if (lead == 0xED)
                high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0)
                low = 0x90;
            if (lead == 0xF4)
                high = 0x8F;
        } else {
            return false;
        }
        // Since i < size the subtraction cannot wrap; it must precede the reads below, which reach
        // up to i + length - 1.
        if (size - i < length)
            return false;
        if (bytes[i + 1] < low || bytes[i + 1] > high)
            return false;
        // Bytes after the second have the same range for every lead.
        for (size_t k = 2; k < length; ++k) {
            if (bytes[i + k] < 0x80 || bytes[i + k] > 0xBF)
                return false;
        }
        i += length;
    }
    return true;
}

} // namespace cvorn
