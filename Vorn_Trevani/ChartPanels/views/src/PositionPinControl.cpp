/*
 * Draws a box inside a frame and lets the user pin it per axis to one side, the middle or the
 * other side, by mouse or keyboard. Both kinds of input end in pick, which stores the pins,
 * repaints and emits pinsPicked. setPinAxes and setAutoMode store and repaint without emitting, so
 * an owner can load values and hear nothing back. Painting and clicking share geometryNow(), which
 * keeps the hit areas in line with the drawing.
 */
#include "VornTrevani/ChartPanelsViews/PositionPinControl.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace vorn::panels {

PositionPinControl::PositionPinControl(QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(76);
    // Strong focus accepts both Tab and click; without it the arrow keys would not reach
    // keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(tr("Position"));
}

QColor PositionPinControl::accentColor()
{
    return QColor(102, 144, 207);
}

void PositionPinControl::setPinAxes(PinAxes pins)
{
    m_pins = pins;
    update();
}

void PositionPinControl::setAutoMode(bool automatic)
{
    m_auto = automatic;
    update();
}

void PositionPinControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const PinGeometry geometry = geometryNow();
    const QRectF& frame = geometry.frame;
    const QRectF& box = geometry.box;
    const double fade = m_auto ? 0.5 : 1;

    QColor separator = palette().color(QPalette::Mid);
    painter.setPen(QPen(separator, 1));
    painter.setBrush(Qt::NoBrush);
    // A pen one unit wide is centred on its path, so the half-unit inset keeps the whole stroke
    // inside the frame.
    painter.drawRoundedRect(frame.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    if (hasFocus()) {
        // The keyboard's place: the frame ringed in the highlight colour.
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.drawRoundedRect(frame.adjusted(-2, -2, 2, 2), 8, 8);
    }

    QColor pin = accentColor();
    pin.setAlphaF(float(fade));
    QPen solid(pin, 1.5);
    // Square or round caps would lengthen every dash and eat into the gaps of the dashed pen
    // copied from this one.
    solid.setCapStyle(Qt::FlatCap);
    QPen dashed = solid;
    dashed.setDashPattern({2.5 / 1.5, 2.5 / 1.5}); // in pen widths
    const QPointF centre = box.center();
    // Draws the line from the box to the frame and a crossbar 7 units long at the frame end. The
    // pen is set each time because the focus ring or the dashed branch may have left another one
    // active.
    const auto drawPin = [&](QPointF from, QPointF to, bool horizontal) {
        painter.setPen(solid);
        painter.drawLine(from, to);
        if (horizontal)
            painter.drawLine(QPointF(to.x(), to.y() - 3.5), QPointF(to.x(), to.y() + 3.5));
        else
            painter.drawLine(QPointF(to.x() - 3.5, to.y()), QPointF(to.x() + 3.5, to.y()));
    };
    // 0 pins to the left, 2 to the right, and other values draw dashes inside the box. With h = 0
    // and v = 1, a solid line runs to the left edge and a dashed one stands upright in the box.
    switch (m_pins.h) {
    case 0:
        drawPin({box.left(), centre.y()}, {frame.left(), centre.y()}, true);
        break;
    case 2:
        drawPin({box.right(), centre.y()}, {frame.right(), centre.y()}, true);
        break;
    default:
        painter.setPen(dashed);
        painter.drawLine(QPointF(box.left() + 3, centre.y()), QPointF(box.right() - 3, centre.y()));
    }
    switch (m_pins.v) {
    case 0:
        drawPin({centre.x(), box.top()}, {centre.x(), frame.top()}, false);
        break;
    case 2:
        drawPin({centre.x(), box.bottom()}, {centre.x(), frame.bottom()}, false);
        break;
    default:
        painter.setPen(dashed);
        painter.drawLine(QPointF(centre.x(), box.top() + 3), QPointF(centre.x(), box.bottom() - 3));
    }

    // The box over the inner dashes.
    QColor fill = palette().color(QPalette::PlaceholderText);
    fill.setAlphaF(0.3f);
    QColor outline = palette().color(QPalette::PlaceholderText);
    outline.setAlphaF(float(fade));
    painter.setBrush(fill);
    painter.setPen(QPen(outline, 1));
    painter.drawRoundedRect(box, 2, 2);
}

void PositionPinControl::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    pick(pinsForClick(geometryNow(), event->position(), m_pins));
}

void PositionPinControl::keyPressEvent(QKeyEvent* event)
{
    // Steps stop at the ends: from 1, Left gives 0, and a second Left stays at 0.
    const auto step = [](int pin, int by) { return std::clamp(pin + by, 0, 2); };
    switch (event->key()) {
    case Qt::Key_Left:
        pick({step(m_pins.h, -1), m_pins.v});
        break;
    case Qt::Key_Right:
        pick({step(m_pins.h, 1), m_pins.v});
        break;
    case Qt::Key_Up:
        pick({m_pins.h, step(m_pins.v, -1)});
        break;
    case Qt::Key_Down:
        pick({m_pins.h, step(m_pins.v, 1)});
        break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Picking the pins already shown has an effect only in auto mode, where pick lets them
        // through.
        pick(m_pins);
        break;
    default:
        // The base class ignores the key, so it can travel on to the parent; returning here skips
        // the accept below.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void PositionPinControl::pick(PinAxes picked)
{
    // Unchanged pins count as a pick while auto mode is on, because they turn an automatic
    // position into a chosen one. m_auto itself is not changed here; the owner does that through
    // setAutoMode.
    if (picked == m_pins && !m_auto)
        return;
    m_pins = picked;
    update();
    Q_EMIT pinsPicked(picked);
}

} // namespace vorn::panels
