/*
 * Shows a turning three-quarter arc while the widget is visible: a timer advances m_angle and asks
 * for a repaint, and paintEvent hands the angle to paintArc.
 */
#include "VornTrevani/ControlsViews/StatusSpinner.h"

#include <QPainter>

namespace vorn {

StatusSpinner::StatusSpinner(int size, QWidget* parent)
    : QWidget(parent)
    , m_size(size)
{
    setFixedSize(size, size);
    setAccessibleName(tr("In progress"));
    m_timer.setInterval(50);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // 18 degrees every 50 ms is 20 ticks, or one second, a turn; 342 wraps to 0.
        m_angle = (m_angle + 18) % 360;
        update();
    });
}

void StatusSpinner::paintArc(QPainter& painter, const QRectF& rect, int angle, const QColor& color)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal width = qMax<qreal>(1.5, rect.width() / 8);
    QPen pen(color, width, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(pen);
    // The pen straddles its path, so the arc is drawn inside the edge to keep the stroke from
    // being cut.
    const QRectF inside = rect.adjusted(width, width, -width, -width);
    // Qt counts sixteenths of a degree anticlockwise; the minus sign makes the arc turn clockwise.
    painter.drawArc(inside, -angle * 16, 270 * 16);
    painter.restore();
}

void StatusSpinner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintArc(painter, QRectF(rect()), m_angle, palette().color(QPalette::PlaceholderText));
}

void StatusSpinner::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_timer.start();
}

void StatusSpinner::hideEvent(QHideEvent* event)
{
    m_timer.stop();
    QWidget::hideEvent(event);
}

} // namespace vorn
