/*
 * Tells whether the caller is on the Qt application's thread, and queues work for the thread of a
 * given object, by default the application's.
 */
#include "VornTrevani/App/MainThread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <QtGlobal>

namespace vorn {

bool isMainThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void postToMain(std::function<void()> work)
{
    postToMain(QCoreApplication::instance(), std::move(work));
}

void postToMain(QObject* context, std::function<void()> work)
{
    if (!QCoreApplication::instance() || !context) {
        qWarning("postToMain: no application or context; work dropped");
        return;
    }
    // Queued even from the context's own thread, so the work waits for the event loop.
    QMetaObject::invokeMethod(context, std::move(work), Qt::QueuedConnection);
}

} // namespace vorn
