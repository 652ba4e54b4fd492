/*
 * Copies bytes scalar by scalar, keeping valid sequences as they are and putting U+FFFD in place
 * of broken ones.
 */
#include "Utf8.h"

#include <unicode/utf8.h>

namespace vorn::detail {

std::string validUtf8(std::string_view bytes)
{
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    const auto length = static_cast<int32_t>(bytes.size());
    std::string out;
    out.reserve(bytes.size());
    int32_t index = 0;
    while (index < length) {
        const int32_t begin = index;
        UChar32 scalar = 0;
        // Moves index forward even on a broken sequence, so the loop ends.
        U8_NEXT(data, index, length, scalar);
        if (scalar < 0)
            out += "\xEF\xBF\xBD";
        else
            out.append(bytes.substr(static_cast<size_t>(begin), static_cast<size_t>(index - begin)));
    }
    return out;
}

} // namespace vorn::detail
