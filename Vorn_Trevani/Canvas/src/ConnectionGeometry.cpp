/*
 * Shapes the curve between two canvas elements and the arrowheads at its ends.
 */
#include "VornTrevani/Canvas/ConnectionGeometry.h"

#include <cmath>
#include <numbers>

namespace vorn {

CanvasEdge facingEdge(QPointF from, QPointF to)
{
    constexpr double quarter = std::numbers::pi / 4;
    const double angle = std::atan2(to.y() - from.y(), to.x() - from.x());
    // Splits the directions into four quarters around the axes. As y grows downward, positive
    // angles point down, and an exact 45 degrees counts as bottom. Equal points give angle 0 and
    // so trailing.
    if (angle >= -quarter && angle < quarter)
        return CanvasEdge::trailing;
    if (angle >= quarter && angle < 3 * quarter)
        return CanvasEdge::bottom;
    if (angle >= -3 * quarter && angle < -quarter)
        return CanvasEdge::top;
    return CanvasEdge::leading;
}

ConnectionCurve connectionCurve(const QRectF& source, const QRectF& target)
{
    constexpr double offset = 5;
    constexpr double bend = 80;
    ConnectionCurve curve;
    curve.sourceEdge = facingEdge(source.center(), target.center());
    curve.targetEdge = facingEdge(target.center(), source.center());
    // For 100 by 50 rectangles at (0, 0) and (300, 0), the curve runs from (105, 25) to (295, 25),
    // with control points at x 185 and 215.
    curve.start = pointOutside(source, curve.sourceEdge, offset);
    curve.end = pointOutside(target, curve.targetEdge, offset);
    curve.control1 = movedOutward(curve.start, curve.sourceEdge, bend);
    curve.control2 = movedOutward(curve.end, curve.targetEdge, bend);
    return curve;
}

std::array<QPointF, 3> chevron(CanvasEdge edge, QPointF tip)
{
    // The arms lie outward of the tip, so the arrowhead points at the element.
    const QPointF arm = movedOutward(tip, edge, 6);
    if (edge == CanvasEdge::leading || edge == CanvasEdge::trailing)
        return {QPointF(arm.x(), tip.y() - 4), tip, QPointF(arm.x(), tip.y() + 4)};
    return {QPointF(tip.x() - 4, arm.y()), tip, QPointF(tip.x() + 4, arm.y())};
}

} // namespace vorn
