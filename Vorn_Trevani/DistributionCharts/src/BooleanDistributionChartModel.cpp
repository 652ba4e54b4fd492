#include "VornTrevani/DistributionCharts/BooleanDistributionChartModel.h"
#include "VornTrevani/DistributionCharts/DistributionChartNotifications.h"

namespace vorn {

namespace N = NotificationNames;

std::string_view rawValue(BooleanDistributionChartHoveredValueType value)
{
    switch (value) {
    case BooleanDistributionChartHoveredValueType::True: return "true";
    case BooleanDistributionChartHoveredValueType::False: return "false";
    case BooleanDistributionChartHoveredValueType::Null: return "null";
    }
    return {};
}

std::optional<BooleanDistributionChartHoveredValueType> booleanHoveredValueFromRawValue(std::string_view text)
{
    using V = BooleanDistributionChartHoveredValueType;
    for (V value : {V::True, V::False, V::Null})
        if (rawValue(value) == text)
            return value;
    return std::nullopt;
}

BooleanDistributionChartModel::BooleanDistributionChartModel(QString columnName, NotificationCenter& center, QObject* parent)
    : DistributionChartModel(center, parent)
    , m_columnName(std::move(columnName))
{
}

void BooleanDistributionChartModel::setData(std::shared_ptr<const BooleanDistributionChartData> data)
{
    emit objectWillChange();
    m_data = std::move(data);
    post(N::booleanChartDataDidChange());
}

void BooleanDistributionChartModel::setHoveredValue(std::optional<BooleanDistributionChartHoveredValueType> value)
{
    m_hoveredValue = value;
    post(N::booleanChartHoveredValueDidChange());
}

void BooleanDistributionChartModel::setHoveredPixelX(std::optional<double> x)
{
    m_hoveredPixelX = x;
    post(N::booleanChartHoveredPixelXDidChange());
}

void BooleanDistributionChartModel::setMenuTarget(std::optional<BooleanDistributionChartHoveredValueType> target)
{
    m_menuTarget = target;
    post(N::booleanChartMenuTargetDidChange());
}

void BooleanDistributionChartModel::setShowNulls(bool showNulls)
{
    emit objectWillChange();
    m_showNulls = showNulls;
    post(N::booleanChartShowNullsDidChange());
}

void BooleanDistributionChartModel::setHoveredOption(std::optional<DistributionOptionBooleanItem> item)
{
    emit objectWillChange();
    m_hoveredOption = item;
    post(N::booleanChartHoveredOptionDidChange());
}

void BooleanDistributionChartModel::clearData() { setData(nullptr); }

void BooleanDistributionChartModel::update(const DistributionChartDataPtr& data, const DistributionChartUpdateOptions&)
{
    setData(data ? data->baseBoolean() : nullptr);
}

} // namespace vorn
