#include "VornTrevani/Platform/BackgroundPool.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

namespace vorn {

QThreadPool& backgroundPool()
{
    // Made on first use; as Qt does for its global pool, the application
    // waits for the work still running when it ends, before what that work
    // uses goes.
    static QThreadPool* pool = [] {
        auto* made = new QThreadPool;
        made->setObjectName(QStringLiteral("com.vorntrevani.background"));
        made->setMaxThreadCount(QThread::idealThreadCount());
        qAddPostRoutine([] { pool->waitForDone(); });
        return made;
    }();
    return *pool;
}

} // namespace vorn
