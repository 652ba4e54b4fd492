#include "VornTrevani/DistributionCharts/StringDistributionChartModel.h"
#include "VornTrevani/DistributionCharts/DistributionChartNotifications.h"

namespace vorn {

namespace N = NotificationNames;

StringDistributionChartModel::StringDistributionChartModel(QString columnName, NotificationCenter& center, QObject* parent)
    : DistributionChartModel(center, parent)
    , m_columnName(std::move(columnName))
{
}

void StringDistributionChartModel::setData(std::shared_ptr<const StringDistributionChartData> data)
{
    emit objectWillChange();
    m_data = std::move(data);
    post(N::stringChartDataDidChange());
}

void StringDistributionChartModel::setHoveredValue(std::optional<StringDistributionChartHoveredValueType> value)
{
    m_hoveredValue = std::move(value);
    post(N::stringChartHoveredValueDidChange());
}

void StringDistributionChartModel::setHoveredPixelX(std::optional<double> x)
{
    m_hoveredPixelX = x;
    post(N::stringChartHoveredPixelXDidChange());
}

void StringDistributionChartModel::setMenuTarget(std::optional<StringDistributionChartHoveredValueType> target)
{
    emit objectWillChange();
    m_menuTarget = std::move(target);
}

void StringDistributionChartModel::setShowNulls(bool showNulls)
{
    emit objectWillChange();
    m_showNulls = showNulls;
    post(N::stringChartShowNullsDidChange());
}

void StringDistributionChartModel::setHoveredOption(std::optional<DistributionOptionStringItem> item)
{
    emit objectWillChange();
    m_hoveredOption = item;
}

void StringDistributionChartModel::clearData() { setData(nullptr); }

void StringDistributionChartModel::update(const DistributionChartDataPtr& data, const DistributionChartUpdateOptions&)
{
    setData(data ? data->baseString() : nullptr);
}

} // namespace vorn
