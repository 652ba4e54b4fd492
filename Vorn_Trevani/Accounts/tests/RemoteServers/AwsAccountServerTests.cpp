// The AWS account against the fake AWS services (STS, S3 and Athena, every
// signature checked): keys validated and stored, regions discovered and
// given default Athena settings from the listed buckets and workgroups, the
// Athena tables cached, refused keys disconnecting the account, and the
// account reconnected at start-up (stored keys that fail then are kept).

#include "AccountsTestSupport.h"
#include "VornCore/Foundation/Json.h"
#include "RemoteServersEnvironment.h"

#include "VornTrevani/Accounts/AwsAccount.h"

#include <QSignalSpy>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;
using vorntest::AwsFakeServer;
using ::testing::Not;
using ::testing::HasSubstr;

namespace {

// Describes a table without rows for the fake server, each column being a pair of its name and the
// type "string". table({"id"}) gives the columns [["id", "string"]] and an empty list of rows.
nlohmann::ordered_json table(std::initializer_list<const char*> columns)
{
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const char* column : columns)
        list.push_back(nlohmann::ordered_json::array({column, "string"}));
    return {{"columns", list}, {"rows", nlohmann::ordered_json::array()}};
}

// One fake server is shared by the whole suite, while accounts, store and keyring are set up anew
// for each test. connect() turns the account's callback into a return value, so the tests read in
// sequence.
class AwsService : public AccountsTest {
protected:
    static void SetUpTestSuite()
    {
        nlohmann::ordered_json shop = nlohmann::ordered_json::object();
        shop["people"] = table({"id"});
        shop["orders"] = table({"id"});
        nlohmann::ordered_json config = nlohmann::ordered_json::object();
        // Three buckets lie in two regions. Only eu-west-1 has one named like an Athena results
        // bucket, and the first test relies on that difference.
        config["buckets"] = nlohmann::ordered_json::array(
            {{{"name", "my-data"}, {"region", "eu-west-1"}, {"listed", true}},
                {{"name", "aws-athena-query-results-eu"}, {"region", "eu-west-1"}, {"listed", true}},
                {{"name", "us-output"}, {"region", "us-east-1"}, {"listed", true}}});
        config["workgroups"] = {"primary", "analysts"};
        config["catalogs"]["AwsDataCatalog"]["shop"] = shop;
        // The server takes its whole content from this JSON text, so the buckets, workgroups and
        // tables expected by the tests are the ones set above.
        s_server = std::make_unique<AwsFakeServer>(config.dump());
    }
    // Ends the server with the suite; a static pointer would otherwise hold it until the program
    // exits.
    static void TearDownTestSuite() { s_server.reset(); }

    void SetUp() override
    {
        const std::string url = s_server->url();
        // The first three endpoints all lead to the one fake server. They are filled in before the
        // base SetUp() runs, so that they are in place for whatever it builds.
        endpoints = {url, url, url, {}, {}, {}, {}, {}};
        AccountsTest::SetUp();
    }

    AwsAccount* make()
    {
        const QString id = manager->createAccount(AccountType::aws);
        // Work started by creating the account ends here, so that later waits concern what the
        // test itself does.
        waitForBackgroundWork();
        return context->account(id)->awsAccount();
    }

    // Returns the problem, where the empty text means success. A callback that never came gives
    // "no outcome", so a timeout cannot pass for a success.
    QString connect(AwsAccount* aws, const QString& secret)
    {
        std::optional<QString> outcome;
        aws->connect(QLatin1String(AwsFakeServer::accessKeyId), secret, QString(), [&](const QString& problem) { outcome = problem; });
        EXPECT_TRUE(processEventsUntil([&] { return outcome.has_value(); }, 30000));
        return outcome.value_or(QStringLiteral("no outcome"));
    }

    static inline std::unique_ptr<AwsFakeServer> s_server;
};

TEST_F(AwsService, KeysAreValidatedRegionsGetDefaultsAndTheTablesAreCached)
{
    AwsAccount* aws = make();
    EXPECT_EQ(connect(aws, QLatin1String(AwsFakeServer::secretKey)), QString());
    // The account number and the resource name are not typed in by the user; they are known only
    // once the keys have been validated.
    EXPECT_EQ(aws->accountId(), qint64(AwsFakeServer::account));
    EXPECT_EQ(aws->resourceName(), std::optional<QString>(AwsFakeServer::arn));
    EXPECT_EQ(aws->status(), AccountStatus::connected);
    // Every connect stores a session token, the empty text without one.
    EXPECT_EQ(aws->secureValue(QStringLiteral("sessionToken_")), std::optional<QString>(QString()));

    std::optional<QString> discovered;
    aws->discoverRegions([&](const QString& problem) { discovered = problem; });
    EXPECT_TRUE(processEventsUntil([&] { return discovered.has_value(); }, 30000));
    EXPECT_EQ(*discovered, QString());
    // The callback reports the end of the discovery, but the regions' settings may still be
    // updating, so they need a wait of their own.
    EXPECT_TRUE(processEventsUntil([&] { return !aws->isUpdatingRegionSettings(); }, 30000));
    waitForBackgroundWork();
    const QList<AthenaRegionSetting> settings = aws->athenaRegionSettings();
    // Three buckets, but two regions: the two in eu-west-1 share one setting.
    ASSERT_EQ(settings.size(), 2);
    // The order of the settings is not assumed, so the region is searched for by its field.
    const auto ireland = std::ranges::find(settings, QStringLiteral("eu-west-1"), &AthenaRegionSetting::region);
    ASSERT_NE(ireland, settings.end());
    // The defaults are the first workgroup the server lists and the region's Athena results
    // bucket, "my-data" being passed over.
    EXPECT_EQ(*ireland, (AthenaRegionSetting{"eu-west-1", "eu-west-1", "primary", "aws-athena-query-results-eu"}));
    EXPECT_EQ(aws->availableWorkgroupsByRegion().value(QStringLiteral("eu-west-1")), (QStringList{"primary", "analysts"}));
    EXPECT_EQ(aws->cachedWorkgroupsByRegion().value(QStringLiteral("eu-west-1")), (QStringList{"primary", "analysts"}));

    const ExternalCredentials::AwsCredentialsMap map = aws->awsCredentialsMap();
    // Credentials are keyed by account number and region together, so one account can have an
    // entry for each region.
    ASSERT_TRUE(map.contains(AwsAccountRegion{int64_t(AwsFakeServer::account), "eu-west-1"}));
    EXPECT_EQ(map.at(AwsAccountRegion{int64_t(AwsFakeServer::account), "eu-west-1"}).outputLocation,
        "s3://aws-athena-query-results-eu");

    // No Athena bucket in us-east-1: its setting has no output location, so
    // it gives no credentials and is not listed.
    const auto virginia = std::ranges::find(settings, QStringLiteral("us-east-1"), &AthenaRegionSetting::region);
    ASSERT_NE(virginia, settings.end());
    EXPECT_TRUE(virginia->s3Location.isEmpty());
    EXPECT_FALSE(map.contains(AwsAccountRegion{int64_t(AwsFakeServer::account), "us-east-1"}));

    // The settings' save started a listing run: the Athena tables of the region.
    QStringList ids = cachedTableIds(aws->externalAccountId());
    // Sorted, because the test does not rely on the order of the cache; "orders" then comes before
    // "people".
    ids.sort();
    // An id joins catalog, database, table and region with hyphens. Two tables in the one usable
    // region give exactly two rows.
    EXPECT_EQ(ids, (QStringList{"AwsDataCatalog-shop-orders-eu-west-1", "AwsDataCatalog-shop-people-eu-west-1"}))
        << ids.join(u',').toStdString();
}

TEST_F(AwsService, RefusedKeysDisconnectTheAccountAsAWhole)
{
    AwsAccount* aws = make();
    // The account is connected with good keys first, so that there is something to lose.
    ASSERT_EQ(connect(aws, QLatin1String(AwsFakeServer::secretKey)), QString());
    // The raw value is set instead of calling setSearchableRegions(), after which region settings
    // may still be updating.
    aws->setValue(QStringLiteral("rawSearchableRegions"), QStringList{"eu-west-1"});
    aws->setAthenaRegionSettings({{"eu-west-1", "eu-west-1", "primary", "b"}});
    ASSERT_TRUE(context->save());
    // Connecting with refused keys also takes away the good ones stored before, with the regions'
    // settings. Stored keys that fail at start-up are treated differently, as the last test shows.
    const QString problem = connect(aws, QStringLiteral("Wrong/Secret+Key-00aa11"));
    EXPECT_EQ(problem, QStringLiteral("Credentials are invalid."));
    EXPECT_FALSE(aws->accessKey());
    // Zero stands for no account number.
    EXPECT_EQ(aws->accountId(), 0);
    EXPECT_TRUE(aws->athenaRegionSettings().isEmpty());
    EXPECT_EQ(aws->status(), AccountStatus::disconnected);
    EXPECT_FALSE(aws->isConnecting());
}

TEST_F(AwsService, AConnectedAccountIsValidatedAgainAtStartUp)
{
    AwsAccount* aws = make();
    ASSERT_EQ(connect(aws, QLatin1String(AwsFakeServer::secretKey)), QString());
    aws->setSearchableRegions({"eu-west-1"});
    // Choosing a region sets off an update of its settings, which has to end before the relaunch.
    EXPECT_TRUE(processEventsUntil([&] { return !aws->isUpdatingRegionSettings(); }, 30000));
    waitForBackgroundWork();
    const QString id = aws->externalAccountId();
    // The cache is emptied by hand, so rows found after the relaunch can only come from a new
    // listing.
    ASSERT_TRUE(store->replaceTables(id, QStringLiteral("Amazon Web Services"), {}, nullptr));

    relaunch();
    // The spy watches the monitor that exists after the relaunch, and it is set up before the call
    // that starts the work.
    QSignalSpy finished(monitor.get(), &ExternalTableMonitor::listingFinished);
    manager->containerDidBecomeReady();
    EXPECT_TRUE(processEventsUntil([&] { return finished.count() >= 1; }, 30000));
    waitForBackgroundWork();
    // The account pointer from before the relaunch is not used again; the id copied earlier leads
    // to the rows and to the account.
    EXPECT_TRUE(cachedTableIds(id).contains(QStringLiteral("AwsDataCatalog-shop-people-eu-west-1")));
    EXPECT_EQ(context->account(id)->status(), AccountStatus::connected);
    // The options were listed again for the account's regions.
    EXPECT_EQ(context->account(id)->awsAccount()->availableWorkgroupsByRegion().value(QStringLiteral("eu-west-1")),
        (QStringList{"primary", "analysts"}));
    // The log belongs to the suite's shared server, so this covers the requests of earlier tests
    // too. Requests are signed with the secret key, which itself is never sent.
    EXPECT_THAT(s_server->requestsLog(), Not(HasSubstr(AwsFakeServer::secretKey)));
}


// Keys that stop working, or an AWS out of reach, at start-up: the account
// keeps its keys, regions and settings; refused keys show as refused, to be
// replaced in place, and an AWS out of reach leaves the account connected.
TEST_F(AwsService, StoredKeysThatFailAtStartUpAreKeptWithTheirSettings)
{
    struct Case {
        const char* name;
        bool refuseTheSecret;
        bool serviceOutOfReach;
        AccountStatus status;
    };
    // Both cases begin with the same connected account and differ only in what is spoiled before
    // the relaunch.
    for (const Case& failure : {Case{"keys refused", true, false, AccountStatus::refused},
             Case{"AWS out of reach", false, true, AccountStatus::connected}}) {
        SCOPED_TRACE(failure.name);
        AwsAccount* aws = make();
        ASSERT_EQ(connect(aws, QLatin1String(AwsFakeServer::secretKey)), QString());
        aws->setValue(QStringLiteral("rawSearchableRegions"), QStringList{"eu-west-1"});
        aws->setAthenaRegionSettings({{"eu-west-1", "eu-west-1", "primary", "b"}});
        // The wrong secret is stored directly, because connect() would refuse it and disconnect
        // the account at once.
        if (failure.refuseTheSecret)
            ASSERT_TRUE(aws->setSecureValue(QStringLiteral("Wrong/Secret+Key-00aa11"), QStringLiteral("secretAccessKey_")).succeeded());
        ASSERT_TRUE(context->save());
        const QString id = aws->externalAccountId();
        // Kept for the end of the round, since the next case has to connect to the fake server
        // again.
        const cvorn::CCloudEndpoints reachable = endpoints;
        if (failure.serviceOutOfReach)
            endpoints = {"http://127.0.0.1:9", "http://127.0.0.1:9", "http://127.0.0.1:9", {}, {}, {}, {}, {}};

        // The changed secret and endpoints are in place before this call, so the start-up below
        // meets them from the beginning.
        relaunch();
        manager->containerDidBecomeReady();
        AwsAccount* again = context->account(id)->awsAccount();
        // The validation has to end before the status means anything; until then the account
        // counts as connecting.
        EXPECT_TRUE(processEventsUntil([&] { return !again->isConnecting(); }, 30000));
        waitForBackgroundWork();
        EXPECT_EQ(again->accessKey(), std::optional<QString>(QLatin1String(AwsFakeServer::accessKeyId)));
        // A number other than zero shows that the account's identity outlived the failed
        // validation.
        EXPECT_NE(again->accountId(), 0);
        EXPECT_EQ(again->athenaRegionSettings().size(), 1);
        EXPECT_EQ(again->searchableRegions(), QStringList{"eu-west-1"});
        EXPECT_EQ(again->status(), failure.status);
        // Only refused keys leave a refusal text. A service that cannot be reached says nothing
        // about the keys, so there it stays empty.
        EXPECT_EQ(again->keysRefusal().isEmpty(), !failure.refuseTheSecret);
        // Either way the account's row carries a message, also in the case that still shows as
        // connected.
        EXPECT_FALSE(context->account(id)->statusMessage().isEmpty());

        // The endpoints are restored and the account is removed, so that the next case begins with
        // no account left from this one.
        endpoints = reachable;
        (void)manager->removeAccount(id);
        waitForBackgroundWork();
    }
}

} // namespace
