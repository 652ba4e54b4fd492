#pragma once
// The curve of a connection between two elements: it leaves the source on
// the edge that faces the target (by the angle between their centres) and
// enters the target on the edge that faces the source, 5 points off each
// element, bending out 80 points along each edge's direction. The chevrons
// at its ends point into the elements. Canvas coordinates (y down); pure.

#include "VornTrevani/Canvas/CanvasEdge.h"

#include <QPointF>
#include <QRectF>

#include <array>

namespace vorn {

// The edge of an element centred at `from` that faces a point `to`: trailing
// for angles in [-π/4, π/4), bottom in [π/4, 3π/4), top in [-3π/4, -π/4),
// leading otherwise (y grows downward, so positive angles point down).
[[nodiscard]] CanvasEdge facingEdge(QPointF from, QPointF to);

struct ConnectionCurve {
    CanvasEdge sourceEdge = CanvasEdge::trailing;
    CanvasEdge targetEdge = CanvasEdge::leading;
    QPointF start;    // 5 points outside the source's edge
    QPointF control1; // 80 points further out from start
    QPointF control2; // 80 points further out from end
    QPointF end;      // 5 points outside the target's edge
};

[[nodiscard]] ConnectionCurve connectionCurve(const QRectF& source, const QRectF& target);

// The chevron drawn at `tip` on `edge`: three points, the tip in the middle,
// the arms 6 points outward and 4 points to either side.
[[nodiscard]] std::array<QPointF, 3> chevron(CanvasEdge edge, QPointF tip);

} // namespace vorn
