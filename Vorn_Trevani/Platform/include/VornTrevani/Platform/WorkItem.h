#pragma once
// A unit of background work on a QThreadPool that can be cancelled before it
// starts: cancel() makes a queued item skip its work; an item already running
// sees isCancelled() and stops at its next check. Completion handlers
// registered with notify() run on the main thread once the item ends, whether
// its work ran or was skipped.
//
// Thread-safe. Held by std::shared_ptr; the pool keeps a started item alive
// until it ends.

#include "VornTrevani/Platform/MainThread.h"

#include <QObject>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

class QThreadPool;

namespace vorn {

class WorkItem : public std::enable_shared_from_this<WorkItem> {
public:
    using Ptr = std::shared_ptr<WorkItem>;

    // The work receives its own item so it can check isCancelled().
    static Ptr create(std::function<void(const WorkItem&)> work);

    WorkItem(const WorkItem&) = delete;
    WorkItem& operator=(const WorkItem&) = delete;

    // Queues the work on `pool` (the global pool when null). An item starts
    // at most once; later calls do nothing.
    void start(QThreadPool* pool = nullptr);
    // Runs the work on the calling thread (unless cancelled or already
    // started), then the completion handlers as for a pooled run.
    void perform();

    void cancel();
    [[nodiscard]] bool isCancelled() const;
    [[nodiscard]] bool isFinished() const;

    // Blocks until the item ended (ran or was skipped). Never call it on the
    // main thread for an item whose work waits for the main thread.
    void wait() const;

    // Runs `handler` on the main thread after the item ends, unless `context`
    // (a main-thread object; may be null) is destroyed first. Registered after
    // the end, it is posted at once.
    void notify(QObject* context, std::function<void()> handler);

private:
    explicit WorkItem(std::function<void(const WorkItem&)> work);

    bool claim();
    void run();

    std::function<void(const WorkItem&)> m_work;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_ended;
    bool m_started = false;
    bool m_cancelled = false;
    bool m_finished = false;
    MainThreadHandlers m_completions;
};

} // namespace vorn
