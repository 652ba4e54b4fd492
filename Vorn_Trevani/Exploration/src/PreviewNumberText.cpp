/*
 * Rewrites a floating-point number's text with at most 15 significant digits, which hides binary
 * rounding tails. Text that isn't a finite number passes through unchanged.
 */
#include "VornTrevani/Exploration/PreviewNumberText.h"

#include <algorithm>
#include <cmath>

namespace vorn {

QString previewFloatText(const QString& engineText)
{
    bool ok = false;
    const double value = engineText.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return engineText;
    QString text = QString::number(value, 'g', 15);
    // Plain notation where the engine wrote one (and "-0" is 0).
    if (!engineText.contains(QLatin1Char('e'), Qt::CaseInsensitive) && text.contains(QLatin1Char('e'))
        && std::fabs(value) < 1e15 && std::fabs(value) >= 1e-6) {
        // The decimals are chosen to keep 15 significant digits: for 0.00001234 the logarithm
        // floors to -5, giving 19 decimals, and the trailing zeros are then trimmed.
        text = QString::number(value, 'f', std::max(0, 14 - int(std::floor(std::log10(std::fabs(value))))));
        while (text.contains(QLatin1Char('.')) && (text.endsWith(QLatin1Char('0')) || text.endsWith(QLatin1Char('.'))))
            text.chop(1);
    }
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

} // namespace vorn
