#pragma once
// The first chart of an exploration: what binding a column to an axis shelf
// starts from when there is no chart yet (two axes, one mark, the title), and
// the shelf-layout half of binding a column.
//
// Pure values; any thread.

#include "VornTrevani/Charts/ChartTitle.h"
#include "VornTrevani/Charts/ShelfLayout.h"
#include "VornTrevani/Exploration/ExplorationChartType.h"

#include <ChartSpec/Chart/Chart.h>
#include <ChartSpec/Themes/ChartTheme.h>

#include <optional>
#include <string>

namespace vorn {

// The title text (chartTitleText) is the charts' own (ChartTitle.h).

// An empty column of the kind, named `column` (none without a kind).
[[nodiscard]] std::optional<chart::DataColumn> placeholderDataColumn(const std::string& column,
    std::optional<chart::DataKind> kind);

// The first chart for `column` on an axis shelf: none when the column has no
// kind (the source does not know it) or the shelf is no axis shelf.
[[nodiscard]] std::optional<chart::Chart> makeInitialChart(ExplorationShelfKey shelf, const std::string& column,
    std::optional<chart::DataKind> kind, ExplorationChartType chartType, const chart::ChartTheme& theme,
    const std::string& chartName);

// The binding half of binding a column to an axis shelf: a given column
// takes the partner shelf's place (bottom and top, left and right), then the
// shelf holds it as the user's; none clears the shelf.
[[nodiscard]] ShelfLayout layoutBindingColumn(ShelfLayout layout, ExplorationShelfKey shelf,
    const std::optional<std::string>& column);

} // namespace vorn
