#include "VornTrevani/ProfileViews/ProfilePill.h"

#include "VornTrevani/ControlsViews/TextWidth.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

namespace vorn {

QFont profilePillFont(const QFont& base)
{
    QFont font = base;
    font.setPixelSize(10);
    font.setWeight(QFont::DemiBold);
    return font;
}

void paintProfilePill(
    QPainter& painter, const QRectF& area, const QString& title, const QColor& color, const QFont& base, int inset)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = color;
    fill.setAlphaF(0.15f);
    QColor border = color;
    border.setAlphaF(0.5f);
    QPen pen(border);
    pen.setWidthF(0.5);
    painter.setPen(pen);
    painter.setBrush(fill);
    painter.drawRoundedRect(area.adjusted(0.25, 0.25, -0.25, -0.25), 4, 4);
    const QFont font = profilePillFont(base);
    painter.setFont(font);
    painter.setPen(color);
    // This system's fonts run wider than the ones the pill was sized for:
    // a title that needs them takes the side space down to 4. Measured as
    // drawn, so a title that fits is never cut for a rounded pixel.
    const int side = textFits(font, title, area.width() - 2 * inset) ? inset : 4;
    const QRectF inside = area.adjusted(side, 0, -side, 0);
    painter.drawText(inside, Qt::AlignCenter, QFontMetricsF(font).elidedText(title, Qt::ElideRight, inside.width()));
    painter.restore();
}

} // namespace vorn
