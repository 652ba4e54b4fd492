/*
 * Delivers named notifications to registered observers on the thread the center lives in. A post
 * from that thread runs the handlers before it returns, while one from another thread is queued.
 * The observer table has no lock, so observers must be added and removed on the center's thread as
 * well.
 */
#include "VornTrevani/Platform/NotificationCenter.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <vector>

namespace vorn {

NotificationCenter::NotificationCenter(QObject* parent)
    : QObject(parent)
{
}

NotificationCenter::~NotificationCenter() = default;

NotificationCenter& NotificationCenter::shared()
{
    // Never released: posts may come until the process ends.
    static NotificationCenter* const center = [] {
        // Made without a parent, because moveToThread refuses an object that has one.
        auto* made = new NotificationCenter;
        // Made wherever first asked for; it belongs to the main thread.
        if (auto* app = QCoreApplication::instance(); app && made->thread() != app->thread())
            made->moveToThread(app->thread());
        return made;
    }();
    return *center;
}

void NotificationCenter::post(const NotificationName& name, QObject* object, QVariantMap userInfo)
{
    Notification notification{name, object, std::move(userInfo)};
    if (QThread::currentThread() == thread()) {
        deliver(notification);
        return;
    }
    QMetaObject::invokeMethod(
        this, [this, notification = std::move(notification)] { deliver(notification); },
        Qt::QueuedConnection);
}

NotificationCenter::ObserverId NotificationCenter::addObserver(const NotificationName& name,
                                                               const QObject* context, Handler handler,
                                                               const QObject* sender)
{
    // The two flags record that a context or sender was given, since a pointer that has become
    // null no longer shows it.
    auto observer = std::make_shared<Observer>(Observer{
        name, context != nullptr, context, sender != nullptr, sender, std::move(handler)});
    const ObserverId id = m_nextId++;
    m_observers.emplace(id, std::move(observer));
    return id;
}

void NotificationCenter::removeObserver(ObserverId id) { m_observers.erase(id); }

void NotificationCenter::removeObservers(const QObject* context)
{
    // An observer added without a context is not matched here, even when the argument is null.
    std::erase_if(m_observers, [context](const auto& entry) {
        return entry.second->hasContext && entry.second->context == context;
    });
}

void NotificationCenter::deliver(const Notification& notification)
{
    // Observers whose context is gone are pruned here rather than through a
    // destroyed() connection per context.
    std::erase_if(m_observers,
                  [](const auto& entry) { return entry.second->hasContext && !entry.second->context; });

    // Handlers may add or remove observers, which would upset a walk over m_observers, so the
    // matches are collected first. The shared pointers keep an observer alive while its own
    // handler removes it. An observer added by a handler is not called for this notification.
    std::vector<std::pair<ObserverId, std::shared_ptr<Observer>>> matching;
    for (const auto& [id, observer] : m_observers) {
        if (!(observer->name == notification.name))
            continue;
        // Once its sender is destroyed, an observer bound to it matches nothing; without the null
        // check it would match notifications posted with no object.
        if (observer->hasSender && (!observer->sender || observer->sender != notification.object))
            continue;
        matching.emplace_back(id, observer);
    }
    for (const auto& [id, observer] : matching) {
        // A handler may have removed this observer, or destroyed its context.
        if (!m_observers.contains(id) || (observer->hasContext && !observer->context))
            continue;
        if (observer->handler)
            observer->handler(notification);
    }
}

} // namespace vorn
