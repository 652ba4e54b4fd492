#pragma once
// Reordering the tabs of a tab strip by dragging one sideways: the strip's own
// order of tab ids (it runs ahead of the tab bar manager only during a drag),
// the measured widths and frames of the tab views, and the offset by which
// the dragged tab is drawn away from its place.
//
// During a drag the dragged tab follows the pointer (offset = pointer − start).
// It exchanges places with its left neighbour P once the pointer, travelling
// left, is left of max(P.right − 0.1 × P.width, P.left + 0.9 × own width);
// with its right neighbour N once, travelling right, it is right of
// min(N.left + 0.1 × N.width, N.right − 0.9 × own width). Neighbours overlap
// by one point, so an exchange shifts the start by the neighbour's width − 1
// and the dragged tab stays under the pointer. The direction of travel is
// judged against a sample that moves only once the pointer is 10 points away
// from it. At most one exchange per pointer event.
//
// Positions are horizontal coordinates in one space (the window's).
// Plain state, no timers: the strip animates and schedules the steps after a
// drag ends (clearing the dragged id at 0.25 s, the commit at 0.4 s).

#include <VornCore/Foundation/Uuid.h>

#include <QList>
#include <QRectF>

#include <map>
#include <optional>

namespace vorn {

class TabDragReorder {
public:
    static constexpr double sampleDistance = 10;

    // The strip's order (from the manager's tabs between drags).
    [[nodiscard]] const QList<Uuid>& openedTabs() const noexcept { return m_openedTabs; }
    void setOpenedTabs(QList<Uuid> ids) { m_openedTabs = std::move(ids); }

    // Measurements of the tab views (never removed; a tab measured again overwrites).
    void setTabWidth(const Uuid& id, double width) { m_widths[id] = width; }
    void setTabFrame(const Uuid& id, const QRectF& frame) { m_frames[id] = frame; }

    // The horizontal offset of a tab (0 without an entry).
    [[nodiscard]] double offset(const Uuid& id) const;
    [[nodiscard]] bool hasOffsets() const noexcept { return !m_offsets.empty(); }

    [[nodiscard]] const std::optional<Uuid>& draggingTabId() const noexcept { return m_draggingTabId; }
    [[nodiscard]] bool isDragging() const noexcept { return m_startLocation.has_value(); }
    // While a close mark is pressed the drag changes nothing.
    bool closeButtonGestureActive = false;

    // One pointer event of a drag of tab `id` that started at `startX`; the
    // pointer is at `x`. Answers whether the order changed (one exchange).
    bool dragChanged(const Uuid& id, double startX, double x);
    // The pointer was released: the offsets go (the tab settles into its
    // place); the dragged id stays until draggingEnded().
    void dragEnded();
    // 0.25 s after the end: no tab is dragged any more.
    void draggingEnded() { m_draggingTabId.reset(); }

private:
    QList<Uuid> m_openedTabs;
    std::map<Uuid, double> m_widths;
    std::map<Uuid, QRectF> m_frames;
    std::map<Uuid, double> m_offsets;
    std::optional<Uuid> m_draggingTabId;
    std::optional<double> m_startLocation;
    std::optional<double> m_lastLocation;
};

} // namespace vorn
