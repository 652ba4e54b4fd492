/*
 * Translates pointer positions in pixels into selections and writes them to the chart model:
 * hover, range drag and menu target. A hit test looks for a nearby marker line and falls back to
 * the histogram bin under the pointer, with the null bar tested apart from both. Dragging sets a
 * flag that silences hover until commitRange or clearRange resets it, so a drag has to end in one
 * of those two calls.
 */
#include "VornTrevani/DistributionCharts/BinnedDistributionChartPointer.h"

#include <cmath>

namespace vorn {

namespace {

constexpr double markerReach = 5;
// The null bar is drawn 5 points wide at the plot's end, 5 points past the
// x-domain's end, in the 10 points the x axis's inset keeps. The pointer
// finds it from the domain's end to a little past the plot: a strip a hand
// finds without hunting for the bar's 5 points (a guide or percentile line
// near the domain's end still comes first).
constexpr double nullBarReachBefore = 10;
constexpr double nullBarReachAfter = 6;

} // namespace

BinnedDistributionChartPointer::BinnedDistributionChartPointer(BinnedDistributionChartModel& model)
    : m_model(&model)
{
}

// Linear map from plot pixels to the x-domain. With origin 36, width 200 and domain 0 to 50, x =
// 136 gives 100 / 200 * 50 = 25. Pixels outside the plot extrapolate past the domain. The model is
// not checked here, so callers must have done it.
double BinnedDistributionChartPointer::value(double x) const
{
    const auto [lower, upper] = m_model->domainX();
    return lower + (x - m_model->chartOrigin().x) / m_model->chartSize().width * (upper - lower);
}

// Finds the shown guideline or percentile line nearest to x, measured in pixels so that the reach
// stays the same at any domain scale.
std::optional<DistributionChartSelection> BinnedDistributionChartPointer::markerSelection(double x) const
{
    const auto& data = m_model ? m_model->data() : nullptr;
    if (!data)
        return std::nullopt;
    // Named values, not a structured binding: Clang before 16 cannot
    // capture a binding in a lambda (the fuzz targets build with Clang).
    const ClosedRange<double> domain = m_model->domainX();
    const double lower = domain.lowerBound;
    const double upper = domain.upperBound;
    // Inverse of value(): data value to pixel.
    const auto pixel = [&](double v) { return m_model->chartOrigin().x + (v - lower) / (upper - lower) * m_model->chartSize().width; };
    std::optional<DistributionChartSelection> best;
    double bestDistance = 0;
    const auto consider = [&](double v, DistributionChartSelection candidate) {
        const double distance = std::abs(pixel(v) - x);
        // The strict comparison lets the first candidate win a tie, so a guideline beats a
        // percentile drawn at the same place.
        if (distance <= markerReach && (!best || distance < bestDistance)) {
            best = std::move(candidate);
            bestDistance = distance;
        }
    };
    for (const DistributionChartGuidelineType type : allDistributionChartGuidelineTypes)
        if (m_model->isGuidelineShown(type))
            consider(guidelineStatistic(*data, type), DistributionChartGuidelineSelection {type});
    for (const PercentilOptionPtr& option : m_model->percentiles())
        if (option && option->showInChart() && option->value())
            consider(*option->value(), DistributionChartPercentileSelection {option->index(), *option->value()});
    return best;
}

bool BinnedDistributionChartPointer::isOverNullBar(double x) const
{
    const auto& data = m_model ? m_model->data() : nullptr;
    if (!data || data->nullsCount <= 0 || !m_model->showNulls())
        return false;
    const double offset = x - m_model->chartOrigin().x;
    const double end = m_model->chartSize().width;
    // For a plot 200 wide this accepts offsets above 190 and up to 206.
    return end - nullBarReachBefore < offset && offset <= end + nullBarReachAfter;
}

std::optional<BinnedDistributionPoint> BinnedDistributionChartPointer::bin(double x) const
{
    const auto& data = m_model ? m_model->data() : nullptr;
    // Written as a negated comparison so that a NaN width is refused along with zero and negative
    // ones.
    if (!data || !(data->binWidth() > 0))
        return std::nullopt;
    const auto index = m_model->binIndex(value(x));
    if (!index)
        return std::nullopt;
    const double width = data->binWidth();
    const double start = data->minValue + double(*index) * width;
    // Stored bins are matched by their start, not by position in the list, within a millionth of
    // the bin width to absorb rounding. With minimum 10 and width 5, index 3 looks for a bin
    // starting at 25.
    for (const BinnedDistributionPoint& stored : data->bins)
        if (std::abs(stored.start - start) < width * 1e-6)
            return stored;
    // No stored bin starts here, so an empty one is made up, which keeps gaps in the histogram
    // selectable.
    return BinnedDistributionPoint {*index, start, start + width, 0};
}

std::optional<DistributionChartSelection> BinnedDistributionChartPointer::selection(double x) const
{
    if (auto marker = markerSelection(x))
        return marker;
    // Carries the exact value under the pointer, so a range can begin or end inside a bin.
    if (const auto found = bin(x))
        return DistributionChartBinSelection {*found, value(x)};
    return std::nullopt;
}

void BinnedDistributionChartPointer::hover(double x)
{
    if (!m_model || m_isRangeDragging)
        return;
    std::optional<DistributionChartSelection> hovered;
    bool overNulls = false;
    if (auto marker = markerSelection(x)) {
        hovered = std::move(marker);
    } else if (isOverNullBar(x)) {
        overNulls = true;
    } else if (const auto found = bin(x)) {
        // The bin's midpoint stands in for the pointer's value, so each pixel over a bin from 25
        // to 30 yields the same 27.5 and compares equal below.
        hovered = DistributionChartBinSelection {*found, (found->start + found->end) / 2};
    }
    // Hovering along one bin must not re-announce it on every pixel.
    if (hovered != m_model->hoveredValue())
        m_model->setHoveredValue(std::move(hovered));
    m_model->setIsOverNulls(overNulls);
}

void BinnedDistributionChartPointer::endHover()
{
    if (!m_model)
        return;
    m_model->setHoveredValue(std::nullopt);
    m_model->setIsOverNulls(false);
}

void BinnedDistributionChartPointer::dragRange(double pixelMinX, double pixelMaxX)
{
    if (!m_model)
        return;
    // Set before anything else, so that hover calls arriving during the drag return early and
    // can't bring back the hover cleared here.
    m_isRangeDragging = true;
    if (m_model->hoveredValue())
        m_model->setHoveredValue(std::nullopt);
    auto start = selection(pixelMinX);
    auto end = selection(pixelMaxX);
    if (start != m_model->rangeStartValue())
        m_model->setRangeStartValue(std::move(start));
    if (end != m_model->rangeEndValue())
        m_model->setRangeEndValue(std::move(end));
}

void BinnedDistributionChartPointer::commitRange()
{
    m_isRangeDragging = false;
    if (!m_model || !m_model->rangeStartValue() || !m_model->rangeEndValue())
        return;
    // Both ends landed on the same selection, for instance the same guideline, so there is no span
    // to keep.
    if (*m_model->rangeStartValue() == *m_model->rangeEndValue())
        m_model->clearRange();
}

void BinnedDistributionChartPointer::clearRange()
{
    m_isRangeDragging = false;
    if (m_model)
        m_model->clearRange();
}

// Picks the menu to open and records its target. The null bar is tested first and so wins over a
// marker within reach; a selected range comes into play just for clicks that hit a bin.
BinnedChartRightClick BinnedDistributionChartPointer::rightClick(double x)
{
    if (!m_model)
        return BinnedChartRightClick::nothing;
    if (isOverNullBar(x)) {
        m_model->setMenuTarget(DistributionChartNullsTarget {});
        return BinnedChartRightClick::nulls;
    }
    auto clicked = selection(x);
    if (!clicked) {
        m_model->setMenuTarget(std::nullopt);
        return BinnedChartRightClick::nothing;
    }
    // A marker line inside the range still gets its own menu. The bounds are inclusive, and this
    // path leaves the menu target as it was.
    if (std::holds_alternative<DistributionChartBinSelection>(*clicked))
        if (const auto bounds = m_model->rangeBounds()) {
            const double v = value(x);
            if (bounds->lowerValue <= v && v <= bounds->upperValue) {
                m_model->setHoveredValue(std::nullopt);
                return BinnedChartRightClick::range;
            }
        }
    m_model->setMenuTarget(DistributionChartMenuTarget(std::move(*clicked)));
    m_model->setHoveredValue(std::nullopt);
    return BinnedChartRightClick::selection;
}

} // namespace vorn
