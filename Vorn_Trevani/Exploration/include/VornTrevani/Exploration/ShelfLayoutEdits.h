#pragma once
// The shelf edits that need no resolution, as value computations: filling
// an empty layout from the chart it was made for, whether a shelf shows
// content the system suggested (the aggregation chose it, the user did not),
// turning that content into the user's own, the series layout of the
// chart's first bar, line or area mark, and where an activated column goes.
//
// Pure values; any thread (the exploration runs them on the main thread).

#include "VornTrevani/Charts/ExplorationAggregateState.h"
#include "VornTrevani/Charts/ShelfLayout.h"

#include <ChartSpec/Chart/Chart.h>

#include <optional>

namespace vorn {

// The layout with bottom and left bound (as the user's) to the x and y
// columns of the chart's first mark; nothing when the layout already binds
// any shelf or the mark has no column to take.
[[nodiscard]] std::optional<ShelfLayout> hydratedShelfLayout(const ShelfLayout& layout, const chart::Chart& chart);
// The shelf a column activated in the Columns list (double-click, Return)
// goes to: the first empty axis, x before y; with both bound, y again.
[[nodiscard]] ExplorationShelfKey shelfForActivatedColumn(const ShelfLayout& layout);

// Axis shelves: empty, or showing an aggregate the layout does not pin.
// Group: the state groups by a column that is not an explicit group column.
// Filter: never.
[[nodiscard]] bool isShelfSuggested(const ShelfLayout& layout, const ExplorationAggregateState& state,
    ExplorationShelfKey shelf);

// The suggested content of the shelf made the user's: an empty axis shelf
// bound to its measure source column (else the chart's x or y column), the
// shown aggregate pinned; the grouping column added to the explicit groups.
// Nothing when the shelf is not suggested.
[[nodiscard]] std::optional<ShelfLayout> permanentShelfLayout(const ShelfLayout& layout,
    const ExplorationAggregateState& state, const chart::Chart& chart, ExplorationShelfKey shelf);

// What a requested series layout becomes on a mark kind: bars cannot split
// (grouped instead), lines only split, areas stack or split.
[[nodiscard]] chart::SeriesLayout effectiveSeriesLayout(const chart::ChartItem& mark, chart::SeriesLayout requested);

// The chart with the first series of its first bar, line or area mark laid
// out as requested (effective layout), without animation; nothing when there
// is no such mark or it has no series.
[[nodiscard]] std::optional<chart::Chart> chartWithSeriesLayout(const chart::Chart& chart,
    chart::SeriesLayout requested);

} // namespace vorn
