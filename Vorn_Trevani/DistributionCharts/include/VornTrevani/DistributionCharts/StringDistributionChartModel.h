/*
 * Keeps what a text column's bar chart shows and what the pointer is doing over it: the loaded
 * value counts, the hovered bar, an open menu's target and whether nulls are drawn. Outside code
 * replaces the data through update() or clearData(), the overrides of the base class, and changes
 * the rest through the setters. A hover or a menu target is a variant of a value bar or the null
 * bar, and an empty optional means neither.
 */
#pragma once
// The state of a text column's value-count bars. Main thread only.

#include "VornTrevani/DistributionCharts/ChartGeometry.h"
#include "VornTrevani/DistributionCharts/DistributionChartModel.h"

#include <VornCore/Types/CastableType.h>

#include <QString>

#include <optional>
#include <variant>

namespace vorn {

// Carries the data point by value next to its position, so two hovers are equal only when both
// agree.
struct StringDistributionChartHoveredValue {
    int64_t position = 0;
    StringDistributionChartDataPoint point;
    friend bool operator==(const StringDistributionChartHoveredValue&, const StringDistributionChartHoveredValue&) = default;
};
// Has no fields, so any two are equal; the type alone tells the null bar from a value bar in the
// variant.
struct StringDistributionChartHoveredNull {
    friend bool operator==(const StringDistributionChartHoveredNull&, const StringDistributionChartHoveredNull&) = default;
};
using StringDistributionChartHoveredValueType = std::variant<StringDistributionChartHoveredValue, StringDistributionChartHoveredNull>;

// Nulls are the one option here, so a hovered option is either this or nothing.
enum class DistributionChartStringMenuTarget { nulls };
using DistributionOptionStringItem = DistributionChartStringMenuTarget;

class StringDistributionChartModel final : public DistributionChartModel {
    Q_OBJECT

public:
    StringDistributionChartModel(QString columnName, QObject* parent = nullptr);

    [[nodiscard]] CastableType columnType() const { return CastableType::String(); }
    [[nodiscard]] const QString& columnName() const noexcept { return m_columnName; }
    // The pointer can be null, so readers test it first; sharing it lets a reader hold on to the
    // old counts while the model moves to new ones.
    [[nodiscard]] const std::shared_ptr<const StringDistributionChartData>& data() const noexcept { return m_data; }

    [[nodiscard]] const std::optional<StringDistributionChartHoveredValueType>& hoveredValue() const noexcept
    {
        return m_hoveredValue;
    }
    void setHoveredValue(std::optional<StringDistributionChartHoveredValueType> value);
    [[nodiscard]] const std::optional<double>& hoveredPixelX() const noexcept { return m_hoveredPixelX; }
    void setHoveredPixelX(std::optional<double> x);
    // Announces objectWillChange first.
    [[nodiscard]] const std::optional<StringDistributionChartHoveredValueType>& menuTarget() const noexcept
    {
        return m_menuTarget;
    }
    void setMenuTarget(std::optional<StringDistributionChartHoveredValueType> target);
    [[nodiscard]] bool showNulls() const override { return m_showNulls; }
    void setShowNulls(bool showNulls) override;
    // Announces objectWillChange first.
    [[nodiscard]] const std::optional<DistributionOptionStringItem>& hoveredOption() const noexcept { return m_hoveredOption; }
    void setHoveredOption(std::optional<DistributionOptionStringItem> item);

    void clearData() override;
    void update(const DistributionChartDataPtr& data, const DistributionChartUpdateOptions& options) override;

private:
    void setData(std::shared_ptr<const StringDistributionChartData> data);

    QString m_columnName;
    std::shared_ptr<const StringDistributionChartData> m_data;
    std::optional<StringDistributionChartHoveredValueType> m_hoveredValue;
    std::optional<double> m_hoveredPixelX;
    std::optional<StringDistributionChartHoveredValueType> m_menuTarget;
    bool m_showNulls = true;
    std::optional<DistributionOptionStringItem> m_hoveredOption;
};

} // namespace vorn
