#pragma once
// The text of an instant of a zoned timestamp column, as the engine writes
// it: the wall-clock time in the zone, then the zone's offset from UTC in
// whole minutes ("2024-03-01 13:55:03.5+09", "1969-12-31 18:30:00-05:30").
// Private to the core.

#include <cstdint>
#include <string>
#include <string_view>

namespace vorn::detail {

// `value` units of 1 / `unitsPerSecond` seconds (1, 10^3, 10^6 or 10^9) since
// 1970 in the zone named `zone` (an IANA name, or an offset such as
// "+05:30"; empty: the user's zone). The date and time as utcTimestampText
// writes them; the engine's infinities as "infinity" and "-infinity". A
// zone no one knows is UTC, as the engine takes it. Thread-safe.
std::string zonedTimestampText(int64_t value, int64_t unitsPerSecond, std::string_view zone);

} // namespace vorn::detail
