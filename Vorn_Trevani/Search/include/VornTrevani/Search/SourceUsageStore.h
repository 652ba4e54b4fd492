#pragma once
// Remembers which sources the user works with, and how lately, as one
// decaying score per source (keyed as SourceUsageKeys.h says); Open Quickly
// ranks its hits with the scores.
//
// Time is a logical clock, not the wall clock: it advances by one on each
// calendar day (the user's time zone) on which the application is used — the
// first consultation of a day moves it once, however many days have passed —
// so days off do not wear scores down. A score decays by 2^(−d/10) after d
// active days (halves every 10); a use adds its weight to the decayed score:
// 0.25 per frame source when a project is read, 1.0 for a source opened from
// Open Quickly. Records whose decayed score falls below 0.05 are pruned when
// a use is recorded.
//
// Its own SQLite file, $XDG_DATA_HOME/vorn-trevani/SourceUsage.sqlite
// (folder 0700, file 0600): tables SourceUsageRecord (identityKey, score,
// lastUsedTick, lastUsedAt) and SourceUsageClock (one row: currentTick,
// lastActiveDay). A file that cannot be opened leaves the store unavailable
// for the run (reported once): nothing is recorded and the scores are empty,
// so Open Quickly ranks without usage.
//
// Threads: made on the main thread, which also reads isAvailable(). Every
// read and write of the file runs on the store's own queue, one at a time, in
// the order they were asked; callers never wait. decayedScores' completion
// runs on the main thread, exactly once. The store lives as long as the
// application; destroying it finishes the queued work first.

#include <QDateTime>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <functional>
#include <memory>

struct sqlite3;

namespace vorn {

class SourceUsageStore {
public:
    using DateProvider = std::function<QDateTime()>;
    using Scores = QHash<QString, double>;

    static constexpr double pruneBelow = 0.05;

    // "$XDG_DATA_HOME/vorn-trevani/SourceUsage.sqlite".
    [[nodiscard]] static QString defaultPath();
    // ":memory:" keeps everything in memory (tests). `reportError` receives
    // what could not be opened, read or written (may be empty).
    SourceUsageStore(const QString& path, DateProvider now, std::function<void(const QString&)> reportError = {});
    ~SourceUsageStore();
    SourceUsageStore(const SourceUsageStore&) = delete;
    SourceUsageStore& operator=(const SourceUsageStore&) = delete;

    [[nodiscard]] bool isAvailable() const noexcept { return m_available; }

    // One use of each distinct key, weighing `weight`; then the pruning.
    void recordUse(const QStringList& keys, double weight);
    // The application became active: the clock's day is checked.
    void markActive();
    // Every record's decayed score by key, on the main thread (to `context`,
    // nothing when it is gone); an empty map when the store is unavailable.
    void decayedScores(QObject* context, std::function<void(Scores)> completion);

    // Waits until the queued work has run (tests; the end of the application).
    void waitForIdle();

    // 1 for d < 1, else 2^(−d/10) (d = current tick − the record's tick).
    [[nodiscard]] static double decayFactor(qint64 currentTick, qint64 lastUsedTick);

    // For tests: the clock as stored (−1 when there is no row yet).
    [[nodiscard]] qint64 storedTick();

private:
    struct Connection;

    // On the queue.
    void run(std::function<void(Connection&)> work);

    std::shared_ptr<Connection> m_connection;
    QThreadPool m_queue;
    bool m_available = false;
};

} // namespace vorn
