/*
 * Walks bytes one UTF-8 sequence at a time through a shared decoder step, which returns either a
 * sequence's length or 0 with the number of bytes to skip. The check stops at the first 0; the
 * repair writes U+FFFD there, skips those bytes and goes on.
 */
#include "Support/Utf8.h"

#include <cstdint>

namespace cvorn::utf8 {

namespace {

// The length of the well-formed sequence at `at`, or 0 when the bytes there
// start an ill-formed one; `maximalSubpart` gets the number of bytes the
// replacement stands for (at least 1). Ranges as in the Unicode standard's
// table of well-formed byte sequences.
size_t sequenceAt(std::string_view bytes, size_t at, size_t& maximalSubpart) noexcept
{
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(bytes[i]); };
    const uint8_t lead = byte(at);
    maximalSubpart = 1;
    if (lead < 0x80)
        return 1;
    size_t length = 0;
    // Only the second byte has a narrower range after some leads: E0 and F0 need a higher minimum
    // against overlong forms, ED a lower maximum against surrogates, F4 one against values above
    // U+10FFFF.
    uint8_t low = 0x80;
    uint8_t high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    for (size_t i = 1; i < length; ++i) {
        if (at + i >= bytes.size())
            return 0;
        const uint8_t next = byte(at + i);
        const uint8_t min = i == 1 ? low : 0x80;
        const uint8_t max = i == 1 ? high : 0xBF;
        if (next < min || next > max)
            return 0;
        // Grows only after a byte is accepted: E2 82 41 fails at 41 with a subpart of 2, so the
        // repair writes one U+FFFD and still keeps the 41.
        maximalSubpart = i + 1;
    }
    return length;
}

} // namespace

std::optional<size_t> firstInvalid(std::string_view bytes) noexcept
{
    size_t at = 0;
    while (at < bytes.size()) {
        if (static_cast<uint8_t>(bytes[at]) < 0x80) {
            ++at;
            continue;
        }
        size_t subpart = 0;
        const size_t length = sequenceAt(bytes, at, subpart);
        if (length == 0)
            return at;
        at += length;
    }
    return std::nullopt;
}

bool isValid(std::string_view bytes) noexcept { return !firstInvalid(bytes); }

std::string repaired(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    size_t at = 0;
    while (at < bytes.size()) {
        size_t subpart = 0;
        const size_t length = sequenceAt(bytes, at, subpart);
        if (length == 0) {
            out += "\xEF\xBF\xBD";
            // At least 1 even on failure, so the loop always advances.
            at += subpart;
        } else {
            out.append(bytes.substr(at, length));
            at += length;
        }
    }
    return out;
}

} // namespace cvorn::utf8
