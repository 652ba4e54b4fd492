#pragma once
// Chart rewrites of the exploration as values: the first bar, line or area
// mark coloured by the series column through the palette's scale, with its
// legend ("series-legend") added, or both taken away again; a mark's axis
// fields and their kinds; the category axis's default sort; axis titles.
//
// The series is what splits one bar into several: a second category whose
// values each get their colour, the bars stacked or grouped (an area's
// stacked or overlaid) as the shelf layout asks, a line's always apart.
//
// Every function returns a new chart and leaves its argument alone; a chart
// returned changed has no animation, an unchanged one keeps its own.
//
// Pure values; any thread.

#include "VornTrevani/Charts/ExplorationAggregateState.h"
#include "VornTrevani/Charts/ShelfLayout.h"
#include "VornTrevani/Exploration/ExplorationMark.h"

#include <ChartSpec/Chart/Chart.h>
#include <ChartSpec/Themes/ChartTheme.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

// The id of the legend that names the series colours.
inline constexpr std::string_view seriesLegendId = "series-legend";

// The first bar, line or area mark (points and cells are never split)
// coloured by the aggregate state's series column, with the series legend;
// without a series column the mark's series colouring is taken off
// (markWithoutSeries) and the legend removed. The series values are
// `values` when given (those of the rows loaded for the chart), else the
// chart's own rows of that column when it holds them (missing ones as
// "NULL"), else left to the page. A value the mark already coloured by the
// same column keeps its colour; without values the mark's scale of that
// column stays as it was.
[[nodiscard]] chart::Chart chartApplyingSeriesColumn(const chart::Chart& chart, const ExplorationAggregateState& aggregate,
    const ShelfLayout& layout, const chart::ChartTheme& theme,
    const std::optional<std::vector<std::string>>& values = std::nullopt);

// The mark without its series: the theme's constant colour back (an area
// without its outline); none for an item that is no bar, line or area, or
// has no series.
[[nodiscard]] std::optional<chart::ChartItem> markWithoutSeries(const chart::ChartItem& item, const chart::ChartTheme& theme);

// The series legend for the mark appended, unless the chart has one already.
[[nodiscard]] chart::Chart chartWithSeriesLegend(const std::string& markId, const chart::Chart& chart);
// Every item with the series legend's id removed.
[[nodiscard]] chart::Chart chartWithoutSeriesLegend(const chart::Chart& chart);

struct MarkAxisFields {
    std::optional<std::string> xField;
    std::optional<chart::DataKind> xKind;
    std::optional<std::string> yField;
    std::optional<chart::DataKind> yKind;
    friend bool operator==(const MarkAxisFields&, const MarkAxisFields&) = default;
};
// The mark's x and y columns (none for a literal or a bar without x) and the
// kind of the first column of each name in `columns`.
[[nodiscard]] MarkAxisFields markAxisFieldKinds(const ExplorationMark& mark, const std::vector<chart::DataColumn>& columns);

// The category axis sorted by category, ascending, unless it has a sort: the
// left axes when x is not temporal and y is temporal, or y categorical while
// x is not; else the bottom axes. Always rebuilt (no animation).
[[nodiscard]] chart::Chart chartWithDefaultCategorySort(const chart::Chart& chart, std::optional<chart::DataKind> xKind,
    std::optional<chart::DataKind> yKind);

// After a change of the chart type, with the first mark's axis fields:
// every line and area of the chart drawn in order exactly when the first
// mark is a line or area with a category field (the y field of a
// horizontal chart — x not temporal, and y temporal, or y categorical while
// x is not — else the x field), and when that field is categorical the
// category axis sorted as chartWithDefaultCategorySort sorts it. Always
// rebuilt (no animation).
[[nodiscard]] chart::Chart chartOrderedForChartType(const chart::Chart& chart, const MarkAxisFields& fields);

// The top and bottom axes titled `xTitle` unless `keepX`, every other axis
// `yTitle` unless `keepY` (none removes the title); both kept: unchanged.
[[nodiscard]] chart::Chart chartApplyingAxisTitles(const std::optional<std::string>& xTitle, bool keepX,
    const std::optional<std::string>& yTitle, bool keepY, const chart::Chart& chart);

// `shown` (a chart drawn outside its tab, as the chart page resolved it for
// its rows) titled as the stored chart `stored` titles its axes: each side's
// title is that of the stored chart's first axis on that side (top or
// bottom; any other edge), none when that axis has none; a side the stored
// chart has no axis on keeps the titles `shown` gives it.
[[nodiscard]] chart::Chart chartWithAxisTitlesOf(const chart::Chart& stored, const chart::Chart& shown);

} // namespace vorn
