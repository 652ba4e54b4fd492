/*
 * Supplies the choices a shelf's menus offer and converts between menu tags and enum values.
 * Aggregation tags are positions in allAggregationTypes, so aggregationTag and aggregationForTag
 * must use the same array. Names are returned untranslated. The series functions limit the options
 * by mark kind and choose which of them is shown for a stored layout.
 */
#include "VornTrevani/Exploration/ShelfZoneChoices.h"

#include "VornTrevani/Charts/ExplorationAggregateState.h"

#include <QtGlobal>

#include <algorithm>

namespace vorn {

// An unknown type gets the shorter, non-numerical list, as its values may not be numbers.
std::vector<AggregationType> allowedAggregations(const std::optional<CastableType>& type)
{
    if (type && type->isNumeric())
        return {allAggregationTypes.begin(), allAggregationTypes.end()};
    return {nonNumericalAggregationTypes.begin(), nonNumericalAggregationTypes.end()};
}

// Reordering allAggregationTypes changes the tags. A type missing from it would give the array's
// size, which aggregationForTag rejects.
int aggregationTag(AggregationType type)
{
    const auto found = std::find(allAggregationTypes.begin(), allAggregationTypes.end(), type);
    return static_cast<int>(found - allAggregationTypes.begin());
}

// QT_TRANSLATE_NOOP only marks the text for translation, so the caller must translate the result
// in the same context. There is no default case, which lets a compiler warn when a new type has no
// name.
const char* aggregationMenuName(AggregationType type)
{
    switch (type) {
    case AggregationType::Average: return QT_TRANSLATE_NOOP("vorn::ExplorationShelfDropZone", "Average");
    case AggregationType::GeoAverage: return QT_TRANSLATE_NOOP("vorn::ExplorationShelfDropZone", "Geometric Average");
    case AggregationType::Sum: return QT_TRANSLATE_NOOP("vorn::ExplorationShelfDropZone", "Sum");
    case AggregationType::Median: return QT_TRANSLATE_NOOP("vorn::ExplorationShelfDropZone", "Median");
    case AggregationType::Product: return QT_TRANSLATE_NOOP("vorn::ExplorationShelfDropZone", "Product");
    case AggregationType::StdDev: return QT_TRANSLATE_NOOP("vorn::ExplorationShelfDropZone", "Std Dev.");
    case AggregationType::StdDevPop: return QT_TRANSLATE_NOOP("vorn::ExplorationShelfDropZone", "Population Std Dev.");
    case AggregationType::Variance: return QT_TRANSLATE_NOOP("vorn::ExplorationShelfDropZone", "Variance");
    case AggregationType::Count: return QT_TRANSLATE_NOOP("vorn::ExplorationShelfDropZone", "Count");
    case AggregationType::CountDistinct: return QT_TRANSLATE_NOOP("vorn::ExplorationShelfDropZone", "Count Distinct");
    case AggregationType::Max: return QT_TRANSLATE_NOOP("vorn::ExplorationShelfDropZone", "Max");
    case AggregationType::Min: return QT_TRANSLATE_NOOP("vorn::ExplorationShelfDropZone", "Min");
    case AggregationType::Mode: return QT_TRANSLATE_NOOP("vorn::ExplorationShelfDropZone", "Mode");
    case AggregationType::FirstValue: return QT_TRANSLATE_NOOP("vorn::ExplorationShelfDropZone", "First");
    case AggregationType::LastValue: return QT_TRANSLATE_NOOP("vorn::ExplorationShelfDropZone", "Last");
    }
    return "";
}

// Underscores in the menu title become spaces, so "a_b" reads "a b".
std::string aggregationShortTitle(AggregationType type)
{
    std::string title(menuTitle(type));
    std::replace(title.begin(), title.end(), '_', ' ');
    return title;
}

std::optional<AggregationType> aggregationForTag(int tag)
{
    // With n types the valid tags are 0 to n - 1; both -1 and n give nullopt.
    if (tag < 0 || tag >= static_cast<int>(allAggregationTypes.size()))
        return std::nullopt;
    return allAggregationTypes[static_cast<size_t>(tag)];
}

DateGroupGranularity granularityForTag(int tag)
{
    // An unknown tag reads as none, which ShelfCommands::setGranularity takes as removing the
    // column's entry.
    return dateGroupGranularityFromRawValue(tag).value_or(DateGroupGranularity::none);
}

std::vector<SeriesLayoutOption> seriesLayoutOptions(std::optional<chart::MarkKind> kind)
{
    using chart::SeriesLayout;
    if (kind == chart::MarkKind::bar)
        return {{QT_TRANSLATE_NOOP("vorn::ExplorationShelfDropZone", "Grouped"), SeriesLayout::grouped},
            {QT_TRANSLATE_NOOP("vorn::ExplorationShelfDropZone", "Stacked"), SeriesLayout::stacked}};
    if (kind == chart::MarkKind::area)
        return {{QT_TRANSLATE_NOOP("vorn::ExplorationShelfDropZone", "Overlaid"), SeriesLayout::split},
            {QT_TRANSLATE_NOOP("vorn::ExplorationShelfDropZone", "Stacked"), SeriesLayout::stacked}};
    // Other marks, and no mark at all, have no layout to choose from.
    return {};
}

// Picks a layout that seriesLayoutOptions lists for bars and areas, following the same rules as
// effectiveSeriesLayout. A stored split shows as grouped on a bar chart, and a stored grouped
// shows as split on an area. For other kinds the stored value passes through.
chart::SeriesLayout shownSeriesLayout(std::optional<chart::MarkKind> kind, chart::SeriesLayout stored)
{
    using chart::SeriesLayout;
    if (kind == chart::MarkKind::bar)
        return stored == SeriesLayout::stacked ? SeriesLayout::stacked : SeriesLayout::grouped;
    if (kind == chart::MarkKind::area)
        return stored == SeriesLayout::stacked ? SeriesLayout::stacked : SeriesLayout::split;
    return stored;
}

bool isSeriesEligible(const std::optional<CastableType>& type)
{
    // An unknown type is accepted; only known numbers and dates are ruled out.
    return !type || (!type->isNumeric() && !type->isDate());
}

} // namespace vorn
