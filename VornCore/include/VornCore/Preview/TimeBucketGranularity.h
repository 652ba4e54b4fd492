#pragma once
// The size of a date or timestamp column's calendar buckets, which also
// labels a bucket. Apart from the bucketed column (TimeValueCountsColumn.h)
// so that whoever only keeps a user's choice needs no preview header.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vorn {

enum class TimeBucketGranularity { year, quarter, month, day, hour };

namespace timebucket {
inline constexpr std::array<TimeBucketGranularity, 5> allCases = {TimeBucketGranularity::year,
    TimeBucketGranularity::quarter, TimeBucketGranularity::month, TimeBucketGranularity::day,
    TimeBucketGranularity::hour};
}

// "Year", "Quarter", "Month", "Day", "Hour" (also the identifier).
[[nodiscard]] std::string_view rawValue(TimeBucketGranularity granularity);
// Exactly those texts; nothing for any other.
[[nodiscard]] std::optional<TimeBucketGranularity> timeBucketGranularityFromRawValue(std::string_view text);
// The engine's number (0 year … 4 hour).
[[nodiscard]] constexpr int32_t engineNumber(TimeBucketGranularity granularity) noexcept
{
    return static_cast<int32_t>(granularity);
}

} // namespace vorn
