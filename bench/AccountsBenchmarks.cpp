// The accounts' table cache against a real PostgreSQL server of 50,000
// tables (the connector tests' fixture: a private folder, a free loopback
// port, stopped at the end):
//
// - Listing/Postgres-50k: a PostgreSQL account's listing run — the server's
//   databases, then every table of each — saved into the accounts store in
//   one transaction and read back as a picker reads it, against psql listing
//   information_schema.tables of the same database (goal: at most 1.5 times
//   psql's time; paired, Paired.h);
// - the main thread's longest stall while five accounts over the same
//   server refresh through the table monitor, measured by a probe timer
//   every millisecond (goal: under 50 ms).
//
// The secrets come from a keyring in memory: the runs read them off the
// main thread either way, and a benchmark must not need a desktop.
// `make bench-accounts` (BENCH_ARGS go to Google Benchmark); with
// VORN_BENCH_PARTS=1 it first prints where one listing's time goes (the
// engine's listing, the save, the read-back) beside psql's.

#include "MainThreadStall.h"
#include "Paired.h"
#include "ServerClients.h"
#include "TestServers.h"

#include "VornTrevani/Accounts/AccountsContext.h"
#include "VornTrevani/Accounts/AccountsStore.h"
#include "VornTrevani/Accounts/DatabaseAccounts.h"
#include "VornTrevani/Accounts/ExternalAccountsManager.h"
#include "VornTrevani/Accounts/ExternalTableMonitor.h"
#include "VornTrevani/Accounts/SharedKeychainStore.h"

#include <VornCore/Catalogs/PostgresCatalog.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <stdexcept>

using namespace vorn;
using namespace vornbench;

namespace {

constexpr int tableCount = 50'000;

class MemoryKeyring final : public KeyringBackend {
public:
    KeyringAnswer read(const KeyringItem& item) override
    {
        std::lock_guard lock(m_mutex);
        const auto found = m_items.find(item.service + '\n' + item.account);
        return {found == m_items.end() ? std::nullopt : std::optional(found->second), {}};
    }
    std::string write(const KeyringItem& item, const std::string&, const std::string& value) override
    {
        std::lock_guard lock(m_mutex);
        m_items[item.service + '\n' + item.account] = value;
        return {};
    }
    std::string remove(const KeyringItem& item) override
    {
        std::lock_guard lock(m_mutex);
        m_items.erase(item.service + '\n' + item.account);
        return {};
    }

private:
    std::mutex m_mutex;
    std::map<std::string, std::string> m_items;
};

// psql's listing of the tables, its rows thrown away.
void psqlListing(uint16_t port)
{
    runPsql(port, "bench", "SELECT table_catalog, table_schema, table_name, table_type FROM information_schema.tables");
}

// A PostgreSQL account of the server, its secrets in `keychain`.
struct Accounts {
    explicit Accounts(const QString& folder)
        : keychain(keyring)
    {
        path = folder + QStringLiteral("/AccountsAndSources.sqlite");
        QString problem;
        store = AccountsStore::open(path, AccountsStore::Access::readWrite, &problem);
        if (!store)
            throw std::runtime_error(problem.toStdString());
        context = std::make_unique<AccountsContext>(store.get(), keychain, AccountsEnvironment());
        manager = std::make_unique<ExternalAccountsManager>(*context);
        monitor = std::make_unique<ExternalTableMonitor>(*context, [this](QString* why) {
            return AccountsStore::open(path, AccountsStore::Access::readWrite, why);
        });
    }

    PostgresAccount* addAccount(uint16_t port)
    {
        const QString id = manager->createAccount(AccountType::postgres);
        PostgresAccount* account = context->account(id)->postgresAccount();
        account->setValue(QStringLiteral("host"), QStringLiteral("127.0.0.1"));
        account->setValue(QStringLiteral("port"), qint64(port));
        account->setValue(QStringLiteral("sslMode"), QStringLiteral("disable"));
        account->setValue(QStringLiteral("database"), QStringLiteral("bench"));
        (void)account->setSecureValue(QString::fromLatin1(vorntest::PostgresTestServer::user), QStringLiteral("user_"), false);
        (void)account->setSecureValue(QString::fromLatin1(vorntest::PostgresTestServer::password), QStringLiteral("password_"), false);
        return account;
    }

    MemoryKeyring keyring;
    SharedKeychainStore keychain;
    QString path;
    std::unique_ptr<AccountsStore> store;
    std::unique_ptr<AccountsContext> context;
    std::unique_ptr<ExternalAccountsManager> manager;
    std::unique_ptr<ExternalTableMonitor> monitor;
};

void makeTables(const vorntest::PostgresTestServer& server)
{
    server.execute("CREATE DATABASE bench");
    // A thousand tables per transaction (the lock table holds no more).
    for (int schema = 0; schema < tableCount / 1000; ++schema)
        server.execute("CREATE SCHEMA s" + std::to_string(schema) + "; DO $$ BEGIN FOR i IN 1..1000 LOOP EXECUTE format("
                "'CREATE TABLE s" + std::to_string(schema) + ".t%s (id integer)', i); END LOOP; END $$",
            "bench");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    try {
        vorntest::PostgresTestServer server(false);
        std::fprintf(stderr, "Making %d tables in PostgreSQL …\n", tableCount);
        makeTables(server);
        const QTemporaryDir folder;
        Accounts accounts(folder.path());
        PostgresAccount* account = accounts.addAccount(server.port());
        if (!accounts.context->save())
            throw std::runtime_error("the account could not be saved");
        const QVariantHash values = account->values();
        const QString accountId = account->externalAccountId();
        const SecretReader secrets = [](const QString& attribute) -> std::optional<std::string> {
            return attribute == u"user_" ? vorntest::PostgresTestServer::user : vorntest::PostgresTestServer::password;
        };

        if (qEnvironmentVariableIsSet("VORN_BENCH_PARTS")) {
            for (int i = 0; i < 3; ++i) {
                QElapsedTimer t;
                t.start();
                ListingNotes notes;
                const std::vector<MonitorTableResult> rows = PostgresAccount::listTables(values, secrets, notes);
                const qint64 a = t.elapsed();
                accounts.store->replaceTables(accountId, QStringLiteral("Postgres"), rows, nullptr);
                const qint64 b = t.elapsed();
                const auto cached = accounts.store->tables(accountId, nullptr);
                const qint64 c = t.elapsed();
                const Sample psql = timed([&] { psqlListing(server.port()); });
                QElapsedTimer e;
                e.start();
                const auto raw = listPostgresTables("127.0.0.1", server.port(), vorntest::PostgresTestServer::user,
                    vorntest::PostgresTestServer::password, "disable", "bench");
                const qint64 engineOnly = e.elapsed();
                std::printf("list %lld ms (engine alone %lld ms), save %lld ms, read %lld ms; psql %.0f ms\n", a, engineOnly,
                    b - a, c - b, psql.milliseconds);
            }
        }
        size_t listed = 0;
        Comparison listing;
        listing.name = "Listing/Postgres-50k";
        listing.label = "a PostgreSQL account's 50,000 tables listed, cached in one transaction and read back, vs psql "
                        "listing information_schema.tables";
        listing.ours = [&] {
            return timed([&] {
                ListingNotes notes;
                const std::vector<MonitorTableResult> rows = PostgresAccount::listTables(values, secrets, notes);
                QString problem;
                if (!accounts.store->replaceTables(accountId, QStringLiteral("Postgres"), rows, &problem))
                    throw std::runtime_error(problem.toStdString());
                const auto cached = accounts.store->tables(accountId, &problem);
                listed = cached ? cached->size() : 0;
            });
        };
        listing.theirs = [&] { return timed([&] { psqlListing(server.port()); }); };
        listing.pairs = 7;
        listing.goal = 1.5;
        registerComparison(std::move(listing));
        const std::string before = loadAverage();
        benchmark::RunSpecifiedBenchmarks();
        if (listed < size_t(tableCount))
            throw std::runtime_error("the listing found " + std::to_string(listed) + " tables");
        printComparisons("load before: " + before + ", after: " + loadAverage());

        // Five accounts refresh at once; the main thread only applies outcomes.
        for (int i = 0; i < 4; ++i)
            accounts.addAccount(server.port());
        if (!accounts.context->save())
            throw std::runtime_error("the accounts could not be saved");
        while (!accounts.monitor->isIdle())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QElapsedTimer refresh;
        refresh.start();
        accounts.monitor->refreshAll();
        const double stall = longestStallMs([&] { return !accounts.monitor->isIdle(); });
        std::printf("Refresh of five accounts of %d tables each: %.0f ms; the main thread's longest stall: %.1f ms "
                    "(goal < 50 ms)\n",
            tableCount, double(refresh.elapsed()), stall);
        const auto cachedTables = accounts.store->tables(accountId, nullptr);
        std::printf("One account's cache holds %d tables.\n", cachedTables ? int(cachedTables->size()) : 0);
        benchmark::Shutdown();
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "vorn-accounts-bench: %s\n", error.what());
        return 1;
    }
}
