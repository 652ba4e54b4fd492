#pragma once
// Work that a request may stop waiting for.
//
// DuckDB stops a query at its next task when asked (duckdb_interrupt), but
// some of its work cannot be stopped: detecting a CSV file's layout (one task
// that reads and tries the file's first rows) and binding a query (all on
// the calling thread). A cancelled request must not wait for such work: it
// runs here on a thread of its own while the request waits, and when the
// request is cancelled the request goes at once, leaving the work to finish
// by itself. The work must therefore own all it uses (copies and shared
// pointers, never references into the request).
//
// Threads are kept between works: a request hands its work to a thread that
// waits for it rather than starting one, the one idle the shortest time,
// whose allocator memory is warm: DuckDB's allocator keeps memory per thread,
// and a thread left idle while others served takes its next result's memory
// fresh from the system (a fault per page, which doubled a preview of 50,000
// rows of 340 columns). Starting a thread per request cost the request its
// start and, worse, the join of the previous request's thread as it ended,
// with DuckDB's and the allocator's per-thread state torn down on the waiting
// request's time (up to 13 ms a request under load). A thread
// whose work was abandoned is simply busy until it ends; the work that comes
// meanwhile gets another thread.
//
// Threads still running when the owner goes finish their work (and any work
// already handed over) and are joined then. Thread-safe.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace cvorn {

class DetachedWork {
public:
    DetachedWork() = default;
    ~DetachedWork();
    DetachedWork(const DetachedWork&) = delete;
    DetachedWork& operator=(const DetachedWork&) = delete;

private:
    template <class T>
    struct Outcome {
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
        std::optional<T> value;
        std::exception_ptr error;
    };

public:
    // A work started by launch(): waited for by its one owner, or abandoned
    // (the work then ends by itself).
    template <class T>
    class Launched {
    public:
        // Whether the work has ended, waiting up to `wait` for it.
        [[nodiscard]] bool finished(std::chrono::microseconds wait = {}) const
        {
            std::unique_lock lock(m_outcome->mutex);
            if (!m_outcome->finished && wait.count() > 0)
                m_outcome->done.wait_for(lock, wait, [&] { return m_outcome->finished; });
            return m_outcome->finished;
        }
        // What the ended work returned, or rethrows what it threw.
        [[nodiscard]] T take() const
        {
            std::lock_guard lock(m_outcome->mutex);
            if (m_outcome->error)
                std::rethrow_exception(m_outcome->error);
            return std::move(*m_outcome->value);
        }

    private:
        friend class DetachedWork;
        explicit Launched(std::shared_ptr<Outcome<T>> outcome)
            : m_outcome(std::move(outcome))
        {
        }
        std::shared_ptr<Outcome<T>> m_outcome;
    };

    // Starts `work` on a thread of its own and returns at once. `notify`
    // (when given) is called on that thread once its outcome can be taken.
    template <class T>
    [[nodiscard]] Launched<T> launch(std::function<T()> work, std::function<void()> notify = {});

    // Runs `work` on a thread of its own and waits for it. Returns what it
    // returns, or rethrows what it throws; calls `cancelled` every few
    // milliseconds while it waits, and when that returns true stops waiting
    // and calls `abandon` with the work it leaves (`abandon` throws).
    template <class T>
    T run(std::function<T()> work, const std::function<bool()>& cancelled,
        const std::function<void(const Launched<T>& abandoned)>& abandon);

    // How many threads wait for work.
    [[nodiscard]] size_t idleThreads() const;

private:
    // Threads beyond this many wait for no further work: they end. A
    // preview's race runs three queries, and the two it stops are
    // interrupted from threads of their own: five at once, all idle again
    // by the next request.
    static constexpr size_t maximumIdleThreads = 8;

    void start(std::function<void()> body);
    // Called by a work as it delivers its outcome: its thread takes the next
    // work that comes.
    void finishing();
    // A thread's life: the works handed over, one after another, and, when
    // none waits, the joins of threads that ended.
    void serve();
    // Joins the first thread of m_ended, with m_mutex held by `lock`
    // (released while it waits).
    void joinEnded(std::unique_lock<std::mutex>& lock);

    // An idle thread waiting to be woken, on its own stack.
    struct Waiter {
        std::condition_variable signal;
        bool woken = false;
    };
    // Wakes the idle thread that went idle last, or first, with m_mutex held.
    enum class Idle { newest, oldest };
    void wake(Idle which);

    mutable std::mutex m_mutex;
    std::list<std::function<void()>> m_pending;
    // The idle threads, the one idle longest first.
    std::list<Waiter*> m_idle;
    // Threads woken and not yet back at work.
    size_t m_woken = 0;
    // Threads whose work is delivering its outcome.
    size_t m_finishing = 0;
    bool m_stopping = false;
    std::list<std::thread> m_threads;
    // Threads that ended while the owner lives, joined by an idle thread:
    // a thread's end tears down DuckDB's and the allocator's per-thread
    // state, 1.5-4 ms that a request starting a work would wait for.
    std::list<std::thread::id> m_ended;
};

template <class T>
T DetachedWork::run(std::function<T()> work, const std::function<bool()>& cancelled,
    const std::function<void(const Launched<T>& abandoned)>& abandon)
{
    const Launched<T> launched = launch(std::move(work));
    while (!launched.finished(std::chrono::milliseconds(2))) {
        if (cancelled())
            abandon(launched);
    }
    return launched.take();
}

template <class T>
DetachedWork::Launched<T> DetachedWork::launch(std::function<T()> work, std::function<void()> notify)
{
    auto outcome = std::make_shared<Outcome<T>>();
    start([this, outcome, work = std::move(work), notify = std::move(notify)] {
        std::optional<T> value;
        std::exception_ptr error;
        try {
            value.emplace(work());
        } catch (...) {
            error = std::current_exception();
        }
        // Before the waiter can go on and hand over its next work: that
        // work is then this thread's, not a new thread's.
        finishing();
        {
            std::lock_guard lock(outcome->mutex);
            outcome->value = std::move(value);
            outcome->error = error;
            outcome->finished = true;
            outcome->done.notify_all();
        }
        if (notify)
            notify();
    });
    return Launched<T>(std::move(outcome));
}

} // namespace cvorn
