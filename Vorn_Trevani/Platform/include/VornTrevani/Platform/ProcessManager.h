#pragma once
// Runs one owner's background work so that only the newest request counts.
// Each request begins a process: it gets a fresh identifier and cancels the
// previous request's work item if that has not started yet. Work already
// running goes on; it asks isCurrent() with its identifier before it
// publishes anything, and a superseded result is dropped.
//
// Calling order: beginProcess() on the main thread, make a WorkItem whose
// work captures the identifier, run() it. isCurrent() from any thread.
//
// Thread-safe (one mutex, held only for the field accesses). Held by
// std::shared_ptr; lives as long as its owner (a frame or its controller).

#include "VornTrevani/Platform/WorkItem.h"

#include <VornCore/Foundation/Uuid.h>

#include <mutex>
#include <optional>

class QThreadPool;

namespace vorn {

class ProcessManager {
public:
    ProcessManager() = default;
    ProcessManager(const ProcessManager&) = delete;
    ProcessManager& operator=(const ProcessManager&) = delete;

    // A new identifier, now the current one; the work item last handed to
    // run() is cancelled (it stays stored; a running one is not interrupted).
    Uuid beginProcess();
    // Stores `item` as the current work item, then starts it on `pool` (the
    // global pool when null) outside the lock.
    void run(const WorkItem::Ptr& item, QThreadPool* pool = nullptr);
    // `id` is the newest process. False before the first process; after a
    // job ends its identifier stays current until the next beginProcess().
    [[nodiscard]] bool isCurrent(const Uuid& id) const;

private:
    mutable std::mutex m_mutex;
    std::optional<Uuid> m_processId;
    WorkItem::Ptr m_currentWorkItem;
};

} // namespace vorn
