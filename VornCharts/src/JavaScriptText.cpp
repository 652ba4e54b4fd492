/*
 * Produces text for use in JavaScript source: escaped string contents, double-quoted literals and
 * numbers. The UTF-8 overloads decode their bytes to a QString and share its escaping loop, so the
 * rules live in one place.
 */
#include "VornCharts/JavaScriptText.h"

#include <ChartSpec/Values/TickFormat.h>

#include <QStringDecoder>

#include <charconv>
#include <cmath>

namespace vorn::charts {

// The result suits double-quoted literals only, since single quotes and backticks pass unescaped.
// U+2028 and U+2029 are escaped because older JavaScript engines end a line at them, even inside a
// string.
QString escapeForJavaScriptString(const QString& text)
{
    QString out;
    out.reserve(text.size() + 8);
    // Runs of characters that stay as they are are copied whole: a chart's
    // JSON is hundreds of kilobytes with few quotes to escape per run.
    const QChar* data = text.constData();
    const qsizetype size = text.size();
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = data[i].unicode();
        const char* replacement = nullptr;
        switch (c) {
        case 0x0009: replacement = "\\t"; break;
        case 0x000A: replacement = "\\n"; break;
        case 0x000D: replacement = "\\r"; break;
        case 0x0022: replacement = "\\\""; break;
        case 0x005C: replacement = "\\\\"; break;
        case 0x2028: replacement = "\\u2028"; break;
        case 0x2029: replacement = "\\u2029"; break;
        // This continues the for loop, not the switch, so the character merely lengthens the
        // current run.
        default: continue;
        }
        out.append(data + runStart, i - runStart);
        out.append(QLatin1String(replacement));
        runStart = i + 1;
    }
    // Copies what follows the last escape, or the whole text if there was none. For a"b the loop
    // wrote a\" and left runStart at 2, so b is added here.
    out.append(data + runStart, size - runStart);
    return out;
}

// Decoding and encoding again replaces malformed sequences with U+FFFD.
std::string validUtf8(std::string_view bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    return text.toStdString();
}

QString escapeForJavaScriptString(std::string_view utf8)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    return escapeForJavaScriptString(QString(decoder.decode(QByteArrayView(utf8.data(), qsizetype(utf8.size())))));
}

QString quotedForJavaScript(const QString& text)
{
    return QLatin1Char('"') + escapeForJavaScriptString(text) + QLatin1Char('"');
}

QString quotedForJavaScript(std::string_view utf8)
{
    return QLatin1Char('"') + escapeForJavaScriptString(utf8) + QLatin1Char('"');
}

QString shortestNumberText(double value)
{
    return QString::fromStdString(chart::TickFormat::formatPlain(value));
}

// NaN and the infinities become null. Text with neither point nor exponent gains ".0", so 5 is
// written as 5.0.
QString javaScriptNumber(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("null");
    QString text = shortestNumberText(value);
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QLatin1String(".0");
    return text;
}

} // namespace vorn::charts
