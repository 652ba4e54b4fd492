#pragma once
// The chart's place in an exploration tab: the chart view with its
// overlays stacked over it (each fills the container). The owner may see
// wheel events and keys first: a handler answering true keeps the event.
//
// Main thread only.

#include <QWidget>

#include <functional>

namespace vorn {

class ExplorationChartContainerView final : public QWidget {
    Q_OBJECT

public:
    using WheelHandler = std::function<bool(const QWheelEvent&)>;
    using KeyHandler = std::function<bool(const QKeyEvent&)>;

    explicit ExplorationChartContainerView(QWidget* parent = nullptr);

    void setWheelHandler(WheelHandler handler) { m_wheelHandler = std::move(handler); }
    void setKeyHandler(KeyHandler handler) { m_keyHandler = std::move(handler); }
    // Adds a view on top of those already there, filling the container.
    void addLayer(QWidget* view);
    // A small view kept at the top right corner, above the layers; placed
    // again on every resize and by placeCornerViews.
    void addCornerView(QWidget* view);
    void placeCornerViews();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    WheelHandler m_wheelHandler;
    KeyHandler m_keyHandler;
    QList<QWidget*> m_layers;
    QList<QWidget*> m_cornerViews;
};

} // namespace vorn
