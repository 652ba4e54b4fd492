// The table monitor's triggers and outcomes without a server: a saved kind
// row starts exactly one run, a rename starts none, an account without
// credentials empties its cache, a listing that fails (the server refuses)
// keeps the old rows and says why, an account of a kind this build cannot
// reach is not listed at all, a keyring that cannot be read keeps the rows
// too, and the timer chain has one pending timer.

#include "AccountsTestSupport.h"

#include "VornTrevani/Accounts/DatabaseAccounts.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;
using ::testing::HasSubstr;

namespace {

// The tests start listing runs through saves, through an account's monitor() and through
// refreshAll(), then read the outcome in three places: the listingFinished signal, the cached rows
// in the store and the account's status. Runs end later, on the event loop, so a test waits before
// it checks what a run left behind. storedAccount() goes around the manager, so that a test can
// begin with cached rows no listing produced.
class TableMonitor : public AccountsTest {
protected:
    // An account written straight into the store, with cached rows.
    ExternalAccount* storedAccount(AccountType type, const QString& id, const QStringList& cached)
    {
        QString problem;
        // Both rows go in with one write: the account row, and the kind row that carries the
        // account's id as its fourth field. For "P" the kind row gets the id "P-kind".
        EXPECT_TRUE(store->write({{RowChange::Kind::insert, &externalAccountEntity(), id, {},
                                     {{QStringLiteral("name"), id}, {QStringLiteral("rawAccountType"), rawValue(type)}}},
                                    {RowChange::Kind::insert, &kindEntity(type), id + QStringLiteral("-kind"), id, {}}},
            &problem))
            << problem.toStdString();
        std::vector<MonitorTableResult> rows;
        // The same text fills the first two fields of a row, so a test can compare
        // cachedTableIds() with the very list it passed in. An empty list leaves the account
        // without cached rows.
        for (const QString& table : cached)
            rows.push_back({table, table, {}});
        EXPECT_TRUE(store->replaceTables(id, rawValue(type), rows, &problem));
        // The rows went straight into the store, so the context has to read them before the lookup
        // below can find the account.
        manager->reloadAccounts();
        return context->account(id);
    }
};

TEST_F(TableMonitor, ASavedKindRowStartsOneRunAndARenameStartsNone)
{
    // The spy has to exist before the account does, because creating the account saves the kind
    // row and so starts the run that is counted.
    QSignalSpy finished(monitor.get(), &ExternalTableMonitor::listingFinished);
    const QString id = manager->createAccount(AccountType::postgres);
    waitForBackgroundWork();
    // A hard stop, since first() needs at least one recorded signal.
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.first().at(0).toString(), id);
    // No credentials: the listing has no rows, and the cache holds none.
    EXPECT_EQ(context->account(id)->externalTables(), std::optional<int>(0));

    // The name belongs to the account row and the kind row stays as it was, so the count must
    // still be one after this save.
    context->account(id)->setName(QStringLiteral("Renamed"));
    ASSERT_TRUE(context->save());
    waitForBackgroundWork();
    EXPECT_EQ(finished.count(), 1);

    // The host is a field of the kind row, so this save takes the count from one to two.
    context->account(id)->postgresAccount()->setValue(QStringLiteral("host"), QStringLiteral("db.example"));
    ASSERT_TRUE(context->save());
    waitForBackgroundWork();
    EXPECT_EQ(finished.count(), 2);
}

TEST_F(TableMonitor, AnAccountWithoutCredentialsEmptiesItsCache)
{
    // The account has a kind row but no host, user or password, while two rows from an earlier
    // time are cached.
    ExternalAccount* account = storedAccount(AccountType::postgres, QStringLiteral("P"), {"old-1", "old-2"});
    account->monitor();
    waitForBackgroundWork();
    EXPECT_TRUE(cachedTableIds(QStringLiteral("P")).isEmpty());
    // Zero and not an empty optional: the listing succeeded and found nothing. A failed listing
    // leaves the count unset.
    EXPECT_EQ(account->externalTables(), std::optional<int>(0));
    EXPECT_TRUE(account->statusMessage().isEmpty());
}

TEST_F(TableMonitor, AFailedListingKeepsTheRowsAndSaysWhy)
{
    // A port nobody listens on: the server refuses the connection.
    QTcpServer closed;
    // Listening without a port number lets the system pick a free one. Closing the server again
    // leaves a port that refuses at once, so the test need not sit out a timeout.
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    ExternalAccount* account = storedAccount(AccountType::postgres, QStringLiteral("P"), {"kept"});
    PostgresAccount* postgres = account->postgresAccount();
    postgres->setValue(QStringLiteral("host"), QStringLiteral("127.0.0.1"));
    postgres->setValue(QStringLiteral("port"), qint64(port));
    // Host, port and both secrets are set before the single save below, so the one run it starts
    // sees complete credentials.
    ASSERT_TRUE(postgres->setSecureValue(QStringLiteral("reader"), QStringLiteral("user_"), false).succeeded());
    ASSERT_TRUE(postgres->setSecureValue(QStringLiteral("pw"), QStringLiteral("password_"), false).succeeded());
    QSignalSpy finished(monitor.get(), &ExternalTableMonitor::listingFinished);
    ASSERT_TRUE(context->save()); // starts the run
    waitForBackgroundWork();
    ASSERT_EQ(finished.count(), 1);
    // The signal carries the account's id as argument 0 and the success flag as argument 1.
    EXPECT_FALSE(finished.first().at(1).toBool());
    EXPECT_EQ(cachedTableIds(QStringLiteral("P")), QStringList{"kept"});
    // The count is unset although one row is still cached, which tells a failed listing from one
    // that found no tables.
    EXPECT_EQ(account->externalTables(), std::nullopt);
    EXPECT_FALSE(account->statusMessage().isEmpty());
    // The text kept on the account is the same one that was reported.
    EXPECT_TRUE(reported.contains(account->statusMessage()));
}

TEST_F(TableMonitor, AnAccountOfAKindThisBuildCannotReachIsNeverListed)
{
    ExternalAccount* account = storedAccount(AccountType::motherDuck, QStringLiteral("M"), {"kept"});
    QSignalSpy finished(monitor.get(), &ExternalTableMonitor::listingFinished);
    // Only messages caused by the calls below may count.
    reported.clear();
    // Both ways to ask for a listing are tried, and the refresh is repeated after the account's
    // own request, so neither order lets a run through.
    monitor->refreshAll();
    account->monitor();
    monitor->refreshAll();
    waitForBackgroundWork();
    // Not even a failed run is signalled: the account is passed over before a run begins.
    EXPECT_EQ(finished.count(), 0);
    EXPECT_TRUE(reported.isEmpty()) << reported.join(u'\n').toStdString();
    EXPECT_EQ(account->statusMessage(), QStringLiteral("MotherDuck is not supported in this version"))
        << "its row says why it is not listed, without an alert";
    EXPECT_EQ(cachedTableIds(QStringLiteral("M")), QStringList{"kept"});
    EXPECT_TRUE(monitor->isIdle());
}

TEST_F(TableMonitor, AKeyringThatCannotBeReadKeepsTheRows)
{
    ExternalAccount* stored = storedAccount(AccountType::postgres, QStringLiteral("P"), {"kept"});
    ASSERT_TRUE(stored);
    // The context that handed out the account is replaced below, so from here on the account is
    // looked up again by its id.
    closeContext();
    UnavailableKeyring missing("The desktop keyring is locked.");
    SharedKeychainStore lockedKeychain(missing);
    store = AccountsStore::open(storePath, AccountsStore::Access::readWrite, nullptr);
    context = std::make_unique<AccountsContext>(store.get(), lockedKeychain, environment());
    const QString path = storePath;
    // The monitor gets a function that opens the store, not the open store. The path is captured
    // by value, so the function does not depend on the fixture's member.
    monitor = std::make_unique<ExternalTableMonitor>(
        *context, [path](QString* why) { return AccountsStore::open(path, AccountsStore::Access::readWrite, why); });
    ASSERT_TRUE(context->fetchAccounts());
    context->account(QStringLiteral("P"))->monitor();
    waitForBackgroundWork();
    // An unreadable keyring must not pass for an account without credentials, whose cache would be
    // emptied.
    EXPECT_EQ(cachedTableIds(QStringLiteral("P")), QStringList{"kept"});
    EXPECT_EQ(context->account(QStringLiteral("P"))->statusMessage(), QStringLiteral("The desktop keyring is locked."));
    // The context was given the keyring objects declared in this test, so it is closed while they
    // still exist and not left to the fixture's teardown.
    closeContext();
}

TEST_F(TableMonitor, RequestsDuringARunStartOneMoreAndQueuedOnesMerge)
{
    ExternalAccount* account = storedAccount(AccountType::postgres, QStringLiteral("P"), {});
    QSignalSpy finished(monitor.get(), &ExternalTableMonitor::listingFinished);
    // All five requests are made before the event loop turns again, so the later ones arrive while
    // the first is still being handled.
    for (int i = 0; i < 5; ++i)
        account->monitor();
    waitForBackgroundWork();
    // The first run, and at most one more for the requests it did not see.
    EXPECT_GE(finished.count(), 1);
    // Five requests may give one run or two; a third run would mean that waiting requests were not
    // merged.
    EXPECT_LE(finished.count(), 2);
}

TEST_F(TableMonitor, AServerThatDoesNotAnswerHoldsBackNoOtherAccount)
{
    // A server that takes the connection and never says a word.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    QSignalSpy finished(monitor.get(), &ExternalTableMonitor::listingFinished);
    // The spy is read afresh at each call, so the same check serves as a wait condition and as a
    // plain test.
    const auto finishedFor = [&](const QString& id) {
        return std::any_of(finished.begin(), finished.end(), [&](const QList<QVariant>& run) { return run.at(0).toString() == id; });
    };
    ExternalAccount* slow = storedAccount(AccountType::postgres, QStringLiteral("Slow"), {"kept"});
    PostgresAccount* postgres = slow->postgresAccount();
    postgres->setValue(QStringLiteral("host"), QStringLiteral("127.0.0.1"));
    postgres->setValue(QStringLiteral("port"), qint64(silent.serverPort()));
    ASSERT_TRUE(postgres->setSecureValue(QStringLiteral("reader"), QStringLiteral("user_"), false).succeeded());
    ASSERT_TRUE(postgres->setSecureValue(QStringLiteral("pw"), QStringLiteral("password_"), false).succeeded());
    ASSERT_TRUE(context->save()); // starts the slow account's run
    // This account is stored and asked for while the first one's run still waits for its server.
    ExternalAccount* quick = storedAccount(AccountType::postgres, QStringLiteral("Quick"), {"old"});
    quick->monitor();
    // "Quick" has no credentials, so its run needs no server and should end well within five
    // seconds.
    EXPECT_TRUE(processEventsUntil([&] { return finishedFor(QStringLiteral("Quick")); }, 5000))
        << "the other account's listing waited for the silent server";
    // Checked right after "Quick" finished, this shows that the two runs overlapped.
    EXPECT_FALSE(finishedFor(QStringLiteral("Slow")));
    EXPECT_EQ(cachedTableIds(QStringLiteral("Slow")), QStringList{"kept"});
    // Hanging up ends the slow run too.
    while (QTcpSocket* taken = silent.nextPendingConnection())
        taken->abort();
    // With the listener closed as well, a further attempt finds nothing to connect to and the slow
    // run can end.
    silent.close();
    waitForBackgroundWork();
    EXPECT_TRUE(finishedFor(QStringLiteral("Slow")));
}

TEST_F(TableMonitor, RefreshingRunsEveryAccountAndKeepsOneTimerPending)
{
    storedAccount(AccountType::postgres, QStringLiteral("P1"), {"a"});
    storedAccount(AccountType::postgres, QStringLiteral("P2"), {"b"});
    QSignalSpy finished(monitor.get(), &ExternalTableMonitor::listingFinished);
    // A short interval, so that the second round comes well within the wait further down.
    monitor->setMonitoringInterval(200);
    EXPECT_FALSE(monitor->lastUpdated());
    monitor->startMonitoring();
    EXPECT_TRUE(monitor->isMonitoringEnabled());
    EXPECT_TRUE(monitor->isTimerPending());
    // The time is set before the event loop has turned, so it marks the start of a refresh and not
    // its end. It equals the fixture's own clock value, which allows an exact comparison.
    EXPECT_EQ(monitor->lastUpdated(), std::optional<QDateTime>(now));
    // Two accounts give two runs in the first round; a count of four therefore needs a second
    // round, which only the timer can start.
    EXPECT_TRUE(processEventsUntil([&] { return finished.count() >= 2; }, 10000));
    // One run for each account.
    EXPECT_NE(finished.at(0).at(0).toString(), finished.at(1).at(0).toString());
    // The timer refreshes again, and schedules the next one.
    EXPECT_TRUE(processEventsUntil([&] { return finished.count() >= 4; }, 5000));
    EXPECT_TRUE(monitor->isTimerPending());
    // If this call began a second chain, the single stop() below might leave a timer pending.
    monitor->startMonitoring(); // once only
    monitor->stop();
    EXPECT_FALSE(monitor->isTimerPending());
    EXPECT_FALSE(monitor->isMonitoringEnabled());
}

} // namespace
