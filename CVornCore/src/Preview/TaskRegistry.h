#pragma once
// The running requests of one preview engine, for counting and cancelling.
//
// A request registers itself for its whole run (Task, RAII), attaches the
// connection its query runs on while it runs, and asks isCancelled() between
// steps. Cancelling marks the task and interrupts its connection
// (duckdb_interrupt), which makes a running query fail with an interrupt;
// the request then reports error.task.cancelled. Work that waits outside
// DuckDB (a remote server's answer) reads the task's Cancellation instead.
// Thread-safe throughout: the
// registry's lock also guards every interrupt against the connection being
// detached (and destroyed) at the same time.

#include "CVornCore/Duck/DuckDB.h"
#include "Remote/Cancellation.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace cvorn {

class TaskRegistry {
public:
    // Previews and exports of a frame are cancelled apart: newer preview work
    // for a frame cancels the older, never a running export.
    enum class Kind { preview, export_ };

private:
    struct Entry {
        std::string frameId;
        Kind kind = Kind::preview;
        const DuckConnection* connection = nullptr;
        // Queries of the same request running beside the first.
        std::vector<const DuckConnection*> besideConnections;
        bool cancelled = false;
        // Mirrors `cancelled` for readers that must not take the lock.
        std::shared_ptr<std::atomic<bool>> flag = std::make_shared<std::atomic<bool>>(false);
    };

public:
    class Task {
    public:
        Task(TaskRegistry& registry, std::string frameId, Kind kind = Kind::preview);
        ~Task();
        Task(const Task&) = delete;
        Task& operator=(const Task&) = delete;

        // The connection a cancel interrupts from now on; null detaches it.
        // Attaching to a task already cancelled interrupts at once. The
        // connection must stay alive until it is detached.
        void attach(const DuckConnection* connection);
        // The same for a further connection whose query runs beside the
        // first one's (a cancel interrupts all); detachBeside() before it goes.
        void attachBeside(const DuckConnection* connection);
        void detachBeside(const DuckConnection* connection);
        [[nodiscard]] bool isCancelled() const;
        // The task's cancellation, for work that blocks outside DuckDB.
        [[nodiscard]] Cancellation cancellation() const;

    private:
        TaskRegistry& m_registry;
        std::list<Entry>::iterator m_entry;
    };

    [[nodiscard]] int64_t activeCount() const;
    void cancelAll();
    // Cancels the tasks of `kind` for the frame.
    void cancelFrame(const std::string& frameId, Kind kind = Kind::preview);
    // Cancels the preview tasks of a one-off call, named by an id of its own
    // that no other request uses, including one that registers only later:
    // a cancel that comes while the call is on its way to the engine (not
    // yet registered) would otherwise miss it, and the call would run to
    // its end.
    void cancelCall(const std::string& callId);

private:
    // Marks every task `matches` accepts and interrupts its connection.
    void cancelWhere(const std::function<bool(const Entry&)>& matches);
    // The same with the mutex held by the caller; answers whether any matched.
    bool cancelLocked(const std::function<bool(const Entry&)>& matches);

    // Calls cancelled before they registered, newest last; few are kept,
    // as a call that never comes (its work skipped) leaves its id here.
    static constexpr size_t maximumCancelledCalls = 256;

    mutable std::mutex m_mutex;
    std::list<Entry> m_entries;
    std::list<std::string> m_cancelledCalls;
};

} // namespace cvorn
