/*
 * Checks UTF-8 and writes stored dates and timestamps as text, testing for the infinity values
 * before any calendar arithmetic.
 */
#include "PreviewText.h"

#include "Values/UtcCalendar.h"
#include "Values/ZonedTimestampText.h"

#include <unicode/utf8.h>

#include <limits>
#include <optional>

namespace vorn::preview {

bool isValidUtf8(std::string_view bytes)
{
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    const auto length = static_cast<int32_t>(bytes.size());
    // U8_NEXT works with int32_t positions, so longer input is refused before the narrowed length
    // is used. Empty input is valid.
    if (bytes.size() > size_t(INT32_MAX))
        return false;
    int32_t index = 0;
    while (index < length) {
        UChar32 scalar = 0;
        U8_NEXT(data, index, length, scalar);
        if (scalar < 0)
            return false;
    }
    return true;
}

namespace {

template <class Raw>
std::optional<std::string> infinityText(Raw raw)
{
    constexpr Raw largest = std::numeric_limits<Raw>::max();
    if (raw == largest)
        return std::string("infinity");
    // The negated maximum, not the minimum: for int32_t, -2147483647 is -infinity and -2147483648
    // is an ordinary value.
    if (raw == -largest)
        return std::string("-infinity");
    return std::nullopt;
}

} // namespace

std::string dateText(int32_t days)
{
    if (const auto infinite = infinityText(days))
        return *infinite;
    // Widened before multiplying, since 24856 days already exceed int32_t in seconds.
    return detail::utcDateText(int64_t(days) * 86400);
}

std::string timestampText(int64_t value, std::string_view format)
{
    if (const auto infinite = infinityText(value))
        return *infinite;
    int64_t unitsPerSecond = 0;
    if (format.size() >= 4) {
        switch (format[2]) {
        case 's': unitsPerSecond = 1; break;
        case 'm': unitsPerSecond = 1'000; break;
        case 'u': unitsPerSecond = 1'000'000; break;
        case 'n': unitsPerSecond = 1'000'000'000; break;
        default: break;
        }
    }
    if (unitsPerSecond == 0)
        return std::to_string(value);
    // Anything after the fourth character is the zone: "tsu:Asia/Tokyo" passes "Asia/Tokyo", while
    // "tsu:" goes on to UTC.
    if (format.size() > 4)
        return detail::zonedTimestampText(value, unitsPerSecond, format.substr(4));
    return detail::utcTimestampText(value, unitsPerSecond);
}

} // namespace vorn::preview
