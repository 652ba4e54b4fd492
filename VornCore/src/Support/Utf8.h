#pragma once
// Private to VornCore (values, errors, frames and previews use it).

#include <unicode/utf8.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vorn::detail {

// `bytes` as valid UTF-8: every invalid sequence (maximal subpart) becomes
// U+FFFD. Valid input comes back unchanged.
std::string validUtf8(std::string_view bytes);
// The same for a text the engine may leave out; an absent one stays absent.
std::optional<std::string> validUtf8Optional(const std::optional<std::string>& bytes);

// Calls `visit(scalar, begin, end)` for each scalar of `text` in order, with
// its byte range [begin, end); an invalid sequence (maximal subpart) is
// visited as one U+FFFD.
template <typename Visit>
void forEachScalar(std::string_view text, Visit&& visit)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    int32_t index = 0;
    while (index < length) {
        const int32_t begin = index;
        UChar32 scalar = 0;
        U8_NEXT(bytes, index, length, scalar);
        visit(scalar < 0 ? UChar32 {0xFFFD} : scalar, static_cast<size_t>(begin), static_cast<size_t>(index));
    }
}

} // namespace vorn::detail
