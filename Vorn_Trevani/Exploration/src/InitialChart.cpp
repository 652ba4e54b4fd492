/*
 * Turns one column placed on one shelf into a complete starting chart, and works out the shelf
 * bindings for such a placement. The chart's table holds a single column with a kind but no
 * values, so the kind alone drives the axis tuning, the mark type and the orientation. The axes go
 * into the item list first, then the mark, then the title. The binding function edits its own copy
 * of the layout and shares no state with the chart building.
 */
#include "VornTrevani/Exploration/InitialChart.h"

#include "VornTrevani/Exploration/ExplorationMark.h"
#include "VornTrevani/Exploration/ShelfLayoutApplication.h"

namespace vorn {

using namespace chart;

namespace {

// Filter and group have no opposite, and the empty result tells layoutBindingColumn that no second
// shelf needs clearing.
std::optional<ExplorationShelfKey> partnerShelf(ExplorationShelfKey shelf)
{
    switch (shelf) {
    case ExplorationShelfKey::bottom: return ExplorationShelfKey::top;
    case ExplorationShelfKey::top: return ExplorationShelfKey::bottom;
    case ExplorationShelfKey::left: return ExplorationShelfKey::right;
    case ExplorationShelfKey::right: return ExplorationShelfKey::left;
    default: return std::nullopt;
    }
}

bool isAxisShelf(ExplorationShelfKey shelf)
{
    return shelf != ExplorationShelfKey::filter && shelf != ExplorationShelfKey::group;
}

} // namespace

std::optional<DataColumn> placeholderDataColumn(const std::string& column, std::optional<DataKind> kind)
{
    // An unknown kind gives no column, which makes makeInitialChart return nothing rather than
    // assume a kind.
    if (!kind)
        return std::nullopt;
    switch (*kind) {
    case DataKind::numeric: return DataColumn::numeric(column, {});
    case DataKind::temporal: return DataColumn::temporal(column, {});
    case DataKind::categorical: break;
    }
    return DataColumn::categorical(column, {});
}

std::optional<Chart> makeInitialChart(ExplorationShelfKey shelf, const std::string& column,
    std::optional<DataKind> kind, ExplorationChartType chartType, const ChartTheme& theme, const std::string& chartName)
{
    const auto data = placeholderDataColumn(column, kind);
    const auto edge = axisEdge(shelf);
    if (!data || !edge || !isAxisShelf(shelf))
        return std::nullopt;
    const bool onX = isHorizontalShelf(shelf);
    // At most one of the two kinds is set: a numeric column on the bottom shelf gives a numeric
    // xKind and an empty yKind.
    const ColumnKind xKind = onX ? kind : std::nullopt;
    const ColumnKind yKind = onX ? std::nullopt : kind;

    std::vector<ChartItem> items;
    // The column's axis takes the edge of its shelf and the other falls back to left or bottom, so
    // a column on top gives axes at top and left.
    AxisItem yAxis("y-axis", onX ? AxisEdge::left : *edge, ScaleType::band);
    yAxis.zIndex = 50;
    yAxis.style = theme.axisStyle(std::nullopt, 1, 6, TickTruncation::middle, 70);
    AxisItem xAxis("x-axis", onX ? *edge : AxisEdge::bottom, ScaleType::linear);
    xAxis.zIndex = 50;
    xAxis.grid = theme.grid();
    xAxis.style = theme.axisStyle(10, 1, 6, TickTruncation::none, 0);
    items.emplace_back(std::move(yAxis));
    items.emplace_back(std::move(xAxis));
    // The axis holding the column is tuned for its kind; the other one as an
    // empty shelf of its orientation: x a number line, y a category band
    // with the window a categorical column gets.
    const std::optional<std::string> named(column);
    updateShelfAxis(items, onX ? *edge : AxisEdge::bottom, xKind, onX ? named : std::nullopt);
    updateShelfAxis(items, onX ? AxisEdge::left : *edge, yKind.value_or(DataKind::categorical),
        onX ? std::nullopt : named);

    const ExplorationChartType type = automaticChartType(chartType, xKind, yKind);
    const bool horizontal = isTransposedLayout(xKind, yKind);
    ChartItem mark = themedExplorationMark(type, "mark", onX ? std::optional<std::string>(column) : std::nullopt,
        onX ? std::nullopt : std::optional<std::string>(column), theme);
    if (auto* bar = mark.as<BarMark>())
        bar->x0 = ChannelBinding::value(0.0);
    // This replaces the whole item, so it must come before the area is looked up again to set its
    // ordering.
    if (const auto* area = mark.as<AreaMark>())
        mark = areaMarkWithOrientation(*area, horizontal);
    // The domain runs along y in a transposed layout and along x otherwise. Ordering is switched
    // on only if the column lies on that side.
    const bool domainFieldPresent = horizontal ? !onX : onX;
    if (auto* line = mark.as<LineMark>())
        line->ordered = domainFieldPresent;
    if (auto* area = mark.as<AreaMark>())
        area->ordered = domainFieldPresent;
    items.push_back(std::move(mark));
    items.emplace_back(theme.titleItem(std::string(chartTitleItemId), chartTitleText(chartName)));

    Chart chart;
    chart.margin = theme.margin;
    chart.background = theme.background;
    chart.data = DataTable({*data});
    chart.items = std::move(items);
    return chart;
}

ShelfLayout layoutBindingColumn(ShelfLayout layout, ExplorationShelfKey shelf, const std::optional<std::string>& column)
{
    if (column && !column->empty()) {
        // A new binding displaces one on the opposite shelf: with bottom bound, placing a column
        // on top clears bottom first.
        if (const auto partner = partnerShelf(shelf); partner && layout.binding(*partner))
            layout.setBinding(std::nullopt, ItemOrigin::user, *partner);
        layout.setBinding(column, ItemOrigin::user, shelf);
    } else {
        layout.setBinding(std::nullopt, ItemOrigin::user, shelf);
    }
    return layout;
}

} // namespace vorn
