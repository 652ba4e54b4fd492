/*
 * Finds the handle points of a selection rectangle and tells which part of it a point falls on,
 * keeping no state of its own. The geometry is that of the upright rectangle, so for a turned item
 * the point has to be turned back before it is passed in. Resizing is limited by a set of allowed
 * edges, which filters the handles shown and the zones hit by the same rule. Resizing and rotating
 * are separate questions here; a caller that wants both decides which goes first.
 */
#include "VornCharts/SelectionGeometry.h"

#include <algorithm>
#include <cmath>

namespace vorn::charts {

namespace {

bool allows(const SelectionEdges& allowed, SelectionEdge side) { return allowed.count(side) > 0; }

// Minimum edges included, maximum excluded.
bool contains(const QRectF& rect, const QPointF& point)
{
    // With left 10 and right 110, x = 10 is inside and x = 110 is not.
    return point.x() >= rect.left() && point.x() < rect.right() && point.y() >= rect.top() && point.y() < rect.bottom();
}

// A corner needs both of its sides: with {right, bottom} allowed, bottomRight passes and topRight
// fails for want of top.
bool cornerAllowed(const SelectionEdges& allowed, SelectionEdge corner)
{
    using E = SelectionEdge;
    switch (corner) {
    case E::topLeft: return allows(allowed, E::top) && allows(allowed, E::left);
    case E::topRight: return allows(allowed, E::top) && allows(allowed, E::right);
    case E::bottomLeft: return allows(allowed, E::bottom) && allows(allowed, E::left);
    case E::bottomRight: return allows(allowed, E::bottom) && allows(allowed, E::right);
    default: return allows(allowed, corner);
    }
}

} // namespace

HandlePositions handlePositions(const QRectF& r)
{
    using E = SelectionEdge;
    const double midX = r.left() + r.width() / 2;
    const double midY = r.top() + r.height() / 2;
    return {{E::topLeft, {r.left(), r.top()}}, {E::top, {midX, r.top()}}, {E::topRight, {r.right(), r.top()}},
        {E::left, {r.left(), midY}}, {E::right, {r.right(), midY}}, {E::bottomLeft, {r.left(), r.bottom()}},
        {E::bottom, {midX, r.bottom()}}, {E::bottomRight, {r.right(), r.bottom()}}};
}

HandlePositions visibleHandles(const QRectF& rect, const SelectionEdges& allowed)
{
    HandlePositions out;
    for (const auto& handle : handlePositions(rect)) {
        if (cornerAllowed(allowed, handle.first))
            out.push_back(handle);
    }
    return out;
}

SelectionHitZone resizeZone(const QPointF& p, const QRectF& r, double t, const SelectionEdges& allowed)
{
    using E = SelectionEdge;
    const double dL = std::abs(p.x() - r.left());
    const double dR = std::abs(p.x() - r.right());
    const double dT = std::abs(p.y() - r.top());
    const double dB = std::abs(p.y() - r.bottom());
    // These are distances to the endless line through each side, so a point far above the
    // rectangle can still be nearL; the band checks further down rule that out.
    const bool nearL = dL <= t, nearR = dR <= t, nearT = dT <= t, nearB = dB <= t;
    for (const auto& [corner, near] : {std::pair {E::topLeft, nearL && nearT}, std::pair {E::topRight, nearR && nearT},
             std::pair {E::bottomLeft, nearL && nearB}, std::pair {E::bottomRight, nearR && nearB}}) {
        if (near && cornerAllowed(allowed, corner))
            return SelectionHitZone::resize(corner);
    }
    // On a small rectangle the inner edge strips would leave little to grab for moving: with t =
    // 8, one 20 high is under 24, so it moves from each inner point that no allowed corner has
    // taken.
    if (contains(r, p) && (std::min(r.width(), r.height()) < 3 * t || !(nearL || nearR || nearT || nearB)))
        return SelectionHitZone::move();
    const bool inHorizontalBand = p.x() >= r.left() - t && p.x() <= r.right() + t;
    const bool inVerticalBand = p.y() >= r.top() - t && p.y() <= r.bottom() + t;
    if (inVerticalBand) {
        if (nearL && allows(allowed, E::left))
            return SelectionHitZone::resize(E::left);
        if (nearR && allows(allowed, E::right))
            return SelectionHitZone::resize(E::right);
    }
    if (nearT && inHorizontalBand && allows(allowed, E::top))
        return SelectionHitZone::resize(E::top);
    if (nearB && inHorizontalBand && allows(allowed, E::bottom))
        return SelectionHitZone::resize(E::bottom);
    return SelectionHitZone::none();
}

SelectionHitZone rotateZone(const QPointF& p, const QRectF& r)
{
    using E = SelectionEdge;
    if (contains(r, p))
        return SelectionHitZone::none();
    for (const auto& [corner, at] : {std::pair {E::topLeft, QPointF(r.left(), r.top())},
             std::pair {E::topRight, QPointF(r.right(), r.top())}, std::pair {E::bottomLeft, QPointF(r.left(), r.bottom())},
             std::pair {E::bottomRight, QPointF(r.right(), r.bottom())}}) {
        const double dx = p.x() - at.x(), dy = p.y() - at.y();
        // 324 is 18 squared, the radius of the discs in SelectionOverlayModel::mouseRegion; the
        // two have to change together.
        if (dx * dx + dy * dy <= 324)
            return SelectionHitZone::rotate(corner);
    }
    return SelectionHitZone::none();
}

} // namespace vorn::charts
