#pragma once
// "Swap Axes" as values: the horizontal and vertical roles exchanged in the
// chart (every axis to its mirrored edge, every data mark's x and y, areas
// laid out again for the new orientation) and in the shelf states keyed by
// shelf (bottom ↔ left, top ↔ right; every other key stays).
//
// Pure values; any thread.

#include "VornTrevani/Charts/ExplorationAggregateState.h"
#include "VornTrevani/Charts/ShelfLayout.h"

#include <ChartSpec/Chart/Chart.h>

#include <map>
#include <string>

namespace vorn {

[[nodiscard]] std::string swappedShelfKey(const std::string& key);
[[nodiscard]] chart::AxisEdge swappedAxisEdge(chart::AxisEdge edge);

template <class Value>
[[nodiscard]] std::map<std::string, Value> swappingShelfKeys(const std::map<std::string, Value>& values)
{
    std::map<std::string, Value> out;
    for (const auto& [key, value] : values)
        out.emplace(swappedShelfKey(key), value);
    return out;
}

// Each shelf keeps its first binding only (as the swap has always done).
[[nodiscard]] ShelfLayout swappingShelfLayoutAxes(ShelfLayout layout);
[[nodiscard]] ExplorationAggregateState swappingAggregateAxes(ExplorationAggregateState state);
// No animation.
[[nodiscard]] chart::Chart swappingChartAxes(const chart::Chart& chart);

} // namespace vorn
