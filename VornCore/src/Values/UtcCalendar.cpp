#include "UtcCalendar.h"

#include <cmath>
#include <cstdio>

namespace vorn::detail {

namespace {

struct CivilDate {
    int64_t year;
    unsigned month;
    unsigned day;
};

// Days since 1970-01-01 to a proleptic Gregorian date (H. Hinnant's
// civil_from_days), exact over the whole 64-bit range of seconds.
CivilDate civilFromDays(int64_t days) noexcept
{
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const auto dayOfEra = static_cast<uint64_t>(days - era * 146097);
    const uint64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const uint64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const uint64_t monthIndex = (5 * dayOfYear + 2) / 153;
    const auto day = static_cast<unsigned>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    const auto month = static_cast<unsigned>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    const int64_t year = static_cast<int64_t>(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0);
    return {year, month, day};
}

// The pattern letters "yyyy": the year of the era (1 BC is year 1), at least
// four digits.
std::string yearText(int64_t year)
{
    const int64_t yearOfEra = year > 0 ? year : 1 - year;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04lld", static_cast<long long>(yearOfEra));
    return buffer;
}

// A year of the era alone would show 44 BC as 44 AD: a date before year 1
// says its era after the day, as the engine writes it ("0044-03-15 (BC)").
std::string dateText(int64_t days)
{
    const CivilDate date = civilFromDays(days);
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "-%02u-%02u", date.month, date.day);
    return yearText(date.year) + buffer + (date.year <= 0 ? " (BC)" : "");
}

} // namespace

std::string utcDateText(int64_t secondsSince1970)
{
    return dateText(floorDivide(secondsSince1970, 86400));
}

std::string utcDateTimeText(int64_t secondsSince1970)
{
    const int64_t days = floorDivide(secondsSince1970, 86400);
    const int64_t secondOfDay = floorModulo(secondsSince1970, 86400);
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, " %02d:%02d:%02d", static_cast<int>(secondOfDay / 3600),
        static_cast<int>(secondOfDay % 3600 / 60), static_cast<int>(secondOfDay % 60));
    return dateText(days) + buffer;
}

std::string utcTimestampText(int64_t value, int64_t unitsPerSecond)
{
    std::string text = utcDateTimeText(floorDivide(value, unitsPerSecond));
    const int64_t fraction = floorModulo(value, unitsPerSecond);
    if (fraction == 0)
        return text;
    int digits = 0;
    for (int64_t units = unitsPerSecond; units > 1; units /= 10)
        ++digits;
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, ".%0*lld", digits, static_cast<long long>(fraction));
    text += buffer;
    while (text.back() == '0')
        text.pop_back();
    return text;
}

bool wholeSecondsSince1970(double seconds, int64_t& result) noexcept
{
    if (!std::isfinite(seconds))
        return false;
    const double whole = std::floor(seconds);
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    if (whole < -9223372036854775808.0 || whole >= 9223372036854775808.0)
        return false;
    result = static_cast<int64_t>(whole);
    return true;
}

} // namespace vorn::detail
