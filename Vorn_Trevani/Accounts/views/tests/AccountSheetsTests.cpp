// The accounts' sheets as a person uses them: the header's status line, the
// PostgreSQL, ClickHouse and MotherDuck sheets typed into and saved, the AWS
// sheet's ways to connect (keys, a profile of the user's files, a CSV file)
// and its connected body with the Athena table, the Google sheet's sign-in
// in the browser (waiting, cancelled) and its projects, the multi-select
// sheet, and the setup guides. Each sheet's picture is kept.

#include "AccountsViewsTestSupport.h"

#include "VornTrevani/Accounts/AwsAccount.h"
#include "VornTrevani/Accounts/AwsAccountDetailForm.h"
#include "VornTrevani/Accounts/DatabaseAccountForms.h"
#include "VornTrevani/Accounts/DatabaseAccounts.h"
#include "VornTrevani/Accounts/GoogleAccount.h"
#include "VornTrevani/Accounts/GoogleAccountDetailForm.h"
#include "VornTrevani/AccountsViews/AccountDetailHeaderView.h"
#include "VornTrevani/AccountsViews/AccountFormView.h"
#include "VornTrevani/AccountsViews/AccountLogo.h"
#include "VornTrevani/AccountsViews/AccountStatusLook.h"
#include "VornTrevani/AccountsViews/AwsAccountDetailSheet.h"
#include "VornTrevani/AccountsViews/AwsProfileImportSheet.h"
#include "VornTrevani/AccountsViews/AwsSignInSheet.h"
#include "VornTrevani/AccountsViews/ChoiceTableView.h"
#include "VornTrevani/AccountsViews/ClickHouseAccountSheet.h"
#include "VornTrevani/AccountsViews/GoogleAccountDetailSheet.h"
#include "VornTrevani/AccountsViews/MotherDuckAccountSheet.h"
#include "VornTrevani/AccountsViews/MultiSelectEntitySheet.h"
#include "VornTrevani/AccountsViews/PostgresAccountSheet.h"
#include "VornTrevani/AccountsViews/SetupGuideButton.h"
#include "VornTrevani/ControlsViews/StatusSpinner.h"
#include "VornTrevani/TestSupport/WindowWalks.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;
using ::testing::HasSubstr;

namespace {

// --- The header --------------------------------------------------------------

struct HeaderCase {
    // Becomes the last part of the test's name, so it has to be unique among the cases and made of
    // letters and digits.
    const char* name;
    AccountStatus status;
    // No value means that the tables have not been listed, which is not the same as 0: the first
    // shows "Connected", the second "Connected. 0 remote tables".
    std::optional<int> tableCount;
    const char* text;
    // The spinner and the status image exclude each other, so this one flag gives the expected
    // state of both.
    bool spinner;
};

class HeaderStatusLines : public ::testing::TestWithParam<HeaderCase> { };

TEST_P(HeaderStatusLines, SayWhatTheAccountIsAndHowManyTablesItHas)
{
    AccountDetailHeaderView header;
    header.configure(AccountType::postgres, QStringLiteral("Postgres Account"), GetParam().status, GetParam().tableCount);
    // isVisible is false for children of a window that is not shown, so the header has to be shown
    // before the checks.
    header.show();
    EXPECT_EQ(header.statusLabel()->text(), QLatin1String(GetParam().text));
    EXPECT_EQ(header.statusSpinner()->isVisible(), GetParam().spinner);
    EXPECT_EQ(header.statusImage()->isVisible(), !GetParam().spinner);
    EXPECT_EQ(header.titleLabel()->text(), QStringLiteral("Postgres Account"));
    // While the spinner runs the image is hidden, so its name is checked in the other states
    // alone.
    if (!GetParam().spinner) {
        EXPECT_EQ(header.statusImage()->accessibleName(), displayText(GetParam().status));
    }
}

// The counts of 12 while connecting and 3 while disconnected are there to be ignored: the line
// gives a number only when connected. The case with 1 checks the singular.
INSTANTIATE_TEST_SUITE_P(States, HeaderStatusLines,
    ::testing::Values(HeaderCase{"ConnectedWithTables", AccountStatus::connected, 12, "Connected. 12 remote tables", false},
        HeaderCase{"ConnectedWithOneTable", AccountStatus::connected, 1, "Connected. 1 remote table", false},
        HeaderCase{"ConnectedWithNoTable", AccountStatus::connected, 0, "Connected. 0 remote tables", false},
        HeaderCase{"ConnectedBeforeAListing", AccountStatus::connected, std::nullopt, "Connected", false},
        HeaderCase{"Connecting", AccountStatus::connecting, 12, "Connecting...", true},
        HeaderCase{"Disconnected", AccountStatus::disconnected, 3, "Disconnected", false}),
    [](const ::testing::TestParamInfo<HeaderCase>& row) { return std::string(row.param.name); });

TEST(AccountLogos, FillTheirBackdropOnlyForClickHouseAndMotherDuck)
{
    // Goes through all the kinds, so a new one has to be settled here as well.
    for (const AccountType type : allAccountTypes)
        EXPECT_EQ(logoFillsBackdrop(type), type == AccountType::clickHouse || type == AccountType::motherDuck);
    AccountLogoView* icon = makeAccountTypeIcon(AccountType::postgres, 40);
    EXPECT_EQ(icon->size(), QSize(40, 40));
    EXPECT_EQ(icon->accessibleName(), QStringLiteral("Postgres logo"));
    // The grabbed picture is measured in device pixels, so positions are taken from its own width.
    // At 40 pixels the border is 4 wide, and row 2 lies inside it.
    const QImage picture = icon->grab().toImage();
    // White around the logo (a tenth of the size), the logo inside.
    EXPECT_EQ(picture.pixelColor(picture.width() / 2, 2), QColor(Qt::white));
    // More than two colours means that a logo was drawn, not just a flat shape on white.
    EXPECT_GT(distinctColours(picture), 2);
    // The icon was made without a parent, so the test has to delete it.
    delete icon;
}

TEST(AccountForms, ASeparatorSpansTheFormAndAHiddenRowTakesItsCaptionAlong)
{
    AccountFormView form;
    auto* field = new QLineEdit;
    // The row's number is the handle for the caption and visibility calls below.
    const int row = form.addRow(QStringLiteral("Database"), field, 300);
    form.addSeparator();
    form.addRow(QString(), new QCheckBox(QStringLiteral("Use SSL")), 300);
    form.show();
    EXPECT_EQ(field->width(), 300);
    // The buddy ties the caption to its field for the keyboard and for screen readers.
    EXPECT_EQ(form.caption(row)->buddy(), field);
    form.setRowVisible(row, false);
    EXPECT_FALSE(form.caption(row)->isVisible());
    EXPECT_FALSE(field->isVisible());
    // Asked of the form as well as of the widgets, so the form's own answer has to agree with what
    // is on screen.
    EXPECT_FALSE(form.isRowVisible(row));
}

// --- The database kinds -------------------------------------------------------

using DatabaseSheets = AccountsViewsTest;

// Replaces a field's text by key presses, so the sheet reacts as it does to a person; setText
// would not emit textEdited. The form sees the steps between: an empty field after Backspace, then
// for "6543" the values 6, 65, 654 and 6543.
void type(QLineEdit* field, const QString& text)
{
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
}

TEST_F(DatabaseSheets, APostgresSheetIsFilledInAndSavedWithoutATest)
{
    ExternalAccount* account = create(AccountType::postgres, QStringLiteral("Warehouse"));
    show();
    std::unique_ptr<PostgresAccountSheet> sheet(PostgresAccountSheet::make(*account, services.openGuide, window.get()));
    ASSERT_TRUE(sheet);
    sheet->open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet.get()));
    // Leaves time for focus changes that arrive after the window is exposed, or the next check
    // could pass too early.
    processEventsFor(20);
    EXPECT_FALSE(sheet->focusWidget() && qobject_cast<QLineEdit*>(sheet->focusWidget())) << "no field has the focus";
    EXPECT_EQ(sheet->nameField()->text(), QStringLiteral("Warehouse"));
    EXPECT_EQ(sheet->nameField()->placeholderText(), QStringLiteral("Provide an account name"));
    EXPECT_EQ(sheet->portField()->placeholderText(), QStringLiteral("5432"));
    EXPECT_FALSE(sheet->isDatabaseRowVisible());
    // Host and user are still empty here; filling in both is what enables Connect further down.
    EXPECT_FALSE(sheet->connectButton()->isEnabled());
    EXPECT_EQ(sheet->passwordField()->echoMode(), QLineEdit::Password);
    QStringList modes;
    for (int i = 0; i < sheet->sslModePopUp()->count(); ++i)
        modes.append(sheet->sslModePopUp()->itemText(i));
    // The order counts as well as the names, since it is the order of the pop-up.
    EXPECT_EQ(modes, (QStringList{"disable", "allow", "prefer", "require", "verify-ca", "verify-full"}));
    EXPECT_EQ(sheet->sslModePopUp()->currentText(), QStringLiteral("prefer"));

    type(sheet->hostField(), QStringLiteral("db.example"));
    type(sheet->userField(), QStringLiteral("reader"));
    EXPECT_TRUE(sheet->connectButton()->isEnabled());
    // Port 0 is refused and 6543 accepted, so Connect has to follow the edits in both directions.
    type(sheet->portField(), QStringLiteral("0"));
    EXPECT_FALSE(sheet->connectButton()->isEnabled());
    type(sheet->portField(), QStringLiteral("6543"));
    type(sheet->passwordField(), QStringLiteral("Pw-typed-1"));
    EXPECT_TRUE(sheet->connectButton()->isEnabled());
    // Typing alone must not change the status, even with the details complete.
    EXPECT_EQ(sheet->header()->statusLabel()->text(), QStringLiteral("Disconnected"));
    keepPicture(*sheet, QStringLiteral("postgres-sheet"));

    QSignalSpy accepted(sheet.get(), &QDialog::accepted);
    // The spy is set up before the key press, since it counts only what is emitted after it was
    // made.
    QTest::keyClick(sheet->passwordField(), Qt::Key_Return);
    EXPECT_EQ(accepted.count(), 1) << "Return saves";
    PostgresAccount* postgres = account->postgresAccount();
    EXPECT_EQ(postgres->host(), std::optional<QString>(QStringLiteral("db.example")));
    EXPECT_EQ(postgres->port(), 6543);
    // The password is read from the secure values, not from the account's plain ones.
    EXPECT_EQ(postgres->secureValue(QStringLiteral("password_")), std::optional<QString>(QStringLiteral("Pw-typed-1")));
    // Connect was not pressed in this test: saving the details is enough for the status.
    EXPECT_EQ(account->status(), AccountStatus::connected);
}

TEST_F(DatabaseSheets, CancelWritesNothing)
{
    ExternalAccount* account = create(AccountType::clickHouse, QStringLiteral("Events"));
    std::unique_ptr<ClickHouseAccountSheet> sheet(ClickHouseAccountSheet::make(*account, services.openGuide, window.get()));
    sheet->open();
    EXPECT_EQ(sheet->portField()->placeholderText(), QStringLiteral("9000"));
    type(sheet->nameField(), QStringLiteral("Renamed"));
    type(sheet->hostField(), QStringLiteral("ch.example"));
    // Clicks 8 pixels from the left edge, on the box itself. The widget can be wider than its
    // text, and a click in the empty part on the right would not toggle it.
    QTest::mouseClick(sheet->sslCheckbox(), Qt::LeftButton, {}, QPoint(8, sheet->sslCheckbox()->height() / 2));
    // The form has taken the edit by now, which gives the checks on the untouched account below
    // their meaning.
    EXPECT_TRUE(sheet->form().useSsl());
    keepPicture(*sheet, QStringLiteral("clickhouse-sheet"));
    // Read and keyed as a person does; Escape from where the keyboard is.
    EXPECT_EQ(test::controlsWithoutHumanNames({sheet.get()}), QStringList());
    EXPECT_EQ(test::shortcutsBoundTwice(sheet.get()), QStringList());
    // An empty answer means that Escape closed the sheet, so this line is also the cancelling that
    // the test is about.
    EXPECT_EQ(test::escapeLeavesOpen(sheet.get()), QString());
    EXPECT_EQ(account->name(), std::optional<QString>(QStringLiteral("Events")));
    EXPECT_FALSE(account->clickhouseAccount()->host());
    // Nothing may be left pending either, or the next save would write the cancelled edits.
    EXPECT_FALSE(context->hasChanges());
}

TEST_F(DatabaseSheets, AMotherDuckSheetSaysThisVersionCannotReachMotherDuck)
{
    ExternalAccount* account = create(AccountType::motherDuck, QStringLiteral("Ducks"));
    waitForBackgroundWork();
    std::unique_ptr<MotherDuckAccountSheet> sheet(MotherDuckAccountSheet::make(*account, services.openGuide, window.get()));
    sheet->open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet.get()));
    EXPECT_TRUE(sheet->header()->problemLabel()->isVisible());
    EXPECT_EQ(sheet->header()->problemLabel()->text(), QStringLiteral("MotherDuck is not supported in this version"));
    EXPECT_EQ(sheet->tokenField()->echoMode(), QLineEdit::Password);
    // No door to a service this build cannot reach: neither a token to
    // type nor a Connect to press; the name stays editable.
    EXPECT_TRUE(sheet->tokenField()->isVisible());
    EXPECT_FALSE(sheet->tokenField()->isEnabled());
    EXPECT_FALSE(sheet->connectButton()->isEnabled());
    type(sheet->nameField(), QStringLiteral("Ponds"));
    // A changed name must not enable Connect, which it might if the button looked at edits in
    // general.
    EXPECT_FALSE(sheet->connectButton()->isEnabled());
    QTest::mouseClick(sheet->connectButton(), Qt::LeftButton);
    // Gives a late reaction time to show up; without the wait, the two checks below could pass
    // before it came.
    processEventsFor(50);
    EXPECT_EQ(sheet->header()->status(), AccountStatus::disconnected);
    EXPECT_FALSE(sheet->errorLabel()->isVisible());
    keepPicture(*sheet, QStringLiteral("motherduck-sheet"));
}

TEST_F(DatabaseSheets, TheSetupGuideOpensTheKindsOwnPageAndTakesTheKeyboard)
{
    for (const AccountType type : allAccountTypes) {
        SetupGuideButton button(type, services.openGuide);
        EXPECT_EQ(button.text(), QStringLiteral("Setup Guide"));
        EXPECT_TRUE(button.focusPolicy() & Qt::TabFocus) << "Tab reaches it, as every control a pointer can use";
        // Stops at a kind without a page and names it; the click below would open nothing.
        ASSERT_TRUE(button.guideUrl()) << rawValue(type).toStdString();
        EXPECT_FALSE(button.isHidden());
        button.click();
    }
    // One page for each kind, in the order of allAccountTypes: index 1 is Google and index 4 is
    // Postgres.
    ASSERT_EQ(openedGuides.size(), 5);
    EXPECT_TRUE(openedGuides[0].isLocalFile());
    EXPECT_EQ(openedGuides[1].fileName(), QStringLiteral("connecting-to-gcp.md"));
    EXPECT_EQ(openedGuides[4].fileName(), QStringLiteral("connecting-to-postgres.md"));
    // The address has to lead to a file that exists, not merely have the right name.
    EXPECT_TRUE(QFileInfo(openedGuides[2].toLocalFile()).isFile());
}

// --- AWS ----------------------------------------------------------------------

class AwsSheets : public AccountsViewsTest {
protected:
    // The base set-up runs first, since create works on what it prepares.
    void SetUp() override
    {
        AccountsViewsTest::SetUp();
        account = create(AccountType::aws, QStringLiteral("Analytics"));
        aws = account->awsAccount();
    }
    std::unique_ptr<AwsAccountDetailSheet> open()
    {
        std::unique_ptr<AwsAccountDetailSheet> sheet(AwsAccountDetailSheet::make(*account, services, window.get()));
        sheet->open();
        // An EXPECT and not an ASSERT: a fatal assertion returns without a value, which a function
        // with a result does not allow.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(sheet.get()));
        return sheet;
    }
    // Stored keys, as after a connection.
    void connectByHand()
    {
        aws->setValue(QStringLiteral("accessKey"), QStringLiteral("AKIDEXAMPLE"));
        // The account number has twelve digits and does not fit in 32 bits, hence the explicit
        // qint64.
        aws->setValue(QStringLiteral("accountId"), qint64(123456789012));
        aws->setValue(QStringLiteral("resourceName"), QStringLiteral("arn:aws:iam::123456789012:user/analyst"));
        // The secret goes through setSecureValue, apart from the plain values above it. A failed
        // ASSERT leaves this helper but not the test that called it.
        ASSERT_TRUE(aws->setSecureValue(QStringLiteral("secret"), QStringLiteral("secretAccessKey_")).succeeded());
        // Saved, so a test starts without pending changes of its own making.
        ASSERT_TRUE(context->save());
    }
    ExternalAccount* account = nullptr;
    AwsAccount* aws = nullptr;
};

TEST_F(AwsSheets, NotConnectedItOffersThreeWaysAndReturnConnectsWithKeys)
{
    show();
    auto sheet = open();
    EXPECT_EQ(sheet->size(), QSize(640, 620));
    ASSERT_TRUE(sheet->bodyButton(QStringLiteral("Connect using Access Keys")));
    EXPECT_TRUE(sheet->bodyButton(QStringLiteral("Connect using Access Keys"))->isDefault());
    EXPECT_FALSE(sheet->doneButton()->isDefault()) << "one default button";
    // The ways to connect start where the body does, under its 8-px inset.
    EXPECT_EQ(sheet->bodyButton(QStringLiteral("Connect using Access Keys"))->mapTo(sheet->body(), QPoint(0, 0)).y(), 8);
    EXPECT_TRUE(sheet->bodyButton(QStringLiteral("Import from a local profile")));
    EXPECT_TRUE(sheet->bodyButton(QStringLiteral("Import credentials from CSV file")));
    // No session token is stored here, so there is no warning; the test of the expired session
    // covers the other case.
    EXPECT_FALSE(sheet->body()->findChild<QLabel*>(QStringLiteral("ssoWarning")));
    EXPECT_EQ(sheet->header()->titleLabel()->text(), QStringLiteral("AWS Account"));
    keepPicture(*sheet, QStringLiteral("aws-sheet-disconnected"));

    QTest::mouseClick(sheet->bodyButton(QStringLiteral("Connect using Access Keys")), Qt::LeftButton);
    AwsSignInSheet* signIn = sheet->signInSheet();
    ASSERT_TRUE(signIn);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(signIn));
    // Compares the whole list, so an extra record would fail as well as a missing one.
    EXPECT_EQ(usage, QStringList{QStringLiteral("screen: AWS Sign In With Access Keys Screen")});
    EXPECT_FALSE(signIn->connectButton()->isEnabled());
    EXPECT_EQ(signIn->secretKeyField()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(signIn->sessionTokenField()->placeholderText(), QStringLiteral("Provide your Session Token (SSO only)"));
    // The session token stays empty: the two keys are enough to enable Connect.
    type(signIn->accessKeyField(), QStringLiteral("AKID"));
    type(signIn->secretKeyField(), QStringLiteral("typed-secret"));
    EXPECT_TRUE(signIn->connectButton()->isEnabled());
    keepPicture(*signIn, QStringLiteral("aws-sign-in-sheet"));
    // No STS answers here: the keys are refused, and the sheet stays.
    QTest::keyClick(signIn->secretKeyField(), Qt::Key_Return);
    // The refusal arrives through the event loop, so the test waits for the message, for at most
    // 30 seconds.
    ASSERT_TRUE(processEventsUntil([&] { return signIn->errorLabel()->isVisible(); }, 30000));
    EXPECT_EQ(signIn->errorLabel()->text(), QStringLiteral("Credentials are invalid."));
    EXPECT_TRUE(signIn->isVisible());
    // An edit after the refusal has to clear the message, which was about the old keys.
    type(signIn->secretKeyField(), QStringLiteral("other"));
    EXPECT_FALSE(signIn->errorLabel()->isVisible());
    QTest::mouseClick(signIn->cancelButton(), Qt::LeftButton);
    // The sheet has to forget its closed child. That may take a turn of the event loop, hence the
    // wait.
    EXPECT_TRUE(processEventsUntil([&] { return !sheet->signInSheet(); }));
}

TEST_F(AwsSheets, TheProfileImportSheetListsTheUsersProfilesAndWarnsOfSessionTokens)
{
    // Two profiles that differ where it matters: "work" has no session token, while "Default",
    // with its capital D, has one. The second is expected to be preselected and to show the
    // warning.
    services.awsCredentialsFile = writeTestFile(folder, QStringLiteral("credentials"),
        "[work]\naws_access_key_id = AKIDWORK\naws_secret_access_key = work-secret\n\n"
        "[Default]\naws_access_key_id = AKIDDEFAULT\naws_secret_access_key = default-secret\n"
        "aws_session_token = sso-token\n");
    // Names a file that does not exist, so the list has to come from the credentials file alone.
    services.awsConfigFile = folder.filePath(QStringLiteral("no-config"));
    show();
    auto sheet = open();
    QTest::mouseClick(sheet->bodyButton(QStringLiteral("Import from a local profile")), Qt::LeftButton);
    AwsProfileImportSheet* import = sheet->profileImportSheet();
    ASSERT_TRUE(import);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(import));
    // Checks the model against Qt's rules while the list uses it, and aborts at the first breach.
    QAbstractItemModelTester tester(&import->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(import->model().rowCount(), 2);
    EXPECT_EQ(import->list()->visualRect(import->model().index(1, 0)).height(), 24);
    EXPECT_EQ(import->model().index(0, 0).data().toString(), QStringLiteral("work"));
    EXPECT_EQ(import->list()->currentIndex().row(), 1) << "Default, whatever its case";
    EXPECT_TRUE(import->expiryWarning()->isVisible());
    // Under the list, above the buttons, on one line of its own.
    EXPECT_GE(import->expiryWarning()->geometry().top(), import->list()->geometry().bottom() + 12);
    EXPECT_LE(import->expiryWarning()->geometry().bottom() + 12, import->importButton()->geometry().top());
    // The label has to be at least as high as its wrapped text needs, or the warning would be cut
    // off.
    EXPECT_GE(import->expiryWarning()->height(), import->expiryWarning()->heightForWidth(import->expiryWarning()->width()));
    // Taken while the warning shows, to be compared after the click below has hidden it.
    const QSize withWarning = import->size();
    EXPECT_TRUE(import->importButton()->isEnabled());
    // The keys are never shown, only the names.
    for (QLabel* label : import->findChildren<QLabel*>())
        EXPECT_THAT(label->text().toStdString(), ::testing::Not(HasSubstr("secret")));
    keepPicture(*import, QStringLiteral("aws-profile-import-sheet"));
    // Row 0 is "work", which has no session token, so choosing it hides the warning.
    QTest::mouseClick(import->list()->viewport(), Qt::LeftButton, {},
        import->list()->visualRect(import->model().index(0, 0)).center());
    EXPECT_FALSE(import->expiryWarning()->isVisible());
    // Layout changes are applied through posted events; without this the size would be compared
    // too early.
    QApplication::processEvents();
    EXPECT_EQ(import->size(), withWarning) << "the sheet keeps its size as the warning hides";
    // Import: the profile's keys are tried (refused here) and the user is told.
    alerts.answer(QStringLiteral("OK"));
    QTest::mouseClick(import->importButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return alerts.presented().size() == 1; }, 30000));
    EXPECT_EQ(alerts.presented().first().message, QStringLiteral("Can't Connect to AWS"));
    EXPECT_EQ(alerts.presented().first().informativeText,
        QStringLiteral("Check that your access key and secret key are correct, then try again."));
    // Refused keys must not be stored, so the account still has no access key.
    EXPECT_FALSE(aws->accessKey());
    EXPECT_EQ(usage, QStringList{QStringLiteral("screen: AWS Sign In With Profile Screen")})
        << "refused keys record no sign-in";
}

TEST_F(AwsSheets, ACsvFileWithoutKeysIsAnImportError)
{
    // chosenFile is what the test's file chooser returns. This file is proper CSV, but its columns
    // hold no access keys.
    chosenFile = writeTestFile(folder, QStringLiteral("keys.csv"), "User name,Password\nme,pw\n");
    auto sheet = open();
    alerts.answer(QStringLiteral("OK"));
    QTest::mouseClick(sheet->bodyButton(QStringLiteral("Import credentials from CSV file")), Qt::LeftButton);
    // Checked without a wait: the file is read and the alert presented within the click.
    ASSERT_EQ(alerts.presented().size(), 1);
    EXPECT_EQ(alerts.presented().first().message, QStringLiteral("Import Error"));
    EXPECT_EQ(alerts.presented().first().informativeText,
        QStringLiteral("There was an issue importing the credentials from the CSV file."));
    // A cancelled file dialog does nothing.
    chosenFile.clear();
    QTest::mouseClick(sheet->bodyButton(QStringLiteral("Import credentials from CSV file")), Qt::LeftButton);
    // The count is still 1, so the cancelled dialog raised no second alert.
    EXPECT_EQ(alerts.presented().size(), 1);
}

TEST_F(AwsSheets, AnExpiredSsoSessionIsSaidAboveTheWaysToConnect)
{
    // A session token without an access key: the account is not connected, yet there is a trace of
    // an SSO sign-in, and that brings up the warning.
    ASSERT_TRUE(aws->setSecureValue(QStringLiteral("sso"), QStringLiteral("sessionToken_")).succeeded());
    auto sheet = open();
    ASSERT_TRUE(sheet->body()->findChild<QLabel*>(QStringLiteral("ssoWarning")));
    EXPECT_EQ(sheet->body()->findChild<QLabel*>(QStringLiteral("ssoWarning"))->text(),
        QStringLiteral("Your SSO credentials have likely expired."));
    keepPicture(*sheet, QStringLiteral("aws-sheet-sso-expired"));
}

TEST_F(AwsSheets, ConnectedItShowsTheAccountItsRegionsAndTheirAthenaSettings)
{
    connectByHand();
    // The order is deliberate: the summary and the table rows below are expected to follow it.
    aws->setValue(QStringLiteral("rawSearchableRegions"), QStringList{"eu-west-1", "us-east-1", "eu-north-1"});
    // One setting for each region: a workgroup and an output location for the first, and a
    // workgroup with an empty location for the other two.
    aws->setAthenaRegionSettings({{QStringLiteral("1"), QStringLiteral("eu-west-1"), QStringLiteral("primary"),
                                      QStringLiteral("athena-results-eu")},
        {QStringLiteral("2"), QStringLiteral("us-east-1"), QStringLiteral("team"), QString()},
        {QStringLiteral("3"), QStringLiteral("eu-north-1"), QStringLiteral("primary"), QString()}});
    ASSERT_TRUE(context->save());
    show();
    auto sheet = open();
    EXPECT_THAT(sheet->header()->statusLabel()->text().toStdString(), ::testing::StartsWith("Connected"));
    EXPECT_TRUE(sheet->doneButton()->isDefault());
    EXPECT_EQ(sheet->body()->findChild<QLabel*>(QStringLiteral("identity"))->text(), QStringLiteral("Account ID: 123456789012"));
    // Three regions are searched, but the summary names the first two.
    EXPECT_EQ(sheet->body()->findChild<QLabel*>(QStringLiteral("regionSummary"))->text(),
        QStringLiteral("Europe (Ireland), US East (N. Virginia)"));
    ChoiceTableView* table = sheet->athenaTable();
    ASSERT_TRUE(table);
    ASSERT_EQ(table->model()->rowCount(), 3);
    // Pop-ups are addressed by row and column: column 1 holds the workgroup and column 2 the
    // output location. Row 1 is us-east-1, whose workgroup was set to "team".
    QComboBox* workgroup = table->popUp(1, 1);
    ASSERT_TRUE(workgroup);
    EXPECT_EQ(workgroup->currentText(), QStringLiteral("team"));
    EXPECT_EQ(table->popUp(0, 2)->currentText(), QStringLiteral("athena-results-eu"));
    // Index -1 is a pop-up without a choice. An empty location must not look as if the first entry
    // had been picked.
    EXPECT_EQ(table->popUp(2, 2)->currentIndex(), -1) << "no location chosen yet";
    EXPECT_FALSE(table->popUp(0, 0)) << "the region is not a choice";
    keepPicture(*sheet, QStringLiteral("aws-sheet-connected"));

    // The regions sheet: the 32 regions, the searchable ones ticked, Refetch offered.
    QTest::mouseClick(sheet->bodyButton(QStringLiteral("Change...")), Qt::LeftButton);
    MultiSelectEntitySheet* regions = sheet->regionsSheet();
    ASSERT_TRUE(regions);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(regions));
    // The list offers all regions, not just the three that are searched.
    EXPECT_EQ(regions->model().rowCount(), 32);
    EXPECT_TRUE(regions->refetchButton());
    keepPicture(*regions, QStringLiteral("aws-regions-sheet"));
    // Untick Ireland (the first ticked row), then save.
    const QModelIndex ireland = regions->model().index(21, 0);
    // The row number is fixed, so its name is checked first; should the list change, the test
    // stops here and does not untick another region.
    ASSERT_EQ(ireland.data().toString(), QStringLiteral("Europe (Ireland)"));
    // The list is 260 pixels high, which at 24 a row shows about ten rows. Row 21 starts at 504,
    // so without scrolling the click would miss it.
    regions->list()->scrollTo(ireland);
    QTest::mouseClick(regions->list()->viewport(), Qt::LeftButton, {}, regions->list()->visualRect(ireland).center());
    EXPECT_EQ(ireland.data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    QTest::mouseClick(regions->saveButton(), Qt::LeftButton);
    EXPECT_EQ(aws->searchableRegions(), (QStringList{"us-east-1", "eu-north-1"})) << "in the list's order";
    // Waits for the table with two rows and asks the sheet for it each time, since the body may
    // have been rebuilt; the table pointer from above must not be used from here on.
    ASSERT_TRUE(processEventsUntil([&] { return sheet->athenaTable() && sheet->athenaTable()->model()->rowCount() == 2; }));
    EXPECT_EQ(aws->athenaRegionSettings().size(), 2) << "a region no longer searched loses its setting";

    // Disconnecting asks first, then shows the ways to connect again.
    alerts.answer(QStringLiteral("Cancel"));
    QTest::mouseClick(sheet->body()->findChild<QPushButton*>(QStringLiteral("disconnect")), Qt::LeftButton);
    EXPECT_TRUE(aws->accessKey());
    alerts.answer(QStringLiteral("Disconnect"));
    QTest::mouseClick(sheet->body()->findChild<QPushButton*>(QStringLiteral("disconnect")), Qt::LeftButton);
    EXPECT_EQ(alerts.presented().last().message, QStringLiteral("Are you sure you want to disconnect this account?"));
    EXPECT_FALSE(aws->accessKey());
    // The body changes through the event loop, so the button is waited for, not expected at once.
    ASSERT_TRUE(processEventsUntil([&] { return sheet->bodyButton(QStringLiteral("Connect using Access Keys")) != nullptr; }));
}

TEST_F(AwsSheets, DoneSavesAChangedName)
{
    // The account is not connected here, so a new name can be saved without any credentials.
    auto sheet = open();
    type(sheet->nameField(), QStringLiteral("Production"));
    QTest::mouseClick(sheet->doneButton(), Qt::LeftButton);
    EXPECT_EQ(account->name(), std::optional<QString>(QStringLiteral("Production")));
    // No pending changes means that Done has saved the context, not just set the name.
    EXPECT_FALSE(context->hasChanges());
}

// --- Google -------------------------------------------------------------------

class GoogleSheets : public AccountsViewsTest {
protected:
    void SetUp() override
    {
        AccountsViewsTest::SetUp();
        google.clientId = QStringLiteral("test-client");
        // A page on the local machine, so the test needs no network.
        google.authorizeUrl = QUrl(QStringLiteral("http://127.0.0.1:9/auth"));
        // Keeps the page and reports success without opening a window. Since nobody finishes the
        // sign-in, the sheet stays in its waiting state until the test cancels.
        browser = [this](const QUrl& page) {
            browserPages.append(page);
            return true;
        };
        relaunchWithPane();
        account = create(AccountType::google, QStringLiteral("Cloud"));
    }
    std::unique_ptr<GoogleAccountDetailSheet> open()
    {
        std::unique_ptr<GoogleAccountDetailSheet> sheet(GoogleAccountDetailSheet::make(*account, services, window.get()));
        sheet->open();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(sheet.get()));
        return sheet;
    }
    ExternalAccount* account = nullptr;
    QList<QUrl> browserPages;
};

TEST_F(GoogleSheets, SigningInWaitsForTheBrowserAndCancellingSaysNothing)
{
    show();
    auto sheet = open();
    // The title is added to the message, so a failure tells which way to connect is missing.
    for (const char* title : {"Sign In with Google", "Import from a local profile", "Import default credentials file",
             "Import service credentials file"})
        EXPECT_TRUE(sheet->bodyButton(QLatin1String(title))) << title;
    EXPECT_TRUE(sheet->bodyButton(QStringLiteral("Sign In with Google"))->isDefault());
    keepPicture(*sheet, QStringLiteral("google-sheet-disconnected"));

    QTest::mouseClick(sheet->bodyButton(QStringLiteral("Sign In with Google")), Qt::LeftButton);
    EXPECT_EQ(usage, QStringList{QStringLiteral("screen: GCP Sign In with Google Screen")});
    // One click opens one page; the ASSERT also guards the access to the first one below.
    ASSERT_EQ(browserPages.size(), 1);
    EXPECT_EQ(browserPages.first().host(), QStringLiteral("127.0.0.1"));
    // The Cancel button belongs to the waiting body, so its arrival shows that the body was
    // rebuilt.
    ASSERT_TRUE(processEventsUntil([&] { return sheet->bodyButton(QStringLiteral("Cancel Sign-In")) != nullptr; }));
    EXPECT_EQ(sheet->header()->status(), AccountStatus::connecting);
    EXPECT_TRUE(sheet->body()->findChild<QLabel*>(QStringLiteral("waitingForBrowser")));
    keepPicture(*sheet, QStringLiteral("google-sheet-waiting-for-browser"));
    QTest::mouseClick(sheet->bodyButton(QStringLiteral("Cancel Sign-In")), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return sheet->bodyButton(QStringLiteral("Sign In with Google")) != nullptr; }));
    EXPECT_EQ(sheet->header()->status(), AccountStatus::disconnected);
    // A cancelled sign-in is the user's own doing, so unlike a failed one it raises no alert.
    EXPECT_TRUE(alerts.presented().isEmpty());
}

TEST_F(GoogleSheets, AKeyFileThatIsNotOneSaysCouldNotSignIn)
{
    // Valid JSON with a type that is not a credentials type, so the refusal is about the content
    // and not about the syntax.
    chosenFile = writeTestFile(folder, QStringLiteral("key.json"), "{\"type\": \"something else\"}");
    auto sheet = open();
    alerts.answer(QStringLiteral("OK"));
    QTest::mouseClick(sheet->bodyButton(QStringLiteral("Import default credentials file")), Qt::LeftButton);
    // Waits for the alert, because a failed sign-in reaches the sheet as a signal from the form.
    ASSERT_TRUE(processEventsUntil([&] { return alerts.presented().size() == 1; }));
    EXPECT_EQ(alerts.presented().first().message, QStringLiteral("Could not Sign In with Google"));
    EXPECT_EQ(alerts.presented().first().informativeText, QStringLiteral("Invalid credentials data."));
    EXPECT_TRUE(processEventsUntil([&] { return sheet->bodyButton(QStringLiteral("Sign In with Google")) != nullptr; }));
    // The file chooser's screen is recorded; a failed sign-in records no event.
    EXPECT_EQ(usage, QStringList{QStringLiteral("screen: GCP Sign In with Default Credentials Screen")});
    // The first answer is used up, so the second alert needs one of its own.
    alerts.answer(QStringLiteral("OK"));
    QTest::mouseClick(sheet->bodyButton(QStringLiteral("Import service credentials file")), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return alerts.presented().size() == 2; }));
    EXPECT_EQ(usage.last(), QStringLiteral("screen: GCP Sign In with Service Credentials File Screen"));
    // Two screens and nothing else: neither failure was recorded as a sign-in.
    EXPECT_EQ(usage.size(), 2);
}

TEST_F(GoogleSheets, SignedInItShowsWhoItsProjectsAndTheirBuckets)
{
    GoogleAccount* google = account->googleAccount();
    google->setValue(QStringLiteral("name"), QStringLiteral("Ada Analyst"));
    google->setValue(QStringLiteral("email"), QStringLiteral("ada@example.com"));
    // Each project has a name, an id and a number. The sheet shows the names, while the searchable
    // list below holds the ids.
    google->setProjects({{"Alpha", "alpha-1", 1}, {"Beta", "beta-2", 2}, {"Gamma", "gamma-3", 3}});
    // Beta is put first on purpose: the summary is expected to keep this order and not that of the
    // projects. It names two of the three, "Beta, Alpha".
    google->setValue(QStringLiteral("rawSearchableProjects"), QStringList{"beta-2", "alpha-1", "gamma-3"});
    google->setStatus(AccountStatus::connected);
    ASSERT_TRUE(context->save());
    show();
    auto sheet = open();
    EXPECT_EQ(sheet->body()->findChild<QLabel*>(QStringLiteral("identity"))->text(), QStringLiteral("Ada Analyst"));
    EXPECT_EQ(sheet->body()->findChild<QLabel*>(QStringLiteral("projectSummary"))->text(), QStringLiteral("Beta, Alpha"));
    ASSERT_TRUE(sheet->bigQueryTable());
    EXPECT_EQ(sheet->bigQueryTable()->model()->rowCount(), 3);
    // No buckets were given for any project, so the cell shows a note in place of a choice.
    EXPECT_EQ(sheet->bigQueryTable()->model()->index(0, 1).data().toString(), QStringLiteral("No buckets available"));
    {
        // The note is drawn as a note: small, in the secondary text colour.
        ChoiceTableView* table = sheet->bigQueryTable();
        // Only this cell is grabbed, so text from its neighbours cannot disturb the measuring.
        const QRect cell = table->visualRect(table->model()->index(0, 1));
        const QImage picture = table->viewport()->grab(cell).toImage();
        // The picture is in device pixels and font widths are in logical ones, so the drawn width
        // is divided by this ratio before they are compared.
        const qreal ratio = picture.devicePixelRatio();
        int darkest = 255;
        // Starts with the edges crossed: if no dark pixel is found, right stays at -1 and left at
        // the width, and the ASSERT_GE below fails instead of measuring an empty cell.
        int left = picture.width();
        int right = -1;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const int lightness = picture.pixelColor(x, y).lightness();
                // Pixels of lightness 200 and above count as background, which leaves out the
                // faint rims of smoothed letters.
                if (lightness < 200) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
                darkest = std::min(darkest, lightness);
            }
        EXPECT_GT(darkest, 60) << "drawn in the secondary colour, not the text colour";
        ASSERT_GE(right, left);
        // Both edge columns belong to the text, hence the 1: columns 10 to 109 are 100 pixels, or
        // 50 at a ratio of 2.
        const qreal drawnWidth = (right - left + 1) / ratio;
        const QString note = QStringLiteral("No buckets available");
        // Allows 2 pixels for rounding on either side: at most 2 wider than the small font, and
        // more than 2 narrower than the table's own font. Together the two checks tell the fonts
        // apart.
        EXPECT_LE(drawnWidth, QFontMetricsF(smallFont(table->font())).horizontalAdvance(note) + 2);
        EXPECT_LT(drawnWidth, QFontMetricsF(table->font()).horizontalAdvance(note) - 2) << "in the small font";
    }
    keepPicture(*sheet, QStringLiteral("google-sheet-connected"));

    QTest::mouseClick(sheet->bodyButton(QStringLiteral("Change...")), Qt::LeftButton);
    MultiSelectEntitySheet* projects = sheet->projectsSheet();
    ASSERT_TRUE(projects);
    // Unlike the AWS regions sheet, this one offers no Refetch.
    EXPECT_FALSE(projects->refetchButton());
    // Untick Beta on its name (not its box), then save.
    QTest::mouseClick(projects->list()->viewport(), Qt::LeftButton, {},
        projects->list()->visualRect(projects->model().index(1, 0)).center() + QPoint(40, 0));
    QTest::mouseClick(projects->saveButton(), Qt::LeftButton);
    // Removing beta-2 leaves the other two in their order.
    EXPECT_EQ(google->searchableProjects(), (QStringList{"alpha-1", "gamma-3"}));
    // The body is looked up anew on each try and tested for null, since it may be replaced while
    // the events run.
    ASSERT_TRUE(processEventsUntil([&] {
        return sheet->body() && sheet->body()->findChild<QLabel*>(QStringLiteral("projectSummary"))
            && sheet->body()->findChild<QLabel*>(QStringLiteral("projectSummary"))->text() == u"Alpha, Gamma";
    }));

    alerts.answer(QStringLiteral("Disconnect"));
    QTest::mouseClick(sheet->body()->findChild<QPushButton*>(QStringLiteral("disconnect")), Qt::LeftButton);
    EXPECT_TRUE(processEventsUntil([&] { return sheet->bodyButton(QStringLiteral("Sign In with Google")) != nullptr; }));
    // Disconnecting clears the choices as well as the identity, so the next sign-in does not
    // inherit the projects of this one.
    EXPECT_TRUE(google->searchableProjects().isEmpty());
    EXPECT_FALSE(google->email());
}

// --- The multi-select sheet ---------------------------------------------------

TEST(MultiSelectSheets, ReportOnlyWhatSaveSaysAndNeverAnIdWithoutItsEntity)
{
    // Two ids are ticked at the start, but "gone" has no entity in the list. It stands for a
    // choice whose project no longer exists.
    MultiSelectEntitySheet sheet(QStringLiteral("Searchable projects"), QStringLiteral("Choose"),
        {{QStringLiteral("a"), QStringLiteral("Alpha")}, {QStringLiteral("b"), QStringLiteral("Beta")}},
        {QStringLiteral("b"), QStringLiteral("gone")}, true);
    QAbstractItemModelTester tester(&sheet.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    sheet.show();
    QSignalSpy saved(&sheet, &MultiSelectEntitySheet::selectionSaved);
    QSignalSpy refetch(&sheet, &MultiSelectEntitySheet::refetchRequested);
    // The ticked row must not be selected in the view's sense; ticks and selection are kept apart.
    EXPECT_TRUE(sheet.list()->selectionModel()->selectedIndexes().isEmpty());
    EXPECT_EQ(sheet.list()->visualRect(sheet.model().index(1, 0)).height(), 24);
    // Refetch closes the sheet and emits its own signal once, and the ticks are not reported as
    // saved.
    QTest::mouseClick(sheet.refetchButton(), Qt::LeftButton);
    EXPECT_EQ(refetch.count(), 1);
    EXPECT_EQ(saved.count(), 0);
    EXPECT_FALSE(sheet.isVisible());
    // The same sheet is shown again, and its ticks are still in the model from before.
    sheet.show();
    QTest::mouseClick(sheet.saveButton(), Qt::LeftButton);
    ASSERT_EQ(saved.count(), 1);
    const auto chosen = saved.first().first().value<std::vector<SelectableEntity>>();
    // Of the two ids given, only "b" comes back: "gone" is dropped because the sheet has no entity
    // to report for it.
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen.front().id, QStringLiteral("b"));
}

} // namespace
