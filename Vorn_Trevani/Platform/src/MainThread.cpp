/*
 * Queues work for the main thread, the one the QCoreApplication lives in, and lets handlers be
 * tied to the lifetime of a context object.
 */
#include "VornTrevani/Platform/MainThread.h"

#include "PlatformLogging.h"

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
        qCWarning(lcPlatform, "postToMain: no application or context; work dropped");
        return;
    }
    // Queued even when the caller is already on the context's thread, so the work does not run
    // inside the call to postToMain.
    QMetaObject::invokeMethod(context, std::move(work), Qt::QueuedConnection);
}

MainThreadHandler::MainThreadHandler(QObject* context, std::function<void()> handler)
    : m_hasContext(context != nullptr)
    , m_context(context)
    , m_handler(std::move(handler))
{
}

void MainThreadHandler::post() &&
{
    postToMain([hasContext = m_hasContext, context = std::move(m_context), handler = std::move(m_handler)] {
        // A null context alone is ambiguous: none was given, or it has been destroyed since. The
        // flag tells these apart, so only the second case drops the handler.
        if (hasContext && !context)
            return;
        if (handler)
            handler();
    });
}

void MainThreadHandlers::post() &&
{
    for (MainThreadHandler& handler : m_handlers)
        std::move(handler).post();
    m_handlers.clear();
}

} // namespace vorn
