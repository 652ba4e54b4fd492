/*
 * Gives a time of day with a UTC offset its text, JSON form and order, all from one packed 64-bit
 * word: the microseconds of the day sit above the low 24 bits, which hold maximumOffset minus the
 * offset in seconds. A larger zone field thus means a smaller offset.
 */
#include "VornCore/Values/TimeWithTimeZone.h"

#include "VornCore/Foundation/Json.h"
#include "TimeOfDayText.h"

#include <cstdio>
#include <utility>

namespace vorn {

std::string TimeWithTimeZone::description() const
{
    const uint64_t zone = m_bits & 0xFFFFFF;
    const int64_t offset = maximumOffset - static_cast<int64_t>(zone);
    const char sign = offset >= 0 ? '+' : '-';
    const int64_t seconds = offset >= 0 ? offset : -offset;
    char buffer[32];
    // The offset's seconds are written only when there are some: 19800 gives "+05:30", -19815
    // gives "-05:30:15".
    if (seconds % 60 == 0)
        std::snprintf(buffer, sizeof buffer, "%c%02lld:%02lld", sign, static_cast<long long>(seconds / 3600),
            static_cast<long long>(seconds % 3600 / 60));
    else
        std::snprintf(buffer, sizeof buffer, "%c%02lld:%02lld:%02lld", sign, static_cast<long long>(seconds / 3600),
            static_cast<long long>(seconds % 3600 / 60), static_cast<long long>(seconds % 60));
    return detail::timeOfDayText(timeOfDay()) + buffer;
}

Json TimeWithTimeZone::toJson() const
{
    Json out = Json::object();
    out["bits"] = m_bits;
    return out;
}

TimeWithTimeZone TimeWithTimeZone::fromJson(const Json& value)
{
    json::requireObject(value, "TimeWithTimeZone");
    return TimeWithTimeZone(json::uint64(value, "bits"));
}

// 10:00+01 and 09:00+00 are the same instant, so their first parts tie; +01 has the smaller zone
// field and sorts first.
std::strong_ordering operator<=>(const TimeWithTimeZone& a, const TimeWithTimeZone& b) noexcept
{
    // (time + zone field × 10^6, zone field): the instant in UTC plus a
    // constant, then the larger offset first. Both parts fit 64 bits for
    // every stored value, so this never wraps.
    const auto key = [](const TimeWithTimeZone& value) {
        const uint64_t zone = value.m_bits & 0xFFFFFF;
        return std::pair<uint64_t, uint64_t>((value.m_bits >> 24) + zone * 1000000, zone);
    };
    return key(a) <=> key(b);
}

} // namespace vorn
