// A table of each remote service imported as the import sheets import it:
// an account connected against the real PostgreSQL and ClickHouse servers
// and the fake AWS and Google services, its tables listed into the cache by
// the monitor, the cache read off the main thread and grouped, the table
// chosen in the chooser, and the frame made of the row previewing through
// the credentials the keyring holds. Names with quotes, dots and other
// scripts reach the service exactly; a table the account can no longer read
// is the frame's error, not a crash; MotherDuck says this build cannot reach it.

#include "AccountsTestSupport.h"
#include "PipelineTestSupport.h"
#include "RemoteServersEnvironment.h"

#include "VornTrevani/Accounts/AwsAccount.h"
#include "VornTrevani/Accounts/DatabaseAccounts.h"
#include "VornTrevani/Accounts/ExternalCredentialsLoader.h"
#include "VornTrevani/Accounts/GoogleAccount.h"
#include "VornTrevani/Import/RemoteTableImport.h"
#include "VornTrevani/Platform/BackgroundPool.h"

#include <VornCore/Sources/MotherDuckFlowSource.h>

#include <QThreadPool>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using namespace vorn;
using namespace vorn::test;
using vorntest::AwsFakeServer;
using vorntest::ClickHouseTestServer;
using vorntest::GoogleFakeServer;
using vorntest::PostgresTestServer;
using vorntest::RemoteServers;

namespace {

// Takes a table of each service the whole way from a connected account through the cached listing
// and the chooser to a frame, judged by its row count or its error. The constant runs
// RemoteServers::shared() for its effect while statics are initialised. PostgreSQL and ClickHouse
// are shared and filled once, while the AWS and Google fakes belong to the suite. The order
// matters: connect, wait for the background work that lists the tables, then choose, since the
// chooser offers what the cache holds. The document's engine loads credentials from the same store
// and keyring the accounts write to.
[[maybe_unused]] const bool serversRegistered = (RemoteServers::shared(), true);

// The table names the services hold: a quote, a dot and letters of another script.
const char* const oddTable = "Order \"Items\".ü";
// The dot is part of the name. Joining schema and table with dots and splitting them again would
// look for a schema "sales".
const char* const oddSchema = "sales.eu";

// [[a, b], …] built element by element: a braced list of pairs would become an object.
nlohmann::ordered_json arrays(std::initializer_list<std::vector<std::string>> rows)
{
    // Made an array explicitly, so that no rows give [] and not null.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& row : rows)
        list.push_back(row);
    return list;
}

nlohmann::ordered_json awsConfiguration()
{
    nlohmann::ordered_json orders = nlohmann::ordered_json::object();
    // Cells are passed as strings even for an int column, as arrays() takes nothing else. The
    // three rows are the count the Athena test expects.
    orders["columns"] = arrays({{"id", "int"}});
    orders["rows"] = arrays({{"1"}, {"2"}, {"3"}});
    nlohmann::ordered_json config = nlohmann::ordered_json::object();
    config["buckets"] = nlohmann::ordered_json::array(
        {{{"name", "aws-athena-query-results-eu"}, {"region", "eu-west-1"}, {"listed", true}}});
    config["workgroups"] = {"primary"};
    // Indexing creates the objects on the way: catalog, database, then table. The test chooses
    // "shop" and "orders" by these names.
    config["catalogs"]["AwsDataCatalog"]["shop"]["orders"] = orders;
    return config;
}

nlohmann::ordered_json googleConfiguration()
{
    const auto field = [](const char* name, const char* type) {
        return nlohmann::ordered_json{{"name", name}, {"type", type}, {"mode", "NULLABLE"}};
    };
    nlohmann::ordered_json config = {
        {"organizations", nlohmann::ordered_json::array()},
        {"projects", {{{"projectId", "sales-1"}, {"name", "Sales"}, {"number", 11}}}},
        {"buckets", {{"sales-1", {{{"name", "sales-out"}, {"location", "EU"}, {"locationType", "multi-region"}}}}}},
        {"datasets", {{"sales-1", {{{"id", "crm"}, {"location", "EU"}, {"tables", {"customers"}}}}}}},
    };
    nlohmann::ordered_json fields = nlohmann::ordered_json::array();
    fields.push_back(field("id", "INTEGER"));
    fields.push_back(field("name", "STRING"));
    // The table stands in two places that must agree: by its short name under "datasets", and here
    // by its full name with project and dataset, carrying the fields and rows.
    config["data"]["sales-1.crm.customers"]["fields"] = fields;
    config["data"]["sales-1.crm.customers"]["rows"] = arrays({{"1", "Ann"}, {"2", "Bo"}, {"3", "Cy"}, {"4", "Di"}});
    return config;
}

class ImportRemoteTables : public AccountsTest {
protected:
    static void SetUpTestSuite()
    {
        // The real servers outlive the suite. When the suite is run again in one process, as with
        // --gtest_repeat, a second CREATE DATABASE would fail, so this block runs once.
        static bool created = false;
        if (!std::exchange(created, true)) {
            const PostgresTestServer& postgres = RemoteServers::shared().postgres();
            // A call of its own: PostgreSQL refuses CREATE DATABASE inside a transaction block,
            // and the tables need a connection to the new database, which the next call names as
            // its last argument.
            postgres.execute("CREATE DATABASE importing");
            // Inside a quoted identifier a doubled quote stands for one, so "Order ""Items"".ü"
            // creates exactly the name held in oddTable. Its two rows are the count checked later.
            postgres.execute(std::string("CREATE SCHEMA \"") + oddSchema + "\"; CREATE TABLE \"" + oddSchema + "\".\""
                    + "Order \"\"Items\"\".ü" + "\" (id integer, city text); INSERT INTO \"" + oddSchema + "\".\""
                    + "Order \"\"Items\"\".ü" + "\" VALUES (1, 'Lyon'), (2, 'Oslo');"
                      " CREATE TABLE public.doomed (id integer); INSERT INTO public.doomed VALUES (1)",
                "importing");
            const ClickHouseTestServer& clickhouse = RemoteServers::shared().clickhouse();
            clickhouse.execute("CREATE DATABASE importing");
            clickhouse.execute("CREATE TABLE importing.clicks (id UInt32) ENGINE = MergeTree ORDER BY id");
            clickhouse.execute("INSERT INTO importing.clicks VALUES (1), (2), (3), (4), (5)");
        }
        // Outside the block above, because teardown drops the fakes and each run of the suite
        // needs new ones.
        s_aws = std::make_unique<AwsFakeServer>(awsConfiguration().dump());
        s_google = std::make_unique<GoogleFakeServer>(googleConfiguration().dump());
    }
    static void TearDownTestSuite()
    {
        s_aws.reset();
        s_google.reset();
    }

    // Points the endpoints at the fakes, lets the base fixture set itself up, and builds the
    // project last, since its engine is given the store path and the keyring of that base.
    void SetUp() override
    {
        const std::string aws = s_aws->url();
        const std::string google = s_google->url();
        endpoints = {aws, aws, aws, google + "/token", google, google, google, {}};
        // The local string google hides the member of the same name, hence this->.
        this->google.authorizeUrl = QUrl(QString::fromStdString(google + "/auth"));
        this->google.tokenInfoUrl = QUrl(QString::fromStdString(google + "/tokeninfo"));
        this->google.userInfoUrl = QUrl(QString::fromStdString(google + "/oauth2/v2/userinfo"));
        this->google.clientId = QLatin1String(GoogleFakeServer::clientId);
        this->google.clientSecret = QLatin1String(GoogleFakeServer::clientSecret);
        AccountsTest::SetUp();
        // The path and the endpoints are copied for the callback, which may run on another thread.
        // The keyring goes in as a pointer, so entries added by a later connection are seen.
        const QString path = storePath;
        SharedKeychainStore* store = &keychain;
        const cvorn::CCloudEndpoints cloud = endpoints;
        // The document's engine reads every account's credentials as the application's does.
        DocumentFeatures features{{},
            {DocumentCoreEngineManager::managerType({}, [path, store, cloud] {
                 // Loads afresh whenever it is called. That matters because the tests connect
                 // their accounts after this document has been made.
                 return ExternalCredentialsLoader(path, *store, [cloud] { return cloud; }).load();
             }),
                DocumentActivityCenterManager::managerType(), DocumentAutoRefreshCoordinator::managerType(),
                DocumentAdvisoryCenterManager::managerType(), DocumentLocalSourceMonitor::managerType()}};
        project = std::make_unique<PipelineDocument>(true, std::move(features));
    }

    void TearDown() override
    {
        // Running work may still use the project, so it ends first and its queued results are
        // delivered before the project goes.
        backgroundPool().waitForDone(60000);
        drainEvents();
        project.reset();
        // The events drained may have started another computation, whose
        // credentials loader reads this fixture's keyring: it ends first.
        backgroundPool().waitForDone(60000);
        // Last, because it takes down the keyring and the store the work above was reading.
        AccountsTest::TearDown();
    }

    // The sheet's listing, read as the sheet reads it.
    CachedListing listing(SourceCategory sheet)
    {
        CachedTablesLoader loader(sheet, storePath);
        std::optional<CachedListing> read;
        QObject::connect(&loader, &CachedTablesLoader::loaded, [&](const CachedListing& listed) { read = listed; });
        // The snapshots are taken here on the calling thread, so the loader works on values and
        // not on the live accounts.
        loader.load(remoteAccountSnapshots(*context));
        EXPECT_TRUE(processEventsUntil([&] { return read.has_value(); }, 30000));
        // If nothing arrived in time the listing is empty, and the caller then fails with a
        // message about the table instead of reading an empty optional.
        return read.value_or(CachedListing{});
    }

    // Chooses `table` under (`level2`, `level3`) in the sheet's chooser,
    // opens it and waits for the frame's preview; the frame.
    std::shared_ptr<DataFrame> importTable(SourceCategory sheet, const QString& level2, const QString& level3, const QString& table)
    {
        TableChooser chooser(listing(sheet).data, sheet, &settings);
        // The two levels differ by service: database and schema for PostgreSQL, region and
        // database for the others. They go from the outer level to the inner, since each choice
        // decides what the next one offers.
        if (sheet == SourceCategory::postgres) {
            chooser.selectDatabase(level2);
            chooser.selectSchema(level3);
        } else {
            // The chooser may already stand on the region wanted, and then it is left as it is.
            if (chooser.currentRegion() != level2)
                chooser.selectRegion(level2);
            chooser.selectDatabase(level3);
        }
        chooser.selectTable(table);
        EXPECT_TRUE(chooser.isOpenEnabled()) << table.toStdString() << " is not listed: "
                                             << chooser.tables().join(u',').toStdString();
        const std::optional<ExternalTableResult> row = chooser.openSelectedTable();
        if (!row)
            return nullptr;
        // Held in a local because the pointer to the account passed below points into this map.
        const auto accounts = remoteAccountSnapshots(*context);
        const auto account = accounts.find(row->accountId);
        const std::optional<AnyFlowSource> source
            = remoteFlowSource(sheet, *row, account == accounts.end() ? nullptr : &account->second);
        EXPECT_TRUE(source);
        // EXPECT does not stop the function, so the empty case has to leave before the source is
        // read. The tests assert the returned frame and end there.
        if (!source)
            return nullptr;
        std::shared_ptr<DataFrame> frame = addRemoteTableFrame(*project->document, *source, {});
        EXPECT_TRUE(frame);
        if (frame) {
            // Either a shape or an error ends the wait, so a table that cannot be read gives its
            // error at once and does not use up the two minutes.
            EXPECT_TRUE(processEventsUntil([&] { return frame->state()->shape || frame->state()->error; }, 120000));
        }
        return frame;
    }

    // Reports a frame's error with its code and message, then returns 0. The comparison in the
    // test fails as well, but the log shows the reason.
    static uint64_t rowsOf(const DataFrame& frame)
    {
        if (frame.state()->error)
            ADD_FAILURE() << frame.state()->error->errorCode() << ": " << frame.state()->error->message();
        return frame.state()->shape ? frame.state()->shape->nRows : 0;
    }

    std::unique_ptr<PipelineDocument> project;
    static inline std::unique_ptr<AwsFakeServer> s_aws;
    static inline std::unique_ptr<GoogleFakeServer> s_google;
};

// Turns a call with a completion into one that returns its message, empty on success. If none
// comes within a minute the text is "no outcome", which is not empty, so a comparison with
// QString() fails then too.
QString waitFor(const std::function<void(ConnectionCompletion)>& connect)
{
    std::optional<QString> outcome;
    connect([&](const QString& problem) { outcome = problem; });
    EXPECT_TRUE(processEventsUntil([&] { return outcome.has_value(); }, 60000));
    return outcome.value_or(QStringLiteral("no outcome"));
}

} // namespace

TEST_F(ImportRemoteTables, APostgresTableNamedWithQuotesDotsAndUmlautsPreviewsAndAGoneTableIsTheFramesError)
{
    const QString id = manager->createAccount(AccountType::postgres);
    context->account(id)->setName(QStringLiteral("Warehouse"));
    PostgresAccount* account = context->account(id)->postgresAccount();
    ASSERT_EQ(waitFor([&](ConnectionCompletion done) {
        // The mode "prefer" is PostgreSQL's own: encrypted if the server offers it, plain
        // otherwise.
        account->testConnection(QStringLiteral("127.0.0.1"), RemoteServers::shared().postgres().port(),
            QLatin1String(PostgresTestServer::user), QLatin1String(PostgresTestServer::password), QStringLiteral("prefer"),
            QString(), std::move(done));
    }),
        QString());
    // A successful test of the connection does not mean the tables are listed yet. The listing
    // runs in the background and must reach the cache before importTable reads it.
    waitForBackgroundWork(120000);

    const auto frame = importTable(SourceCategory::postgres, QStringLiteral("importing"), QString::fromUtf8(oddSchema),
        QString::fromUtf8(oddTable));
    ASSERT_TRUE(frame);
    EXPECT_EQ(rowsOf(*frame), 2u);
    // The frame bears the table's name exactly, with quotes, dot and umlaut.
    EXPECT_EQ(frame->name(), oddTable);

    // Dropped after it was listed: opened from the cache, the frame says so.
    RemoteServers::shared().postgres().execute("DROP TABLE public.doomed", "importing");
    // The cache still lists the dropped table, so the chooser opens it and the service is the
    // first to notice.
    const auto doomed = importTable(SourceCategory::postgres, QStringLiteral("importing"), QStringLiteral("public"),
        QStringLiteral("doomed"));
    // The frame is made all the same; the failure belongs to its state.
    ASSERT_TRUE(doomed);
    ASSERT_TRUE(doomed->state()->error) << "a table the account cannot read is the frame's error";
    EXPECT_FALSE(doomed->state()->shape);
}

TEST_F(ImportRemoteTables, AClickHouseTablePreviews)
{
    const QString id = manager->createAccount(AccountType::clickHouse);
    context->account(id)->setName(QStringLiteral("Events"));
    ClickHouseAccount* account = context->account(id)->clickhouseAccount();
    ASSERT_EQ(waitFor([&](ConnectionCompletion done) {
        account->connect(QStringLiteral("127.0.0.1"), RemoteServers::shared().clickhouse().httpPort(),
            QLatin1String(ClickHouseTestServer::user), QLatin1String(ClickHouseTestServer::password), false, std::move(done));
    }),
        QString());
    waitForBackgroundWork(120000);
    // ClickHouse has no regions, so the server's host stands at that level of the chooser.
    const auto frame = importTable(SourceCategory::clickhouse, QStringLiteral("127.0.0.1"), QStringLiteral("importing"),
        QStringLiteral("clicks"));
    ASSERT_TRUE(frame);
    EXPECT_EQ(rowsOf(*frame), 5u);
}

TEST_F(ImportRemoteTables, AnAthenaTablePreviews)
{
    const QString id = manager->createAccount(AccountType::aws);
    context->account(id)->setName(QStringLiteral("Lake"));
    AwsAccount* aws = context->account(id)->awsAccount();
    ASSERT_EQ(waitFor([&](ConnectionCompletion done) {
        aws->connect(QLatin1String(AwsFakeServer::accessKeyId), QLatin1String(AwsFakeServer::secretKey), QString(), std::move(done));
    }),
        QString());
    // Regions are asked for in a second step after the connection, and each step must report an
    // empty message.
    ASSERT_EQ(waitFor([&](ConnectionCompletion done) { aws->discoverRegions(std::move(done)); }), QString());
    // The settings of the regions may still be updating when the discovery has reported, so that
    // flag is waited for before the background work.
    ASSERT_TRUE(processEventsUntil([&] { return !aws->isUpdatingRegionSettings(); }, 60000));
    waitForBackgroundWork(120000);
    const auto frame = importTable(SourceCategory::awsAthena, QStringLiteral("eu-west-1"), QStringLiteral("shop"),
        QStringLiteral("orders"));
    ASSERT_TRUE(frame);
    EXPECT_EQ(rowsOf(*frame), 3u);
}

TEST_F(ImportRemoteTables, ABigQueryTablePreviews)
{
    const QString id = manager->createAccount(AccountType::google);
    context->account(id)->setName(QStringLiteral("Analytics"));
    GoogleAccount* google = context->account(id)->googleAccount();
    // The fake's user token is stored ahead of connect; the test itself takes no sign-in step.
    ASSERT_TRUE(google->setSecureValue(QLatin1String(GoogleFakeServer::userToken), QStringLiteral("accessToken_")).succeeded());
    std::optional<bool> connected;
    google->connect([&](bool success) { connected = success; });
    // Waits for the projects as well as the completion, as the one need not come with the other.
    ASSERT_TRUE(processEventsUntil([&] { return connected.has_value() && !google->projects().empty(); }, 60000));
    ASSERT_TRUE(*connected);
    // Names the one project the fake holds, whose dataset "crm" has the table.
    google->setSearchableProjects({QStringLiteral("sales-1")});
    // The flag is also false before an update begins, so the wait asks for buckets to have arrived
    // too.
    ASSERT_TRUE(processEventsUntil([&] { return !google->isUpdatingBuckets() && !google->bucketByProject().isEmpty(); }, 60000));
    // Writes the chosen project to the store. The credentials loader and the listing are given the
    // store's path, not this context, so they depend on what has been saved.
    ASSERT_TRUE(context->save());
    waitForBackgroundWork(120000);
    const auto frame = importTable(SourceCategory::googleBigQuery, QStringLiteral("EU"), QStringLiteral("crm"),
        QStringLiteral("customers"));
    ASSERT_TRUE(frame);
    EXPECT_EQ(rowsOf(*frame), 4u);
}

TEST_F(ImportRemoteTables, MotherDuckSaysThisBuildCannotReachIt)
{
    manager->createAccount(AccountType::motherDuck);
    waitForBackgroundWork();
    // The account is created but never connected, and its listing must come back empty and not
    // fail.
    EXPECT_TRUE(listing(SourceCategory::motherduck).data.tableMapping.empty()) << "nothing is ever listed";
    // A project that names a MotherDuck table: its frame says why it cannot read it.
    const auto frame = project->addFrame(FlowDataFrame::make(
        Uuid::random(), "ducks", AnyFlowSource(MotherDuckFlowSource(Uuid::random(), "md", "main", "ducks"))));
    // The chooser has nothing to offer here, so the frame was built straight from a source, and an
    // error is the one outcome waited for.
    ASSERT_TRUE(processEventsUntil([&] { return frame->state()->error.has_value(); }, 60000));
    // The text is compared in full because it is what tells the user why the frame stays empty.
    EXPECT_EQ(frame->state()->error->errorDescription(), "MotherDuck is not supported in this version");
}
