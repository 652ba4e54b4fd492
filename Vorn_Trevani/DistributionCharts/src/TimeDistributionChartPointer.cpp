/*
 * Turns horizontal pointer positions into hover, range and menu state on the model. Positions
 * become dates through the model's own axis and then the nearest bucket, except over the null bar,
 * which is tested first when hovering or right-clicking. A drag suppresses hovering from
 * dragRange() until commitRange() or clearRange() ends it, so one of those must follow.
 */
#include "VornTrevani/DistributionCharts/TimeDistributionChartPointer.h"

#include <cmath>

namespace vorn {

namespace {

// The null bar is drawn in the last 5 of the 10 points the x axis keeps
// past the last date. The pointer finds it on all of that room and a little
// past the plot: a strip a hand finds without hunting for the bar's 5
// points, as on the histogram; no date is drawn there.
constexpr double nullBarReachAfter = 6;

} // namespace

TimeDistributionChartPointer::TimeDistributionChartPointer(TimeDistributionChartModel& model)
    : m_model(&model)
{
}

// Scans all dated rows, so order does not matter and null rows are never picked. Nearness is
// measured to a bucket's starting date: with buckets at days 1 and 2, a pointer at 1.6 picks day
// 2.
std::optional<int64_t> TimeDistributionChartPointer::bucketIndex(double x) const
{
    if (!m_model || !m_model->data() || !m_model->data()->values)
        return std::nullopt;
    const auto target = m_model->date(std::optional<double>(x));
    if (!target)
        return std::nullopt;
    const AnyMaterializedColumn& values = *m_model->data()->values;
    std::optional<int64_t> nearest;
    double nearestDistance = 0;
    for (int64_t i = 0; i < values.count(); ++i) {
        const auto cell = values[i];
        const Date* date = cell ? std::get_if<Date>(&*cell) : nullptr;
        if (!date)
            continue;
        const double distance = std::abs(date->timeIntervalSinceReferenceDate - target->timeIntervalSinceReferenceDate);
        // The strict comparison gives a tie to the row that comes first.
        if (!nearest || distance < nearestDistance) {
            nearest = i;
            nearestDistance = distance;
        }
    }
    return nearest;
}

bool TimeDistributionChartPointer::isOverNullBar(double x) const
{
    if (!m_model || !m_model->keepsNullBarRoom())
        return false;
    const double offset = x - m_model->chartOrigin().x;
    const double end = m_model->chartSize().width;
    // The left edge is exclusive because the last date stands exactly there. With 10 points of
    // room and a width of 200, offsets above 190 and up to 206 count as the bar.
    return end - TimeDistributionChartModel::nullBarRoom < offset && offset <= end + nullBarReachAfter;
}

void TimeDistributionChartPointer::hover(double x)
{
    if (!m_model || m_isRangeDragging)
        return;
    if (isOverNullBar(x)) {
        // The setter announces even an unchanged value, so it is called only when there is
        // something to clear.
        if (m_model->hoveredValue())
            m_model->setHoveredValue(std::nullopt);
        m_model->setIsOverNulls(true);
        return;
    }
    const auto index = bucketIndex(x);
    if (!index) {
        if (m_model->hoveredValue())
            m_model->setHoveredValue(std::nullopt);
    } else if (!m_model->hoveredValue() || m_model->hoveredValue()->index != *index) {
        m_model->setHoveredValue(DistributionChartTimeSelection {*index});
    }
    m_model->setIsOverNulls(false);
}

void TimeDistributionChartPointer::endHover()
{
    if (!m_model)
        return;
    m_model->setHoveredValue(std::nullopt);
    m_model->setIsOverNulls(false);
}

void TimeDistributionChartPointer::dragRange(double pixelMinX, double pixelMaxX)
{
    if (!m_model)
        return;
    m_isRangeDragging = true;
    if (m_model->hoveredValue())
        m_model->setHoveredValue(std::nullopt);
    const auto toSelection = [](std::optional<int64_t> index) {
        return index ? std::optional(DistributionChartTimeSelection {*index}) : std::nullopt;
    };
    const auto start = toSelection(bucketIndex(pixelMinX));
    const auto end = toSelection(bucketIndex(pixelMaxX));
    // Many pixels map to the same bucket, so comparing first keeps a slow drag from announcing the
    // same range over and over.
    if (start != m_model->rangeStartValue())
        m_model->setRangeStartValue(start);
    if (end != m_model->rangeEndValue())
        m_model->setRangeEndValue(end);
}

void TimeDistributionChartPointer::commitRange()
{
    m_isRangeDragging = false;
    if (!m_model || !m_model->rangeStartValue() || !m_model->rangeEndValue())
        return;
    // A drag that begins and ends on one bucket selects nothing, so a plain click removes the
    // range.
    if (m_model->rangeStartValue()->index == m_model->rangeEndValue()->index)
        clearRange();
}

void TimeDistributionChartPointer::clearRange()
{
    m_isRangeDragging = false;
    if (!m_model)
        return;
    m_model->setRangeStartValue(std::nullopt);
    m_model->setRangeEndValue(std::nullopt);
}

TimeChartRightClick TimeDistributionChartPointer::rightClick(double x)
{
    if (!m_model)
        return TimeChartRightClick::nothing;
    if (isOverNullBar(x)) {
        m_model->setMenuTarget(DistributionChartTimeNullsTarget {});
        return TimeChartRightClick::nulls;
    }
    const auto range = m_model->dateRange();
    const auto date = m_model->date(std::optional<double>(x));
    // Compares the pointer's exact date, ends included, and not the nearest bucket. A click
    // slightly right of the last selected date is therefore outside the range.
    if (range && date && range->first <= *date && *date <= range->second) {
        m_model->setHoveredValue(std::nullopt);
        return TimeChartRightClick::range;
    }
    return TimeChartRightClick::nothing;
}

} // namespace vorn
