#pragma once
// The gradient editor's stop editing: a bar with a round handle under every
// stop; a press on the bar adds a stop, a press on a handle selects it and
// starts a drag, a release sorts the list and commits, Delete removes the
// selected stop while more than two remain, and the colour well recolours
// the selected stop. It owns a working copy of the stops and reports each
// change through its signals, in the order the editor's view relays them:
// stopSelected, then stopsChanged (live), then stopsCommitted. Keys select
// the neighbouring stop and nudge the selected one.
//
// Geometry, in widget coordinates (y down) of a view `width` wide: the bar
// is x = 7, y = 0, width − 14 wide, 28 high; a handle 14 × 14 is centred on
// its stop's point of the bar at y = 27, and answers presses 4 points around
// it, the last handle first (the one drawn on top).
//
// Main thread (owned by its view).

#include "VornTrevani/ChartInspector/GradientStops.h"

#include <QObject>
#include <QPointF>
#include <QRectF>

#include <optional>
#include <vector>

namespace vorn::inspector {

class GradientStopEditing : public QObject {
    Q_OBJECT

public:
    static constexpr double barHeight = 28;
    static constexpr double handleSize = 14;
    static constexpr double preferredHeight = 78;

    explicit GradientStopEditing(QObject* parent = nullptr);

    [[nodiscard]] const ColorStops& stops() const { return m_stops; }
    // From outside: reports nothing; the selection stays if it still exists.
    void setStops(ColorStops stops);
    [[nodiscard]] std::optional<int> selectedIndex() const { return m_selected; }
    [[nodiscard]] bool isDragging() const { return m_dragging; }
    // The selected stop's colour, for the colour well (none: the well hides).
    [[nodiscard]] std::optional<chart::Color> selectedColor() const;

    [[nodiscard]] static QRectF barRect(double width);
    [[nodiscard]] static QRectF handleFrame(double position, double width);
    // The handle under a press, the last first; none when no handle is hit.
    [[nodiscard]] std::optional<int> handleAt(QPointF point, double width) const;

    // The colour a stop added at t takes: the stops sampled there.
    [[nodiscard]] chart::Color colorAt(double t) const;

    void press(QPointF point, double width);
    void drag(QPointF point, double width);
    void release();
    // A right press: selects a hit handle; true when the view should offer
    // "Delete Stop" (more than two stops).
    [[nodiscard]] bool contextPress(QPointF point, double width);
    void deleteSelectedStop();
    void setSelectedColor(const chart::Color& color);
    // The keys: select the stop to the left (direction −1) or the right (1) of
    // the selected one along the bar (without a selection, the last or the
    // first), reporting the selection as a press does; nothing past the end
    // or during a drag.
    void selectNeighbour(int direction);
    // Moves the selected stop by delta along the bar (limited to 0…1) as one
    // finished edit: the list is sorted, the stop stays selected, and
    // stopsChanged then stopsCommitted report it. Nothing when it cannot
    // move, without a selection or during a drag.
    void nudgeSelected(double delta);

Q_SIGNALS:
    void stopSelected(std::optional<int> index);
    void stopsChanged(const vorn::inspector::ColorStops& stops);
    void stopsCommitted(const vorn::inspector::ColorStops& stops);
    // The stops or the selection changed: the view redraws.
    void displayChanged();

private:
    [[nodiscard]] bool hasValidSelection() const;
    [[nodiscard]] static double positionAt(double x, double width);
    // The stops' indices from the left of the bar to the right (equal
    // positions in list order).
    [[nodiscard]] std::vector<int> orderAlongTheBar() const;

    ColorStops m_stops;
    std::optional<int> m_selected;
    bool m_dragging = false;
};

} // namespace vorn::inspector
