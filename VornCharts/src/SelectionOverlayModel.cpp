/*
 * Holds the state of the selection chrome and turns mouse presses, drags and releases into reports
 * of a new size or rotation. One optional configuration is shared throughout: painting and hit
 * testing read it, and a drag writes its result back into it, so both follow the gesture at once.
 * A gesture runs from press, which records the starting rectangle or angle, through drag, which
 * works from that start and not from the last step, to release, which gives the final report.
 * Frames that arrive for the item meanwhile go through updateItemFrame, which keeps what the
 * gesture is changing.
 */
#include "VornCharts/SelectionOverlayModel.h"

#include <QPainterPath>
#include <QPolygonF>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vorn::charts {

namespace {

double angleDegrees(const QPointF& point, const QPointF& centre)
{
    return std::atan2(point.y() - centre.y(), point.x() - centre.x()) * 180 / std::numbers::pi;
}

bool isCorner(SelectionEdge edge)
{
    return edge == SelectionEdge::topLeft || edge == SelectionEdge::topRight || edge == SelectionEdge::bottomLeft
        || edge == SelectionEdge::bottomRight;
}

} // namespace

// Muting and gesture state stay as they are; clearSelection resets those.
void SelectionOverlayModel::setConfiguration(std::optional<SelectionOverlayConfiguration> configuration)
{
    m_configuration = std::move(configuration);
}

void SelectionOverlayModel::setConfiguredBounds(const QRectF& bounds)
{
    if (m_configuration)
        m_configuration->bounds = bounds;
}

bool SelectionOverlayModel::setMuted(bool muted)
{
    if (m_muted == muted)
        return false;
    m_muted = muted;
    return true;
}

// A padding of 4 makes bounds 100 wide into a chrome 108 wide. Without a configuration the
// rectangle is empty.
QRectF SelectionOverlayModel::chromeRect() const
{
    if (!m_configuration)
        return {};
    const double pad = m_configuration->chromePadding;
    return m_configuration->bounds.adjusted(-pad, -pad, pad, pad);
}

// Turns the point by the opposite of the item's rotation about the chrome's centre, so that hit
// tests and drags can treat the chrome as upright. For a rotation of 90, a point 10 below the
// centre comes back as one 10 to its right.
QPointF SelectionOverlayModel::unrotatedPoint(const QPointF& p) const
{
    if (!m_configuration || m_configuration->rotation == 0)
        return p;
    const QPointF c = chromeRect().center();
    const double theta = -m_configuration->rotation * std::numbers::pi / 180;
    return {c.x() + std::cos(theta) * (p.x() - c.x()) - std::sin(theta) * (p.y() - c.y()),
        c.y() + std::sin(theta) * (p.x() - c.x()) + std::cos(theta) * (p.y() - c.y())};
}

SelectionHitZone SelectionOverlayModel::hitZone(const QPointF& point) const
{
    if (!m_configuration)
        return SelectionHitZone::none();
    const QPointF p = unrotatedPoint(point);
    const QRectF chrome = chromeRect();
    // Resizing is asked first, so where a resize corner and a rotation disc overlap outside the
    // chrome, the press resizes. A move zone is not passed on: it ends as none, like a miss.
    if (!m_configuration->resizeEdges.empty()) {
        const SelectionHitZone zone = resizeZone(p, chrome, hitTolerance, m_configuration->resizeEdges);
        if (zone.kind == SelectionHitZone::Kind::resize)
            return zone;
    }
    if (m_configuration->rotatable) {
        const SelectionHitZone zone = rotateZone(p, chrome);
        if (zone.kind == SelectionHitZone::Kind::rotate)
            return zone;
    }
    return SelectionHitZone::none();
}

bool SelectionOverlayModel::takesMouseAt(const QPointF& point) const
{
    if (!m_configuration || !m_configuration->interactive || m_muted)
        return false;
    const auto kind = hitZone(point).kind;
    return kind == SelectionHitZone::Kind::resize || kind == SelectionHitZone::Kind::rotate;
}

// The counterpart of takesMouseAt as a shape: it rebuilds the resize and rotate zones of hitZone
// as regions, so a change to the rules in SelectionGeometry has to be made here as well. Outlines
// are rounded to whole coordinates, so the two can differ slightly at the borders.
QRegion SelectionOverlayModel::mouseRegion() const
{
    if (!m_configuration || !m_configuration->interactive || m_muted)
        return {};
    const QRectF chrome = chromeRect();
    // The zones are laid out on the unrotated chrome and turned with it; each
    // piece is convex, so its turned outline is its region.
    QTransform turn;
    if (m_configuration->rotation != 0) {
        const QPointF c = chrome.center();
        // QTransform applies the last call first: the centre goes to the origin, the turn happens
        // there, and the centre goes back.
        turn.translate(c.x(), c.y());
        turn.rotate(m_configuration->rotation);
        turn.translate(-c.x(), -c.y());
    }
    const auto regionOf = [&turn](const QPainterPath& piece) {
        return QRegion(turn.map(piece).toFillPolygon().toPolygon());
    };
    const auto rect = [&regionOf](const QRectF& r) {
        QPainterPath path;
        path.addRect(r);
        return regionOf(path);
    };
    const QRegion inside = rect(chrome);
    QRegion region;
    const SelectionEdges& edges = m_configuration->resizeEdges;
    const double t = hitTolerance;
    if (!edges.empty()) {
        using E = SelectionEdge;
        const auto has = [&edges](E edge) { return edges.count(edge) > 0; };
        // The corners' squares come before anything else.
        const std::pair<E, E> corners[] = {{E::top, E::left}, {E::top, E::right}, {E::bottom, E::left}, {E::bottom, E::right}};
        // Kept apart from the sides: with a tolerance of 8, a chrome 20 high is under the limit of
        // 24 and its inside is taken from the sides, while the corner squares stay whole.
        QRegion cornerSquares;
        for (const auto& [vertical, horizontal] : corners) {
            if (!has(vertical) || !has(horizontal))
                continue;
            const QPointF at(horizontal == E::left ? chrome.left() : chrome.right(), vertical == E::top ? chrome.top() : chrome.bottom());
            cornerSquares += rect(QRectF(at - QPointF(t, t), QSizeF(2 * t, 2 * t)));
        }
        // Then the sides, within the tolerance of each allowed one.
        QRegion sides;
        if (has(E::left))
            sides += rect(QRectF(chrome.left() - t, chrome.top() - t, 2 * t, chrome.height() + 2 * t));
        if (has(E::right))
            sides += rect(QRectF(chrome.right() - t, chrome.top() - t, 2 * t, chrome.height() + 2 * t));
        if (has(E::top))
            sides += rect(QRectF(chrome.left() - t, chrome.top() - t, chrome.width() + 2 * t, 2 * t));
        if (has(E::bottom))
            sides += rect(QRectF(chrome.left() - t, chrome.bottom() - t, chrome.width() + 2 * t, 2 * t));
        // Inside a small item every point moves (the page's), but for its corners.
        if (std::min(chrome.width(), chrome.height()) < 3 * t)
            sides -= inside;
        region = cornerSquares + sides;
    }
    if (m_configuration->rotatable) {
        QRegion discs;
        for (const QPointF& corner : {chrome.topLeft(), chrome.topRight(), chrome.bottomLeft(), chrome.bottomRight()}) {
            QPainterPath disc;
            disc.addEllipse(corner, 18, 18);
            discs += regionOf(disc);
        }
        // rotateZone gives none within the chrome, so just the part of each disc outside it
        // counts.
        region += discs - inside;
    }
    return region;
}

QRectF SelectionOverlayModel::paintedChromeRect(double devicePixelRatio) const
{
    const QRectF chrome = chromeRect();
    // The negated test also catches a ratio that is NaN, along with zero and negative ones.
    if (!m_configuration || m_configuration->rotation != 0 || !(devicePixelRatio > 0))
        return chrome;
    // At a ratio of 1.5 an edge at 10.4 is 15.6 device pixels, rounds to 16 and comes back as
    // 10.67. A turned chrome has no edges along the pixel grid and is left alone.
    const auto onPixels = [devicePixelRatio](double value) { return std::round(value * devicePixelRatio) / devicePixelRatio; };
    return QRectF(QPointF(onPixels(chrome.left()), onPixels(chrome.top())), QPointF(onPixels(chrome.right()), onPixels(chrome.bottom())));
}

HandlePositions SelectionOverlayModel::handlesToPaint(double devicePixelRatio) const
{
    if (!m_configuration || m_muted || m_configuration->resizeEdges.empty())
        return {};
    return visibleHandles(paintedChromeRect(devicePixelRatio), m_configuration->resizeEdges);
}

// During a resize, the dimension being dragged keeps the local value and the other one follows the
// frame: while the right edge is dragged, a frame with a new height still changes the height. A
// corner drag keeps the whole local rectangle, and a rotation keeps its own angle.
void SelectionOverlayModel::updateItemFrame(const QString& itemId, const QRectF& bounds, double rotation)
{
    if (!m_configuration || m_configuration->itemId != itemId)
        return;
    QRectF next = bounds;
    if (m_isDragging && m_activeEdge) {
        const QRectF own = m_configuration->bounds;
        using E = SelectionEdge;
        const E edge = *m_activeEdge;
        if (edge == E::top || edge == E::bottom) {
            // setY moves the top edge and so changes the height; setHeight has to come after it.
            next.setY(own.y());
            next.setHeight(own.height());
        } else if (edge == E::left || edge == E::right) {
            next.setX(own.x());
            next.setWidth(own.width());
        } else {
            next = own;
        }
    }
    m_configuration->bounds = next;
    if (!m_isRotating)
        m_configuration->rotation = rotation;
}

void SelectionOverlayModel::clearSelection()
{
    m_configuration.reset();
    m_muted = false;
    m_activeEdge.reset();
    m_isDragging = false;
    m_isRotating = false;
    m_hasRotated = false;
}

void SelectionOverlayModel::press(const QPointF& point)
{
    if (!m_configuration || !m_configuration->interactive)
        return;
    const SelectionHitZone zone = hitZone(point);
    if (zone.kind == SelectionHitZone::Kind::rotate) {
        m_isRotating = true;
        m_hasRotated = false;
        // Taken from the point as it is, not unrotated: the rotation changes with each step of the
        // drag, and an angle measured through it would shift along.
        m_rotateStartAngle = angleDegrees(point, chromeRect().center());
        m_rotateOriginalDegrees = m_configuration->rotation;
    } else if (zone.kind == SelectionHitZone::Kind::resize) {
        m_activeEdge = zone.edge;
        m_dragStart = unrotatedPoint(point);
        m_dragOriginalRect = chromeRect();
        // The resize counts as begun once drag has passed the threshold, so a plain click on a
        // handle changes nothing.
        m_isDragging = false;
    }
}

namespace {

// A rotation in [0, 360) degrees; Shift snaps it to 15-degree steps.
double normalizedRotation(double degrees, bool snapped)
{
    // Snapped, 352.5 becomes 24 steps, or 360, and ends as 0; -7.5 becomes -15 and ends as 345.
    if (snapped)
        degrees = 15 * std::round(degrees / 15); // std::round: halves away from zero
    double result = std::fmod(degrees, 360.0);
    if (result < 0)
        result += 360;
    // A tiny negative remainder, such as -1e-15, gives exactly 360 when 360 is added, which is
    // outside the range.
    if (result >= 360)
        result = 0;
    return result;
}

struct Sides {
    double left, right, top, bottom;
};

// The sides of the rectangle pressed, the dragged edge moved by (dx, dy),
// never narrower than `minimum`; symmetric (Command) moves the opposite
// edge the other way.
Sides draggedSides(const QRectF& original, SelectionEdge edge, QPointF delta, QSizeF minimum, bool symmetric)
{
    const double dx = delta.x(), dy = delta.y();
    const double x0 = original.left(), x1 = original.right();
    const double y0 = original.top(), y1 = original.bottom();
    // X0, X1, Y0 and Y1 are where the edge opposite the dragged one ends up; L, R, T and B are the
    // dragged edge, held at least the minimum away from it. For edges at 0 and 100, a minimum of
    // 24 and the right edge pulled by -90, R is max(10, 24) = 24. Symmetric and pulled by +10, the
    // edges end at -10 and 110.
    const double X1 = symmetric ? x1 - dx : x1, X0 = symmetric ? x0 - dx : x0;
    const double Y1 = symmetric ? y1 - dy : y1, Y0 = symmetric ? y0 - dy : y0;
    const double L = std::min(x0 + dx, X1 - minimum.width()), R = std::max(x1 + dx, X0 + minimum.width());
    const double T = std::min(y0 + dy, Y1 - minimum.height()), B = std::max(y1 + dy, Y0 + minimum.height());
    using E = SelectionEdge;
    Sides sides{x0, x1, y0, y1};
    switch (edge) {
    case E::left: sides.left = L; sides.right = X1; break;
    case E::right: sides.left = X0; sides.right = R; break;
    case E::top: sides.top = T; sides.bottom = Y1; break;
    case E::bottom: sides.top = Y0; sides.bottom = B; break;
    case E::topLeft: sides = {L, X1, T, Y1}; break;
    case E::topRight: sides = {X0, R, T, Y1}; break;
    case E::bottomLeft: sides = {L, X1, Y0, B}; break;
    case E::bottomRight: sides = {X0, R, Y0, B}; break;
    }
    return sides;
}

// A corner dragged with Shift keeps the pressed rectangle's aspect: the
// side that moved less follows the other. A rectangle that had no width or
// no height at the press has no ratio, and resizes as without Shift.
void keepAspect(Sides& sides, const QRectF& original, SelectionEdge edge, bool symmetric)
{
    const double ratio = original.height() > 0 ? original.width() / original.height() : 0;
    if (!isCorner(edge) || ratio <= 0 || !std::isfinite(ratio))
        return;
    using E = SelectionEdge;
    const double w = sides.right - sides.left, h = sides.bottom - sides.top;
    const double hw = w / ratio;
    const bool topCorner = edge == E::topLeft || edge == E::topRight;
    const bool leftCorner = edge == E::topLeft || edge == E::bottomLeft;
    // A pressed rectangle of 100 by 50 has a ratio of 2. Dragged to 140 by 50, the width asks for
    // a height of 70, so the height grows to 70; dragged to 100 by 80, the height asks for a width
    // of 160. The side that follows grows and does not shrink, so the minimum still holds.
    if (h <= hw) {
        if (symmetric) {
            const double mid = (sides.top + sides.bottom) / 2;
            sides.top = mid - hw / 2;
            sides.bottom = mid + hw / 2;
        } else if (topCorner) {
            sides.top = original.bottom() - hw;
        } else {
            sides.bottom = original.top() + hw;
        }
    } else {
        const double wh = h * ratio;
        if (symmetric) {
            const double mid = (sides.left + sides.right) / 2;
            sides.left = mid - wh / 2;
            sides.right = mid + wh / 2;
        } else if (leftCorner) {
            sides.left = original.right() - wh;
        } else {
            sides.right = original.left() + wh;
        }
    }
}

// The item's new bounds within the dragged chrome: at least `minimum` about
// its middle, then inset by the chrome's padding (and at least a point).
QRectF boundsWithin(Sides sides, QSizeF minimum, double pad)
{
    // draggedSides already keeps the dragged dimension at the minimum; this catches the other one,
    // when the chrome pressed was smaller than that. For a side's drag, the caller then leaves
    // that dimension unused.
    if (sides.right - sides.left < minimum.width()) {
        const double mid = (sides.left + sides.right) / 2;
        sides.left = mid - minimum.width() / 2;
        sides.right = mid + minimum.width() / 2;
    }
    if (sides.bottom - sides.top < minimum.height()) {
        const double mid = (sides.top + sides.bottom) / 2;
        sides.top = mid - minimum.height() / 2;
        sides.bottom = mid + minimum.height() / 2;
    }
    QRectF rect(QPointF(sides.left, sides.top), QPointF(sides.right, sides.bottom));
    if (pad > 0) {
        rect = rect.adjusted(pad, pad, -pad, -pad);
        if (rect.width() < 1) {
            const double mid = rect.center().x();
            rect.setLeft(mid - 0.5);
            rect.setWidth(1);
        }
        if (rect.height() < 1) {
            const double mid = rect.center().y();
            rect.setTop(mid - 0.5);
            rect.setHeight(1);
        }
    }
    return rect;
}

} // namespace

std::optional<OverlayGestureReport> SelectionOverlayModel::drag(const QPointF& point, OverlayModifiers modifiers)
{
    if (!m_configuration)
        return std::nullopt;
    if (m_isRotating) {
        // A rotation of 350 at the press and a turn of 20 make 370, which is reported as 10. The
        // jump of angleDegrees from 180 to -180 is a whole turn, so normalizing removes it.
        const double degrees = normalizedRotation(
            m_rotateOriginalDegrees + angleDegrees(point, chromeRect().center()) - m_rotateStartAngle, modifiers.shift);
        m_hasRotated = true;
        m_configuration->rotation = degrees;
        return OverlayGestureReport {OverlayGestureReport::Kind::rotate, {}, degrees, false};
    }
    if (!m_activeEdge)
        return std::nullopt;

    const QPointF delta = unrotatedPoint(point) - m_dragStart;
    if (!m_isDragging) {
        // The threshold is asked until it is passed once; after that, a drag back to the start is
        // still reported.
        if (delta.x() * delta.x() + delta.y() * delta.y() < dragThreshold * dragThreshold)
            return std::nullopt;
        m_isDragging = true;
    }
    const double pad = m_configuration->chromePadding;
    // The minimum is meant for the item, while the sides are those of the chrome: an item minimum
    // of 24 with a padding of 4 makes 32.
    const QSizeF minimum = m_configuration->minimumSize + QSizeF(2 * pad, 2 * pad);
    const bool symmetric = modifiers.command;
    const SelectionEdge edge = *m_activeEdge;
    Sides sides = draggedSides(m_dragOriginalRect, edge, delta, minimum, symmetric);
    if (modifiers.shift)
        keepAspect(sides, m_dragOriginalRect, edge, symmetric);
    const QRectF rect = boundsWithin(sides, minimum, pad);
    // A side's drag changes only its own dimension.
    QRectF& bounds = m_configuration->bounds;
    if (edge == SelectionEdge::left || edge == SelectionEdge::right) {
        bounds.setX(rect.x());
        bounds.setWidth(rect.width());
    } else if (edge == SelectionEdge::top || edge == SelectionEdge::bottom) {
        bounds.setY(rect.y());
        bounds.setHeight(rect.height());
    } else {
        bounds = rect;
    }
    return OverlayGestureReport {OverlayGestureReport::Kind::resize, bounds, 0, false};
}

// Ends the gesture and repeats its last state, now with the final flag set. A press that was never
// followed by a rotation, or never passed the threshold, gives nothing, and neither does a resize
// of an item that is not resizable.
std::optional<OverlayGestureReport> SelectionOverlayModel::release()
{
    if (m_isRotating) {
        const bool rotated = m_hasRotated;
        m_activeEdge.reset();
        m_isDragging = m_isRotating = m_hasRotated = false;
        if (rotated && m_configuration)
            return OverlayGestureReport {OverlayGestureReport::Kind::rotate, {}, m_configuration->rotation, true};
        return std::nullopt;
    }
    if (!m_configuration || !m_activeEdge)
        return std::nullopt;
    const bool passed = m_isDragging;
    m_activeEdge.reset();
    m_isDragging = m_isRotating = m_hasRotated = false;
    if (passed && m_configuration->resizable)
        return OverlayGestureReport {OverlayGestureReport::Kind::resize, m_configuration->bounds, 0, true};
    return std::nullopt;
}

} // namespace vorn::charts
