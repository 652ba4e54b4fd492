/*
 * Builds the sort menu of a chart's category axis and applies the choice made in it.
 * sortMenuDescriptor picks the axis and returns its id with a ready sort per entry;
 * chartWithAxisSort takes such an id and sort and returns a changed copy of the chart.
 * zoomingToFit works apart from the menu and releases fixed axis domains. Both chart functions
 * return none when there is nothing to change.
 */
#include "VornTrevani/Exploration/AxisSortMenu.h"

#include "VornTrevani/Exploration/ExplorationMark.h"

#include <QCoreApplication>

namespace vorn {

using namespace chart;

namespace {

// Every literal is marked with QT_TRANSLATE_NOOP in the same context.
QString translated(const char* text)
{
    return QCoreApplication::translate("AxisSortMenu", text);
}

std::optional<std::string> columnOn(const std::map<ExplorationShelfKey, std::string>& columns, ExplorationShelfKey shelf)
{
    const auto found = columns.find(shelf);
    return found == columns.end() ? std::nullopt : std::optional<std::string>(found->second);
}

// False too for a field the chart's data does not have.
bool isCategorical(const Chart& chart, const std::optional<std::string>& field)
{
    if (!field)
        return false;
    const DataColumn* column = chart.data.column(*field);
    return column && column->kind() == DataKind::categorical;
}

bool liesOn(AxisEdge edge, bool horizontalAxis)
{
    return horizontalAxis ? (edge == AxisEdge::bottom || edge == AxisEdge::top)
                          : (edge == AxisEdge::left || edge == AxisEdge::right);
}

// A band axis wins wherever it stands in the items; without one the first axis of that orientation
// is used. With a linear bottom axis followed by a band top axis, the top one is returned.
const AxisItem* sortAxisItem(const Chart& chart, bool horizontalAxis)
{
    const AxisItem* first = nullptr;
    for (const ChartItem& item : chart.items) {
        const AxisItem* axis = item.as<AxisItem>();
        if (!axis || !liesOn(axis->axisEdge, horizontalAxis))
            continue;
        if (axis->scaleType == ScaleType::band)
            return axis;
        if (!first)
            first = axis;
    }
    return first;
}

// Name and direction go into a single arg call: with chained calls, a column name containing %2
// would itself be filled in.
SortMenuEntry entry(const QString& name, const char* direction, std::optional<AxisSort> sort)
{
    //: A sort menu entry: the sorted name, then the direction ("region: A → Z").
    return {true, QCoreApplication::translate("AxisSortMenu", "%1: %2").arg(name, translated(direction)),
        std::move(sort)};
}

const SortMenuEntry separator {false, {}, std::nullopt};

} // namespace

// Maps an aggregation to the one used for ordering categories. Median and GeoAverage are ordered
// by mean; what has no case here, and no aggregation at all, is ordered by sum.
AxisSortAggregate sortAggregate(std::optional<AggregationType> aggregation)
{
    if (!aggregation)
        return AxisSortAggregate::sum;
    switch (*aggregation) {
    case AggregationType::Average:
    case AggregationType::GeoAverage:
    case AggregationType::Median: return AxisSortAggregate::mean;
    case AggregationType::Max: return AxisSortAggregate::max;
    case AggregationType::Min: return AxisSortAggregate::min;
    default: return AxisSortAggregate::sum;
    }
}

std::optional<SortMenuDescriptor> sortMenuDescriptor(const Chart& chart, const ExplorationAggregateState& aggregateState)
{
    if (!firstMarkIndex(chart))
        return std::nullopt;
    const auto columns = firstMarkAxisColumns(chart);
    const auto xField = columnOn(columns, ExplorationShelfKey::bottom);
    const auto yField = columnOn(columns, ExplorationShelfKey::left);
    // The bottom column is tested first, so with two categorical columns the bottom one is the
    // category and the left one is offered as the value. With none there is no menu.
    bool categoryOnX = false;
    if (isCategorical(chart, xField))
        categoryOnX = true;
    else if (!isCategorical(chart, yField))
        return std::nullopt;
    const AxisItem* axis = sortAxisItem(chart, categoryOnX);
    if (!axis)
        return std::nullopt;

    const auto& categoryField = categoryOnX ? xField : yField;
    const QString categoryName = categoryField ? QString::fromStdString(*categoryField)
        : axis->label                          ? QString::fromStdString(*axis->label)
                                               : QCoreApplication::translate("AxisSortMenu", "Category");
    SortMenuDescriptor out;
    out.axisId = axis->id();
    out.currentSort = axis->sort;
    out.entries.push_back(entry(categoryName, QT_TRANSLATE_NOOP("AxisSortMenu", "A → Z"),
        AxisSort::byCategory(AxisSortOrder::asc)));
    out.entries.push_back(entry(categoryName, QT_TRANSLATE_NOOP("AxisSortMenu", "Z → A"),
        AxisSort::byCategory(AxisSortOrder::desc)));
    if (const auto& valueField = categoryOnX ? yField : xField) {
        // The value lies on the shelf opposite the category, so its aggregate is looked up there.
        const auto aggregation
            = aggregateState.aggregate(categoryOnX ? ExplorationShelfKey::left : ExplorationShelfKey::bottom);
        // The aggregated name is only menu text; the sort below carries the chart's own column
        // name and the aggregate separately.
        const QString valueName = QString::fromStdString(
            aggregation ? aggregatedColumnName(*aggregation, *valueField) : *valueField);
        out.entries.push_back(separator);
        out.entries.push_back(entry(valueName, QT_TRANSLATE_NOOP("AxisSortMenu", "Low → High"),
            AxisSort::byField(*valueField, AxisSortOrder::asc, sortAggregate(aggregation))));
        out.entries.push_back(entry(valueName, QT_TRANSLATE_NOOP("AxisSortMenu", "High → Low"),
            AxisSort::byField(*valueField, AxisSortOrder::desc, sortAggregate(aggregation))));
    }
    out.entries.push_back(separator);
    // Like a separator this entry has no sort, and only its first field tells the two apart.
    // Passing its empty sort to chartWithAxisSort clears the axis's sort.
    out.entries.push_back({true, QCoreApplication::translate("AxisSortMenu", "Data Order"), std::nullopt});
    return out;
}

std::optional<Chart> chartWithAxisSort(const Chart& chart, const std::string& axisId,
    const std::optional<AxisSort>& sort)
{
    Chart out = chart;
    for (ChartItem& item : out.items) {
        AxisItem* axis = item.as<AxisItem>();
        if (!axis || axis->id() != axisId)
            continue;
        // Choosing the sort already in force counts as no change, the same answer as for an
        // unknown axis id.
        if (axis->sort == sort)
            return std::nullopt;
        axis->sort = sort;
        return out;
    }
    return std::nullopt;
}

std::optional<Chart> zoomingToFit(const Chart& chart)
{
    Chart out = chart;
    bool changed = false;
    for (ChartItem& item : out.items) {
        AxisItem* axis = item.as<AxisItem>();
        // Only fixed domains are replaced; axes with another domain keep it. A second call on the
        // result therefore finds nothing to do and returns none.
        if (axis && std::holds_alternative<DomainSpec::Fixed>(axis->domain.value)) {
            axis->domain = DomainSpec::nice();
            changed = true;
        }
    }
    return changed ? std::optional<Chart>(std::move(out)) : std::nullopt;
}

} // namespace vorn
