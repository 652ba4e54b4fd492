#include "VornTrevani/Accounts/ExternalTableMonitor.h"

#include "AccountSupport.h"
#include "AccountsLogging.h"

#include "VornTrevani/Accounts/AccountsStore.h"
#include "VornTrevani/Accounts/ExternalAccount.h"
#include "VornTrevani/Accounts/SharedKeychainStore.h"
#include "VornTrevani/Platform/MainThread.h"

#include <algorithm>

namespace vorn {

using namespace accounts;

namespace {

// What a run lists for `account`, taken on the main thread (the endpoints
// are the caller's to add).
ListingRequest listingRequest(const ExternalAccount& account)
{
    ListingRequest request;
    request.accountId = account.objectId();
    request.name = account.name().value_or(QStringLiteral("<unnamed>"));
    request.rawAccountType = account.rawAccountType();
    request.kind = account.kind();
    if (const AccountKindObject* kind = account.kindObject()) {
        request.hasKindRow = true;
        request.kindValues = kind->values();
    }
    return request;
}

} // namespace

ExternalTableMonitor::ExternalTableMonitor(AccountsContext& context, StoreOpener openStore, QObject* parent)
    : QObject(parent)
    , m_context(context)
    , m_openStore(std::move(openStore))
{
    // Accounts side by side, so that a service that is slow to answer holds
    // back no other account's tables; the runs of one account still follow
    // one another (m_pending), and each writes its rows in one transaction.
    m_pool.setMaxThreadCount(maxParallelRuns);
    m_timer.setSingleShot(true);
    QObject::connect(&m_timer, &QTimer::timeout, this, &ExternalTableMonitor::timerFired);
    QObject::connect(&m_context, &AccountsContext::didSave, this, &ExternalTableMonitor::contextDidSave);
    m_context.setListingScheduler(this);
}

ExternalTableMonitor::~ExternalTableMonitor()
{
    stop();
    if (m_context.listingScheduler() == this)
        m_context.setListingScheduler(nullptr);
}

void ExternalTableMonitor::startMonitoring()
{
    if (m_enabled || m_stopped)
        return;
    m_enabled = true;
    refreshAll();
}

void ExternalTableMonitor::refreshAll()
{
    if (m_stopped)
        return;
    QString problem;
    if (const std::optional<QList<ExternalAccount*>> accounts = m_context.fetchAccounts(&problem)) {
        for (ExternalAccount* account : *accounts)
            startListing(*account);
    } else {
        m_context.report(problem);
    }
    m_lastUpdated = m_context.environment().currentTime();
    m_timer.start(m_interval);
}

void ExternalTableMonitor::timerFired()
{
    if (m_enabled)
        refreshAll();
}

void ExternalTableMonitor::stop()
{
    m_stopped = true;
    m_enabled = false;
    m_timer.stop();
    m_pool.clear();
    m_pool.waitForDone();
}

void ExternalTableMonitor::contextDidSave(const AccountsChanges& changes)
{
    // Only a change of a kind row (its settings) starts a run; a change of
    // the account row alone (name, place) starts none.
    QSet<QString> started;
    for (const QList<QPointer<AccountObject>>* objects : {&changes.inserted, &changes.updated}) {
        for (const QPointer<AccountObject>& object : *objects) {
            const auto* kind = qobject_cast<const AccountKindObject*>(object.data());
            ExternalAccount* account = kind ? kind->externalAccount() : nullptr;
            if (account && !started.contains(account->objectId())) {
                started.insert(account->objectId());
                startListing(*account);
            }
        }
    }
}

void ExternalTableMonitor::startListing(ExternalAccount& account)
{
    if (m_stopped || !account.context() || account.isDeleted())
        return;
    if (!isReachableKind(account.kind())) {
        // A stored account of a kind this build cannot reach would fail every
        // run and report it each time: it is left alone, its rows kept, and
        // its row says why (once, with no alert).
        account.setStatusMessage(unreachableKindReason(account.kind()));
        if (!m_unreachableNoted.contains(account.objectId())) {
            m_unreachableNoted.insert(account.objectId());
            qCInfo(lcAccounts).noquote() << "[ExternalAccount.monitor] not listing account=" + account.name().value_or(QString())
                    + " type=" + account.rawAccountType() + ": this build cannot reach it";
        }
        return;
    }
    ListingRequest request = listingRequest(account);
    request.endpoints = m_context.environment().endpoints();
    const QString id = request.accountId;
    {
        std::lock_guard lock(m_runningMutex);
        // A queued run takes the newest snapshot when it starts (it is still
        // waiting here); one that already took its snapshot is followed by
        // one more.
        const bool waiting = m_latest.contains(id);
        m_latest.insert(id, std::move(request));
        if (m_pending.contains(id)) {
            if (!waiting)
                m_rerun.insert(id);
            return;
        }
    }
    m_pending.insert(id);
    SharedKeychainStore* keychain = &m_context.keychain();
    m_pool.start([this, id, keychain] { runListing(id, keychain); });
}

void ExternalTableMonitor::runListing(const QString& id, SharedKeychainStore* keychain)
{
    ListingRequest run;
    {
        std::lock_guard lock(m_runningMutex);
        run = m_latest.take(id);
    }
    qCDebug(lcAccounts).noquote() << "[ExternalAccount.monitor] START account=" + run.name
            + " type=" + run.rawAccountType;
    std::optional<int> saved;
    QString problem;
    ListingNotes notes;
    const SharedKeychainStore::Snapshot secrets = keychain->snapshot();
    if (!secrets.problem().empty()) {
        // Without the keyring a listing would find no credentials and
        // empty the cache: keep the rows instead.
        problem = QString::fromStdString(secrets.problem());
    } else {
        const SecretReader reader = [&run, &secrets](const QString& attribute) -> std::optional<std::string> {
            const std::optional<QString> key = textOf(run.kindValues, attribute.toLatin1().constData());
            return key ? secrets.value(key->toStdString()) : std::nullopt;
        };
        try {
            const std::vector<MonitorTableResult> rows = listAccountTables(run, reader, notes);
            qCDebug(lcAccounts).noquote() << "[ExternalAccount.monitor] account=" + run.name << "got" << rows.size()
                                         << "monitor rows back";
            QString why;
            std::unique_ptr<AccountsStore> store = m_openStore ? m_openStore(&why) : nullptr;
            if (store && store->replaceTables(run.accountId, run.rawAccountType, rows, &why)) {
                qCDebug(lcAccounts).noquote() << "[ExternalAccount.monitor] account=" + run.name << "saved"
                                             << rows.size() << "rows";
                // An empty database's placeholder row is no table.
                saved = int(std::count_if(rows.begin(), rows.end(), [](const MonitorTableResult& row) { return !row.table.isEmpty(); }));
            } else {
                problem = tr("The tables of this account could not be saved: %1").arg(why);
            }
        } catch (const std::exception& failure) {
            problem = failureText(failure, notes.secrets);
            qCInfo(lcAccounts).noquote() << "[ExternalAccount.monitor] account=" + run.name
                    + " monitor THREW: " + problem;
        }
    }
    QStringList skipped = notes.skippedFailures;
    postToMain(this, [this, id, saved, problem, skipped] { finishRun(id, saved, problem, skipped); });
}

void ExternalTableMonitor::finishRun(
    const QString& accountId, std::optional<int> rows, const QString& problem, const QStringList& skipped)
{
    m_pending.remove(accountId);
    for (const QString& failure : skipped)
        m_context.report(failure);
    ExternalAccount* account = m_context.account(accountId);
    // A run of an account removed meanwhile has nothing to tell.
    if (account) {
        if (rows)
            account->setExternalTables(rows);
        account->setStatusMessage(problem);
        if (!problem.isEmpty())
            m_context.report(problem);
    }
    emit listingFinished(accountId, rows.has_value());
    if (m_rerun.remove(accountId)) {
        {
            // The snapshot the rerun was asked with is replaced by a fresh one.
            std::lock_guard lock(m_runningMutex);
            m_latest.remove(accountId);
        }
        if (account)
            startListing(*account);
    }
}

void ExternalTableMonitor::clearCachedTables(const QString& accountId)
{
    if (m_stopped)
        return;
    ++m_clearing;
    m_pool.start([this, accountId] {
        QString problem;
        std::unique_ptr<AccountsStore> store = m_openStore ? m_openStore(&problem) : nullptr;
        const bool cleared = store && store->deleteTables(accountId, &problem);
        postToMain(this, [this, accountId, cleared, problem] {
            --m_clearing;
            if (!cleared) {
                m_context.report(tr("The cached tables of an account could not be removed: %1").arg(problem));
                return;
            }
            if (ExternalAccount* account = m_context.account(accountId))
                account->setExternalTables(std::nullopt);
        });
    });
}

} // namespace vorn
