// The database services' catalog functions against real servers: SSL mode
// texts, the PostgreSQL monitor's databases-then-tables walk, ClickHouse's
// listing and test, and a frame over a remote table through the core's
// preview engine with credentials keyed as the accounts store keys them.

#include "CoreTestSupport.h"
#include "RemoteServersEnvironment.h"

#include "VornCore/Catalogs/ClickHouseCatalog.h"
#include "VornCore/Catalogs/PostgresCatalog.h"
#include "VornCore/Errors/VornError.h"
#include "VornCore/Preview/EngineCacheFolders.h"
#include "VornCore/Preview/FrameShape.h"
#include "VornCore/Preview/MaterializedFrame.h"
#include "VornCore/Preview/PreviewEngine.h"
#include "VornCore/Sources/ClickHouseFlowSource.h"
#include "VornCore/Sources/PostgresFlowSource.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace vorn;
using vorntest::ClickHouseTestServer;
using vorntest::PostgresTestServer;
using vorntest::RemoteServers;

namespace {

// The tests only read what the set-up created, so they can run in any order. The listings are
// compared exactly, so a test that added a table to the public schema of sales, or to events,
// would break the others.
class CatalogServers : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // GoogleTest runs the suite set-up again on each repeat within a process, and CREATE
        // DATABASE fails when the name exists. The static flag makes later calls return early. It
        // is raised before the work starts, so a set-up that threw is not tried again.
        static bool created = false;
        if (std::exchange(created, true))
            return;
        const PostgresTestServer& postgres = RemoteServers::shared().postgres();
        postgres.execute("CREATE DATABASE sales");
        // Only the 12.25 row passes the view's filter. The view also gives the listing an entry
        // whose type is not BASE TABLE.
        postgres.execute("CREATE TABLE public.orders (id integer, total numeric(8,2)); INSERT INTO public.orders VALUES"
                         " (1, 9.5), (2, 12.25); CREATE VIEW public.big_orders AS SELECT * FROM public.orders WHERE total > 10",
            "sales");
        // With notes outside sales, the walk has to find tables in two databases.
        postgres.execute("CREATE TABLE public.notes (note text)", "postgres");
        const ClickHouseTestServer& clickhouse = RemoteServers::shared().clickhouse();
        clickhouse.execute("CREATE DATABASE events");
        clickhouse.execute("CREATE TABLE events.clicks (id UInt32) ENGINE = MergeTree ORDER BY id");
        // These three rows are the count that both the ClickHouse listing and the frame's shape
        // are checked against.
        clickhouse.execute("INSERT INTO events.clicks VALUES (1), (2), (3)");
    }

    uint16_t pgPort() const { return RemoteServers::shared().postgres().port(); }
    uint16_t chPort() const { return RemoteServers::shared().clickhouse().httpPort(); }
};

// Tries each mode text with good credentials, then a wrong password, and expects a different error
// code for a failed connection and a refused login.
TEST_F(CatalogServers, PostgresTestsTheConnectionInEveryModeText)
{
    // The verify-full mode also checks that the certificate names the host, so one server is
    // accepted as localhost and refused as 127.0.0.1. The empty text and the capital in "Require"
    // have to be understood as well.
    const struct {
        const char* mode;
        const char* host;
        bool connects;
    } cases[] = {{"", "127.0.0.1", true}, {"prefer", "127.0.0.1", true}, {"Require", "127.0.0.1", true},
        {"verify-full", "localhost", true}, {"verify-full", "127.0.0.1", false}, {"disable", "127.0.0.1", true}};
    for (const auto& sample : cases) {
        SCOPED_TRACE(std::string(sample.mode) + "@" + sample.host);
        // The validation has no result to look at: it returns on success and throws on failure.
        // Each branch therefore checks the expected flag, so a connection that should have failed
        // is reported as well as a failure that should have connected.
        try {
            validatePostgresConnection(sample.host, pgPort(), PostgresTestServer::user, PostgresTestServer::password,
                sample.mode, "postgres");
            EXPECT_TRUE(sample.connects);
        } catch (const VornError& error) {
            EXPECT_FALSE(sample.connects) << error.message();
            EXPECT_EQ(error.errorCode(), "error.connection.failed");
        }
    }
    try {
        validatePostgresConnection("127.0.0.1", pgPort(), PostgresTestServer::user, vorntest::wrongPassword(), "prefer",
            "postgres");
        ADD_FAILURE() << "a wrong password was accepted";
    } catch (const VornError& error) {
        EXPECT_EQ(error.errorCode(), "error.credentials.rejected");
        // The message must not repeat the password that was tried.
        EXPECT_THAT(error.message(), ::testing::Not(::testing::HasSubstr(vorntest::wrongPassword())));
    }
}

TEST_F(CatalogServers, PostgresListsEachDatabaseItNamesInTurn)
{
    // As the account monitor walks a server: its databases, then each one's tables.
    std::vector<std::string> ids;
    // A PostgreSQL connection sees the tables of its own database only. The database list is read
    // through "postgres", and each name found then needs a listing call of its own.
    for (const std::string& database : listPostgresDatabases(
             "127.0.0.1", pgPort(), PostgresTestServer::user, PostgresTestServer::password, "", "postgres")) {
        for (const PostgresTableResult& table : listPostgresTables(
                 "127.0.0.1", pgPort(), PostgresTestServer::user, PostgresTestServer::password, "", database)) {
            // Drops system schemas and other tables on the server, because the expected list is
            // exact. A table called notes is kept from any database, the rest only from sales.
            if (table.schemaName == "public" && (table.table == "notes" || table.catalog == "sales"))
                ids.push_back(table.id() + " " + table.tableType);
        }
    }
    const std::string server = "127.0.0.1-" + std::to_string(pgPort());
    // The comparison includes order: postgres before sales, and big_orders before orders. An id
    // joins host, port, database, schema and table with hyphens.
    EXPECT_EQ(ids, (std::vector<std::string>{server + "-postgres-public-notes BASE TABLE",
                       server + "-sales-public-big_orders VIEW", server + "-sales-public-orders BASE TABLE"}));
}

TEST_F(CatalogServers, ClickHouseListsAndTests)
{
    EXPECT_TRUE(validateClickHouseConnection(
        "127.0.0.1", chPort(), ClickHouseTestServer::user, ClickHouseTestServer::password, false));
    // A wrong password makes this check return false, where the PostgreSQL check throws. The
    // listing at the end of the test does throw, since an empty list would look like a server
    // without tables.
    EXPECT_FALSE(
        validateClickHouseConnection("127.0.0.1", chPort(), ClickHouseTestServer::user, vorntest::wrongPassword(), false));
    std::vector<std::string> ids;
    for (const ClickHouseTableResult& table :
        listClickHouseTables("127.0.0.1", chPort(), ClickHouseTestServer::user, ClickHouseTestServer::password, false)) {
        if (table.schema == "events")
            ids.push_back(table.id() + " " + std::to_string(table.properties.nRows));
    }
    EXPECT_EQ(ids, std::vector<std::string>{"127.0.0.1-" + std::to_string(chPort()) + "-default-events-clicks 3"});
    EXPECT_THROW((void)listClickHouseTables(
                     "127.0.0.1", chPort(), ClickHouseTestServer::user, vorntest::wrongPassword(), false),
        VornError);
}

TEST_F(CatalogServers, FramesFindTheirCredentialsByTheAccountsKeys)
{
    // Declared before the engine that caches inside it, so the folder is destroyed after the
    // engine.
    const vorn::testing::TempFolder folder("vorn-remote-core");
    const PreviewEngine engine(EngineCacheFolders::inside(folder.file("cache")));
    // An account without an SSL mode is filed under "prefer"; a source saved
    // with an empty mode finds it.
    ExternalCredentials::PostgresCredentialsMap postgres;
    postgres.emplace(PostgresHostConfig{"127.0.0.1", pgPort(), "prefer"},
        PostgresCredentials{PostgresTestServer::user, PostgresTestServer::password});
    ExternalCredentials::ClickHouseCredentialsMap clickhouse;
    // The lookup key is host, port and the TLS flag, so the flag here has to equal the one given
    // to the Clicks source.
    clickhouse.emplace(ClickHouseHostPort{"127.0.0.1", chPort(), false},
        ClickHouseCredentials{ClickHouseTestServer::user, ClickHouseTestServer::password});
    // The arguments go by position, with ClickHouse third and PostgreSQL last. Both maps are moved
    // from and must not be read afterwards.
    const ExternalCredentials credentials({}, {}, std::move(clickhouse), {}, std::nullopt, std::move(postgres));

    const auto orders = FlowDataFrame::make(Uuid::random(), "Orders",
        AnyFlowSource(PostgresFlowSource(Uuid::random(), "127.0.0.1", pgPort(), "", "sales", "public", "orders")));
    const auto ordersPreview = engine.getPreview(*orders, credentials, 10);
    // An assertion that ends the test, because the next check reads the second row.
    ASSERT_EQ(ordersPreview->nRows(), 2);
    // Indexes start at zero, so this is the total of order 2, with the two decimals of
    // numeric(8,2).
    EXPECT_EQ(ordersPreview->getStringAt(1, 1).second, "12.25");

    const auto clicks = FlowDataFrame::make(Uuid::random(), "Clicks",
        AnyFlowSource(ClickHouseFlowSource(Uuid::random(), "127.0.0.1", chPort(), false, "events", "clicks")));
    EXPECT_EQ(engine.getShape(*clicks, credentials).nRows, 3u);

    // A source whose mode names no mode fails alone, naming the modes.
    const auto mistyped = FlowDataFrame::make(Uuid::random(), "Orders",
        AnyFlowSource(PostgresFlowSource(Uuid::random(), "127.0.0.1", pgPort(), "requir", "sales", "public", "orders")));
    // The misspelt mode must be refused under its own code, neither taken as "prefer" nor reported
    // as a failed connection. The same engine and credentials have just served the two good
    // frames.
    try {
        (void)engine.getPreview(*mistyped, credentials, 10);
        ADD_FAILURE() << "previewed";
    } catch (const VornError& error) {
        EXPECT_EQ(error.errorCode(), "error.connection.invalid_ssl_mode");
    }
}

} // namespace
