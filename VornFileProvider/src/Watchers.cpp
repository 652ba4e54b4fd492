/*
 * Keeps the item cache in step with S3 by polling. One thread sleeps until the earliest timer is
 * due and hands the work to a thread pool, where a watcher lists its bucket, prefix or accounts
 * and gives the result to the shared cache. Repeating timers hold watchers weakly, so a timer does
 * not keep one alive. Within a watcher, a flag under its mutex drops a pass that would overlap a
 * running one.
 */
#include "VornFileProvider/Watchers.h"

#include "VornFileProvider/ConnectorPool.h"
#include "VornFileProvider/FileProviderCache.h"
#include "VornFileProvider/Log.h"

#include <QThreadPool>

#include <future>
#include <unordered_set>

namespace vorn::fp {

TimerScheduler::TimerScheduler()
    : m_thread([this] { run(); })
{
}

TimerScheduler::~TimerScheduler()
{
    {
        // Setting the flag under the mutex keeps run() from missing it between its check and its
        // wait. The join then waits for callbacks still in progress.
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

TimerScheduler::TimerId TimerScheduler::schedule(std::chrono::milliseconds interval, std::function<void()> callback)
{
    std::lock_guard lock(m_mutex);
    const TimerId id = m_next++;
    m_timers.emplace(id, Timer{std::chrono::steady_clock::now() + interval, interval, std::move(callback)});
    // Wakes run(), which may be sleeping towards a later due time or without any timer.
    m_changed.notify_all();
    return id;
}

// A callback that run() has already copied can still be called once after this returns, so
// callbacks must cope with an owner that is gone. An unknown id changes nothing.
void TimerScheduler::cancel(TimerId id)
{
    std::lock_guard lock(m_mutex);
    m_timers.erase(id);
    m_changed.notify_all();
}

void TimerScheduler::run()
{
    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
        auto next = std::chrono::steady_clock::time_point::max();
        for (const auto& [id, timer] : m_timers)
            next = std::min(next, timer.due);
        if (next == std::chrono::steady_clock::time_point::max()) {
            m_changed.wait(lock);
            continue;
        }
        // Anything but a timeout means a notification or a spurious wakeup, so the earliest due
        // time is worked out again.
        if (m_changed.wait_until(lock, next) != std::cv_status::timeout)
            continue;
        const auto now = std::chrono::steady_clock::now();
        std::vector<std::function<void()>> due;
        for (auto& [id, timer] : m_timers) {
            if (timer.due <= now) {
                // Counted from now, so missed periods are not made up: due at 100 with interval 50
                // but woken at 130, the next is 180.
                timer.due = now + timer.interval;
                due.push_back(timer.callback);
            }
        }
        // Callbacks run unlocked and from copies, so they can call schedule() or cancel() without
        // a deadlock, even to erase their own timer.
        lock.unlock();
        for (const auto& callback : due)
            callback();
        lock.lock();
    }
}

namespace {

void startOnPool(QThreadPool* pool, std::function<void()> work)
{
    if (pool)
        pool->start(std::move(work));
    else
        QThreadPool::globalInstance()->start(std::move(work));
}

} // namespace

// ---- container watcher ----

S3ContainerWatcher::S3ContainerWatcher(ItemIdentifier containerId, const WatcherServices& services)
    : m_containerId(std::move(containerId))
    , m_services(services)
{
}

S3ContainerWatcher::~S3ContainerWatcher()
{
    std::lock_guard lock(m_mutex);
    if (m_timer && m_services.timers)
        m_services.timers->cancel(*m_timer);
}

void S3ContainerWatcher::start()
{
    std::lock_guard lock(m_mutex);
    if (m_timer || !m_services.timers)
        return;
    // The watcher must be owned by a shared_ptr, or this pointer is empty and the timer does
    // nothing. The first pass comes one interval later, not at once.
    std::weak_ptr<S3ContainerWatcher> weak = weak_from_this();
    QThreadPool* pool = m_services.tasks;
    m_timer = m_services.timers->schedule(m_services.containerInterval, [weak, pool] {
        startOnPool(pool, [weak] {
            if (const std::shared_ptr<S3ContainerWatcher> watcher = weak.lock())
                watcher->sync();
        });
    });
}

bool S3ContainerWatcher::isPolling() const
{
    std::lock_guard lock(m_mutex);
    return m_timer.has_value();
}

void S3ContainerWatcher::sync()
{
    {
        std::lock_guard lock(m_mutex);
        if (m_syncing)
            return;
        m_syncing = true;
    }
    // Each way out from here must call this, or m_syncing stays true and later passes return at
    // the check above.
    const auto done = [this] {
        std::lock_guard lock(m_mutex);
        m_syncing = false;
    };
    try {
        const std::optional<Item> container = m_services.cache->item(m_containerId);
        if (!container) {
            Log::error("❌ Container not found for ID: " + m_containerId);
            return done();
        }
        const std::optional<ContainerLocation> location = containerLocation(*container);
        if (!location) {
            Log::error("❌ Unknown container type");
            return done();
        }
        std::shared_ptr<S3Connector> connector;
        FolderListing listed;
        try {
            connector = m_services.connectors->connector(location->accountId, location->region);
            if (!connector) {
                Log::error("❌ Connector not found");
                return done();
            }
            listed = connector->listTree(location->bucket, location->prefix, m_services.listingBounds);
        } catch (const std::exception& failure) {
            Log::error("❌ Sync error for " + container->filename() + ": " + failure.what());
            return done();
        }
        std::vector<S3Object> unique;
        std::unordered_set<std::string> keys;
        // The first object listed under a key wins and the order is kept: keys a, b, a leave a, b.
        for (S3Object& object : listed.objects)
            if (keys.insert(object.key).second)
                unique.push_back(std::move(object));
        if (listed.cut)
            Log::error("⚠️ The listing of " + container->filename() + " was cut " + *listed.cut + ": the "
                + std::to_string(unique.size()) + " items listed are shown, nothing past them");
        // The last argument is false for a cut listing, so the cache can tell it from a whole one.
        m_services.cache->syncContainer(m_containerId, unique, !listed.cut);
    } catch (const std::exception& failure) {
        Log::error("❌ Sync error for " + m_containerId + ": " + failure.what());
    }
    done();
}

// ---- root watcher ----

S3RootWatcher::S3RootWatcher(const WatcherServices& services)
    : m_services(services)
{
}

S3RootWatcher::~S3RootWatcher() { stop(); }

void S3RootWatcher::start()
{
    std::lock_guard lock(m_mutex);
    if (m_timer || !m_services.timers)
        return;
    std::shared_ptr<S3RootWatcher> self = shared_from_this();
    QThreadPool* pool = m_services.tasks;
    // The first pass holds the watcher strongly, so it runs even if the caller lets go at once;
    // the repeating timer below holds it weakly.
    startOnPool(pool, [self] { self->sync(); });
    std::weak_ptr<S3RootWatcher> weak = self;
    m_timer = m_services.timers->schedule(m_services.rootInterval, [weak, pool] {
        startOnPool(pool, [weak] {
            if (const std::shared_ptr<S3RootWatcher> watcher = weak.lock())
                watcher->sync();
        });
    });
}

// Ends the timer but does not wait for a pass already running. Clearing m_timer lets start()
// schedule again.
void S3RootWatcher::stop()
{
    std::lock_guard lock(m_mutex);
    if (m_timer && m_services.timers)
        m_services.timers->cancel(*m_timer);
    m_timer.reset();
}

bool S3RootWatcher::isPolling() const
{
    std::lock_guard lock(m_mutex);
    return m_timer.has_value();
}

void S3RootWatcher::sync()
{
    {
        std::lock_guard lock(m_mutex);
        if (m_syncing)
            return;
        m_syncing = true;
    }
    try {
        std::vector<std::future<std::vector<Bucket>>> children = listEveryAccountsBuckets(*m_services.connectors);
        std::vector<Bucket> buckets;
        std::optional<std::string> failed;
        // All futures are collected even after one throws; the first message is kept for the log.
        // Buckets that compare equal are added once.
        for (auto& child : children) {
            try {
                for (Bucket& bucket : child.get())
                    if (std::find(buckets.begin(), buckets.end(), bucket) == buckets.end())
                        buckets.push_back(std::move(bucket));
            } catch (const std::exception& failure) {
                if (!failed)
                    failed = failure.what();
            }
        }
        // One failed account holds back the whole update, since a list without its buckets would
        // look as if they were gone.
        if (failed)
            Log::error("❌ Error on sync buckets: " + *failed);
        else
            m_services.cache->syncBuckets(buckets);
    } catch (const std::exception& failure) {
        Log::error(std::string("❌ Error on sync buckets: ") + failure.what());
    }
    std::lock_guard lock(m_mutex);
    m_syncing = false;
}

// ---- pool ----

S3WatcherPool::S3WatcherPool(const WatcherServices& services)
    : m_services(services)
{
}

std::shared_ptr<S3ContainerWatcher> S3WatcherPool::watcher(const ItemIdentifier& identifier)
{
    std::lock_guard lock(m_mutex);
    // A new key gets an empty slot, filled below, so callers asking for the same identifier share
    // one watcher. It is handed out without being started.
    std::shared_ptr<S3ContainerWatcher>& slot = m_watchers[identifier];
    if (!slot)
        slot = std::make_shared<S3ContainerWatcher>(identifier, m_services);
    return slot;
}

size_t S3WatcherPool::size() const
{
    std::lock_guard lock(m_mutex);
    return m_watchers.size();
}

} // namespace vorn::fp
