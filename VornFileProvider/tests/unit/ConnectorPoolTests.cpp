// Connectors per account and region: made once, shared, never for account 0.

#include "VornFileProvider/AccountsSource.h"
#include "VornFileProvider/ConnectorPool.h"
#include "VornFileProvider/ErrorModel.h"
#include "VornFileProvider/Log.h"

#include "VornTrevani/TestSupport/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

using namespace vorn::fp;

namespace {

// Exercises the path from stored account records to connectors. ConnectorPool takes keys either
// from the caller or from an AccountsSource, and keeps the connector it makes under account and
// region; forgetChangedKeys compares against the source again. ListedAccounts stands in for the
// store: a test edits its records between calls and reads its fetch count to see whether the pool
// asked. The last test uses StoreAccountsSource on a real file instead.
class ListedAccounts final : public AccountsSource {
public:
    std::vector<AwsAccountRecord> fetchAwsAccounts() override
    {
        ++fetches;
        return records;
    }
    std::vector<AwsAccountRecord> records;
    int fetches = 0;
};

AwsAccountRecord record(int64_t id, std::optional<std::string> key, std::optional<std::string> secret)
{
    return {id, std::move(key), std::move(secret), std::nullopt};
}

TEST(ConnectorPool, KeepsOneConnectorPerAccountAndRegionWithItsFirstKeys)
{
    ListedAccounts accounts;
    ConnectorPool pool(accounts, "http://127.0.0.1:9");
    const auto first = pool.connector(7, "AKIDFIRST", "secret-1", std::nullopt, AWSRegion::usEast1);
    // Account and region alone decide the match, so this second key pair and its token are
    // ignored: the connector still reports AKIDFIRST and no session token.
    const auto again = pool.connector(7, "AKIDSECOND", "secret-2", std::string("token"), AWSRegion::usEast1);
    EXPECT_EQ(first, again);
    EXPECT_EQ(again->accessKeyId(), "AKIDFIRST");
    EXPECT_FALSE(again->hasSessionToken());
    const auto ireland = pool.connector(7, "AKIDFIRST", "secret-1", std::nullopt, AWSRegion::euWest1);
    EXPECT_NE(first, ireland);
    EXPECT_EQ(ireland->region(), AWSRegion::euWest1);
    // This overload takes no keys and would have to ask the source for them. The fetch count of 0
    // below shows that the pool looks at its kept connectors first.
    EXPECT_EQ(pool.connector(7, AWSRegion::euWest1), ireland) << "a cached connector needs no account fetch";
    EXPECT_EQ(accounts.fetches, 0);
    // Account 0 is refused with an exception, unlike an account that cannot be found, for which
    // the lookup by id returns null.
    try {
        (void)pool.connector(0, "AKID", "secret", std::nullopt, AWSRegion::usEast1);
        FAIL();
    } catch (const ProviderFailure& failure) {
        EXPECT_EQ(failure.error().domain, domains::pool);
        EXPECT_EQ(failure.error().code, 0);
        EXPECT_EQ(failure.error().message, "Invalid AWS account ID");
    }
}

TEST(ConnectorPool, FindsAnAccountsConnectorByIdUsingOnlyItsFirstRecord)
{
    vorn::test::CapturedMessages captured("com.vorntrevani.macos.VornFileProvider");
    ListedAccounts accounts;
    // Account 5 has a complete second record, but the lookup stops at the first one with that id
    // and does not fall through to AKID2.
    accounts.records = {record(5, std::string("AKID"), std::nullopt), record(5, std::string("AKID2"), std::string("s")),
        record(6, std::string("AKID6"), std::string("secret-6"))};
    ConnectorPool pool(accounts, "http://127.0.0.1:9");
    EXPECT_FALSE(pool.connector(5, AWSRegion::usEast1)) << "the first record of an id lacks its secret";
    const auto six = pool.connector(6, AWSRegion::apSouth1);
    ASSERT_TRUE(six);
    EXPECT_EQ(six->accountId(), 6);
    EXPECT_EQ(six->region(), AWSRegion::apSouth1);
    EXPECT_FALSE(pool.connector(99, AWSRegion::usEast1));
    // The caller gets just a null connector, so the log is where the reason and the account id can
    // be found.
    EXPECT_TRUE(captured.messages().join(u'\n').contains(u"AWS account not found or invalid credentials for account ID: 99"));
    // A secret that was used for a successful lookup must not turn up in the log.
    EXPECT_FALSE(captured.messages().join(u'\n').contains(u"secret-6"));
}

TEST(ConnectorPool, KeysChangedInTheStoreMakeTheAccountsConnectorsAnew)
{
    ListedAccounts accounts;
    accounts.records = {record(5, std::string("AKID5"), std::string("old-secret")), record(6, std::string("AKID6"), std::string("six"))};
    ConnectorPool pool(accounts, "http://127.0.0.1:9");
    const auto five = pool.connector(5, AWSRegion::usEast1);
    const auto fiveIreland = pool.connector(5, AWSRegion::euWest1);
    const auto six = pool.connector(6, AWSRegion::usEast1);
    // Nothing has changed in the records yet, so this call must leave the connectors alone;
    // callers holding one keep sharing it with later lookups.
    pool.forgetChangedKeys();
    EXPECT_EQ(pool.connector(5, AWSRegion::usEast1), five) << "unchanged keys keep their connector";

    // One changed secret is enough. Both connectors of account 5, in two regions, are replaced,
    // since each was made with the old secret.
    accounts.records[0].secretAccessKey = "new-secret";
    pool.forgetChangedKeys();
    const auto renewed = pool.connector(5, AWSRegion::usEast1);
    EXPECT_NE(renewed, five);
    EXPECT_NE(pool.connector(5, AWSRegion::euWest1), fiveIreland) << "every region of the account";
    EXPECT_EQ(pool.connector(6, AWSRegion::usEast1), six) << "other accounts keep theirs";
    // The comparison must now be against new-secret. If the pool still compared with old-secret,
    // each call would discard the renewed connector again.
    pool.forgetChangedKeys();
    EXPECT_EQ(pool.connector(5, AWSRegion::usEast1), renewed) << "the new keys are remembered";

    vorn::test::CapturedMessages captured("com.vorntrevani.macos.VornFileProvider");
    // Removes account 5, the first record. Its connector must go as well, or the lookup would keep
    // answering from the pool with keys the store no longer has.
    accounts.records.erase(accounts.records.begin());
    pool.forgetChangedKeys();
    EXPECT_FALSE(pool.connector(5, AWSRegion::usEast1)) << "an account gone has no connector left";
}

TEST(ConnectorPool, UsableCredentialsNeedAnIdAKeyAndASecret)
{
    // An id of 0, an empty string and a missing value each make the credentials unusable; the
    // lines below spoil one field at a time.
    EXPECT_TRUE(record(1, std::string("A"), std::string("s")).hasUsableCredentials());
    EXPECT_FALSE(record(0, std::string("A"), std::string("s")).hasUsableCredentials());
    EXPECT_FALSE(record(1, std::string(""), std::string("s")).hasUsableCredentials());
    EXPECT_FALSE(record(1, std::string("A"), std::string("")).hasUsableCredentials());
    EXPECT_FALSE(record(1, std::nullopt, std::string("s")).hasUsableCredentials());
    // At most the first four characters are shown, then three stars. A shorter key such as AKI
    // appears whole, without padding.
    EXPECT_EQ(maskedAccessKey("AKIDEXAMPLE123456789"), "AKID***");
    EXPECT_EQ(maskedAccessKey("AKI"), "AKI***");
}

TEST(AccountsSource, AStoreThatCannotBeReadGivesNoAccountsAndSaysSoInTheLogOnly)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("AccountsAndSources.sqlite"));
    QFile notAStore(path);
    ASSERT_TRUE(notAStore.open(QIODevice::WriteOnly));
    // Fills the file with 4096 letters, which is no SQLite database, so the path exists but
    // reading accounts from it fails.
    notAStore.write(QByteArray(4096, 'x'));
    // Closing writes out what QFile still buffers, so the source below finds the full contents.
    notAStore.close();
    vorn::test::CapturedMessages captured("com.vorntrevani.macos.VornFileProvider");
    StoreAccountsSource accounts(path, nullptr);
    ::testing::internal::CaptureStdout();
    const std::vector<AwsAccountRecord> read = accounts.fetchAwsAccounts();
    // Text still in the C library's buffer would miss the capture, so it is flushed before the
    // captured output is collected.
    std::fflush(stdout);
    const std::string printed = ::testing::internal::GetCapturedStdout();
    // The failure arrives as an empty list rather than an exception, so a caller cannot tell it
    // from a store without accounts except through the log.
    EXPECT_TRUE(read.empty());
    EXPECT_EQ(printed, "") << "the daemon's standard output is not its log";
    EXPECT_TRUE(captured.messages().join(u'\n').contains(u"Failed to fetch AWS accounts for File Provider: "))
        << captured.messages().join(u'\n').toStdString();
}

} // namespace
