/*
 * Handles instants stored as a 64-bit count of units since 1970 together with the precision that
 * sets the unit. Text and mixed comparisons split the count into whole seconds and a fraction,
 * rounding the seconds down so that the fraction is never negative. Building from a Date goes the
 * other way and yields nothing when the count does not fit.
 */
#include "VornCore/Values/HighPrecisionDate.h"

#include "VornCore/Foundation/Json.h"
#include "UtcCalendar.h"
#include "ZonedTimestampText.h"

#include <cmath>
#include <cstdio>
#include <utility>

namespace vorn {

namespace {

// The instant as whole seconds and nanoseconds within the second (0 <= n <
// 10^9): exact for every stored value, so comparisons never overflow.
std::pair<int64_t, int64_t> secondsAndNanoseconds(const HighPrecisionDate& date) noexcept
{
    const int64_t units = unitsPerSecond(date.precision());
    const int64_t seconds = detail::floorDivide(date.underlyingValue(), units);
    // One millisecond before 1970, a count of -1, becomes second -1 with fraction 999, so
    // 999000000 nanoseconds.
    const int64_t fraction = detail::floorModulo(date.underlyingValue(), units);
    return {seconds, fraction * (1000000000 / units)};
}

} // namespace

std::optional<HighPrecisionDate> HighPrecisionDate::fromDate(Date date, int64_t subsecondComponent, DatePrecision precision)
{
    // The date's own fraction is discarded; the subsecond part comes from the argument, in units
    // of the precision. 2.75 s with component 500 in milliseconds gives 2500.
    const double seconds = std::trunc(date.secondsSince1970());
    // The upper bound is exclusive because 2^63 exists as a double but not as an int64_t, and
    // casting it would be undefined.
    if (!std::isfinite(seconds) || seconds < -9223372036854775808.0 || seconds >= 9223372036854775808.0)
        return std::nullopt;
    int64_t value = 0;
    // Nanoseconds run out first, at about 292 years either side of 1970.
    if (__builtin_mul_overflow(static_cast<int64_t>(seconds), unitsPerSecond(precision), &value)
        || __builtin_add_overflow(value, subsecondComponent, &value))
        return std::nullopt;
    return HighPrecisionDate(precision, value);
}

std::string HighPrecisionDate::description() const
{
    const int64_t units = unitsPerSecond(m_precision);
    const int64_t seconds = detail::floorDivide(m_underlyingValue, units);
    const int64_t fraction = detail::floorModulo(m_underlyingValue, units);
    char buffer[16];
    // Zero padding keeps the place value: 5 milliseconds is written .005. The longest text, a
    // point and nine digits, fits the buffer with its terminator.
    std::snprintf(buffer, sizeof buffer, ".%0*lld", fractionDigits(m_precision), static_cast<long long>(fraction));
    return detail::utcDateTimeText(seconds) + buffer;
}

std::string HighPrecisionDate::displayText() const
{
    return detail::utcTimestampText(m_underlyingValue, unitsPerSecond(m_precision));
}

std::string HighPrecisionDate::zonedDisplayText(std::string_view zone) const
{
    return detail::zonedTimestampText(m_underlyingValue, unitsPerSecond(m_precision), zone);
}

Json HighPrecisionDate::toJson() const
{
    Json out = Json::object();
    out["precision"] = vorn::toJson(m_precision);
    out["underlyingValue"] = m_underlyingValue;
    return out;
}

HighPrecisionDate HighPrecisionDate::fromJson(const Json& value)
{
    json::requireObject(value, "HighPrecisionDate");
    const DatePrecision precision = datePrecisionFromJson(json::member(value, "precision"));
    return HighPrecisionDate(precision, json::int64(value, "underlyingValue"));
}

bool operator==(const HighPrecisionDate& a, const HighPrecisionDate& b) noexcept
{
    if (a.m_precision == b.m_precision)
        return a.m_underlyingValue == b.m_underlyingValue;
    // Counts in different units cannot be compared directly: 1000 milliseconds equals 1000000
    // microseconds. The ordering below uses the same split, which keeps the two operators
    // consistent.
    return secondsAndNanoseconds(a) == secondsAndNanoseconds(b);
}

std::strong_ordering operator<=>(const HighPrecisionDate& a, const HighPrecisionDate& b) noexcept
{
    if (a.m_precision == b.m_precision)
        return a.m_underlyingValue <=> b.m_underlyingValue;
    return secondsAndNanoseconds(a) <=> secondsAndNanoseconds(b);
}

} // namespace vorn
