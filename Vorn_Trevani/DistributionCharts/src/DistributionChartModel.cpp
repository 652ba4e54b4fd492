/*
 * Keeps the plot's origin and size and announces a geometry change only when one of them really
 * differs.
 */
#include "VornTrevani/DistributionCharts/DistributionChartModel.h"

namespace vorn {

DistributionChartModel::DistributionChartModel(QObject* parent)
    : QObject(parent)
{
}

void DistributionChartModel::setChartOrigin(ChartPoint origin)
{
    if (origin == m_chartOrigin)
        return;
    m_chartOrigin = origin;
    announce(DistributionChartChange::geometry);
}

void DistributionChartModel::setChartSize(ChartSize size)
{
    if (size == m_chartSize)
        return;
    m_chartSize = size;
    announce(DistributionChartChange::geometry);
}

// The one place changed is emitted from here; an empty set of changes emits nothing.
void DistributionChartModel::announce(DistributionChartChanges changes)
{
    if (changes)
        emit changed(changes);
}

} // namespace vorn
