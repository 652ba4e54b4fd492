/*
 * Runs a function at most once, on a pool or on the calling thread, then wakes waiters and posts
 * completion handlers to the main thread. start() and perform() compete through claim(), and the
 * first one wins. Cancelling only sets a flag, which running work has to check for itself.
 */
#include "VornTrevani/Platform/WorkItem.h"

#include "VornTrevani/Platform/MainThread.h"
#include "VornTrevani/Platform/BackgroundPool.h"

#include <QThreadPool>

namespace vorn {

WorkItem::Ptr WorkItem::create(std::function<void(const WorkItem&)> work)
{
    return Ptr(new WorkItem(std::move(work)));
}

WorkItem::WorkItem(std::function<void(const WorkItem&)> work)
    : m_work(std::move(work))
{
}

bool WorkItem::claim()
{
    std::lock_guard lock(m_mutex);
    if (m_started)
        return false;
    m_started = true;
    return true;
}

void WorkItem::start(QThreadPool* pool)
{
    if (!claim())
        return;
    if (!pool)
        pool = &backgroundPool();
    pool->start([self = shared_from_this()] { self->run(); });
}

void WorkItem::perform()
{
    if (claim())
        run();
}

void WorkItem::run()
{
    bool skip = false;
    {
        std::lock_guard lock(m_mutex);
        skip = m_cancelled;
    }
    // A cancelled item skips its work but still finishes below, so waiters wake and completion
    // handlers are posted.
    if (!skip && m_work)
        m_work(*this);

    MainThreadHandlers completions;
    {
        std::lock_guard lock(m_mutex);
        // Set in the same locked step that takes the completions, so a handler passed to notify()
        // is either taken here or posted by notify() itself.
        m_finished = true;
        completions = m_completions.takeAll();
        // The work may capture objects that must not outlive the run.
        m_work = nullptr;
    }
    m_ended.notify_all();
    std::move(completions).post();
}

void WorkItem::cancel()
{
    std::lock_guard lock(m_mutex);
    m_cancelled = true;
}

bool WorkItem::isCancelled() const
{
    std::lock_guard lock(m_mutex);
    return m_cancelled;
}

bool WorkItem::isFinished() const
{
    std::lock_guard lock(m_mutex);
    return m_finished;
}

void WorkItem::wait() const
{
    std::unique_lock lock(m_mutex);
    // An item that nobody starts does not finish, so this blocks until it is started and has run;
    // cancel() alone does not end the wait.
    m_ended.wait(lock, [this] { return m_finished; });
}

void WorkItem::notify(QObject* context, std::function<void()> handler)
{
    MainThreadHandler completion(context, std::move(handler));
    {
        std::lock_guard lock(m_mutex);
        if (!m_finished) {
            m_completions.add(std::move(completion));
            return;
        }
    }
    std::move(completion).post();
}

} // namespace vorn
