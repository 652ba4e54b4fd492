/*
 * Keeps a usage score for each identity key in an SQLite database and lets it decay by days of
 * activity, not calendar days. A single clock row counts the active days as ticks; a record stores
 * its score as of the tick it was last used, and the decay since then is worked out on reading.
 * Uses, clock updates and score reads are queued on one thread, and scores return through the main
 * thread. If the constructor fails, the store stays unavailable: uses are ignored and scores come
 * back empty.
 */
#include "VornTrevani/Search/SourceUsageStore.h"

#include "VornTrevani/Platform/SqliteStatement.h"
#include "VornTrevani/Platform/MainThread.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cmath>
#include <optional>
#include <set>
#include <vector>

namespace vorn {

namespace {

// "VTSU": a file that is not ours is never written over.
constexpr int applicationId = 0x56545355;
constexpr int schemaVersion = 1;

double secondsOf(const QDateTime& time)
{
    return double(time.toMSecsSinceEpoch()) / 1000.0;
}

QDateTime timeOf(double seconds)
{
    // Rounds to the nearest millisecond, because seconds held as a double may fall just below the
    // value that was stored.
    return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(seconds * 1000.0)));
}

} // namespace

// Shared between the store and its queued work, so the database closes when the last holder lets
// go.
struct SourceUsageStore::Connection {
    sqlite3* database = nullptr;
    DateProvider now;
    std::function<void(const QString&)> report;

    ~Connection()
    {
        if (database)
            sqlite3_close(database);
    }

    void fail(const QString& what, const QString& problem) const
    {
        // Called on whichever thread met the problem, often the queue's, so the report function
        // must cope with that.
        if (report)
            report(QStringLiteral("Source usage store: %1: %2").arg(what, problem));
    }

    bool exec(const QString& sql, const QString& what) const
    {
        QString problem;
        if (sqlite::execute(database, sql, &problem))
            return true;
        fail(what, problem);
        return false;
    }

    // The clock, advanced when the day changed; none on a failed read or write.
    std::optional<qint64> currentTick() const
    {
        // Read once, so the day that is compared and the time that is written are the same moment.
        const QDateTime time = now();
        sqlite::Statement read(database, QStringLiteral("SELECT currentTick, lastActiveDay FROM SourceUsageClock LIMIT 1"));
        if (!read.isValid()) {
            fail(QStringLiteral("reading the clock"), sqlite::errorOf(database));
            return std::nullopt;
        }
        const int stepped = read.step();
        // SQLITE_DONE is no failure here: it means that the clock has no row yet.
        if (stepped != SQLITE_ROW && stepped != SQLITE_DONE) {
            fail(QStringLiteral("reading the clock"), sqlite::errorOf(database));
            return std::nullopt;
        }
        qint64 tick = 0;
        std::optional<QDateTime> lastActive;
        const bool exists = stepped == SQLITE_ROW;
        if (exists) {
            tick = read.integer(0);
            if (read.columnType(1) != SQLITE_NULL)
                lastActive = timeOf(read.real(1));
        }
        // Days are compared in local time, so 23:59 and 00:01 are different days although two
        // minutes apart.
        const bool sameDay = lastActive && lastActive->toLocalTime().date() == time.toLocalTime().date();
        if (exists && sameDay)
            return tick;
        // One tick per change of day, however long the gap: at tick 4 on Monday and next active on
        // Friday, the clock moves to 5. A new clock starts at 0.
        if (lastActive)
            ++tick;
        sqlite::Statement write(database, exists
                ? QStringLiteral("UPDATE SourceUsageClock SET currentTick = ?1, lastActiveDay = ?2")
                : QStringLiteral("INSERT INTO SourceUsageClock (id, currentTick, lastActiveDay) VALUES (1, ?1, ?2)"));
        write.bindInteger(1, tick);
        write.bindReal(2, secondsOf(time));
        if (!write.isValid() || write.step() != SQLITE_DONE) {
            fail(QStringLiteral("writing the clock"), sqlite::errorOf(database));
            return std::nullopt;
        }
        return tick;
    }
};

QString SourceUsageStore::defaultPath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("vorn-trevani/SourceUsage.sqlite"));
}

SourceUsageStore::SourceUsageStore(const QString& path, DateProvider now, std::function<void(const QString&)> reportError)
{
    // One thread: the file's work runs one block at a time, in order.
    m_queue.setMaxThreadCount(1);
    // Keeps the thread alive when idle instead of letting it expire between uses.
    m_queue.setExpiryTimeout(-1);
    auto connection = std::make_shared<Connection>();
    connection->now = now ? std::move(now) : [] { return QDateTime::currentDateTime(); };
    connection->report = std::move(reportError);

    const bool inMemory = path == u":memory:";
    if (!inMemory) {
        const QFileInfo file(path);
        QDir().mkpath(file.absolutePath());
        // Narrows the containing directory to its owner, including one that already existed.
        QFile::setPermissions(file.absolutePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    const QByteArray name = path.toUtf8();
    // SQLite can hand back a handle even when opening fails. The connection owns it by then, so
    // the early return closes it.
    if (sqlite3_open_v2(name.constData(), &connection->database,
            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr)
        != SQLITE_OK) {
        connection->fail(QStringLiteral("opening %1").arg(path), sqlite::errorOf(connection->database));
        return;
    }
    if (!inMemory)
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Waits up to five seconds for another connection's lock before reporting the database as
    // busy.
    sqlite3_busy_timeout(connection->database, 5000);

    qint64 stamped = -1;
    qint64 tableCount = -1;
    {
        // Statements finished before the journal mode changes (that needs no open read).
        sqlite::Statement stamp(connection->database, QStringLiteral("PRAGMA application_id"));
        stamped = stamp.isValid() && stamp.step() == SQLITE_ROW ? stamp.integer(0) : -1;
        sqlite::Statement tables(connection->database, QStringLiteral("SELECT count(*) FROM sqlite_master"));
        tableCount = tables.isValid() && tables.step() == SQLITE_ROW ? tables.integer(0) : -1;
    }
    // -1 stands for a value that could not be read.
    if (stamped < 0 || tableCount < 0) {
        connection->fail(QStringLiteral("reading %1").arg(path), sqlite::errorOf(connection->database));
        return;
    }
    // A new file has no tables and passes whatever its stamp; one with tables must carry ours. The
    // test comes before the first statement that writes, so a foreign file keeps its contents.
    if (stamped != applicationId && tableCount > 0) {
        connection->fail(QStringLiteral("opening %1").arg(path), QStringLiteral("the file is not a source-usage store"));
        return;
    }
    // Runs at each opening: IF NOT EXISTS leaves existing tables and their records alone.
    const bool made = connection->exec(QStringLiteral("PRAGMA journal_mode = WAL"), QStringLiteral("opening"))
        && connection->exec(QStringLiteral(
               "CREATE TABLE IF NOT EXISTS SourceUsageRecord (identityKey TEXT PRIMARY KEY, score REAL NOT NULL, "
               "lastUsedTick INTEGER NOT NULL, lastUsedAt REAL);"
               "CREATE TABLE IF NOT EXISTS SourceUsageClock (id INTEGER PRIMARY KEY CHECK (id = 1), "
               "currentTick INTEGER NOT NULL, lastActiveDay REAL);"
               "PRAGMA application_id = %1; PRAGMA user_version = %2;")
                                .arg(applicationId)
                                .arg(schemaVersion),
            QStringLiteral("making the tables"));
    if (!made)
        return;
    // Stored only once everything has succeeded. On the earlier returns m_connection stays null
    // and m_available is not set.
    m_connection = std::move(connection);
    m_available = true;
}

SourceUsageStore::~SourceUsageStore()
{
    // Queued uses are still written before the store goes away.
    m_queue.waitForDone();
}

void SourceUsageStore::run(std::function<void(Connection&)> work)
{
    // The work holds its own share of the connection, so the reference stays good while it runs.
    // m_connection is null in an unavailable store, so callers test m_available first.
    m_queue.start([connection = m_connection, work = std::move(work)] { work(*connection); });
}

// The score halves every ten ticks: 10 ticks give 0.5 and 20 give 0.25. A record of the same tick,
// or ahead of the clock, gives 1.0.
double SourceUsageStore::decayFactor(qint64 currentTick, qint64 lastUsedTick)
{
    const qint64 days = currentTick - lastUsedTick;
    return days < 1 ? 1.0 : std::pow(2.0, -double(days) / 10.0);
}

void SourceUsageStore::recordUse(const QStringList& keys, double weight)
{
    if (!m_available)
        return;
    run([keys, weight](Connection& connection) {
        QString problem;
        // The clock, the records and the pruning share one transaction, and commit is reached only
        // if every step before it succeeded.
        sqlite::Transaction transaction(connection.database, &problem);
        if (!transaction.isOpen()) {
            connection.fail(QStringLiteral("recording a use"), problem);
            return;
        }
        const std::optional<qint64> tick = connection.currentTick();
        if (!tick)
            return;
        const double usedAt = secondsOf(connection.now());
        // A key listed twice in one call counts once.
        std::set<QString> distinct(keys.begin(), keys.end());
        for (const QString& key : distinct) {
            sqlite::Statement read(connection.database,
                QStringLiteral("SELECT score, lastUsedTick FROM SourceUsageRecord WHERE identityKey = ?1 LIMIT 1"));
            read.bindText(1, key);
            double score = 0;
            // A key without a record starts from score 0 at the current tick, so its new score is
            // just the weight.
            qint64 lastTick = *tick;
            const int stepped = read.isValid() ? read.step() : SQLITE_ERROR;
            if (stepped == SQLITE_ROW) {
                score = read.real(0);
                lastTick = read.integer(1);
            } else if (stepped != SQLITE_DONE) {
                connection.fail(QStringLiteral("reading a use"), sqlite::errorOf(connection.database));
                return;
            }
            sqlite::Statement write(connection.database,
                QStringLiteral("INSERT INTO SourceUsageRecord (identityKey, score, lastUsedTick, lastUsedAt) "
                               "VALUES (?1, ?2, ?3, ?4) ON CONFLICT(identityKey) DO UPDATE SET score = excluded.score, "
                               "lastUsedTick = excluded.lastUsedTick, lastUsedAt = excluded.lastUsedAt"));
            write.bindText(1, key);
            // The old score is decayed to now before the weight is added: 4.0 from tick 3, used at
            // tick 13 with weight 1, gives 1 + 4.0 * 0.5 = 3.0. Writing the current tick beside it
            // keeps the same days from being counted twice.
            write.bindReal(2, weight + score * decayFactor(*tick, lastTick));
            write.bindInteger(3, *tick);
            write.bindReal(4, usedAt);
            if (!write.isValid() || write.step() != SQLITE_DONE) {
                connection.fail(QStringLiteral("recording a use"), sqlite::errorOf(connection.database));
                return;
            }
        }
        // Pruning, by the decayed score (a record ahead of the clock keeps its own).
        std::vector<QString> pruned;
        sqlite::Statement all(connection.database, QStringLiteral("SELECT identityKey, score, lastUsedTick FROM SourceUsageRecord"));
        // SQLITE_ROW here only opens the loop; the first real step is taken in its condition.
        int row = all.isValid() ? SQLITE_ROW : SQLITE_ERROR;
        while (row == SQLITE_ROW && (row = all.step()) == SQLITE_ROW) {
            // Keys are collected first and deleted afterwards, so the table does not change under
            // the running SELECT.
            if (all.real(1) * decayFactor(*tick, all.integer(2)) < pruneBelow)
                pruned.push_back(all.text(0));
        }
        if (row != SQLITE_DONE) {
            connection.fail(QStringLiteral("pruning"), sqlite::errorOf(connection.database));
            return;
        }
        for (const QString& key : pruned) {
            sqlite::Statement remove(connection.database, QStringLiteral("DELETE FROM SourceUsageRecord WHERE identityKey = ?1"));
            remove.bindText(1, key);
            if (!remove.isValid() || remove.step() != SQLITE_DONE) {
                connection.fail(QStringLiteral("pruning"), sqlite::errorOf(connection.database));
                return;
            }
        }
        if (!transaction.commit(&problem))
            connection.fail(QStringLiteral("saving a use"), problem);
    });
}

void SourceUsageStore::markActive()
{
    if (!m_available)
        return;
    // Only the clock's side effect is wanted: the first call on a new day adds a tick, later ones
    // that day change nothing.
    run([](Connection& connection) { (void)connection.currentTick(); });
}

void SourceUsageStore::decayedScores(QObject* context, std::function<void(Scores)> completion)
{
    // A null guard alone could mean that no context was given or that it has died, so hasContext
    // tells them apart. Without a context the completion runs regardless.
    QPointer<QObject> guard(context);
    const auto deliver = [guard, hasContext = context != nullptr, completion](Scores scores) {
        postToMain([guard, hasContext, completion, scores = std::move(scores)] {
            if (hasContext && !guard)
                return;
            completion(scores);
        });
    };
    // Failures deliver an empty set too, so the completion still runs, but it cannot tell a
    // failure from a store without records.
    if (!m_available) {
        deliver({});
        return;
    }
    run([deliver](Connection& connection) {
        Scores scores;
        // Asking for scores also counts as activity and may advance the clock.
        const std::optional<qint64> tick = connection.currentTick();
        if (!tick) {
            deliver({});
            return;
        }
        sqlite::Statement read(connection.database,
            QStringLiteral("SELECT identityKey, score, lastUsedTick FROM SourceUsageRecord"));
        if (!read.isValid()) {
            connection.fail(QStringLiteral("reading the scores"), sqlite::errorOf(connection.database));
            deliver({});
            return;
        }
        int stepped = SQLITE_ROW;
        while ((stepped = read.step()) == SQLITE_ROW) {
            // SQLite allows NULL in a TEXT primary key, and such a row has no key to report.
            if (read.columnType(0) == SQLITE_NULL)
                continue;
            scores.insert(read.text(0), read.real(1) * decayFactor(*tick, read.integer(2)));
        }
        // Scores from a read that broke off are discarded rather than delivered in part.
        if (stepped != SQLITE_DONE) {
            connection.fail(QStringLiteral("reading the scores"), sqlite::errorOf(connection.database));
            deliver({});
            return;
        }
        deliver(std::move(scores));
    });
}

void SourceUsageStore::waitForIdle()
{
    m_queue.waitForDone();
}

// Reads the clock without advancing it, on the calling thread, after the queued work has finished.
// Gives -1 if the store is unavailable, the read fails or no tick has been written.
qint64 SourceUsageStore::storedTick()
{
    qint64 tick = -1;
    if (!m_available)
        return tick;
    m_queue.waitForDone();
    sqlite::Statement read(m_connection->database, QStringLiteral("SELECT currentTick FROM SourceUsageClock LIMIT 1"));
    if (read.isValid() && read.step() == SQLITE_ROW)
        tick = read.integer(0);
    return tick;
}

} // namespace vorn
