#pragma once
// The two lines a chart's header shows for what the pointer is over — which
// value, bin, bucket, statistic or range (primary), and how many rows with
// their share (secondary, "1.2K (12.35%)") — and where the lines centre, read
// from the chart's model. The header views only draw these.
//
// Pure reads of a model; main thread only (the models are).

#include "VornTrevani/DistributionCharts/DistributionChartSelection.h"

#include <VornCore/Preview/TimeValueCountsColumn.h>

#include <QString>

#include <functional>
#include <optional>

namespace vorn {

class BinnedDistributionChartModel;
class BooleanDistributionChartModel;
class StringDistributionChartModel;
class TimeDistributionChartModel;
struct Date;

struct DistributionChartHeaderText {
    QString primary;
    QString secondary;
    // Where the lines centre, in the chart body's points; none leaves them
    // where they were (the text chart without a pointer position).
    std::optional<double> centerX;

    [[nodiscard]] bool isEmpty() const { return primary.isEmpty() && secondary.isEmpty(); }
};

// The count abbreviated, then its share of `total` in percent with two
// decimals: 1234 of 10000 → "1.2K (12.34%)"; a total below 1 shares 0.00%.
[[nodiscard]] QString distributionCountShareText(int64_t count, int64_t total);

// A bucket's label for a granularity; the user's locale when not replaced.
using TimeBucketLabeler = std::function<QString(TimeBucketGranularity, const Date&)>;

[[nodiscard]] DistributionChartHeaderText binnedChartHeaderText(const BinnedDistributionChartModel& model);
[[nodiscard]] DistributionChartHeaderText timeChartHeaderText(const TimeDistributionChartModel& model,
    const TimeBucketLabeler& labeler = {});
[[nodiscard]] DistributionChartHeaderText stringChartHeaderText(const StringDistributionChartModel& model);
// "True", "False" or "Null Values" with its share of all three counts,
// centred on the hovered bar (placed with clampedLabelX).
[[nodiscard]] DistributionChartHeaderText booleanChartHeaderText(const BooleanDistributionChartModel& model);

// The primary line of a histogram selection ("Mean: 8", "P25.0: 4.5",
// "10 to 20", "TRUE"); the model must hold data.
[[nodiscard]] QString binnedSelectionText(const BinnedDistributionChartModel& model, const DistributionChartSelection& selection);

// Where a label of `labelWidth` starts when centred on `centerX` in a strip
// `limit` wide: pulled back from the right edge only when it does not
// already start left of 0 (the time and histogram headers).
[[nodiscard]] double centredLabelX(double centerX, double labelWidth, double limit);
// The text header's rule: kept inside the strip, the left edge winning.
[[nodiscard]] double clampedLabelX(double centerX, double labelWidth, double limit);

} // namespace vorn
