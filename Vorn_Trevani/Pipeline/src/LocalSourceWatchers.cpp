/*
 * Turns inotify events on source files and folders into debounced calls of the reload callback.
 * apply() brings the watches in line with the wanted sources; the socket notifier then wakes
 * readEvents, which maps a descriptor back to the sources sharing it, drops events that do not
 * concern them and restarts the source's timer. When that timer runs out, the callback gets the
 * source's frames, and a file source is watched afresh. m_watchers (by path) and
 * m_sourcesOfDescriptor (by descriptor) describe the same watches from two sides, so addWatch and
 * cancelWatcher must be used to change them.
 */
#include "LocalSourceWatchers.h"

#include "PipelineLogging.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QStringList>
#include <QTimer>

#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <filesystem>

namespace vorn {

namespace {

// No IN_ATTRIB: reading the file for the recomputation may touch its access
// time, which would reload the frame a second time.
constexpr uint32_t eventMask = IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_FROM | IN_MOVED_TO | IN_CREATE
    | IN_DELETE | IN_DELETE_SELF | IN_MOVE_SELF;

QString nameOf(const std::string& path)
{
    return QFileInfo(QString::fromStdString(path)).fileName();
}

// An event's flags in words, in a fixed order; inotify has no flags of its
// own for a file growing, a link count changing or a device going away but
// the unmount, so "extend" and "link" never show.
QString flagNames(uint32_t mask)
{
    // A word appears once if any flag of its group is set: IN_MOVED_TO gives "rename", and a mask
    // with none of these bits gives "none".
    static constexpr std::array<std::pair<uint32_t, const char*>, 5> names{{
        {IN_DELETE | IN_DELETE_SELF, "delete"},
        {IN_MODIFY | IN_CLOSE_WRITE | IN_CREATE, "write"},
        {IN_ATTRIB, "attrib"},
        {IN_MOVE_SELF | IN_MOVED_FROM | IN_MOVED_TO, "rename"},
        {IN_UNMOUNT, "revoke"},
    }};
    QStringList present;
    for (const auto& [flags, name] : names)
        if (mask & flags)
            present << QLatin1String(name);
    return present.isEmpty() ? QStringLiteral("none") : present.join(QStringLiteral(", "));
}

// The folder and its subfolders (hidden ones and what lies below them
// skipped); only the folder itself when the tree reaches `limit` entries.
std::vector<std::string> folderList(const std::string& folder, int limit)
{
    // The folder itself counts towards the limit: with a limit of 3, one subfolder is still
    // listed, but a second brings the list to 3 and leaves just the folder.
    std::vector<std::string> list{folder};
    QDirIterator it(QString::fromStdString(folder), QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        list.push_back(it.next().toStdString());
        if (int(list.size()) >= limit)
            return {folder};
    }
    return list;
}

} // namespace

LocalSourceWatchers::LocalSourceWatchers(Reload reload, int debounceMs, int folderLimit)
    : m_reload(std::move(reload))
    , m_debounceMs(debounceMs)
    , m_folderLimit(folderLimit)
{
    // Non-blocking, because readEvents reads until nothing is left and would otherwise hang its
    // thread on the last read.
    m_fd.reset(inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    if (!m_fd.isOpen()) {
        qCWarning(lcPipeline, "[LocalSourceMonitor] inotify is unavailable (errno %d): files are not followed", errno);
        return;
    }
}

// A socket notifier belongs to the thread that creates it, which is why it is made here and not in
// the constructor. A second call does nothing. Events of watches added earlier wait in the
// kernel's queue until the notifier reports them.
void LocalSourceWatchers::start()
{
    if (!m_fd.isOpen() || m_notifier)
        return;
    m_notifier = std::make_unique<QSocketNotifier>(m_fd.get(), QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &LocalSourceWatchers::readEvents);
}

LocalSourceWatchers::~LocalSourceWatchers()
{
    // The notifier goes first, so that it never listens on a closed descriptor.
    m_notifier.reset();
    m_watchers.clear();
    m_fd.reset(); // closing removes every watch
}

void LocalSourceWatchers::apply(const std::map<std::string, WatchTarget>& targets)
{
    qCDebug(lcPipeline).nospace() << "[LocalSourceMonitor] applyWatchTargets: " << targets.size() << " target(s), "
                                  << m_watchers.size() << " existing watcher(s)";
    // Collected first, since cancelWatcher erases from m_watchers and would invalidate the
    // iterator of the loop above.
    std::vector<std::string> gone;
    for (const auto& [path, watcher] : m_watchers)
        if (!targets.count(path))
            gone.push_back(path);
    for (const std::string& path : gone) {
        qCDebug(lcPipeline).noquote() << "[LocalSourceMonitor] removing watcher:" << nameOf(path);
        cancelWatcher(path);
    }
    for (const auto& [path, target] : targets) {
        if (auto found = m_watchers.find(path); found != m_watchers.end()) {
            // A known path keeps its watches and any running timer; the new frames are picked up
            // when the timer fires, as reloadFrames reads them then.
            found->second.target.frameIds = target.frameIds;
            continue;
        }
        if (makeWatcher(path, target))
            qCDebug(lcPipeline).noquote() << "[LocalSourceMonitor] created watcher for:" << nameOf(path);
        else
            qCDebug(lcPipeline).noquote() << "[LocalSourceMonitor] FAILED to create watcher for:" << QString::fromStdString(path);
    }
    qCDebug(lcPipeline).nospace() << "[LocalSourceMonitor] now have " << m_watchers.size() << " active watcher(s)";
}

// Watching the same inode again returns the descriptor already in use, so the source is added to
// the existing entry. For /d/a.csv and /d/b.csv, the watch on /d has one descriptor with both
// files as its sources.
int LocalSourceWatchers::addWatch(const std::string& watchedPath, const std::string& source)
{
    const int wd = !m_fd.isOpen() ? -1 : inotify_add_watch(m_fd.get(), watchedPath.c_str(), eventMask);
    if (wd < 0) {
        qCDebug(lcPipeline).noquote() << "[LocalSourceMonitor] FAILED to open:" << QString::fromStdString(watchedPath);
        return -1;
    }
    qCDebug(lcPipeline).noquote().nospace() << "[LocalSourceMonitor] watching: " << nameOf(watchedPath) << " (fd=" << wd << ")";
    WatchedPath& watched = m_sourcesOfDescriptor[wd];
    watched.path = watchedPath;
    watched.sources.insert(source);
    return wd;
}

bool LocalSourceWatchers::makeWatcher(const std::string& path, const WatchTarget& target)
{
    Watcher watcher;
    watcher.target = target;
    // The file's own watch sees writes to it; the folder's sees another file renamed over it,
    // which the old inode's watch would miss.
    const std::vector<std::string> paths = target.isDirectory
        ? folderList(path, m_folderLimit)
        : std::vector<std::string>{path, QFileInfo(QString::fromStdString(path)).absolutePath().toStdString()};
    for (const std::string& watched : paths)
        if (const int wd = addWatch(watched, path); wd >= 0)
            watcher.descriptors.insert(wd);
    // One working watch is enough: a file that does not exist yet can still be followed through
    // its folder.
    if (watcher.descriptors.empty())
        return false;
    // The path must have no entry at this point, or the old one's descriptors would be lost
    // without being released; apply checks for that and rebuild cancels first.
    m_watchers[path] = std::move(watcher);
    return true;
}

void LocalSourceWatchers::cancelWatcher(const std::string& path)
{
    const auto found = m_watchers.find(path);
    if (found == m_watchers.end())
        return;
    for (const int wd : found->second.descriptors) {
        // After an IN_IGNORED event the entry is already gone; the lookup then makes an empty one,
        // which is erased again just below, and removing the dead watch merely fails.
        auto& sources = m_sourcesOfDescriptor[wd].sources;
        sources.erase(path);
        // The kernel watch is removed with its last source, as other files in the same folder may
        // still depend on it.
        if (sources.empty()) {
            m_sourcesOfDescriptor.erase(wd);
            if (m_fd.isOpen())
                inotify_rm_watch(m_fd.get(), wd);
        }
    }
    m_watchers.erase(found); // stops a pending flush with its timer
}

void LocalSourceWatchers::readEvents()
{
    // Aligned because the events are read in place through a cast. The kernel writes whole events,
    // so none is split between two reads.
    alignas(inotify_event) std::array<char, 16384> buffer;
    for (;;) {
        const ssize_t length = ::read(m_fd.get(), buffer.data(), buffer.size());
        // Ends the loop when the queue is empty: the non-blocking read then returns -1.
        if (length <= 0)
            return;
        for (ssize_t offset = 0; offset < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + offset);
            // The name after the header has variable length, padding included. Moving on before
            // the checks below lets their `continue` reach the next event.
            offset += ssize_t(sizeof(inotify_event) + event->len);
            if (event->mask & IN_IGNORED) {
                // The kernel dropped the watch (its file went away).
                m_sourcesOfDescriptor.erase(event->wd);
                continue;
            }
            // Events queued before a watch was removed can still arrive; their descriptor is no
            // longer known.
            const auto watched = m_sourcesOfDescriptor.find(event->wd);
            if (watched == m_sourcesOfDescriptor.end())
                continue;
            qCDebug(lcPipeline).noquote().nospace() << "[LocalSourceMonitor] EVENT on " << nameOf(watched->second.path)
                                                    << ": flags=" << event->mask << " [" << flagNames(event->mask) << "]";
            for (const std::string& source : std::set<std::string>(watched->second.sources))
                if (concerns(source, *event))
                    scheduleFlush(source);
        }
    }
}

bool LocalSourceWatchers::concerns(const std::string& source, const ::inotify_event& event) const
{
    // An event that names an entry comes from a folder watch. A file source
    // watches its folder only to see itself created or saved into place, so
    // the other entries of that folder (a log being written, a download)
    // must not recompute its frames.
    if (event.len == 0)
        return true;
    const auto found = m_watchers.find(source);
    if (found == m_watchers.end() || found->second.target.isDirectory)
        return true;
    return std::filesystem::path(source).filename().string() == event.name;
}

void LocalSourceWatchers::scheduleFlush(const std::string& path)
{
    const auto found = m_watchers.find(path);
    if (found == m_watchers.end()) {
        qCDebug(lcPipeline).noquote() << "[LocalSourceMonitor] handleEvent: no watcher for" << nameOf(path) << ", ignoring";
        return;
    }
    Watcher& watcher = found->second;
    // The timer is made and connected once per watcher, then reused; connecting on every event
    // would run flush several times per timeout. The path is captured by value and looked up again
    // later.
    if (!watcher.pendingFlush) {
        watcher.pendingFlush = std::make_unique<QTimer>();
        watcher.pendingFlush->setSingleShot(true);
        connect(watcher.pendingFlush.get(), &QTimer::timeout, this, [this, path] { flush(path); });
    }
    // With a delay of 200 ms, events at 0, 150 and 300 ms lead to one reload at 500 ms.
    watcher.pendingFlush->start(m_debounceMs); // each event restarts the delay
}

void LocalSourceWatchers::flush(const std::string& path)
{
    const auto found = m_watchers.find(path);
    if (found == m_watchers.end()) {
        qCDebug(lcPipeline) << "[LocalSourceMonitor] watcher gone during debounce, skipping reload";
        return;
    }
    reloadFrames(path);
}

void LocalSourceWatchers::reloadFrames(const std::string& path)
{
    const auto found = m_watchers.find(path);
    if (found == m_watchers.end()) {
        qCDebug(lcPipeline).noquote() << "[LocalSourceMonitor] reloadFrames: no watcher for" << nameOf(path);
        return;
    }
    // A copy, as it is still needed after the callback, whatever that does to m_watchers.
    const WatchTarget target = found->second.target;
    qCDebug(lcPipeline).noquote().nospace() << "[LocalSourceMonitor] reloadFrames: " << target.frameIds.size()
                                            << " frame(s) for " << nameOf(path);
    m_reload(path, target.frameIds);
    // A save may have put a new inode at the path, while the old watch stays with the old one.
    if (!target.isDirectory) {
        qCDebug(lcPipeline) << "[LocalSourceMonitor] rebuilding file watcher after reload";
        rebuild(path);
    }
}

void LocalSourceWatchers::rebuild(const std::string& path)
{
    const auto found = m_watchers.find(path);
    if (found == m_watchers.end())
        return;
    // Copied before cancelWatcher destroys the watcher that holds them.
    const std::set<Uuid> frameIds = found->second.target.frameIds;
    cancelWatcher(path);
    const QFileInfo info(QString::fromStdString(path));
    if (!info.exists())
        return; // watched again by a later refresh
    // The kind is read anew from the disk, so a folder now at the path is watched as a folder.
    if (makeWatcher(path, WatchTarget{frameIds, info.isDir()}))
        qCDebug(lcPipeline).noquote() << "[LocalSourceMonitor] rebuilt watcher for:" << nameOf(path);
}

std::map<std::string, std::set<Uuid>> LocalSourceWatchers::watched() const
{
    std::map<std::string, std::set<Uuid>> out;
    for (const auto& [path, watcher] : m_watchers)
        out[path] = watcher.target.frameIds;
    return out;
}

} // namespace vorn
