/*
 * Draws a column's filter mark and turns a click on it into a request for the filter panel.
 * Everything about the column's filter is asked of the delegate at the time of drawing or
 * clicking, so a change there shows at the next draw. Without a column or a delegate, clicks are
 * reported as not handled.
 */
#include "VornTrevani/FrameViewViews/PreviewTableFilterAccessory.h"

#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QWidget>

namespace vorn {

QPointF PreviewTableFilterAccessory::panelAnchor(const std::optional<QPointF>& screenClick, const QRectF& screenFrame)
{
    // A click at (100, 50) puts the panel at (120, 50); without a click it goes 4 below the
    // frame's bottom left corner.
    return screenClick ? *screenClick + QPointF(20, 0) : screenFrame.bottomLeft() + QPointF(0, 4);
}

bool PreviewTableFilterAccessory::trackClick(const std::optional<QPointF>& screenClick, const QRectF& screenFrame) const
{
    if (!column || !m_delegate)
        return false;
    return m_delegate->showFilterPanel(this, *column, panelAnchor(screenClick, screenFrame));
}

bool PreviewTableFilterAccessory::panelShowsThisColumn() const
{
    // The column is tested first because two empty optionals compare equal.
    return column && m_delegate && m_delegate->filterPanelColumn() == column;
}

double PreviewTableFilterAccessory::lineWidth() const
{
    return panelShowsThisColumn() ? 1.75 : 1.5;
}

QColor PreviewTableFilterAccessory::strokeColor(bool isOn, const QPalette& palette) const
{
    QColor tertiary = palette.color(QPalette::WindowText);
    tertiary.setAlphaF(0.26);
    // The order of these tests sets the precedence: a filtered column keeps the highlight colour
    // even while its panel is open, and only the line grows thicker.
    if (isOn)
        return Qt::white;
    if (!column)
        return tertiary;
    if (m_delegate && m_delegate->isColumnFiltered(*column))
        return palette.color(QPalette::Highlight);
    if (panelShowsThisColumn())
        return palette.color(QPalette::WindowText);
    return tertiary;
}

void PreviewTableFilterAccessory::draw(QPainter& painter, const QRectF& frame, bool isOn, const QPalette& palette) const
{
    const double x = frame.x();
    const double y = frame.y();
    const double w = frame.width();
    const double h = frame.height();
    QPainterPath path;
    // Three centred lines, each shorter than the one above: in a frame 20 wide they measure 20, 14
    // and 8.
    path.moveTo(x, y + 0.2 * h);
    path.lineTo(x + w, y + 0.2 * h);
    path.moveTo(x + 0.15 * w, y + 0.5 * h);
    path.lineTo(x + w - 0.15 * w, y + 0.5 * h);
    path.moveTo(x + 0.3 * w, y + 0.8 * h);
    path.lineTo(x + w - 0.3 * w, y + 0.8 * h);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(strokeColor(isOn, palette), lineWidth(), Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(path);
    painter.restore();
}

} // namespace vorn
