/*
 * Turns chart pointer events into short texts with a pixel position, and turns selections into
 * axis zooms. Hover events look up the hovered row's values, while range and box events share one
 * span path that formats both ends and the row count. A cleared selection or a hover without a row
 * gives no content. Zooming takes two steps: zoomTarget checks the event and extracts domains,
 * then zoomingTo writes them into a copy of the chart.
 */
#include "VornTrevani/Exploration/ExplorationInteractionReadout.h"

#include "VornTrevani/Exploration/ExplorationMark.h"
#include "VornTrevani/Controls/NumberDisplayFormatting.h"

#include <QCoreApplication>

#include <unicode/udat.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace vorn {

using namespace chart;

namespace ExplorationInteractionReadout {

namespace {

// Lets unique_ptr release ICU formatters; it is not run for a null pointer, so a failed open needs
// no special care.
struct DateFormatCloser {
    void operator()(UDateFormat* format) const { udat_close(format); }
};
using DateFormat = std::unique_ptr<UDateFormat, DateFormatCloser>;

// Medium date, no time, in the process's locale; in UTC for calendar days
// (a date counts as its midnight UTC), else in the local zone. Made once:
// every hover asks for one.
UDateFormat* dateFormat(bool calendarDay)
{
    static const DateFormat local = [] {
        UErrorCode status = U_ZERO_ERROR;
        // Null locale and zone arguments make ICU take the defaults in force at this first call; a
        // later change of either is not picked up.
        DateFormat format(udat_open(UDAT_NONE, UDAT_MEDIUM, nullptr, nullptr, 0, nullptr, 0, &status));
        return U_SUCCESS(status) ? std::move(format) : DateFormat();
    }();
    static const DateFormat utc = [] {
        UErrorCode status = U_ZERO_ERROR;
        static constexpr std::array<UChar, 3> zone {u'U', u'T', u'C'};
        // The zone array has no terminating zero, so its length of 3 must be passed.
        DateFormat format(udat_open(UDAT_NONE, UDAT_MEDIUM, nullptr, zone.data(), int32_t(zone.size()), nullptr, 0, &status));
        return U_SUCCESS(status) ? std::move(format) : DateFormat();
    }();
    // Null when ICU could not open the format; dateText then falls back to a number.
    return calendarDay ? utc.get() : local.get();
}

std::optional<DataKind> kindOf(const std::string& field, const Chart& chart, const Sources& sources)
{
    // Summary kinds win over the chart's own column, which is asked only when the field has no
    // entry there.
    if (sources.summaryKinds)
        if (const auto found = sources.summaryKinds->find(field); found != sources.summaryKinds->end())
            return found->second;
    if (const DataColumn* column = chart.data.column(field))
        return column->kind();
    return std::nullopt;
}

std::optional<std::string> axisField(const Chart& chart, bool xAxis)
{
    // The first mark's columns speak for the whole chart: x is looked up as the bottom shelf, y as
    // the left.
    const auto columns = firstMarkAxisColumns(chart);
    const auto found = columns.find(xAxis ? ExplorationShelfKey::bottom : ExplorationShelfKey::left);
    return found == columns.end() ? std::nullopt : std::optional<std::string>(found->second);
}

bool isCalendarDay(const std::optional<std::string>& field, const Sources& sources)
{
    return field && sources.calendarDayColumns.count(*field) > 0;
}

bool isVertical(ExplorationInteractionOrientation orientation)
{
    return orientation == ExplorationInteractionOrientation::vertical;
}

// The readout of a span along the interaction axis.
std::optional<Content> spanContent(std::optional<double> first, std::optional<double> second, int64_t count,
    double position, const Chart& chart, ExplorationInteractionOrientation orientation, const Sources& sources)
{
    const auto field = axisField(chart, isVertical(orientation));
    const auto kind = field ? kindOf(*field, chart, sources) : std::nullopt;
    // A missing end leaves the range text empty but keeps the row count and position.
    return Content {rangeText(first, second, kind, isCalendarDay(field, sources)), rowsText(count), position};
}

} // namespace

QString numberText(double value)
{
    return formatAbbreviatedCount(value);
}

QString valueText(double value)
{
    return formatSignificant(value, 6);
}

QString dateText(double milliseconds, bool calendarDay)
{
    UDateFormat* format = dateFormat(calendarDay);
    // ICU gets finite times only; NaN, infinity, a failed format or an empty result ends in the
    // plain number below.
    if (format && std::isfinite(milliseconds)) {
        std::array<UChar, 128> buffer {};
        UErrorCode status = U_ZERO_ERROR;
        const int32_t length = udat_format(format, milliseconds, buffer.data(), int32_t(buffer.size()), nullptr, &status);
        // A text longer than 128 units makes ICU report an error, which leads to the fallback
        // instead of a cut-off date.
        if (U_SUCCESS(status) && length > 0)
            return QString(reinterpret_cast<const QChar*>(buffer.data()), std::min<int32_t>(length, int32_t(buffer.size())));
    }
    return numberText(milliseconds);
}

std::optional<QString> rangeText(std::optional<double> first, std::optional<double> second,
    std::optional<DataKind> kind, bool calendarDay)
{
    if (!first || !second)
        return std::nullopt;
    // The ends may come in either order: 30 and 10 still read from 10 to 30.
    const double lo = std::min(*first, *second);
    const double hi = std::max(*first, *second);
    // An unknown kind compares unequal to temporal, so its ends are formatted as numbers.
    const bool temporal = kind == DataKind::temporal;
    auto text = [&](double value) { return temporal ? dateText(value, calendarDay) : numberText(value); };
    return text(lo) + QStringLiteral(" \u2013 ") + text(hi);
}

QString rowsText(int64_t count)
{
    return QCoreApplication::translate("ExplorationInteractionReadout", "%1 rows").arg(formatGroupedInteger(count, applicationLocaleName()));
}

std::optional<QString> rowValueText(const RowValue& value, bool calendarDay)
{
    const auto string = value.string ? std::optional<QString>(QString::fromStdString(*value.string)) : std::nullopt;
    switch (value.kind) {
    case DataKind::categorical:
        // Categories prefer the text and fall back to the number; numeric and temporal values do
        // the reverse, so a value stored in the less expected form still shows.
        if (string)
            return string;
        return value.number ? std::optional<QString>(valueText(*value.number)) : std::nullopt;
    case DataKind::numeric:
        return value.number ? std::optional<QString>(valueText(*value.number)) : string;
    case DataKind::temporal:
        return value.number ? std::optional<QString>(dateText(*value.number, calendarDay)) : string;
    }
    return std::nullopt;
}

std::optional<QString> columnValueText(const DataColumn& column, int64_t row, bool calendarDay)
{
    // A negative row means no cell and is not passed to the column.
    const auto cell = row >= 0 ? column.value(row) : std::nullopt;
    if (!cell)
        return std::nullopt;
    // Text is shown as it stands whatever the column's kind; only numbers are split into dates and
    // plain values.
    if (const auto* text = std::get_if<std::string>(&cell->value))
        return QString::fromStdString(*text);
    const double number = std::get<double>(cell->value);
    return column.kind() == DataKind::temporal ? dateText(number, calendarDay) : valueText(number);
}

std::optional<Content> valueContent(int64_t rowIndex, const std::optional<std::vector<RowValue>>& rowValues,
    const Chart& chart, ExplorationInteractionOrientation orientation, double position, const Sources& sources)
{
    if (!firstMarkIndex(chart))
        return std::nullopt;
    auto text = [&](const std::optional<std::string>& field) -> std::optional<QString> {
        if (!field)
            return std::nullopt;
        const bool calendarDay = isCalendarDay(field, sources);
        // The event's own row values go first. A field found there ends the search even if it
        // yields no text; the chart's column serves only fields not found.
        if (rowValues)
            if (const RowValue* value = findRowValue(*field, *rowValues))
                return rowValueText(*value, calendarDay);
        if (const DataColumn* column = chart.data.column(*field))
            return columnValueText(*column, rowIndex, calendarDay);
        return std::nullopt;
    };
    const bool vertical = isVertical(orientation);
    // The first text belongs to the interaction axis and the second to the other one, so vertical
    // puts the bottom field first.
    return Content {text(axisField(chart, vertical)), text(axisField(chart, !vertical)), position};
}

std::optional<Content> lineContent(const PointHoverEvent& event, const Chart& chart,
    ExplorationInteractionOrientation orientation, const Sources& sources)
{
    if (!event.rowIndex)
        return std::nullopt;
    // Prefers the data point's pixel to the cursor's: with the point at 120 and the cursor at 117
    // the readout sits at 120.
    const double position = isVertical(orientation) ? event.pointPixelX.value_or(event.cursorPixelX)
                                                    : event.pointPixelY.value_or(event.cursorPixelY);
    return valueContent(*event.rowIndex, event.rowValues, chart, orientation, position, sources);
}

std::optional<Content> rangeContent(const RangeEvent& event, const Chart& chart,
    ExplorationInteractionOrientation orientation, const Sources& sources)
{
    if (event.phase == InteractionPhase::cleared)
        return std::nullopt;
    // Halfway along the selection: edges at 40 and 100 give 70.
    const double position = isVertical(orientation) ? (event.pixelMinX + event.pixelMaxX) / 2
                                                    : (event.pixelMinY + event.pixelMaxY) / 2;
    // x0 and x1 are used for both orientations here, as in zoomTarget; a box has separate y ends
    // and must choose.
    return spanContent(event.x0, event.x1, event.count, position, chart, orientation, sources);
}

std::optional<Content> boxContent(const RectSelectEvent& event, const Chart& chart,
    ExplorationInteractionOrientation orientation, const Sources& sources)
{
    if (event.phase == InteractionPhase::cleared)
        return std::nullopt;
    const bool vertical = isVertical(orientation);
    const double position = vertical ? (event.pixelMinX + event.pixelMaxX) / 2 : (event.pixelMinY + event.pixelMaxY) / 2;
    return spanContent(vertical ? event.x0 : event.y0, vertical ? event.x1 : event.y1, event.count, position, chart,
        orientation, sources);
}

} // namespace ExplorationInteractionReadout

namespace {

// The page's numbers are outside input: a domain needs two finite, distinct ends.
std::optional<std::pair<double, double>> domainOf(std::optional<double> first, std::optional<double> second)
{
    // Equal ends such as 5 and 5 would span nothing; 8 and 3 come back as 3 and 8.
    if (!first || !second || !std::isfinite(*first) || !std::isfinite(*second) || *first == *second)
        return std::nullopt;
    return std::pair {std::min(*first, *second), std::max(*first, *second)};
}

} // namespace

std::optional<ZoomTarget> zoomTarget(const InteractionEvent& event, ExplorationInteractionOrientation orientation)
{
    ZoomTarget target;
    target.interactionId = event.interactionId();
    if (const auto* range = event.as<RangeEvent>()) {
        // The event type alone is not enough to zoom; the id must also be that of the range
        // selection.
        if (range->interactionId != pageInteractionId(ExplorationChartInteraction::rangeSelection))
            return std::nullopt;
        const auto domain = domainOf(range->x0, range->x1);
        if (!domain)
            return std::nullopt;
        (orientation == ExplorationInteractionOrientation::vertical ? target.xDomain : target.yDomain) = domain;
        return target;
    }
    if (const auto* box = event.as<RectSelectEvent>()) {
        if (box->interactionId != pageInteractionId(ExplorationChartInteraction::boxSelection))
            return std::nullopt;
        // A box addresses both axes whatever the orientation. One usable domain is enough; the
        // other stays unset and its axis is left alone.
        target.xDomain = domainOf(box->x0, box->x1);
        target.yDomain = domainOf(box->y0, box->y1);
        if (!target.xDomain && !target.yDomain)
            return std::nullopt;
        return target;
    }
    return std::nullopt;
}

std::optional<Chart> zoomingTo(const Chart& chart, const ZoomTarget& target)
{
    if (!target.xDomain && !target.yDomain)
        return std::nullopt;
    Chart out = chart;
    bool changed = false;
    for (ChartItem& item : out.items) {
        AxisItem* axis = item.as<AxisItem>();
        if (!axis)
            continue;
        // Axes on a top or bottom edge take the x domain and all others the y domain, so two x
        // axes end up with the same one.
        const bool across = axis->axisEdge == AxisEdge::top || axis->axisEdge == AxisEdge::bottom;
        const auto& domain = across ? target.xDomain : target.yDomain;
        if (!domain)
            continue;
        const DomainSpec fixed = DomainSpec::fixed(domain->first, domain->second);
        // An axis already at this domain does not count as changed, so repeating a zoom returns
        // nothing.
        if (axis->domain == fixed)
            continue;
        axis->domain = fixed;
        changed = true;
    }
    return changed ? std::optional<Chart>(std::move(out)) : std::nullopt;
}

} // namespace vorn
