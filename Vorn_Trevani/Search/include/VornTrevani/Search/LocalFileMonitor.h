#pragma once
// Keeps the file index that Open Quickly searches: the data files, data
// folders and projects under the user's home folder (names ending, in any
// letter case, in "." and one of arrow, arrows, csv, feather, jsonl, parquet,
// pq, tsv, vornproj, xlsx), as rows of the accounts store's LocalSourceResult
// table.
//
// This desktop has no index of its files to ask, so the monitor walks the
// home folder itself: at start and every 30 minutes, on a thread of low
// priority, skipping hidden entries, caches, other mounted file systems
// (another device than the home folder's), the mounted S3 folder and
// symbolic links (never followed); a matching folder (a partitioned Parquet
// data set) is one row and is not entered; at most 200,000 rows. Between
// walks it watches the folders it entered (inotify: those holding matches
// first, then the shallowest, at most 16,384 and a quarter of the user's
// watches), so a data file saved, removed or moved anywhere there, or a
// folder made, unpacked or moved in (walked then, and watched), is heard a
// second after the last change. After each change of the rows it writes
// them in one transaction and says so (tableRewritten, on the main thread):
// the application then makes a new search index from them.
//
// Made and started on the main thread; the walking, watching and writing
// happen on the monitor's own thread. stop() (or destroying it) ends that
// thread, waiting for a walk to finish its current folder.

#include "VornTrevani/Accounts/AccountsStore.h"

#include <QObject>
#include <QString>
#include <QThread>

#include <atomic>
#include <functional>
#include <optional>
#include <set>
#include <vector>

namespace vorn {

class LocalFileMonitorWorker;

struct LocalFileMonitorOptions {
    QString homePath; // QDir::homePath() when empty
    // The mounted S3 folder (skipped); none while nothing is mounted.
    std::function<std::optional<QString>()> s3Folder;
    size_t maximumEntries = 200000;
    int rewalkIntervalMs = 30 * 60 * 1000;
    int debounceMs = 1000;
    size_t maximumWatches = 16384;
    // Writes the rows, on the monitor's thread; false with the problem.
    std::function<bool(const std::vector<LocalSourceResult>& rows, QString* problem)> storeRows;
    // Unexpected failures, for the crash reports (may be empty).
    std::function<void(const QString&)> report;
};

class LocalFileMonitor : public QObject {
    Q_OBJECT

public:
    // The ten suffixes, lower case, sorted.
    [[nodiscard]] static const std::vector<QString>& suffixes();
    [[nodiscard]] static bool isIndexedName(const QString& fileName);
    // A folder a walk entered, and how far below where it began.
    struct EnteredFolder {
        QString path;
        int depth = 0;
    };

    // The walk alone (any thread): the matches under `home`, in `folders`
    // (when given) the folders that hold them, in `entered` (when given)
    // every folder it read. `cancelled` ends it early (may be null).
    [[nodiscard]] static std::vector<LocalSourceResult> walk(const QString& home, const std::optional<QString>& skipped,
        size_t maximumEntries, std::set<QString>* folders = nullptr, const std::atomic<bool>* cancelled = nullptr,
        std::vector<EnteredFolder>* entered = nullptr);

    explicit LocalFileMonitor(LocalFileMonitorOptions options, QObject* parent = nullptr);
    ~LocalFileMonitor() override;

    // Walks now, then every interval, and watches in between; once.
    void start();
    void stop();
    // Walks again now (tests).
    void walkNow();

signals:
    // The rows were written anew (main thread): `rows` of them.
    void tableRewritten(int rows);

private:
    LocalFileMonitorOptions m_options;
    QThread m_thread;
    LocalFileMonitorWorker* m_worker = nullptr;
    bool m_started = false;
};

} // namespace vorn
