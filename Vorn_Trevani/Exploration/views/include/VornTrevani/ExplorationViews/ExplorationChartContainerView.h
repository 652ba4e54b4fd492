#pragma once
// The chart's place in an exploration tab: the chart view with its
// overlays stacked over it (each fills the container). The interaction
// gutter is laid out beside the chart view, never over it: while it shows
// with a nonzero inset, the chart view gives up the gutter's strip (the top
// for the top edge, the right for the right edge); otherwise the chart view
// fills the container. The owner may see wheel events and keys first: a
// handler answering true keeps the event. While the container has the
// keyboard a ring is drawn inside its edge, over every view it holds.
//
// Main thread only.

#include <QPointer>
#include <QWidget>

#include <functional>

namespace vorn {

class ExplorationInteractionGutterView;
class FocusRingOverlay;

class ExplorationChartContainerView final : public QWidget {
    Q_OBJECT

public:
    using WheelHandler = std::function<bool(const QWheelEvent&)>;
    using KeyHandler = std::function<bool(const QKeyEvent&)>;

    explicit ExplorationChartContainerView(QWidget* parent = nullptr);

    void setWheelHandler(WheelHandler handler) { m_wheelHandler = std::move(handler); }
    void setKeyHandler(KeyHandler handler) { m_keyHandler = std::move(handler); }
    // The chart view, below every layer; it fills the container but for the
    // gutter's strip.
    void setChartView(QWidget* view);
    // The readout's strip beside the chart view; laid out again whenever
    // its edge or inset changes or it is shown or hidden.
    void setInteractionGutter(ExplorationInteractionGutterView* gutter);
    // Adds a view on top of those already there, filling the container.
    void addLayer(QWidget* view);
    // The chart view's frame as laid out now.
    [[nodiscard]] QRect chartFrame() const;
    // A small view kept 8 inside the chart view's top right corner, above the
    // layers; placed again on every layout and by placeCornerViews.
    void addCornerView(QWidget* view);
    void placeCornerViews();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void layOut();

    WheelHandler m_wheelHandler;
    KeyHandler m_keyHandler;
    QPointer<QWidget> m_chartView;
    QPointer<ExplorationInteractionGutterView> m_gutter;
    QList<QWidget*> m_layers;
    QList<QWidget*> m_cornerViews;
    // Over everything, shown while the container has the keyboard.
    FocusRingOverlay* m_focusRing = nullptr;
};

} // namespace vorn
