/*
 * Keeps a shelf's column name right when its aggregate reads a column that the chart also groups
 * by. Such a shelf is renamed to the aggregated label, and gets its source name back once that
 * column leaves the grouping. The returned chart, the caller's shelf columns and
 * state.measureSourceColumns change together, the last remembering the source while the shelf
 * carries the label. An inactive state or a chart without a mark leaves all three as they were.
 */
#include "VornTrevani/Exploration/AggregateReconciliation.h"

#include "VornTrevani/Exploration/ExplorationMark.h"

#include <algorithm>

namespace vorn {

using namespace chart;

namespace {

// The aggregations whose result is a number whatever they read; the others
// (Max, Min, Mode, First, Last) keep their source's kind, unknown here.
std::optional<DataKind> aggregateKind(AggregationType type)
{
    switch (type) {
    case AggregationType::Max:
    case AggregationType::Min:
    case AggregationType::Mode:
    case AggregationType::FirstValue:
    case AggregationType::LastValue: return std::nullopt;
    default: return DataKind::numeric;
    }
}

bool isHorizontalEdge(AxisEdge edge)
{
    return edge == AxisEdge::top || edge == AxisEdge::bottom || edge == AxisEdge::horizontalCenter;
}

} // namespace

void rebindShelfColumn(std::vector<ChartItem>& items, size_t markIndex, ExplorationShelfKey shelf,
    const std::string& column, std::optional<DataKind> kind)
{
    if (markIndex < items.size()) {
        if (const auto mark = ExplorationMark::from(items[markIndex])) {
            if (auto bound = mark->bindingAxis(ChannelBinding::field(column), shelf))
                items[markIndex] = std::move(*bound);
        }
    }
    const bool horizontal = isHorizontalShelf(shelf);
    // Only the first axis of the shelf's orientation is changed, whichever side it lies on: a
    // bottom shelf also matches an axis on top or at the horizontal center.
    const auto axisItem = std::find_if(items.begin(), items.end(), [&](const ChartItem& item) {
        const auto* axis = item.as<AxisItem>();
        return axis && isHorizontalEdge(axis->axisEdge) == horizontal;
    });
    if (axisItem == items.end())
        return;
    AxisItem axis = *axisItem->as<AxisItem>();
    axis.label = column;
    // An unknown kind matches no branch, so the axis takes the new label and keeps its scale,
    // domain and ticks.
    if (kind == DataKind::numeric) {
        axis.scaleType = ScaleType::linear;
        axis.domain = DomainSpec::nice();
        axis.tickFormat = TickFormat::automatic();
        axis.bandPadding = 0.1;
    } else if (kind == DataKind::categorical) {
        axis.scaleType = ScaleType::band;
        axis.domain = DomainSpec::automatic();
        axis.tickFormat = TickFormat::automatic();
        axis.bandPadding = 0.15;
        // A window that is already set survives the rebinding.
        if (!axis.visibleWindow)
            axis.visibleWindow = AxisVisibleWindow {0, 20};
    } else if (kind == DataKind::temporal) {
        axis.scaleType = ScaleType::time;
        axis.domain = DomainSpec::automatic();
        axis.tickFormat = TickFormat::automatic();
        axis.bandPadding = 0.1;
    }
    *axisItem = ChartItem(std::move(axis));
}

Chart reconcileAggregatedBindings(Chart chart, ShelfColumns& shelfColumns, ExplorationAggregateState& state,
    const ColumnKindLookup& kindOf)
{
    if (!state.isActive())
        return chart;
    const auto markIndex = firstMarkIndex(chart);
    if (!markIndex)
        return chart;
    const auto& grouping = state.groupingColumns;
    for (const auto& [key, aggregation] : state.shelfAggregates) {
        const auto shelf = explorationShelfKeyFromRawValue(key);
        if (!shelf)
            continue;
        const auto bound = shelfColumns.find(*shelf);
        if (bound == shelfColumns.end())
            continue;
        // Must be read before the erase below, which drops the recorded source the shelf returns
        // to.
        const std::string source = state.measureSourceColumn(*shelf, bound->second);
        // Example: Sum of price while grouping by price puts a label such as SUM(price) on the
        // shelf and records price as its source.
        if (std::find(grouping.begin(), grouping.end(), source) != grouping.end()) {
            state.measureSourceColumns[key] = source;
            const std::string label = aggregatedColumnName(aggregation, source);
            // Already renamed, so a repeated run does not reset the axis again.
            if (bound->second == label)
                continue;
            rebindShelfColumn(chart.items, *markIndex, *shelf, label, aggregateKind(aggregation));
            // Only a shelf with a recorded source can need its name back; the others are left
            // alone.
            bound->second = label;
        } else if (state.measureSourceColumns.erase(key) > 0) {
            if (bound->second == source)
                continue;
            rebindShelfColumn(chart.items, *markIndex, *shelf, source, kindOf ? kindOf(source) : std::nullopt);
            bound->second = source;
        }
    }
    // Reached for an active state with a mark, even if no shelf was renamed.
    chart.animation.reset();
    return chart;
}

} // namespace vorn
