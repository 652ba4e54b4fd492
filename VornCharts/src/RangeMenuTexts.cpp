/*
 * Renders a chart interaction event as a readable summary, as JSON or as CSV. The summary and the
 * CSV test for the event types in the same order and format range bounds through rangeValueText,
 * so both show a bound alike. The JSON form instead encodes the event with the chart codec and
 * lets writeSorted lay out the result.
 */
#include "VornCharts/RangeMenuTexts.h"

#include "ChartSpec/Codec/JsonCodec.h"
#include "VornCharts/JavaScriptText.h"

#include <QDateTime>
#include <QTimeZone>

#include <cmath>

namespace vorn::charts {

namespace {

// A missing row leaves the CSV field empty, where the summary shows a dash.
QString rowIndexText(const std::optional<int64_t>& row) { return row ? QString::number(*row) : QString(); }

// Keys sorted, nested objects too, pretty-printed with two spaces.
void writeSorted(const chart::Json& value, QString& out, int depth)
{
    // The indent is for the closing bracket, inner for the members one level deeper: 2 and 4
    // spaces at depth 1. The opening bracket gets none, because the caller has already placed the
    // cursor after a key or an indent.
    const QString indent(depth * 2, QLatin1Char(' '));
    const QString inner((depth + 1) * 2, QLatin1Char(' '));
    if (value.is_object()) {
        std::vector<std::string> keys;
        for (auto it = value.begin(); it != value.end(); ++it)
            keys.push_back(it.key());
        // std::string compares by bytes, so uppercase ASCII keys come before lowercase ones.
        std::sort(keys.begin(), keys.end());
        out += QLatin1String("{\n");
        for (size_t i = 0; i < keys.size(); ++i) {
            // Wrapping the key in a Json value makes dump() add the quotes and escapes.
            out += inner + QString::fromStdString(chart::Json(keys[i]).dump()) + QLatin1String(" : ");
            writeSorted(value.at(keys[i]), out, depth + 1);
            out += i + 1 < keys.size() ? QLatin1String(",\n") : QLatin1String("\n");
        }
        out += indent + QLatin1Char('}');
    } else if (value.is_array()) {
        out += QLatin1String("[\n");
        for (size_t i = 0; i < value.size(); ++i) {
            out += inner;
            writeSorted(value[i], out, depth + 1);
            out += i + 1 < value.size() ? QLatin1String(",\n") : QLatin1String("\n");
        }
        out += indent + QLatin1Char(']');
    } else {
        out += QString::fromStdString(value.dump());
    }
}

} // namespace

// A missing or non-finite value gives empty text, so an open bound appears as nothing beside the
// ellipsis or as an empty CSV field.
QString rangeValueText(std::optional<double> value, bool temporal)
{
    if (!value || !std::isfinite(*value))
        return {};
    if (temporal) {
        // Rounding down matters before 1970: -0.5 becomes -1 and yields 1969-12-31, while the cast
        // alone would give 0 and 1970-01-01. UTC keeps the date independent of the machine's time
        // zone; the time of day is dropped.
        const QDateTime at = QDateTime::fromMSecsSinceEpoch(qint64(std::floor(*value)), Qt::UTC);
        return at.date().toString(Qt::ISODate);
    }
    return shortestNumberText(*value);
}

QString rangeSummaryText(const chart::InteractionEvent& event, RangeMenuAxes axes)
{
    const QString ellipsis(QChar(0x2026));
    if (const auto* range = event.as<chart::RangeEvent>())
        return QStringLiteral("X range: ") + rangeValueText(range->x0, axes.xIsTemporal) + ellipsis
            + rangeValueText(range->x1, axes.xIsTemporal) + QStringLiteral("\nRows: ") + QString::number(range->count);
    if (const auto* rect = event.as<chart::RectSelectEvent>())
        return QStringLiteral("X range: ") + rangeValueText(rect->x0, axes.xIsTemporal) + ellipsis
            + rangeValueText(rect->x1, axes.xIsTemporal) + QStringLiteral("\nY range: ")
            + rangeValueText(rect->y0, axes.yIsTemporal) + ellipsis + rangeValueText(rect->y1, axes.yIsTemporal)
            + QStringLiteral("\nPoints: ") + QString::number(rect->count);
    const QString dash(QChar(0x2014));
    if (const auto* hover = event.as<chart::PointHoverEvent>())
        return QStringLiteral("Hover row: ") + (hover->rowIndex ? QString::number(*hover->rowIndex) : dash);
    // The last type is taken without a test, so the event must be a point selection if it is none
    // of the three above. A further event type needs its own branch before this line.
    const auto* select = event.as<chart::PointSelectEvent>();
    return QStringLiteral("Selected row: ") + (select->rowIndex ? QString::number(*select->rowIndex) : dash);
}

// Returns empty text when the codec reports an EncodingError; other exceptions reach the caller.
QString rangeJsonText(const chart::InteractionEvent& event)
{
    chart::Json encoded;
    try {
        encoded = chart::encodeValue(event);
    } catch (const chart::EncodingError&) {
        return {};
    }
    QString out;
    writeSorted(encoded, out, 0);
    return out;
}

// Gives a header and one data row, with no newline at the end. Rectangles are listed corner by
// corner (x0, y0, x1, y1), whereas the summary groups them by axis, so header and values must
// change together.
QString rangeCsvText(const chart::InteractionEvent& event, RangeMenuAxes axes)
{
    const QString n = QStringLiteral("\n");
    if (const auto* range = event.as<chart::RangeEvent>())
        return QStringLiteral("x0,x1,count") + n + rangeValueText(range->x0, axes.xIsTemporal) + QLatin1Char(',')
            + rangeValueText(range->x1, axes.xIsTemporal) + QLatin1Char(',') + QString::number(range->count);
    if (const auto* rect = event.as<chart::RectSelectEvent>())
        return QStringLiteral("x0,y0,x1,y1,count") + n + rangeValueText(rect->x0, axes.xIsTemporal) + QLatin1Char(',')
            + rangeValueText(rect->y0, axes.yIsTemporal) + QLatin1Char(',') + rangeValueText(rect->x1, axes.xIsTemporal)
            + QLatin1Char(',') + rangeValueText(rect->y1, axes.yIsTemporal) + QLatin1Char(',') + QString::number(rect->count);
    // Cursor positions use javaScriptNumber, so 12 is written as 12.0 and a non-finite position as
    // null, not as an empty field.
    if (const auto* hover = event.as<chart::PointHoverEvent>())
        return QStringLiteral("rowIndex,cursorPixelX,cursorPixelY") + n + rowIndexText(hover->rowIndex) + QLatin1Char(',')
            + javaScriptNumber(hover->cursorPixelX) + QLatin1Char(',') + javaScriptNumber(hover->cursorPixelY);
    return QStringLiteral("rowIndex") + n + rowIndexText(event.as<chart::PointSelectEvent>()->rowIndex);
}

} // namespace vorn::charts
