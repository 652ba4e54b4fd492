#pragma once
// The accounts' part of the application's start-up, as steps the launch
// calls in its order: the store opened (read-write only by the process that
// holds the single-instance lock), the accounts manager made (it reconnects
// every account once the store reports ready, on the next turn of the event
// loop), the table monitor started, and everything stopped at termination.
// Also the credentials loader every document's engine is given.
//
// Owns the store, the keychain store, the context, the manager and the
// monitor. Main thread only; the loader it hands out runs on any thread and
// keeps what it reads alive by itself.

#include "VornTrevani/Accounts/AccountsEnvironment.h"

#include <VornCore/Credentials/ExternalCredentials.h>

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace vorn {

class AccountsContext;
class AccountsStore;
class ExternalAccountsManager;
class ExternalTableMonitor;
class KeyringBackend;
class SharedKeychainStore;

class AccountsServices : public QObject {
    Q_OBJECT

public:
    struct Options {
        QString storePath;            // AccountsStore::defaultPath() when empty
        bool writer = true;           // this process holds the single-instance lock
        std::shared_ptr<KeyringBackend> keyring; // the desktop's Secret Service when null
        AccountsEnvironment environment;
    };

    explicit AccountsServices(Options options, QObject* parent = nullptr);
    ~AccountsServices() override;

    // Opens the store (a store that cannot be opened leaves the accounts
    // empty, with the problem to show) and makes the context; containerReady
    // follows on the next turn of the event loop, also after a failure.
    void openStore();
    // The accounts manager; it runs its start-up work on containerReady.
    ExternalAccountsManager& createManager();
    // The table monitor, with a refresh of every account now and then every
    // 300 seconds.
    void startTableMonitor();
    // At termination: no more listing runs (the running one is waited for).
    void stop();

    [[nodiscard]] AccountsContext* context() const noexcept { return m_context; }
    [[nodiscard]] ExternalAccountsManager* manager() const noexcept { return m_manager; }
    [[nodiscard]] ExternalTableMonitor* monitor() const noexcept { return m_monitor; }
    [[nodiscard]] SharedKeychainStore& keychain() const noexcept { return *m_keychain; }
    // The desktop keyring itself (other features keep their own items there).
    [[nodiscard]] KeyringBackend& keyring() const noexcept { return *m_keyring; }
    // The same, for a service that reads it off the main thread.
    [[nodiscard]] std::shared_ptr<KeyringBackend> sharedKeyring() const noexcept { return m_keyring; }
    [[nodiscard]] const QString& storePath() const noexcept { return m_options.storePath; }
    [[nodiscard]] const QString& storeProblem() const noexcept { return m_storeProblem; }
    [[nodiscard]] bool isReady() const noexcept { return m_ready; }

    // The credentials of every stored account with the cloud services'
    // addresses, read afresh on each call; any thread.
    [[nodiscard]] std::function<ExternalCredentials()> credentialsLoader() const;

signals:
    void containerReady();

private:
    Options m_options;
    std::shared_ptr<KeyringBackend> m_keyring;
    std::shared_ptr<SharedKeychainStore> m_keychain;
    std::unique_ptr<AccountsStore> m_store;
    QString m_storeProblem;
    AccountsContext* m_context = nullptr;
    ExternalAccountsManager* m_manager = nullptr;
    ExternalTableMonitor* m_monitor = nullptr;
    bool m_ready = false;
};

} // namespace vorn
