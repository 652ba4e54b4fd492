// Which accounts the root of the folder lists, read from an accounts store
// as the application writes it (rows in the store, secrets in a keyring):
// the first record of an account id, never the id 0, and only an account
// with an access key and a secret, neither empty. Listed against the fake
// S3, which counts the ListBuckets requests.

#include "VornFileProvider/AccountsSource.h"
#include "VornFileProvider/ConnectorPool.h"
#include "VornFileProvider/Enumerators.h"
#include "VornFileProvider/FileProviderCache.h"

#include "FolderTestSupport.h"

#include "VornTrevani/Accounts/KeyringBackend.h"
#include "VornTrevani/TestSupport/TestSupport.h"

#include "TestServers.h"

#include <QMutex>
#include <QTemporaryDir>

#include <gmock/gmock.h>

#include <map>
#include <sstream>

using namespace vorn::fp;
using vorn::fp::test::StoredAwsAccount;
using vorntest::AwsFakeServer;

namespace {

// The keyring of one test, in memory.
class MemoryKeyring final : public vorn::KeyringBackend {
public:
    vorn::KeyringAnswer read(const vorn::KeyringItem& item) override
    {
        QMutexLocker lock(&m_mutex);
        // The line break between service and account keeps pairs such as "ab" with "c" and "a"
        // with "bc" under different map keys. An absent item gives an answer without a value.
        const auto found = m_items.find(item.service + '\n' + item.account);
        return {found == m_items.end() ? std::nullopt : std::optional(found->second), {}};
    }
    std::string write(const vorn::KeyringItem& item, const std::string&, const std::string& value) override
    {
        QMutexLocker lock(&m_mutex);
        // A second write for the same service and account replaces the value.
        m_items[item.service + '\n' + item.account] = value;
        return {};
    }
    std::string remove(const vorn::KeyringItem& item) override
    {
        QMutexLocker lock(&m_mutex);
        m_items.erase(item.service + '\n' + item.account);
        return {};
    }

private:
    // Held by read, write and remove for their whole body, so the map may be used from several
    // threads.
    QMutex m_mutex;
    std::map<std::string, std::string> m_items;
};

class Observer final : public EnumerationObserver {
public:
    void didEnumerateItems(std::vector<Item> enumerated) override
    {
        ++itemCalls;
        // A later call replaces these items instead of adding to them; itemCalls then shows that
        // there was more than one.
        items = std::move(enumerated);
    }
    void finishEnumeratingUpToPage(std::optional<std::string> page) override
    {
        finished = true;
        nextPage = std::move(page);
    }
    void finishEnumeratingWithError(ProviderError failure) override { error = std::move(failure); }

    // Counted apart from items because an empty list handed over and no call at all would
    // otherwise look alike.
    int itemCalls = 0;
    std::vector<Item> items;
    bool finished = false;
    // Stays empty when the enumeration ends on its last page.
    std::optional<std::string> nextPage;
    std::optional<ProviderError> error;
};

// The defaults are the keys the fake server accepts, so a row of the table spells out just what is
// different about its account. Passing std::nullopt leaves a field out, while QString() stores an
// empty one.
StoredAwsAccount account(qint64 id, std::optional<QString> accessKey = QString::fromLatin1(AwsFakeServer::accessKeyId),
    std::optional<QString> secret = QString::fromLatin1(AwsFakeServer::secretKey))
{
    StoredAwsAccount stored;
    stored.accountId = id;
    stored.accessKey = std::move(accessKey);
    stored.secretKey = std::move(secret);
    return stored;
}

// Takes and returns the account by value, so that it can wrap account(7) directly inside the
// table.
StoredAwsAccount withSecretOutsideKeyring(StoredAwsAccount stored)
{
    stored.secretOutsideKeyring = true;
    return stored;
}

StoredAwsAccount ofKind(StoredAwsAccount stored, const char* kind)
{
    stored.rawAccountType = QString::fromLatin1(kind);
    return stored;
}

struct AccountsCase {
    const char* name;
    std::vector<StoredAwsAccount> accounts;
    std::vector<int64_t> listed; // the accounts whose buckets come back
    // Kept apart from listed because an empty result has two causes: keys that S3 refuses cost one
    // request, and an account passed over beforehand costs none.
    int listBucketsRequests;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of its
// raw bytes.
void PrintTo(const AccountsCase& accounts, std::ostream* out) { *out << accounts.name; }

int listBucketsRequests(const AwsFakeServer& server)
{
    // Whole lines are compared, so a request for a longer path isn't counted. The log grows as
    // long as the server lives, so a caller interested in one step has to subtract the count from
    // before it.
    std::istringstream lines(server.requestsLog());
    int count = 0;
    for (std::string line; std::getline(lines, line);)
        count += line == "GET /";
    return count;
}

class RootAccounts : public ::testing::TestWithParam<AccountsCase> {};

TEST_P(RootAccounts, AreListedOnceEachWhenTheirKeysAreThere)
{
    const AccountsCase& rows = GetParam();
    AwsFakeServer server(R"({"catalogs": {}, "workgroups": [], "buckets": [{"name": "alpha", "region": "eu-west-1"}]})");
    QTemporaryDir folder;
    const QString storePath = folder.filePath(QStringLiteral("accounts/AccountsAndSources.sqlite"));
    // The same keyring first receives the secrets that writeAccounts stores and then serves the
    // accounts source, which is how the source finds them.
    auto keyring = std::make_shared<MemoryKeyring>();
    vorn::SharedKeychainStore keychain(*keyring);
    vorn::fp::test::writeAccounts(storePath, keychain, rows.accounts);
    // Refused keys are logged by the listing; they are the case, not a fault.
    vorn::test::CapturedMessages captured("com.vorntrevani.macos.VornFileProvider");

    StoreAccountsSource accounts(storePath, keyring);
    ConnectorPool pool(accounts, server.url());
    const std::unique_ptr<FileProviderCache> cache =
        FileProviderCache::open(folder.filePath(QStringLiteral("store.sqlite")).toStdString());
    Bucket openData;
    // No row uses the id 99. The bucket exists just in the cache, so fetchAllBuckets must not
    // return it, while enumerateItems adds it to what the accounts list.
    openData.accountId = 99;
    openData.name = "open-data";
    openData.isPublic = true;
    ASSERT_TRUE(cache->insert(Item::forBucket(openData)));
    // The services hold plain pointers to the cache and the pool, so both are declared earlier and
    // outlive the enumerator.
    RootEnumerator root(EnumeratorServices{cache.get(), &pool, nullptr, nullptr});

    std::vector<int64_t> listed;
    for (const Bucket& bucket : root.fetchAllBuckets()) {
        EXPECT_EQ(bucket.name, "alpha");
        EXPECT_EQ(bucket.region, AWSRegion::euWest1);
        listed.push_back(bucket.accountId);
    }
    // The order in which accounts answer is left open. With accounts 7 and 8 both listing "alpha",
    // the ids may arrive either way round.
    EXPECT_THAT(listed, ::testing::UnorderedElementsAreArray(rows.listed));
    EXPECT_EQ(listBucketsRequests(server), rows.listBucketsRequests) << server.requestsLog();

    // The whole root: what an account lists, and then the public buckets;
    // nothing at all when no account lists a bucket. Never an error.
    const int requestsBefore = listBucketsRequests(server);
    Observer observer;
    root.enumerateItems(observer, initialPageSortedByName);
    // The streamed text is evaluated only if the expectation fails, so the empty optional isn't
    // dereferenced on success.
    EXPECT_FALSE(observer.error) << observer.error->description();
    EXPECT_TRUE(observer.finished);
    EXPECT_FALSE(observer.nextPage);
    std::vector<std::string> identifiers;
    for (const Item& item : observer.items)
        identifiers.push_back(item.itemIdentifier());
    // The identifier comes from the bucket's name alone, so two accounts listing "alpha" give the
    // same identifier twice. For ids 7 and 8 the whole expectation is "BUCKET-alpha",
    // "BUCKET-alpha" and "BUCKET-open-data".
    std::vector<std::string> expected(rows.listed.size(), "BUCKET-alpha");
    if (!rows.listed.empty())
        expected.push_back("BUCKET-open-data");
    EXPECT_THAT(identifiers, ::testing::UnorderedElementsAreArray(expected));
    // An empty root finishes without handing over an empty list.
    EXPECT_EQ(observer.itemCalls, rows.listed.empty() ? 0 : 1);
    // Enumerating asks S3 again, as often as the direct fetch did; nothing is reused from the
    // first pass.
    EXPECT_EQ(listBucketsRequests(server) - requestsBefore, rows.listBucketsRequests);
}

const std::optional<QString> noText;

// The pairs of records with id 7 show that the id is taken before the keys are judged. A first
// record with a wrong secret costs its one request and a first record without an access key costs
// none, and in both cases the good second record isn't tried. The case names become part of the
// test names, so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Accounts, RootAccounts,
    ::testing::Values(AccountsCase{"OneAccount", {account(7)}, {7}, 1},
        AccountsCase{"TwoAccountsListingTheSameBucket", {account(7), account(8)}, {7, 8}, 2},
        AccountsCase{"TheSameIdTwiceIsListedOnce", {account(7), account(7)}, {7}, 1},
        AccountsCase{"TheFirstRecordOfAnIdWinsThoughS3RefusesItsKeys",
            {account(7, QString::fromLatin1(AwsFakeServer::accessKeyId), QStringLiteral("not-the-secret")), account(7)},
            {}, 1},
        AccountsCase{"TheIdZeroIsNeverListed", {account(0), account(0), account(8)}, {8}, 1},
        AccountsCase{"NoAccessKey", {account(7, noText)}, {}, 0},
        AccountsCase{"AnEmptyAccessKey", {account(7, QString())}, {}, 0},
        AccountsCase{"NoSecretKeyReference", {account(7, QString::fromLatin1(AwsFakeServer::accessKeyId), noText)}, {},
            0},
        AccountsCase{"ASecretTheKeyringDoesNotHold", {withSecretOutsideKeyring(account(7))}, {}, 0},
        AccountsCase{"AnEmptySecret", {account(7, QString::fromLatin1(AwsFakeServer::accessKeyId), QString())}, {}, 0},
        AccountsCase{"ARecordWithoutKeysStillTakesItsId", {account(7, noText), account(7)}, {}, 0},
        AccountsCase{"AnAccountOfAnotherKind", {ofKind(account(7), "Google Cloud"), account(8)}, {8}, 1}),
    [](const ::testing::TestParamInfo<AccountsCase>& info) { return std::string(info.param.name); });

} // namespace
