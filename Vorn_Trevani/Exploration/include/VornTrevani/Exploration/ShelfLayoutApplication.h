#pragma once
// The second half of every shelf edit, as a value computation: the
// resolver's answer becomes the exploration's new aggregate state and a
// chart whose first mark is rebuilt for the columns now on the horizontal
// and vertical shelves (same id, the theme's defaults, the old mark's style
// carried over), with the matching axes retuned and the measures reconciled
// with the state. The caller commits the result with undo.
//
// Pure values; any thread (the content view runs it on the main thread).

#include "VornTrevani/Exploration/AggregateReconciliation.h"
#include "VornTrevani/Exploration/ExplorationChartType.h"
#include "VornTrevani/Exploration/ShelfResolution.h"

#include <ChartSpec/Themes/ChartTheme.h>

#include <optional>
#include <string>
#include <vector>

namespace vorn {

struct AppliedShelfLayout {
    ExplorationAggregateState aggregateState;
    // The chart to commit (no animation).
    chart::Chart chart;
    // False when the chart has no data mark: it is committed unchanged.
    bool rebuiltMark = false;
    ShelfColumns shelfColumns;
    std::vector<RequestColumn> requestColumns;
};

// `current` is the chart's aggregate state before the edit (its series
// column is kept when there is no mark); `kindOf` answers the source
// column's kind, none counting as categorical here.
[[nodiscard]] AppliedShelfLayout applyResolvedLayout(const chart::ResolvedLayout& answer, const ShelfLayout& layout,
    const ExplorationAggregateState& current, const chart::Chart& chart, ExplorationChartType chartType,
    const ColumnKindLookup& kindOf, const chart::ChartTheme& theme);

// A fresh mark of the chart type (automatic: a bar) in the theme's
// defaults; a position without a column is the literal 0 (a bar's x stays
// unbound).
[[nodiscard]] chart::ChartItem themedExplorationMark(ExplorationChartType type, const std::string& id,
    const std::optional<std::string>& x, const std::optional<std::string>& y, const chart::ChartTheme& theme);

// The first axis of the edge's orientation moved to that edge and tuned for
// the kind (none: the shelf is empty); nothing without such an axis.
void updateShelfAxis(std::vector<chart::ChartItem>& items, chart::AxisEdge edge, std::optional<chart::DataKind> kind,
    const std::optional<std::string>& column);

} // namespace vorn
