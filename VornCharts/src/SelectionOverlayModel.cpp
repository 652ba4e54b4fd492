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

QRectF SelectionOverlayModel::chromeRect() const
{
    if (!m_configuration)
        return {};
    const double pad = m_configuration->chromePadding;
    return m_configuration->bounds.adjusted(-pad, -pad, pad, pad);
}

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
        region += discs - inside;
    }
    return region;
}

HandlePositions SelectionOverlayModel::handlesToPaint() const
{
    if (!m_configuration || m_muted || m_configuration->resizeEdges.empty())
        return {};
    return visibleHandles(chromeRect(), m_configuration->resizeEdges);
}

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
        m_rotateStartAngle = angleDegrees(point, chromeRect().center());
        m_rotateOriginalDegrees = m_configuration->rotation;
    } else if (zone.kind == SelectionHitZone::Kind::resize) {
        m_activeEdge = zone.edge;
        m_dragStart = unrotatedPoint(point);
        m_dragOriginalRect = chromeRect();
        m_isDragging = false;
    }
}

std::optional<OverlayGestureReport> SelectionOverlayModel::drag(const QPointF& point, OverlayModifiers modifiers)
{
    if (!m_configuration)
        return std::nullopt;
    if (m_isRotating) {
        double t = m_rotateOriginalDegrees + angleDegrees(point, chromeRect().center()) - m_rotateStartAngle;
        if (modifiers.shift)
            t = 15 * std::round(t / 15); // std::round: halves away from zero
        double degrees = std::fmod(t, 360.0);
        if (degrees < 0)
            degrees += 360;
        if (degrees >= 360)
            degrees = 0;
        m_hasRotated = true;
        m_configuration->rotation = degrees;
        return OverlayGestureReport {OverlayGestureReport::Kind::rotate, {}, degrees, false};
    }
    if (!m_activeEdge)
        return std::nullopt;

    const QPointF u = unrotatedPoint(point);
    const double dx = u.x() - m_dragStart.x(), dy = u.y() - m_dragStart.y();
    if (!m_isDragging) {
        if (dx * dx + dy * dy < dragThreshold * dragThreshold)
            return std::nullopt;
        m_isDragging = true;
    }
    const double pad = m_configuration->chromePadding;
    const double x0 = m_dragOriginalRect.left(), x1 = m_dragOriginalRect.right();
    const double y0 = m_dragOriginalRect.top(), y1 = m_dragOriginalRect.bottom();
    const double wMin = m_configuration->minimumSize.width() + 2 * pad;
    const double hMin = m_configuration->minimumSize.height() + 2 * pad;
    const bool sym = modifiers.command;
    const double X1 = sym ? x1 - dx : x1, X0 = sym ? x0 - dx : x0;
    const double Y1 = sym ? y1 - dy : y1, Y0 = sym ? y0 - dy : y0;
    const double L = std::min(x0 + dx, X1 - wMin), R = std::max(x1 + dx, X0 + wMin);
    const double T = std::min(y0 + dy, Y1 - hMin), B = std::max(y1 + dy, Y0 + hMin);

    using E = SelectionEdge;
    const E edge = *m_activeEdge;
    double left = x0, right = x1, top = y0, bottom = y1;
    switch (edge) {
    case E::left: left = L; right = X1; break;
    case E::right: left = X0; right = R; break;
    case E::top: top = T; bottom = Y1; break;
    case E::bottom: top = Y0; bottom = B; break;
    case E::topLeft: left = L; right = X1; top = T; bottom = Y1; break;
    case E::topRight: left = X0; right = R; top = T; bottom = Y1; break;
    case E::bottomLeft: left = L; right = X1; top = Y0; bottom = B; break;
    case E::bottomRight: left = X0; right = R; top = Y0; bottom = B; break;
    }

    // Keep-aspect needs a ratio: an item that had no width or no height at
    // the press has none, and resizes as without Shift (finite bounds).
    const double originalW = m_dragOriginalRect.width(), originalH = m_dragOriginalRect.height();
    const double ratio = originalH > 0 ? originalW / originalH : 0;
    if (modifiers.shift && isCorner(edge) && ratio > 0 && std::isfinite(ratio)) {
        const double w = right - left, h = bottom - top;
        const double hw = w / ratio;
        const bool topCorner = edge == E::topLeft || edge == E::topRight;
        const bool leftCorner = edge == E::topLeft || edge == E::bottomLeft;
        if (h <= hw) {
            if (sym) {
                const double mid = (top + bottom) / 2;
                top = mid - hw / 2;
                bottom = mid + hw / 2;
            } else if (topCorner) {
                top = y1 - hw;
            } else {
                bottom = y0 + hw;
            }
        } else {
            const double wh = h * ratio;
            if (sym) {
                const double mid = (left + right) / 2;
                left = mid - wh / 2;
                right = mid + wh / 2;
            } else if (leftCorner) {
                left = x1 - wh;
            } else {
                right = x0 + wh;
            }
        }
    }
    if (right - left < wMin) {
        const double mid = (left + right) / 2;
        left = mid - wMin / 2;
        right = mid + wMin / 2;
    }
    if (bottom - top < hMin) {
        const double mid = (top + bottom) / 2;
        top = mid - hMin / 2;
        bottom = mid + hMin / 2;
    }
    QRectF rect(QPointF(left, top), QPointF(right, bottom));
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
    QRectF& bounds = m_configuration->bounds;
    if (edge == E::left || edge == E::right) {
        bounds.setX(rect.x());
        bounds.setWidth(rect.width());
    } else if (edge == E::top || edge == E::bottom) {
        bounds.setY(rect.y());
        bounds.setHeight(rect.height());
    } else {
        bounds = rect;
    }
    return OverlayGestureReport {OverlayGestureReport::Kind::resize, bounds, 0, false};
}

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
