/*
 * Derives edited layouts and charts from the ones given, without changing the inputs or keeping
 * any state. Functions whose edit may not apply return nullopt, which callers take as nothing to
 * do. isShelfSuggested decides whether a shelf's content is the user's own choice, and
 * permanentShelfLayout builds on it to turn a suggestion into a binding, a group or a pin.
 */
#include "VornTrevani/Exploration/ShelfLayoutEdits.h"

#include "VornTrevani/Exploration/ExplorationMark.h"

#include <algorithm>

namespace vorn {

using namespace chart;

std::optional<ShelfLayout> hydratedShelfLayout(const ShelfLayout& layout, const Chart& chart)
{
    // A single primary binding is enough to stop hydration, so a layout the user has begun is
    // never mixed with columns from the chart.
    if (!layout.primaryBindings().empty())
        return std::nullopt;
    const auto columns = firstMarkAxisColumns(chart);
    if (columns.empty())
        return std::nullopt;
    ShelfLayout out = layout;
    for (const auto& [shelf, column] : columns)
        out.setBinding(column, ItemOrigin::user, shelf);
    return out;
}

namespace {

bool isAxisShelf(ExplorationShelfKey shelf)
{
    return shelf != ExplorationShelfKey::group && shelf != ExplorationShelfKey::filter;
}

} // namespace

bool isShelfSuggested(const ShelfLayout& layout, const ExplorationAggregateState& state, ExplorationShelfKey shelf)
{
    if (shelf == ExplorationShelfKey::filter)
        return false;
    if (shelf == ExplorationShelfKey::group) {
        if (state.groupingColumns.empty())
            return false;
        const auto& groups = layout.explicitGroupColumns;
        // Only the first grouping column counts. With grouping by region and year, and year alone
        // set explicitly, the shelf is still suggested because region is missing.
        return std::find(groups.begin(), groups.end(), state.groupingColumns.front()) == groups.end();
    }
    // An unbound axis shelf counts as suggested even if it shows nothing; a bound one does so only
    // while its aggregate is not pinned.
    if (!layout.binding(shelf))
        return true;
    return state.aggregate(shelf) && !layout.pinnedAggregates.contains(std::string(rawValue(shelf)));
}

std::optional<ShelfLayout> permanentShelfLayout(const ShelfLayout& layout, const ExplorationAggregateState& state,
    const Chart& chart, ExplorationShelfKey shelf)
{
    // Also guarantees a grouping column for the group case below, where front() on an empty list
    // would be undefined.
    if (!isShelfSuggested(layout, state, shelf))
        return std::nullopt;
    ShelfLayout out = layout;
    if (shelf == ExplorationShelfKey::group) {
        out.explicitGroupColumns.push_back(state.groupingColumns.front());
        return out;
    }
    if (isAxisShelf(shelf)) {
        if (!layout.binding(shelf)) {
            // The chart's columns are looked up under bottom or left alone, so a top shelf asks
            // for bottom's column. If no name is found the shelf stays unbound.
            const auto chartColumns = firstMarkAxisColumns(chart);
            const auto chartColumn = chartColumns.find(
                isHorizontalShelf(shelf) ? ExplorationShelfKey::bottom : ExplorationShelfKey::left);
            const std::string column = state.measureSourceColumn(
                shelf, chartColumn == chartColumns.end() ? std::string() : chartColumn->second);
            if (!column.empty())
                out.setBinding(column, ItemOrigin::user, shelf);
        }
        if (const auto aggregate = state.aggregate(shelf))
            out.setPinnedAggregate(*aggregate, shelf);
    }
    return out;
}

// Maps a request to what the mark can draw. Lines are always split, areas turn everything but
// stacked into split, and other marks turn split into grouped.
SeriesLayout effectiveSeriesLayout(const ChartItem& mark, SeriesLayout requested)
{
    if (mark.as<LineMark>())
        return SeriesLayout::split;
    if (mark.as<AreaMark>())
        return requested == SeriesLayout::stacked ? SeriesLayout::stacked : SeriesLayout::split;
    return requested == SeriesLayout::split ? SeriesLayout::grouped : requested;
}

std::optional<Chart> chartWithSeriesLayout(const Chart& chart, SeriesLayout requested)
{
    const auto found = std::find_if(chart.items.begin(), chart.items.end(),
        [](const ChartItem& item) { return item.as<BarMark>() || item.as<LineMark>() || item.as<AreaMark>(); });
    if (found == chart.items.end())
        return std::nullopt;
    const SeriesLayout effective = effectiveSeriesLayout(*found, requested);
    std::optional<ChartItem> changed;
    const auto relayout = [&](auto mark) {
        if (mark.series.empty())
            return;
        // Only the first series entry is changed. A mark without one leaves changed empty, and the
        // caller gets nullopt.
        mark.series.front().layout = effective;
        changed = ChartItem(std::move(mark));
    };
    if (const auto* bar = found->as<BarMark>())
        relayout(*bar);
    else if (const auto* line = found->as<LineMark>())
        relayout(*line);
    else
        relayout(*found->as<AreaMark>());
    if (!changed)
        return std::nullopt;
    Chart out = chart.withAnimation(std::nullopt);
    // The position comes from the source chart and is valid in the copy, which has the same items
    // in the same order.
    out.items[size_t(found - chart.items.begin())] = std::move(*changed);
    return out;
}

// Bottom is filled first; after that the answer is left, even when left already has a column.
ExplorationShelfKey shelfForActivatedColumn(const ShelfLayout& layout)
{
    return layout.binding(ExplorationShelfKey::bottom) ? ExplorationShelfKey::left : ExplorationShelfKey::bottom;
}

} // namespace vorn
