#include "VornTrevani/ExplorationViews/ExplorationChartContainerView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QResizeEvent>
#include <QTextEdit>
#include <QWheelEvent>

namespace vorn {

ExplorationChartContainerView::ExplorationChartContainerView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ExplorationChartContainer"));
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(tr("Chart"));
}

void ExplorationChartContainerView::addLayer(QWidget* view)
{
    view->setParent(this);
    view->setGeometry(rect());
    view->raise();
    m_layers.append(view);
}

void ExplorationChartContainerView::addCornerView(QWidget* view)
{
    view->setParent(this);
    m_cornerViews.append(view);
    placeCornerViews();
}

void ExplorationChartContainerView::placeCornerViews()
{
    constexpr int inset = 12;
    constexpr int top = 24; // below the loading indicator
    for (QWidget* view : m_cornerViews) {
        view->adjustSize();
        view->move(width() - view->width() - inset, top);
        view->raise();
    }
}

void ExplorationChartContainerView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    for (QWidget* layer : m_layers)
        layer->setGeometry(rect());
    placeCornerViews();
}

void ExplorationChartContainerView::wheelEvent(QWheelEvent* event)
{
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
