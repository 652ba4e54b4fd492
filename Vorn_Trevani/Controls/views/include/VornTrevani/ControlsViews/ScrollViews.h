#pragma once
// Scroll views shared by several panels:
// - OverlayScrollArea: its content takes the whole area and a thin
//   scroller (FloatingScrollBar: the knob only, no track) floats over it,
//   shown while scrolling is possible.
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

class OverlayScrollArea : public QScrollArea {
    Q_OBJECT

public:
    explicit OverlayScrollArea(QWidget* parent = nullptr);

    [[nodiscard]] FloatingScrollBar* floatingScrollBar() const noexcept { return m_scroller; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void placeScroller();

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
