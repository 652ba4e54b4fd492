#pragma once
// What a time histogram's options offer: the Info rows ("Min Value", "Max
// Value", "Nulls": the text each shows and the unformatted text a copy
// writes; a dash and no copy without data), the time units the column can
// be bucketed by (no "Hour" for a date without time of day), and the choice
// of a unit, which the frame keeps per column for its next distribution
// computation.
//
// Main thread only (the model and the frame are).

#include "VornTrevani/DistributionCharts/TimeDistributionChartModel.h"

#include <VornCore/Preview/TimeValueCountsColumn.h>
#include <VornCore/Types/CastableType.h>

#include <QString>

#include <optional>
#include <vector>

namespace vorn {

class DataFrame;

struct TimeChartOptionRow {
    QString label;
    DistributionOptionTimeItem item;
    QString text;
    std::optional<QString> copyText;
};

[[nodiscard]] std::vector<TimeChartOptionRow> timeChartOptionRows(const TimeDistributionChartModel& model);

// Year, quarter, month, day, and hour unless the column is a Date.
[[nodiscard]] std::vector<TimeBucketGranularity> timeChartGranularities(const CastableType& columnType);
// "Year", "Quarter", "Month", "Day", "Hour".
[[nodiscard]] QString timeChartGranularityLabel(TimeBucketGranularity granularity);

// The model draws with `granularity` at once; with data, the frame keeps it
// under the data's column for the next computation and the answer is true
// (the caller recomputes the frame's distributions). Without data nothing is
// kept and the answer is false.
bool chooseTimeChartGranularity(TimeDistributionChartModel& model, DataFrame& frame, TimeBucketGranularity granularity);

} // namespace vorn
