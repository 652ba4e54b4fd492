#pragma once
// The chart specification of a text column's value counts: one bar per
// frequent value in the data's order and a "Nulls" bar when nulls are shown
// and counted; the count axis and grid only when expanded; and what a hover
// over bar r means for the model.
//
// Pure reads of the model; main thread only (the model is).

#include "VornTrevani/DistributionCharts/StringDistributionChartModel.h"

#include <ChartSpec/Chart/Chart.h>

#include <optional>
#include <string>
#include <vector>

namespace vorn {

struct StringDistributionChartSpec {
    chart::Chart chart;
    // The bars' categories, in order; hover rows are checked against them.
    std::vector<std::string> categories;
};

[[nodiscard]] StringDistributionChartSpec stringDistributionChartSpec(const StringDistributionChartModel& model,
    bool isExpanded, bool isDarkAppearance);

// The hovered value of a pointer over bar `row` at `pixelX`: none (the hover
// is cleared) unless expanded, with data, over a bar of `categoryCount`
// with a pixel position, and the bar is a value or the shown null bar.
[[nodiscard]] std::optional<StringDistributionChartHoveredValueType> stringChartHoveredValue(
    const StringDistributionChartModel& model, bool isExpanded, std::optional<int64_t> row, std::optional<double> pixelX,
    size_t categoryCount);

} // namespace vorn
