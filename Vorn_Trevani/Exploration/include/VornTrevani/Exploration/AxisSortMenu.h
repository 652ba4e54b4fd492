#pragma once
// The chart-wide axis commands of the exploration toolbar as values: the
// sort menu's entries for the chart's category axis (by category name, by
// the value plotted against it, or the data order), the chart with one
// axis's sort replaced, and "Zoom to Fit" (every fixed axis domain released
// to a nice automatic one).
//
// Pure values; any thread (titles are translated through the "AxisSortMenu"
// context).

#include "VornTrevani/Charts/ExplorationAggregateState.h"

#include <ChartSpec/Chart/Chart.h>

#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace vorn {

struct SortMenuEntry {
    // False for a separator (no title, no sort).
    bool isItem = true;
    QString title;
    std::optional<chart::AxisSort> sort;

    friend bool operator==(const SortMenuEntry&, const SortMenuEntry&) = default;
};

struct SortMenuDescriptor {
    // The id of the sorted axis item and its current sort (none: data order).
    std::string axisId;
    std::optional<chart::AxisSort> currentSort;
    std::vector<SortMenuEntry> entries;
};

// The sort menu for the chart's category axis: x when the first mark's x
// column is categorical in the chart's data, else y when its y column is;
// the axis item is the first on that axis's edges with a band scale, else
// the first there. Nothing without a first mark, a category axis or its
// axis item. The value entries use the aggregate the state sets on the
// value shelf (left for a category x, bottom for a category y).
[[nodiscard]] std::optional<SortMenuDescriptor> sortMenuDescriptor(const chart::Chart& chart,
    const ExplorationAggregateState& aggregateState);

// The sort a value entry carries for an aggregation: means for averages and
// medians, max and min as they are, sums for everything else and for none.
[[nodiscard]] chart::AxisSortAggregate sortAggregate(std::optional<AggregationType> aggregation);

// The chart with the axis `axisId` sorted by `sort` (none: data order).
// Nothing when there is no such axis or it is already sorted so.
[[nodiscard]] std::optional<chart::Chart> chartWithAxisSort(const chart::Chart& chart, const std::string& axisId,
    const std::optional<chart::AxisSort>& sort);

// The chart with every fixed axis domain made nice; nothing when no axis
// has a fixed domain.
[[nodiscard]] std::optional<chart::Chart> zoomingToFit(const chart::Chart& chart);

} // namespace vorn
