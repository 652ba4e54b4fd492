/*
 * Computes an element's frame while an edge or corner is dragged, treating width and height as two
 * separate spans. A corner moves both spans, a plain edge one, and the other keeps its start
 * values.
 */
#include "VornTrevani/Canvas/ElementResizing.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

namespace vorn {

namespace {

bool onRight(ResizableEdge e)
{
    return e == ResizableEdge::trailing || e == ResizableEdge::topTrailing || e == ResizableEdge::bottomTrailing;
}
bool onLeft(ResizableEdge e)
{
    return e == ResizableEdge::leading || e == ResizableEdge::topLeading || e == ResizableEdge::bottomLeading;
}
bool onBottom(ResizableEdge e)
{
    return e == ResizableEdge::bottom || e == ResizableEdge::bottomLeading || e == ResizableEdge::bottomTrailing;
}
bool onTop(ResizableEdge e)
{
    return e == ResizableEdge::top || e == ResizableEdge::topLeading || e == ResizableEdge::topTrailing;
}

// One axis: the new (origin, extent) when the far side (`grows` +1) or the
// near side (`grows` -1) of [origin, origin + extent] moves by `delta`.
std::pair<double, double> resizedSpan(double origin, double extent, int grows, double delta, bool symmetric)
{
    if (symmetric) {
        // Both sides move, so the extent changes by twice the delta: origin 100, extent 200 and a
        // delta of 10 on the far side give 90 and 220. Taking the origin from the clamped extent
        // keeps the centre fixed at the minimum too.
        const double newExtent = std::max(extent + grows * 2 * delta, minimumResizedExtent);
        return {origin - (newExtent - extent) / 2, newExtent};
    }
    const double newExtent = std::max(extent + grows * delta, minimumResizedExtent);
    // The opposite side stays put: moving the near side of 100 to 300 by 30 gives origin 130 and
    // extent 170.
    return {grows > 0 ? origin : origin + extent - newExtent, newExtent};
}

} // namespace

std::optional<QRectF> resizedFrame(const QRectF& start, ResizableEdge edge, bool symmetric, QPointF delta)
{
    double x = start.x(), y = start.y(), w = start.width(), h = start.height();
    if (onRight(edge) || onLeft(edge))
        std::tie(x, w) = resizedSpan(start.x(), start.width(), onRight(edge) ? 1 : -1, delta.x(), symmetric);
    if (onBottom(edge) || onTop(edge))
        std::tie(y, h) = resizedSpan(start.y(), start.height(), onBottom(edge) ? 1 : -1, delta.y(), symmetric);
    const QRectF result(x, y, w, h);
    // A NaN delta passes through std::max unchanged, so the result is tested here.
    if (result.isEmpty() || !std::isfinite(x) || !std::isfinite(y) || !std::isfinite(w) || !std::isfinite(h))
        return std::nullopt;
    return result;
}

} // namespace vorn
