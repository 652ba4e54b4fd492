#include "VornTrevani/CanvasViews/DotGridBackground.h"

#include <QPainter>
#include <QPixmap>

namespace vorn {

QBrush dotGridBackground(const QPalette& palette)
{
    QPixmap tile(24, 24);
    tile.fill(palette.color(QPalette::Base));
    QPainter painter(&tile);
    QColor dot = palette.color(QPalette::Text);
    dot.setAlphaF(0.18);
    painter.fillRect(QRectF(11, 11, 2, 2), dot);
    return QBrush(tile);
}

} // namespace vorn
