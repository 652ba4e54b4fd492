/*
 * Stacks the chart view, an optional gutter strip, full-size layers, corner views and the focus
 * ring in one widget. layOut splits the area between gutter and chart, then has placeCornerViews
 * set the corner views against the new chart frame and put the ring back. Wheel and key events go
 * first to the installed handlers, and on to QWidget if those decline.
 */
#include "VornTrevani/ExplorationViews/ExplorationChartContainerView.h"

#include "VornTrevani/ExplorationViews/ExplorationInteractionGutterView.h"

#include "VornTrevani/ControlsViews/KeyboardHelp.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QLineEdit>
#include <QResizeEvent>
#include <QTextEdit>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace vorn {

ExplorationChartContainerView::ExplorationChartContainerView(QWidget* parent)
    : QWidget(parent)
    , m_focusRing(new FocusRingOverlay(this))
{
    // The chart view and the layers cover the container: its focus shows
    // above them.
    m_focusRing->setObjectName(QStringLiteral("ExplorationChartFocusRing"));
    setObjectName(QStringLiteral("ExplorationChartContainer"));
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(tr("Chart"));
}

void ExplorationChartContainerView::setChartView(QWidget* view)
{
    view->setParent(this);
    // Kept at the bottom of the stack, so siblings added earlier stay above it.
    view->lower();
    m_chartView = view;
    layOut();
}

void ExplorationChartContainerView::setInteractionGutter(ExplorationInteractionGutterView* gutter)
{
    gutter->setParent(this);
    m_gutter = gutter;
    gutter->installEventFilter(this);
    connect(gutter, &ExplorationInteractionGutterView::placementChanged, this, &ExplorationChartContainerView::layOut);
    layOut();
}

QRect ExplorationChartContainerView::chartFrame() const
{
    // Until a chart view is set, the whole container stands in for its frame.
    return m_chartView ? m_chartView->geometry() : rect();
}

// With 800 by 600 and a strip extent of 30.2, the extent rounds up to 31. On the right edge the
// strip is 31 wide at x 769 and the chart gets width 769; otherwise the strip lies along the top
// and the chart keeps the 569 below it.
void ExplorationChartContainerView::layOut()
{
    QRect chart = rect();
    if (m_gutter) {
        const bool right = m_gutter->edge() == ExplorationGutterEdge::right;
        // isVisibleTo answers for the gutter even while the container itself is still hidden. A
        // hidden gutter takes no room.
        int extent = m_gutter->isVisibleTo(this) ? int(std::ceil(std::max(0.0, m_gutter->stripExtent()))) : 0;
        extent = std::min(extent, right ? width() : height());
        QRect strip;
        if (extent > 0 && right) {
            strip = QRect(width() - extent, 0, extent, height());
            chart.setWidth(width() - extent);
        } else if (extent > 0) {
            strip = QRect(0, 0, width(), extent);
            chart.setTop(extent);
        }
        m_gutter->setGeometry(strip);
        // The gutter gets the chart's frame in its own coordinates; in the example above that
        // frame starts at x -769.
        m_gutter->setChartFrame(QRectF(chart.translated(-strip.topLeft())));
    }
    if (m_chartView)
        m_chartView->setGeometry(chart);
    // Layers cover the gutter's strip too, not just the chart.
    for (QWidget* layer : m_layers)
        layer->setGeometry(rect());
    placeCornerViews(); // the ring goes back on top there
}

bool ExplorationChartContainerView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_gutter && (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent))
        layOut();
    return QWidget::eventFilter(watched, event);
}

void ExplorationChartContainerView::addLayer(QWidget* view)
{
    view->setParent(this);
    view->setGeometry(rect());
    view->raise();
    m_layers.append(view);
    m_focusRing->place();
}

void ExplorationChartContainerView::addCornerView(QWidget* view)
{
    view->setParent(this);
    m_cornerViews.append(view);
    placeCornerViews();
}

void ExplorationChartContainerView::placeCornerViews()
{
    // In the chart's top trailing corner (the loading card stands in the
    // middle, clear of it).
    constexpr int inset = 8;
    const QRect chart = chartFrame();
    for (QWidget* view : m_cornerViews) {
        view->adjustSize();
        // QRect's right() is the last column inside, hence the 1. A chart 769 wide from x 0 puts a
        // view 40 wide at 721, which leaves 8 free.
        view->move(chart.right() + 1 - view->width() - inset, chart.top() + inset);
        view->raise();
    }
    m_focusRing->place();
}

void ExplorationChartContainerView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOut();
}

void ExplorationChartContainerView::wheelEvent(QWheelEvent* event)
{
    // A handler that returns false leaves the event to the base class.
    if (m_wheelHandler && m_wheelHandler(*event)) {
        event->accept();
        return;
    }
    QWidget::wheelEvent(event);
}

void ExplorationChartContainerView::keyPressEvent(QKeyEvent* event)
{
    // Keys being typed into a text field never reach the handler.
    QWidget* focus = QApplication::focusWidget();
    const bool editingText = qobject_cast<QLineEdit*>(focus) || qobject_cast<QTextEdit*>(focus);
    if (m_keyHandler && isVisible() && !editingText && m_keyHandler(*event)) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace vorn
