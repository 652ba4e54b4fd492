/*
 * Counts outstanding work, and lets callers block until the count reaches zero or have a handler
 * posted to the main thread then. run() pairs enter() and leave() around a pool task.
 */
#include "VornTrevani/Platform/WorkGroup.h"

#include "VornTrevani/Platform/MainThread.h"
#include "VornTrevani/Platform/BackgroundPool.h"

#include <QThreadPool>
#include <QtGlobal>

namespace vorn {

WorkGroup::Ptr WorkGroup::create() { return Ptr(new WorkGroup); }

void WorkGroup::enter()
{
    std::lock_guard lock(m_mutex);
    ++m_outstanding;
}

void WorkGroup::leave()
{
    MainThreadHandlers waiters;
    {
        std::lock_guard lock(m_mutex);
        if (m_outstanding == 0) {
            qCritical("WorkGroup::leave without a matching enter; ignored");
            return;
        }
        if (--m_outstanding > 0)
            return;
        // Taken in the same locked step in which the count reaches zero, so a concurrent notify()
        // either is among these waiters or sees zero and posts its handler itself.
        waiters = m_waiters.takeAll();
    }
    m_drained.notify_all();
    std::move(waiters).post();
}

int WorkGroup::outstanding() const
{
    std::lock_guard lock(m_mutex);
    return m_outstanding;
}

void WorkGroup::run(std::function<void()> work, QThreadPool* pool)
{
    // Entered before the task is queued, so a wait() right after run() cannot find the count still
    // at zero.
    enter();
    if (!pool)
        pool = &backgroundPool();
    // The captured self keeps the group alive until the task has left it.
    pool->start([self = shared_from_this(), work = std::move(work)] {
        if (work)
            work();
        self->leave();
    });
}

void WorkGroup::wait() const
{
    std::unique_lock lock(m_mutex);
    m_drained.wait(lock, [this] { return m_outstanding == 0; });
}

bool WorkGroup::waitFor(std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(m_mutex);
    // False means the time ran out with work still outstanding.
    return m_drained.wait_for(lock, timeout, [this] { return m_outstanding == 0; });
}

void WorkGroup::notify(QObject* context, std::function<void()> handler)
{
    MainThreadHandler waiter(context, std::move(handler));
    {
        std::lock_guard lock(m_mutex);
        if (m_outstanding > 0) {
            m_waiters.add(std::move(waiter));
            return;
        }
    }
    std::move(waiter).post();
}

} // namespace vorn
