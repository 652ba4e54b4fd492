/*
 * Holds the state of a time distribution chart and converts between dates and horizontal pixels.
 * update() takes the bucket dates and counts, and recomputeDerived() reduces them to the date
 * extremes, the null count and the count totals. plotDomain() and plotWidth() define the axis that
 * xPosition(), date(x) and nullsBarDomain() share, so a change to either moves all three together.
 * The setters here announce on every assignment, even of an equal value, so callers that want
 * fewer announcements compare first.
 */
#include "VornTrevani/DistributionCharts/TimeDistributionChartModel.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <limits>

namespace vorn {

std::string_view rawValue(DistributionChartTimeInfo info)
{
    switch (info) {
    case DistributionChartTimeInfo::min: return "min";
    case DistributionChartTimeInfo::max: return "max";
    case DistributionChartTimeInfo::nulls: return "nulls";
    }
    return {};
}

// Compares against rawValue(), so both directions share one spelling. The match is exact, and a
// new enumerator has to be added to this list as well as to the switch above.
std::optional<DistributionChartTimeInfo> distributionChartTimeInfoFromRawValue(std::string_view text)
{
    for (auto info : {DistributionChartTimeInfo::min, DistributionChartTimeInfo::max, DistributionChartTimeInfo::nulls})
        if (rawValue(info) == text)
            return info;
    return std::nullopt;
}

// Reads a count cell of any integer type. An empty cell, text, a date, a floating-point number or
// a bool gives no count.
std::optional<int64_t> integerCount(const std::optional<MaterializedCell>& cell)
{
    if (!cell)
        return std::nullopt;
    return std::visit(
        [](const auto& value) -> std::optional<int64_t> {
            using T = std::decay_t<decltype(value)>;
            // The type trait counts bool as integral, so it has to be excluded by name.
            if constexpr (std::is_same_v<T, bool> || !std::is_integral_v<T>) {
                return std::nullopt;
            } else if constexpr (std::is_same_v<T, uint64_t>) {
                // A value above 9223372036854775807 does not fit the signed result and gives no
                // count instead of a negative one.
                if (value > uint64_t(std::numeric_limits<int64_t>::max()))
                    return std::nullopt;
                return int64_t(value);
            } else {
                return int64_t(value);
            }
        },
        *cell);
}

namespace {

std::optional<Date> dateCell(const std::optional<MaterializedCell>& cell)
{
    if (cell)
        if (const Date* date = std::get_if<Date>(&*cell))
            return *date;
    return std::nullopt;
}

} // namespace

TimeDistributionChartModel::TimeDistributionChartModel(CastableType columnType, Clock clock,
    QObject* parent)
    : DistributionChartModel(parent)
    , m_columnType(std::move(columnType))
    , m_clock(std::move(clock))
{
    // The clock member is already set when the body runs, so now() can use it. Until data arrives
    // both extremes hold the current time.
    m_minValue = now();
    m_maxValue = now();
}

Date TimeDistributionChartModel::now() const
{
    if (m_clock)
        return m_clock();
    return Date::fromSecondsSince1970(double(QDateTime::currentMSecsSinceEpoch()) / 1000.0);
}

void TimeDistributionChartModel::setData(std::shared_ptr<const TimeValueCountsColumn> data)
{
    // Emitted before the store, so a directly connected slot still reads the old data, while
    // announce() runs once the new data is in place.
    emit objectWillChange();
    m_data = std::move(data);
    announce(DistributionChartChange::data);
}

void TimeDistributionChartModel::setGranularity(TimeBucketGranularity granularity)
{
    emit objectWillChange();
    m_granularity = granularity;
    announce(DistributionChartChange::granularity);
}

void TimeDistributionChartModel::setIsSticky(bool isSticky)
{
    m_isSticky = isSticky;
    announce(DistributionChartChange::sticky);
}

void TimeDistributionChartModel::setShowNulls(bool showNulls)
{
    emit objectWillChange();
    m_showNulls = showNulls;
    announce(DistributionChartChange::showNulls);
}

void TimeDistributionChartModel::setHoveredValue(std::optional<DistributionChartTimeSelection> value)
{
    m_hoveredValue = value;
    announce(DistributionChartChange::hoveredValue);
}

void TimeDistributionChartModel::setRangeStartValue(std::optional<DistributionChartTimeSelection> value)
{
    m_rangeStart = value;
    announce(DistributionChartChange::range);
}

void TimeDistributionChartModel::setRangeEndValue(std::optional<DistributionChartTimeSelection> value)
{
    m_rangeEnd = value;
    announce(DistributionChartChange::range);
}

void TimeDistributionChartModel::setIsOverNulls(bool isOverNulls)
{
    m_isOverNulls = isOverNulls;
    announce(DistributionChartChange::isOverNulls);
}

void TimeDistributionChartModel::setMenuTarget(std::optional<DistributionChartTimeMenuTarget> target)
{
    m_menuTarget = target;
    announce(DistributionChartChange::menuTarget);
}

void TimeDistributionChartModel::setHoveredOption(std::optional<DistributionOptionTimeItem> item)
{
    emit objectWillChange();
    m_hoveredOption = item;
    announce(DistributionChartChange::hoveredOption);
}

void TimeDistributionChartModel::clearData() { setData(nullptr); }

void TimeDistributionChartModel::update(const DistributionChartDataPtr& data, const DistributionChartUpdateOptions& options)
{
    // Data of another chart kind has no time column and empties this chart instead of leaving the
    // earlier buckets.
    if (!data || !data->baseTime()) {
        setData(nullptr);
        return;
    }
    // Set ahead of the data, so whoever reacts to the data change already reads the matching
    // granularity. A missing option means day.
    setGranularity(options.granularity.value_or(TimeBucketGranularity::day));
    setData(data->baseTime());
    recomputeDerived();
}

// Needs m_data to be set, which update() has checked. The value and count columns inside it may
// each be absent.
void TimeDistributionChartModel::recomputeDerived()
{
    const AnyMaterializedColumn* values = m_data->values.get();
    const AnyMaterializedColumn* counts = m_data->counts.get();
    const int64_t valueCount = values ? values->count() : 0;

    std::optional<Date> earliest;
    std::optional<Date> latest;
    std::optional<int64_t> firstNull;
    for (int64_t i = 0; i < valueCount; ++i) {
        const auto cell = (*values)[i];
        // The first null row is remembered because the null count is read from the count stored
        // beside it.
        if (!cell) {
            if (!firstNull)
                firstNull = i;
            continue;
        }
        // Compares every date, so the buckets need not be sorted. A filled cell that is not a date
        // is passed over.
        if (const auto date = dateCell(cell)) {
            earliest = earliest ? std::min(*earliest, *date) : *date;
            latest = latest ? std::max(*latest, *date) : *date;
        }
    }
    // Tells real extremes from the current-time fallback below, which otherwise look alike.
    // nullsBarDomain() depends on it.
    m_hasDates = earliest.has_value();
    m_minValue = earliest ? *earliest : now();
    m_maxValue = latest ? *latest : now();

    const int64_t countCount = counts ? counts->count() : 0;
    const auto countAt = [&](int64_t i) { return counts ? integerCount((*counts)[i]) : std::nullopt; };
    m_nullsCount = firstNull ? countAt(*firstNull).value_or(0) : 0;
    // The sum takes in the null row but the maximum does not. Values null, Monday, Tuesday with
    // counts 9, 4, 7 give a null count of 9, a sum of 20 and a maximum of 7.
    m_maxCount = 0;
    m_sumFreq = 0;
    for (int64_t i = 0; i < countCount; ++i) {
        const auto count = countAt(i);
        if (!count)
            continue;
        m_sumFreq += *count;
        const bool atNullValue = firstNull && i < valueCount && !(*values)[i];
        if (!atNullValue)
            m_maxCount = std::max(m_maxCount, *count);
    }
}

// Falls back to the current time when there are no values or the cell holds no date, so the result
// alone does not show that a date was found.
Date TimeDistributionChartModel::date(int64_t index) const
{
    if (m_data && m_data->values)
        if (const auto date = dateCell((*m_data->values)[index]))
            return *date;
    return now();
}

std::optional<std::pair<Date, Date>> TimeDistributionChartModel::dateRange() const
{
    if (!m_data || !m_rangeStart || !m_rangeEnd)
        return std::nullopt;
    const Date a = date(m_rangeStart->index);
    const Date b = date(m_rangeEnd->index);
    // A drag to the left leaves the later date in the start value, so the ends are put in order
    // here.
    return b < a ? std::pair(b, a) : std::pair(a, b);
}

std::pair<Date, Date> TimeDistributionChartModel::plotDomain() const
{
    if (!isSingleBucket())
        return {m_minValue, m_maxValue};
    // A lone bucket gets one unit of space before it and one after. A 24-hour day bucket starting
    // on 10 March gives an axis from 9 March to 12 March, with the bar on its middle third.
    const double span = nextTimeBucketStart(m_minValue, m_granularity).timeIntervalSinceReferenceDate
        - m_minValue.timeIntervalSinceReferenceDate;
    return {Date {m_minValue.timeIntervalSinceReferenceDate - span}, Date {m_minValue.timeIntervalSinceReferenceDate + 2 * span}};
}

bool TimeDistributionChartModel::keepsNullBarRoom() const noexcept
{
    return m_showNulls && m_nullsCount > 0;
}

double TimeDistributionChartModel::plotWidth() const
{
    // The floor of one point keeps the divisions in date(x) and nullsBarDomain() away from zero.
    return std::max(1.0, chartSize().width - (keepsNullBarRoom() ? nullBarRoom : 0));
}

std::optional<double> TimeDistributionChartModel::xPosition(std::optional<Date> date) const
{
    const auto [low, high] = plotDomain();
    // An empty domain would make the span below zero, so it has no positions at all.
    if (!date || !(low < high))
        return std::nullopt;
    const double span = high.timeIntervalSinceReferenceDate - low.timeIntervalSinceReferenceDate;
    // Linear and not clamped. With a domain of 100 seconds, a plot 200 points wide and its origin
    // at 10, a date 25 seconds in lands at 10 + 0.25 * 200 = 60.
    return chartOrigin().x + (date->timeIntervalSinceReferenceDate - low.timeIntervalSinceReferenceDate) / span * plotWidth();
}

std::optional<Date> TimeDistributionChartModel::date(std::optional<double> x) const
{
    const auto [low, high] = plotDomain();
    if (!x || !(low < high))
        return std::nullopt;
    const double span = high.timeIntervalSinceReferenceDate - low.timeIntervalSinceReferenceDate;
    // The inverse of xPosition(): x = 60 in the same setting gives 0.25 of the span, 25 seconds
    // in. An x outside the plot gives a date outside the domain.
    return Date {low.timeIntervalSinceReferenceDate + span * ((*x - chartOrigin().x) / plotWidth())};
}

std::optional<std::pair<Date, Date>> TimeDistributionChartModel::nullsBarDomain() const
{
    // Without dates there is no axis to stand the null bar beside.
    if (!keepsNullBarRoom() || !m_hasDates)
        return std::nullopt;
    // In the room the axis keeps past the domain's end: 5 points after the
    // last date (a lone bucket's axis end), 5 points wide, so the bar ends
    // where the plot ends and stands where the pointer finds it.
    const auto [low, high] = plotDomain();
    // The time that 5 points cover. A 100-second domain on 200 points makes it 2.5 seconds, so the
    // bar runs from 2.5 to 5 seconds past the end.
    const double unit = (high.timeIntervalSinceReferenceDate - low.timeIntervalSinceReferenceDate) / plotWidth() * 5;
    const double end = high.timeIntervalSinceReferenceDate;
    return std::pair(Date {end + unit}, Date {end + 2 * unit});
}

// Steps by the calendar in local time, so months and years keep their true lengths and a day may
// last 23 or 25 hours when the clocks change. An hour is a fixed 3600 seconds.
Date nextTimeBucketStart(Date start, TimeBucketGranularity granularity)
{
    // Rounded, because seconds held as a double can fall just short of a whole millisecond and
    // truncation would lose one.
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(qint64(std::llround(start.secondsSince1970() * 1000)));
    QDateTime next;
    switch (granularity) {
    case TimeBucketGranularity::year: next = at.addYears(1); break;
    case TimeBucketGranularity::quarter: next = at.addMonths(3); break;
    case TimeBucketGranularity::month: next = at.addMonths(1); break;
    case TimeBucketGranularity::day: next = at.addDays(1); break;
    case TimeBucketGranularity::hour: next = at.addSecs(3600); break;
    }
    // A date the calendar cannot carry further keeps a day's width.
    if (!next.isValid() || next <= at)
        return Date {start.timeIntervalSinceReferenceDate + 86400};
    return Date::fromSecondsSince1970(double(next.toMSecsSinceEpoch()) / 1000.0);
}

} // namespace vorn
