#pragma once
// What the accounts' tests stand on: a store in a private folder, the
// program's private keyring (emptied before each test), and a context over
// both with an environment of the test's own (its pool, its settings file,
// the messages it reported, a clock the test can move), plus the manager and
// the table monitor as the application makes them.

#include "PrivateKeyring.h"

#include "VornTrevani/Accounts/AccountsContext.h"
#include "VornTrevani/Accounts/AccountsStore.h"
#include "VornTrevani/Accounts/ExternalAccount.h"
#include "VornTrevani/Accounts/ExternalAccountsManager.h"
#include "VornTrevani/Accounts/ExternalTableMonitor.h"
#include "VornTrevani/Accounts/SecretServiceKeyring.h"
#include "VornTrevani/Accounts/SharedKeychainStore.h"
#include "VornTrevani/TestSupport/TestSupport.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <memory>

namespace vorn::test {

// Every test program of the accounts has its own keyring, set up before
// its first test.
[[maybe_unused]] static const bool privateKeyringRegistered = (PrivateKeyring::shared(), true);

// A keyring that answers every call with one problem (no Secret Service).
class UnavailableKeyring final : public KeyringBackend {
public:
    explicit UnavailableKeyring(std::string problem = "No keyring is running on this desktop.")
        : m_problem(std::move(problem))
    {
    }
    KeyringAnswer read(const KeyringItem&) override { return {std::nullopt, m_problem}; }
    std::string write(const KeyringItem&, const std::string&, const std::string&) override { return m_problem; }
    std::string remove(const KeyringItem&) override { return m_problem; }

private:
    std::string m_problem;
};

class AccountsTest : public ::testing::Test {
protected:
    AccountsTest()
        : settings(folder.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat)
    {
    }

    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        clearKeyring();
        storePath = folder.filePath(QStringLiteral("accounts/AccountsAndSources.sqlite"));
        openContext();
    }

    void TearDown() override
    {
        closeContext();
        clearKeyring();
    }

    // Every item a test may have left in the keyring.
    void clearKeyring()
    {
        for (const KeyringPlace place : {KeyringPlace::current, KeyringPlace::legacy})
            for (const char* account : {SharedKeychainStore::masterAccount, SharedKeychainStore::damagedAccount})
                (void)keyring->remove({SharedKeychainStore::masterService, account, place});
    }

    [[nodiscard]] AccountsEnvironment environment()
    {
        AccountsEnvironment made;
        made.pool = &pool;
        made.settings = &settings;
        made.reportError = [this](const QString& message) { reported.append(message); };
        made.now = [this] { return now; };
        made.cloudEndpoints = [this] { return endpoints; };
        made.google = google;
        made.openBrowser = [this](const QUrl& url) { return browser ? browser(url) : false; };
        return made;
    }

    // A launch of the application: a store connection, a context, the
    // manager and the monitor (not started).
    void openContext(AccountsStore::Access access = AccountsStore::Access::readWrite)
    {
        QString problem;
        store = AccountsStore::open(storePath, access, &problem);
        context = std::make_unique<AccountsContext>(store.get(), keychain, environment(), problem);
        manager = std::make_unique<ExternalAccountsManager>(*context);
        const QString path = storePath;
        monitor = std::make_unique<ExternalTableMonitor>(*context, [path](QString* why) {
            return AccountsStore::open(path, AccountsStore::Access::readWrite, why);
        });
    }

    void closeContext()
    {
        waitForBackgroundWork();
        monitor.reset();
        manager.reset();
        context.reset();
        store.reset();
        drainEvents();
    }

    // The application quits and starts again over the same store and keyring.
    void relaunch()
    {
        closeContext();
        openContext();
    }

    // Until the pool and the monitor have nothing left and their outcomes
    // were applied.
    void waitForBackgroundWork(int timeoutMs = 30000)
    {
        EXPECT_TRUE(processEventsUntil(
            [this] {
                return pool.activeThreadCount() == 0 && (!monitor || monitor->isIdle());
            },
            timeoutMs));
        drainEvents();
    }

    // The rows of one account's cached tables, by id.
    [[nodiscard]] QStringList cachedTableIds(const QString& accountId) const
    {
        QStringList ids;
        QString problem;
        if (const auto rows = store->tables(accountId, &problem))
            for (const ExternalTableResult& row : *rows)
                ids.append(row.result.id);
        return ids;
    }

    QTemporaryDir folder;
    QString storePath;
    std::shared_ptr<KeyringBackend> keyring = std::make_shared<SecretServiceKeyring>();
    SharedKeychainStore keychain{*keyring};
    QThreadPool pool;
    QSettings settings;
    QStringList reported;
    QDateTime now = QDateTime::currentDateTimeUtc();
    cvorn::CCloudEndpoints endpoints;
    GoogleOAuthSettings google;
    std::function<bool(const QUrl&)> browser;
    std::unique_ptr<AccountsStore> store;
    std::unique_ptr<AccountsContext> context;
    std::unique_ptr<ExternalAccountsManager> manager;
    std::unique_ptr<ExternalTableMonitor> monitor;
};

} // namespace vorn::test
