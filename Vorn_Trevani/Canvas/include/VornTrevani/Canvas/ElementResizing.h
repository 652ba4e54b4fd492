#pragma once
// Resizing an element from one of its borders. Every step starts again from
// the frame the element had when the resize began, so the result depends only
// on that frame and the pointer's total movement. A dimension the border
// changes never goes below 500 points; one it does not touch is kept.
// Pure functions, canvas coordinates (y growing downward).

#include <QPointF>
#include <QRectF>

#include <optional>

namespace vorn {

enum class ResizableEdge { bottom, bottomLeading, bottomTrailing, leading, top, topLeading, topTrailing, trailing };

inline constexpr double minimumResizedExtent = 500;

// The frame `start` takes when its `edge` border has moved by `delta`. With
// `symmetric` (Ctrl held) the centre stays and each side the border belongs
// to moves by twice the movement. None when the result is not a usable
// rectangle (empty or not finite), so the caller leaves the element as it is.
[[nodiscard]] std::optional<QRectF> resizedFrame(const QRectF& start, ResizableEdge edge, bool symmetric, QPointF delta);

} // namespace vorn
