#pragma once
// The chart types an exploration offers (its toolbar's chart-type menu), the
// automatic choice of a type from the kinds of the columns on the two axes,
// and whether that layout runs its categories or time along the y axis.
// These are the rules the exploration and the chart inspector share. A
// column's kind is the chart specification's DataKind; an axis without a
// column has none.
//
// Pure; any thread.

#include "ChartSpec/Values/DataTable.h"

#include <array>
#include <optional>
#include <string_view>

namespace vorn {

enum class ExplorationChartType { automatic, bar, line, area, scatter, cell };

inline constexpr std::array<ExplorationChartType, 6> allExplorationChartTypes {ExplorationChartType::automatic,
    ExplorationChartType::bar, ExplorationChartType::line, ExplorationChartType::area, ExplorationChartType::scatter,
    ExplorationChartType::cell};

// "automatic", "bar", "line", "area", "scatter", "cell".
[[nodiscard]] std::string_view rawValue(ExplorationChartType type);
// Exactly a raw value (case counts); nothing for any other text.
[[nodiscard]] std::optional<ExplorationChartType> explorationChartTypeFromRawValue(std::string_view text);

using ColumnKind = std::optional<chart::DataKind>;

// A type other than automatic as it is; automatic from the kinds of the x
// and y columns: any temporal column a line chart, two numeric a scatter
// plot, two categorical a cell chart, anything else a bar chart. Never
// automatic or area.
[[nodiscard]] ExplorationChartType automaticChartType(ExplorationChartType type, ColumnKind x, ColumnKind y);

// True when the categories or the time run along the y axis (horizontal
// bars): never with a temporal x; always with a temporal y; else when x is
// not categorical and y is.
[[nodiscard]] bool isTransposedLayout(ColumnKind x, ColumnKind y);

} // namespace vorn
