// The keyboard road through the accounts: a person who never touches the
// pointer adds an AWS account from the settings window (over the fake AWS
// services the accounts' road uses), and every kind's sheet is reached from
// the new account sheet by keys and walked with Tab (each stop drawn
// focused, every control reached, Shift+Tab the reverse), in the composed
// application on a virtual display (xvfb-run, QT_QPA_PLATFORM=xcb).

#include "AccountsRoadFixture.h"
#include "KeyboardSweep.h"

#include "VornTrevani/AccountsViews/ClickHouseAccountSheet.h"
#include "VornTrevani/AccountsViews/GoogleAccountDetailSheet.h"
#include "VornTrevani/AccountsViews/PostgresAccountSheet.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

namespace vorn {
namespace {

using namespace vorn::test;
using namespace vorn::test::sweep;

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

} // namespace
} // namespace vorn
