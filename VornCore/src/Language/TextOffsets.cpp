/*
 * Converts positions between UTF-8 bytes and UTF-16 units by walking the text scalar by scalar, so
 * each call takes time in proportion to the text.
 */
#include "VornCore/Language/TextOffsets.h"

#include "Support/Utf8.h"

namespace vorn {

namespace {

// Scalars above 0xFFFF need a surrogate pair.
int64_t utf16Length(UChar32 scalar) { return scalar > 0xFFFF ? 2 : 1; }

} // namespace

// Counts scalars that end at or before the offset. In "a😀b", byte 5 gives 3 units; byte 3, inside
// the emoji, gives 1. An offset past the end gives the full length.
int64_t utf16Offset(std::string_view text, size_t utf8Offset) noexcept
{
    int64_t units = 0;
    detail::forEachScalar(text, [&](UChar32 scalar, size_t, size_t end) {
        if (end <= utf8Offset)
            units += utf16Length(scalar);
    });
    return units;
}

// An offset between the halves of a surrogate pair falls back to the start of that scalar: in
// "a😀b", unit 2 gives byte 1 and unit 3 gives byte 5.
size_t utf8Offset(std::string_view text, int64_t utf16Offset) noexcept
{
    if (utf16Offset <= 0)
        return 0;
    int64_t units = 0;
    size_t bytes = 0;
    detail::forEachScalar(text, [&](UChar32 scalar, size_t, size_t end) {
        units += utf16Length(scalar);
        if (units <= utf16Offset)
            bytes = end;
    });
    return bytes;
}

} // namespace vorn
