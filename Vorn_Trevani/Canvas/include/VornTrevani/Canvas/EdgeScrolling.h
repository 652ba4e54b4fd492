#pragma once
// Scrolling the canvas while an element is dragged near the edge of what is
// visible: within 30 points of an edge the canvas scrolls toward it, 30
// points per step with the pointer on the edge, falling to 5 points at 30
// points inside it and, as the pointer leaves, 5 points again beyond it.
// Canvas coordinates; pure functions.

#include <QPointF>
#include <QRectF>
#include <QSizeF>

namespace vorn {

// The step for a pointer `distance` points from the edge it is near.
[[nodiscard]] double edgeScrollStep(double distance);

// The visible area's new origin for the pointer at `pointer`, kept inside a
// surface of `surface` size (the visible area never leaves it).
[[nodiscard]] QPointF edgeScrolledOrigin(QPointF pointer, const QRectF& visible, QSizeF surface);

} // namespace vorn
