// A frame read from Amazon Athena or Google BigQuery exported to a new table
// there as the export sheets export it: an account connected against the
// fake AWS or Google service, its tables listed into the cache by the
// monitor, the destination chosen from the cached rows by the sheets' rules,
// the engine's configuration made from it and the export started in the
// document's activity centre with the credentials the keyring holds. The
// service then holds the frame's rows under the new name.

#include "AccountsTestSupport.h"
#include "PipelineTestSupport.h"
#include "RemoteServersEnvironment.h"

#include "VornTrevani/Accounts/AwsAccount.h"
#include "VornTrevani/Accounts/ExternalCredentialsLoader.h"
#include "VornTrevani/Accounts/GoogleAccount.h"
#include "VornTrevani/Document/DocumentSheetsManager.h"
#include "VornTrevani/Export/CloudDestinations.h"
#include "VornTrevani/Export/FrameExportStart.h"
#include "VornTrevani/Platform/BackgroundPool.h"

#include <VornCore/Preview/Schema.h>
#include <VornCore/Sources/AthenaFlowSource.h>
#include <VornCore/Sources/BigQueryFlowSource.h>

#include <QThreadPool>

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

using namespace vorn;
using namespace vorn::test;
using vorntest::AwsFakeServer;
using vorntest::GoogleFakeServer;
using vorntest::RemoteServers;

namespace {

// Takes one export per cloud service through the whole path from account to new table. The fake
// servers live as long as the suite, while accounts, cache and document are made anew for each
// test. The steps depend on one another: an account must be connected and its listing finished
// before cachedRows finds anything, and the destination chosen from those rows feeds the engine's
// configuration. This constant calls RemoteServers::shared() during static initialisation and
// discards the result; its own value is not used.
[[maybe_unused]] const bool serversRegistered = (RemoteServers::shared(), true);

// The fake's configuration, the export path and the check of the stored object all use this name,
// so they cannot drift apart.
const char* const athenaBucket = "aws-athena-query-results-eu";

nlohmann::ordered_json rowsOf(std::initializer_list<std::vector<std::string>> rows)
{
    // Rows are added one at a time to an explicit array. Written as a braced list, pairs of
    // strings such as {"id", "int"} would be taken by the JSON library for the keys and values of
    // an object.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& row : rows)
        list.push_back(row);
    return list;
}

nlohmann::ordered_json awsConfiguration()
{
    nlohmann::ordered_json orders = nlohmann::ordered_json::object();
    orders["columns"] = rowsOf({{"id", "int"}, {"city", "string"}});
    orders["rows"] = rowsOf({{"1", "Lyon"}, {"2", "Oslo"}, {"3", "Graz"}});
    nlohmann::ordered_json config = nlohmann::ordered_json::object();
    // The explicit array keeps the single bucket inside a list.
    config["buckets"] = nlohmann::ordered_json::array({{{"name", athenaBucket}, {"region", "eu-west-1"}, {"listed", true}}});
    config["workgroups"] = {"primary"};
    // Each missing level is created as an object by the index operator, giving catalog, database
    // and table in turn.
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
    // The key is project, dataset and table joined by dots, the form in which the query log and
    // the stored file also name a table.
    config["data"]["sales-1.crm.customers"]["fields"] = fields;
    config["data"]["sales-1.crm.customers"]["rows"] = rowsOf({{"1", "Ann"}, {"2", "Bo"}, {"3", "Cy"}, {"4", "Di"}});
    return config;
}

// Connects the account fixture with a document whose engine finds the same accounts. The two
// servers are shared by the suite, so what a test writes to one stays there; each test here works
// with a different server.
class CloudExport : public AccountsTest {
protected:
    static void SetUpTestSuite()
    {
        s_aws = std::make_unique<AwsFakeServer>(awsConfiguration().dump());
        s_google = std::make_unique<GoogleFakeServer>(googleConfiguration().dump());
    }
    static void TearDownTestSuite()
    {
        s_aws.reset();
        s_google.reset();
    }

    void SetUp() override
    {
        const std::string aws = s_aws->url();
        const std::string google = s_google->url();
        // Filled by position, so the order must match the fields: three take the AWS address, four
        // the Google one, starting with its token path, and the last stays empty.
        endpoints = {aws, aws, aws, google + "/token", google, google, google, {}};
        // A local string hides the member of the same name, hence the explicit this.
        this->google.authorizeUrl = QUrl(QString::fromStdString(google + "/auth"));
        this->google.tokenInfoUrl = QUrl(QString::fromStdString(google + "/tokeninfo"));
        this->google.userInfoUrl = QUrl(QString::fromStdString(google + "/oauth2/v2/userinfo"));
        this->google.clientId = QLatin1String(GoogleFakeServer::clientId);
        this->google.clientSecret = QLatin1String(GoogleFakeServer::clientSecret);
        // Runs after the addresses are set, so that whatever the base builds from them already
        // points to the fake servers.
        AccountsTest::SetUp();
        // The path and the addresses are copied into the loader's function, while the keychain is
        // only pointed to. That holds because TearDown destroys the document before the fixture's
        // members go.
        const QString path = storePath;
        SharedKeychainStore* keys = &keychain;
        const cvorn::CCloudEndpoints cloud = endpoints;
        // The document's engine reads every account's credentials as the application's does.
        DocumentFeatures features{{},
            {DocumentCoreEngineManager::managerType({}, [path, keys, cloud] {
                 // A loader is made on each call, so accounts connected after the document was
                 // created are found by a later call.
                 return ExternalCredentialsLoader(path, *keys, [cloud] { return cloud; }).load();
             }),
                DocumentActivityCenterManager::managerType(), DocumentAutoRefreshCoordinator::managerType(),
                DocumentAdvisoryCenterManager::managerType(), DocumentLocalSourceMonitor::managerType()}};
        project = std::make_unique<PipelineDocument>(true, std::move(features));
    }

    void TearDown() override
    {
        // Workers finish first and their queued results are delivered while the document still
        // exists. After it is gone the pool is emptied once more, since a remaining worker could
        // still use the store or the keychain that the base is about to take down.
        backgroundPool().waitForDone(60000);
        drainEvents();
        project.reset();
        backgroundPool().waitForDone(60000);
        AccountsTest::TearDown();
    }

    // The cached rows a sheet of that kind of account reads.
    std::vector<ExternalTableResult> cachedRows(const char* rawType) const
    {
        QString problem;
        // A cache that cannot be read gives an empty list and a failed check instead of ending the
        // test here.
        std::vector<ExternalTableResult> rows = store->tables(QString(), &problem).value_or(std::vector<ExternalTableResult>{});
        EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
        // The store was asked for its tables without regard to the kind of account, so rows of
        // other kinds are dropped here.
        std::erase_if(rows, [&](const ExternalTableResult& row) { return row.rawAccountType != QLatin1String(rawType); });
        return rows;
    }

    // The frame over `source` once computed.
    std::shared_ptr<DataFrame> frameOver(AnyFlowSource source, const std::string& name)
    {
        auto frame = project->addFrame(FlowDataFrame::make(Uuid::random(), name, std::move(source)));
        // Either a shape or an error ends the wait, so a frame that fails is reported at once
        // instead of using up the whole limit. The frame is returned in both cases, and callers
        // must check its shape.
        EXPECT_TRUE(processEventsUntil([&] { return frame->state()->shape || frame->state()->error; }, 120000));
        if (frame->state()->error)
            ADD_FAILURE() << frame->state()->error->errorCode() << ": " << frame->state()->error->message();
        return frame;
    }

    // Started as the sheet starts it; the task once it has ended.
    std::shared_ptr<ActivityTask> exportFrame(const DataFrame& frame, DestinationExportConfigPtr config)
    {
        auto task = startFrameExport(frame.flowDataFrame(), std::move(config), *project->document);
        EXPECT_TRUE(task);
        if (task) {
            EXPECT_TRUE(processEventsUntil([&] { return task->hasEnded(); }, 120000));
        }
        drainEvents();
        // An open error sheet counts as a test failure, so this helper suits only exports that
        // should succeed. The refused export further down calls startFrameExport itself.
        if (const auto error = project->document->sheetsManager()->openRequest<SheetErrorItem>())
            ADD_FAILURE() << "the export failed: " << error->error.code << ": " << error->error.message;
        return task;
    }

    // Held by pointer so that TearDown can destroy it ahead of the base fixture.
    std::unique_ptr<PipelineDocument> project;
    static inline std::unique_ptr<AwsFakeServer> s_aws;
    static inline std::unique_ptr<GoogleFakeServer> s_google;
};

QString waitFor(const std::function<void(ConnectionCompletion)>& connect)
{
    // Turns a completion callback into a return value: an empty string is success, and a callback
    // that does not come in time yields "no outcome", which fails the callers' comparison.
    std::optional<QString> outcome;
    connect([&](const QString& problem) { outcome = problem; });
    EXPECT_TRUE(processEventsUntil([&] { return outcome.has_value(); }, 60000));
    return outcome.value_or(QStringLiteral("no outcome"));
}

} // namespace

TEST_F(CloudExport, AnAthenaFrameBecomesATableOverItsS3FolderAndReadsBack)
{
    const QString id = manager->createAccount(AccountType::aws);
    AwsAccount* aws = context->account(id)->awsAccount();
    ASSERT_EQ(waitFor([&](ConnectionCompletion done) {
        aws->connect(QLatin1String(AwsFakeServer::accessKeyId), QLatin1String(AwsFakeServer::secretKey), QString(), std::move(done));
    }),
        QString());
    ASSERT_EQ(waitFor([&](ConnectionCompletion done) { aws->discoverRegions(std::move(done)); }), QString());
    // The region settings may still be updating after the completion has been reported. The
    // background work is awaited next, because the cached rows are read straight after it.
    ASSERT_TRUE(processEventsUntil([&] { return !aws->isUpdatingRegionSettings(); }, 60000));
    waitForBackgroundWork(120000);

    const std::vector<ExternalTableResult> rows = cachedRows(athenaAccountType);
    // Orders differs from the listed orders only in its first letter and still counts as taken.
    const AthenaDestination taken = athenaDestination(rows, "AwsDataCatalog", "shop", "Orders", "s3://x/y");
    EXPECT_TRUE(taken.isDuplicatedName) << "the listed table, by Athena's folded name";
    // The blanks around the name are deliberate: they must pass the rules and be gone from both
    // the table name and the folder checked below.
    const AthenaDestination destination = athenaDestination(
        rows, "AwsDataCatalog", "shop", " orders_copy ", QStringLiteral("s3://%1/exports").arg(QLatin1String(athenaBucket)));
    ASSERT_EQ(athenaExportProblem(destination), std::nullopt);
    // Zero is what athenaDestination gives when no row matches or the id is no number, so it must
    // not reach the engine.
    ASSERT_GT(destination.accountId, 0);

    // The frame reads through the same account number that the export will write with.
    const auto frame = frameOver(AnyFlowSource(AthenaFlowSource(Uuid::random(), destination.accountId, "eu-west-1",
                                     "AwsDataCatalog", "shop", "orders")),
        "orders");
    ASSERT_TRUE(frame->state()->shape);
    const auto task = exportFrame(*frame,
        std::make_shared<const AthenaExportConfig>(athenaExportConfig(destination, ExportFormatOptions(ParquetExportOptions{}))));
    ASSERT_TRUE(task);
    ASSERT_EQ(task->status(), ActivityTask::Status::completed);

    // The column names and types in the statement are those the fake declared for orders, here
    // derived from the frame.
    EXPECT_THAT(s_aws->queriesLog(), ::testing::HasSubstr("CREATE EXTERNAL TABLE `shop`.`orders_copy` (`id` int, `city` string)"));
    // The location is a folder, hence the closing slash: "/exports", then "/orders_copy", then
    // ".parquet/". The data itself is the file data.parquet inside it.
    EXPECT_THAT(s_aws->queriesLog(),
        ::testing::HasSubstr("LOCATION 's3://" + std::string(athenaBucket) + "/exports/orders_copy.parquet/'"));
    // The data the table was declared over holds the frame's rows.
    const auto written = project->addFileFrame(
        QString::fromStdString(s_aws->objectFile(athenaBucket, "exports/orders_copy.parquet/data.parquet")), "written");
    // Three rows and two columns are what awsConfiguration gives the orders table.
    ASSERT_TRUE(settleFrame(*project, *written));
    ASSERT_TRUE(written->state()->shape);
    EXPECT_EQ(written->state()->shape->nRows, 3u);
    EXPECT_EQ(written->state()->schema->columns.size(), 2u);
}

TEST_F(CloudExport, ABigQueryFrameIsLoadedIntoANewTableOfTheChosenDataset)
{
    const QString id = manager->createAccount(AccountType::google);
    GoogleAccount* google = context->account(id)->googleAccount();
    // The token is stored before connecting, because this connect takes only a callback and no
    // credentials.
    ASSERT_TRUE(google->setSecureValue(QLatin1String(GoogleFakeServer::userToken), QStringLiteral("accessToken_")).succeeded());
    std::optional<bool> connected;
    google->connect([&](bool success) { connected = success; });
    // The project list is awaited along with the answer, since the next step chooses from it. The
    // answer may also be a refusal, so its value is checked separately.
    ASSERT_TRUE(processEventsUntil([&] { return connected.has_value() && !google->projects().empty(); }, 60000));
    ASSERT_TRUE(*connected);
    google->setSearchableProjects({QStringLiteral("sales-1")});
    ASSERT_TRUE(processEventsUntil([&] { return !google->isUpdatingBuckets() && !google->bucketByProject().isEmpty(); }, 60000));
    ASSERT_TRUE(context->save());
    waitForBackgroundWork(120000);

    const std::vector<ExternalTableResult> rows = cachedRows(bigQueryAccountType);
    EXPECT_TRUE(bigQueryDestination(rows, "sales-1", "crm", "customers").isDuplicatedName);
    // Taken from customers by its suffix and with a trailing blank, which must be missing from the
    // name in the log below.
    const BigQueryDestination destination = bigQueryDestination(rows, "sales-1", "crm", "Customers_2 ");
    ASSERT_EQ(bigQueryExportProblem(destination), std::nullopt) << "BigQuery's names are case-sensitive";

    const auto frame = frameOver(AnyFlowSource(BigQueryFlowSource(Uuid::random(), "sales-1", "crm", "customers")), "customers");
    ASSERT_TRUE(frame->state()->shape);
    const auto task = exportFrame(*frame, std::make_shared<const BigQueryExportConfig>(bigQueryExportConfig(destination)));
    ASSERT_TRUE(task);
    ASSERT_EQ(task->status(), ActivityTask::Status::completed);

    // WRITE_EMPTY makes BigQuery refuse a load into a table that already holds data, so an export
    // cannot overwrite or extend one. The single blank before PARQUET also shows that the typed
    // one was trimmed.
    EXPECT_THAT(vorntest::readFile(s_google->file("queries.log")), ::testing::HasSubstr("load sales-1.crm.Customers_2 PARQUET WRITE_EMPTY"));
    const auto loaded = project->addFileFrame(QString::fromStdString(s_google->file("tables/sales-1.crm.Customers_2.parquet")), "loaded");
    ASSERT_TRUE(settleFrame(*project, *loaded));
    ASSERT_TRUE(loaded->state()->shape);
    // Four rows, as googleConfiguration gives the customers table.
    EXPECT_EQ(loaded->state()->shape->nRows, 4u);
    // The new table is BigQuery's (the fake keeps the loaded file, not its
    // rows): the same export again is refused and leaves no error sheet behind.
    const auto again = startFrameExport(frame->flowDataFrame(),
        std::make_shared<const BigQueryExportConfig>(bigQueryExportConfig(destination)), *project->document);
    ASSERT_TRUE(again);
    ASSERT_TRUE(processEventsUntil([&] { return again->hasEnded(); }, 120000));
    EXPECT_EQ(again->status(), ActivityTask::Status::failed);
    std::shared_ptr<const SheetErrorItem> refused;
    // The sheet is opened by work that follows the end of the task, so it needs a wait of its own.
    // The lambda stores the item it finds, which keeps it available for the check after the wait.
    ASSERT_TRUE(processEventsUntil(
        [&] { return (refused = project->document->sheetsManager()->openRequest<SheetErrorItem>()) != nullptr; }, 10000)) << "a refused export shows the error sheet";
    // The code identifies the refusal; the message is only printed if the comparison fails, so its
    // wording may change freely.
    EXPECT_EQ(refused->error.code, "error.export.table_exists") << refused->error.message;
}
