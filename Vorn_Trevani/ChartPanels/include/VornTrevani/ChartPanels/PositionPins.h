#pragma once
// Where a free-standing item is pinned inside its chart, along each axis: to
// the start edge (0), the centre (1) or the end edge (2). The pin control
// draws a frame standing for the chart with a box standing for the item, and
// takes clicks on the same geometry, so what is drawn is what is hit.
//
// Pure; any thread.

#include <QPointF>
#include <QRectF>

namespace vorn::panels {

struct PinAxes {
    int h = 1; // 0 left, 1 centre, 2 right
    int v = 1; // 0 top, 1 centre, 2 bottom
    friend bool operator==(const PinAxes&, const PinAxes&) = default;
};

struct PinGeometry {
    QRectF frame; // the chart: the bounds inset by 6
    QRectF box;   // the item: at most 34 × 22, centred in the frame
};

[[nodiscard]] PinGeometry pinGeometry(const QRectF& bounds);

// The pins a click at the point picks (y grows downward): the box, or 2
// points around it, picks the centre on both axes; otherwise each axis takes
// the side of the box the point lies on, and keeps its pin where the point
// lies within the box's extent along it.
[[nodiscard]] PinAxes pinsForClick(const PinGeometry& geometry, QPointF point, PinAxes current);

} // namespace vorn::panels
