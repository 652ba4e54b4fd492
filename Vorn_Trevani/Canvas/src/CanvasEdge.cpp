/*
 * Finds points beside a rectangle's edges, in coordinates where y grows downward.
 */
#include "VornTrevani/Canvas/CanvasEdge.h"

namespace vorn {

// A positive distance moves away from the rectangle that owns the edge, a negative one back
// towards it.
QPointF movedOutward(QPointF point, CanvasEdge edge, double distance)
{
    switch (edge) {
    case CanvasEdge::top: return {point.x(), point.y() - distance};
    case CanvasEdge::bottom: return {point.x(), point.y() + distance};
    case CanvasEdge::leading: return {point.x() - distance, point.y()};
    case CanvasEdge::trailing: return {point.x() + distance, point.y()};
    }
    return point;
}

// For a rectangle at (0, 0) sized 100 by 50, the trailing edge and a distance of 5 give (105, 25).
QPointF pointOutside(const QRectF& rect, CanvasEdge edge, double distance)
{
    const QPointF middle = [&] {
        switch (edge) {
        case CanvasEdge::top: return QPointF(rect.center().x(), rect.top());
        case CanvasEdge::bottom: return QPointF(rect.center().x(), rect.bottom());
        case CanvasEdge::leading: return QPointF(rect.left(), rect.center().y());
        case CanvasEdge::trailing: return QPointF(rect.right(), rect.center().y());
        }
        return rect.center();
    }();
    return movedOutward(middle, edge, distance);
}

} // namespace vorn
