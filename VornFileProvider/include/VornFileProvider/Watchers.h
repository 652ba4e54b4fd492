#pragma once
// The watchers keep the cache in step with S3 between requests: the root
// watcher lists the buckets of every account (every 15 minutes, and at once
// when it starts), one container watcher per bucket or folder the user has
// opened lists that folder level (every 2 minutes from its first start). A
// pass hands the listing to the cache's reconciliation, which records the
// differences and signals them; the watchers themselves signal nothing.
//
// A pass asked for while one of the same watcher runs ends at once (passes
// never queue); passes of different watchers run in parallel on the task
// pool. A failing pass changes nothing in the cache: a bucket whose listing
// fails keeps its items, and a root pass in which any account fails to list
// its buckets leaves every bucket as it was.
//
// Container watchers are made on first request and live until the file
// system ends. Any thread; the timers fire on the scheduler's thread and
// only start a pass on the pool.

#include "VornFileProvider/Items.h"
#include "VornFileProvider/ListingBounds.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

class QThreadPool;

namespace vorn::fp {

class ConnectorPool;
class FileProviderCache;

// Repeating timers on one thread of their own; each firing runs its
// callback there (the callbacks only hand work to a pool).
class TimerScheduler {
public:
    using TimerId = uint64_t;
    TimerScheduler();
    ~TimerScheduler();
    TimerScheduler(const TimerScheduler&) = delete;
    TimerScheduler& operator=(const TimerScheduler&) = delete;

    // First firing `interval` from now, then every `interval`.
    TimerId schedule(std::chrono::milliseconds interval, std::function<void()> callback);
    void cancel(TimerId id);

private:
    struct Timer {
        std::chrono::steady_clock::time_point due;
        std::chrono::milliseconds interval;
        std::function<void()> callback;
    };
    void run();

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::map<TimerId, Timer> m_timers;
    TimerId m_next = 1;
    bool m_stopping = false;
    std::thread m_thread;
};

struct WatcherServices {
    FileProviderCache* cache = nullptr;
    ConnectorPool* connectors = nullptr;
    QThreadPool* tasks = nullptr;
    TimerScheduler* timers = nullptr;
    std::chrono::milliseconds containerInterval{120'000};
    std::chrono::milliseconds rootInterval{900'000};
    // How far a container's listing is followed.
    ListingBounds listingBounds;
};

class S3ContainerWatcher : public std::enable_shared_from_this<S3ContainerWatcher> {
public:
    S3ContainerWatcher(ItemIdentifier containerId, const WatcherServices& services);
    ~S3ContainerWatcher();

    [[nodiscard]] const ItemIdentifier& containerId() const noexcept { return m_containerId; }
    // Starts polling (its first pass one interval from now); a second start keeps the one timer.
    void start();
    [[nodiscard]] bool isPolling() const;
    // One pass now, on the caller's thread; at once when a pass runs.
    void sync();

private:
    ItemIdentifier m_containerId;
    WatcherServices m_services;
    mutable std::mutex m_mutex;
    std::optional<TimerScheduler::TimerId> m_timer;
    bool m_syncing = false;
};

class S3RootWatcher : public std::enable_shared_from_this<S3RootWatcher> {
public:
    explicit S3RootWatcher(const WatcherServices& services);
    ~S3RootWatcher();

    // Starts polling with an immediate first pass; stop() cancels the timer
    // (a pass under way finishes).
    void start();
    void stop();
    [[nodiscard]] bool isPolling() const;
    void sync();

private:
    WatcherServices m_services;
    mutable std::mutex m_mutex;
    std::optional<TimerScheduler::TimerId> m_timer;
    bool m_syncing = false;
};

class S3WatcherPool {
public:
    explicit S3WatcherPool(const WatcherServices& services);
    // The watcher of the identifier, made (not started) when there is none.
    [[nodiscard]] std::shared_ptr<S3ContainerWatcher> watcher(const ItemIdentifier& identifier);
    [[nodiscard]] size_t size() const;

private:
    WatcherServices m_services;
    mutable std::mutex m_mutex;
    std::map<ItemIdentifier, std::shared_ptr<S3ContainerWatcher>> m_watchers;
};

} // namespace vorn::fp
