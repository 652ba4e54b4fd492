#pragma once
// The statistic rows of a histogram's options popover — "Std Dev", "IQR"
// and "Nulls" under Info, the eight guide lines under Guidelines — with the
// option item each hovers and the value it shows (none shows a dash and
// offers no copy). Without data "Nulls" and the two Mean ± Std Dev rows read
// 0 (their parts taken as 0), the others none.
//
// Pure read of the model; main thread only (the model is).

#include "VornTrevani/DistributionCharts/DistributionChartSelection.h"

#include <QString>

#include <optional>
#include <vector>

namespace vorn {

class BinnedDistributionChartModel;

struct DistributionChartOptionRow {
    enum class Section { info, guidelines };
    Section section;
    QString label;
    DistributionOptionItem item;
    std::optional<double> value;
};

[[nodiscard]] std::vector<DistributionChartOptionRow> binnedChartOptionRows(const BinnedDistributionChartModel& model);

} // namespace vorn
