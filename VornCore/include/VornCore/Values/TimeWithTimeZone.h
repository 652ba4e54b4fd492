#pragma once
// A time of day with a zone offset, packed the way the engine packs it:
// bits 63…24 the time of day in microseconds, bits 23…0 the value
// 57599 − offset (offset in seconds, positive east of UTC).

#include "VornCore/Foundation/JsonFwd.h"
#include "VornCore/Values/Time.h"

#include <compare>
#include <cstdint>
#include <string>

namespace vorn {

class TimeWithTimeZone {
public:
    // The largest offset, 15:59:59 in seconds.
    static constexpr int32_t maximumOffset = 57599;

    constexpr explicit TimeWithTimeZone(uint64_t bits) noexcept
        : m_bits(bits)
    {
    }
    // Requires 0 <= time < 2^40 microseconds and |offset| <= 57599.
    static constexpr TimeWithTimeZone fromTime(Time time, int32_t offsetSeconds) noexcept
    {
        return TimeWithTimeZone((static_cast<uint64_t>(time.underlyingValue()) << 24)
            | static_cast<uint64_t>(static_cast<int64_t>(maximumOffset) - offsetSeconds));
    }

    [[nodiscard]] constexpr uint64_t bits() const noexcept { return m_bits; }
    // Microseconds since midnight (the upper 40 bits).
    [[nodiscard]] uint64_t timeOfDay() const noexcept { return m_bits >> 24; }
    // Seconds east of UTC.
    [[nodiscard]] int64_t offsetSeconds() const noexcept { return maximumOffset - static_cast<int64_t>(m_bits & 0xFFFFFF); }

    // "13:05:09.000000+02:00"; seconds of the offset only when not whole
    // minutes ("10:00:00.000000+00:00:30").
    [[nodiscard]] std::string description() const;

    // {"bits":…}
    [[nodiscard]] Json toJson() const;
    static TimeWithTimeZone fromJson(const Json& value);

    friend constexpr bool operator==(const TimeWithTimeZone&, const TimeWithTimeZone&) noexcept = default;
    // By the instant in UTC, then, for the same instant, the larger offset first.
    friend std::strong_ordering operator<=>(const TimeWithTimeZone& a, const TimeWithTimeZone& b) noexcept;

private:
    uint64_t m_bits;
};

} // namespace vorn
