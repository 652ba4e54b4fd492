/*
 * Places a bar just outside an element's edge and tells which edge's bar a pointer is near. The
 * hit test builds on the same rectangle as the placement, so a change to the bar's size or gap
 * moves both.
 */
#include "VornTrevani/Canvas/ConnectionHandles.h"

namespace vorn {

namespace {

constexpr double handleLength = 40;
constexpr double handleThickness = 8;
constexpr double handleGap = 4;
constexpr double catchAlong = 50;
constexpr double catchAcross = 8;

bool isHorizontal(CanvasEdge edge)
{
    return edge == CanvasEdge::top || edge == CanvasEdge::bottom;
}

} // namespace

QRectF connectionHandleRect(const QRectF& element, CanvasEdge edge)
{
    // The distance to the bar's middle is 4 + 8 / 2 = 8, which leaves handleGap free between the
    // edge and the bar.
    const QPointF middle = pointOutside(element, edge, handleGap + handleThickness / 2);
    const QSizeF size = isHorizontal(edge) ? QSizeF(handleLength, handleThickness) : QSizeF(handleThickness, handleLength);
    return QRectF(middle - QPointF(size.width() / 2, size.height() / 2), size);
}

std::optional<CanvasEdge> connectionHandleAt(const QRectF& element, QPointF point)
{
    // Inside the element its border resizes.
    if (element.contains(point))
        return std::nullopt;
    for (CanvasEdge edge : connectionHandleEdges) {
        const QRectF bar = connectionHandleRect(element, edge);
        // A 40 by 8 bar catches over 140 by 24. Growing by 8 across a gap of 4 reaches into the
        // element, hence the earlier inside test.
        const QRectF catchArea = isHorizontal(edge) ? bar.adjusted(-catchAlong, -catchAcross, catchAlong, catchAcross)
                                                    : bar.adjusted(-catchAcross, -catchAlong, catchAcross, catchAlong);
        if (catchArea.contains(point))
            return edge;
    }
    return std::nullopt;
}

} // namespace vorn
