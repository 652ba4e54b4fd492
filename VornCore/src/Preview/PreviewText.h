#pragma once
// Text helpers of the preview results. Private to the preview module.

#include <cstdint>
#include <string>
#include <string_view>

namespace vorn::preview {

// True when `bytes` is well-formed UTF-8 (strict: no surrogates, no overlongs).
bool isValidUtf8(std::string_view bytes);

// The shortest decimal text that reads back as the same value, always with a
// fraction or an exponent: "1.5", "2.0", "0.1", "1e-05", "1e+16", "inf", "nan".
// Plain notation from 1e-4 up to (not including) 1e16, exponents outside.
std::string floatText(double value);
std::string floatText(float value);

// A "tdD" value, days since 1970: "yyyy-MM-dd" in UTC, " (BC)" after a day
// before year 1. The engine keeps the dates 'infinity' and '-infinity' as
// the largest value and its negation, which show as it writes them rather
// than as days thousands of years away.
std::string dateText(int32_t days);
// A timestamp's stored value in the unit its format names ("tss:", "tsm:",
// "tsu:", "tsn:", any zone): "yyyy-MM-dd HH:mm:ss" in UTC, the fraction of
// the second when there is one (trailing zeros dropped), the era as
// dateText; the infinities as dateText. A format of another unit gives the
// number itself.
std::string timestampText(int64_t value, std::string_view format);

} // namespace vorn::preview
