// The keyboard road through the accounts: a person who never touches the
// pointer adds an AWS account from the settings window (over the fake AWS
// services the accounts' road uses), and every kind's sheet is reached from
// the new account sheet by keys and walked with Tab (each stop drawn
// focused, every control reached, Shift+Tab the reverse); then a
// PostgreSQL and a ClickHouse account are filled in and connected to the
// real servers, and a Google account signed in through the fake browser,
// by keys alone, and each account's export sheet walked, in the composed
// application on a virtual display (xvfb-run, QT_QPA_PLATFORM=xcb).

#include "AccountsRoadFixture.h"
#include "KeyboardSweep.h"

#include "VornTrevani/Accounts/AwsAccount.h"
#include "VornTrevani/Accounts/AwsAccountDetailForm.h"
#include "VornTrevani/AccountsViews/AccountDetailHeaderView.h"
#include "VornTrevani/AccountsViews/AwsSignInSheet.h"
#include "VornTrevani/AccountsViews/MultiSelectEntitySheet.h"
#include "VornTrevani/AccountsViews/ClickHouseAccountSheet.h"
#include "VornTrevani/AccountsViews/GoogleAccountDetailSheet.h"
#include "VornTrevani/AccountsViews/PostgresAccountSheet.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/FrameState.h"
#include "VornTrevani/ExportViews/ExportSheet.h"
#include "VornTrevani/SearchViews/OpenQuicklyPanel.h"
#include "VornTrevani/Shell/IncomingLinks.h"
#include "VornTrevani/TableGridViews/TableGrid.h"

#include <QApplication>
#include <QListView>
#include <QMainWindow>
#include <QUrl>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

namespace vorn {
namespace {

using namespace vorn::test;
using namespace vorn::test::sweep;
using vorntest::ClickHouseTestServer;
using vorntest::PostgresTestServer;
using vorntest::RemoteServers;

// The keyring first (AccountsTestSupport.h registers it: it sets the session
// bus and the data folder), then the servers.
[[maybe_unused]] const bool serversRegistered = (RemoteServers::shared(), true);

class KeyboardAccountsRoad : public AccountsRoadFixture {
protected:
    KeyboardAccountsRoad()
        : AccountsRoadFixture(QStringLiteral("keyboard-accounts-road"))
    {
    }

    // Tab (or Shift+Tab) until `wanted` has the keyboard.
    static bool tabTo(QWidget* wanted, bool forward = true)
    {
        for (int step = 0; step < 60 && keyboard() != wanted; ++step) {
            if (!keyboard())
                return false;
            press(keyboard(), forward ? Qt::Key_Tab : Qt::Key_Backtab, forward ? Qt::NoModifier : Qt::ShiftModifier);
            settle(2);
        }
        return keyboard() == wanted;
    }
    // The settings window active again, as a window manager would make it
    // once a sheet over it closed.
    void backInSettings()
    {
        if (!settings->isActiveWindow()) {
            settings->activateWindow();
            (void)QTest::qWaitForWindowActive(settings, uiTimeoutMs);
        }
    }
    // Settings › External Accounts by keys: the pane list's arrows.
    void toTheAccountsPane()
    {
        QWidget* general = settings->toolBar()->widgetForAction(settings->toolBar()->actions().front());
        ASSERT_TRUE(tabTo(general)) << "Tab reaches the pane list";
        press(keyboard(), Qt::Key_Right);
        ASSERT_TRUE(processEventsUntil([&] { return settings->currentPane() == SettingsWindow::Pane::externalAccounts; }, uiTimeoutMs));
    }
    // "+" by Tab and Space: the new account sheet, the keyboard on its first kind.
    NewAccountSheet* openNewAccountSheet()
    {
        backInSettings();
        if (!tabTo(pane().addButton()))
            return nullptr;
        press(keyboard(), Qt::Key_Space);
        NewAccountSheet* chooser = sheetOverSettings<NewAccountSheet>();
        if (!chooser || !processEventsUntil([&] { return keyboard() && chooser->isAncestorOf(keyboard()); }, uiTimeoutMs))
            return nullptr;
        return chooser;
    }
    // In the new account sheet, Down until `type`'s row has the keyboard, then Return.
    template <class Sheet>
    Sheet* chooseKind(NewAccountSheet& chooser, AccountType type)
    {
        for (int step = 0; step < 6 && keyboard() != chooser.rowButton(type); ++step)
            press(keyboard(), Qt::Key_Down);
        if (keyboard() != chooser.rowButton(type))
            return nullptr;
        press(keyboard(), Qt::Key_Return);
        return sheetOverSettings<Sheet>();
    }
    // Tab (then Shift+Tab) to `field`, all of it chosen (Ctrl+A), `text` typed.
    static bool typedByKeys(QWidget* field, const QString& text)
    {
        if (!tabTo(field) && !tabTo(field, false))
            return false;
        press(keyboard(), Qt::Key_A, Qt::ControlModifier);
        type(keyboard(), text);
        settle(2);
        return true;
    }
    // Tab (then Shift+Tab) to `button`, Space.
    static bool pressedByKeys(QWidget* button)
    {
        if (!tabTo(button) && !tabTo(button, false))
            return false;
        press(keyboard(), Qt::Key_Space);
        settle(2);
        return true;
    }
    // The sheet's Tab chain from where its keyboard is, and Escape.
    QStringList walked(QDialog& sheet, const char* name)
    {
        QStringList faults;
        // Active again once a sheet over it closed (no window manager here).
        if (!sheet.isActiveWindow()) {
            sheet.activateWindow();
            (void)QTest::qWaitForWindowActive(&sheet, uiTimeoutMs);
        }
        processEventsUntil([&] { return keyboard() && (keyboard() == &sheet || sheet.isAncestorOf(keyboard())); }, uiTimeoutMs);
        settle(6);
        for (const QString& fault : sweep::tabChainFaults(&sheet))
            faults << QStringLiteral("%1: %2").arg(QLatin1String(name), fault);
        return faults;
    }
};

TEST_F(KeyboardAccountsRoad, AnAwsAccountIsAddedAndEveryKindsSheetWalkedWithTheKeysAlone)
{
    // --- Ctrl+, from the welcome window, then the External Accounts pane.
    ASSERT_NO_FATAL_FAILURE(launchAndOpenSettings());
    settings->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(settings, uiTimeoutMs));
    ASSERT_NO_FATAL_FAILURE(toTheAccountsPane());

    // --- "+" with Space; the new account sheet by its Tab chain.
    NewAccountSheet* chooser = openNewAccountSheet();
    ASSERT_TRUE(chooser) << "Tab and Space on + opened no new account sheet with the keyboard";
    EXPECT_EQ(keyboard(), chooser->rowButton(AccountType::aws)) << "the keyboard starts on Amazon Web Services";
    screenshot(chooser, "1-new-account");
    EXPECT_EQ(lines(walked(*chooser, "New Account")), "");

    // --- Return on Amazon Web Services: its sheet, the ways to connect.
    chooser->rowButton(AccountType::aws)->setFocus(Qt::TabFocusReason);
    auto* sheet = chooseKind<AwsAccountDetailSheet>(*chooser, AccountType::aws);
    ASSERT_TRUE(sheet) << "Return on Amazon Web Services opened no AWS sheet";
    const QPointer<QDialog> shown(sheet);
    EXPECT_EQ(lines(walked(*sheet, "Amazon Web Services")), "");
    screenshot(sheet, "2-aws-ways-to-connect");

    // --- Tab to "Import from a local profile", Space; in the import sheet
    // the default profile is chosen and Return imports it.
    QPushButton* fromProfile = sheet->bodyButton(QStringLiteral("Import from a local profile"));
    ASSERT_TRUE(fromProfile);
    ASSERT_TRUE(tabTo(fromProfile)) << "Tab reaches Import from a local profile";
    press(keyboard(), Qt::Key_Space);
    AwsProfileImportSheet* import = sheetOverSettings<AwsProfileImportSheet>();
    ASSERT_TRUE(import);
    ASSERT_EQ(import->model().rowCount(), 2);
    EXPECT_EQ(import->model().selectedProfile()->name, QStringLiteral("default"));
    EXPECT_EQ(lines(walked(*import, "Import Credentials from AWS Profile")), "");
    screenshot(import, "3-aws-profile-import");
    press(keyboard(), Qt::Key_Return);
    ASSERT_TRUE(processEventsUntil([&] { return sheet->athenaTable() && sheet->athenaTable()->model()->rowCount() >= 1; }, serviceTimeoutMs))
        << "Return imported the profile: the account connected and found its regions";
    ASSERT_TRUE(connectedWithTables(*sheet->header()));
    screenshot(sheet, "4-aws-connected");

    // --- The connected sheet walked again, then Done by Tab and Space.
    EXPECT_EQ(lines(walked(*sheet, "Amazon Web Services, connected")), "");
    ASSERT_TRUE(tabTo(sheet->doneButton()) || tabTo(sheet->doneButton(), false)) << "Tab reaches Done";
    press(keyboard(), Qt::Key_Space);
    closeSheet(shown);
    EXPECT_EQ(rowNames(), QStringList{"New Aws Account"});
    screenshot(settings, "5-aws-added");

    // --- Every other kind: reached from the new account sheet with the
    // arrows and Return, its sheet walked, Escape.
    struct Kind {
        AccountType type;
        const char* name;
        std::function<QDialog*(NewAccountSheet&)> open;
    };
    const std::vector<Kind> kinds{
        {AccountType::google, "Google", [this](NewAccountSheet& on) { return chooseKind<GoogleAccountDetailSheet>(on, AccountType::google); }},
        {AccountType::clickHouse, "ClickHouse",
            [this](NewAccountSheet& on) { return chooseKind<ClickHouseAccountSheet>(on, AccountType::clickHouse); }},
        {AccountType::postgres, "Postgres", [this](NewAccountSheet& on) { return chooseKind<PostgresAccountSheet>(on, AccountType::postgres); }},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        NewAccountSheet* next = openNewAccountSheet();
        ASSERT_TRUE(next);
        QDialog* opened = kind.open(*next);
        ASSERT_TRUE(opened) << "the arrows and Return opened no " << kind.name << " sheet";
        const QPointer<QDialog> watched(opened);
        EXPECT_EQ(lines(walked(*opened, kind.name)), "");
        EXPECT_EQ(escapeLeavesOpen(opened), QString());
        closeSheet(watched);
    }
    EXPECT_EQ(rows().rowCount(), 4);
}

// PostgreSQL and ClickHouse filled in and connected to the real servers,
// Google signed in through the fake browser, each by keys alone: fields by
// Tab and typing, Connect (or Sign In) by Tab and Space, the Setup Guide by
// Tab and Space, the connected sheet walked with Tab, then Return (Save) or
// Done.
TEST_F(KeyboardAccountsRoad, GoogleClickHouseAndPostgresAreAddedWithTheKeysAlone)
{
    RemoteServers::shared().postgres().execute("CREATE TABLE IF NOT EXISTS public.keyed (id integer)");
    const ClickHouseTestServer& clickhouse = RemoteServers::shared().clickhouse();
    clickhouse.execute("CREATE DATABASE IF NOT EXISTS keyed");
    clickhouse.execute("CREATE TABLE IF NOT EXISTS keyed.taps (id UInt32) ENGINE = MergeTree ORDER BY id");

    ASSERT_NO_FATAL_FAILURE(launchAndOpenSettings());
    settings->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(settings, uiTimeoutMs));
    ASSERT_NO_FATAL_FAILURE(toTheAccountsPane());

    struct Field {
        std::function<QLineEdit*(QDialog&)> field;
        QString text;
    };
    struct Kind {
        const char* name;
        std::function<QDialog*(NewAccountSheet&)> open;
        std::vector<Field> fields;
        // Connect (or Sign In), its button.
        std::function<QWidget*(QDialog&)> connect;
        std::function<AccountDetailHeaderView*(QDialog&)> header;
        std::function<QWidget*(QDialog&)> guide;
        QString guidePage;
        // Closes the connected sheet, keeping the account (Return: Save; Done).
        std::function<void(QDialog&)> keep;
        QString row;
    };
    const auto postgres = [](QDialog& sheet) { return static_cast<PostgresAccountSheet*>(&sheet); };
    const auto house = [](QDialog& sheet) { return static_cast<ClickHouseAccountSheet*>(&sheet); };
    const auto google = [](QDialog& sheet) { return static_cast<GoogleAccountDetailSheet*>(&sheet); };
    const auto saveByReturn = [](QDialog&) { press(keyboard(), Qt::Key_Return); };
    const std::vector<Kind> kinds{
        {"PostgreSQL", [this](NewAccountSheet& on) { return chooseKind<PostgresAccountSheet>(on, AccountType::postgres); },
            {{[postgres](QDialog& s) { return postgres(s)->nameField(); }, QStringLiteral("Warehouse")},
                {[postgres](QDialog& s) { return postgres(s)->hostField(); }, QStringLiteral("127.0.0.1")},
                {[postgres](QDialog& s) { return postgres(s)->portField(); }, QString::number(RemoteServers::shared().postgres().port())},
                {[postgres](QDialog& s) { return postgres(s)->userField(); }, QLatin1String(PostgresTestServer::user)},
                {[postgres](QDialog& s) { return postgres(s)->passwordField(); }, QLatin1String(PostgresTestServer::password)}},
            [postgres](QDialog& s) { return postgres(s)->connectButton(); }, [postgres](QDialog& s) { return postgres(s)->header(); },
            [postgres](QDialog& s) { return postgres(s)->setupGuideButton(); }, QStringLiteral("connecting-to-postgres.md"), saveByReturn,
            QStringLiteral("Warehouse")},
        {"ClickHouse", [this](NewAccountSheet& on) { return chooseKind<ClickHouseAccountSheet>(on, AccountType::clickHouse); },
            {{[house](QDialog& s) { return house(s)->nameField(); }, QStringLiteral("Events")},
                {[house](QDialog& s) { return house(s)->hostField(); }, QStringLiteral("127.0.0.1")},
                {[house](QDialog& s) { return house(s)->portField(); }, QString::number(RemoteServers::shared().clickhouse().httpPort())},
                {[house](QDialog& s) { return house(s)->userField(); }, QLatin1String(ClickHouseTestServer::user)},
                {[house](QDialog& s) { return house(s)->passwordField(); }, QLatin1String(ClickHouseTestServer::password)}},
            [house](QDialog& s) { return house(s)->connectButton(); }, [house](QDialog& s) { return house(s)->header(); },
            [house](QDialog& s) { return house(s)->setupGuideButton(); }, QStringLiteral("connecting-to-clickhouse.md"), saveByReturn,
            QStringLiteral("Events")},
        {"Google", [this](NewAccountSheet& on) { return chooseKind<GoogleAccountDetailSheet>(on, AccountType::google); }, {},
            [google](QDialog& s) { return google(s)->bodyButton(QStringLiteral("Sign In with Google")); },
            [google](QDialog& s) { return google(s)->header(); }, [google](QDialog& s) { return google(s)->setupGuideButton(); },
            QStringLiteral("connecting-to-gcp.md"),
            [google](QDialog& s) {
                if (tabTo(google(s)->doneButton()) || tabTo(google(s)->doneButton(), false))
                    press(keyboard(), Qt::Key_Space);
            },
            QStringLiteral("New Google Account")},
    };
    int shot = 0;
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        NewAccountSheet* chooser = openNewAccountSheet();
        ASSERT_TRUE(chooser);
        QDialog* sheet = kind.open(*chooser);
        ASSERT_TRUE(sheet) << "the arrows and Return opened no " << kind.name << " sheet";
        const QPointer<QDialog> shown(sheet);
        if (!sheet->isActiveWindow()) {
            sheet->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(sheet, uiTimeoutMs));
        }
        ASSERT_TRUE(processEventsUntil([&] { return keyboard() && sheet->isAncestorOf(keyboard()); }, uiTimeoutMs));
        for (const Field& field : kind.fields)
            ASSERT_TRUE(typedByKeys(field.field(*sheet), field.text)) << "Tab reaches " << named(field.field(*sheet)).toStdString();
        ASSERT_TRUE(pressedByKeys(kind.connect(*sheet))) << "Tab reaches " << named(kind.connect(*sheet)).toStdString();
        ASSERT_TRUE(connectedWithTables(*kind.header(*sheet))) << kind.header(*sheet)->statusLabel()->text().toStdString();
        screenshot(sheet, qPrintable(QStringLiteral("%1-%2-connected-by-keys").arg(6 + ++shot).arg(QString::fromLatin1(kind.name).toLower())));
        browser.documents.clear();
        ASSERT_TRUE(pressedByKeys(kind.guide(*sheet))) << "Tab reaches the Setup Guide";
        EXPECT_TRUE(!browser.documents.isEmpty() && browser.documents.last().fileName() == kind.guidePage)
            << "Space on the Setup Guide opened " << (browser.documents.isEmpty() ? std::string("nothing") : browser.documents.last().toString().toStdString());
        EXPECT_EQ(lines(walked(*sheet, kind.name)), "");
        kind.keep(*sheet);
        closeSheet(shown);
        EXPECT_TRUE(rowNames().contains(kind.row)) << rowNames().join(u", ").toStdString();
    }

    // --- Each account's export sheet (AWS's account added as the accounts'
    // road adds it: the other test adds one by keys): a table of its
    // service opened as a frame by Open Quickly (Ctrl+Shift+O, its name
    // typed, Return), then Ctrl+Shift+E, the destination's name typed into
    // the picker's filter, Return; the sheet's Tab chain walked, Escape.
    ASSERT_NO_FATAL_FAILURE(addAwsAccountFromDefaultProfile());
    settings->close();
    QPointer<QMainWindow> window;
    struct Destination {
        QString table;
        QString tile;
    };
    for (const Destination& destination : {Destination{QStringLiteral("keyed"), QStringLiteral("Postgres")},
             Destination{QStringLiteral("taps"), QStringLiteral("ClickHouse")}, Destination{QStringLiteral("customers"), QStringLiteral("BigQuery")},
             Destination{QStringLiteral("orders"), QStringLiteral("Athena")}}) {
        const QString& tile = destination.tile;
        SCOPED_TRACE(tile.toStdString());
        QWidget* over = window ? static_cast<QWidget*>(window.data()) : welcome.data();
        over->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(over, uiTimeoutMs));
        press(keyboard() ? keyboard() : over, Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
        OpenQuicklyPanel* quickly = nullptr;
        ASSERT_TRUE(processEventsUntil(
            [&] { return (quickly = visibleTopLevel<OpenQuicklyPanel>()) && keyboard() == quickly->searchField(); }, uiTimeoutMs))
            << "Ctrl+Shift+O opened no Open Quickly panel with the keyboard";
        type(keyboard(), destination.table);
        ASSERT_TRUE(processEventsUntil(
            [&] {
                const auto listed = quickly->listedResults();
                return !listed.empty() && listed.front().external() && listed.front().external()->table == destination.table;
            },
            serviceTimeoutMs))
            << destination.table.toStdString() << " was not found";
        press(keyboard(), Qt::Key_Return);
        std::shared_ptr<DataFrame> frame;
        ASSERT_TRUE(processEventsUntil(
            [&] {
                const auto documents = application->appController().documents();
                if (documents.empty())
                    return false;
                for (const auto& each : documents.front()->frames())
                    if (QString::fromStdString(each->name()).contains(destination.table, Qt::CaseInsensitive))
                        frame = each;
                window = visibleTopLevel<QMainWindow>();
                return frame && frame->state()->shape && !frame->state()->isLoadingPreview && window && visibleChild<TableGrid>(window);
            },
            serviceTimeoutMs))
            << destination.table.toStdString() << " became no frame with its rows";
        window->resize(1400, 860);
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window, uiTimeoutMs));
        visibleChild<TableGrid>(window)->setFocus(Qt::OtherFocusReason);
        settle();
        pressKeys(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
        ExportSheet* tiles = nullptr;
        ASSERT_TRUE(processEventsUntil(
            [&] { return (tiles = visibleChild<ExportSheet>(window)) && keyboard() == tiles->pickerView()->filterField(); }, uiTimeoutMs))
            << "Ctrl+Shift+E opened no export sheet with the keyboard in its filter";
        type(keyboard(), tile);
        const QPointer<ExportSheet> picker = tiles;
        press(keyboard(), Qt::Key_Return);
        QDialog* sheet = nullptr;
        const bool opened = processEventsUntil(
            [&] {
                sheet = nullptr;
                for (QDialog* each : window->findChildren<QDialog*>())
                    if (each->isVisible() && each != picker)
                        sheet = each;
                return (!picker || !picker->isVisible()) && sheet;
            },
            uiTimeoutMs);
        if (!opened)
            screenshot(window, qPrintable(QStringLiteral("%1-no-sheet").arg(tile.toLower())));
        ASSERT_TRUE(opened) << tile.toStdString() << " opened no sheet of its own (" << named(keyboard()).toStdString() << " has the keyboard)";
        // What the sheet lists from the service arrives first.
        settle(40);
        const QPointer<QDialog> shown(sheet);
        screenshot(sheet, qPrintable(QStringLiteral("%1-%2-export-sheet").arg(10 + ++shot).arg(tile.toLower())));
        EXPECT_EQ(lines(walked(*sheet, qPrintable(tile))), "");
        EXPECT_EQ(escapeLeavesOpen(sheet), QString());
        closeSheet(shown);
    }
}

// The sheets' default buttons, a table of Return where the sheet leaves the
// keyboard (on the sheet itself: no field is focused as it opens, or in the
// field just typed): AWS not connected (Connect using Access Keys), the
// access-key sheet (Connect), AWS connected (Done), the searchable regions
// (a region's box changed with Space in the list, then Save) and Google signed out (Sign In
// with Google).
TEST_F(KeyboardAccountsRoad, TheAccountSheetsDefaultButtonsTakeReturn)
{
    ASSERT_NO_FATAL_FAILURE(launchAndOpenSettings());
    settings->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(settings, uiTimeoutMs));
    ASSERT_NO_FATAL_FAILURE(toTheAccountsPane());

    QPointer<AwsAccountDetailSheet> aws;
    QPointer<GoogleAccountDetailSheet> google;
    // A sheet active, the keyboard on it as the sheet leaves it when it opens.
    const auto activeWithTheKeyboard = [](QDialog* sheet) {
        if (!sheet)
            return;
        if (!sheet->isActiveWindow()) {
            sheet->activateWindow();
            (void)QTest::qWaitForWindowActive(sheet, uiTimeoutMs);
        }
        processEventsUntil([&] { return keyboard() && (keyboard() == sheet || sheet->isAncestorOf(keyboard())); }, uiTimeoutMs);
        settle();
    };
    // The AWS account's sheet: a new one by keys, else the account's own
    // (chosen in the list, Edit by Space).
    const auto awsSheet = [&] {
        if (!aws || !aws->isVisible()) {
            if (rows().rowCount() == 0) {
                if (NewAccountSheet* chooser = openNewAccountSheet())
                    aws = chooseKind<AwsAccountDetailSheet>(*chooser, AccountType::aws);
            } else {
                backInSettings();
                pane().list()->setCurrentIndex(rows().index(0, 0));
                if (pressedByKeys(pane().editButton()))
                    aws = sheetOverSettings<AwsAccountDetailSheet>();
            }
        }
        activeWithTheKeyboard(aws);
    };
    const auto signInSheet = [&] {
        awsSheet();
        if (aws && !aws->signInSheet())
            aws->connectWithAccessKeys();
        AwsSignInSheet* keys = aws ? aws->signInSheet() : nullptr;
        activeWithTheKeyboard(keys);
        if (!keys)
            return;
        (void)typedByKeys(keys->accessKeyField(), QLatin1String(vorntest::AwsFakeServer::accessKeyId));
        (void)typedByKeys(keys->secretKeyField(), QLatin1String(vorntest::AwsFakeServer::secretKey));
    };
    QStringList regionsBefore;
    const auto regionsSheet = [&] {
        awsSheet();
        if (!aws)
            return;
        connectedWithTables(*aws->header());
        regionsBefore = aws->form().awsAccount()->searchableRegions();
        if (!aws->regionsSheet())
            aws->changeSearchableRegions();
        MultiSelectEntitySheet* regions = aws->regionsSheet();
        activeWithTheKeyboard(regions);
        if (!regions || !tabTo(regions->list()))
            return;
        // The first region's box, by Space (rows are never selected).
        press(keyboard(), Qt::Key_Home);
        press(keyboard(), Qt::Key_Space);
        settle();
    };
    const auto googleSheet = [&] {
        if (!google || !google->isVisible())
            if (NewAccountSheet* chooser = openNewAccountSheet())
                google = chooseKind<GoogleAccountDetailSheet>(*chooser, AccountType::google);
        activeWithTheKeyboard(google);
    };
    const auto closeAll = [&] {
        for (QDialog* shown : {static_cast<QDialog*>(aws ? aws->regionsSheet() : nullptr),
                 static_cast<QDialog*>(aws ? aws->signInSheet() : nullptr), static_cast<QDialog*>(aws.data()),
                 static_cast<QDialog*>(google.data())})
            if (shown && shown->isVisible()) {
                const QPointer<QDialog> watched(shown);
                if (auto* detail = qobject_cast<AccountDocumentSheet*>(shown))
                    detail->doneButton()->click();
                else
                    shown->reject();
                processEventsUntil([&] { return !watched || !watched->isVisible(); }, uiTimeoutMs);
            }
        drainEvents();
    };
    const QKeySequence returnKey(Qt::Key_Return);
    std::vector<KeyRow> table{
        {QStringLiteral("AWS not connected: Return is Connect using Access Keys"), QStringLiteral("a new AWS account's sheet"), awsSheet,
            returnKey, {}, {},
            [&] {
                AwsSignInSheet* keys = aws ? aws->signInSheet() : nullptr;
                if (!keys || !keys->isVisible())
                    return QStringLiteral("no access-key sheet shows");
                return keys->isAncestorOf(keyboard()) || keyboard() == keys ? QString()
                                                                              : QStringLiteral("%1 has the keyboard").arg(named(keyboard()));
            },
            [&] {
                if (aws && aws->signInSheet())
                    aws->signInSheet()->reject();
                settle();
            }},
        {QStringLiteral("access keys: Return in the secret key is Connect"), QStringLiteral("both keys typed"), signInSheet, returnKey, {}, {},
            [&] {
                if (!aws)
                    return QStringLiteral("the AWS sheet went");
                if (aws->signInSheet() && aws->signInSheet()->isVisible())
                    return QStringLiteral("the access-key sheet stays");
                return aws->header()->status() == AccountStatus::connected ? QString() : QStringLiteral("the account is not connected");
            },
            {}, serviceTimeoutMs},
        {QStringLiteral("regions: Return is Save, with the region ticked by Space"),
            QStringLiteral("the connected account's regions, the first one's box changed, the list has the keyboard"), regionsSheet, returnKey,
            {}, {},
            [&] {
                if (!aws)
                    return QStringLiteral("the AWS sheet went");
                if (aws->regionsSheet() && aws->regionsSheet()->isVisible())
                    return QStringLiteral("the regions sheet stays");
                const QStringList now = aws->form().awsAccount()->searchableRegions();
                return now != regionsBefore ? QString() : QStringLiteral("the regions stay %1").arg(now.join(u", "));
            },
            {}},
        {QStringLiteral("AWS connected: Return is Done"), QStringLiteral("the connected account's sheet"), awsSheet, returnKey, {}, {},
            [&] {
                if (aws && aws->isVisible())
                    return QStringLiteral("the AWS sheet stays");
                return rowNames().contains(u"New Aws Account") ? QString() : QStringLiteral("no AWS account in the list");
            },
            closeAll},
        {QStringLiteral("Google signed out: Return is Sign In with Google"), QStringLiteral("a new Google account's sheet"),
            [&] {
                browser.pages.clear();
                googleSheet();
            },
            returnKey, {}, {},
            [&] {
                if (browser.pages.isEmpty() || browser.pages.first().path() != u"/auth")
                    return QStringLiteral("no sign-in page opened");
                return google && google->header()->status() == AccountStatus::connected ? QString()
                                                                                         : QStringLiteral("not signed in");
            },
            closeAll, serviceTimeoutMs},
    };
    EXPECT_EQ(lines(runKeyTable(table, nullptr)), "");
    closeAll();
}

} // namespace
} // namespace vorn
