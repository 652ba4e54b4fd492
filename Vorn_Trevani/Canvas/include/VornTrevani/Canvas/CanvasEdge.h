#pragma once
// One side of a rectangle on the canvas. The canvas's y grows downward, so
// `top` is the side with the smaller y and `leading` the one with the smaller
// x. The numbering is the one the canvas has always used.

#include <QPointF>
#include <QRectF>

#include <cstdint>

namespace vorn {

enum class CanvasEdge : std::uint8_t { top = 0, leading = 1, bottom = 2, trailing = 3 };

[[nodiscard]] constexpr CanvasEdge oppositeEdge(CanvasEdge edge) noexcept
{
    switch (edge) {
    case CanvasEdge::top: return CanvasEdge::bottom;
    case CanvasEdge::leading: return CanvasEdge::trailing;
    case CanvasEdge::bottom: return CanvasEdge::top;
    case CanvasEdge::trailing: return CanvasEdge::leading;
    }
    return edge;
}

// The point `distance` points outward from the middle of the rectangle's edge.
[[nodiscard]] QPointF pointOutside(const QRectF& rect, CanvasEdge edge, double distance);
// The point moved `distance` points in the direction the edge faces.
[[nodiscard]] QPointF movedOutward(QPointF point, CanvasEdge edge, double distance);

} // namespace vorn
