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
    // Six doublings cover any magnification the canvas allows, Fit's 1 %
    // included.
    for (int doubling = 0; doubling < 6 && spacing * scale < leastScreenSpacing - 1e-9; ++doubling)
        spacing *= 2;
    return spacing;
}

QBrush dotGridBackground(const QPalette& palette, double scale)
{
    DotGridTile tile;
    tile.spacing = dotGridSpacing(scale);
    // The dot grows with the spacing: two points at its own size, as many
    // screen pixels' worth when zoomed out.
    tile.dotSize = 2.0 * tile.spacing / baseSpacing;
    tile.ground = palette.color(QPalette::Base);
    tile.dot = palette.color(QPalette::Text);
    tile.dot.setAlphaF(0.18);
    return dotGridBackground(tile);
}

QBrush dotGridBackground(const DotGridTile& tile)
{
    QPixmap pixmap(tile.spacing, tile.spacing);
    pixmap.fill(tile.ground);
    QPainter painter(&pixmap);
    const QRectF dot((tile.spacing - tile.dotSize) / 2, (tile.spacing - tile.dotSize) / 2, tile.dotSize, tile.dotSize);
    if (tile.round) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(tile.dot);
        painter.drawEllipse(dot);
    } else {
        painter.fillRect(dot, tile.dot);
    }
    return QBrush(pixmap);
}

} // namespace vorn
