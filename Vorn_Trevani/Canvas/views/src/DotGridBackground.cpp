#include "VornTrevani/CanvasViews/DotGridBackground.h"

#include <QPainter>
#include <QPixmap>

namespace vorn {

namespace {

constexpr int baseSpacing = 24;
constexpr double leastScreenSpacing = 12;

} // namespace

int dotGridSpacing(double scale)
{
    int spacing = baseSpacing;
    // Four doublings cover any magnification the canvas allows.
    for (int doubling = 0; doubling < 4 && spacing * scale < leastScreenSpacing - 1e-9; ++doubling)
        spacing *= 2;
    return spacing;
}

QBrush dotGridBackground(const QPalette& palette, double scale)
{
    const int spacing = dotGridSpacing(scale);
    // The dot grows with the spacing: two points at its own size, as many
    // screen pixels' worth when zoomed out.
    const double dot = 2.0 * spacing / baseSpacing;
    QPixmap tile(spacing, spacing);
    tile.fill(palette.color(QPalette::Base));
    QPainter painter(&tile);
    QColor color = palette.color(QPalette::Text);
    color.setAlphaF(0.18);
    painter.fillRect(QRectF((spacing - dot) / 2, (spacing - dot) / 2, dot, dot), color);
    return QBrush(tile);
}

} // namespace vorn
