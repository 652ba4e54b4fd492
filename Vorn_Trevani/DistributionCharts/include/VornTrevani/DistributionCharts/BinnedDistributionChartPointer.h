#pragma once
// What the pointer does to a histogram's model: which guide or percentile
// line, bin or the null bar lies under a pointer x (in the body's points),
// hovering, dragging and committing a range over the bins, and what a right
// click opens a menu on. The chart page draws rules and shading itself; the
// body forwards the chart view's events here and opens the menus.
//
// Holds the model for the body's life; main thread only.

#include "VornTrevani/DistributionCharts/BinnedDistributionChartModel.h"

#include <QPointer>

#include <optional>

namespace vorn {

// What a right click opens a menu on.
enum class BinnedChartRightClick {
    nothing, // no menu (the menu target was cleared)
    nulls,   // the null bar's menu
    range,   // the committed range's menu (the menu target untouched)
    selection, // the menu of the line or bin now in the model's menuTarget
};

class BinnedDistributionChartPointer {
public:
    explicit BinnedDistributionChartPointer(BinnedDistributionChartModel& model);

    [[nodiscard]] bool isRangeDragging() const noexcept { return m_isRangeDragging; }

    // A shown guide line (mean first) or percentile line within 5 points,
    // the nearest winning and ties keeping the earlier.
    [[nodiscard]] std::optional<DistributionChartSelection> markerSelection(double x) const;
    // From the x-domain's end (10 points before the plot's end) to 6 points
    // past the plot, where the null bar is drawn in its last 5, while nulls
    // are counted and shown.
    [[nodiscard]] bool isOverNullBar(double x) const;
    // The stored bin under x, or an empty one made for a gap or past the end.
    [[nodiscard]] std::optional<BinnedDistributionPoint> bin(double x) const;
    // The marker under x, else the bin with the pointer's value.
    [[nodiscard]] std::optional<DistributionChartSelection> selection(double x) const;
    [[nodiscard]] double value(double x) const;

    void hover(double x);
    void endHover();
    void dragRange(double pixelMinX, double pixelMaxX);
    // A click without extent (both ends equal) clears the range.
    void commitRange();
    void clearRange();
    // Sets the menu target as the menu's kind needs and says which to open.
    BinnedChartRightClick rightClick(double x);

private:
    QPointer<BinnedDistributionChartModel> m_model;
    bool m_isRangeDragging = false;
};

} // namespace vorn
