#pragma once
// The application's notification centre: components that hold no references
// to each other post named notifications with a payload map, and observers
// registered for a name receive them.
//
// Threads: observers are added, removed and called on the main thread (the
// centre's thread). post() may be called from any thread: on the main thread
// it delivers at once, before returning, to the observers registered at that
// moment; from another thread it queues the delivery to the main thread.
// Handlers may post, add or remove observers (themselves included) while
// being called; an observer removed during a delivery is not called later in it.

#include "VornTrevani/Platform/Notification.h"
#include "VornTrevani/Platform/NotificationName.h"

#include <QObject>
#include <QPointer>
#include <QVariantMap>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace vorn {

class NotificationCenter : public QObject {
    Q_OBJECT

public:
    using Handler = std::function<void(const Notification&)>;
    using ObserverId = uint64_t;

    explicit NotificationCenter(QObject* parent = nullptr);
    ~NotificationCenter() override;

    // The process-wide centre, made on first use on the main thread's side
    // and never released.
    static NotificationCenter& shared();

    void post(const NotificationName& name, QObject* object = nullptr, QVariantMap userInfo = {});

    // Calls `handler` for every notification posted under `name` (compared
    // exactly) while `context` lives; with a `sender`, only for notifications
    // whose object is that sender. A null context means "until removed".
    // Main thread only.
    ObserverId addObserver(const NotificationName& name, const QObject* context, Handler handler,
                           const QObject* sender = nullptr);
    void removeObserver(ObserverId id);
    void removeObservers(const QObject* context);

private:
    struct Observer {
        NotificationName name;
        bool hasContext = false;
        QPointer<const QObject> context;
        bool hasSender = false;
        QPointer<const QObject> sender;
        Handler handler;
    };

    void deliver(const Notification& notification);

    std::map<ObserverId, std::shared_ptr<Observer>> m_observers;
    ObserverId m_nextId = 1;
};

} // namespace vorn
