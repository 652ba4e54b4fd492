/*
 * Keeps one list entry for each live Task: the constructor inserts it, the destructor erases it,
 * and the Task reaches it through a stored iterator, which std::list keeps valid while other
 * entries come and go. The cancel methods all end in cancelLocked(), which marks matching entries
 * and interrupts their connections but removes none. Tasks hold a reference to the registry and
 * lock its mutex even when destroyed, so the registry must outlive them.
 */
#include "TaskRegistry.h"

#include <algorithm>

namespace cvorn {

TaskRegistry::Task::Task(TaskRegistry& registry, std::string frameId, Kind kind)
    : m_registry(registry)
{
    std::lock_guard lock(registry.m_mutex);
    Entry entry;
    if (kind == Kind::preview) {
        const auto cancelled = std::find(registry.m_cancelledCalls.begin(), registry.m_cancelledCalls.end(), frameId);
        if (cancelled != registry.m_cancelledCalls.end()) {
            // A remembered cancel is used up by the first preview that registers with its id; a
            // later one with the same id starts uncancelled.
            registry.m_cancelledCalls.erase(cancelled);
            entry.cancelled = true;
            entry.flag->store(true);
        }
    }
    entry.frameId = std::move(frameId);
    entry.kind = kind;
    m_entry = registry.m_entries.insert(registry.m_entries.end(), std::move(entry));
}

TaskRegistry::Task::~Task()
{
    std::lock_guard lock(m_registry.m_mutex);
    m_registry.m_entries.erase(m_entry);
}

void TaskRegistry::Task::attach(const DuckConnection* connection)
{
    std::lock_guard lock(m_registry.m_mutex);
    m_entry->connection = connection;
    // A cancel that came before this found no connection to interrupt, so the interrupt is made up
    // for here.
    if (connection && m_entry->cancelled)
        connection->interrupt();
}

void TaskRegistry::Task::attachBeside(const DuckConnection* connection)
{
    std::lock_guard lock(m_registry.m_mutex);
    m_entry->besideConnections.push_back(connection);
    if (m_entry->cancelled)
        connection->interrupt();
}

void TaskRegistry::Task::detachBeside(const DuckConnection* connection)
{
    std::lock_guard lock(m_registry.m_mutex);
    std::erase(m_entry->besideConnections, connection);
}

bool TaskRegistry::Task::isCancelled() const
{
    std::lock_guard lock(m_registry.m_mutex);
    return m_entry->cancelled;
}

Cancellation TaskRegistry::Task::cancellation() const
{
    std::lock_guard lock(m_registry.m_mutex);
    return Cancellation(m_entry->flag);
}

int64_t TaskRegistry::activeCount() const
{
    std::lock_guard lock(m_mutex);
    // Cancelled tasks count too, until they are destroyed.
    return static_cast<int64_t>(m_entries.size());
}

void TaskRegistry::cancelAll()
{
    cancelWhere([](const Entry&) { return true; });
}

void TaskRegistry::cancelFrame(const std::string& frameId, Kind kind)
{
    cancelWhere([&](const Entry& entry) { return entry.frameId == frameId && entry.kind == kind; });
}

void TaskRegistry::cancelCall(const std::string& callId)
{
    // One lock: a call that registers between the marking and the check
    // would be neither marked nor remembered.
    std::lock_guard lock(m_mutex);
    const bool running
        = cancelLocked([&](const Entry& entry) { return entry.frameId == callId && entry.kind == Kind::preview; });
    // A repeated cancel must not store its id twice, as a task erases just one copy.
    if (running || std::find(m_cancelledCalls.begin(), m_cancelledCalls.end(), callId) != m_cancelledCalls.end())
        return;
    m_cancelledCalls.push_back(callId);
    // The 257th id pushes out the oldest, whose call would then run if it still registers.
    if (m_cancelledCalls.size() > maximumCancelledCalls)
        m_cancelledCalls.pop_front();
}

void TaskRegistry::cancelWhere(const std::function<bool(const Entry&)>& matches)
{
    std::lock_guard lock(m_mutex);
    cancelLocked(matches);
}

bool TaskRegistry::cancelLocked(const std::function<bool(const Entry&)>& matches)
{
    bool matched = false;
    for (Entry& entry : m_entries) {
        if (!matches(entry))
            continue;
        // Entries cancelled earlier match again, so cancelCall() doesn't remember the id of a call
        // still winding down.
        matched = true;
        entry.cancelled = true;
        entry.flag->store(true);
        if (entry.connection)
            entry.connection->interrupt();
        for (const DuckConnection* beside : entry.besideConnections)
            beside->interrupt();
    }
    return matched;
}

} // namespace cvorn
