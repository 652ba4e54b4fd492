/*
 * Creates and owns the parts of the accounts module and connects them. The keyring and keychain
 * exist from the start; the store and the context are made by openStore, which createManager and
 * startTableMonitor call first. A store that cannot be opened still gives a context, which carries
 * the reason. containerReady is sent once, from the event loop, and tells the manager to begin.
 */
#include "VornTrevani/Accounts/AccountsServices.h"

#include "AccountsLogging.h"

#include "VornTrevani/Accounts/AccountsContext.h"
#include "VornTrevani/Accounts/AccountsStore.h"
#include "VornTrevani/Accounts/ExternalAccountsManager.h"
#include "VornTrevani/Accounts/ExternalCredentialsLoader.h"
#include "VornTrevani/Accounts/ExternalTableMonitor.h"
#include "VornTrevani/Accounts/SecretServiceKeyring.h"
#include "VornTrevani/Accounts/SharedKeychainStore.h"

#include <QTimer>

namespace vorn {

AccountsServices::AccountsServices(Options options, QObject* parent)
    : QObject(parent)
    , m_options(std::move(options))
    , m_keyring(m_options.keyring ? m_options.keyring : std::make_shared<SecretServiceKeyring>())
    , m_keychain(std::make_shared<SharedKeychainStore>(*m_keyring))
{
    if (m_options.storePath.isEmpty())
        m_options.storePath = AccountsStore::defaultPath();
}

// The monitor is stopped before anything is destroyed. It and the manager were built on the
// context, so they go before it; parts never made are null, which delete ignores.
AccountsServices::~AccountsServices()
{
    stop();
    // The objects refer to the store: they go first.
    delete m_monitor;
    delete m_manager;
    delete m_context;
}

void AccountsServices::openStore()
{
    // The context marks that this has run, even if the store failed to open, so a failure is not
    // retried.
    if (m_context)
        return;
    m_store = AccountsStore::open(m_options.storePath,
        m_options.writer ? AccountsStore::Access::readWrite : AccountsStore::Access::readOnly, &m_storeProblem);
    // For a reader, a file that does not exist gives no store and no reason; that case gets its
    // text here.
    if (!m_store && !m_options.writer && m_storeProblem.isEmpty())
        m_storeProblem = tr("No accounts have been stored yet.");
    if (!m_storeProblem.isEmpty())
        qCInfo(lcAccounts).noquote() << m_storeProblem;
    m_context = new AccountsContext(m_store.get(), *m_keychain, m_options.environment, m_storeProblem);
    // Put off to the event loop, so that callers can connect to the signal after this returns.
    QTimer::singleShot(0, this, [this] {
        m_ready = true;
        emit containerReady();
    });
}

ExternalAccountsManager& AccountsServices::createManager()
{
    openStore();
    if (!m_manager) {
        m_manager = new ExternalAccountsManager(*m_context);
        // Once the signal has gone out, a connection would wait forever, so the call is queued
        // instead. Either way the manager hears of it after createManager has returned.
        if (m_ready)
            QTimer::singleShot(0, m_manager, &ExternalAccountsManager::containerDidBecomeReady);
        else
            QObject::connect(this, &AccountsServices::containerReady, m_manager, &ExternalAccountsManager::containerDidBecomeReady,
                Qt::SingleShotConnection);
    }
    return *m_manager;
}

void AccountsServices::startTableMonitor()
{
    openStore();
    if (!m_monitor) {
        // The monitor gets a way to open a store of its own. The connection behind m_store has no
        // lock in SQLite and must not serve two threads at once.
        const QString path = m_options.storePath;
        m_monitor = new ExternalTableMonitor(*m_context, [path](QString* problem) {
            return AccountsStore::open(path, AccountsStore::Access::readWrite, problem);
        });
    }
    // A process that only reads the store lists nothing into it.
    if (m_options.writer && m_store && m_store->access() == AccountsStore::Access::readWrite)
        m_monitor->startMonitoring();
}

void AccountsServices::stop()
{
    if (m_monitor)
        m_monitor->stop();
}

std::function<ExternalCredentials()> AccountsServices::credentialsLoader() const
{
    // Shares the keychain store, so a job that outlives these services still
    // reads safely.
    return [keychain = m_keychain, keyring = m_keyring, path = m_options.storePath,
               endpoints = m_options.environment.cloudEndpoints] {
        return ExternalCredentialsLoader(path, *keychain, endpoints).load();
    };
}

} // namespace vorn
