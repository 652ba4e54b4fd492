#pragma once
// Calendar arithmetic in UTC on the proleptic Gregorian calendar, the one the
// engine uses, so a date shown here names the same day the engine shows.
// Private to the values module.

#include <cstdint>
#include <string>

namespace vorn::detail {

// Rounds toward minus infinity; `divisor` > 0.
constexpr int64_t floorDivide(int64_t value, int64_t divisor) noexcept
{
    const int64_t quotient = value / divisor;
    return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

// The remainder that goes with floorDivide: 0 <= result < divisor. Computed
// without multiplying the quotient back, which overflows near the smallest
// 64-bit value.
constexpr int64_t floorModulo(int64_t value, int64_t divisor) noexcept
{
    const int64_t remainder = value % divisor;
    return remainder < 0 ? remainder + divisor : remainder;
}

// "yyyy-MM-dd" of the day holding the instant; a day before year 1 is
// followed by " (BC)" (the year is then that of its era).
std::string utcDateText(int64_t secondsSince1970);
// "yyyy-MM-dd HH:mm:ss", with the era as utcDateText.
std::string utcDateTimeText(int64_t secondsSince1970);
// `value` units of 1 / `unitsPerSecond` seconds (a power of ten) since 1970:
// utcDateTimeText, then the fraction of the second when there is one, its
// trailing zeros dropped ("2024-01-02 01:02:05.41"), so instants that
// differ never read alike and whole seconds read as they always did.
std::string utcTimestampText(int64_t value, int64_t unitsPerSecond);

// Seconds since 1970 of a finite instant whose whole seconds fit 64 bits,
// rounded down; nothing otherwise.
bool wholeSecondsSince1970(double seconds, int64_t& result) noexcept;

} // namespace vorn::detail
