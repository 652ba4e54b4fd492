#pragma once
// The watching half of the local-source monitor: inotify watches, their
// frames and the debounce timers, all owned by and used on the monitor's
// thread (made on the main thread, moved there, then started and deleted there). Reloads are handed to the main thread through `reload`.

#include <CVornCore/Support/OwnedDescriptor.h>
#include <VornCore/Foundation/Uuid.h>

#include <QObject>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

class QSocketNotifier;
class QTimer;

struct inotify_event;

namespace vorn {

struct WatchTarget {
    std::set<Uuid> frameIds;
    bool isDirectory = false;
};

class LocalSourceWatchers final : public QObject {
    Q_OBJECT

public:
    using Reload = std::function<void(const std::string& path, const std::set<Uuid>& frameIds)>;
    LocalSourceWatchers(Reload reload, int debounceMs, int folderLimit);
    ~LocalSourceWatchers() override;

    // Starts reading events; on the watching thread, after the move there.
    void start();

    // Watches exactly these sources (keeps the watches of paths still used).
    void apply(const std::map<std::string, WatchTarget>& targets);
    // Replaces a file source's watches with fresh ones on the file now at the path.
    void rebuild(const std::string& path);
    [[nodiscard]] std::map<std::string, std::set<Uuid>> watched() const;

private:
    struct Watcher {
        WatchTarget target;
        std::set<int> descriptors;
        std::unique_ptr<QTimer> pendingFlush;
    };
    bool makeWatcher(const std::string& path, const WatchTarget& target);
    void cancelWatcher(const std::string& path);
    int addWatch(const std::string& watchedPath, const std::string& source);
    void readEvents();
    // Whether an inotify event reported for `source` is about it.
    bool concerns(const std::string& source, const ::inotify_event& event) const;
    void scheduleFlush(const std::string& path);
    void flush(const std::string& path);
    void reloadFrames(const std::string& path);

    Reload m_reload;
    int m_debounceMs;
    int m_folderLimit;
    cvorn::OwnedDescriptor m_fd;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::map<std::string, Watcher> m_watchers;
    // inotify gives one descriptor per watched inode: several sources may
    // share it (two files in one folder).
    struct WatchedPath {
        std::string path; // as it was opened, for the event lines
        std::set<std::string> sources;
    };
    std::map<int, WatchedPath> m_sourcesOfDescriptor;
};

} // namespace vorn
