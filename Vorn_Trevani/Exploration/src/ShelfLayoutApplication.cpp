/*
 * Rebuilds a chart so that its first mark and its axes follow a resolved shelf layout. The
 * answer's grouping and aggregates go into the aggregate state first; from them come one column
 * and one data kind per direction, and these choose the mark type and the axis scales. The new
 * mark takes over the old mark's style, and the bindings are then reconciled with the aggregate
 * state. A chart without a mark is returned as it came, with only the state updated.
 */
#include "VornTrevani/Exploration/ShelfLayoutApplication.h"

#include "VornTrevani/Exploration/ExplorationMark.h"
#include "VornTrevani/Exploration/PreservedMarkStyle.h"

#include <algorithm>

namespace vorn {

using namespace chart;

namespace {

// Both counts give a number whatever the column holds, so they are accepted next to the numerical
// list.
bool isNumericAggregate(AggregationType type)
{
    return std::find(numericalAggregationTypes.begin(), numericalAggregationTypes.end(), type)
            != numericalAggregationTypes.end()
        || type == AggregationType::Count || type == AggregationType::CountDistinct;
}

bool isHorizontalEdge(AxisEdge edge)
{
    return edge == AxisEdge::top || edge == AxisEdge::bottom || edge == AxisEdge::horizontalCenter;
}

// Keeps a missing column missing, so that the caller decides what it means: the constant zero for
// most marks, no binding at all for the x of a bar.
std::optional<ChannelBinding> bindingOf(const std::optional<std::string>& column)
{
    if (!column)
        return std::nullopt;
    return ChannelBinding::field(*column);
}

// The chart type that draws the mark's kind.
std::optional<ExplorationChartType> chartTypeOfMark(const ChartItem& mark)
{
    switch (mark.kind()) {
    case ChartItemKind::bar: return ExplorationChartType::bar;
    case ChartItemKind::line: return ExplorationChartType::line;
    case ChartItemKind::area: return ExplorationChartType::area;
    case ChartItemKind::point: return ExplorationChartType::scatter;
    case ChartItemKind::cell: return ExplorationChartType::cell;
    // A mark of another kind has no chart type, so applyResolvedLayout has no defaults to compare
    // its style with.
    default: return std::nullopt;
    }
}

} // namespace

// Builds a mark with theme defaults only. A direction without a column is bound to the constant
// 0.0, so a scatter chart with just a y column puts all its points at x = 0.
ChartItem themedExplorationMark(ExplorationChartType type, const std::string& id, const std::optional<std::string>& x,
    const std::optional<std::string>& y, const ChartTheme& theme)
{
    const ChannelBinding zero = ChannelBinding::value(0.0);
    const ChannelBinding xBinding = bindingOf(x).value_or(zero);
    const ChannelBinding yBinding = bindingOf(y).value_or(zero);
    // Generic because the theme is applied to the concrete mark type, before it is wrapped in a
    // ChartItem.
    const auto themed = [&](auto mark) -> ChartItem {
        theme.applyMarkDefaults(mark);
        return mark;
    };
    switch (type) {
    case ExplorationChartType::line: return themed(LineMark(id, xBinding, yBinding));
    case ExplorationChartType::area: return themed(AreaMark(id, xBinding, yBinding));
    case ExplorationChartType::scatter: return themed(PointMark(id, xBinding, yBinding));
    case ExplorationChartType::cell: return themed(CellMark(id, xBinding, yBinding));
    // Callers normally settle automatic beforehand through automaticChartType; if it does arrive
    // here it is drawn as bars.
    case ExplorationChartType::automatic:
    case ExplorationChartType::bar: break;
    }
    BarMark bar(id, yBinding);
    // Left unset when there is no x column, where the other marks would get zero.
    bar.x = bindingOf(x);
    return themed(std::move(bar));
}

// Refits the first axis of the same direction to a new column. Nothing is added when the chart has
// no such axis, and settings not touched here survive because a copy of the old axis is edited.
void updateShelfAxis(std::vector<ChartItem>& items, AxisEdge edge, std::optional<DataKind> kind,
    const std::optional<std::string>& column)
{
    const bool horizontal = isHorizontalEdge(edge);
    const auto found = std::find_if(items.begin(), items.end(), [&](const ChartItem& item) {
        const auto* axis = item.as<AxisItem>();
        // Compares direction, not the exact edge. When a column moves from the bottom to the top
        // shelf, the existing bottom axis is found and moved.
        return axis && isHorizontalEdge(axis->axisEdge) == horizontal;
    });
    if (found == items.end())
        return;
    AxisItem axis = *found->as<AxisItem>();
    axis.axisEdge = edge;
    axis.label = column;
    axis.tickFormat = TickFormat::automatic();
    // An axis without a column has no kind: a horizontal one then becomes linear and a vertical
    // one becomes a band.
    const bool numeric = kind == DataKind::numeric || (!kind && horizontal);
    if (kind == DataKind::temporal) {
        axis.scaleType = ScaleType::time;
        axis.domain = DomainSpec::automatic();
        axis.bandPadding = 0.1;
    } else if (numeric) {
        axis.scaleType = ScaleType::linear;
        axis.domain = DomainSpec::nice();
        axis.bandPadding = 0.1;
    } else {
        axis.scaleType = ScaleType::band;
        axis.domain = DomainSpec::automatic();
        axis.bandPadding = 0.15;
        // Applies to a categorical column without a window of its own; a window already set is
        // kept.
        if (kind && !axis.visibleWindow)
            axis.visibleWindow = AxisVisibleWindow {0, 20};
    }
    // With no column on the axis, its window and sort order have nothing left to refer to.
    if (!kind) {
        axis.visibleWindow.reset();
        axis.sort.reset();
    }
    *found = ChartItem(std::move(axis));
}

// The answer decides grouping and aggregates, but pins and bindings from the layout are merged in
// by resolvedAggregateParts, where a pinned aggregate beats the answer's function. The chart
// passed in is not changed.
AppliedShelfLayout applyResolvedLayout(const ResolvedLayout& answer, const ShelfLayout& layout,
    const ExplorationAggregateState& current, const Chart& chart, ExplorationChartType chartType,
    const ColumnKindLookup& kindOf, const ChartTheme& theme)
{
    const auto bound = layout.primaryBindings();
    const AggregateParts parts = resolvedAggregateParts(answer.grouping, answer.aggregates, bound, layout.pinnedAggregates);

    AppliedShelfLayout out;
    ExplorationAggregateState& state = out.aggregateState;
    state = current;
    state.groupingColumns = parts.groupingColumns;
    state.shelfAggregates = parts.shelfAggregates;
    // Entries of the previous layout must not linger. The new source columns are read from parts,
    // through columnOf below.
    state.measureSourceColumns.clear();
    state.groupingGranularities = layout.granularities;
    state.isBIModeEnabled = layout.isBIModeEnabled;

    const auto markIndex = firstMarkIndex(chart);
    // The state above is still returned, but its series column is the one from current, since that
    // is settled only once a mark exists.
    if (!markIndex) {
        out.chart = chart;
        return out;
    }
    const ExplorationShelfKey horizontalShelf = layout.firstBoundShelf(true);
    const ExplorationShelfKey verticalShelf = layout.firstBoundShelf(false);
    const auto columnOf = [&](ExplorationShelfKey shelf) -> std::optional<std::string> {
        const auto found = parts.measureSourceColumns.find(std::string(rawValue(shelf)));
        if (found == parts.measureSourceColumns.end())
            return std::nullopt;
        return found->second;
    };
    // The aggregate is checked before the column's own kind: a Count over the text column "city"
    // is numeric and gets a linear axis. A column whose kind is unknown counts as categorical, and
    // no column gives no kind.
    const auto kindFor = [&](ExplorationShelfKey shelf, const std::optional<std::string>& column) -> std::optional<DataKind> {
        if (!column)
            return std::nullopt;
        const auto aggregate = parts.shelfAggregates.find(std::string(rawValue(shelf)));
        if (aggregate != parts.shelfAggregates.end() && isNumericAggregate(aggregate->second))
            return DataKind::numeric;
        const auto kind = kindOf ? kindOf(*column) : std::nullopt;
        return kind.value_or(DataKind::categorical);
    };
    const auto xColumn = columnOf(horizontalShelf);
    const auto yColumn = columnOf(verticalShelf);
    const auto xKind = kindFor(horizontalShelf, xColumn);
    const auto yKind = kindFor(verticalShelf, yColumn);
    const ExplorationChartType kind = automaticChartType(chartType, xKind, yKind);
    const bool horizontal = isTransposedLayout(xKind, yKind);
    const bool takesSeries = kind == ExplorationChartType::bar || kind == ExplorationChartType::line
        || kind == ExplorationChartType::area;
    // Other chart types drop the series from the state only. The layout keeps it, so it returns
    // once a bar, line or area is drawn again.
    state.seriesColumn = takesSeries ? layout.seriesColumn : std::nullopt;

    const ChartItem& oldMark = chart.items[*markIndex];
    const std::string id = oldMark.id().empty() ? std::string("mark") : oldMark.id();
    // What the old mark has of its own kind's defaults is not the user's and
    // stays behind.
    const auto oldType = chartTypeOfMark(oldMark);
    const std::optional<ChartItem> oldDefaults = oldType
        ? std::optional<ChartItem>(themedExplorationMark(*oldType, id, xColumn, yColumn, theme))
        : std::nullopt;
    ChartItem mark = transferMarkStyle(themedExplorationMark(kind, id, xColumn, yColumn, theme), oldMark, oldDefaults);
    // Done after the style transfer, so the orientation follows the new kinds and not the old
    // area.
    if (const auto* area = mark.as<AreaMark>())
        mark = areaMarkWithOrientation(*area, horizontal);

    Chart rebuilt = chart;
    rebuilt.items[*markIndex] = std::move(mark);
    // Shelves without an edge fall back to bottom here and to left on the next line.
    updateShelfAxis(rebuilt.items, axisEdge(horizontalShelf).value_or(AxisEdge::bottom), xKind, xColumn);
    updateShelfAxis(rebuilt.items, axisEdge(verticalShelf).value_or(AxisEdge::left), yKind, yColumn);
    rebuilt.animation.reset();

    // Read before the reconciling step, which consumes rebuilt and may change the mark's bindings.
    out.shelfColumns = firstMarkAxisColumns(rebuilt);
    out.chart = reconcileAggregatedBindings(std::move(rebuilt), out.shelfColumns, state, kindOf);
    // Uses the finished chart, so that the request covers the fields it refers to after
    // reconciling.
    out.requestColumns = state.requestColumns(out.shelfColumns, out.chart.referencedFields());
    out.rebuiltMark = true;
    return out;
}

} // namespace vorn
