/*
 * Turns an exploration's layout, aggregate state and live chart into plain values for the shelves:
 * the column in each axis slot, the group and series settings, and which columns the source has
 * lost. shelvesPresentation works out the lost columns first and passes them to shelvesDisplay,
 * which checks its slots against that set. Axis columns are read from the live chart's first mark
 * and mapped back to their source columns, so without a live chart the axis slots stay empty and
 * no series shelf is offered. The functions share no state and hand back new values.
 */
#include "VornTrevani/Exploration/ShelvesDisplay.h"

#include "VornTrevani/Charts/FirstMarkColumns.h"
#include "VornTrevani/Exploration/ShelfLayoutEdits.h"

namespace vorn {

using chart::MarkKind;

// Empty both for a chart without a mark and for a first mark of a kind outside the five below, so
// a caller cannot tell the two apart.
std::optional<MarkKind> firstMarkKind(const chart::Chart& chart)
{
    const auto index = firstMarkIndex(chart);
    if (!index)
        return std::nullopt;
    switch (chart.items[*index].kind()) {
    case chart::ChartItemKind::bar: return MarkKind::bar;
    case chart::ChartItemKind::line: return MarkKind::line;
    case chart::ChartItemKind::area: return MarkKind::area;
    case chart::ChartItemKind::point: return MarkKind::point;
    case chart::ChartItemKind::cell: return MarkKind::cell;
    default: return std::nullopt;
    }
}

ShelvesDisplay shelvesDisplay(const DataChart& chart, const std::optional<chart::Chart>& live,
    const ColumnTypeLookup& typeOf, const std::set<std::string>& missing)
{
    return shelvesDisplay(chart.shelfLayout(), chart.aggregateState(), live, typeOf, missing);
}

ShelvesDisplay shelvesDisplay(const ShelfLayout& layout, const ExplorationAggregateState& state,
    const std::optional<chart::Chart>& live, const ColumnTypeLookup& typeOf, const std::set<std::string>& missing)
{
    const ShelfColumns drawn = live ? firstMarkAxisColumns(*live) : ShelfColumns {};
    // The lookup itself may be empty as well as the column. Either way the type is unknown, which
    // later means no granularity choice and no series shelf.
    const auto typeOfColumn = [&](const std::optional<std::string>& column) -> std::optional<CastableType> {
        return column && typeOf ? typeOf(*column) : std::nullopt;
    };
    const auto isMissing = [&](const std::optional<std::string>& column) { return column && missing.contains(*column); };

    // The bound shelf says which slot gets the column, while the drawn column is looked up under
    // bottom for x and left for y. If xShelf is top, the top slot receives the column drawn as x
    // and the bottom slot keeps its defaults.
    const ExplorationShelfKey xShelf = layout.firstBoundShelf(true);
    const ExplorationShelfKey yShelf = layout.firstBoundShelf(false);
    // A measure shows its source column: the chart draws SUM(price), the
    // shelf holds price.
    const auto shownColumn = [&](ExplorationShelfKey shelf, ExplorationShelfKey drawnShelf) -> std::optional<std::string> {
        const auto found = drawn.find(drawnShelf);
        if (found == drawn.end())
            return std::nullopt;
        return state.measureSourceColumn(shelf, found->second);
    };
    const std::optional<std::string> xColumn = shownColumn(xShelf, ExplorationShelfKey::bottom);
    const std::optional<std::string> yColumn = shownColumn(yShelf, ExplorationShelfKey::left);

    ShelvesDisplay out;
    for (const ExplorationShelfKey shelf : axisShelves) {
        ShelfSlotState slot;
        const bool horizontal = isHorizontalShelf(shelf);
        // One shelf per direction is filled. The opposite one is still stored with default values,
        // so out.axes has an entry for each of axisShelves.
        if (shelf == (horizontal ? xShelf : yShelf)) {
            slot.column = horizontal ? xColumn : yColumn;
            slot.isSuggested = isShelfSuggested(layout, state, shelf);
            slot.isMissing = isMissing(slot.column);
        }
        // The aggregation the rows went through: none while nothing groups
        // them (a scatter of two numbers draws every raw point).
        if (slot.column && state.isActive())
            slot.aggregate = state.aggregate(shelf);
        out.axes[shelf] = slot;
    }

    // Only the first grouping column is shown. With no grouping the slot keeps its defaults, and
    // the dereference of group.column below relies on this check.
    if (!state.groupingColumns.empty()) {
        ShelfSlotState& group = out.group;
        group.column = state.groupingColumns.front();
        const auto type = typeOfColumn(group.column);
        group.supportsGranularity = type && type->isDate();
        group.granularity = state.granularity(*group.column);
        group.isSuggested = isShelfSuggested(layout, state, ExplorationShelfKey::group);
        group.isMissing = isMissing(group.column);
    }

    out.markKind = live ? firstMarkKind(*live) : std::nullopt;
    const bool takesSeries = out.markKind == MarkKind::bar || out.markKind == MarkKind::line || out.markKind == MarkKind::area;
    // A series goes on the non-numeric axis, x being tried first. Bars of price by region get it
    // on the x shelf; with qty on x and region on y it lands on the y shelf. Two numeric axes, or
    // unknown types, offer none.
    if (takesSeries) {
        const auto xType = typeOfColumn(xColumn);
        const auto yType = typeOfColumn(yColumn);
        if (xType && !xType->isNumeric())
            out.seriesInsertionShelf = xShelf;
        else if (yType && !yType->isNumeric())
            out.seriesInsertionShelf = yShelf;
    }
    // Without a shelf to take it, a stored series column is not reported, and seriesMissing is
    // then false because isMissing answers false for an empty column.
    if (out.seriesInsertionShelf)
        out.seriesColumn = layout.seriesColumn;
    out.seriesLayout = layout.seriesLayout;
    out.seriesMissing = isMissing(out.seriesColumn);
    return out;
}

// Only ever adds to missingAtLoad: a name that was missing at load stays in the result even if the
// source has it now. The set drops duplicates, so a column that is both filtered and bound is
// noted once.
std::set<std::string> lostShelfColumns(std::set<std::string> missingAtLoad, const SourceColumnFacts& source,
    const ShelfLayout& layout, const ExplorationFilterState& filters,
    const std::vector<ExplorationEncodingAttribute>& attributes)
{
    if (source.empty())
        return missingAtLoad; // nothing to tell a lost column from yet
    const auto noteIfLost = [&](const std::string& column) {
        if (!source.has(column))
            missingAtLoad.insert(column);
    };
    for (const ExplorationEncodingAttribute& attribute : attributes)
        noteIfLost(attribute.columnName);
    for (const ExplorationShelfKey shelf : axisShelves)
        if (const auto binding = layout.binding(shelf))
            noteIfLost(binding->column);
    for (const auto& entry : filters.entries)
        noteIfLost(entry.column);
    return missingAtLoad;
}

ShelvesPresentation shelvesPresentation(const SourceColumnFacts& source, std::set<std::string> missingAtLoad,
    const ExplorationChartStates& shown, const std::optional<chart::Chart>& live,
    const std::vector<ExplorationEncodingAttribute>& attributes)
{
    ShelvesPresentation presentation;
    for (const SchemaItem& column : source.columns())
        presentation.availableColumns.push_back(column.name);
    // Must be filled before shelvesDisplay runs, which reads it to mark the slots.
    presentation.missing
        = lostShelfColumns(std::move(missingAtLoad), source, shown.shelfLayout, shown.filters, attributes);
    // Capturing the source by reference is enough, since the lookup is used only during the next
    // call.
    const auto typeOf = [&source](const std::string& name) { return source.typeOf(name); };
    presentation.shelves = shelvesDisplay(shown.shelfLayout, shown.aggregate, live, typeOf, presentation.missing);
    presentation.filters = filterShelfEntries(shown.filters);
    presentation.attributes = attributes;
    return presentation;
}

} // namespace vorn
