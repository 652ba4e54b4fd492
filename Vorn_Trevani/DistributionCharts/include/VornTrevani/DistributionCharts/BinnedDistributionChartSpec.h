#pragma once
// The chart specification of a numeric column's histogram, built whole from
// its model on every change: both axes (shown when expanded), the stepped
// area of the display bins, fitted overlays (expanded), guide and percentile
// lines, the information line an options row previews (expanded), the null
// bar, and the hover and range interactions over the bin edges.
//
// Pure read of the model; main thread only (the model is).

#include <ChartSpec/Chart/Chart.h>

#include <VornCore/Preview/BinnedDistributionColumn.h>

#include "VornTrevani/DistributionCharts/DistributionOverlayCurve.h"

#include <functional>
#include <optional>
#include <string>

namespace vorn {

class BinnedDistributionChartModel;

// The formula of a fitted overlay over a column, in count units; none when
// the fit fails. Profiling supplies it; until then every overlay is skipped.
using DistributionOverlayExpression =
    std::function<std::optional<std::string>(const BinnedDistributionColumn&, ProfileDistributionOverlay)>;

struct BinnedDistributionChartSpecOptions {
    bool isExpanded = false;
    // Under a dark appearance the text and grid are drawn in white.
    bool isDarkAppearance = false;
    DistributionOverlayExpression overlayExpression;
};

// Top, right, bottom, left: 4, 36, 16, 4 expanded, 2, 4, 2, 4 compact.
[[nodiscard]] chart::EdgeInsets binnedDistributionChartMargin(bool isExpanded);
[[nodiscard]] chart::Chart binnedDistributionChartSpec(const BinnedDistributionChartModel& model,
    const BinnedDistributionChartSpecOptions& options);

} // namespace vorn
