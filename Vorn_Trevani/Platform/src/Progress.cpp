/*
 * Tracks completed units in a tree of progress nodes. Changes travel upward: didChange calls a
 * node's observers and then has its parent do the same. Cancellation travels downward from a node
 * to its children. A parent owns its children, while a child refers back weakly, so the two do not
 * keep each other alive.
 */
#include "VornTrevani/Platform/Progress.h"

#include "PlatformLogging.h"

#include <QtGlobal>

#include <algorithm>

namespace vorn {

// Locking: a progress locks only its own mutex and never calls into another
// progress (child, parent, observer) while holding it, so the tree cannot
// deadlock whichever threads change which nodes.

Progress::Ptr Progress::create(int64_t totalUnitCount, bool cancellable)
{
    return Ptr(new Progress(totalUnitCount, cancellable));
}

Progress::Progress(int64_t totalUnitCount, bool cancellable)
    : m_total(totalUnitCount)
    , m_cancellable(cancellable)
{
}

Progress::~Progress() = default;

int64_t Progress::totalUnitCount() const
{
    std::lock_guard lock(m_mutex);
    return m_total;
}

void Progress::setTotalUnitCount(int64_t count)
{
    {
        std::lock_guard lock(m_mutex);
        m_total = count;
    }
    // Called after the lock is released, because didChange takes m_mutex again.
    didChange();
}

int64_t Progress::completedUnitCount() const
{
    std::lock_guard lock(m_mutex);
    return m_completed;
}

void Progress::setCompletedUnitCount(int64_t count)
{
    {
        std::lock_guard lock(m_mutex);
        m_completed = count;
    }
    didChange();
}

void Progress::addCompletedUnitCount(int64_t delta)
{
    {
        std::lock_guard lock(m_mutex);
        m_completed += delta;
    }
    didChange();
}

double Progress::fractionCompleted() const
{
    int64_t total = 0;
    double done = 0;
    std::vector<Child> children;
    {
        std::lock_guard lock(m_mutex);
        total = m_total;
        done = double(m_completed);
        children = m_children;
    }
    // Covers an unknown total as well as zero, which could not be divided by.
    if (total <= 0)
        return 0.0;
    // Each child adds its pending units scaled by its own fraction. With a total of 10, 2
    // completed and a half-done child worth 4 units, done is 2 + 0.5 * 4 = 4 and the result is
    // 0.4.
    for (const Child& child : children)
        done += child.progress->fractionCompleted() * double(child.pendingUnitCount);
    return std::clamp(done / double(total), 0.0, 1.0);
}

bool Progress::isFinished() const
{
    std::lock_guard lock(m_mutex);
    // Only units credited to this node count. Those of a child still in the tree are left out
    // until it finishes, and a total of 0 does not count as finished.
    return m_total > 0 && m_completed >= m_total;
}

bool Progress::isIndeterminate() const
{
    std::lock_guard lock(m_mutex);
    // 0 of 0 is indeterminate, but 3 of 0 is not.
    return m_total < 0 || m_completed < 0 || (m_total == 0 && m_completed == 0);
}

bool Progress::isCancellable() const
{
    std::lock_guard lock(m_mutex);
    return m_cancellable;
}

void Progress::setCancellable(bool cancellable)
{
    std::lock_guard lock(m_mutex);
    m_cancellable = cancellable;
}

bool Progress::isCancelled() const
{
    std::lock_guard lock(m_mutex);
    return m_cancelled;
}

void Progress::cancel()
{
    std::function<void()> handler;
    std::vector<Child> children;
    {
        std::lock_guard lock(m_mutex);
        // A repeated call stops here, so the handler and the walk over the children run once.
        if (m_cancelled)
            return;
        m_cancelled = true;
        // Taken out under the lock and called after it, so the handler may use this progress
        // freely. Its captures are released when this call ends.
        handler = std::move(m_cancellationHandler);
        m_cancellationHandler = nullptr;
        children = m_children;
    }
    if (handler)
        handler();
    for (const Child& child : children)
        child.progress->cancel();
    didChange();
}

void Progress::setCancellationHandler(std::function<void()> handler)
{
    {
        std::lock_guard lock(m_mutex);
        // Once cancelled, a new handler is not stored but runs at once on the calling thread, so
        // one set too late is not missed.
        if (!m_cancelled) {
            m_cancellationHandler = std::move(handler);
            return;
        }
    }
    if (handler)
        handler();
}

void Progress::addChild(const Ptr& child, int64_t pendingUnitCount)
{
    if (!child || child.get() == this)
        return;
    {
        // The child is claimed under its own lock, so two threads adding it to different parents
        // cannot both succeed. The claim stays after a finished child has left the tree, so it
        // cannot be added again.
        std::lock_guard childLock(child->m_mutex);
        if (child->m_hasParent) {
            qCWarning(lcPlatform, "Progress::addChild: the child already has a parent");
            return;
        }
        child->m_hasParent = true;
        child->m_parent = weak_from_this();
    }
    // A child that is already finished is credited at once and not listed, since it may never
    // report another change.
    const bool childFinished = child->isFinished();
    bool cancelled = false;
    {
        std::lock_guard lock(m_mutex);
        // Read in the same locked step that lists the child. A concurrent cancel() therefore
        // either finds the child in the list or has set the flag seen here.
        cancelled = m_cancelled;
        if (childFinished)
            m_completed += pendingUnitCount;
        else
            m_children.push_back({child, pendingUnitCount});
    }
    if (cancelled)
        child->cancel();
    didChange();
}

Progress::Ptr Progress::makeChild(int64_t totalUnitCount, int64_t pendingUnitCount)
{
    Ptr child = create(totalUnitCount);
    addChild(child, pendingUnitCount);
    return child;
}

Progress::ObserverId Progress::observe(std::function<void()> observer)
{
    std::lock_guard lock(m_mutex);
    const ObserverId id = m_nextObserverId++;
    // Shared so that didChange can call observers without the lock. An observer removed from
    // another thread may therefore still get a call already under way.
    m_observers.emplace(id, std::make_shared<std::function<void()>>(std::move(observer)));
    return id;
}

void Progress::removeObserver(ObserverId id)
{
    std::lock_guard lock(m_mutex);
    m_observers.erase(id);
}

void Progress::childDidChange(const Progress* child, bool childFinished)
{
    {
        std::lock_guard lock(m_mutex);
        if (childFinished) {
            // A finished child leaves the tree: its units now count as done here.
            const auto it = std::find_if(m_children.begin(), m_children.end(),
                                         [child](const Child& c) { return c.progress.get() == child; });
            // Erasing the entry as its units are added credits them only once: with 2 completed, a
            // child worth 4 brings the count to 6, and later reports from it find no entry.
            if (it != m_children.end()) {
                m_completed += it->pendingUnitCount;
                m_children.erase(it);
            }
        }
    }
    didChange();
}

void Progress::didChange()
{
    std::vector<std::shared_ptr<std::function<void()>>> observers;
    Ptr parent;
    {
        std::lock_guard lock(m_mutex);
        observers.reserve(m_observers.size());
        for (const auto& entry : m_observers)
            observers.push_back(entry.second);
        parent = m_parent.lock();
    }
    for (const auto& observer : observers)
        (*observer)();
    // Sent after this node's own observers have run, and with no lock held. The parent then
    // repeats the same steps, up to the root.
    if (parent)
        parent->childDidChange(this, isFinished());
}

} // namespace vorn
