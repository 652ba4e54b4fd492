// The shared keychain store against the program's private GNOME Keyring: one
// item holds every secret, older forms are read and moved, a damaged item
// loses nothing, orphans go, a missing keyring is a clear failure, and no
// secret lands in a file in clear text.

#include "AccountsTestSupport.h"

#include <VornCore/Foundation/Json.h>

#include <QDirIterator>
#include <QProcess>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;
using ::testing::HasSubstr;

namespace {

class SharedKeychain : public AccountsTest {
protected:
    // The master item's text as the keyring holds it.
    std::optional<std::string> masterText(KeyringPlace place = KeyringPlace::current)
    {
        return keyring->read({SharedKeychainStore::masterService, SharedKeychainStore::masterAccount, place}).value;
    }
    void putMaster(const std::string& text, KeyringPlace place)
    {
        ASSERT_EQ(keyring->write({SharedKeychainStore::masterService, SharedKeychainStore::masterAccount, place},
                      "test", text),
            "");
    }
    void putSingle(const std::string& key, const std::string& secret, KeyringPlace place)
    {
        ASSERT_EQ(keyring->write({SharedKeychainStore::singleValueService, key, place}, "test", secret), "");
    }
};

TEST_F(SharedKeychain, OneItemKeepsEverySecretUnderItsKey)
{
    EXPECT_FALSE(masterText());
    const SharedKeychainStore::Stored first = keychain.store("pa55word");
    ASSERT_TRUE(first.key) << first.problem;
    EXPECT_EQ(first.key->size(), 36u);
    EXPECT_EQ(*first.key, QString::fromStdString(*first.key).toUpper().toStdString());
    const SharedKeychainStore::Stored second = keychain.store("", std::string("FIXED-KEY"));
    EXPECT_EQ(second.key, std::optional<std::string>("FIXED-KEY"));
    // An empty text is a secret like any other.
    EXPECT_EQ(keychain.value("FIXED-KEY"), std::optional<std::string>(""));
    EXPECT_EQ(keychain.value(*first.key), std::optional<std::string>("pa55word"));
    ASSERT_EQ(keychain.setValue(std::string("changed"), *first.key), "");
    EXPECT_EQ(keychain.value(*first.key), std::optional<std::string>("changed"));
    ASSERT_EQ(keychain.setValue(std::nullopt, *first.key), "");
    EXPECT_FALSE(keychain.value(*first.key));
    EXPECT_EQ(nlohmann::json::parse(*masterText()), nlohmann::json({{"FIXED-KEY", ""}}));
}

TEST_F(SharedKeychain, OlderFormsAreReadAndMovedAsTheyWereWritten)
{
    // The legacy item: read, then moved whole to the current place.
    putMaster(R"({"OLD-1":"one","OLD-2":"two"})", KeyringPlace::legacy);
    EXPECT_EQ(keychain.value("OLD-2"), std::optional<std::string>("two"));
    EXPECT_EQ(nlohmann::json::parse(*masterText()), nlohmann::json({{"OLD-1", "one"}, {"OLD-2", "two"}}));
    EXPECT_FALSE(masterText(KeyringPlace::legacy));

    // A legacy single-value item: returned and copied into the dictionary; the item stays.
    putSingle("SINGLE-LEGACY", "s1", KeyringPlace::legacy);
    EXPECT_EQ(keychain.value("SINGLE-LEGACY"), std::optional<std::string>("s1"));
    EXPECT_EQ(nlohmann::json::parse(*masterText())["SINGLE-LEGACY"], "s1");
    EXPECT_TRUE(keyring->read({SharedKeychainStore::singleValueService, "SINGLE-LEGACY", KeyringPlace::legacy}).value);

    // A current single-value item: returned on every call, never copied.
    putSingle("SINGLE-CURRENT", "s2", KeyringPlace::current);
    EXPECT_EQ(keychain.value("SINGLE-CURRENT"), std::optional<std::string>("s2"));
    EXPECT_EQ(keychain.value("SINGLE-CURRENT"), std::optional<std::string>("s2"));
    EXPECT_FALSE(nlohmann::json::parse(*masterText()).contains("SINGLE-CURRENT"));

    for (const std::string key : {"SINGLE-LEGACY", "SINGLE-CURRENT"})
        for (const KeyringPlace place : {KeyringPlace::current, KeyringPlace::legacy})
            (void)keyring->remove({SharedKeychainStore::singleValueService, key, place});
}

TEST_F(SharedKeychain, ADamagedItemIsReportedAndKeptAsideBeforeItIsReplaced)
{
    putMaster(R"({"A": 7})", KeyringPlace::current);
    std::string problem;
    EXPECT_FALSE(keychain.value("A", &problem));
    EXPECT_THAT(problem, HasSubstr("damaged"));
    const SharedKeychainStore::Stored stored = keychain.store("fresh");
    ASSERT_TRUE(stored.key) << stored.problem;
    EXPECT_EQ(keychain.value(*stored.key), std::optional<std::string>("fresh"));
    const KeyringAnswer kept
        = keyring->read({SharedKeychainStore::masterService, SharedKeychainStore::damagedAccount, KeyringPlace::current});
    EXPECT_EQ(kept.value, std::optional<std::string>(R"({"A": 7})"));
}

TEST_F(SharedKeychain, SecretsNoAccountNamesAreRemoved)
{
    const auto kept = keychain.store("kept").key;
    const auto orphan = keychain.store("orphan").key;
    ASSERT_TRUE(kept && orphan);
    const auto removed = keychain.keepOnly({*kept});
    ASSERT_TRUE(std::holds_alternative<size_t>(removed));
    EXPECT_EQ(std::get<size_t>(removed), 1u);
    EXPECT_EQ(keychain.value(*kept), std::optional<std::string>("kept"));
    EXPECT_FALSE(keychain.value(*orphan));
}

TEST_F(SharedKeychain, NoSecretIsWrittenInClearTextToAFile)
{
    const std::string canary = "Canary-Secret-9f3e1c";
    ASSERT_TRUE(keychain.store(canary).key);
    const QByteArray needle = QByteArray::fromStdString(canary);
    for (const QString& root : {PrivateKeyring::shared().folder(), folder.path()}) {
        QDirIterator files(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            if (file.open(QIODevice::ReadOnly)) {
                EXPECT_FALSE(file.readAll().contains(needle)) << file.fileName().toStdString();
            }
        }
    }
}

// Without a keyring: every write fails with the reason, and nothing is stored elsewhere.
TEST(SharedKeychainWithoutAKeyring, SavingFailsWithAMessageNamingWhatIsMissing)
{
    UnavailableKeyring missing;
    SharedKeychainStore keychain(missing);
    const SharedKeychainStore::Stored stored = keychain.store("secret");
    EXPECT_FALSE(stored.key);
    EXPECT_THAT(stored.problem, HasSubstr("No keyring is running"));
    EXPECT_THAT(keychain.setValue(std::string("x"), "K"), HasSubstr("No keyring is running"));
}

// The real Secret Service client on a bus that leads nowhere, in a process of
// its own (libsecret keeps the bus it first found): the message names the
// missing bus.
TEST(SecretServiceWithoutABus, DISABLED_ChildProcessWritesWithNoBus)
{
    SecretServiceKeyring keyring;
    const std::string problem = keyring.write({"com.vorntrevani.test", "nobus", KeyringPlace::current}, "t", "secret");
    std::cout << "PROBLEM:" << problem << std::endl;
    EXPECT_THAT(problem, HasSubstr("No desktop keyring can be reached"));
}

TEST(SecretServiceWithoutABus, SavingFailsWithAMessageNamingTheMissingBus)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent/vorn-bus"));
    environment.insert(QStringLiteral("VORN_TEST_NO_KEYRING"), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
        {QStringLiteral("--gtest_also_run_disabled_tests"),
            QStringLiteral("--gtest_filter=SecretServiceWithoutABus.DISABLED_ChildProcessWritesWithNoBus")});
    ASSERT_TRUE(child.waitForFinished(60000));
    const QByteArray output = child.readAllStandardOutput() + child.readAllStandardError();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("PROBLEM:No desktop keyring can be reached")) << output.toStdString();
}

} // namespace
