#pragma once
// The chart specification of a date or time column's histogram: the
// buckets that have a date and an integer count as a filled area over time,
// both axes (shown when expanded), the earliest or latest bucket's marker
// while its options row is hovered (expanded), the null bar, and the hover
// and range interactions over the bucket edges.
//
// Pure reads of the model; main thread only (the model is).

#include "VornTrevani/DistributionCharts/TimeDistributionChartModel.h"

#include <ChartSpec/Chart/Chart.h>

#include <vector>

namespace vorn {

struct TimeDistributionChartBucket {
    // Position of the bucket in the column's values.
    int64_t index = 0;
    Date date;
    int64_t count = 0;
    friend bool operator==(const TimeDistributionChartBucket&, const TimeDistributionChartBucket&) = default;
};

struct TimeDistributionChartSpec {
    chart::Chart chart;
    // The buckets drawn, in the column's order, for the pointer's events.
    std::vector<TimeDistributionChartBucket> buckets;
    // Bucket boundaries in milliseconds since 1970: each start, then one
    // more step past the last (one millisecond for a single bucket).
    std::vector<double> binEdges;
};

// Top, right, bottom, left: 4, 36, 20, 4 expanded, 2, 4, 2, 4 compact.
[[nodiscard]] chart::EdgeInsets timeDistributionChartMargin(bool isExpanded);
[[nodiscard]] TimeDistributionChartSpec timeDistributionChartSpec(const TimeDistributionChartModel& model, bool isExpanded,
    bool isDarkAppearance);

} // namespace vorn
