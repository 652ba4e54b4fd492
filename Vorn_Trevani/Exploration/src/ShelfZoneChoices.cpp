#include "VornTrevani/Exploration/ShelfZoneChoices.h"

#include <QtGlobal>

#include <algorithm>

namespace vorn {

std::vector<AggregationType> allowedAggregations(const std::optional<CastableType>& type)
{
    if (type && type->isNumeric())
        return {allAggregationTypes.begin(), allAggregationTypes.end()};
    return {nonNumericalAggregationTypes.begin(), nonNumericalAggregationTypes.end()};
}

int aggregationTag(AggregationType type)
{
    const auto found = std::find(allAggregationTypes.begin(), allAggregationTypes.end(), type);
    return static_cast<int>(found - allAggregationTypes.begin());
}

std::optional<AggregationType> aggregationForTag(int tag)
{
    if (tag < 0 || tag >= static_cast<int>(allAggregationTypes.size()))
        return std::nullopt;
    return allAggregationTypes[static_cast<size_t>(tag)];
}

DateGroupGranularity granularityForTag(int tag)
{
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
    return {};
}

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
    return !type || (!type->isNumeric() && !type->isDate());
}

} // namespace vorn
