#pragma once
// The native selection chrome's state and gestures, without painting: the
// selected item's frame, its handles' hit zones, and the resize and rotation
// drags that turn pointer movements into new bounds or a new rotation. The
// views' overlay widget paints it and feeds it the mouse; the chart view
// configures it from the page's selection events.
//
// Coordinates: the overlay's, origin top-left, y down. The chrome rectangle
// is the bounds grown by chromePadding; outline, handles, hit tests and
// resizing work on it. Rotation in degrees about the chrome centre.
//
// Main thread only.

#include "VornCharts/SelectionGeometry.h"

#include <QRegion>
#include <QSizeF>
#include <QString>

#include <optional>

namespace vorn::charts {

struct SelectionOverlayConfiguration {
    QString itemId;
    QRectF bounds;
    bool movable = false;
    bool resizable = false;
    SelectionEdges resizeEdges;
    double chromePadding = 0;
    QSizeF minimumSize {1, 1};
    bool interactive = true;
    double rotation = 0;
    bool rotatable = false;

    friend bool operator==(const SelectionOverlayConfiguration&, const SelectionOverlayConfiguration&) = default;
};

// What a gesture step reports to the overlay's delegate.
struct OverlayGestureReport {
    enum class Kind { resize, rotate };
    Kind kind = Kind::resize;
    QRectF bounds;       // resize: the item's new bounds (unrotated)
    double degrees = 0;  // rotate: in [0, 360)
    bool isFinal = false;
};

struct OverlayModifiers {
    bool shift = false;   // keep the aspect ratio; snap rotation to 15°
    bool command = false; // resize symmetrically about the centre
};

class SelectionOverlayModel {
public:
    static constexpr double handleSize = 7;
    static constexpr double outlineWidth = 1;
    static constexpr double dragThreshold = 3;
    static constexpr double hitTolerance = 6;

    [[nodiscard]] const std::optional<SelectionOverlayConfiguration>& configuration() const { return m_configuration; }
    void setConfiguration(std::optional<SelectionOverlayConfiguration> configuration);
    // Only the bounds of an existing configuration.
    void setConfiguredBounds(const QRectF& bounds);
    [[nodiscard]] bool isMuted() const { return m_muted; }
    // True when the value changed.
    bool setMuted(bool muted);
    [[nodiscard]] bool isGestureActive() const { return m_activeEdge.has_value() || m_isRotating; }
    [[nodiscard]] bool isDragging() const { return m_isDragging; }

    [[nodiscard]] QRectF chromeRect() const;
    [[nodiscard]] QPointF unrotatedPoint(const QPointF& point) const;
    // resize or rotate where the chrome offers it, else none; never move.
    [[nodiscard]] SelectionHitZone hitZone(const QPointF& point) const;
    // Whether the overlay takes the mouse at this point (else it passes through).
    [[nodiscard]] bool takesMouseAt(const QPointF& point) const;
    // Where it takes the mouse, as the overlay's mask (whole pixels): the
    // resize and rotation zones takesMouseAt answers, nothing more. A press
    // anywhere else must reach the chart page under the overlay (a press the
    // overlay ignores goes to its parent, never to the page): a small text's
    // zones cover no part of it, so it is dragged on the page.
    [[nodiscard]] QRegion mouseRegion() const;
    // The chrome as it is drawn: an upright one stands on whole device
    // pixels (each edge rounded), so that its one-pixel outline and its
    // handles are crisp wherever the page reports fractional bounds; a
    // turned one as it is.
    [[nodiscard]] QRectF paintedChromeRect(double devicePixelRatio = 1) const;
    // Handle squares' centres on the painted chrome (none while muted or
    // without resize edges).
    [[nodiscard]] HandlePositions handlesToPaint(double devicePixelRatio = 1) const;

    // The page's frame for the item: ignored for another item; during a
    // resize drag the dragged dimensions stay the overlay's, during a
    // rotation the rotation stays the overlay's.
    void updateItemFrame(const QString& itemId, const QRectF& bounds, double rotation);
    void clearSelection();

    void press(const QPointF& point);
    std::optional<OverlayGestureReport> drag(const QPointF& point, OverlayModifiers modifiers);
    std::optional<OverlayGestureReport> release();

private:
    std::optional<SelectionOverlayConfiguration> m_configuration;
    bool m_muted = false;
    std::optional<SelectionEdge> m_activeEdge;
    QPointF m_dragStart;
    QRectF m_dragOriginalRect;
    bool m_isDragging = false;
    bool m_isRotating = false;
    bool m_hasRotated = false;
    double m_rotateStartAngle = 0;
    double m_rotateOriginalDegrees = 0;
};

} // namespace vorn::charts
