#pragma once
// What the pointer does to a time histogram's model: the bucket nearest a
// pointer x (in the body's points), the null bar's strip, hovering,
// dragging and committing a range of buckets, and which menu a right click
// opens. The body forwards the chart view's events here and opens the menus.
//
// Holds the model for the body's life; main thread only.

#include "VornTrevani/DistributionCharts/TimeDistributionChartModel.h"

#include <QPointer>

#include <optional>

namespace vorn {

enum class TimeChartRightClick {
    nothing,
    nulls, // the null bar's menu (the model's menu target is set)
    range, // the selected range's menu
};

class TimeDistributionChartPointer {
public:
    explicit TimeDistributionChartPointer(TimeDistributionChartModel& model);

    [[nodiscard]] bool isRangeDragging() const noexcept { return m_isRangeDragging; }
    // The bucket whose date is nearest the date under x; ties keep the first.
    [[nodiscard]] std::optional<int64_t> bucketIndex(double x) const;
    // The null bar's room past the last date (its last 5 points hold the
    // bar) and 6 points past the plot, while nulls are counted and shown.
    [[nodiscard]] bool isOverNullBar(double x) const;

    void hover(double x);
    void endHover();
    void dragRange(double pixelMinX, double pixelMaxX);
    // A click or a drag within one bucket clears the range.
    void commitRange();
    void clearRange();
    TimeChartRightClick rightClick(double x);

private:
    QPointer<TimeDistributionChartModel> m_model;
    bool m_isRangeDragging = false;
};

} // namespace vorn
