#pragma once
// A date or timestamp column's rows per calendar bucket: the bucket size
// (TimeBucketGranularity, which also labels a bucket) and one result.

#include "VornCore/Preview/MaterializedColumn.h"
#include "VornCore/Preview/TimeBucketGranularity.h"
#include "VornCore/Types/CastableType.h"
#include "VornCore/Values/Date.h"

#include "CVornCore/Preview/CValueCountsColumn.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vorn {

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
