#include "VornTrevani/CanvasViews/DotGridBackground.h"

#include <QPainter>
#include <QPixmap>

namespace vorn {

namespace {

constexpr int baseSpacing = 25;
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
    // A round dot four points wide, growing with the spacing when zoomed
    // out, in the system's gray at half strength (the same gray in light
    // and dark appearance).
    tile.dotSize = 4.0 * tile.spacing / baseSpacing;
    tile.round = true;
    tile.ground = palette.color(QPalette::Base);
    tile.dot = QColor(142, 142, 147);
    tile.dot.setAlphaF(0.5);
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
