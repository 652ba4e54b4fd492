#include "VornTrevani/ChartInspectorViews/TrackKnobView.h"

#include <QPainter>

#include <algorithm>

namespace vorn::inspector {

TrackKnobView::TrackKnobView(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TrackKnobView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The shadow falls one point down, inside the knob's own rectangle (a
    // widget draws nothing beyond its bounds).
    const QRectF body = QRectF(rect()).adjusted(1, 0.5, -1, -1.5);
    const qreal radius = std::min(body.width(), body.height()) / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgbF(0, 0, 0, 0.25f));
    painter.drawRoundedRect(body.translated(0, 1), radius, radius);
    painter.setBrush(QColor::fromRgbF(0.92f, 0.92f, 0.92f, 1));
    painter.setPen(QPen(QColor::fromRgbF(0, 0, 0, 0.25f), 1));
    painter.drawRoundedRect(body, radius, radius);
}

} // namespace vorn::inspector
