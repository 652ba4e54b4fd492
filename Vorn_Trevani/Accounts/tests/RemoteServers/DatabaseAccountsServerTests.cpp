// PostgreSQL and ClickHouse accounts against real servers (started once for
// this program), with their secrets in the program's private keyring: a
// connection stores its settings only when the server accepts them, the
// listing run caches every database's tables, a frame previews through the
// credentials loader, the accounts reconnect at start-up, and no password
// reaches a message, a log line or the servers' logs.

#include "AccountsTestSupport.h"
#include "RemoteServersEnvironment.h"

#include "VornTrevani/Accounts/DatabaseAccountForms.h"
#include "VornTrevani/Accounts/DatabaseAccounts.h"
#include "VornTrevani/Accounts/ExternalCredentialsLoader.h"

#include <VornCore/Preview/EngineCacheFolders.h>
#include <VornCore/Preview/MaterializedFrame.h>
#include <VornCore/Preview/PreviewEngine.h>
#include <VornCore/Sources/ClickHouseFlowSource.h>
#include <VornCore/Sources/PostgresFlowSource.h>

#include <QSignalSpy>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

using namespace vorn;
using namespace vorn::test;
using vorntest::ClickHouseTestServer;
using vorntest::PostgresTestServer;
using vorntest::RemoteServers;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// The comma expression calls RemoteServers::shared() while the program's globals are set up,
// before a test runs, and then yields true. Nothing reads the constant, hence the attribute.
[[maybe_unused]] const bool serversRegistered = (RemoteServers::shared(), true);

// Unusual enough that a search through messages and logs does not hit it by chance. It goes into
// an SQL text between single quotes, so it must not contain one.
const char* const readerPassword = "Reader-pa55word-7e21";

// Every Qt message (info included) while it lives, to look for secrets.
class AllMessages {
public:
    AllMessages()
    {
        // Set before the handler is installed, so that the first message already finds its
        // collector.
        s_current = this;
        // Qt takes a plain function pointer here, so the lambda cannot capture and reaches the
        // object through the static pointer. That allows one collector at a time, and messages do
        // not go on to the earlier handler while it lives.
        m_previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& message) {
            if (s_current)
                s_current->m_text += message + u'\n';
        });
    }
    ~AllMessages()
    {
        // The earlier handler returns first and the pointer is cleared after that; the handler's
        // own null check covers a call that finds no collector.
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    [[nodiscard]] const QString& text() const { return m_text; }

private:
    static inline AllMessages* s_current = nullptr;
    QtMessageHandler m_previous = nullptr;
    QString m_text;
};

// The two servers and their databases are shared by all tests, while accounts and keyring belong
// to one test. A helper runs a connection and returns its problem, the empty text meaning that the
// server accepted it.
class DatabaseAccounts : public AccountsTest {
protected:
    static void SetUpTestSuite()
    {
        static bool created = false;
        // The exchange returns the old value: false the first time, so the setup goes on, and true
        // after that. A repeated suite would otherwise create roles and databases that already
        // exist, which PostgreSQL refuses.
        if (std::exchange(created, true))
            return;
        const PostgresTestServer& postgres = RemoteServers::shared().postgres();
        postgres.execute("CREATE ROLE reader LOGIN PASSWORD '" + std::string(readerPassword) + "'");
        postgres.execute("CREATE DATABASE sales");
        postgres.execute("CREATE DATABASE empty_db");
        postgres.execute("CREATE DATABASE locked");
        // PostgreSQL lets every role connect to a new database through PUBLIC. Taking that away
        // keeps the reader out of "locked", so listing this database fails while the others work.
        postgres.execute("REVOKE CONNECT ON DATABASE locked FROM PUBLIC");
        // Runs inside the "sales" database, named by the second argument. The reader does not own
        // the table, so it needs the grant before a preview can select from it.
        postgres.execute("CREATE TABLE public.orders (id integer, total numeric(8,2)); INSERT INTO public.orders VALUES "
                         "(1, 9.5), (2, 12.25); GRANT SELECT ON public.orders TO reader",
            "sales");
        const ClickHouseTestServer& clickhouse = RemoteServers::shared().clickhouse();
        clickhouse.execute("CREATE DATABASE events");
        clickhouse.execute("CREATE TABLE events.clicks (id UInt32) ENGINE = MergeTree ORDER BY id");
        // These three rows are what the preview of the ClickHouse frame counts.
        clickhouse.execute("INSERT INTO events.clicks VALUES (7), (8), (9)");
    }

    uint16_t pgPort() const { return RemoteServers::shared().postgres().port(); }
    uint16_t chPort() const { return RemoteServers::shared().clickhouse().httpPort(); }

    PostgresAccount* newPostgres()
    {
        const QString id = manager->createAccount(AccountType::postgres);
        // Creating an account starts a listing run of its own. It ends here, so a spy set up
        // afterwards counts only the runs of the connection.
        waitForBackgroundWork();
        return context->account(id)->postgresAccount();
    }

    // The connection test's problem, once it completed.
    QString testConnection(PostgresAccount* account, const QString& password, const QString& database = QString())
    {
        std::optional<QString> outcome;
        // The mode "prefer" uses TLS if the server offers it and goes on without it otherwise, so
        // the test does not depend on the server's setup.
        account->testConnection(QStringLiteral("127.0.0.1"), pgPort(), QStringLiteral("reader"), password,
            QStringLiteral("prefer"), database, [&](const QString& problem) { outcome = problem; });
        EXPECT_TRUE(processEventsUntil([&] { return outcome.has_value(); }, 30000));
        // A test that never completed must not look like success, which is the empty text.
        return outcome.value_or(QStringLiteral("no outcome"));
    }
};

TEST_F(DatabaseAccounts, APostgresAccountListsEveryDatabaseAndAFramePreviewsThroughIt)
{
    PostgresAccount* account = newPostgres();
    QSignalSpy finished(monitor.get(), &ExternalTableMonitor::listingFinished);
    // An accepted connection stores its settings, and that save starts the one run counted below.
    EXPECT_EQ(testConnection(account, QLatin1String(readerPassword)), QString());
    EXPECT_EQ(account->status(), AccountStatus::connected);
    EXPECT_FALSE(account->isConnecting());
    waitForBackgroundWork();
    ASSERT_EQ(finished.count(), 1);
    const QString server = QStringLiteral("127.0.0.1-%1").arg(pgPort());
    const QStringList ids = cachedTableIds(account->externalAccountId());
    EXPECT_TRUE(ids.contains(server + QStringLiteral("-sales-public-orders")));
    // An empty database, and one whose listing fails, each keep a placeholder.
    EXPECT_TRUE(ids.contains(QStringLiteral("postgres-placeholder-127.0.0.1-%1-empty_db").arg(pgPort())));
    EXPECT_TRUE(ids.contains(QStringLiteral("postgres-placeholder-127.0.0.1-%1-locked").arg(pgPort())));
    // The placeholders keep their databases in the listing but are no tables.
    const auto tables = std::count_if(ids.begin(), ids.end(), [](const QString& id) { return !id.startsWith(QStringLiteral("postgres-placeholder-")); });
    // The count shown for the account leaves the placeholders out, so it is compared with the
    // filtered number and not with the size of the list.
    EXPECT_EQ(account->externalAccount()->externalTables(), std::optional<int>(int(tables))) << ids.join(u' ').toStdString();

    // The engine finds the account's password through the loader.
    const ExternalCredentials credentials = ExternalCredentialsLoader(storePath, keychain, {}).load();
    // Declared before the engine, so the folder is removed only after the engine that uses it is
    // gone.
    const QTemporaryDir cache;
    const PreviewEngine engine(EngineCacheFolders::inside(cache.filePath("cache").toStdString()));
    // The frame names the server and the table but carries no password, so the preview can work
    // only if the loaded credentials match its server.
    const auto orders = FlowDataFrame::make(Uuid::random(), "Orders",
        AnyFlowSource(PostgresFlowSource(Uuid::random(), "127.0.0.1", pgPort(), "", "sales", "public", "orders")));
    // The limit of 10 lies above the two stored rows, so both come back.
    const auto preview = engine.getPreview(*orders, credentials, 10);
    ASSERT_EQ(preview->nRows(), 2);
    // Indexes start at 0, so this is the total of the second order, shown with its two decimals.
    EXPECT_EQ(preview->getStringAt(1, 1).second, "12.25");
}

TEST_F(DatabaseAccounts, ARefusedPasswordStoresNothingAndIsNeverShown)
{
    PostgresAccount* account = newPostgres();
    // In place before the attempt, so that everything logged during it is collected.
    AllMessages messages;
    const QString problem = testConnection(account, QLatin1String(vorntest::wrongPassword()));
    EXPECT_FALSE(problem.isEmpty());
    EXPECT_THAT(problem.toStdString(), Not(HasSubstr(vorntest::wrongPassword())));
    EXPECT_FALSE(account->host());
    // The password must be missing in both places: among the account's own fields here, and in the
    // keyring on the next line.
    EXPECT_FALSE(account->text(QStringLiteral("password_")));
    EXPECT_TRUE(keychain.load().dictionary.empty());
    EXPECT_EQ(account->status(), AccountStatus::disconnected);
    // Messages from work that ends late are collected too before the text is searched.
    waitForBackgroundWork();
    EXPECT_THAT(messages.text().toStdString(), Not(HasSubstr(vorntest::wrongPassword())));
    // The server writes its own log, so it is searched as well as the program's messages.
    EXPECT_THAT(vorntest::readFile(RemoteServers::shared().postgres().logFile()), Not(HasSubstr(vorntest::wrongPassword())));
    // A port the engine cannot take fails at once.
    std::optional<QString> outcome;
    // 70000 does not fit into 16 bits; cut down it would become 4464, a valid but different port.
    // The number therefore has to be checked before it is narrowed.
    account->testConnection(QStringLiteral("127.0.0.1"), 70000, QStringLiteral("reader"), QStringLiteral("x"), {}, {},
        [&](const QString& text) { outcome = text; });
    EXPECT_TRUE(processEventsUntil([&] { return outcome.has_value(); }));
    EXPECT_EQ(*outcome, QStringLiteral("The port must be a number from 0 to 65535."));
}

TEST_F(DatabaseAccounts, AccountsReconnectAtStartUpAndARefusedOneLosesItsCachedTables)
{
    // Two accounts with the same working login, so that the password changed below is the only
    // difference between them at start-up.
    PostgresAccount* good = newPostgres();
    EXPECT_EQ(testConnection(good, QLatin1String(readerPassword)), QString());
    PostgresAccount* stale = newPostgres();
    EXPECT_EQ(testConnection(stale, QLatin1String(readerPassword)), QString());
    waitForBackgroundWork();
    // The ids are copied because the relaunch replaces the account objects.
    const QString goodId = good->externalAccountId();
    const QString staleId = stale->externalAccountId();
    // The password changed elsewhere: the stored one no longer works.
    ASSERT_TRUE(stale->setSecureValue(QLatin1String(vorntest::wrongPassword()), QStringLiteral("password_")).succeeded());
    // The account must have cached rows now, or finding none after the start-up would prove
    // nothing.
    ASSERT_FALSE(cachedTableIds(staleId).isEmpty());

    relaunch();
    QSignalSpy finished(monitor.get(), &ExternalTableMonitor::listingFinished);
    manager->containerDidBecomeReady();
    // The accounts reconnect in no fixed order, so the wait asks for both signs: a finished
    // listing run and the refused account's empty cache.
    EXPECT_TRUE(processEventsUntil([&] { return finished.count() >= 1 && cachedTableIds(staleId).isEmpty(); }, 60000));
    waitForBackgroundWork();
    EXPECT_FALSE(cachedTableIds(goodId).isEmpty());
    // A refused login at start-up drops the cached tables, unlike a listing that fails because the
    // server cannot be reached, which keeps them.
    EXPECT_TRUE(cachedTableIds(staleId).isEmpty());
    ExternalAccount* refused = context->account(staleId);
    EXPECT_FALSE(refused->statusMessage().isEmpty());
    EXPECT_THAT(refused->statusMessage().toStdString(), Not(HasSubstr(vorntest::wrongPassword())));
    // An account stored without a database is reached through "postgres", and keeps it.
    EXPECT_EQ(context->account(goodId)->postgresAccount()->text(QStringLiteral("database")), std::optional<QString>("postgres"));
}

TEST_F(DatabaseAccounts, AClickHouseAccountStoresOnlyWhatTheServerAccepted)
{
    const QString id = manager->createAccount(AccountType::clickHouse);
    ClickHouseAccount* account = context->account(id)->clickhouseAccount();
    // Host and password vary from call to call; port and user stay the same. The result reads like
    // that of testConnection(), the empty text meaning accepted.
    const auto connect = [&](const QString& host, const QString& password) {
        std::optional<QString> outcome;
        account->connect(host, chPort(), QLatin1String(ClickHouseTestServer::user), password, false,
            [&](const QString& problem) { outcome = problem; });
        EXPECT_TRUE(processEventsUntil([&] { return outcome.has_value(); }, 30000));
        return outcome.value_or(QStringLiteral("no outcome"));
    };
    EXPECT_EQ(connect(QStringLiteral("127.0.0.1"), QLatin1String(ClickHouseTestServer::password)), QString());
    waitForBackgroundWork();
    // ClickHouse ids have a "default" part between the port and the database. On failure the
    // cached ids and the account's message are printed, to show how far the listing came.
    EXPECT_TRUE(cachedTableIds(id).contains(QStringLiteral("127.0.0.1-%1-default-events-clicks").arg(chPort())))
        << cachedTableIds(id).join(u',').toStdString() << " " << context->account(id)->statusMessage().toStdString();
    EXPECT_EQ(account->status(), AccountStatus::connected);

    // A failed test leaves host, port and secrets as they were.
    const QString refused = connect(QStringLiteral("localhost"), QLatin1String(vorntest::wrongPassword()));
    EXPECT_FALSE(refused.isEmpty());
    EXPECT_THAT(refused.toStdString(), Not(HasSubstr(vorntest::wrongPassword())));
    EXPECT_EQ(account->host(), std::optional<QString>("127.0.0.1"));
    // The good password is still in the keyring, so the account goes on working after a failed
    // change.
    EXPECT_EQ(account->secureValue(QStringLiteral("password_")), std::optional<QString>(ClickHouseTestServer::password));
    EXPECT_THAT(RemoteServers::shared().clickhouse().logText(), Not(HasSubstr(vorntest::wrongPassword())));
}

TEST_F(DatabaseAccounts, AClickHouseFramePreviewsThroughTheAccountsPasswordInTheKeyring)
{
    const QString id = manager->createAccount(AccountType::clickHouse);
    // The form is made for an existing account and owned by the test; what it connects with is
    // stored in that account.
    std::unique_ptr<ClickHouseAccountForm> form(ClickHouseAccountForm::make(*context->account(id)));
    form->setHost(QStringLiteral("127.0.0.1"));
    form->setPort(QString::number(chPort()));
    form->setUser(QLatin1String(ClickHouseTestServer::user));
    form->setPassword(QLatin1String(vorntest::wrongPassword()));
    // Set up before the first attempt; the counts 1 and 2 below tell the two attempts apart.
    QSignalSpy finished(form.get(), &ClickHouseAccountForm::connectionFinished);
    form->connectAccount();
    ASSERT_TRUE(processEventsUntil([&] { return finished.count() == 1; }, 30000));
    EXPECT_THAT(form->errorText().toStdString(), HasSubstr("Could not connect to ClickHouse."));
    EXPECT_THAT(form->errorText().toStdString(), Not(HasSubstr(vorntest::wrongPassword())));
    EXPECT_TRUE(form->canConnect()) << "a refused test can be tried again";

    // Only the password changes, and the same form tries again, so the error from the first
    // attempt has to go away with the success.
    form->setPassword(QLatin1String(ClickHouseTestServer::password));
    form->connectAccount();
    ASSERT_TRUE(processEventsUntil([&] { return finished.count() == 2; }, 30000));
    // The signal's first argument is the success flag.
    EXPECT_TRUE(finished.last().first().toBool()) << form->errorText().toStdString();
    EXPECT_FALSE(form->isErrorVisible());
    EXPECT_FALSE(form->canConnect()) << "connected with what the form shows";
    // The successful connection also starts a listing, which has to end before the cache is read.
    waitForBackgroundWork();
    EXPECT_TRUE(cachedTableIds(id).contains(QStringLiteral("127.0.0.1-%1-default-events-clicks").arg(chPort())));

    // The engine finds the password through the loader, from the keyring.
    const ExternalCredentials credentials = ExternalCredentialsLoader(storePath, keychain, {}).load();
    const QTemporaryDir cache;
    const PreviewEngine engine(EngineCacheFolders::inside(cache.filePath("cache").toStdString()));
    // As with the PostgreSQL frame, the source holds no password; it matches the account by its
    // server.
    const auto clicks = FlowDataFrame::make(Uuid::random(), "Clicks",
        AnyFlowSource(ClickHouseFlowSource(Uuid::random(), "127.0.0.1", chPort(), false, "events", "clicks")));
    const auto preview = engine.getPreview(*clicks, credentials, 10);
    // One row for each of the values 7, 8 and 9 inserted at setup.
    ASSERT_EQ(preview->nRows(), 3);
}

TEST_F(DatabaseAccounts, APostgresDatabaseTheServerLacksKeepsTheDatabaseRowOpen)
{
    PostgresAccount* account = newPostgres();
    // Set before the form is made, so that the form opens with the database row shown and this
    // name in it.
    account->setValue(QStringLiteral("database"), QStringLiteral("no_such_db"));
    std::unique_ptr<PostgresAccountForm> form(PostgresAccountForm::make(*account->externalAccount()));
    ASSERT_TRUE(form->isDatabaseRowVisible());
    form->setHost(QStringLiteral("127.0.0.1"));
    // The form takes the port as text, as it would be typed in.
    form->setPort(QString::number(pgPort()));
    form->setUser(QStringLiteral("reader"));
    // User and password are correct, so the database is the only thing the server can object to.
    form->setPassword(QLatin1String(readerPassword));
    QSignalSpy finished(form.get(), &PostgresAccountForm::connectionFinished);
    form->connectAccount();
    ASSERT_TRUE(processEventsUntil([&] { return finished.count() == 1; }, 30000));
    // The code lets the form tell a missing database from other failures without reading the
    // message text.
    EXPECT_EQ(account->lastFailureCode(), QStringLiteral("error.postgres.database_not_found"));
    EXPECT_THAT(form->errorText().toStdString(), HasSubstr("no_such_db"));
    EXPECT_THAT(form->errorText().toStdString(), Not(HasSubstr(readerPassword)));
    EXPECT_TRUE(form->isDatabaseRowVisible());
    EXPECT_FALSE(account->host()) << "nothing stored after a failed test";

    // Only the database is corrected; the other entries stay in the form for the second attempt.
    form->setDatabase(QStringLiteral("sales"));
    form->connectAccount();
    ASSERT_TRUE(processEventsUntil([&] { return finished.count() == 2; }, 30000));
    EXPECT_TRUE(finished.last().first().toBool()) << form->errorText().toStdString();
    EXPECT_EQ(account->database(), QStringLiteral("sales"));
    // The row stays open after the success too, so the database in use remains visible.
    EXPECT_TRUE(form->isDatabaseRowVisible());
    // A success clears the code, so an old failure cannot be taken for the state of the new
    // connection.
    EXPECT_EQ(account->lastFailureCode(), QString());
}

} // namespace
