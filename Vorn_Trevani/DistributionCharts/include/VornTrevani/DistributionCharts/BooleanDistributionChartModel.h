/*
 * Holds what a boolean column's chart draws and reacts to, and reports each change through the
 * base class's changed(). Counts come in through update() and are dropped by clearData(), while
 * the setters record the pointer, the open menu and whether the null bar shows. The chart
 * specification, header text and menu actions are all built from this one model.
 */
#pragma once
// The state of a boolean column's true / false / null bars. Main thread only.

#include "VornTrevani/DistributionCharts/ChartGeometry.h"
#include "VornTrevani/DistributionCharts/DistributionChartModel.h"

#include <VornCore/Types/CastableType.h>

#include <QString>

#include <optional>
#include <string_view>

namespace vorn {

enum class BooleanDistributionChartHoveredValueType { True, False, Null };
// "true", "false", "null".
[[nodiscard]] std::string_view rawValue(BooleanDistributionChartHoveredValueType value);
// Exactly those texts ("NULL" is none).
[[nodiscard]] std::optional<BooleanDistributionChartHoveredValueType> booleanHoveredValueFromRawValue(std::string_view text);

// Only the null row can be hovered among the options, whereas menuTarget() uses the three-value
// enum because a menu can open on any bar.
enum class DistributionChartBooleanMenuTarget { nulls };
using DistributionOptionBooleanItem = DistributionChartBooleanMenuTarget;

class BooleanDistributionChartModel final : public DistributionChartModel {
    Q_OBJECT

public:
    BooleanDistributionChartModel(QString columnName, QObject* parent = nullptr);

    [[nodiscard]] CastableType columnType() const { return CastableType::Bool(); }
    [[nodiscard]] const QString& columnName() const noexcept { return m_columnName; }
    // Null until the first update(), after clearData() and after an update with another kind of
    // data, so test it before dereferencing.
    [[nodiscard]] const std::shared_ptr<const BooleanDistributionChartData>& data() const noexcept { return m_data; }

    [[nodiscard]] const std::optional<BooleanDistributionChartHoveredValueType>& hoveredValue() const noexcept
    {
        return m_hoveredValue;
    }
    void setHoveredValue(std::optional<BooleanDistributionChartHoveredValueType> value);
    [[nodiscard]] const std::optional<double>& hoveredPixelX() const noexcept { return m_hoveredPixelX; }
    // Stored apart from the hovered value: writing both emits changed() twice, and an observer of
    // the first emission still sees the other's old value.
    void setHoveredPixelX(std::optional<double> x);
    [[nodiscard]] const std::optional<BooleanDistributionChartHoveredValueType>& menuTarget() const noexcept
    {
        return m_menuTarget;
    }
    // While a target is set the other bars are drawn dimmed; none ends that.
    void setMenuTarget(std::optional<BooleanDistributionChartHoveredValueType> target);
    [[nodiscard]] bool showNulls() const override { return m_showNulls; }
    void setShowNulls(bool showNulls) override;
    [[nodiscard]] const std::optional<DistributionOptionBooleanItem>& hoveredOption() const noexcept { return m_hoveredOption; }
    void setHoveredOption(std::optional<DistributionOptionBooleanItem> item);

    void clearData() override;
    void update(const DistributionChartDataPtr& data, const DistributionChartUpdateOptions& options) override;

private:
    void setData(std::shared_ptr<const BooleanDistributionChartData> data);

    QString m_columnName;
    std::shared_ptr<const BooleanDistributionChartData> m_data;
    std::optional<BooleanDistributionChartHoveredValueType> m_hoveredValue;
    std::optional<double> m_hoveredPixelX;
    std::optional<BooleanDistributionChartHoveredValueType> m_menuTarget;
    bool m_showNulls = true;
    std::optional<DistributionOptionBooleanItem> m_hoveredOption;
};

} // namespace vorn
