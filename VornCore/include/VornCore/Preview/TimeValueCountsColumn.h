#pragma once
// A date or timestamp column's rows per calendar bucket: the bucket size
// (TimeBucketGranularity, which also labels a bucket) and one result.

#include "VornCore/Preview/MaterializedColumn.h"
#include "VornCore/Types/CastableType.h"
#include "VornCore/Values/Date.h"

#include "CVornCore/Preview/CValueCountsColumn.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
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

// The label of the bucket starting at `date`, in the user's locale and time
// zone (ICU's defaults): "2024", "Q3 2024", the month as "MMM yyyy", the day
// in the medium date style, the hour in the short date and time styles.
[[nodiscard]] std::string formatDate(TimeBucketGranularity granularity, const Date& date);
// The same for a given ICU locale ("de_DE") and IANA zone ("Europe/Berlin").
[[nodiscard]] std::string formatDate(TimeBucketGranularity granularity, const Date& date, const std::string& locale,
    const std::string& timeZone);

class TimeValueCountsColumn {
public:
    TimeValueCountsColumn(int64_t id, std::string name, CastableType type, AnyMaterializedColumnPtr values,
        AnyMaterializedColumnPtr counts);
    // From the engine's time-bucketed record (which must carry its columns).
    explicit TimeValueCountsColumn(const cvorn::CValueCountsColumn& record);

    int64_t id = 0;
    std::string name;
    CastableType type;
    // The buckets' first instants, and their row counts, row for row.
    AnyMaterializedColumnPtr values;
    AnyMaterializedColumnPtr counts;

    [[nodiscard]] std::string description() const;
};

} // namespace vorn
