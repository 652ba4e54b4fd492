#pragma once
// The states a chart is made for: what sits on the shelves, how it is
// aggregated and filtered (the chart item stores these three with the
// chart), and the chart type the tab's menu shows (the tab's own). A
// commit writes them on the chart item together with the chart; an edit
// in flight carries its own until then, so the item never holds states
// its chart lacks.

#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/Exploration/ExplorationChartType.h"

namespace vorn {

struct ExplorationChartStates {
    ExplorationAggregateState aggregate;
    ExplorationFilterState filters;
    ShelfLayout shelfLayout;
    ExplorationChartType chartType = ExplorationChartType::automatic;

    // The item's stored states with the tab's chart type.
    static ExplorationChartStates of(const DataChart& item, ExplorationChartType chartType)
    {
        return {item.aggregateState(), item.filterState(), item.shelfLayout(), chartType};
    }
    friend bool operator==(const ExplorationChartStates&, const ExplorationChartStates&) = default;
};

} // namespace vorn
