#pragma once
// What every distribution chart model of a column offers to code that does
// not know its kind (the column chart of a grid card, the column window):
// whether the null bar shows, forgetting the data while the column's chart
// is recomputed, taking newly published chart data, the plot's geometry, and
// the one signal that says what changed.
//
// Every setter stores first and then emits changed() with the field it
// wrote, on every assignment (changed or not) unless its comment says
// otherwise; an observer that must avoid redundant work compares itself.
// A model also announces objectWillChange() before the changes its
// declarative followers need (the option popovers). The view that made the
// model connects to its changed(), so no view hears another chart's changes.
//
// Main thread only. A model lives as long as the view that made it.

#include "VornTrevani/DistributionCharts/ChartGeometry.h"

#include <VornCore/Analyses/DistributionChartData.h>
#include <VornCore/Preview/TimeValueCountsColumn.h>

#include <QFlags>
#include <QMetaType>
#include <QObject>

#include <cstdint>
#include <optional>

namespace vorn {

// What one emission of a chart model's changed() touched. Not every kind
// has every field: the histograms have no hovered pixel, the bar charts no
// range.
enum class DistributionChartChange : uint32_t {
    data = 1u << 0,            // data (and the fields the time model derives from it)
    granularity = 1u << 1,     // the time histogram's bucket size
    hoveredValue = 1u << 2,
    hoveredPixelX = 1u << 3,   // where the pointer is over a bar
    range = 1u << 4,           // either end of the selected range
    showNulls = 1u << 5,
    isOverNulls = 1u << 6,
    guidelines = 1u << 7,
    hoveredOption = 1u << 8,   // the option row under the pointer
    percentiles = 1u << 9,
    menuTarget = 1u << 10,
    overlayCurves = 1u << 11,
    domainOverrides = 1u << 12,
    geometry = 1u << 13,       // chartOrigin or chartSize, written during layout
    sticky = 1u << 14,         // isSticky
};
Q_DECLARE_FLAGS(DistributionChartChanges, DistributionChartChange)

} // namespace vorn

// At global scope, as Qt's own (see FrameChanges).
Q_DECLARE_OPERATORS_FOR_FLAGS(vorn::DistributionChartChanges)

namespace vorn {

// What an update carries besides the data; only the time model reads it.
struct DistributionChartUpdateOptions {
    // The bucket size the time histogram was computed with; none means day.
    std::optional<TimeBucketGranularity> granularity;
};

class DistributionChartModel : public QObject {
    Q_OBJECT

public:
    explicit DistributionChartModel(QObject* parent = nullptr);

    [[nodiscard]] virtual bool showNulls() const = 0;
    // Announces objectWillChange, stores, emits showNulls.
    virtual void setShowNulls(bool showNulls) = 0;
    // Announces objectWillChange, drops the data, emits data.
    virtual void clearData() = 0;
    // Takes the model's own kind of `data` (none for another kind or none),
    // announcing objectWillChange before and emitting data after.
    virtual void update(const DistributionChartDataPtr& data, const DistributionChartUpdateOptions& options) = 0;

    // The plot area in the body's coordinates. The body writes both during
    // layout; geometry is emitted only when one of them changes (layout
    // runs on every resize).
    [[nodiscard]] const ChartPoint& chartOrigin() const noexcept { return m_chartOrigin; }
    [[nodiscard]] const ChartSize& chartSize() const noexcept { return m_chartSize; }
    void setChartOrigin(ChartPoint origin);
    void setChartSize(ChartSize size);

signals:
    void objectWillChange();
    // After every change, with what changed (never empty).
    void changed(vorn::DistributionChartChanges changes);

protected:
    void announce(DistributionChartChanges changes);

private:
    ChartPoint m_chartOrigin;
    ChartSize m_chartSize;
};

} // namespace vorn

Q_DECLARE_METATYPE(vorn::DistributionChartChanges)
