#pragma once
// Scroll views shared by several panels:
// - OverlayScroller: over any scroll area (a tree, a table, a scroll area)
//   a thin scroller (FloatingScrollBar: the knob only, no track) floats at
//   the trailing edge of its viewport, driving the area's own vertical bar,
//   which is hidden; it shows while scrolling is possible.
// - TrackableScrollArea: reports how far its content is scrolled from the
//   leading edge (0 at rest, negative when scrolled) and how far it reaches
//   past the trailing edge (positive while content is hidden there), along
//   its axis (horizontal unless made vertical).
//
// Main thread only.

#include <QScrollArea>
#include <QScrollBar>

namespace vorn {

class FloatingScrollBar : public QScrollBar {
    Q_OBJECT

public:
    explicit FloatingScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Owned by the area it is made for.
class OverlayScroller final : public QObject {
    Q_OBJECT

public:
    explicit OverlayScroller(QAbstractScrollArea& area);

    [[nodiscard]] FloatingScrollBar* scrollBar() const noexcept { return m_scroller; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    QAbstractScrollArea& m_area;
    FloatingScrollBar* m_scroller = nullptr;
};

class TrackableScrollArea : public QScrollArea {
    Q_OBJECT

public:
    explicit TrackableScrollArea(Qt::Orientation axis = Qt::Horizontal, QWidget* parent = nullptr);

    [[nodiscard]] double contentOffset() const;
    [[nodiscard]] double contentTrailingOffset() const;

signals:
    void offsetsChanged(double contentOffset, double contentTrailingOffset);

private:
    [[nodiscard]] QScrollBar* axisBar() const;

    Qt::Orientation m_axis;
};

} // namespace vorn
