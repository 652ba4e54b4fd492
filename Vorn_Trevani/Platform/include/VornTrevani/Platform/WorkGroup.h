#pragma once
// A count of outstanding pieces of work (a group, or latch): enter() before a
// piece starts, leave() when it ends; wait() blocks and notify() schedules a
// main-thread handler until the count is back at zero.
//
// Thread-safe. Held by std::shared_ptr so work on other threads can keep it.

#include "VornTrevani/Platform/MainThread.h"

#include <QObject>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

class QThreadPool;

namespace vorn {

class WorkGroup : public std::enable_shared_from_this<WorkGroup> {
public:
    using Ptr = std::shared_ptr<WorkGroup>;

    static Ptr create();

    WorkGroup(const WorkGroup&) = delete;
    WorkGroup& operator=(const WorkGroup&) = delete;

    void enter();
    // A leave() without a matching enter() is a programming error: it is
    // reported and ignored.
    void leave();
    [[nodiscard]] int outstanding() const;

    // Enters, runs `work` on `pool` (the global pool when null), leaves.
    void run(std::function<void()> work, QThreadPool* pool = nullptr);

    // Blocks until nothing is outstanding; at once when nothing is.
    void wait() const;
    // As wait(), for at most `timeout`; true when nothing is outstanding.
    [[nodiscard]] bool waitFor(std::chrono::milliseconds timeout) const;

    // Runs `handler` on the main thread once nothing is outstanding (posted at
    // once when nothing is), unless `context` (may be null) is destroyed first.
    // Each handler runs once.
    void notify(QObject* context, std::function<void()> handler);

private:
    WorkGroup() = default;


    mutable std::mutex m_mutex;
    mutable std::condition_variable m_drained;
    int m_outstanding = 0;
    MainThreadHandlers m_waiters;
};

} // namespace vorn
