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
// Threads still running when the owner goes are joined then. Thread-safe.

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

    // Runs `work` on a thread of its own and waits for it. Returns what it
    // returns, or rethrows what it throws; calls `cancelled` every few
    // milliseconds while it waits, and when that returns true stops waiting
    // and calls `abandon` (which throws).
    template <class T>
    T run(std::function<T()> work, const std::function<bool()>& cancelled, const std::function<void()>& abandon);

private:
    template <class T>
    struct Outcome {
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
        std::optional<T> value;
        std::exception_ptr error;
    };
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> finished;
    };

    void start(std::function<void()> body);

    std::mutex m_mutex;
    std::list<Worker> m_workers;
};

template <class T>
T DetachedWork::run(std::function<T()> work, const std::function<bool()>& cancelled, const std::function<void()>& abandon)
{
    auto outcome = std::make_shared<Outcome<T>>();
    start([outcome, work = std::move(work)] {
        std::optional<T> value;
        std::exception_ptr error;
        try {
            value.emplace(work());
        } catch (...) {
            error = std::current_exception();
        }
        std::lock_guard lock(outcome->mutex);
        outcome->value = std::move(value);
        outcome->error = error;
        outcome->finished = true;
        outcome->done.notify_all();
    });
    std::unique_lock lock(outcome->mutex);
    while (!outcome->finished) {
        if (outcome->done.wait_for(lock, std::chrono::milliseconds(2)) == std::cv_status::timeout && cancelled()) {
            lock.unlock();
            abandon();
        }
    }
    if (outcome->error)
        std::rethrow_exception(outcome->error);
    return std::move(*outcome->value);
}

} // namespace cvorn
