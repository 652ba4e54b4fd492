#include "VornTrevani/DistributionCharts/DistributionChartModel.h"

#include <VornTrevani/Platform/NotificationCenter.h>

namespace vorn {

DistributionChartModel::DistributionChartModel(NotificationCenter& center, QObject* parent)
    : QObject(parent)
    , m_center(center)
{
}

void DistributionChartModel::post(const NotificationName& name)
{
    m_center.post(name, this);
}

} // namespace vorn
