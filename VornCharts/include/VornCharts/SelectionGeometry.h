#pragma once
// The geometry of the native selection chrome: edges and corners, where the
// handles sit, and what a pointer position hits. Coordinates are those of
// the overlay: origin top-left, y down, so a rectangle's minimum y is its top.
// Pure functions, any thread.

#include <QPointF>
#include <QRectF>

#include <set>
#include <utility>
#include <vector>

namespace vorn::charts {

enum class SelectionEdge { left, right, top, bottom, topLeft, topRight, bottomLeft, bottomRight };

using SelectionEdges = std::set<SelectionEdge>;

struct SelectionHitZone {
    enum class Kind { resize, rotate, none, move };
    Kind kind = Kind::none;
    SelectionEdge edge = SelectionEdge::left; // resize and rotate only

    static SelectionHitZone resize(SelectionEdge edge) { return {Kind::resize, edge}; }
    static SelectionHitZone rotate(SelectionEdge edge) { return {Kind::rotate, edge}; }
    static SelectionHitZone none() { return {Kind::none, SelectionEdge::left}; }
    static SelectionHitZone move() { return {Kind::move, SelectionEdge::left}; }

    friend bool operator==(const SelectionHitZone& a, const SelectionHitZone& b)
    {
        return a.kind == b.kind && ((a.kind != Kind::resize && a.kind != Kind::rotate) || a.edge == b.edge);
    }
};

using HandlePositions = std::vector<std::pair<SelectionEdge, QPointF>>;

// The eight handle places: topLeft, top, topRight, left, right, bottomLeft,
// bottom, bottomRight.
HandlePositions handlePositions(const QRectF& rect);
// Those whose side is allowed (corners: both sides), in the same order.
HandlePositions visibleHandles(const QRectF& rect, const SelectionEdges& allowed);
// Corners first, then inside (move), then the side bands; tolerance in points.
SelectionHitZone resizeZone(const QPointF& point, const QRectF& rect, double tolerance, const SelectionEdges& allowed);
// Outside the rectangle within 18 points of a corner: rotate with that corner.
SelectionHitZone rotateZone(const QPointF& point, const QRectF& rect);

} // namespace vorn::charts
