/*
 * Converts between chart colours and QColor, and paints checkerboards, gradient or stepped colour
 * stops, and a gloss for tracks. drawStops lays its colours over drawCheckerboard so that
 * transparency shows, and chart colours pass through toQColor, which forces their channels into 0
 * to 1.
 */
#include "VornTrevani/ChartInspectorViews/ColorPainting.h"

#include "VornTrevani/Controls/SystemColors.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace vorn::inspector {
namespace {

// NaN is tested first because std::clamp would hand it back unchanged. Thus 1.3 becomes 1, while
// -0.2 and NaN become 0.
double unit(double value) { return std::isnan(value) ? 0 : std::clamp(value, 0.0, 1.0); }

} // namespace

QColor toQColor(const chart::Color& color)
{
    return QColor::fromRgbF(float(unit(color.red)), float(unit(color.green)), float(unit(color.blue)), float(unit(color.alpha)));
}

chart::Color fromQColor(const QColor& color)
{
    // QColor keeps 16 bits a channel, so a round trip is not exact: 0.25 is stored as 16384 of
    // 65535 and comes back as about 0.250004.
    const QColor rgb = color.toRgb();
    return chart::Color::srgb(rgb.redF(), rgb.greenF(), rgb.blueF(), rgb.alphaF());
}

void clipToRoundedRect(QPainter& painter, const QRectF& rect, qreal radius)
{
    QPainterPath rounded;
    rounded.addRoundedRect(rect, radius, radius);
    // Narrows whatever clip the painter already has. It stays in force after the return, so a
    // caller that goes on to draw elsewhere must save and restore the painter.
    painter.setClipPath(rounded, Qt::IntersectClip);
}

void drawCheckerboard(QPainter& painter, const QRectF& rect, qreal square)
{
    painter.fillRect(rect, Qt::white);
    // With a zero or negative square the loops below would never reach the far edge.
    if (square <= 0)
        return;
    const QColor grey = toQColor(systemColors::lightGray);
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    for (int row = 0; rect.top() + row * square < rect.bottom(); ++row) {
        // Odd rows start one square in. With a rect 10 wide and squares of 4, row 0 has grey at 0
        // and 8 and row 1 at 4; the clip cuts the square at 8 off at 10.
        for (int column = row % 2; rect.left() + column * square < rect.right(); column += 2)
            painter.fillRect(QRectF(rect.left() + column * square, rect.top() + row * square, square, square), grey);
    }
    painter.restore();
}

void drawStops(QPainter& painter, const QRectF& rect, const ColorStops& unordered, bool stepMode)
{
    drawCheckerboard(painter, rect, 4);
    const ColorStops stops = orderedStops(unordered);
    if (stops.empty())
        return;
    if (stops.size() == 1) {
        painter.fillRect(rect, toQColor(stops.front().color));
        return;
    }
    if (stepMode) {
        for (const StepBand& band : stepBands(stops)) {
            const QRectF area(rect.left() + band.from * rect.width(), rect.top(), (band.to - band.from) * rect.width(), rect.height());
            painter.fillRect(area.intersected(rect), toQColor(band.color));
        }
        return;
    }
    QLinearGradient gradient(rect.topLeft(), rect.topRight());
    for (const ColorScaleStop& stop : stops) {
        // Clamping cannot repair a NaN position, so non-finite stops are left out. A stop at -0.5
        // is entered at 0, and its colour there is then replaced by the sampled one below, because
        // setColorAt overwrites an equal position.
        if (std::isfinite(stop.position))
            gradient.setColorAt(std::clamp(stop.position, 0.0, 1.0), toQColor(stop.color));
    }
    // Before the first stop and after the last, their colours reach the edges.
    gradient.setColorAt(0, toQColor(sampleStops(stops, 0, systemColors::black)));
    gradient.setColorAt(1, toQColor(sampleStops(stops, 1, systemColors::black)));
    painter.fillRect(rect, gradient);
}

void drawTrackGloss(QPainter& painter, const QRectF& rect, qreal radius)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    clipToRoundedRect(painter, rect, radius);
    QLinearGradient highlight(QPointF(rect.center().x(), rect.top()), QPointF(rect.center().x(), rect.center().y()));
    highlight.setColorAt(0, QColor::fromRgbF(1, 1, 1, 0.28f));
    highlight.setColorAt(1, QColor::fromRgbF(1, 1, 1, 0));
    painter.fillRect(QRectF(rect.left(), rect.top(), rect.width(), rect.height() / 2), highlight);
    QLinearGradient shade(QPointF(rect.center().x(), rect.bottom()), QPointF(rect.center().x(), rect.bottom() - rect.height() / 4));
    shade.setColorAt(0, QColor::fromRgbF(0, 0, 0, 0.10f));
    shade.setColorAt(1, QColor::fromRgbF(0, 0, 0, 0));
    painter.fillRect(QRectF(rect.left(), rect.bottom() - rect.height() / 4, rect.width(), rect.height() / 4), shade);
    painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.18f), 1));
    painter.setBrush(Qt::NoBrush);
    // Half a unit of inset keeps the 1 wide outline inside the rect, and the radius shrinks with
    // it, say from 4 to 3.5, so that the curves stay parallel.
    const qreal inner = std::max<qreal>(0, radius - 0.5);
    painter.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), inner, inner);
    painter.restore();
}

} // namespace vorn::inspector
