// The credentials every engine request receives, built from the store and
// the keyring as they are at that moment: which accounts count, which one
// wins a shared key, the cloud services' addresses, and the keyring left
// alone while no account keeps a secret.

#include "AccountsTestSupport.h"

#include "VornTrevani/Accounts/AwsAccount.h"
#include "VornTrevani/Accounts/DatabaseAccounts.h"
#include "VornTrevani/Accounts/ExternalCredentialsLoader.h"
#include "VornTrevani/Accounts/GoogleAccount.h"

#include <atomic>
#include <future>

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// The private keyring, counting the reads that reach it.
class CountedKeyring final : public KeyringBackend {
public:
    // The inner keyring is kept as a reference, so it has to outlive this object.
    explicit CountedKeyring(KeyringBackend& inner)
        : m_inner(inner)
    {
    }
    // The read is counted before it is passed on, so one that finds nothing or fails counts too.
    // Writes and removals pass through without touching the count.
    KeyringAnswer read(const KeyringItem& item) override
    {
        ++reads;
        return m_inner.read(item);
    }
    std::string write(const KeyringItem& item, const std::string& label, const std::string& value) override
    {
        return m_inner.write(item, label, value);
    }
    std::string remove(const KeyringItem& item) override { return m_inner.remove(item); }
    // Atomic, so that reads arriving from several threads are not lost from the count.
    std::atomic<int> reads = 0;

private:
    KeyringBackend& m_inner;
};

// Builds accounts through the manager and then reads them back as a request would. The loader
// works from the store's file, not from the context's objects, so an edit has to be saved before
// load() can see it.
class CredentialsLoader : public AccountsTest {
protected:
    // Kind has to match the type passed in: the cast gives null when the account's kind row is of
    // another class.
    template <class Kind>
    Kind* make(AccountType type)
    {
        const QString id = manager->createAccount(type);
        return qobject_cast<Kind*>(context->account(id)->kindObject());
    }
    // A failed assertion leaves only this helper, and the calling test goes on with its next line.
    void secret(AccountKindObject* kind, const char* attribute, const QString& value)
    {
        ASSERT_TRUE(kind->setSecureValue(value, QLatin1String(attribute)).succeeded());
    }
    // Without an sslMode the attribute is left unset instead of being written as empty, which is
    // what the default in the credentials' key depends on.
    PostgresAccount* postgres(const QString& host, qint64 port, const std::optional<QString>& sslMode, const QString& user,
        const QString& password)
    {
        auto* account = make<PostgresAccount>(AccountType::postgres);
        account->setValue(QStringLiteral("host"), host);
        account->setValue(QStringLiteral("port"), port);
        if (sslMode)
            account->setValue(QStringLiteral("sslMode"), *sslMode);
        secret(account, "user_", user);
        secret(account, "password_", password);
        EXPECT_TRUE(context->save());
        return account;
    }
    // A new loader is made for every call, so nothing carries over from an earlier load. The
    // addresses come from a function, and the athena one is set to a value a test can recognise.
    ExternalCredentials load()
    {
        endpoints.athena = "http://127.0.0.1:1/athena";
        return ExternalCredentialsLoader(storePath, keychain, [this] { return endpoints; }).load();
    }
};

TEST_F(CredentialsLoader, NoAccountsGiveTheEmptySetWithTheServicesAddresses)
{
    const ExternalCredentials credentials = load();
    EXPECT_TRUE(credentials.awsCredentialsMap().empty());
    EXPECT_TRUE(credentials.gcpCredentialsMap().empty());
    EXPECT_TRUE(credentials.clickhouseCredentialsMap().empty());
    EXPECT_TRUE(credentials.postgresCredentialsMap().empty());
    EXPECT_TRUE(credentials.snowflakeCredentialsMap().empty());
    EXPECT_FALSE(credentials.motherDuckCredentials());
    EXPECT_EQ(credentials.cloudEndpoints().athena, "http://127.0.0.1:1/athena");
    // Before the application ever stored an account there is no file: still the empty set.
    EXPECT_TRUE(ExternalCredentialsLoader(folder.filePath("none.sqlite"), keychain, {}).load().postgresCredentialsMap().empty());
}

// At a first start nothing keeps a secret: neither a request's credentials
// nor the accounts' loading asks the desktop's keyring (a round trip to its
// service before the first rows). Once an account keeps one, both read it.
TEST_F(CredentialsLoader, TheKeyringIsAskedOnlyOnceAnAccountKeepsASecret)
{
    CountedKeyring counted(*keyring);
    SharedKeychainStore countedKeychain(counted);
    const auto request = [&] { return ExternalCredentialsLoader(storePath, countedKeychain, {}).load(); };
    // Loads the accounts in a context of its own over the same store, so that its keyring reads
    // are counted. A failed fetch answers -1, which cannot be mistaken for an empty list.
    const auto loadAccounts = [&] {
        QString problem;
        AccountsContext loaded(store.get(), countedKeychain, environment(), problem);
        const std::optional<QList<ExternalAccount*>> accounts = loaded.fetchAccounts(&problem);
        return accounts ? accounts->size() : -1;
    };
    EXPECT_TRUE(request().postgresCredentialsMap().empty());
    EXPECT_EQ(loadAccounts(), 0);
    EXPECT_EQ(counted.reads, 0);

    // The secrets are written through the fixture's own keychain, which bypasses the counter. The
    // reads counted next therefore come from the request and not from this set-up.
    postgres("db", 5432, QStringLiteral("require"), "user", "pw");
    EXPECT_EQ(request().postgresCredentialsMap().at(PostgresHostConfig{"db", 5432, "require"}).password, "pw");
    EXPECT_GT(counted.reads, 0);
    // The count so far is kept because the request has already raised it; the accounts' loading
    // has to add to it by itself.
    const int afterRequest = counted.reads;
    EXPECT_EQ(loadAccounts(), 1);
    EXPECT_GT(counted.reads, afterRequest) << "the account's secrets are looked for as it loads";
}

TEST_F(CredentialsLoader, DatabaseAccountsAreKeyedByTheirServerAndTheLastOneWins)
{
    postgres("db", 5432, QStringLiteral("require"), "first", "pw-1");
    PostgresAccount* second = postgres("db", 5432, QStringLiteral("require"), "second", "pw-2");
    // The database is not part of the key, so this account still collides with the first one: both
    // come to db, 5432, require. The user is not part of it either.
    second->setValue(QStringLiteral("database"), QStringLiteral("other"));
    ASSERT_TRUE(context->save());
    postgres("plain", 5433, std::nullopt, "u", "p");
    auto* clickhouse = make<ClickHouseAccount>(AccountType::clickHouse);
    clickhouse->setValue(QStringLiteral("host"), QStringLiteral("ch"));
    clickhouse->setValue(QStringLiteral("port"), qint64(8443));
    clickhouse->setValue(QStringLiteral("use_ssl"), true);
    secret(clickhouse, "user_", "chu");
    secret(clickhouse, "password_", "chp");
    ASSERT_TRUE(context->save());
    // This account has a user but never gets a password. It is left out of the result without
    // making the load fail, so the ClickHouse map below has one entry and not two.
    auto* lostPassword = make<ClickHouseAccount>(AccountType::clickHouse);
    lostPassword->setValue(QStringLiteral("host"), QStringLiteral("gone"));
    secret(lostPassword, "user_", "still-here");
    ASSERT_TRUE(context->save());

    const ExternalCredentials credentials = load();
    const auto& pg = credentials.postgresCredentialsMap();
    // Three Postgres accounts give two entries, since the two on db share one.
    ASSERT_EQ(pg.size(), 2u);
    EXPECT_EQ(pg.at(PostgresHostConfig{"db", 5432, "require"}).user, "second");
    // Without an SSL mode the key says "prefer".
    EXPECT_EQ(pg.at(PostgresHostConfig{"plain", 5433, "prefer"}).password, "p");
    const auto& ch = credentials.clickhouseCredentialsMap();
    ASSERT_EQ(ch.size(), 1u);
    EXPECT_EQ(ch.at(ClickHouseHostPort{"ch", 8443, true}).password, "chp");

    // A removed secret counts from the next request on.
    ASSERT_TRUE(clickhouse->setSecureValue(std::nullopt, QStringLiteral("password_")).succeeded());
    EXPECT_TRUE(load().clickhouseCredentialsMap().empty());
}

TEST_F(CredentialsLoader, TheLastMotherDuckTokenWins)
{
    // Setting a token for the first time saves the account too, so the load below finds both
    // without a further save.
    secret(make<MotherDuckAccount>(AccountType::motherDuck), "token_", "first");
    secret(make<MotherDuckAccount>(AccountType::motherDuck), "token_", "second");
    EXPECT_EQ(load().motherDuckCredentials(), std::optional<std::string>("second"));
}

TEST_F(CredentialsLoader, AGoogleAccountServesEachSearchableProject)
{
    auto* google = make<GoogleAccount>(AccountType::google);
    secret(google, "accessToken_", "ya29.token");
    google->setValue(QStringLiteral("rawSearchableProjects"), QStringList{"p1", "p2"});
    // Only p1 has a bucket, although both projects are searchable.
    google->setBucketByProject({{QStringLiteral("p1"), GoogleCloudStorageBucket{"bucket-1", {}}}});
    ASSERT_TRUE(context->save());
    const ExternalCredentials credentials = load();
    const auto& map = credentials.gcpCredentialsMap();
    ASSERT_EQ(map.size(), 2u);
    EXPECT_EQ(map.at("p1").token(), std::optional<std::string>("ya29.token"));
    // Each project's entry carries the account's whole bucket map, so p2 lists p1's bucket as
    // well. The token is the account's own and is not tied to a project.
    EXPECT_EQ(map.at("p2").projectBucketMap(), (GoogleCredentials::ProjectBucketMap{{"p1", "bucket-1"}}));
}

TEST_F(CredentialsLoader, AnAccountOfAnUnknownKindCountsThroughItsAwsRow)
{
    auto* aws = make<AwsAccount>(AccountType::aws);
    // The account is created as AWS first, so that it has its AWS row, and only then given a type
    // that is not recognised. The loader has to go by that row to find the credentials.
    aws->externalAccount()->setValue(QStringLiteral("rawAccountType"), QStringLiteral("Something New"));
    aws->setValue(QStringLiteral("accessKey"), QStringLiteral("AKID"));
    aws->setValue(QStringLiteral("accountId"), qint64(123456789012));
    secret(aws, "secretAccessKey_", "s3cret");
    aws->setValue(QStringLiteral("rawSearchableRegions"), QStringList{"eu-west-1"});
    aws->setAthenaRegionSettings({{"eu-west-1", "eu-west-1", "", "results/path"}});
    ASSERT_TRUE(context->save());
    const ExternalCredentials credentials = load();
    const auto& map = credentials.awsCredentialsMap();
    ASSERT_EQ(map.size(), 1u);
    // The key joins the account number with a region, so one searchable region gives one entry.
    const AwsCredentialsConfig& config = map.at(AwsAccountRegion{123456789012, "eu-west-1"});
    EXPECT_EQ(config.secretKey, "s3cret");
    // No session token was set, and the config holds an empty string for it.
    EXPECT_EQ(config.sessionToken, "");
    EXPECT_EQ(config.outputLocation, "s3://results/path");
    // Nothing in the settings above says primary; the loader fills it in.
    EXPECT_EQ(config.workgroup, "primary");
}

TEST_F(CredentialsLoader, LoadsOnManyThreadsAtOnce)
{
    postgres("db", 5432, std::nullopt, "u", "p");
    // One const loader is shared by all the threads, so load() must not depend on state that
    // another call could be changing.
    const ExternalCredentialsLoader loader(storePath, keychain, {});
    // Declared after the loader, so the futures are destroyed first. Those made by std::async wait
    // for their thread, which keeps the captured reference valid even if the test ends early.
    std::vector<std::future<size_t>> loads;
    for (int i = 0; i < 8; ++i)
        loads.push_back(std::async(std::launch::async, [&loader] { return loader.load().postgresCredentialsMap().size(); }));
    for (std::future<size_t>& each : loads)
        EXPECT_EQ(each.get(), 1u);
}

} // namespace
