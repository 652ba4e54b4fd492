#pragma once
// The state of a numeric column's histogram: its data, what the pointer is
// over, the selected range, the null bar, the reference lines and
// percentiles, the plot's geometry and the target of an open menu; and the
// values the body, header and menu derive from them (axis domains, bin
// lookup, the range's bounds).
//
// Every setter emits changed() on every assignment (DistributionChartModel);
// callers that must avoid redundant work compare first. Main thread only.

#include "VornTrevani/DistributionCharts/ChartGeometry.h"
#include "VornTrevani/DistributionCharts/DistributionChartModel.h"
#include "VornTrevani/DistributionCharts/DistributionChartSelection.h"
#include "VornTrevani/DistributionCharts/DistributionOverlayCurve.h"
#include "VornTrevani/DistributionCharts/PercentilOption.h"

#include <VornCore/Types/CastableType.h>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace vorn {

struct DistributionChartRangeBounds {
    double lowerValue = 0;
    QString lowerLabel;
    double upperValue = 0;
    QString upperLabel;
};

class BinnedDistributionChartModel final : public DistributionChartModel {
    Q_OBJECT

public:
    BinnedDistributionChartModel(CastableType columnType, QObject* parent = nullptr);

    [[nodiscard]] const CastableType& columnType() const noexcept { return m_columnType; }
    [[nodiscard]] const std::shared_ptr<const BinnedDistributionColumn>& data() const noexcept { return m_data; }
    void setData(std::shared_ptr<const BinnedDistributionColumn> data);

    [[nodiscard]] bool isSticky() const noexcept { return m_isSticky; }
    void setIsSticky(bool isSticky);

    [[nodiscard]] const std::optional<DistributionChartSelection>& hoveredValue() const noexcept { return m_hoveredValue; }
    void setHoveredValue(std::optional<DistributionChartSelection> value);
    [[nodiscard]] const std::optional<DistributionChartSelection>& rangeStartValue() const noexcept { return m_rangeStart; }
    void setRangeStartValue(std::optional<DistributionChartSelection> value);
    [[nodiscard]] const std::optional<DistributionChartSelection>& rangeEndValue() const noexcept { return m_rangeEnd; }
    void setRangeEndValue(std::optional<DistributionChartSelection> value);

    [[nodiscard]] bool showNulls() const override { return m_showNulls; }
    void setShowNulls(bool showNulls) override;
    [[nodiscard]] bool isOverNulls() const noexcept { return m_isOverNulls; }
    void setIsOverNulls(bool isOverNulls);

    // A type missing from the map counts as off.
    [[nodiscard]] const std::map<DistributionChartGuidelineType, bool>& guidelines() const noexcept { return m_guidelines; }
    void setGuidelines(std::map<DistributionChartGuidelineType, bool> guidelines);
    [[nodiscard]] bool isGuidelineShown(DistributionChartGuidelineType type) const;
    void setGuidelineShown(DistributionChartGuidelineType type, bool shown);

    [[nodiscard]] const std::optional<DistributionOptionItem>& hoveredOption() const noexcept { return m_hoveredOption; }
    void setHoveredOption(std::optional<DistributionOptionItem> item);
    [[nodiscard]] const std::vector<PercentilOptionPtr>& percentiles() const noexcept { return m_percentiles; }
    void setPercentiles(std::vector<PercentilOptionPtr> percentiles);
    // The first option whose index equals `index` exactly, or none.
    [[nodiscard]] PercentilOptionPtr percentile(double index) const;
    [[nodiscard]] const std::optional<DistributionChartMenuTarget>& menuTarget() const noexcept { return m_menuTarget; }
    void setMenuTarget(std::optional<DistributionChartMenuTarget> target);
    [[nodiscard]] const std::vector<DistributionOverlayCurve>& overlayCurves() const noexcept { return m_overlayCurves; }
    void setOverlayCurves(std::vector<DistributionOverlayCurve> curves);

    [[nodiscard]] const std::optional<ClosedRange<double>>& domainXOverride() const noexcept { return m_domainXOverride; }
    [[nodiscard]] const std::optional<ClosedRange<int64_t>>& domainYOverride() const noexcept { return m_domainYOverride; }
    // Stores both and emits domainOverrides, unless both equal the current
    // ones.
    void setDomainOverrides(std::optional<ClosedRange<double>> x, std::optional<ClosedRange<int64_t>> y);

    void clearData() override;
    void update(const DistributionChartDataPtr& data, const DistributionChartUpdateOptions& options) override;

    // The x axis: the override, else minValue … the last bin's end (maxValue
    // without bins); 0 … 1 without data and for data that makes no range
    // (a minimum past the end, or a bound that is not a finite number).
    [[nodiscard]] ClosedRange<double> domainX() const;
    [[nodiscard]] ClosedRange<int64_t> domainY() const;
    // The largest bin count, or the null count when it is larger and shown.
    [[nodiscard]] int64_t countDomainUpperBound() const;
    // Where the null bar is drawn on the x axis: 5 points right of the
    // domain's end and 5 points wide (of the width less 10 points).
    [[nodiscard]] std::optional<ClosedRange<double>> nullsBarDomain() const;
    // Need data.
    [[nodiscard]] double selectionValue(const DistributionChartSelection& selection) const;
    [[nodiscard]] double guidelineValue(DistributionChartGuidelineType type) const;
    // The bin under an x value, by the first bin's width, truncated toward
    // zero; none below the first bin. Not bounded above: callers check.
    [[nodiscard]] std::optional<int64_t> binIndex(double x) const;
    [[nodiscard]] std::optional<double> countValue(std::optional<double> y) const;
    // The selected range with its ends in order, or none.
    [[nodiscard]] std::optional<DistributionChartRangeBounds> rangeBounds() const;
    // Clears both ends (emitting range twice).
    void clearRange();

private:
    CastableType m_columnType;
    std::shared_ptr<const BinnedDistributionColumn> m_data;
    std::optional<DistributionChartSelection> m_hoveredValue;
    std::optional<DistributionChartSelection> m_rangeStart;
    std::optional<DistributionChartSelection> m_rangeEnd;
    bool m_isSticky = true;
    bool m_showNulls = true;
    bool m_isOverNulls = false;
    std::map<DistributionChartGuidelineType, bool> m_guidelines {{DistributionChartGuidelineType::mean, true}};
    std::optional<DistributionOptionItem> m_hoveredOption;
    std::vector<PercentilOptionPtr> m_percentiles;
    std::optional<DistributionChartMenuTarget> m_menuTarget;
    std::vector<DistributionOverlayCurve> m_overlayCurves;
    std::optional<ClosedRange<double>> m_domainXOverride;
    std::optional<ClosedRange<int64_t>> m_domainYOverride;
};

} // namespace vorn
