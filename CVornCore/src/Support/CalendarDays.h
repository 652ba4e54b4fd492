#pragma once
// Dates and times of workbook cells as DuckDB holds them: microseconds since
// 1970-01-01 00:00:00 (private to the engine).

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace cvorn {

inline constexpr int64_t microsPerDay = int64_t(86400) * 1000000;

[[nodiscard]] inline int64_t floorDiv(int64_t value, int64_t divisor)
{
    const int64_t quotient = value / divisor;
    return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}

[[nodiscard]] inline int64_t daysSinceEpoch(int year, unsigned month, unsigned day)
{
    using namespace std::chrono;
    return sys_days(std::chrono::year(year) / std::chrono::month(month) / std::chrono::day(day)).time_since_epoch().count();
}

// A spreadsheet's day number (with its time of day as the fraction) in the
// 1900 date system (where day 60 is the 29 February 1900 that never was) or
// the 1904 one; nothing outside the years 1900 (or 1904) to 9999.
[[nodiscard]] inline std::optional<int64_t> excelSerialToMicros(double serial, bool date1904)
{
    if (!std::isfinite(serial) || serial < 0 || serial >= 2958466)
        return std::nullopt;
    int64_t epoch = date1904 ? daysSinceEpoch(1904, 1, 1) : daysSinceEpoch(1899, 12, 30);
    if (!date1904 && serial < 60)
        epoch += 1; // before the phantom leap day the count starts a day later
    return int64_t(std::llround(serial * double(microsPerDay))) + epoch * microsPerDay;
}

// The spreadsheet day number of a moment (microseconds since 1970), the
// inverse of excelSerialToMicros in the 1900 date system; nothing before
// 1900-01-01 or after 9999-12-31, which a workbook cannot show as dates.
[[nodiscard]] inline std::optional<double> excelSerialOf(int64_t micros)
{
    const int64_t day = floorDiv(micros, microsPerDay);
    if (day < daysSinceEpoch(1900, 1, 1) || day >= daysSinceEpoch(10000, 1, 1))
        return std::nullopt;
    int64_t epoch = daysSinceEpoch(1899, 12, 30);
    if (day < daysSinceEpoch(1900, 3, 1))
        epoch += 1;
    return double(micros - epoch * microsPerDay) / double(microsPerDay);
}

// "HH:MM:SS[.fraction]" read from `at`: microseconds since midnight, with
// `at` moved past what was read; nothing when it is not a time of day up to
// `latestHour` o'clock (a leap second is let through). Fraction digits past
// the sixth are read and dropped.
[[nodiscard]] inline std::optional<int64_t> clockTimeMicros(std::string_view text, size_t& at, int latestHour)
{
    const auto two = [&](size_t from, int& out) {
        if (from + 2 > text.size())
            return false;
        const auto [end, error] = std::from_chars(text.data() + from, text.data() + from + 2, out);
        return error == std::errc() && end == text.data() + from + 2;
    };
    int hour = 0;
    int minute = 0;
    int second = 0;
    if (at + 8 > text.size() || text[at + 2] != ':' || text[at + 5] != ':' || !two(at, hour) || !two(at + 3, minute)
        || !two(at + 6, second) || hour > latestHour || minute > 59 || second > 60)
        return std::nullopt;
    int64_t micros = ((int64_t(hour) * 60 + minute) * 60 + second) * 1000000;
    at += 8;
    if (at < text.size() && text[at] == '.') {
        int64_t fraction = 0;
        int digits = 0;
        for (++at; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
            if (digits < 6) {
                fraction = fraction * 10 + (text[at] - '0');
                ++digits;
            }
        }
        while (digits++ < 6)
            fraction *= 10;
        micros += fraction;
    }
    return micros;
}

// "2024-01-31" or "2024-01-31T12:30:00(.fraction)(Z)", as a workbook's ISO
// date cells hold them (a space may stand for the "T", as SQL writes it).
[[nodiscard]] inline std::optional<int64_t> parseIsoDateTime(std::string_view text)
{
    const auto number = [&](size_t at, size_t length, int& out) {
        if (at + length > text.size())
            return false;
        const auto [end, error] = std::from_chars(text.data() + at, text.data() + at + length, out);
        return error == std::errc() && end == text.data() + at + length;
    };
    int year = 0;
    int month = 0;
    int day = 0;
    if (text.size() < 10 || text[4] != '-' || text[7] != '-' || !number(0, 4, year) || !number(5, 2, month)
        || !number(8, 2, day))
        return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(unsigned(month)), std::chrono::day(unsigned(day))};
    if (!date.ok())
        return std::nullopt;
    int64_t micros = daysSinceEpoch(year, unsigned(month), unsigned(day)) * microsPerDay;
    if (text.size() == 10)
        return micros;
    if (text.size() < 19 || (text[10] != 'T' && text[10] != ' '))
        return std::nullopt;
    size_t at = 11;
    const std::optional<int64_t> time = clockTimeMicros(text, at, 23);
    if (!time)
        return std::nullopt;
    micros += *time;
    if (at < text.size() && text.substr(at) != "Z")
        return std::nullopt;
    return micros;
}

// "12:30:00(.fraction)(Z)", a time of day without a day, as an ISO date
// cell may hold one (with or without the "T" that leads a time): microseconds
// since midnight.
[[nodiscard]] inline std::optional<int64_t> parseIsoTime(std::string_view text)
{
    size_t at = text.starts_with("T") ? 1 : 0;
    const std::optional<int64_t> time = clockTimeMicros(text, at, 23);
    if (!time || (at < text.size() && text.substr(at) != "Z"))
        return std::nullopt;
    return time;
}

// "yyyy-MM-dd"; a day before year 1 as DuckDB writes it, the year of its
// era and " (BC)" ("0044-03-15 (BC)").
[[nodiscard]] inline std::string isoDateText(int64_t micros)
{
    using namespace std::chrono;
    const year_month_day date{sys_days(days(floorDiv(micros, microsPerDay)))};
    const int year = int(date.year());
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u%s", year > 0 ? year : 1 - year, unsigned(date.month()),
        unsigned(date.day()), year > 0 ? "" : " (BC)");
    return buffer;
}

// "HH:MM:SS" of microseconds since midnight, with the fraction when there
// is one (trailing zeros dropped).
[[nodiscard]] inline std::string isoTimeText(int64_t ofDay)
{
    const int64_t seconds = ofDay / 1000000;
    const int64_t fraction = ofDay % 1000000;
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%02lld:%02lld:%02lld", (long long)(seconds / 3600), (long long)(seconds / 60 % 60),
        (long long)(seconds % 60));
    std::string text = buffer;
    if (fraction != 0) {
        std::snprintf(buffer, sizeof buffer, ".%06lld", (long long)fraction);
        text += buffer;
        while (text.back() == '0')
            text.pop_back();
    }
    return text;
}

[[nodiscard]] inline std::string isoDateTimeText(int64_t micros)
{
    return isoDateText(micros) + " " + isoTimeText(micros - floorDiv(micros, microsPerDay) * microsPerDay);
}

} // namespace cvorn
