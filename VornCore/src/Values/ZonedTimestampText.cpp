#include "ZonedTimestampText.h"

#include "UtcCalendar.h"

#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <limits>
#include <map>
#include <memory>
#include <mutex>

namespace vorn::detail {

namespace {

std::unique_ptr<const icu::TimeZone> makeZone(std::string_view name)
{
    const icu::UnicodeString id = icu::UnicodeString::fromUTF8(icu::StringPiece(name.data(), int32_t(name.size())));
    std::unique_ptr<const icu::TimeZone> zone(icu::TimeZone::createTimeZone(id));
    // An Arrow zone may be an offset alone, which ICU knows as "GMT+05:30".
    if ((!zone || *zone == icu::TimeZone::getUnknown()) && (name.front() == '+' || name.front() == '-'))
        zone.reset(icu::TimeZone::createTimeZone(icu::UnicodeString("GMT") + id));
    if (!zone || *zone == icu::TimeZone::getUnknown())
        zone.reset(icu::TimeZone::createTimeZone("UTC"));
    return zone;
}

// Zones are made once per name and kept: making one reads ICU's data, far
// more than reading an offset from it (which a const zone does safely from
// several threads). A process shows a handful of zones.
const icu::TimeZone& zoneNamed(std::string_view name)
{
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<const icu::TimeZone>, std::less<>> zones;
    const std::lock_guard lock(mutex);
    auto found = zones.find(name);
    if (found == zones.end())
        found = zones.emplace(std::string(name), makeZone(name)).first;
    return *found->second;
}

// "+09", "-05:30": the offset in whole minutes, as the engine writes it.
std::string offsetText(int32_t offsetMillis)
{
    const int32_t minutes = offsetMillis / 60000;
    const int32_t magnitude = minutes < 0 ? -minutes : minutes;
    std::string text(1, minutes < 0 ? '-' : '+');
    const auto twoDigits = [&](int32_t number) {
        text += char('0' + number / 10 % 10);
        text += char('0' + number % 10);
    };
    twoDigits(magnitude / 60);
    if (magnitude % 60 != 0) {
        text += ':';
        twoDigits(magnitude % 60);
    }
    return text;
}

} // namespace

std::string zonedTimestampText(int64_t value, int64_t unitsPerSecond, std::string_view zone)
{
    constexpr int64_t largest = std::numeric_limits<int64_t>::max();
    if (value == largest)
        return "infinity";
    if (value == -largest)
        return "-infinity";
    int64_t millis = 0;
    if (unitsPerSecond >= 1000)
        millis = floorDivide(value, unitsPerSecond / 1000);
    else if (__builtin_mul_overflow(value, 1000 / unitsPerSecond, &millis))
        return utcTimestampText(value, unitsPerSecond) + "+00";
    // ICU takes the instant in milliseconds as a double, which rounds those
    // beyond 2^53 (the last centuries of the engine's range); the engine's
    // text shows that rounding, and so does this one.
    const double instant = double(millis);
    int32_t raw = 0;
    int32_t daylight = 0;
    UErrorCode status = U_ZERO_ERROR;
    // The user's zone is ICU's default, asked each time: it follows a change.
    const std::unique_ptr<const icu::TimeZone> userZone(zone.empty() ? icu::TimeZone::createDefault() : nullptr);
    (userZone ? *userZone : zoneNamed(zone)).getOffset(instant, false, raw, daylight, status);
    const int32_t offsetMillis = U_SUCCESS(status) ? raw + daylight : 0;
    const int64_t shiftMillis = (int64_t(instant) - millis) + offsetMillis;
    int64_t wallClock = 0;
    const bool fits = unitsPerSecond >= 1000
        ? !__builtin_mul_overflow(shiftMillis, unitsPerSecond / 1000, &wallClock)
            && !__builtin_add_overflow(value, wallClock, &wallClock)
        : !__builtin_add_overflow(value, shiftMillis * unitsPerSecond / 1000, &wallClock);
    if (!fits)
        return utcTimestampText(value, unitsPerSecond) + "+00";
    return utcTimestampText(wallClock, unitsPerSecond) + offsetText(offsetMillis);
}

} // namespace vorn::detail
