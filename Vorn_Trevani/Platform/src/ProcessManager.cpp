/*
 * Lets a new process supersede the one before: beginning it replaces the current id and cancels
 * the work item last given to run().
 */
#include "VornTrevani/Platform/ProcessManager.h"

namespace vorn {

Uuid ProcessManager::beginProcess()
{
    WorkItem::Ptr previous;
    Uuid id = Uuid::random();
    {
        std::lock_guard lock(m_mutex);
        m_processId = id;
        previous = m_currentWorkItem;
    }
    // Done outside the lock, so the item's mutex is not taken while m_mutex is held.
    if (previous)
        previous->cancel();
    return id;
}

void ProcessManager::run(const WorkItem::Ptr& item, QThreadPool* pool)
{
    if (!item)
        return;
    {
        std::lock_guard lock(m_mutex);
        m_currentWorkItem = item;
    }
    item->start(pool);
}

bool ProcessManager::isCurrent(const Uuid& id) const
{
    std::lock_guard lock(m_mutex);
    return m_processId && *m_processId == id;
}

} // namespace vorn
