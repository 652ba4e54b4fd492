/*
 * Stores the state of a numeric histogram and derives its axes, null bar, bin under a position and
 * selected range from it. Setters store a value and then announce which part changed; several emit
 * objectWillChange first, while the old value is still readable. The column arrives whole through
 * update(). The derived answers are not cached: they are computed at each call from the current
 * column, domain overrides and chart size, so a change to any of these shows in the next call.
 */
#include "VornTrevani/DistributionCharts/BinnedDistributionChartModel.h"

#include <VornTrevani/Controls/NumberDisplayFormatting.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace vorn {

BinnedDistributionChartModel::BinnedDistributionChartModel(CastableType columnType, QObject* parent)
    : DistributionChartModel(parent)
    , m_columnType(std::move(columnType))
{
}

// The order counts: listeners to objectWillChange still read the old column, and the announcement
// comes once the new one is in place. Hover, range, percentiles and menu target keep their values
// across the swap.
void BinnedDistributionChartModel::setData(std::shared_ptr<const BinnedDistributionColumn> data)
{
    emit objectWillChange();
    m_data = std::move(data);
    announce(DistributionChartChange::data);
}

void BinnedDistributionChartModel::setHoveredValue(std::optional<DistributionChartSelection> value)
{
    m_hoveredValue = std::move(value);
    announce(DistributionChartChange::hoveredValue);
}

void BinnedDistributionChartModel::setRangeStartValue(std::optional<DistributionChartSelection> value)
{
    m_rangeStart = std::move(value);
    announce(DistributionChartChange::range);
}

void BinnedDistributionChartModel::setRangeEndValue(std::optional<DistributionChartSelection> value)
{
    m_rangeEnd = std::move(value);
    announce(DistributionChartChange::range);
}

// Goes through both setters, so two range announcements follow. Between them a listener can see an
// end without a start, for which rangeBounds() answers none.
void BinnedDistributionChartModel::clearRange()
{
    setRangeStartValue(std::nullopt);
    setRangeEndValue(std::nullopt);
}

void BinnedDistributionChartModel::setIsSticky(bool isSticky)
{
    m_isSticky = isSticky;
    announce(DistributionChartChange::sticky);
}

void BinnedDistributionChartModel::setShowNulls(bool showNulls)
{
    emit objectWillChange();
    m_showNulls = showNulls;
    announce(DistributionChartChange::showNulls);
}

void BinnedDistributionChartModel::setIsOverNulls(bool isOverNulls)
{
    m_isOverNulls = isOverNulls;
    announce(DistributionChartChange::isOverNulls);
}

void BinnedDistributionChartModel::setGuidelines(std::map<DistributionChartGuidelineType, bool> guidelines)
{
    emit objectWillChange();
    m_guidelines = std::move(guidelines);
    announce(DistributionChartChange::guidelines);
}

// A type missing from the map counts as hidden, the same as one stored as false.
bool BinnedDistributionChartModel::isGuidelineShown(DistributionChartGuidelineType type) const
{
    const auto found = m_guidelines.find(type);
    return found != m_guidelines.end() && found->second;
}

// Edits a copy and stores it through setGuidelines(), so a single toggle is announced like a full
// replacement and the old map is intact during objectWillChange.
void BinnedDistributionChartModel::setGuidelineShown(DistributionChartGuidelineType type, bool shown)
{
    auto guidelines = m_guidelines;
    guidelines[type] = shown;
    setGuidelines(std::move(guidelines));
}

void BinnedDistributionChartModel::setHoveredOption(std::optional<DistributionOptionItem> item)
{
    emit objectWillChange();
    m_hoveredOption = std::move(item);
    announce(DistributionChartChange::hoveredOption);
}

void BinnedDistributionChartModel::setPercentiles(std::vector<PercentilOptionPtr> percentiles)
{
    emit objectWillChange();
    m_percentiles = std::move(percentiles);
    announce(DistributionChartChange::percentiles);
}

// Compares doubles exactly, so callers pass the same number the option was made with. Null entries
// are skipped, and the first match wins among duplicates.
PercentilOptionPtr BinnedDistributionChartModel::percentile(double index) const
{
    for (const PercentilOptionPtr& option : m_percentiles)
        if (option && option->index() == index)
            return option;
    return nullptr;
}

void BinnedDistributionChartModel::setMenuTarget(std::optional<DistributionChartMenuTarget> target)
{
    emit objectWillChange();
    m_menuTarget = std::move(target);
    announce(DistributionChartChange::menuTarget);
}

void BinnedDistributionChartModel::setOverlayCurves(std::vector<DistributionOverlayCurve> curves)
{
    m_overlayCurves = std::move(curves);
    announce(DistributionChartChange::overlayCurves);
}

// Takes both axes in one call so that a change to both gives one announcement, and repeating the
// current pair gives none. An empty value returns that axis to its computed domain.
void BinnedDistributionChartModel::setDomainOverrides(std::optional<ClosedRange<double>> x, std::optional<ClosedRange<int64_t>> y)
{
    if (x == m_domainXOverride && y == m_domainYOverride)
        return;
    m_domainXOverride = x;
    m_domainYOverride = y;
    announce(DistributionChartChange::domainOverrides);
}

void BinnedDistributionChartModel::clearData() { setData(nullptr); }

// Null data empties the model just as clearData() does; the options are not used for this kind of
// chart.
void BinnedDistributionChartModel::update(const DistributionChartDataPtr& data, const DistributionChartUpdateOptions&)
{
    setData(data ? data->baseBinned() : nullptr);
}

// An override is returned as it is. Otherwise the axis ends at the last bin's end, not at the
// largest value: bins of width 10 starting at 0 with a maximum of 27 give 0 to 30.
ClosedRange<double> BinnedDistributionChartModel::domainX() const
{
    if (m_domainXOverride)
        return *m_domainXOverride;
    constexpr ClosedRange<double> unit {0, 1};
    if (!m_data)
        return unit;
    const double lower = m_data->minValue;
    const double upper = m_data->bins.empty() ? m_data->maxValue : m_data->bins.back().end;
    // Data that makes no range (the engine's minimum past the last bin, or a
    // bound that is no number) draws on the unit axis rather than none.
    if (!std::isfinite(lower) || !std::isfinite(upper) || lower > upper)
        return unit;
    return {lower, upper};
}

ClosedRange<int64_t> BinnedDistributionChartModel::domainY() const
{
    if (m_domainYOverride)
        return *m_domainYOverride;
    return {0, countDomainUpperBound()};
}

// A bin without a count is taken as 0, and nulls raise the bound while they are shown. Bins of 4
// and 9 with 12 nulls give 12, or 9 once nulls are hidden.
int64_t BinnedDistributionChartModel::countDomainUpperBound() const
{
    if (!m_data)
        return 0;
    int64_t largest = 0;
    for (const BinnedDistributionPoint& bin : m_data->bins)
        largest = std::max(largest, bin.y.value_or(0));
    return std::max(largest, m_showNulls ? m_data->nullsCount : int64_t(0));
}

std::optional<ClosedRange<double>> BinnedDistributionChartModel::nullsBarDomain() const
{
    if (!m_data || m_data->nullsCount <= 0 || !m_showNulls)
        return std::nullopt;
    // Five points come off either side. The test below must stay ahead of the division, since a
    // chart not yet laid out can leave no width.
    const double width = chartSize().width - 5 - 5;
    if (width <= 0)
        return std::nullopt;
    const auto [lo, hi] = domainX();
    // The domain's length covered by 5 points. With a width of 200 and a domain of 0 to 100 it is
    // 2.5, so the bar spans 102.5 to 105, after a gap as wide as itself.
    const double unit = (hi - lo) / width * 5;
    return ClosedRange<double> {hi + unit, hi + 2 * unit};
}

// Gives the number by which the two ends of a range are ordered. A guideline is read from the
// current data, while a percentile or bin gives the value stored when it was selected. A new kind
// of selection needs its own branch, since std::get throws on a mismatch.
double BinnedDistributionChartModel::selectionValue(const DistributionChartSelection& selection) const
{
    if (const auto* guideline = std::get_if<DistributionChartGuidelineSelection>(&selection))
        return guidelineValue(guideline->type);
    if (const auto* percentile = std::get_if<DistributionChartPercentileSelection>(&selection))
        return percentile->value;
    return std::get<DistributionChartBinSelection>(selection).value;
}

double BinnedDistributionChartModel::guidelineValue(DistributionChartGuidelineType type) const
{
    return m_data ? guidelineStatistic(*m_data, type) : 0;
}

// With a minimum of 10 and a width of 5, x = 22 gives 2.4 and so bin 2. The result is not limited
// to the number of stored bins, so check it before using it as a position.
std::optional<int64_t> BinnedDistributionChartModel::binIndex(double x) const
{
    if (!m_data)
        return std::nullopt;
    const double width = m_data->binWidth();
    // The negated form also refuses a width that is not a number, which a plain test for zero or
    // less would let through.
    if (!(width > 0))
        return std::nullopt;
    const double q = std::trunc((x - m_data->minValue) / width);
    // Converting a double that does not fit into int64_t is undefined, so the limit sits just
    // under the type's maximum of about 9.22e18 and is tested before the cast.
    if (!std::isfinite(q) || q < 0 || q >= 9.2e18)
        return std::nullopt;
    return static_cast<int64_t>(q);
}

// Pixel y grows downward while counts grow upward, hence the 1 minus. With an origin of 0, a
// height of 200 and counts from 0 to 50, y = 50 gives 37.5. A y outside the plot is extrapolated,
// not clamped.
std::optional<double> BinnedDistributionChartModel::countValue(std::optional<double> y) const
{
    if (!y)
        return std::nullopt;
    const auto [lo, hi] = domainY();
    return double(lo) + (1 - (*y - chartOrigin().y) / chartSize().height) * double(hi - lo);
}

// The ends may be picked in either order and are sorted by value first. A range covers whole bins,
// so picking the bin 30 to 40 and then the bin 10 to 20 gives 10 to 40.
std::optional<DistributionChartRangeBounds> BinnedDistributionChartModel::rangeBounds() const
{
    if (!m_data || !m_rangeStart || !m_rangeEnd)
        return std::nullopt;
    // Equal values keep their order, so the same bin at both ends gives that bin's own start and
    // end.
    const bool startIsUpper = selectionValue(*m_rangeStart) > selectionValue(*m_rangeEnd);
    const DistributionChartSelection& lower = startIsUpper ? *m_rangeEnd : *m_rangeStart;
    const DistributionChartSelection& upper = startIsUpper ? *m_rangeStart : *m_rangeEnd;
    // The side matters for bins alone: the lower one contributes its start and the upper one its
    // end. Guidelines and percentiles give the same value on either side and are labelled by name
    // instead of by number.
    const auto end = [this](const DistributionChartSelection& selection, bool isLower) -> std::pair<double, QString> {
        if (const auto* guideline = std::get_if<DistributionChartGuidelineSelection>(&selection))
            return {guidelineValue(guideline->type), QString::fromUtf8(rawValue(guideline->type))};
        if (const auto* percentile = std::get_if<DistributionChartPercentileSelection>(&selection))
            return {percentile->value, QStringLiteral("P") + shortestDoubleText(percentile->index)};
        const auto& bin = std::get<DistributionChartBinSelection>(selection);
        const double edge = isLower ? bin.point.start : bin.point.end;
        return {edge, formatAbbreviatedCount(edge)};
    };
    const auto [lowerValue, lowerLabel] = end(lower, true);
    const auto [upperValue, upperLabel] = end(upper, false);
    return DistributionChartRangeBounds {lowerValue, lowerLabel, upperValue, upperLabel};
}

} // namespace vorn
