#pragma once
// Text helpers of the preview results. Private to the preview module.

#include <cstdint>
#include <string>
#include <string_view>

namespace vorn::preview {

// True when `bytes` is well-formed UTF-8 (strict: no surrogates, no overlongs).
bool isValidUtf8(std::string_view bytes);

// A "tdD" value, days since 1970: "yyyy-MM-dd" in UTC, " (BC)" after a day
// before year 1. The engine keeps the dates 'infinity' and '-infinity' as
// the largest value and its negation, which show as it writes them rather
// than as days thousands of years away.
std::string dateText(int32_t days);
// A timestamp's stored value in the unit its format names ("tss:", "tsm:",
// "tsu:", "tsn:"): "yyyy-MM-dd HH:mm:ss" in UTC, the fraction of the second
// when there is one (trailing zeros dropped), the era as dateText; the
// infinities as dateText. A format that names a zone ("tsu:Asia/Tokyo")
// gives the wall-clock time there and the zone's offset, as the engine
// writes a zoned timestamp ("2024-03-01 13:55:03+09"). A format of another
// unit gives the number itself.
std::string timestampText(int64_t value, std::string_view format);

} // namespace vorn::preview
