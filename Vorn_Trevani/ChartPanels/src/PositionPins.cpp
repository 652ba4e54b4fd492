/*
 * Lays out a pin picker, a frame with a small centred box, and turns clicks into pins: 0 for left
 * or top, 1 for the centre, 2 for right or bottom.
 */
#include "VornTrevani/ChartPanels/PositionPins.h"

#include <algorithm>

namespace vorn::panels {

PinGeometry pinGeometry(const QRectF& bounds)
{
    const QRectF frame = bounds.adjusted(6, 6, -6, -6);
    const double width = std::min(frame.width() * 0.3, 34.0);
    const double height = std::min(frame.height() * 0.38, 22.0);
    QRectF box(0, 0, width, height);
    box.moveCenter(frame.center());
    return {frame, box};
}

PinAxes pinsForClick(const PinGeometry& geometry, QPointF point, PinAxes current)
{
    if (geometry.box.adjusted(-2, -2, 2, 2).contains(point))
        return {1, 1};
    const QRectF& box = geometry.box;
    // An axis on which the click lies level with the box keeps its current pin.
    const int h = point.x() < box.left() ? 0 : point.x() > box.right() ? 2 : current.h;
    const int v = point.y() < box.top() ? 0 : point.y() > box.bottom() ? 2 : current.v;
    return {h, v};
}

} // namespace vorn::panels
