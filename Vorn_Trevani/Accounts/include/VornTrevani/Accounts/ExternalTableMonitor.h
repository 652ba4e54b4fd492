#pragma once
// Keeps the cache of each account's tables fresh: a listing run per account
// lists the service's catalog through the engine and replaces that account's
// cached rows as a whole, in one transaction.
//
// Runs start when a save inserts or updates an account's kind row (changing
// only an account's name or place starts none), when a reconnect at start-up
// succeeds, on refreshAll(), and every 300 seconds once monitoring started
// (one pending timer at a time). They run on the monitor's own pool, up to
// four accounts side by side and each account's runs one after another, so
// a slow service holds back no other account; a run already queued for an
// account takes the next request along, and a request made while its
// account's run is running starts one more run after it. A run that fails (the service refused, the
// keyring could not be read) keeps the account's old rows and shows the
// problem as the account's status message; one that succeeds sets the
// account's table count. Deleting an account deletes its rows with it (the
// store's cascade). An account of a kind this build cannot reach is never
// listed (one log line says so) and keeps its rows.
//
// The run reads the account on the main thread when it starts (a snapshot),
// its secrets from the keyring and the catalog on the pool, and writes the
// rows through a connection of its own, so the main thread only applies the
// outcome.
//
// Main thread only (the runs themselves are on the pool). Destroying it, or
// stop(), waits for the running run.

#include "VornTrevani/Accounts/AccountListing.h"
#include "VornTrevani/Accounts/AccountsContext.h"

#include <QDateTime>
#include <QObject>
#include <QSet>
#include <QThreadPool>
#include <QTimer>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace vorn {

class AccountsStore;

class ExternalTableMonitor final : public QObject, public ListingScheduler {
    Q_OBJECT

public:
    // Opens a connection to the store for one run's writes, on the run's
    // thread; none, with the problem, when it cannot.
    using StoreOpener = std::function<std::unique_ptr<AccountsStore>(QString* problem)>;

    static constexpr int monitoringIntervalMs = 300 * 1000;
    static constexpr int maxParallelRuns = 4;

    ExternalTableMonitor(AccountsContext& context, StoreOpener openStore, QObject* parent = nullptr);
    ~ExternalTableMonitor() override;

    // Starts the timer chain with a refresh of every account now; once.
    void startMonitoring();
    // A listing run for every stored account, then the next timer.
    void refreshAll();
    // At termination: no further timer or run; waits for the running one.
    void stop();

    [[nodiscard]] bool isMonitoringEnabled() const noexcept { return m_enabled; }
    [[nodiscard]] std::optional<QDateTime> lastUpdated() const noexcept { return m_lastUpdated; }
    [[nodiscard]] bool isTimerPending() const { return m_timer.isActive(); }
    // For tests: the timer's interval.
    void setMonitoringInterval(int milliseconds) { m_interval = milliseconds; }

    // ListingScheduler
    void startListing(ExternalAccount& account) override;
    void clearCachedTables(const QString& accountId) override;

    // No run queued, running or waiting to be applied.
    [[nodiscard]] bool isIdle() const { return m_pending.isEmpty() && m_clearing == 0; }

signals:
    // A run's outcome was applied to its account.
    void listingFinished(const QString& accountId, bool succeeded);

private:
    void contextDidSave(const AccountsChanges& changes);
    void timerFired();
    // Pool thread: one listing of the account `id` with its newest request
    // (m_latest), its rows saved; finishRun hears how it ended.
    void runListing(const QString& id, SharedKeychainStore* keychain);
    void finishRun(const QString& accountId, std::optional<int> rows, const QString& problem, const QStringList& skipped);

    AccountsContext& m_context;
    StoreOpener m_openStore;
    QThreadPool m_pool;
    QTimer m_timer;
    int m_interval = monitoringIntervalMs;
    bool m_enabled = false;
    bool m_stopped = false;
    std::optional<QDateTime> m_lastUpdated;
    QSet<QString> m_pending;  // queued or running
    QSet<QString> m_rerun;    // asked for again while running
    QSet<QString> m_unreachableNoted; // accounts of a kind this build cannot reach, logged once
    int m_clearing = 0;
    // Shared with the pool: the newest snapshot of each account whose run
    // waits to start (a queued run lists what its account holds when it
    // starts).
    mutable std::mutex m_runningMutex;
    QHash<QString, ListingRequest> m_latest;
};

} // namespace vorn
