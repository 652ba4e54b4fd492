#pragma once
// Keeping a chart's first mark in step with its aggregate state. A measure
// whose source column is also a grouping column (a count of the grouped
// region, say) cannot keep the column's own name in the query result: the
// grouping key holds it. Such a measure is bound under its aggregated name
// (COUNT(region)), its source is remembered in the state's
// measureSourceColumns and the matching axis is retuned; once the measure no
// longer collides, all of that is undone.
//
// Pure values; any thread (the content view runs it on the main thread).

#include "VornTrevani/Charts/ExplorationAggregateState.h"

#include <ChartSpec/Chart/Chart.h>

#include <functional>
#include <optional>
#include <string>

namespace vorn {

// A source column's data kind; none when unknown.
using ColumnKindLookup = std::function<std::optional<chart::DataKind>(const std::string& column)>;

// Rebinds the colliding measures of an active state on the chart's first
// mark and returns the chart without animation; `shelfColumns` and the
// state's measureSourceColumns are brought up to date. An inactive state or
// a chart without marks changes nothing.
[[nodiscard]] chart::Chart reconcileAggregatedBindings(chart::Chart chart, ShelfColumns& shelfColumns,
    ExplorationAggregateState& state, const ColumnKindLookup& kindOf);

// Binds `column` on the shelf's position of the mark at `markIndex`, then
// gives the first axis of the shelf's orientation the column as its label
// and, for a known kind, the scale, domain, ticks and padding of that kind.
void rebindShelfColumn(std::vector<chart::ChartItem>& items, size_t markIndex, ExplorationShelfKey shelf,
    const std::string& column, std::optional<chart::DataKind> kind);

} // namespace vorn
