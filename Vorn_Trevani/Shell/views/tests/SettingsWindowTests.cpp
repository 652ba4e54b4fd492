// The settings window as the application menu opens it: Settings… (Ctrl+,)
// and External Accounts..., the four panes in the toolbar, each form pane
// reading and writing its settings, the Intelligence controls shown disabled,
// and another part of the application asking for an account of a kind.

#include "ScriptedAlertPresenter.h"
#include "MemoryKeyring.h"
#include "ShellViewsTestSupport.h"

#include "VornTrevani/TestSupport/WindowWalks.h"

#include "VornTrevani/Accounts/AccountsContext.h"
#include "VornTrevani/Accounts/AccountsStore.h"
#include "VornTrevani/Accounts/ExternalAccount.h"
#include "VornTrevani/Accounts/ExternalAccountsManager.h"
#include "VornTrevani/Accounts/KeyringBackend.h"
#include "VornTrevani/Accounts/SharedKeychainStore.h"
#include "VornTrevani/AccountsViews/AccountsListView.h"
#include "VornTrevani/AccountsViews/ExternalAccountsController.h"
#include "VornTrevani/AccountsViews/ExternalAccountsPane.h"
#include "VornTrevani/AccountsViews/PostgresAccountSheet.h"
#include "VornTrevani/ShellViews/SettingsPanes.h"
#include "VornTrevani/ShellViews/SettingsWindow.h"
#include "VornTrevani/TestSupport/WidgetTest.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSettings>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <map>

namespace vorn::test {
namespace {

// Validates a menu's items, as a person opening it would.
void openMenu(QMenu& menu)
{
    // Items take their enabled state when this signal arrives. A test that reads isEnabled()
    // without it would see whatever state the last validation left.
    emit menu.aboutToShow();
}

// Adds a complete accounts stack to the menu fixture: settings file, store, context, manager and
// finally the window, each built on the ones before it. The database, the settings file and the
// keyring belong to one test, so no test sees another's accounts.
class SettingsWindowTest : public ShellViewsTest {
protected:
    SettingsWindowTest()
        : settings(folder.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat)
    {
        QString problem;
        // A failure to open the database is not asserted here. Its message goes into the context
        // together with the store pointer.
        store = AccountsStore::open(folder.filePath(QStringLiteral("AccountsAndSources.sqlite")),
            AccountsStore::Access::readWrite, &problem);
        AccountsEnvironment environment;
        environment.settings = &settings;
        context = std::make_unique<AccountsContext>(store.get(), keychain, environment, problem);
        manager = std::make_unique<ExternalAccountsManager>(*context);
        // Loads the accounts before a window exists. The database lies in a new temporary folder,
        // so every test starts with an empty list.
        manager->reloadAccounts();
    }
    // Takes things down in the reverse order of use: the window holds a pointer to the manager,
    // the manager was built on the context, and the context on the store and keychain. Those last
    // two are still alive when this body ends.
    ~SettingsWindowTest() override
    {
        window.reset();
        manager.reset();
        context.reset();
    }

    // The window is built on request, not in the constructor, so that a test can write settings
    // for the panes to find. The reference is good until the next make() or the end of the test.
    SettingsWindow& make()
    {
        SettingsWindow::Services services;
        services.accounts = manager.get();
        services.sheets.alerts = &alerts;
        services.settings = &settings;
        services.trackScreen = [this](const QString& screen) { screens.append(screen); };
        window = std::make_unique<SettingsWindow>(std::move(services));
        return *window;
    }

    // Needs make() to have run, because it reads the window without checking that there is one.
    [[nodiscard]] QStringList tabTitles() const
    {
        QStringList titles;
        for (QAction* action : window->toolBar()->actions())
            titles.append(action->text());
        return titles;
    }

    // Declared before the settings, whose constructor asks for a path inside it. Members are
    // destroyed in reverse order, so the folder is removed only after the settings and the store
    // that keep files there.
    QTemporaryDir folder;
    QSettings settings;
    MemoryKeyring keyring;
    // Built from the keyring declared just above, so these two lines must keep their order.
    SharedKeychainStore keychain{keyring};
    std::unique_ptr<AccountsStore> store;
    std::unique_ptr<AccountsContext> context;
    std::unique_ptr<ExternalAccountsManager> manager;
    ScriptedAlertPresenter alerts;
    QStringList screens;
    std::unique_ptr<SettingsWindow> window;
};

TEST_F(SettingsWindowTest, TheApplicationMenuOpensItWithCtrlComma)
{
    int settingsShown = 0;
    int accountsShown = 0;
    // Starts from the fixture's services and replaces only the two callbacks, so the rest of the
    // menu behaves as in the other tests. They are set before the MenuManager is built from the
    // copy.
    MenuServices services = menus->services();
    services.showSettings = [&settingsShown] { ++settingsShown; };
    services.showExternalAccounts = [&accountsShown] { ++accountsShown; };
    MenuManager withSettings(services);
    QWidget owner;
    QMenuBar* bar = withSettings.makeStandardMenuBar(&owner);
    QMenu& app = *bar->actions().first()->menu();
    openMenu(app);
    QAction* settingsItem = item(app, QStringLiteral("Settings\u2026"));
    ASSERT_TRUE(settingsItem);
    EXPECT_TRUE(settingsItem->isEnabled());
    EXPECT_EQ(settingsItem->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Comma));
    QAction* accountsItem = item(app, QStringLiteral("External Accounts..."));
    ASSERT_TRUE(accountsItem);
    EXPECT_TRUE(accountsItem->isEnabled());
    EXPECT_EQ(accountsItem->objectName(), QStringLiteral("ExternalAccountsMenuItem"));
    settingsItem->trigger();
    accountsItem->trigger();
    EXPECT_EQ(settingsShown, 1);
    EXPECT_EQ(accountsShown, 1);
    // The key itself, as a person presses it in the window.
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    QTest::keyClick(&owner, Qt::Key_Comma, Qt::ControlModifier);
    // One call came from trigger() and one from the key press, so the counter stands at 2.
    EXPECT_EQ(settingsShown, 2);

    // Without a settings window (the fixture's menus) the items stay disabled.
    QMenu& laterApp = *menuOf(*welcomeController->window()->findChild<QMenuBar*>(),
        QGuiApplication::applicationDisplayName().isEmpty() ? QStringLiteral("App") : QGuiApplication::applicationDisplayName());
    openMenu(laterApp);
    EXPECT_FALSE(item(laterApp, QStringLiteral("Settings\u2026"))->isEnabled());
}

TEST_F(SettingsWindowTest, ItHasFourPanesAndTakesTheSizeOfTheOneShown)
{
    SettingsWindow& settingsWindow = make();
    settingsWindow.present();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&settingsWindow));
    EXPECT_EQ(settingsWindow.windowTitle(), QStringLiteral("Settings"));
    EXPECT_EQ(tabTitles(), (QStringList{"General", "External Accounts", "Editor", "Intelligence"}));
    for (QAction* action : settingsWindow.toolBar()->actions())
        EXPECT_EQ(settingsWindow.toolBar()->widgetForAction(action)->accessibleName(), action->text());
    EXPECT_EQ(settingsWindow.currentPane(), SettingsWindow::Pane::general);
    // The expected heights are those of the pane alone, and the toolbar's height depends on style
    // and font, so it is added. With a toolbar 40 high, the General pane would give a window 620
    // by 220.
    const int toolBar = settingsWindow.toolBar()->sizeHint().height();
    EXPECT_EQ(settingsWindow.size(), QSize(620, 180 + toolBar));
    savePicture(settingsWindow, QStringLiteral("settings-general"));

    const struct {
        SettingsWindow::Pane pane;
        int height;
        const char* picture;
    } panes[] = {{SettingsWindow::Pane::externalAccounts, 416, "settings-external-accounts"},
        {SettingsWindow::Pane::editor, 140, "settings-editor"}, {SettingsWindow::Pane::intelligence, 150, "settings-intelligence"}};
    for (const auto& pane : panes) {
        // The enum value serves as the index of the toolbar button, so the order of the panes in
        // the enum and in the toolbar has to stay the same.
        QTest::mouseClick(settingsWindow.toolBar()->widgetForAction(settingsWindow.toolBar()->actions().at(int(pane.pane))),
            Qt::LeftButton);
        EXPECT_EQ(settingsWindow.currentPane(), pane.pane);
        EXPECT_EQ(settingsWindow.size(), QSize(620, pane.height + toolBar)) << pane.picture;
        EXPECT_TRUE(settingsWindow.pane(pane.pane)->isVisible());
        savePicture(settingsWindow, QLatin1String(pane.picture));
    }
    // Closing hides it; presenting again keeps where it was.
    settingsWindow.move(settingsWindow.pos() + QPoint(30, 20));
    // The position is read back after the move instead of being calculated, so the later
    // comparison uses what the window really reported.
    const QPoint moved = settingsWindow.pos();
    QTest::keyClick(&settingsWindow, Qt::Key_W, Qt::ControlModifier);
    EXPECT_FALSE(settingsWindow.isVisible());
    settingsWindow.present();
    EXPECT_EQ(settingsWindow.pos(), moved);
    // Escape closes it too, from whichever pane control has the keyboard.
    EXPECT_EQ(escapeLeavesOpen(&settingsWindow), QString());
}

TEST_F(SettingsWindowTest, TheFormPanesWriteTheirSettingsAtOnce)
{
    // The stored values must be there before make(), since the panes are checked right after they
    // are built. The theme 7 and the route "hybrid" are chosen to match no entry in their lists.
    settings.setValue(QStringLiteral("Settings.DefaultPage"), QStringLiteral("canvas"));
    settings.setValue(QStringLiteral("VornTrevani.editorTheme"), 7);
    settings.setValue(QStringLiteral("Intelligence.Enabled"), false);
    settings.setValue(QStringLiteral("Intelligence.Route"), QStringLiteral("hybrid"));
    settings.sync();
    SettingsWindow& settingsWindow = make();
    auto* general = static_cast<GeneralSettingsPane*>(settingsWindow.pane(SettingsWindow::Pane::general));
    EXPECT_EQ(general->defaultPagePopUp()->currentText(), QStringLiteral("Canvas"));
    EXPECT_EQ(general->openBehaviorPopUp()->currentText(), QStringLiteral("Full-screen tab")) << "absent";
    general->openBehaviorPopUp()->setCurrentIndex(0);
    // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the user.
    // Emitting it here completes the imitation of a person picking the first entry.
    emit general->openBehaviorPopUp()->activated(0);
    EXPECT_EQ(settings.value(QStringLiteral("Settings.FileOpenBehavior")).toString(), QStringLiteral("canvas"));
    EXPECT_EQ(general->accountCard(), nullptr) << "no sign-in in this window's services";
    EXPECT_TRUE(general->shareUsageDataCheckBox()->isChecked()) << "on by default";
    QSignalSpy shared(general, &GeneralSettingsPane::shareUsageDataChanged);
    // The box starts checked, so one click turns it off. The stored value and the argument of the
    // signal must both be the new state, false.
    general->shareUsageDataCheckBox()->click();
    EXPECT_EQ(settings.value(QStringLiteral("Settings.ShareUsageData")).toBool(), false);
    ASSERT_EQ(shared.count(), 1);
    EXPECT_FALSE(shared.at(0).at(0).toBool());

    auto* editor = static_cast<EditorSettingsPane*>(settingsWindow.pane(SettingsWindow::Pane::editor));
    EXPECT_EQ(editor->appearancePopUp()->currentText(), QStringLiteral("System")) << "7 is no theme";
    // Index 2 is the Dark theme, and the number itself is what gets stored. The pane built at the
    // end of this test depends on it.
    editor->appearancePopUp()->setCurrentIndex(2);
    emit editor->appearancePopUp()->activated(2);
    EXPECT_EQ(settings.value(QStringLiteral("VornTrevani.editorTheme")).toInt(), 2);

    auto* intelligence = static_cast<IntelligenceSettingsPane*>(settingsWindow.pane(SettingsWindow::Pane::intelligence));
    EXPECT_FALSE(intelligence->enableCheckbox()->isEnabled()) << "the assistant is not part of this version";
    EXPECT_FALSE(intelligence->routePopUp()->isEnabled());
    EXPECT_EQ(intelligence->routePopUp()->currentText(), QStringLiteral("On-Device")) << "hybrid shows the first";
    EXPECT_FALSE(intelligence->enableCheckbox()->isChecked());
    // A stored value that the list does not know is shown as the first entry but left alone in the
    // settings. Just opening the window must not replace what the user had.
    EXPECT_EQ(settings.value(QStringLiteral("Intelligence.Route")).toString(), QStringLiteral("hybrid")) << "nothing written";

    // A second launch reads the file back (numbers as text).
    settings.sync();
    // sync() has written out pending changes, and a separate settings object and a new pane now
    // start from the same file. The 2 stored above has to come back as "Dark".
    QSettings reread(settings.fileName(), QSettings::IniFormat);
    EditorSettingsPane again(&reread);
    EXPECT_EQ(again.appearancePopUp()->currentText(), QStringLiteral("Dark"));
}

TEST_F(SettingsWindowTest, AskedToAddAnAccountItShowsTheAccountsPaneThenTheNewAccountsSheet)
{
    SettingsWindow& settingsWindow = make();
    // An empty id together with a type asks for a new account of that type. Further down, an id
    // without a type asks for an existing account.
    settingsWindow.showExternalAccounts(ExternalAccountsAction{{}, AccountType::postgres});
    EXPECT_EQ(settingsWindow.currentPane(), SettingsWindow::Pane::externalAccounts) << "before the action";
    EXPECT_EQ(screens, QStringList{"External Accounts Screen"});
    EXPECT_TRUE(manager->accounts().isEmpty()) << "the action runs once the pane shows";
    PostgresAccountSheet* sheet = nullptr;
    // The lambda stores each search result in sheet, so when the wait succeeds the pointer is
    // already set for the code below.
    ASSERT_TRUE(processEventsUntil([&] { return (sheet = openDialog<PostgresAccountSheet>(&settingsWindow)) != nullptr; }));
    ASSERT_EQ(manager->accounts().size(), 1);
    EXPECT_EQ(settingsWindow.externalAccountsPane()->selectedAccountId(), manager->accounts().first()->objectId());
    sheet->reject();
    // Gives the rejected sheet time to close, so that the next search does not find it in place of
    // a newly opened one. The account itself stays in the list and is used again below.
    processEventsFor(20);
    // Selecting one by its id opens it again.
    settingsWindow.showExternalAccounts(ExternalAccountsAction{manager->accounts().first()->objectId(), std::nullopt});
    EXPECT_TRUE(processEventsUntil([&] { return openDialog<PostgresAccountSheet>(&settingsWindow) != nullptr; }));
}

// A person at the keyboard alone: Tab reaches the pane list and every
// control of each pane; the arrows on the list and Ctrl+Tab, Ctrl+Page Down
// and Ctrl+Page Up anywhere in the window change the pane.
TEST_F(SettingsWindowTest, EveryPaneAndEveryControlOfItIsReachedByKeys)
{
    SettingsWindow& shown = make();
    shown.present();
    shown.activateWindow();
    // Without an active window there is no application focus widget, and the key presses below are
    // sent to whichever widget that is.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&shown));
    QToolButton* general = qobject_cast<QToolButton*>(shown.toolBar()->widgetForAction(shown.toolBar()->actions().at(0)));
    ASSERT_TRUE(general);
    general->setFocus(Qt::TabFocusReason);

    const auto walk = [&] {
        // Each pane walked from its button on the list: the list is in the
        // chain, and so is every control of the pane shown.
        EXPECT_EQ(tabChainFaults(&shown), QStringList()) << int(shown.currentPane());
    };
    walk();
    const std::vector<SettingsWindow::Pane> order{SettingsWindow::Pane::externalAccounts, SettingsWindow::Pane::editor,
        SettingsWindow::Pane::intelligence};
    for (const SettingsWindow::Pane pane : order) {
        // The focus widget is asked for again at each press because the focus moves with the pane.
        // Starting from General, one Right for each entry of the list above reaches the last pane.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        ASSERT_EQ(shown.currentPane(), pane) << "Right on the pane list shows the next pane";
        EXPECT_TRUE(shown.toolBar()->isAncestorOf(QApplication::focusWidget())) << "the keyboard stays on the list";
        walk();
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
    EXPECT_EQ(shown.currentPane(), SettingsWindow::Pane::general);

    // From inside a pane: the next pane's first control takes the keyboard.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // A fatal check: the Ctrl+Tab below has to start from a control inside the pane, since keys
    // pressed on the pane list were tested above.
    ASSERT_TRUE(shown.pane(SettingsWindow::Pane::general)->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(shown.currentPane(), SettingsWindow::Pane::externalAccounts);
    EXPECT_TRUE(shown.pane(SettingsWindow::Pane::externalAccounts)->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(shown.currentPane(), SettingsWindow::Pane::editor);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp, Qt::ControlModifier);
    // Two presses lead from Editor over External Accounts back to General. The third, below, goes
    // from the first pane round to the last, Intelligence.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(shown.currentPane(), SettingsWindow::Pane::general);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(shown.currentPane(), SettingsWindow::Pane::intelligence) << "the panes go round";
    // When two enabled shortcuts share a key, Qt treats the press as ambiguous and runs neither in
    // the normal way. An empty list means that no key in this window is bound twice.
    EXPECT_EQ(shortcutsBoundTwice(&shown), QStringList());
}

} // namespace
} // namespace vorn::test
