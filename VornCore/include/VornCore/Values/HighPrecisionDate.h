#pragma once
// A timestamp counted in milli-, micro- or nanoseconds since
// 1970-01-01 00:00:00 UTC: the engine's timestamps finer than a second, which
// the platform date cannot hold. An immutable value, usable on any thread.

#include "VornCore/Foundation/JsonFwd.h"
#include "VornCore/Values/Date.h"
#include "VornCore/Values/DatePrecision.h"

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vorn {

class HighPrecisionDate {
public:
    constexpr HighPrecisionDate(DatePrecision precision, int64_t underlyingValue) noexcept
        : m_precision(precision)
        , m_underlyingValue(underlyingValue)
    {
    }

    // The date's whole seconds since 1970 (fraction dropped toward zero) in
    // units of `precision`, plus `subsecondComponent` (0 <= it < units per
    // second). Nothing when the date is not finite or the count does not fit
    // 64 bits (nanoseconds reach only the years 1677 to 2262).
    static std::optional<HighPrecisionDate> fromDate(Date date, int64_t subsecondComponent, DatePrecision precision);

    [[nodiscard]] constexpr DatePrecision precision() const noexcept { return m_precision; }
    [[nodiscard]] constexpr int64_t underlyingValue() const noexcept { return m_underlyingValue; }

    // "2023-11-14 22:13:20.123456": the UTC date and time (proleptic
    // Gregorian, ASCII digits; " (BC)" after a date before year 1) and the
    // fraction with 3, 6 or 9 digits.
    [[nodiscard]] std::string description() const;
    // The instant as the table grid shows a timestamp: as description(), the
    // fraction without its trailing zeros and none when it is zero
    // ("2024-01-02 01:02:05.41", "2024-01-02 01:02:05").
    [[nodiscard]] std::string displayText() const;
    // The instant as a zoned timestamp column shows it, as the engine writes
    // it: the wall-clock time in `zone` (an IANA name; empty: the user's
    // zone) as displayText() writes a time, then the zone's offset in whole
    // minutes ("2024-03-01 13:55:03.5+09"); the engine's infinities as
    // "infinity" and "-infinity". Thread-safe.
    [[nodiscard]] std::string zonedDisplayText(std::string_view zone = {}) const;

    // {"precision":{"microseconds":{}},"underlyingValue":…}
    [[nodiscard]] Json toJson() const;
    static HighPrecisionDate fromJson(const Json& value);

    // Values of different precisions compare as instants, exactly: 1000
    // milliseconds equal 1000000 microseconds.
    friend bool operator==(const HighPrecisionDate& a, const HighPrecisionDate& b) noexcept;
    friend std::strong_ordering operator<=>(const HighPrecisionDate& a, const HighPrecisionDate& b) noexcept;

private:
    DatePrecision m_precision;
    int64_t m_underlyingValue;
};

} // namespace vorn
