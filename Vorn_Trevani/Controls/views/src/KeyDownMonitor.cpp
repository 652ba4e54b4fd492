#include "VornTrevani/ControlsViews/KeyDownMonitor.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace vorn {

KeyDownMonitor::KeyDownMonitor(Qt::Key key, int throttleMs, std::function<void()> action, QObject* parent)
    : QObject(parent)
    , m_key(key)
    , m_action(std::move(action))
{
    m_interval.setSingleShot(true);
    m_interval.setInterval(throttleMs);
    connect(&m_interval, &QTimer::timeout, this, [this] {
        if (m_pending) {
            m_pending = false;
            act();
        }
    });
    if (QCoreApplication* application = QCoreApplication::instance())
        application->installEventFilter(this);
}

KeyDownMonitor::~KeyDownMonitor()
{
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

bool KeyDownMonitor::eventFilter(QObject* watched, QEvent* event)
{
    // One press reaches the application's filter once per receiver it is
    // offered to (a shortcut override, then the key press itself, then its
    // parents when ignored); only the key press delivered to a window counts.
    if (event->type() == QEvent::KeyPress && watched->isWindowType()) {
        if (static_cast<QKeyEvent*>(event)->key() == m_key) {
            if (m_interval.isActive())
                m_pending = true;
            else
                act();
        }
    }
    return false;
}

void KeyDownMonitor::act()
{
    m_interval.start();
    if (m_action)
        m_action();
}

} // namespace vorn
