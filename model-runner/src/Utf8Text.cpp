/*
 * Checks UTF-8 byte by byte so that text can be cut only between characters. sequenceAt tells a
 * broken sequence from one merely cut off by the end, and takeComplete relies on that to hold back
 * the latter while validUtf8 replaces both.
 */
#include "Utf8Text.h"

namespace vorn::modelrunner {

namespace {

constexpr std::string_view replacement = "\xEF\xBF\xBD";

// The length of the well-formed sequence at `i`: 0 when it is ill-formed,
// and `needed` set to its full length when `bytes` ends inside it.
size_t sequenceAt(std::string_view bytes, size_t i, size_t& needed)
{
    const auto c = static_cast<unsigned char>(bytes[i]);
    needed = 0;
    if (c < 0x80)
        return 1;
    size_t length = 0;
    // Only the second byte has a narrower range, which rules out overlong forms and values above
    // U+10FFFF: E0 80 is broken at once, while E0 A0 may go on.
    unsigned char low = 0x80, high = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        if (c == 0xE0)
            low = 0xA0;
        if (c == 0xED)
            high = 0x9F; // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        if (c == 0xF0)
            low = 0x90;
        if (c == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    for (size_t k = 1; k < length; ++k) {
        if (i + k >= bytes.size()) {
            needed = length;
            return 0;
        }
        const auto next = static_cast<unsigned char>(bytes[i + k]);
        const unsigned char min = k == 1 ? low : 0x80;
        const unsigned char max = k == 1 ? high : 0xBF;
        if (next < min || next > max)
            return 0;
    }
    return length;
}

} // namespace

std::string validUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    size_t i = 0;
    while (i < bytes.size()) {
        size_t needed = 0;
        const size_t length = sequenceAt(bytes, i, needed);
        if (length == 0) {
            out += replacement;
            // Skip the lead byte and the continuation bytes that followed it.
            ++i;
            while (i < bytes.size() && (static_cast<unsigned char>(bytes[i]) & 0xC0) == 0x80 && needed == 0)
                ++i;
            // A cut-off sequence reaches the end of the input, so its one replacement stands for
            // all that is left: 61 E2 82 gives "a" and a single U+FFFD.
            if (needed != 0)
                break;
            continue;
        }
        out.append(bytes.substr(i, length));
        i += length;
    }
    return out;
}

size_t completePrefixLength(std::string_view bytes)
{
    size_t i = 0;
    while (i < bytes.size()) {
        size_t needed = 0;
        const size_t length = sequenceAt(bytes, i, needed);
        if (length == 0 && needed != 0)
            return i;
        // A broken byte counts as complete, since more input cannot mend it.
        i += length == 0 ? 1 : length;
    }
    return bytes.size();
}

std::string Utf8Accumulator::takeComplete()
{
    const std::string_view pending = std::string_view(m_bytes).substr(m_handedOn);
    const size_t complete = completePrefixLength(pending);
    std::string out = validUtf8(pending.substr(0, complete));
    // Advances by input bytes, not by the length of out, because a replacement takes three bytes
    // whatever it stands for. After 61 C3 this is 1; when A9 follows, both bytes of the character
    // go out and it becomes 3.
    m_handedOn += complete;
    return out;
}

std::string Utf8Accumulator::text() const { return validUtf8(m_bytes); }

} // namespace vorn::modelrunner
