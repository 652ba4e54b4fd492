#include "VornTrevani/ChartInspector/HexText.h"

#include <VornCore/Foundation/HexDigit.h>

#include <cmath>

namespace vorn::inspector {
namespace {

bool isHexDigit(QChar c) { return c.unicode() < 0x80 && hexDigitValue(char(c.unicode())) >= 0; }

} // namespace

std::optional<QString> normalizedHexInput(const QString& text)
{
    QString hex = text.trimmed();
    if (hex.startsWith(QLatin1Char('#')))
        hex.remove(0, 1);
    hex = hex.toUpper();
    if (hex.isEmpty())
        return std::nullopt;
    bool allDigits = true;
    for (const QChar c : hex)
        allDigits = allDigits && isHexDigit(c);
    if (allDigits && (hex.size() == 3 || hex.size() == 6))
        return hex;
    QString digits;
    for (const QChar c : hex) {
        if (isHexDigit(c) && digits.size() < 6)
            digits.append(c);
    }
    return digits;
}

std::optional<chart::Color> sixDigitHexColor(const QString& text)
{
    QString hex = text.trimmed();
    hex.remove(QLatin1Char('#'));
    if (hex.size() != 6)
        return std::nullopt;
    int bytes[3] = {};
    for (int i = 0; i < 3; ++i) {
        const QString pair = hex.mid(i * 2, 2);
        if (!isHexDigit(pair[0]) || !isHexDigit(pair[1]))
            return std::nullopt;
        bytes[i] = pair.toInt(nullptr, 16);
    }
    return chart::Color::srgb(bytes[0] / 255.0, bytes[1] / 255.0, bytes[2] / 255.0, 1);
}

int componentByte(double component)
{
    if (std::isnan(component))
        return 0;
    const double limited = component < 0 ? 0 : (component > 1 ? 1 : component);
    return int(std::round(limited * 255));
}

QString rgbHexDigits(const chart::Color& color)
{
    QString text;
    for (const double component : {color.red, color.green, color.blue})
        text += QStringLiteral("%1").arg(componentByte(component), 2, 16, QLatin1Char('0')).toUpper();
    return text;
}

QString fillHexText(const chart::Color& color)
{
    return QString::fromStdString(color.hexString()).mid(1, 6).toUpper();
}

} // namespace vorn::inspector
