/*
 * Exchanges the horizontal and vertical roles in a chart: shelf keys, aggregate state, axis edges
 * and the marks themselves. Keys and edges use the same pairing, bottom with left and top with
 * right, so shelves and drawn axes stay in step when both are swapped. The functions return a new
 * value and leave the caller's original as it was.
 */
#include "VornTrevani/Exploration/AxisSwap.h"

#include "VornTrevani/Exploration/ExplorationChartType.h"
#include "VornTrevani/Exploration/ExplorationMark.h"

namespace vorn {

using namespace chart;

std::string swappedShelfKey(const std::string& key)
{
    if (key == "bottom")
        return "left";
    if (key == "top")
        return "right";
    if (key == "left")
        return "bottom";
    if (key == "right")
        return "top";
    return key;
}

AxisEdge swappedAxisEdge(AxisEdge edge)
{
    switch (edge) {
    case AxisEdge::top: return AxisEdge::right;
    case AxisEdge::bottom: return AxisEdge::left;
    case AxisEdge::left: return AxisEdge::bottom;
    case AxisEdge::right: return AxisEdge::top;
    case AxisEdge::horizontalCenter: return AxisEdge::verticalCenter;
    case AxisEdge::verticalCenter: return AxisEdge::horizontalCenter;
    }
    return edge;
}

ShelfLayout swappingShelfLayoutAxes(ShelfLayout layout)
{
    // Built apart from the old map so that bottom and left can trade places without one
    // overwriting the other. A shelf passes on just its first binding, and an empty shelf gets no
    // entry: bottom [a, b] and left [c] become left [a] and bottom [c].
    std::map<std::string, std::vector<ShelfBinding>> lists;
    for (const auto& [key, bindings] : layout.bindingLists)
        if (!bindings.empty())
            lists[swappedShelfKey(key)] = {bindings.front()};
    layout.bindingLists = std::move(lists);
    layout.pinnedAggregates = swappingShelfKeys(layout.pinnedAggregates);
    return layout;
}

ExplorationAggregateState swappingAggregateAxes(ExplorationAggregateState state)
{
    state.shelfAggregates = swappingShelfKeys(state.shelfAggregates);
    state.measureSourceColumns = swappingShelfKeys(state.measureSourceColumns);
    return state;
}

namespace {

ColumnKind kindOfField(const Chart& chart, const ChannelBinding* binding)
{
    const std::string* name = binding ? binding->fieldName() : nullptr;
    if (!name)
        return std::nullopt;
    for (const DataColumn& column : chart.data.columns())
        if (column.name() == *name)
            return column.kind();
    return std::nullopt;
}

} // namespace

Chart swappingChartAxes(const Chart& chart)
{
    Chart out = chart;
    for (ChartItem& item : out.items) {
        if (auto* axis = item.as<AxisItem>()) {
            axis->axisEdge = swappedAxisEdge(axis->axisEdge);
            continue;
        }
        const auto mark = ExplorationMark::from(item);
        if (!mark)
            continue;
        item = mark->swappingAxes();
        if (const auto* area = item.as<AreaMark>()) {
            // The kinds are read after the swap, so x and y are already the exchanged bindings,
            // and the area's direction is worked out anew from them.
            const bool horizontal = isTransposedLayout(kindOfField(out, &area->x), kindOfField(out, &area->y));
            item = areaMarkWithOrientation(*area, horizontal);
        }
    }
    out.animation.reset();
    return out;
}

} // namespace vorn
