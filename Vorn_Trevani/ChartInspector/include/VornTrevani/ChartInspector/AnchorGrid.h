#pragma once
// The geometry of the 3 × 3 anchor picker, shared by its drawing and its
// clicks: nine dots at the corners, edge midpoints and centre of the view's
// bounds inset by 11, in widget coordinates (y grows downwards, so the top
// row has the smallest y). Dot i stands for the i-th anchor (top left first,
// row by row).
//
// Pure; any thread.

#include "ChartSpec/Values/Geometry.h"

#include <QLineF>
#include <QPointF>
#include <QRectF>

#include <array>
#include <optional>
#include <vector>

namespace vorn::inspector {

[[nodiscard]] std::array<QPointF, 9> anchorDotCentres(const QRectF& bounds);
// The dot nearest the point; on a tie the lower index (top left before top).
[[nodiscard]] chart::Anchor nearestAnchor(QPointF point, const QRectF& bounds);
[[nodiscard]] QPointF anchorDotCentre(chart::Anchor anchor, const QRectF& bounds);
// The guides from the chosen dot to the background's edges: left or right
// for the side columns, top or bottom for the outer rows; none for the centre.
[[nodiscard]] std::vector<QLineF> anchorGuideLines(chart::Anchor anchor, const QRectF& bounds);
// The dot one column (columns −1 or 1) or one row (rows −1 up, 1 down) away,
// as an arrow key moves; none past the grid's edge.
[[nodiscard]] std::optional<chart::Anchor> neighbouringAnchor(chart::Anchor anchor, int columns, int rows);
// The rounded background rectangle: the bounds inset by 0.5.
[[nodiscard]] QRectF anchorGridBackground(const QRectF& bounds);

} // namespace vorn::inspector
