#pragma once
// The PostgreSQL account a road's user connected in an earlier run, put in
// place before the application starts: "Warehouse", connected to the real
// server (RemoteServersEnvironment.h), its password in the program's own
// keyring (AccountsTestSupport.h), its tables listed. The store is the one
// the environment's data folder names at the call, which the application
// then reads.
//
// Main thread only.

#include "RemoteServersEnvironment.h"

#include "VornTrevani/Accounts/AccountsServices.h"
#include "VornTrevani/Accounts/DatabaseAccounts.h"
#include "VornTrevani/Accounts/ExternalAccountsManager.h"
#include "VornTrevani/Accounts/ExternalTableMonitor.h"
#include "VornTrevani/TestSupport/TestSupport.h"

#include <gtest/gtest.h>

#include <optional>

namespace vorn::test {

inline void storeWarehouseAccount(int answerTimeoutMs, int listingTimeoutMs)
{
    using vorntest::PostgresTestServer;
    using vorntest::RemoteServers;
    AccountsServices::Options options;
    AccountsServices accounts(options);
    accounts.openStore();
    ExternalAccountsManager& manager = accounts.createManager();
    accounts.startTableMonitor();
    ASSERT_TRUE(processEventsUntil([&] { return accounts.isReady(); }, answerTimeoutMs));
    const QString id = manager.createAccount(AccountType::postgres);
    ASSERT_FALSE(id.isEmpty()) << manager.lastProblem().toStdString();
    manager.accounts().back()->setName(QStringLiteral("Warehouse"));
    PostgresAccount* postgres = manager.accounts().back()->postgresAccount();
    std::optional<QString> outcome;
    postgres->testConnection(QStringLiteral("127.0.0.1"), RemoteServers::shared().postgres().port(),
        QLatin1String(PostgresTestServer::user), QLatin1String(PostgresTestServer::password), QStringLiteral("prefer"),
        QString(), [&](const QString& problem) { outcome = problem; });
    ASSERT_TRUE(processEventsUntil([&] { return outcome.has_value(); }, answerTimeoutMs));
    ASSERT_EQ(*outcome, QString());
    ASSERT_TRUE(processEventsUntil([&] { return accounts.monitor()->isIdle(); }, listingTimeoutMs));
    accounts.stop();
    drainEvents();
}

} // namespace vorn::test
