#pragma once
// The connection handles of an element: a 40 by 8 point bar centred on each
// side, just outside it (across the edge 8 points thick, 4 points off the
// element), from which a person drags a new connection to another element.
// A press counts for a handle within 50 points of the bar along its edge and
// 8 points across it (never inside the element, whose border resizes), so
// that the small bar is easy to catch. Canvas
// coordinates (y down); pure.

#include "VornTrevani/Canvas/CanvasEdge.h"

#include <QPointF>
#include <QRectF>

#include <array>
#include <optional>

namespace vorn {

inline constexpr std::array<CanvasEdge, 4> connectionHandleEdges{
    CanvasEdge::top, CanvasEdge::bottom, CanvasEdge::leading, CanvasEdge::trailing};

// The visible bar of the handle on that side of the element.
[[nodiscard]] QRectF connectionHandleRect(const QRectF& element, CanvasEdge edge);
// The handle whose catch area holds the point, if any (top, bottom, leading,
// trailing are tried in that order).
[[nodiscard]] std::optional<CanvasEdge> connectionHandleAt(const QRectF& element, QPointF point);

} // namespace vorn
