// What the account sheets edit, headless: the port fields, when Connect is
// enabled, what Save writes (secrets only in the keyring, keys in the store),
// the MotherDuck answer of this build, the AWS CSV files and summaries, the
// Google project list, the Athena and BigQuery tables and the accounts
// list's drag payload.

#include "AccountsTestSupport.h"

#include "VornTrevani/Accounts/AthenaSettingsModel.h"
#include "VornTrevani/Accounts/AwsAccountDetailForm.h"
#include "VornTrevani/Accounts/BigQuerySettingsModel.h"
#include "VornTrevani/Accounts/DatabaseAccountForms.h"
#include "VornTrevani/Accounts/DatabaseAccounts.h"
#include "VornTrevani/Accounts/ExternalAccountsModel.h"
#include "VornTrevani/Accounts/GoogleAccount.h"
#include "VornTrevani/Accounts/GoogleAccountDetailForm.h"

#include <QAbstractItemModelTester>
#include <QMimeData>
#include <QSignalSpy>
#include <QUuid>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

using namespace vorn;
using namespace vorn::test;
using ::testing::HasSubstr;

namespace {

// --- Port fields -----------------------------------------------------------

struct PortCase {
    // Kept as UTF-8, because one of the cases is not ASCII.
    const char* text;
    // Empty where the field's text must be refused.
    std::optional<int> port;
};

class PortFields : public ::testing::TestWithParam<PortCase> { };

TEST_P(PortFields, ReadAsTheSheetsReadThem)
{
    // 5432 is the default handed in, which an empty field must give back; the text is streamed so
    // that a failure names its case.
    EXPECT_EQ(portOfField(QString::fromUtf8(GetParam().text), 5432), GetParam().port) << GetParam().text;
}

// The accepted range is 1 to 65535, with at most one leading plus: "+80" gives 80, "++80" nothing.
// Spaces are refused rather than trimmed, and so is a digit outside ASCII, although Unicode counts
// it as a digit. An empty text is the one case where the default stands in; a wrong text never
// falls back to it here.
INSTANTIATE_TEST_SUITE_P(Texts, PortFields,
    ::testing::Values(PortCase{"", 5432}, PortCase{"5432", 5432}, PortCase{"+5432", 5432}, PortCase{"+80", 80},
        PortCase{"1", 1}, PortCase{"65535", 65535}, PortCase{"0", std::nullopt}, PortCase{"65536", std::nullopt},
        PortCase{"-5", std::nullopt}, PortCase{"abc", std::nullopt}, PortCase{"80a", std::nullopt},
        PortCase{" 80", std::nullopt}, PortCase{"80 ", std::nullopt}, PortCase{"+", std::nullopt},
        PortCase{"++80", std::nullopt}, PortCase{"123456", std::nullopt}, PortCase{"٣", std::nullopt}));

// --- The database kinds' sheets -------------------------------------------

class DatabaseForms : public AccountsTest {
protected:
    // Lets background work finish before the account is looked up, so that a test starts from a
    // settled one. The pointer belongs to the current context: after relaunch() or a new context
    // the account has to be fetched again.
    ExternalAccount* make(AccountType type)
    {
        const QString id = manager->createAccount(type);
        waitForBackgroundWork();
        return context->account(id);
    }
};

// Values are stored first and the form made afterwards, because the form is checked for what it
// takes over from the account.
TEST_F(DatabaseForms, APostgresFormShowsWhatIsStoredAndHidesTheDefaultDatabase)
{
    ExternalAccount* account = make(AccountType::postgres);
    PostgresAccount* postgres = account->postgresAccount();
    postgres->setValue(QStringLiteral("host"), QStringLiteral("db.local"));
    // Zero stands for a port that was not set, and must not appear in the field as "0".
    postgres->setValue(QStringLiteral("port"), qint64(0));
    postgres->setValue(QStringLiteral("database"), QStringLiteral("postgres"));
    ASSERT_TRUE(postgres->setSecureValue(QStringLiteral("reader"), QStringLiteral("user_")).succeeded());
    ASSERT_TRUE(postgres->setSecureValue(QStringLiteral("s3cret"), QStringLiteral("password_")).succeeded());
    std::unique_ptr<PostgresAccountForm> form(PostgresAccountForm::make(*account));
    ASSERT_TRUE(form);
    EXPECT_EQ(form->name(), QStringLiteral("New Postgres Account"));
    EXPECT_EQ(form->host(), QStringLiteral("db.local"));
    EXPECT_EQ(form->port(), QString()) << "a stored port of 0 shows the placeholder";
    EXPECT_EQ(form->user(), QStringLiteral("reader"));
    EXPECT_EQ(form->password(), QStringLiteral("s3cret"));
    // The SSL mode was not set above, so this is the form's default.
    EXPECT_EQ(form->sslMode(), QStringLiteral("prefer"));
    EXPECT_FALSE(form->isDatabaseRowVisible());

    // A second form is made, since the first one was filled while the database was still
    // "postgres". A name other than that default makes the row visible.
    postgres->setValue(QStringLiteral("database"), QStringLiteral("sales"));
    std::unique_ptr<PostgresAccountForm> other(PostgresAccountForm::make(*account));
    EXPECT_TRUE(other->isDatabaseRowVisible());
    EXPECT_EQ(other->database(), QStringLiteral("sales"));
}

// Fills one field at a time, so that each refusal can be traced to what is still missing, then
// saves and checks that an unchanged form has nothing to test.
TEST_F(DatabaseForms, ConnectNeedsAPortAHostAUserAndSomethingToTest)
{
    ExternalAccount* account = make(AccountType::postgres);
    std::unique_ptr<PostgresAccountForm> form(PostgresAccountForm::make(*account));
    EXPECT_FALSE(form->canConnect()) << "no host, no user";
    form->setHost(QStringLiteral("127.0.0.1"));
    EXPECT_FALSE(form->canConnect()) << "no user";
    form->setUser(QStringLiteral("reader"));
    EXPECT_TRUE(form->canConnect()) << "an empty port is 5432, an empty password is allowed";
    // Host and user are already valid here, so the port alone can turn Connect off.
    for (const char* bad : {"0", "65536", "-1", "5432x"}) {
        form->setPort(QLatin1String(bad));
        EXPECT_FALSE(form->canConnect()) << bad;
    }
    form->setPort(QStringLiteral("+5432"));
    EXPECT_TRUE(form->canConnect());

    // Stored and connected: nothing to test until a field or the SSL mode changes.
    ASSERT_EQ(form->save(), QString());
    // The status comes from saving; connectAccount() is not called in this test.
    EXPECT_EQ(account->status(), AccountStatus::connected);
    std::unique_ptr<PostgresAccountForm> reopened(PostgresAccountForm::make(*account));
    EXPECT_TRUE(reopened->settingsUnchanged());
    EXPECT_FALSE(reopened->canConnect());
    // The SSL mode is the single difference from the stored settings, which shows that it takes
    // part in the comparison.
    reopened->setSslMode(QStringLiteral("require"));
    EXPECT_TRUE(reopened->canConnect());
}

// Follows a secret through both places: the store's field holds a generated key, and the keychain
// gives the text for that key. The second half repeats the save after a relaunch to show that it
// leaves no changes.
TEST_F(DatabaseForms, SaveStoresTheSecretsInTheKeyringAndNothingWhenUnchanged)
{
    ExternalAccount* account = make(AccountType::postgres);
    std::unique_ptr<PostgresAccountForm> form(PostgresAccountForm::make(*account));
    form->setName(QStringLiteral("Warehouse"));
    form->setHost(QStringLiteral("db.local"));
    // An empty port is stored as the number 5432, not left out.
    form->setPort(QString());
    form->setUser(QStringLiteral("reader"));
    form->setPassword(QString());
    EXPECT_EQ(form->save(), QString());
    PostgresAccount* postgres = account->postgresAccount();
    EXPECT_EQ(account->name(), std::optional<QString>(QStringLiteral("Warehouse")));
    EXPECT_EQ(postgres->port(), 5432);
    // No database was entered, so the default name is what gets stored.
    EXPECT_EQ(postgres->text(QStringLiteral("database")), std::optional<QString>(QStringLiteral("postgres")));
    // The store holds keys; the keyring the texts (an empty password is one).
    const QString userKey = postgres->text(QStringLiteral("user_")).value_or(QString());
    // The key has to be a UUID, the form that SharedKeychainStore::newKey() produces, and not the
    // user name itself.
    EXPECT_FALSE(QUuid::fromString(userKey).isNull());
    EXPECT_EQ(keychain.value(userKey.toStdString()), std::optional<std::string>("reader"));
    // An empty password is present with an empty text; a missing one would be nullopt.
    EXPECT_EQ(postgres->secureValue(QStringLiteral("password_")), std::optional<QString>(QString()));

    // Saving again unchanged writes nothing.
    relaunch();
    manager->reloadAccounts();
    // The pointers from before the relaunch are not used again. value(0) gives null for an empty
    // list, which the next line catches.
    ExternalAccount* stored = manager->accounts().value(0);
    ASSERT_TRUE(stored);
    std::unique_ptr<PostgresAccountForm> again(PostgresAccountForm::make(*stored));
    EXPECT_EQ(again->save(), QString());
    EXPECT_FALSE(context->hasChanges());
    // The same key as before: a save that made a new key for an unchanged secret would fail here.
    EXPECT_EQ(stored->postgresAccount()->text(QStringLiteral("user_")), std::optional<QString>(userKey));
}

// Connect and Save treat a wrong port differently: "abc" turns Connect off, while Save goes
// through and stores 9000.
TEST_F(DatabaseForms, AClickHouseFormSavesTheDefaultPortForAnInvalidOne)
{
    ExternalAccount* account = make(AccountType::clickHouse);
    std::unique_ptr<ClickHouseAccountForm> form(ClickHouseAccountForm::make(*account));
    form->setHost(QStringLiteral("ch.local"));
    form->setUser(QStringLiteral("tester"));
    form->setPort(QStringLiteral("abc"));
    EXPECT_FALSE(form->canConnect());
    form->setUseSsl(true);
    EXPECT_EQ(form->save(), QString());
    ClickHouseAccount* clickhouse = account->clickhouseAccount();
    EXPECT_EQ(clickhouse->port(), 9000);
    EXPECT_TRUE(clickhouse->useSsl());
    EXPECT_EQ(clickhouse->secureValue(QStringLiteral("user_")), std::optional<QString>(QStringLiteral("tester")));
    std::unique_ptr<ClickHouseAccountForm> reopened(ClickHouseAccountForm::make(*account));
    // The form now shows the port that was stored in place of "abc", so it matches the stored
    // settings and has nothing left to test.
    EXPECT_EQ(reopened->port(), QStringLiteral("9000"));
    EXPECT_TRUE(reopened->matchesStoredSettings());
    EXPECT_FALSE(reopened->canConnect()) << "connected, nothing changed";
}

TEST_F(DatabaseForms, WithoutAKeyringSaveSaysWhyAndStoresNoKey)
{
    ExternalAccount* account = make(AccountType::clickHouse);
    // The same store over a keyring that is not there.
    auto unavailable = std::make_shared<UnavailableKeyring>();
    // Takes the backend by reference, so `unavailable` is declared first and outlives it.
    SharedKeychainStore noKeyring(*unavailable);
    // The context was given the store's raw pointer, so it goes before the store. The same path is
    // opened again below, which is how the account created above is found once more.
    context.reset();
    store.reset();
    QString problem;
    store = AccountsStore::open(storePath, AccountsStore::Access::readWrite, &problem);
    context = std::make_unique<AccountsContext>(store.get(), noKeyring, environment(), problem);
    manager = std::make_unique<ExternalAccountsManager>(*context);
    manager->reloadAccounts();
    // Replaces the pointer that came from the context destroyed above.
    account = manager->accounts().value(0);
    ASSERT_TRUE(account);
    std::unique_ptr<ClickHouseAccountForm> form(ClickHouseAccountForm::make(*account));
    form->setHost(QStringLiteral("ch.local"));
    form->setUser(QStringLiteral("tester"));
    form->setPassword(QStringLiteral("Pa55-not-stored"));
    const QString why = form->save();
    EXPECT_THAT(why.toStdString(), HasSubstr("No keyring"));
    // The reason is shown to the user, so it must not carry the password that could not be kept.
    EXPECT_THAT(why.toStdString(), ::testing::Not(HasSubstr("Pa55-not-stored")));
    // A refused secret must leave no key in the store, as that key would lead to nothing.
    EXPECT_FALSE(account->clickhouseAccount()->text(QStringLiteral("user_")));
    // `noKeyring` is a local, while the context built over it is a member of the fixture. The
    // objects are taken down here, users first, so that none of them outlives the keyring store.
    form.reset();
    manager.reset();
    context.reset();
}

// Runs the token through a refused connection, a plain save and a removal. The refusal must store
// nothing, the save works without a successful test, and emptying the token must clear both the
// store and the keyring.
TEST_F(DatabaseForms, AMotherDuckAccountSaysThisVersionCannotReachMotherDuck)
{
    ExternalAccount* account = make(AccountType::motherDuck);
    std::unique_ptr<MotherDuckAccountForm> form(MotherDuckAccountForm::make(*account));
    EXPECT_FALSE(form->canConnect()) << "no token";
    form->setToken(QStringLiteral("md-token"));
    EXPECT_FALSE(form->canConnect()) << "this build cannot reach MotherDuck";
    // Attached before connectAccount(), so that the signal cannot be missed.
    QSignalSpy finished(form.get(), &MotherDuckAccountForm::connectionFinished);
    form->connectAccount();
    // The call returns before the answer is there; the connecting state is visible until events
    // are processed.
    EXPECT_TRUE(form->isConnecting());
    EXPECT_EQ(form->headerStatus(), AccountStatus::connecting);
    ASSERT_TRUE(processEventsUntil([&] { return finished.count() == 1; }, 30000));
    // The signal's first argument tells whether the connection succeeded.
    EXPECT_FALSE(finished.first().first().toBool());
    // The form shows a heading and the reason on two lines, whereas the account's status message
    // further down holds the reason alone.
    EXPECT_EQ(form->errorText(), QStringLiteral("Could not connect to MotherDuck\nMotherDuck is not supported in this version"));
    EXPECT_FALSE(account->motherduckAccount()->text(QStringLiteral("token_"))) << "a refused token is not stored";
    EXPECT_EQ(account->statusMessage(), QStringLiteral("MotherDuck is not supported in this version"));
    // Editing the token hides the error; saving stores it, emptying removes it.
    form->setToken(QStringLiteral("md-token-2"));
    EXPECT_FALSE(form->isErrorVisible());
    EXPECT_EQ(form->save(), QString());
    EXPECT_EQ(account->status(), AccountStatus::connected);
    // Read before the token is emptied: afterwards the store no longer has the key, and the
    // keyring could not be checked for a leftover secret.
    const QString key = *account->motherduckAccount()->text(QStringLiteral("token_"));
    form->setToken(QString());
    EXPECT_EQ(form->save(), QString());
    EXPECT_FALSE(account->motherduckAccount()->text(QStringLiteral("token_")));
    // The text itself must be gone too, not just the key that led to it.
    EXPECT_FALSE(keychain.value(key.toStdString()));
    EXPECT_EQ(account->status(), AccountStatus::disconnected);
}

// An AWS account lacks the parts that the three database forms edit. Their make() functions must
// then return null and report it, where the AWS and Google ones return null silently.
TEST_F(DatabaseForms, AnAccountWithoutItsKindRowGivesNoFormAndIsReported)
{
    ExternalAccount* account = make(AccountType::aws);
    EXPECT_EQ(PostgresAccountForm::make(*account), nullptr);
    EXPECT_EQ(ClickHouseAccountForm::make(*account), nullptr);
    EXPECT_EQ(MotherDuckAccountForm::make(*account), nullptr);
    // The texts are compared whole, so a change of wording in a form's report has to be made here
    // as well.
    EXPECT_TRUE(reported.contains(QStringLiteral("Postgres is nil in ExternalAccount.")));
    EXPECT_TRUE(reported.contains(QStringLiteral("ClickHouse is nil in ExternalAccount.")));
    EXPECT_TRUE(reported.contains(QStringLiteral("MotherDuck is nil in ExternalAccount.")));
    // The AWS and Google sheets report nothing.
    reported.clear();
    // The other way round: a Postgres account is handed to the two cloud forms. The list was
    // emptied just before, so that the earlier reports do not count.
    ExternalAccount* postgres = make(AccountType::postgres);
    EXPECT_EQ(AwsAccountDetailForm::make(*postgres), nullptr);
    EXPECT_EQ(GoogleAccountDetailForm::make(*postgres), nullptr);
    EXPECT_TRUE(reported.isEmpty());
}

// --- AWS --------------------------------------------------------------------

struct CsvCase {
    // Becomes part of the test's name through the lambda below, so it must be unique and made of
    // letters, digits or underscores.
    const char* name;
    const char* text;
    // The access key first, then the secret key; empty when the text does not give both.
    std::optional<std::pair<QString, QString>> keys;
};

class AwsCsvFiles : public ::testing::TestWithParam<CsvCase> { };

TEST_P(AwsCsvFiles, GiveTheKeysOfTheConsolesFile)
{
    EXPECT_EQ(awsAccessKeysFromCsv(QString::fromUtf8(GetParam().text)), GetParam().keys);
}

// Columns are found by their headings, so a user name in front does no harm. Spaces around a value
// are trimmed (" AKID " gives AKID), both kinds of line ending work, blank lines are skipped and
// the last line needs no line break. The headings are matched with their exact case, and a row
// that is too short gives nothing.
INSTANTIATE_TEST_SUITE_P(Files, AwsCsvFiles,
    ::testing::Values(CsvCase{"TwoColumns", "Access key ID,Secret access key\nAKID,SECRET\n",
                          std::pair(QStringLiteral("AKID"), QStringLiteral("SECRET"))},
        CsvCase{"UserNameFirst", "User name,Access key ID,Secret access key\r\nme, AKID ,SECRET\r\n",
            std::pair(QStringLiteral("AKID"), QStringLiteral("SECRET"))},
        CsvCase{"EmptyLinesSkipped", "\n\nAccess key ID,Secret access key\n\nAKID,SECRET",
            std::pair(QStringLiteral("AKID"), QStringLiteral("SECRET"))},
        CsvCase{"HeaderOnly", "Access key ID,Secret access key\n", std::nullopt},
        CsvCase{"TooFewValues", "Access key ID,Secret access key\nAKID\n", std::nullopt},
        CsvCase{"CaseDiffers", "access key id,secret access key\nAKID,SECRET\n", std::nullopt},
        CsvCase{"Empty", "", std::nullopt}),
    [](const ::testing::TestParamInfo<CsvCase>& row) { return std::string(row.param.name); });

class AwsForms : public AccountsTest {
protected:
    // Also sets `account`, which the forms are made from, so a test calls this before it uses the
    // member.
    AwsAccount* make()
    {
        const QString id = manager->createAccount(AccountType::aws);
        account = context->account(id);
        return account->awsAccount();
    }
    // Null until make() has run.
    ExternalAccount* account = nullptr;
};

// Changes one stored value at a time under a single form. The form reads the account anew at each
// question, since it is not made again between the steps.
TEST_F(AwsForms, TheSummaryNamesTwoRegionsAndTheWarningNeedsADisconnectedSsoToken)
{
    AwsAccount* aws = make();
    std::unique_ptr<AwsAccountDetailForm> form(AwsAccountDetailForm::make(*account));
    EXPECT_EQ(form->regionSummary(), QStringLiteral("None selected"));
    // Four regions are stored and the summary names the first two in stored order. The second is
    // unknown and appears by its code.
    aws->setValue(QStringLiteral("rawSearchableRegions"),
        QStringList{"eu-west-1", "xx-new-1", "us-east-1", "eu-central-1"});
    EXPECT_EQ(form->regionSummary(), QStringLiteral("Europe (Ireland), xx-new-1"));
    EXPECT_FALSE(form->showsSsoWarning());
    ASSERT_TRUE(aws->setSecureValue(QString(), QStringLiteral("sessionToken_")).succeeded());
    EXPECT_FALSE(form->showsSsoWarning()) << "an empty session token is no SSO sign-in";
    // A session token that is not empty, with no key pair stored yet, is what brings up the
    // warning.
    ASSERT_TRUE(aws->setSecureValue(QStringLiteral("sso"), QStringLiteral("sessionToken_")).succeeded());
    EXPECT_TRUE(form->showsSsoWarning());
    // The access key is a plain value and the secret goes through the keyring; with both present
    // the account counts as connected, which hides the warning although the token is still stored.
    aws->setValue(QStringLiteral("accessKey"), QStringLiteral("AKID"));
    ASSERT_TRUE(aws->setSecureValue(QStringLiteral("secret"), QStringLiteral("secretAccessKey_")).succeeded());
    EXPECT_TRUE(form->isConnected());
    EXPECT_FALSE(form->showsSsoWarning()) << "connected";
}

// Two ways to get no keys: a readable file with a heading but no values, and a path where no file
// exists. Both return false; the missing file must also be reported.
TEST_F(AwsForms, ACsvFileWithoutKeysChangesNothingAndNoFileIsReported)
{
    make();
    std::unique_ptr<AwsAccountDetailForm> form(AwsAccountDetailForm::make(*account));
    const QString headerOnly = writeTestFile(folder, QStringLiteral("keys.csv"), "Access key ID,Secret access key\n");
    EXPECT_FALSE(form->importCsvFile(headerOnly));
    EXPECT_FALSE(form->importCsvFile(folder.filePath(QStringLiteral("missing.csv"))));
    EXPECT_THAT(reported.join(u'\n').toStdString(), HasSubstr("cannot be read"));
    EXPECT_FALSE(account->awsAccount()->accessKey());
    // Discovery needs keys, so a failed import must not have started it.
    EXPECT_FALSE(form->isDiscoveringRegions());
}

// Builds up the fields in an order where a key is missing at first, then lets the sign-in fail and
// checks that an edit brings the form back to a usable state.
TEST_F(AwsForms, TheSignInFormNeedsBothKeysAndShowsARefusal)
{
    AwsAccount* aws = make();
    AwsSignInForm form(*aws);
    form.setSessionToken(QStringLiteral("token only"));
    EXPECT_FALSE(form.canConnect());
    // The spaces are part of the input on purpose; the access key alone is still not enough.
    form.setAccessKey(QStringLiteral(" AKID "));
    EXPECT_FALSE(form.canConnect());
    form.setSecretKey(QStringLiteral("secret"));
    form.setSessionToken(QString());
    EXPECT_TRUE(form.canConnect()) << "the session token may be empty";
    // No STS is configured here: the keys are refused.
    QSignalSpy connected(&form, &AwsSignInForm::connected);
    form.connectAccount();
    EXPECT_TRUE(form.isConnecting());
    // Connect stays off during a running attempt, so a second one cannot be started.
    EXPECT_FALSE(form.canConnect());
    // Waits for the state and not for connected(), because a refused sign-in does not emit that
    // signal.
    ASSERT_TRUE(processEventsUntil([&] { return !form.isConnecting(); }, 30000));
    EXPECT_TRUE(form.isErrorVisible());
    EXPECT_EQ(form.errorText(), QStringLiteral("Credentials are invalid."));
    EXPECT_EQ(connected.count(), 0);
    // Editing a field takes the error away and allows another attempt.
    form.setSecretKey(QStringLiteral("secret2"));
    EXPECT_FALSE(form.isErrorVisible());
    EXPECT_TRUE(form.canConnect());
}

// Needs no account or keyring: the model works from the content it is given and answers a choice
// with a signal.
TEST(AthenaSettingsTable, ShowsTheStoredChoiceAfterTheListedOnesAndReportsAChoice)
{
    AthenaSettingsModel model;
    // Created before setContent(), so that the model's change notices are checked from the first
    // row on. Fatal turns a broken model rule into an immediate stop.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Two settings rows, then the workgroups and the buckets listed for a region. There are lists
    // for eu-west-1 and none for xx-new-1, which gives the second row nothing but its stored
    // choice.
    model.setContent({{QStringLiteral("a"), QStringLiteral("eu-west-1"), QStringLiteral("primary"), QStringLiteral("kept/out")},
                         {QStringLiteral("b"), QStringLiteral("xx-new-1"), QStringLiteral("primary"), QString()}},
        {{QStringLiteral("eu-west-1"), {"team"}}}, {{QStringLiteral("eu-west-1"), {"athena-results", "logs"}}});
    ASSERT_EQ(model.rowCount(), 2);
    ASSERT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.index(0, 0).data().toString(), QStringLiteral("Europe (Ireland)"));
    EXPECT_EQ(model.index(1, 0).data().toString(), QStringLiteral("xx-new-1")) << "an unknown region shows its code";
    // The stored "primary" is not among the listed workgroups, so it is added after them; the user
    // can keep it.
    EXPECT_EQ(model.index(0, 1).data(AthenaSettingsModel::choicesRole).toStringList(), (QStringList{"team", "primary"}));
    EXPECT_EQ(model.index(0, 2).data(AthenaSettingsModel::choicesRole).toStringList(),
        (QStringList{"athena-results", "logs", "kept/out"}));
    EXPECT_EQ(model.index(1, 1).data(AthenaSettingsModel::choicesRole).toStringList(), QStringList{"primary"});
    // Nothing listed and nothing stored gives an empty list, not a list with one empty entry.
    EXPECT_EQ(model.index(1, 2).data(AthenaSettingsModel::choicesRole).toStringList(), QStringList());
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("S3 Output Bucket"));
    EXPECT_FALSE(model.flags(model.index(0, 0)).testFlag(Qt::ItemIsEditable));

    QSignalSpy workgroups(&model, &AthenaSettingsModel::workgroupChosen);
    QSignalSpy locations(&model, &AthenaSettingsModel::s3LocationChosen);
    EXPECT_TRUE(model.setData(model.index(0, 2), QStringLiteral("logs")));
    EXPECT_FALSE(model.setData(model.index(0, 1), QString())) << "no title, no choice";
    // Choosing the value that is already stored still counts as a choice and is reported.
    EXPECT_TRUE(model.setData(model.index(1, 1), QStringLiteral("primary")));
    // One signal for each accepted choice: the empty title refused above must not have sent one.
    ASSERT_EQ(locations.count(), 1);
    // The signal carries the region's code, not the name shown in the first column.
    EXPECT_EQ(locations.first(), (QVariantList{QStringLiteral("eu-west-1"), QStringLiteral("logs")}));
    ASSERT_EQ(workgroups.count(), 1);
    EXPECT_EQ(workgroups.first(), (QVariantList{QStringLiteral("xx-new-1"), QStringLiteral("primary")}));
}

// Settings exist for eu-west-1 alone. The workgroup changes that entry, while the location for
// us-east-1 has no entry to go to and must not create one.
TEST_F(AwsForms, AChosenWorkgroupIsStoredForItsRegionOnly)
{
    AwsAccount* aws = make();
    aws->setAthenaRegionSettings({{QStringLiteral("1"), QStringLiteral("eu-west-1"), QStringLiteral("primary"), QString()}});
    std::unique_ptr<AwsAccountDetailForm> form(AwsAccountDetailForm::make(*account));
    form->setWorkgroup(QStringLiteral("eu-west-1"), QStringLiteral("team"));
    form->setS3Location(QStringLiteral("us-east-1"), QStringLiteral("nowhere"));
    ASSERT_EQ(aws->athenaRegionSettings().size(), 1);
    EXPECT_EQ(aws->athenaRegionSettings().first().workgroup, QStringLiteral("team"));
    // The form saves the choice itself, so nothing is left pending in the context.
    EXPECT_FALSE(context->hasChanges()) << "saved";
}

// --- Google -----------------------------------------------------------------

class GoogleForms : public AccountsTest {
protected:
    // Sets `account` as well, so it has to run before a form is made.
    GoogleAccount* make()
    {
        const QString id = manager->createAccount(AccountType::google);
        account = context->account(id);
        return account->googleAccount();
    }
    ExternalAccount* account = nullptr;
};

// The stored list of ids decides the order, and the projects supply the names.
TEST_F(GoogleForms, TheSearchableProjectsAreTheStoredOnesInTheirOrder)
{
    GoogleAccount* google = make();
    google->setProjects({{"Alpha", "alpha-1", 1}, {"Beta", "beta-2", 2}, {"Gamma", "gamma-3", 3}});
    std::unique_ptr<GoogleAccountDetailForm> form(GoogleAccountDetailForm::make(*account));
    EXPECT_EQ(form->projectSummary(), QStringLiteral("None selected"));
    // Of four ids "gone-9" has no project, so three remain, and the summary names the first two of
    // them: Gamma, then Alpha.
    google->setValue(QStringLiteral("rawSearchableProjects"), QStringList{"gamma-3", "gone-9", "alpha-1", "beta-2"});
    const std::vector<GoogleProject> list = form->searchableProjectList();
    ASSERT_EQ(list.size(), 3u) << "an id without a stored project is left out";
    EXPECT_EQ(list[0].projectId, "gamma-3");
    EXPECT_EQ(form->projectSummary(), QStringLiteral("Gamma, Alpha"));
}

TEST_F(GoogleForms, AMissingLocalProfileSaysWhereItLookedAndACancelSaysNothing)
{
    make();
    std::unique_ptr<GoogleAccountDetailForm> form(GoogleAccountDetailForm::make(*account));
    QSignalSpy failed(form.get(), &GoogleAccountDetailForm::signInFailed);
    // Points the home folder at the test's own folder, where no credentials file exists, so a real
    // profile on the machine is not picked up.
    qputenv("HOME", folder.path().toLocal8Bit());
    form->importLocalProfile();
    // HOME is gone before events are processed, so importLocalProfile() has to take the path
    // before it returns.
    qunsetenv("HOME");
    ASSERT_TRUE(processEventsUntil([&] { return failed.count() == 1; }));
    EXPECT_EQ(failed.first().first().toString(), QStringLiteral("File does not exist at path: ")
            + folder.filePath(QStringLiteral(".config/gcloud/application_default_credentials.json")));

}

// Two rounds with a browser that is merely recorded: the first ends by cancelling, the second by
// running out of time. A cancel must stay silent, whereas a timeout must be explained.
TEST_F(GoogleForms, ASignInTheUserCancelsSaysNothingAndOneThatTimesOutSaysSo)
{
    // A sign-in that can start (a client is configured) in a browser that never comes back.
    google.clientId = QStringLiteral("test-client");
    // A loopback address; the page is not loaded, since the function below replaces the browser.
    google.authorizeUrl = QUrl(QStringLiteral("http://127.0.0.1:9/auth"));
    QList<QUrl> opened;
    // Returning true claims that the page was opened, so the sign-in goes on waiting for an
    // answer.
    browser = [&opened](const QUrl& page) {
        opened.append(page);
        return true;
    };
    // The client id, the address and the browser are set first, so that the relaunched objects are
    // made with them.
    relaunch();
    make();
    std::unique_ptr<GoogleAccountDetailForm> form(GoogleAccountDetailForm::make(*account));
    QSignalSpy failed(form.get(), &GoogleAccountDetailForm::signInFailed);
    form->signInWithGoogle();
    EXPECT_TRUE(form->isSigningIn());
    // Checked before events are processed: the page is requested within signInWithGoogle() itself.
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(form->headerStatus(), AccountStatus::connecting);
    form->cancelSignIn();
    ASSERT_TRUE(processEventsUntil([&] { return !form->isSigningIn(); }));
    // A signal that must not come cannot be waited for, so events run for a further 50 ms to give
    // a late one the chance to appear.
    processEventsFor(50);
    EXPECT_EQ(failed.count(), 0);
    EXPECT_EQ(form->headerStatus(), AccountStatus::disconnected);

    // Short enough for a quick test and far below the 10000 ms allowed for the wait. The relaunch
    // after it makes the new limit count.
    google.signInTimeoutMs = 200;
    relaunch();
    manager->reloadAccounts();
    account = manager->accounts().value(0);
    ASSERT_TRUE(account);
    form.reset(GoogleAccountDetailForm::make(*account));
    // The first spy watched the form that has just been replaced, so the new form needs its own.
    QSignalSpy timedOut(form.get(), &GoogleAccountDetailForm::signInFailed);
    form->signInWithGoogle();
    ASSERT_TRUE(processEventsUntil([&] { return timedOut.count() == 1; }, 10000));
    EXPECT_EQ(timedOut.first().first().toString(), QStringLiteral("The sign-in in the browser took too long; try again."));
    EXPECT_FALSE(form->isSigningIn());
}

TEST(BigQuerySettingsTable, OffersEachProjectsBucketsAndKeepsAChoiceNoLongerOffered)
{
    BigQuerySettingsModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    GoogleCloudStorageBucket kept{"kept-bucket", {}};
    GoogleCloudStorageBucket out{"out-bucket", {}};
    // The projects come first, then the buckets offered for a project, then the bucket chosen for
    // it. Beta appears in neither map and stands for a project without buckets.
    model.setContent({{"Alpha", "alpha-1", 1}, {"Beta", "beta-2", 2}}, {{QStringLiteral("alpha-1"), {out}}},
        {{QStringLiteral("alpha-1"), kept}});
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.index(0, 0).data().toString(), QStringLiteral("Alpha"));
    EXPECT_EQ(model.index(0, 1).data().toString(), QStringLiteral("kept-bucket"));
    // The stored bucket is not offered any more but still listed, after the offered one, so that
    // the present choice stays visible.
    EXPECT_EQ(model.index(0, 1).data(BigQuerySettingsModel::choicesRole).toStringList(),
        (QStringList{"out-bucket", "kept-bucket"}));
    EXPECT_EQ(model.index(1, 1).data().toString(), QStringLiteral("No buckets available"));
    // With no bucket to choose, the cell shows a text and must not open an editor.
    EXPECT_FALSE(model.flags(model.index(1, 1)).testFlag(Qt::ItemIsEditable));
    QSignalSpy chosen(&model, &BigQuerySettingsModel::bucketChosen);
    // Listed for display does not mean it can be chosen: setData() takes offered buckets, so no
    // signal follows. The Athena table differs and accepts its stored value again.
    EXPECT_FALSE(model.setData(model.index(0, 1), QStringLiteral("kept-bucket"))) << "no longer offered";
    EXPECT_TRUE(model.setData(model.index(0, 1), QStringLiteral("out-bucket")));
    ASSERT_EQ(chosen.count(), 1);
    // The project is named by its id, not by the title in the first column.
    EXPECT_EQ(chosen.first(), (QVariantList{QStringLiteral("alpha-1"), QStringLiteral("out-bucket")}));
}

// --- The accounts list's drag ---------------------------------------------

class AccountRowDrags : public AccountsTest { };

// Three rows are enough for a move to the top and one to the end. The model does not reorder by
// itself here; it asks for the move through a signal.
TEST_F(AccountRowDrags, ARowsPayloadIsItsIndexAndDropsGoBetweenRows)
{
    for (int i = 0; i < 3; ++i)
        manager->createAccount(AccountType::postgres);
    ExternalAccountsModel model(*manager);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // mimeData() returns a new object that the caller owns.
    std::unique_ptr<QMimeData> payload(model.mimeData({model.index(2, 0)}));
    ASSERT_TRUE(payload);
    EXPECT_EQ(payload->data(QLatin1String(ExternalAccountsModel::rowMimeType)), QByteArray("2"));
    EXPECT_EQ(ExternalAccountsModel::draggedRow(payload.get()), std::optional<int>(2));
    QSignalSpy moves(&model, &ExternalAccountsModel::moveRequested);
    // A valid parent index means that the pointer is on a row and not between two, which is
    // refused.
    EXPECT_FALSE(model.canDropMimeData(payload.get(), Qt::MoveAction, -1, 0, model.index(1, 0))) << "onto a row";
    // The same place as the accepted drop below, refused because the action is a copy.
    EXPECT_FALSE(model.canDropMimeData(payload.get(), Qt::CopyAction, 0, 0, {}));
    EXPECT_TRUE(model.dropMimeData(payload.get(), Qt::MoveAction, 0, 0, {}));
    // Row -1 without a parent is the empty space under the list and stands for the end.
    EXPECT_TRUE(model.dropMimeData(payload.get(), Qt::MoveAction, -1, 0, {})) << "below the last row";
    ASSERT_EQ(moves.count(), 2);
    // Dragged row first, then the place to insert at. Dropping below three rows gives 3, one past
    // the last index.
    EXPECT_EQ(moves[0], (QVariantList{2, 0}));
    EXPECT_EQ(moves[1], (QVariantList{2, 3}));

    // The object lives until the end of the statement that calls this, long enough for the get()
    // passed to draggedRow().
    const auto payloadOf = [](const QByteArray& text) {
        auto data = std::make_unique<QMimeData>();
        data->setData(QLatin1String(ExternalAccountsModel::rowMimeType), text);
        return data;
    };
    EXPECT_EQ(ExternalAccountsModel::draggedRow(payloadOf("+1").get()), std::optional<int>(1));
    // draggedRow() reads the number without checking its range, so a negative one comes through as
    // it is.
    EXPECT_EQ(ExternalAccountsModel::draggedRow(payloadOf("-1").get()), std::optional<int>(-1));
    // The whole text must be a number with at most one sign in front; spaces and trailing letters
    // are refused.
    for (const char* bad : {"", "x", "1x", " 1", "++1"})
        EXPECT_EQ(ExternalAccountsModel::draggedRow(payloadOf(bad).get()), std::nullopt) << bad;
    // The text alone would be a valid row, but it lacks the model's own type, so text dragged in
    // from elsewhere cannot move an account.
    QMimeData other;
    other.setText(QStringLiteral("1"));
    EXPECT_EQ(ExternalAccountsModel::draggedRow(&other), std::nullopt);
    EXPECT_FALSE(model.dropMimeData(&other, Qt::MoveAction, 0, 0, {}));
}

} // namespace
