/*
 * Finds the data files below a home folder and keeps a stored list of them up to date.
 * LocalFileMonitor belongs to its owner's thread and drives a LocalFileMonitorWorker on m_thread
 * through queued calls; results come back as a queued signal. The worker fills m_rows with a full
 * walk at the start and at each interval, and between walks inotify events mark folders that a
 * debounced applyChanges reads again. Both ways end in store, which hands over the complete list
 * rather than the differences. Stopping raises the worker's cancelled flag, which walks check, and
 * then joins the thread.
 */
#include "VornTrevani/Search/LocalFileMonitor.h"

#include "SearchLogging.h"

#include "VornTrevani/Platform/MainThread.h"

#include <CVornCore/Support/OwnedDescriptor.h>

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <dirent.h>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorn {

namespace {

// Folders of tools' caches and packages: many files, none a user opens.
bool isSkippedFolderName(const char* name)
{
    static const char* const skipped[] = {"node_modules", "__pycache__", "site-packages", "snap", "Trash"};
    // The comparison is exact and respects case: "Trash" is skipped, "trash" is walked.
    for (const char* each : skipped)
        if (std::strcmp(name, each) == 0)
            return true;
    return false;
}

QString kindOf(const QString& name, bool isFolder)
{
    // A folder "part.parquet" is of kind "folder", while a file "Sales.CSV" is of kind "csv".
    if (isFolder && name.endsWith(QLatin1String(".parquet"), Qt::CaseInsensitive))
        return QStringLiteral("folder");
    return QFileInfo(name).suffix().toLower();
}

std::optional<LocalSourceResult> rowOf(const QString& folder, const char* entryName, const struct stat& info)
{
    const QString name = QString::fromLocal8Bit(entryName);
    // The name decides first, for files and folders alike, so a folder with an indexed suffix
    // becomes a row of its own.
    if (!LocalFileMonitor::isIndexedName(name))
        return std::nullopt;
    const bool isFolder = S_ISDIR(info.st_mode);
    // Sockets, pipes and devices are refused even when their names fit.
    if (!isFolder && !S_ISREG(info.st_mode))
        return std::nullopt;
    LocalSourceResult row;
    row.name = name;
    row.path = folder + QLatin1Char('/') + name;
    row.isFolder = isFolder;
    row.contentType = kindOf(name, isFolder);
    if (!isFolder)
        row.size = double(info.st_size);
    return row;
}

// The matches directly in `folder` (not below); none when it cannot be read.
std::optional<std::vector<LocalSourceResult>> matchesIn(const QString& folder)
{
    const QByteArray native = QFile::encodeName(folder);
    DIR* directory = ::opendir(native.constData());
    if (!directory)
        return std::nullopt;
    std::vector<LocalSourceResult> rows;
    while (const dirent* entry = ::readdir(directory)) {
        if (entry->d_name[0] == '.')
            continue;
        struct stat info {};
        // The entry is looked up relative to the open directory and links are not followed, so a
        // link cannot lead a walk in circles. An entry that vanished since readdir fails here and
        // is passed over.
        if (::fstatat(::dirfd(directory), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || S_ISLNK(info.st_mode))
            continue;
        if (std::optional<LocalSourceResult> row = rowOf(folder, entry->d_name, info))
            rows.push_back(std::move(*row));
    }
    ::closedir(directory);
    return rows;
}

} // namespace

// The monitor's thread: the walks, the watches and the writes.
//
// Between walks it hears of every change as the index must: a data file
// made, written, removed or moved in any folder it watches, and a folder
// made or moved in (walked at once, and watched) or removed or moved away
// (its rows and watches dropped). It watches every folder a walk enters,
// those holding data first and then the shallower ones, up to the limit it
// may take of the user's inotify watches; folders beyond it are seen at the
// next walk.
class LocalFileMonitorWorker : public QObject {
    Q_OBJECT

public:
    explicit LocalFileMonitorWorker(LocalFileMonitorOptions options)
        : m_options(std::move(options))
    {
    }

    ~LocalFileMonitorWorker() override { closeWatches(); }

    // Atomic because LocalFileMonitor::stop sets it directly from its caller's thread while a walk
    // here may be reading it.
    std::atomic<bool> cancelled{false};

    // Must run on the worker's own thread, since a QTimer can only be started from the thread it
    // lives in. That is why the timers are made here and not in the constructor.
    void begin()
    {
        m_rewalk = new QTimer(this);
        m_rewalk->setInterval(m_options.rewalkIntervalMs);
        connect(m_rewalk, &QTimer::timeout, this, &LocalFileMonitorWorker::walkNow);
        m_rewalk->start();
        m_debounce = new QTimer(this);
        m_debounce->setSingleShot(true);
        m_debounce->setInterval(m_options.debounceMs);
        connect(m_debounce, &QTimer::timeout, this, &LocalFileMonitorWorker::applyChanges);
        walkNow();
    }

    // Rebuilds rows and watches from nothing. The walk fills a local list first, so a cancelled
    // walk leaves m_rows as it was and stores nothing.
    void walkNow()
    {
        std::optional<QString> skipped = skippedFolder();
        std::set<QString> holders;
        std::vector<LocalFileMonitor::EnteredFolder> entered;
        std::vector<LocalSourceResult> rows = LocalFileMonitor::walk(
            m_options.homePath, skipped, m_options.maximumEntries, &holders, &cancelled, &entered);
        if (cancelled)
            return;
        m_rows.clear();
        // The key is the parent folder: "/home/u/data/a.csv" goes under "/home/u/data", the same
        // form of path that m_watches holds.
        for (LocalSourceResult& row : rows)
            m_rows[QFileInfo(row.path).path()].push_back(std::move(row));
        // Changes noted before the walk are already part of what it read. If the debounce timer
        // still fires, applyChanges finds both sets empty and just stores again.
        m_changed.clear();
        m_newFolders.clear();
        // This has to precede watch, because it drops the old watches and sets the budget that
        // addWatch checks.
        openWatches();
        watch(holders, std::move(entered));
        store();
    }

signals:
    void stored(int rows);

private:
    [[nodiscard]] std::optional<QString> skippedFolder() const
    {
        return m_options.s3Folder ? m_options.s3Folder() : std::nullopt;
    }

    // How many folders this monitor may watch: its own limit, and at most a
    // quarter of the user's inotify watches (other programs need theirs).
    [[nodiscard]] size_t watchBudget() const
    {
        size_t budget = m_options.maximumWatches;
        QFile limit(QStringLiteral("/proc/sys/fs/inotify/max_user_watches"));
        if (limit.open(QIODevice::ReadOnly)) {
            bool ok = false;
            const qulonglong system = limit.readAll().trimmed().toULongLong(&ok);
            // With a system limit of 8192, for example, the budget is at most 2048. If the limit
            // cannot be read, maximumWatches stands alone.
            if (ok && system > 0)
                budget = std::min<size_t>(budget, size_t(system / 4));
        }
        return budget;
    }

    void openWatches()
    {
        closeWatches();
        // Non-blocking because readEvents reads until nothing is left; a blocking read would then
        // hold up the whole thread.
        m_inotify.reset(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
        // Without a descriptor addWatch returns false at once, and the index is refreshed by the
        // walks alone.
        if (!m_inotify.isOpen()) {
            report(QStringLiteral("The file index cannot watch folders: ") + QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
        m_budget = watchBudget();
        m_notifier = std::make_unique<QSocketNotifier>(m_inotify.get(), QSocketNotifier::Read);
        connect(m_notifier.get(), &QSocketNotifier::activated, this, &LocalFileMonitorWorker::readEvents);
    }

    // Watches the folders that hold data, then the others entered, the
    // shallowest first: where a person keeps and saves files.
    void watch(const std::set<QString>& holders, std::vector<LocalFileMonitor::EnteredFolder> entered)
    {
        for (const QString& folder : holders)
            addWatch(folder);
        // Folders of equal depth keep the order in which the walk entered them.
        std::stable_sort(entered.begin(), entered.end(),
            [](const auto& left, const auto& right) { return left.depth < right.depth; });
        for (const LocalFileMonitor::EnteredFolder& folder : entered)
            if (!addWatch(folder.path))
                break;
    }

    // False once the budget is spent.
    bool addWatch(const QString& folder)
    {
        // A folder already watched costs nothing and counts as success, which matters because
        // holders also appear among the entered folders.
        if (!m_inotify.isOpen() || m_watched.contains(folder))
            return m_inotify.isOpen();
        if (size_t(m_watches.size()) >= m_budget) {
            // Logged once for each set of watches, since closeWatches resets the flag.
            if (!std::exchange(m_budgetReported, true))
                qCInfo(lcSearch) << "File index: the" << m_budget
                                 << "folders it may watch are watched; the others are read every walk";
            return false;
        }
        // Waiting for the close after writing means that a file is read again when its writer is
        // done, not at each write. The last two flags refuse a path that has meanwhile become a
        // file or a link.
        const int watch = ::inotify_add_watch(m_inotify.get(), QFile::encodeName(folder).constData(),
            IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE | IN_ONLYDIR | IN_DONT_FOLLOW);
        // ENOSPC means that the user's watches are used up, so trying further folders is
        // pointless. Other errors, such as a folder that has vanished, concern this folder alone
        // and let the caller go on.
        if (watch < 0)
            return errno != ENOSPC;
        // The two containers mirror each other and must change together: events look up a folder
        // by its watch number, and addWatch looks for duplicates by path.
        m_watches.insert(watch, folder);
        m_watched.insert(folder);
        return true;
    }

    void closeWatches()
    {
        // The notifier goes before the descriptor it reads.
        m_notifier.reset();
        // Closing the descriptor makes the kernel drop its watches, so they need no removal one by
        // one.
        m_inotify.reset();
        m_watches.clear();
        m_watched.clear();
        m_budgetReported = false;
    }

    // A folder and everything below it left the index: its rows and its
    // watches go.
    void forgetFolder(const QString& gone)
    {
        // The slash keeps neighbours apart: forgetting "/home/u/data" takes "/home/u/data/raw"
        // along but leaves "/home/u/data2".
        const QString below = gone + QLatin1Char('/');
        for (auto it = m_rows.begin(); it != m_rows.end();)
            it = it.key() == gone || it.key().startsWith(below) ? m_rows.erase(it) : std::next(it);
        for (auto it = m_watches.begin(); it != m_watches.end();) {
            // Removing a watch makes the kernel send a last IN_IGNORED for it. By then its number
            // is gone from m_watches, so readEvents passes over that event.
            if (it.value() == gone || it.value().startsWith(below)) {
                ::inotify_rm_watch(m_inotify.get(), it.key());
                m_watched.remove(it.value());
                it = m_watches.erase(it);
            } else {
                ++it;
            }
        }
        // Pending folders further below may stay in the sets: once they are gone, applyChanges
        // fails to open or lstat them and drops them.
        m_changed.erase(gone);
        m_newFolders.erase(gone);
    }

    // Whether a folder that appeared is one a walk would enter.
    [[nodiscard]] bool isWalkedFolder(const QString& path, const char* name) const
    {
        // These tests must agree with those in walk, or a folder would be indexed when it appears
        // and lost at the next full walk. The check for another file system is left to
        // applyChanges.
        if (name[0] == '.' || isSkippedFolderName(name))
            return false;
        const std::optional<QString> skipped = skippedFolder();
        return !skipped || QDir::cleanPath(*skipped) != path;
    }

    void readEvents()
    {
        // The events are read in place through a cast, so the buffer needs the alignment of
        // inotify_event.
        alignas(inotify_event) char buffer[16384];
        bool changes = false;
        for (;;) {
            const ssize_t length = ::read(m_inotify.get(), buffer, sizeof buffer);
            if (length <= 0)
                break;
            for (ssize_t at = 0; at < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                // An event is followed by len bytes of name. The position moves on before the
                // tests below, so that a continue cannot stall the loop.
                at += ssize_t(sizeof(inotify_event) + event->len);
                const auto folder = m_watches.constFind(event->wd);
                // Events of a watch that was just removed can still be waiting in the queue.
                if (folder == m_watches.cend())
                    continue;
                if (event->mask & IN_IGNORED) {
                    // The folder itself is gone (its parent says so too).
                    m_watched.remove(*folder);
                    m_watches.erase(folder);
                    continue;
                }
                // An event without a name concerns the watched folder itself, not an entry in it.
                if (event->len == 0)
                    continue;
                const QString name = QString::fromLocal8Bit(event->name);
                const QString path = *folder + QLatin1Char('/') + name;
                if (LocalFileMonitor::isIndexedName(name)) {
                    // A data file or a data folder (one row): its folder is read again.
                    m_changed.insert(*folder);
                    changes = true;
                    continue;
                }
                if (!(event->mask & IN_ISDIR))
                    continue;
                // A rename arrives as two events: the old path is forgotten here, and the new one,
                // if a watched folder receives it, is queued below for a walk.
                if (event->mask & (IN_DELETE | IN_MOVED_FROM)) {
                    // This may erase from m_watches and so invalidate the iterator folder, which
                    // must not be used after this call. path is a string of its own.
                    forgetFolder(path);
                    changes = true;
                } else if (event->mask & (IN_CREATE | IN_MOVED_TO)) {
                    if (isWalkedFolder(path, event->name)) {
                        m_newFolders.insert(path);
                        changes = true;
                    }
                }
            }
        }
        // Each call restarts the timer. With a debounce of 500 ms, changes at 0, 300 and 600 ms
        // lead to one applyChanges at 1100 ms.
        if (changes)
            m_debounce->start();
    }

    void applyChanges()
    {
        // A folder's rows are replaced as a whole. One that is unreadable or has no matches left
        // loses its entry, so m_rows holds no empty lists from here.
        for (const QString& folder : std::exchange(m_changed, {})) {
            std::optional<std::vector<LocalSourceResult>> rows = matchesIn(folder);
            if (rows && !rows->empty())
                m_rows[folder] = std::move(*rows);
            else
                m_rows.remove(folder);
        }
        // A folder made or moved in: what it holds already (a copied tree, a
        // download unpacked) is read now, and it is watched from now on.
        const std::optional<QString> skipped = skippedFolder();
        // The set is taken out before the loop because forgetFolder erases from m_newFolders,
        // which would otherwise break the iteration.
        for (const QString& folder : std::exchange(m_newFolders, {})) {
            struct stat info {};
            // The folder may have gone or been replaced since its event. The device must be
            // compared here, because walk measures its entries against the folder it starts from
            // and would accept a newly mounted one.
            if (::lstat(QFile::encodeName(folder).constData(), &info) != 0 || !S_ISDIR(info.st_mode)
                || info.st_dev != homeDevice())
                continue;
            std::set<QString> holders;
            std::vector<LocalFileMonitor::EnteredFolder> entered;
            std::vector<LocalSourceResult> rows
                = LocalFileMonitor::walk(folder, skipped, m_options.maximumEntries, &holders, &cancelled, &entered);
            if (cancelled)
                return;
            // Rows are appended below, so those of a folder already indexed would appear twice
            // without this.
            forgetFolder(folder);
            for (LocalSourceResult& row : rows)
                m_rows[QFileInfo(row.path).path()].push_back(std::move(row));
            watch(holders, std::move(entered));
        }
        store();
    }

    [[nodiscard]] dev_t homeDevice()
    {
        // Looked up once and then kept. stat follows links, so a home folder that is itself a link
        // yields the device of its target, as in walk.
        if (!m_homeDevice) {
            struct stat info {};
            m_homeDevice = ::stat(QFile::encodeName(m_options.homePath).constData(), &info) == 0 ? info.st_dev : dev_t(0);
        }
        return *m_homeDevice;
    }

    void store()
    {
        std::vector<LocalSourceResult> rows;
        for (const auto& folder : std::as_const(m_rows))
            for (const LocalSourceResult& row : folder) {
                // The limit is applied again because changes since the walk can push the total
                // above it. m_rows is a hash, so which rows are left out then is not fixed.
                if (rows.size() >= m_options.maximumEntries)
                    break;
                rows.push_back(row);
            }
        QString problem;
        // After a failed write no signal is sent, but m_rows is kept and the next store offers the
        // full list again.
        if (m_options.storeRows && !m_options.storeRows(rows, &problem)) {
            report(QStringLiteral("The file index could not be written: ") + problem);
            return;
        }
        qCDebug(lcSearch) << "File index:" << rows.size() << "entries," << m_watches.size() << "folders watched";
        emit stored(int(rows.size()));
    }

    void report(const QString& message) const
    {
        if (m_options.report)
            m_options.report(message);
    }

    LocalFileMonitorOptions m_options;
    QTimer* m_rewalk = nullptr;
    QTimer* m_debounce = nullptr;
    cvorn::OwnedDescriptor m_inotify;
    size_t m_budget = 0;
    bool m_budgetReported = false;
    std::optional<dev_t> m_homeDevice;
    // Owned here, not by the worker's children: it must go before m_inotify
    // closes, never after.
    std::unique_ptr<QSocketNotifier> m_notifier;
    // The folder behind each inotify watch number; m_watched holds the same folders for lookup by
    // path.
    QHash<int, QString> m_watches;
    QSet<QString> m_watched;
    // Folders whose direct entries must be read again, whereas m_newFolders holds those that need
    // a walk of their own. A set makes many events in one folder cost one read.
    std::set<QString> m_changed;
    std::set<QString> m_newFolders;
    // By folder, so that a changed folder's rows are replaced alone.
    QHash<QString, std::vector<LocalSourceResult>> m_rows;
};

const std::vector<QString>& LocalFileMonitor::suffixes()
{
    // The list must stay sorted and in lower case, because isIndexedName searches it by halves. A
    // new "json" would belong between "feather" and "jsonl".
    static const std::vector<QString> list = {QStringLiteral("arrow"), QStringLiteral("arrows"), QStringLiteral("csv"),
        QStringLiteral("feather"), QStringLiteral("jsonl"), QStringLiteral("parquet"), QStringLiteral("pq"),
        QStringLiteral("tsv"), QStringLiteral("vornproj"), QStringLiteral("xlsx")};
    return list;
}

bool LocalFileMonitor::isIndexedName(const QString& fileName)
{
    // The last dot counts: "report.final.CSV" is tested as "csv", and "README" is refused.
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return false;
    const QString suffix = fileName.mid(dot + 1).toLower();
    const auto& list = suffixes();
    return std::binary_search(list.begin(), list.end(), suffix);
}

// Goes through the tree with a stack of pending folders instead of recursion. Reaching
// maximumEntries or being cancelled ends it early with the rows found so far, so a caller must
// check its flag before using them as complete.
std::vector<LocalSourceResult> LocalFileMonitor::walk(const QString& home, const std::optional<QString>& skipped,
    size_t maximumEntries, std::set<QString>* folders, const std::atomic<bool>* cancelled,
    std::vector<EnteredFolder>* entered)
{
    std::vector<LocalSourceResult> rows;
    // Child paths are built from this root, and only a cleaned one lets them compare equal to
    // skippedPath.
    const QString root = QDir::cleanPath(home.isEmpty() ? QDir::homePath() : home);
    struct stat rootInfo {};
    if (::stat(QFile::encodeName(root).constData(), &rootInfo) != 0 || !S_ISDIR(rootInfo.st_mode))
        return rows;
    const QString skippedPath = skipped ? QDir::cleanPath(*skipped) : QString();
    std::vector<EnteredFolder> pending{{root, 0}};
    while (!pending.empty() && rows.size() < maximumEntries) {
        if (cancelled && *cancelled)
            break;
        const EnteredFolder here = std::move(pending.back());
        pending.pop_back();
        const QString& folder = here.path;
        DIR* directory = ::opendir(QFile::encodeName(folder).constData());
        if (!directory)
            continue;
        // Recorded after opendir has succeeded, so unreadable folders are not offered for
        // watching.
        if (entered)
            entered->push_back(here);
        bool holdsMatches = false;
        while (const dirent* entry = ::readdir(directory)) {
            if (entry->d_name[0] == '.')
                continue;
            struct stat info {};
            if (::fstatat(::dirfd(directory), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || S_ISLNK(info.st_mode))
                continue;
            // A match is not descended into: the folder "part.parquet" is one row, and the files
            // inside it are not listed.
            if (std::optional<LocalSourceResult> row = rowOf(folder, entry->d_name, info)) {
                rows.push_back(std::move(*row));
                holdsMatches = true;
                // Leaves the reading loop only; the directory is still closed below, and the outer
                // condition then ends the walk.
                if (rows.size() >= maximumEntries)
                    break;
                continue;
            }
            // A different device means another file system mounted below the root, which is not
            // entered.
            if (!S_ISDIR(info.st_mode) || info.st_dev != rootInfo.st_dev || isSkippedFolderName(entry->d_name))
                continue;
            QString child = folder + QLatin1Char('/') + QString::fromLocal8Bit(entry->d_name);
            if (!skippedPath.isEmpty() && child == skippedPath)
                continue;
            pending.push_back({std::move(child), here.depth + 1});
        }
        ::closedir(directory);
        if (holdsMatches && folders)
            folders->insert(folder);
    }
    return rows;
}

LocalFileMonitor::LocalFileMonitor(LocalFileMonitorOptions options, QObject* parent)
    : QObject(parent)
    , m_options(std::move(options))
{
    // Filled in before the options are copied to the worker, whose homeDevice needs a real path.
    if (m_options.homePath.isEmpty())
        m_options.homePath = QDir::homePath();
    m_thread.setObjectName(QStringLiteral("LocalFileMonitor"));
}

LocalFileMonitor::~LocalFileMonitor()
{
    stop();
}

void LocalFileMonitor::start()
{
    // m_started stays true after stop, so a monitor runs at most once.
    if (std::exchange(m_started, true))
        return;
    // Created without a parent, because a QObject that has one cannot be moved to another thread.
    // Its deletion is tied to the end of the thread instead.
    m_worker = new LocalFileMonitorWorker(m_options);
    m_worker->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    QPointer<LocalFileMonitor> self(this);
    connect(m_worker, &LocalFileMonitorWorker::stored, this, [self](int rows) {
        if (self)
            emit self->tableRewritten(rows);
    }, Qt::QueuedConnection);
    m_thread.start(QThread::LowestPriority);
    // Queued so that begin runs in the worker's thread, and ahead of any walkNow requested later.
    QMetaObject::invokeMethod(m_worker, &LocalFileMonitorWorker::begin, Qt::QueuedConnection);
}

void LocalFileMonitor::walkNow()
{
    // Does nothing before start or after stop, when there is no worker.
    if (m_worker)
        QMetaObject::invokeMethod(m_worker, &LocalFileMonitorWorker::walkNow, Qt::QueuedConnection);
}

void LocalFileMonitor::stop()
{
    if (!m_thread.isRunning())
        return;
    // The flag must be raised before the wait: quit takes effect only when the worker is back in
    // its event loop, which a long walk would delay. stop must be called from outside m_thread,
    // since it waits for that thread to end.
    if (m_worker)
        m_worker->cancelled = true;
    m_thread.quit();
    m_thread.wait();
    // The worker is deleted as its thread finishes, so the pointer must not outlive the wait.
    m_worker = nullptr;
}

} // namespace vorn

#include "LocalFileMonitor.moc"
