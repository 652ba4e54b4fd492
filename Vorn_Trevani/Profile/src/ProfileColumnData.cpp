#include "VornTrevani/Profile/ProfileColumnData.h"

#include <utility>

namespace vorn {

ProfileColumnData::ProfileColumnData(std::string columnName, CastableType columnType)
    : name(std::move(columnName))
    , type(std::move(columnType))
{
}

ProfileColumnData ProfileColumnData::withoutFigures() const
{
    ProfileColumnData reset(name, type);
    reset.valueCounts = valueCounts;
    reset.binnedDistribution = binnedDistribution;
    reset.qqBinnedDistribution = qqBinnedDistribution;
    reset.overlayDistributions = overlayDistributions;
    reset.chartDisplayMode = chartDisplayMode;
    reset.qqComparisonDistribution = qqComparisonDistribution;
    reset.timeDistribution = timeDistribution;
    reset.timeDistributionGranularity = timeDistributionGranularity;
    return reset;
}

} // namespace vorn
