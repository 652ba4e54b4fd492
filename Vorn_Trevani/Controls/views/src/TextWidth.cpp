/*
 * Measures text in whole pixels, rounded up so that a width taken from here holds the text.
 */
#include "VornTrevani/ControlsViews/TextWidth.h"

#include <algorithm>
#include <cmath>

namespace vorn {

int textWidth(const QFontMetricsF& metrics, const QString& text)
{
    return int(std::ceil(metrics.horizontalAdvance(text)));
}

int textWidth(const QFont& font, const QString& text)
{
    return textWidth(QFontMetricsF(font), text);
}

int widestTextWidth(const QFont& font, const QStringList& texts)
{
    // The metrics are built once for the whole list; an empty list gives 0.
    const QFontMetricsF metrics(font);
    int widest = 0;
    for (const QString& text : texts)
        widest = std::max(widest, textWidth(metrics, text));
    return widest;
}

bool textFits(const QFont& font, const QString& text, qreal width)
{
    // Compared unrounded: a text 40.2 wide fits in 40.5, though textWidth says 41.
    return QFontMetricsF(font).horizontalAdvance(text) <= width;
}

} // namespace vorn
