#include "VornEditor/Views/PanelDismissal.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QTimer>

namespace vorn::editor {

PanelDismissal::PanelDismissal(QWidget& panel, std::function<void()> dismiss, QObject* parent)
    : QObject(parent)
    , m_panel(&panel)
    , m_dismiss(std::move(dismiss))
{
}

PanelDismissal::~PanelDismissal()
{
    stop();
}

void PanelDismissal::start()
{
    if (m_watching)
        return;
    m_watching = true;
    qApp->installEventFilter(this);
}

void PanelDismissal::stop()
{
    if (!m_watching)
        return;
    m_watching = false;
    if (qApp)
        qApp->removeEventFilter(this);
}

bool PanelDismissal::isInside(QObject* target) const
{
    for (QObject* object = target; object; object = object->parent()) {
        if (object == m_panel)
            return true;
        for (const QPointer<QWidget>& insider : m_insiders) {
            if (insider && object == insider)
                return true;
        }
        // A window's children belong to it; stop at other top-levels.
        if (auto* widget = qobject_cast<QWidget*>(object); widget && widget->isWindow())
            return widget == m_panel;
    }
    return false;
}

QObject* PanelDismissal::receiver(QObject* watched, QEvent* event)
{
    // The widget under the pointer: an event may be seen at its window before
    // it reaches the child it is for.
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget)
        return watched;
    QPointF global;
    if (event->type() == QEvent::Wheel)
        global = static_cast<QWheelEvent*>(event)->globalPosition();
    else
        global = static_cast<QMouseEvent*>(event)->globalPosition();
    QWidget* window = widget->window();
    QWidget* deepest = window->childAt(window->mapFromGlobal(global.toPoint()));
    return deepest ? deepest : widget;
}

void PanelDismissal::dismissLater()
{

    // After the event has reached its target.
    QTimer::singleShot(0, this, [this] {
        if (m_watching && m_dismiss)
            m_dismiss();
    });
}

bool PanelDismissal::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        if (!watched->isWidgetType() || event == m_judged)
            break;
        m_judged = event;
        QTimer::singleShot(0, this, [this] { m_judged = nullptr; });
        if (!isInside(receiver(watched, event)))
            dismissLater();
        break;
    case QEvent::ApplicationDeactivate:
        dismissLater();
        break;
    case QEvent::WindowDeactivate:
        // The panel itself becoming active (a platform that activates every
        // new window) is not the user turning away.
        if (watched == m_ownerWindow && QApplication::activeWindow() != m_panel)
            dismissLater();
        break;
    case QEvent::WindowActivate:
        // The panel never keeps the keyboard: activation goes back to its owner.
        if (watched == m_panel && m_ownerWindow) {
            QPointer<QWidget> owner = m_ownerWindow;
            QTimer::singleShot(0, this, [owner] {
                if (owner)
                    owner->activateWindow();
            });
        }
        break;
    default:
        break;
    }
    return false;
}

} // namespace vorn::editor
