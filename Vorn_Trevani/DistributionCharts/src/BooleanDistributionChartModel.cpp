/*
 * Holds the state behind a boolean chart: its data, hover, menu target and display options.
 * Setters store the new value first and then announce which part changed, so listeners read the
 * new state. Those for data, null visibility and the hovered option also emit objectWillChange
 * beforehand, while the old value is still in place. No setter compares old with new, so setting
 * an equal value announces again.
 */
#include "VornTrevani/DistributionCharts/BooleanDistributionChartModel.h"

namespace vorn {

// The views point at string literals and stay valid for the program's life.
std::string_view rawValue(BooleanDistributionChartHoveredValueType value)
{
    switch (value) {
    case BooleanDistributionChartHoveredValueType::True: return "true";
    case BooleanDistributionChartHoveredValueType::False: return "false";
    case BooleanDistributionChartHoveredValueType::Null: return "null";
    }
    return {};
}

// Inverse of rawValue, built on it so the spellings can't drift apart. Matching is exact: "true"
// is found, "True" is not.
std::optional<BooleanDistributionChartHoveredValueType> booleanHoveredValueFromRawValue(std::string_view text)
{
    using V = BooleanDistributionChartHoveredValueType;
    for (V value : {V::True, V::False, V::Null})
        if (rawValue(value) == text)
            return value;
    return std::nullopt;
}

BooleanDistributionChartModel::BooleanDistributionChartModel(QString columnName, QObject* parent)
    : DistributionChartModel(parent)
    , m_columnName(std::move(columnName))
{
}

void BooleanDistributionChartModel::setData(std::shared_ptr<const BooleanDistributionChartData> data)
{
    emit objectWillChange();
    m_data = std::move(data);
    announce(DistributionChartChange::data);
}

void BooleanDistributionChartModel::setHoveredValue(std::optional<BooleanDistributionChartHoveredValueType> value)
{
    m_hoveredValue = value;
    announce(DistributionChartChange::hoveredValue);
}

void BooleanDistributionChartModel::setHoveredPixelX(std::optional<double> x)
{
    m_hoveredPixelX = x;
    announce(DistributionChartChange::hoveredPixelX);
}

void BooleanDistributionChartModel::setMenuTarget(std::optional<BooleanDistributionChartHoveredValueType> target)
{
    m_menuTarget = target;
    announce(DistributionChartChange::menuTarget);
}

void BooleanDistributionChartModel::setShowNulls(bool showNulls)
{
    emit objectWillChange();
    m_showNulls = showNulls;
    announce(DistributionChartChange::showNulls);
}

void BooleanDistributionChartModel::setHoveredOption(std::optional<DistributionOptionBooleanItem> item)
{
    emit objectWillChange();
    m_hoveredOption = item;
    announce(DistributionChartChange::hoveredOption);
}

void BooleanDistributionChartModel::clearData() { setData(nullptr); }

void BooleanDistributionChartModel::update(const DistributionChartDataPtr& data, const DistributionChartUpdateOptions&)
{
    // A missing payload clears the chart, just as clearData does.
    setData(data ? data->baseBoolean() : nullptr);
}

} // namespace vorn
