#pragma once
// The chart specification of a boolean column: bars for true, false and the
// shown nulls (the bars other than an open menu's dimmed), the count axis
// when expanded, and which bar a hover over row r means.
//
// Pure reads of the model; main thread only (the model is).

#include "VornTrevani/DistributionCharts/BooleanDistributionChartModel.h"

#include <ChartSpec/Chart/Chart.h>

#include <optional>
#include <string>
#include <vector>

namespace vorn {

struct BooleanDistributionChartSpec {
    chart::Chart chart;
    // "True", "False" and, when shown, "Nulls"; hover rows are checked against them.
    std::vector<std::string> categories;
};

// Top, right, bottom, left: 4, 36, 16, 4 expanded, 2, 4, 2, 4 compact.
[[nodiscard]] chart::EdgeInsets booleanDistributionChartMargin(bool isExpanded);
[[nodiscard]] BooleanDistributionChartSpec booleanDistributionChartSpec(const BooleanDistributionChartModel& model,
    bool isExpanded, bool isDarkAppearance);
// None (the hover is cleared) unless expanded, with data, over one of
// `categoryCount` bars with a pixel position.
[[nodiscard]] std::optional<BooleanDistributionChartHoveredValueType> booleanChartHoveredValue(
    const BooleanDistributionChartModel& model, bool isExpanded, std::optional<int64_t> row, std::optional<double> pixelX,
    size_t categoryCount);

} // namespace vorn
