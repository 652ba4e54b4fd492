#include "VornCharts/JavaScriptText.h"

#include <ChartSpec/Values/TickFormat.h>

#include <QStringDecoder>

#include <charconv>
#include <cmath>

namespace vorn::charts {

QString escapeForJavaScriptString(const QString& text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case 0x0009: out += QLatin1String("\\t"); break;
        case 0x000A: out += QLatin1String("\\n"); break;
        case 0x000D: out += QLatin1String("\\r"); break;
        case 0x0022: out += QLatin1String("\\\""); break;
        case 0x005C: out += QLatin1String("\\\\"); break;
        case 0x2028: out += QLatin1String("\\u2028"); break;
        case 0x2029: out += QLatin1String("\\u2029"); break;
        default: out += c;
        }
    }
    return out;
}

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
