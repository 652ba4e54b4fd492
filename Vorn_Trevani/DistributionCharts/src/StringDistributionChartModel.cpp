/*
 * Holds the state of a string value-count chart: its data, hover, menu target and null setting.
 * Setters store first and announce afterwards, so listeners to the change read the new value. None
 * compares with the old value, so repeated calls announce again.
 */
#include "VornTrevani/DistributionCharts/StringDistributionChartModel.h"

namespace vorn {

StringDistributionChartModel::StringDistributionChartModel(QString columnName, QObject* parent)
    : DistributionChartModel(parent)
    , m_columnName(std::move(columnName))
{
}

// The data is shared and const, so a new set replaces the pointer instead of editing the old one.
// Null means no data.
void StringDistributionChartModel::setData(std::shared_ptr<const StringDistributionChartData> data)
{
    emit objectWillChange();
    m_data = std::move(data);
    announce(DistributionChartChange::data);
}

void StringDistributionChartModel::setHoveredValue(std::optional<StringDistributionChartHoveredValueType> value)
{
    // Unlike the data and menu setters, the two hover setters do not emit objectWillChange; they
    // only announce.
    m_hoveredValue = std::move(value);
    announce(DistributionChartChange::hoveredValue);
}

void StringDistributionChartModel::setHoveredPixelX(std::optional<double> x)
{
    m_hoveredPixelX = x;
    announce(DistributionChartChange::hoveredPixelX);
}

void StringDistributionChartModel::setMenuTarget(std::optional<StringDistributionChartHoveredValueType> target)
{
    emit objectWillChange();
    m_menuTarget = std::move(target);
    announce(DistributionChartChange::menuTarget);
}

void StringDistributionChartModel::setShowNulls(bool showNulls)
{
    emit objectWillChange();
    m_showNulls = showNulls;
    announce(DistributionChartChange::showNulls);
}

void StringDistributionChartModel::setHoveredOption(std::optional<DistributionOptionStringItem> item)
{
    emit objectWillChange();
    m_hoveredOption = item;
    announce(DistributionChartChange::hoveredOption);
}

void StringDistributionChartModel::clearData() { setData(nullptr); }

void StringDistributionChartModel::update(const DistributionChartDataPtr& data, const DistributionChartUpdateOptions&)
{
    // Missing chart data clears the model, just as clearData does.
    setData(data ? data->baseString() : nullptr);
}

} // namespace vorn
