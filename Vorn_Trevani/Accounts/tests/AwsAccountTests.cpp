// The AWS account without a service: its status, its credential map, the
// Athena region settings as stored and as the searchable regions change
// them, the default output location, the shared workgroup cache, and the
// profiles a user can import.

#include "AccountsTestSupport.h"

#include "VornTrevani/Accounts/AwsAccount.h"
#include "VornTrevani/Accounts/AwsProfileImportModel.h"
#include "VornTrevani/Accounts/MultiSelectEntityModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// Gives the tests a new AWS account to work on. make() creates it through the manager, then looks
// it up in the context by the id it got; the tests use the pointer without deleting it.
class AwsAccounts : public AccountsTest {
protected:
    AwsAccount* make()
    {
        const QString id = manager->createAccount(AccountType::aws);
        return context->account(id)->awsAccount();
    }
};

TEST(AthenaRegionSettings, TheStoredFormNeedsAllFourTexts)
{
    // The fields in order are the id, the region, the workgroup and the S3 location, as the next
    // check shows by spelling out the JSON keys.
    const AthenaRegionSetting setting{"eu-west-1", "eu-west-1", "analysts", "bucket/path"};
    EXPECT_EQ(AthenaRegionSetting::fromJsonText(setting.toJsonText()), std::optional(setting));
    // The keys stand in another order than the fields, so they are read by name and not by place.
    EXPECT_EQ(AthenaRegionSetting::fromJsonText(R"({"s3Location":"b","workgroup":"w","region":"r","id":"i"})"),
        std::optional(AthenaRegionSetting{"i", "r", "w", "b"}));
    // In turn: no workgroup, a workgroup that is a number, a text that is not JSON, and JSON that
    // is not an object. Each gives no setting at all rather than one with gaps.
    for (const char* text : {R"({"id":"i","region":"r","s3Location":"b"})", R"({"id":"i","region":"r","workgroup":7,"s3Location":"b"})",
             "not json", "[]"})
        EXPECT_FALSE(AthenaRegionSetting::fromJsonText(QString::fromUtf8(text))) << text;
    // In a list, an element that cannot be read is dropped and the others stay: `{}` has none of
    // the four texts.
    EXPECT_EQ(athenaRegionSettingsOf({setting.toJsonText(), QStringLiteral("{}")}), QList<AthenaRegionSetting>{setting});
}

TEST(DefaultOutputLocation, PrefersAthenaOrQueryThenOutputOrResultsThenTheFirst)
{
    // A better match wins over an earlier place: the Athena bucket is second and still chosen. The
    // last case shows two rules at once: "QueryBucket" matches whatever its case, and a query name
    // goes before a results name. Without candidates there is no choice.
    const struct {
        QStringList candidates;
        std::optional<QString> chosen;
    } cases[] = {
        {{"my-data", "aws-athena-query-results-eu-west-1"}, "aws-athena-query-results-eu-west-1"},
        {{"my-data", "my-output"}, "my-output"},
        {{"my-data"}, "my-data"},
        {{}, std::nullopt},
        {{"results-bucket", "QueryBucket"}, "QueryBucket"},
    };
    for (const auto& sample : cases)
        EXPECT_EQ(AwsAccount::defaultOutputLocation(sample.candidates), sample.chosen) << sample.candidates.join(u',').toStdString();
}

TEST_F(AwsAccounts, StatusNeedsTheAccessKeyAndTheSecretButNotTheAccountNumber)
{
    AwsAccount* aws = make();
    EXPECT_EQ(aws->status(), AccountStatus::disconnected);
    // The flag shows even while there are no keys, and the status falls back to disconnected once
    // it is cleared.
    aws->setConnecting(true);
    EXPECT_EQ(aws->status(), AccountStatus::connecting);
    aws->setConnecting(false);
    ASSERT_TRUE(aws->setSecureValue(QStringLiteral("secret"), QStringLiteral("secretAccessKey_")).succeeded());
    EXPECT_EQ(aws->status(), AccountStatus::disconnected);
    // Made after the secret is stored, so it counts only what setting the access key does: one
    // change, from disconnected to connected. The signal comes from the external account, not from
    // the AWS one.
    QSignalSpy status(aws->externalAccount(), &ExternalAccount::statusChanged);
    aws->setValue(QStringLiteral("accessKey"), QStringLiteral("AKID"));
    EXPECT_EQ(aws->status(), AccountStatus::connected);
    EXPECT_EQ(status.count(), 1);
    // Connected, yet with account number 0 it gives no credentials.
    aws->setValue(QStringLiteral("rawSearchableRegions"), QStringList{"eu-west-1"});
    // The region is searchable and its setting is complete, so the missing account number is the
    // only thing left to keep the map empty.
    aws->setAthenaRegionSettings({{"eu-west-1", "eu-west-1", "primary", "bucket"}});
    EXPECT_TRUE(aws->awsCredentialsMap().empty());
}

TEST_F(AwsAccounts, TheCredentialMapHasOneEntryPerUsableRegion)
{
    AwsAccount* aws = make();
    aws->setValue(QStringLiteral("accessKey"), QStringLiteral("AKID"));
    aws->setValue(QStringLiteral("accountId"), qint64(42));
    ASSERT_TRUE(aws->setSecureValue(QStringLiteral("secret"), QStringLiteral("secretAccessKey_")).succeeded());
    ASSERT_TRUE(aws->setSecureValue(QStringLiteral("token"), QStringLiteral("sessionToken_")).succeeded());
    // Four regions, of which two are usable. us-east-1 has no output location and ap-south-1 has
    // no setting, so neither gets an entry. eu-west-1 lacks only a workgroup, which falls back to
    // "primary", and sa-east-1 has everything.
    aws->setValue(QStringLiteral("rawSearchableRegions"), QStringList{"eu-west-1", "us-east-1", "ap-south-1", "sa-east-1"});
    aws->setAthenaRegionSettings({{"eu-west-1", "eu-west-1", "", "a/results"}, {"us-east-1", "us-east-1", "team", ""},
        {"sa-east-1", "sa-east-1", "team", "b"}});
    const ExternalCredentials::AwsCredentialsMap map = aws->awsCredentialsMap();
    ASSERT_EQ(map.size(), 2u);
    // An entry is found by account number and region together.
    const AwsCredentialsConfig& ireland = map.at(AwsAccountRegion{42, "eu-west-1"});
    EXPECT_EQ(ireland.workgroup, "primary");
    EXPECT_EQ(ireland.outputLocation, "s3://a/results");
    EXPECT_EQ(ireland.sessionToken, "token");
    EXPECT_EQ(map.at(AwsAccountRegion{42, "sa-east-1"}).workgroup, "team");
}

TEST_F(AwsAccounts, SearchableRegionsKeepTheirSettingsAndNewOnesGetDefaults)
{
    AwsAccount* aws = make();
    aws->setValue(QStringLiteral("rawSearchableRegions"), QStringList{"eu-west-1", "us-east-1"});
    aws->setAthenaRegionSettings({{"eu-west-1", "eu-west-1", "team", "kept"}, {"us-east-1", "us-east-1", "primary", "x"}});
    ASSERT_TRUE(context->save());

    // Every region has a setting: no refresh.
    aws->setSearchableRegions({"eu-west-1"});
    EXPECT_FALSE(aws->isUpdatingRegionSettings());
    // The setting of us-east-1 goes with its region, while the one that stays keeps its own
    // workgroup and location and is not set back to defaults.
    EXPECT_EQ(aws->athenaRegionSettings(), (QList<AthenaRegionSetting>{{"eu-west-1", "eu-west-1", "team", "kept"}}));

    // A new region, without keys: no call is made, and it still gets a default.
    QSignalSpy changed(aws, &AwsAccount::regionSettingsChanged);
    aws->setSearchableRegions({"eu-west-1", "eu-north-1"});
    // The refresh for a new region may end in the background, so the checks wait for it.
    waitForBackgroundWork();
    EXPECT_FALSE(aws->isUpdatingRegionSettings());
    // The settings follow the order of the regions. The default has the workgroup "primary" and no
    // location, and a setting without a location gives no entry in the credential map.
    EXPECT_EQ(aws->athenaRegionSettings(),
        (QList<AthenaRegionSetting>{{"eu-west-1", "eu-west-1", "team", "kept"}, {"eu-north-1", "eu-north-1", "primary", ""}}));
    // A lower bound, since the test does not fix how many steps announce a change.
    EXPECT_GE(changed.count(), 2);

    // The empty list removes every setting, and starts nothing.
    aws->setSearchableRegions({});
    EXPECT_FALSE(aws->isUpdatingRegionSettings());
    EXPECT_TRUE(aws->athenaRegionSettings().isEmpty());
    relaunch();
    // The accounts are loaded anew and reached through the manager, so this reads what was stored
    // and not what the old object held. The test makes no save of its own after emptying the list.
    manager->reloadAccounts();
    EXPECT_TRUE(manager->accounts().front()->awsAccount()->athenaRegionSettings().isEmpty());
}

TEST_F(AwsAccounts, TheWorkgroupCacheIsSharedByEveryAwsAccount)
{
    AwsAccount* first = make();
    AwsAccount* second = make();
    // Stored through one account and read through the other, so the cache cannot live in the
    // account object.
    first->setCachedWorkgroupsByRegion({{QStringLiteral("eu-west-1"), {"primary", "team"}}});
    EXPECT_EQ(second->cachedWorkgroupsByRegion().value(QStringLiteral("eu-west-1")), (QStringList{"primary", "team"}));
    // A value in the settings that cannot be read counts as an empty cache, not as an error.
    settings.setValue(QLatin1String(AwsAccount::workgroupsKey), QByteArray("not json"));
    EXPECT_TRUE(second->cachedWorkgroupsByRegion().isEmpty());
}

TEST_F(AwsAccounts, DisconnectingClearsTheKeysAndEverythingLearnedWithThem)
{
    AwsAccount* aws = make();
    aws->setValue(QStringLiteral("accessKey"), QStringLiteral("AKID"));
    aws->setValue(QStringLiteral("accountId"), qint64(42));
    aws->setValue(QStringLiteral("resourceName"), QStringLiteral("arn:aws:iam::42:user/me"));
    ASSERT_TRUE(aws->setSecureValue(QStringLiteral("secret"), QStringLiteral("secretAccessKey_")).succeeded());
    ASSERT_TRUE(aws->setSecureValue(QStringLiteral("sso-token"), QStringLiteral("sessionToken_")).succeeded());
    // The field holds the name under which the keychain keeps the secret, not the secret itself.
    // It is taken before the disconnect, so the keychain can be asked directly afterwards whether
    // the entry is gone.
    const QString secretKey = *aws->text(QStringLiteral("secretAccessKey_"));
    aws->setSearchableRegions({"eu-west-1"});
    // Lets the work started by the new region finish first, so that no late result can write
    // settings back after the disconnect.
    waitForBackgroundWork();
    aws->disconnect();
    EXPECT_FALSE(aws->accessKey());
    // An account without a number reads as 0, the value for which no credentials are given.
    EXPECT_EQ(aws->accountId(), 0);
    EXPECT_FALSE(aws->resourceName());
    EXPECT_TRUE(aws->searchableRegions().isEmpty());
    EXPECT_TRUE(aws->athenaRegionSettings().isEmpty());
    EXPECT_FALSE(keychain.value(secretKey.toStdString()));
    // The session token stays: it opens nothing without the keys, and says an
    // SSO session expired.
    EXPECT_EQ(aws->secureValue(QStringLiteral("sessionToken_")), std::optional<QString>(QStringLiteral("sso-token")));
    EXPECT_EQ(aws->status(), AccountStatus::disconnected);
}

// Needs only a folder with files in it, no account or store. write() gives back the path of the
// file, ready to be passed to load().
class AwsProfileFiles : public ::testing::Test {
protected:
    QString write(const QString& name, const QByteArray& text) { return writeTestFile(folder, name, text); }
    QTemporaryDir folder;
};

TEST_F(AwsProfileFiles, TheSelectionStartsOnDefaultAndTheWarningFollowsTheToken)
{
    // `selected` is the row chosen after loading, with -1 for none. "Default" is found in row 1
    // whatever its case; without it row 0 is taken. A profile without a secret key is not listed,
    // and neither is an `sso-session` section. Of `[profile cfg]` only "cfg" is shown.
    const struct {
        QByteArray credentials;
        QByteArray config;
        QStringList names;
        int selected;
    } cases[] = {
        {"[work]\naws_access_key_id=A\naws_secret_access_key=S\n[Default]\naws_access_key_id=B\naws_secret_access_key=T\n", "",
            {"work", "Default"}, 1},
        {"[work]\naws_access_key_id=A\naws_secret_access_key=S\n[dev]\naws_access_key_id=B\naws_secret_access_key=T\n", "",
            {"work", "dev"}, 0},
        {"[work]\naws_access_key_id=A\n", "", {}, -1},
        // The configuration file adds its own profiles; the credentials file wins a shared name.
        {"[shared]\naws_access_key_id=C\naws_secret_access_key=D\n",
            "[profile shared]\naws_access_key_id=X\naws_secret_access_key=Y\n[profile cfg]\naws_access_key_id=E\n"
            "aws_secret_access_key=F\naws_session_token=G\n[sso-session corp]\naws_access_key_id=Z\naws_secret_access_key=Z\n",
            {"shared", "cfg"}, 0},
    };
    for (const auto& sample : cases) {
        SCOPED_TRACE(sample.credentials.toStdString());
        AwsProfileImportModel model;
        // Attached before load, so it watches the rows being added. With Fatal, a model that
        // breaks the rules of Qt's item models ends the test program at once.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        model.load(write("credentials", sample.credentials), write("config", sample.config));
        QStringList names;
        for (int row = 0; row < model.rowCount(); ++row)
            names.append(model.index(row).data().toString());
        EXPECT_EQ(names, sample.names);
        EXPECT_EQ(model.selectedRow(), sample.selected);
        EXPECT_EQ(model.isImportEnabled(), sample.selected >= 0);
        EXPECT_TRUE(model.problemText().isEmpty());
    }
    AwsProfileImportModel model;
    model.load(write("credentials", "[a]\naws_access_key_id=A\naws_secret_access_key=S\n"),
        write("config", "[profile b]\naws_access_key_id=B\naws_secret_access_key=T\naws_session_token=TOKEN\n"));
    EXPECT_FALSE(model.isExpiryWarningVisible());
    // Made after load, so it counts the two selections below and nothing else.
    QSignalSpy state(&model, &AwsProfileImportModel::stateChanged);
    model.select(1);
    EXPECT_TRUE(model.isExpiryWarningVisible());
    EXPECT_EQ(model.selectedProfile()->sessionToken, QStringLiteral("TOKEN"));
    // There is no row 7, as the model holds two profiles. Nothing is selected then, so the import
    // is off, and the change is announced like any other.
    model.select(7);
    EXPECT_FALSE(model.isImportEnabled());
    EXPECT_EQ(state.count(), 2);
}

TEST_F(AwsProfileFiles, TheAwsVariablesNameTheFilesAndAnUnreadableFileIsNamed)
{
    const QString credentials = write("elsewhere-credentials", "[env]\naws_access_key_id=A\naws_secret_access_key=S\n");
    // These are the variables the AWS tools themselves use. They hold for the whole process, so
    // they are unset straight after load, before the first check that could leave the test early.
    qputenv("AWS_SHARED_CREDENTIALS_FILE", QFile::encodeName(credentials));
    qputenv("AWS_CONFIG_FILE", QFile::encodeName(folder.path())); // a folder: cannot be read as the file
    AwsProfileImportModel model;
    model.load();
    qunsetenv("AWS_SHARED_CREDENTIALS_FILE");
    qunsetenv("AWS_CONFIG_FILE");
    // One file that cannot be read does not stop the other: its profile is still listed, next to
    // the problem text.
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.index(0).data().toString(), QStringLiteral("env"));
    EXPECT_TRUE(model.problemText().contains(folder.path() + QStringLiteral(" cannot be read"))) << model.problemText().toStdString();
    // The secret key in the credentials file is "S" at the end of its line, so this checks that
    // the message does not quote the file.
    EXPECT_FALSE(model.problemText().contains(u"S\n"));
}

TEST(MultiSelectEntities, SavingReportsTheChosenEntitiesInListOrder)
{
    // The entities are deliberately not in alphabetical order, and "gone" is not among them.
    MultiSelectEntityModel model({{"b", "Bee"}, {"a", "Ay"}, {"c", "Sea"}}, {"a", "gone"});
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Saving untouched: the preselected entities that exist; an unknown id never.
    EXPECT_EQ(model.savedSelection(), (std::vector<SelectableEntity>{{"a", "Ay"}}));
    // Row 2 is checked before row 0 and row 1 is unchecked. The result is Bee, then Sea: the order
    // of the list, not that of the clicks.
    EXPECT_TRUE(model.setData(model.index(2), Qt::Checked, Qt::CheckStateRole));
    EXPECT_TRUE(model.setData(model.index(0), Qt::Checked, Qt::CheckStateRole));
    EXPECT_TRUE(model.setData(model.index(1), Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_EQ(model.savedSelection(), (std::vector<SelectableEntity>{{"b", "Bee"}, {"c", "Sea"}}));
    // A row is chosen through its check box alone; the view's own selection plays no part in what
    // is saved.
    EXPECT_FALSE(model.flags(model.index(0)).testFlag(Qt::ItemIsSelectable));
    EXPECT_EQ(MultiSelectEntityModel({}, {"x"}).savedSelection(), std::vector<SelectableEntity>{});
    // The count and the last name pin down the region table, so adding or removing a region means
    // changing this number too.
    EXPECT_EQ(awsRegions().size(), 32u);
    EXPECT_EQ(awsRegions().back().name, QStringLiteral("South America (São Paulo)"));
}

} // namespace
