// The sweep of the welcome, settings, sign-in and feedback windows' keys through the composed
// application on a virtual display (xvfb-run, QT_QPA_PLATFORM=xcb): each
// window's table of its menu entries and its own keys, tried by key and by
// entry, and its Tab chain walked as a person reads the focus from the
// screen (KeyboardSweep.h).

#include "FakeBrowser.h"
#include "KeyboardSweep.h"
#include "RoadFixture.h"
#include "WindowSystemInput.h"

#include "VornTrevani/ControlsViews/ScopeSegmentedControl.h"
#include "VornTrevani/IntelligenceViews/IntelligenceConsentSheet.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/FeedbackViews/FeedbackAttachmentList.h"
#include "VornTrevani/FeedbackViews/FeedbackPopover.h"
#include "VornTrevani/Shell/AppController.h"
#include "VornTrevani/ShellViews/RecentProjectsList.h"
#include "VornTrevani/ShellViews/SettingsPanes.h"
#include "VornTrevani/ShellViews/SettingsWindow.h"
#include "VornTrevani/ShellViews/WelcomeControls.h"
#include "VornTrevani/ShellViews/WelcomeWindow.h"
#include "VornTrevani/SignInViews/AccountWindow.h"
#include "VornTrevani/SignInViews/LoginView.h"
#include "VornTrevani/SignInViews/OnboardingMainButton.h"
#include "VornTrevani/SignInViews/OnboardingWindow.h"
#include "VornTrevani/TestSupport/FakeHttpServer.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QMainWindow>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <string_view>

namespace vorn {
namespace {

using namespace vorn::test;
using namespace vorn::test::sweep;

// Drives the composed application's welcome, settings, sign-in and feedback windows with key
// presses and compares what then shows with what is wanted. The key tests build tables of rows,
// which runKeyTable plays; a row brings the application to a state, names a key or a menu path,
// and checks the outcome with a function that answers an empty string for success or the fault in
// words. Other steps walk a window's Tab chain and try Escape. Rows share one running application,
// so a row's last function often restores what the next one expects. The signed-out tests also
// share a queue of prepared backend answers, which ties them to the order in which requests are
// made.
constexpr int timeoutMs = 60000;

// The fixture for the tests that start from the welcome window. Pages the application opens
// through QDesktopServices go to the fake browser, where a check can read them.
class ShellWindowsKeys : public RoadFixture {
protected:
    ShellWindowsKeys()
        : RoadFixture(QStringLiteral("shell-keys"))
    {
    }

    // The handler is registered by object and slot name, so FakeBrowser must keep an invokable
    // openUrl. While it is set, an https address opened through QDesktopServices reaches this
    // object and no desktop browser starts.
    void setUpBeforeApplication() override { QDesktopServices::setUrlHandler(QStringLiteral("https"), &browser, "openUrl"); }
    // QDesktopServices keeps its handlers for the whole process, while the browser goes with the
    // fixture; without this step the next test would inherit a handler whose object is gone.
    void tearDownAfterApplication() override { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }

    // The welcome window shown and active, as the launch leaves it.
    void launch()
    {
        // An empty list opens no file.
        application->launch({});
        // The predicate assigns as it tests, so the wait ends with the member already pointing at
        // the window. An ASSERT here returns from launch() alone, which is why the tests call it
        // inside ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(processEventsUntil([&] { return (welcome = visibleTopLevel<WelcomeWindow>()); }, timeoutMs));
        backToWelcome();
    }
    // Brings the application back to one known state from whatever a row left: menus closed, other
    // main windows and the settings window closed, the welcome window active with its first action
    // focused. The rows use it both before their key and after their check, so it has to work when
    // nothing needs undoing.
    void backToWelcome()
    {
        // An open menu popup would take the next key presses, so it goes before any window is
        // touched.
        closeMenus();
        // Closed by a row: the window menu's entry shows it again.
        if (!welcome->isVisible())
            application->appController().closeAllDocuments();
        // topLevelWidgets() returns its list by value, so closing windows inside the loop does not
        // disturb the iteration.
        for (QWidget* shown : QApplication::topLevelWidgets())
            if (shown->isVisible() && shown != welcome && (qobject_cast<QMainWindow*>(shown) || qobject_cast<SettingsWindow*>(shown)))
                shown->close();
        // Closing the documents or the other windows may already have brought the welcome window
        // back; this covers the case where it did not.
        if (!welcome->isVisible())
            welcome->show();
        // Activation comes before the focus: a widget gets the keyboard only while its window is
        // the active one.
        welcome->activateWindow();
        (void)QTest::qWaitForWindowActive(welcome, 10000);
        // The rows for Return and Space on the focused action depend on this button having the
        // keyboard. The Tab reason makes Qt treat the focus as reached by keyboard, which styles
        // may draw differently from a click.
        welcome->createNewProjectButton()->setFocus(Qt::TabFocusReason);
        settle();
    }
    // Looked up at each call, so it follows the welcome pointer; null if the window has no menu
    // bar, which the test asserts against before using it.
    QMenuBar* bar() const { return welcome->findChild<QMenuBar*>(); }
    // The entry of the File menu read as it shows: its text, or why not.
    QAction* fileEntry(const QString& title) const
    {
        // Titles are compared without their accelerator letters, so a change of letter does not
        // break the lookup.
        for (QAction* menu : bar()->actions())
            if (menu->menu() && withoutAcceleratorLetter(menu->text()) == u"File") {
                // Emitted by hand so that whatever updates the entries on opening runs first,
                // without a popup that would take the keyboard. Without it, the enabled state read
                // below could be left over from an earlier moment.
                emit menu->menu()->aboutToShow();
                // The search covers the File menu's direct entries; an entry inside a submenu such
                // as New is not found here.
                for (QAction* each : menu->menu()->actions())
                    if (withoutAcceleratorLetter(each->text()) == title)
                        return each;
            }
        // Null stands for "not offered", which the Close Tab row wants and the Close Project row
        // counts as a failure.
        return nullptr;
    }

    // Shared by the rows, so a row that checks for an opened page or document clears the matching
    // list before its key.
    FakeBrowser browser;
    // A QPointer turns null if Qt destroys the window, so it does not dangle between rows.
    QPointer<WelcomeWindow> welcome;
};

// The welcome window with no project open: its File menu offers no tab or
// project to close (Ctrl+W's entry closes the window), its actions are
// reached and pressed by keys, its own keys open what they name, and Return
// on a recent project opens it.
TEST_F(ShellWindowsKeys, TheWelcomeWindowsEntriesActionsAndTabChain)
{
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(bar());
    const QString plain = QStringLiteral("the welcome window, no project open");
    const auto start = [this] { backToWelcome(); };
    // Asks for exactly one open document as well as a visible window: a project left open by an
    // earlier row would make two and fail the check.
    const auto aProjectWindow = [this] {
        return application->appController().documents().size() == 1 && visibleTopLevel<QMainWindow>() ? QString()
                                                                                                     : QStringLiteral("no project window");
    };
    // A project opened once (and closed) is the list's first row, chosen,
    // the list with the keyboard.
    const QString project = home.filePath(QStringLiteral("recent.vornproj"));
    // The project is copied into the closure with the path it names, so the row can run after this
    // line's scope has moved on. The first call makes the file and opens it; a later call finds
    // the recent list filled and goes straight to the focus.
    const auto onTheRecentProject = [this, project] {
        backToWelcome();
        // The empty list is the sign that no project has been prepared yet, so running the step
        // twice does not write the file twice.
        if (application->appController().recentDocumentURLs().isEmpty()) {
            Document* made = application->appController().newDocument();
            // A start step has no way to report, so a failure just returns here; the row's own
            // check then finds that the project is not the open document.
            if (!made || !made->writeToFile(project))
                return;
            // The project is closed after writing so that the call below opens it from disk as a
            // fresh document.
            application->appController().closeAllDocuments();
            drainEvents();
            bool opened = false;
            // The result comes through the callback, so events are run until it arrives. A null
            // document or a reported failure leaves opened false and the wait runs to its timeout.
            application->appController().openDocument(project, true,
                [&](Document* document, bool, std::optional<OpenFailure> failure) { opened = document && !failure; });
            processEventsUntil([&] { return opened; }, timeoutMs);
            // Opening brought up a project window; this closes it again and puts the welcome
            // window in front, so that the row's Return is what opens the project.
            backToWelcome();
        }
        // Comes last because backToWelcome() gives the keyboard to the Create New Project button;
        // in the other order Return would create a project instead of opening the recent one.
        welcome->recentProjects()->focusFirstProject();
        settle();
    };
    // The fields are positional: name, description of the starting state, start step, key, menu
    // path, a field left empty in these tables, check, and closing step. A row with neither key
    // nor path, such as Close Tab, just reaches its state and checks it. A row with both, such as
    // Close Window, has two ways to the same outcome.
    std::vector<KeyRow> rows{
        {QStringLiteral("File › Close Tab is not offered (no tab to close)"), plain, start, {}, {}, {},
            [this] { return fileEntry(QStringLiteral("Close Tab")) ? QStringLiteral("Close Tab is offered") : QString(); }, start},
        {QStringLiteral("File › Close Project is disabled (no project)"), plain, start, {}, {}, {},
            [this] {
                // The entry has to exist and be disabled; a missing entry fails too, unlike in the
                // Close Tab row above.
                QAction* entry = fileEntry(QStringLiteral("Close Project"));
                return entry && !entry->isEnabled() ? QString() : QStringLiteral("Close Project is enabled");
            },
            start},
        {QStringLiteral("File › Close Window"), plain, start, QKeySequence(Qt::CTRL | Qt::Key_W),
            {QStringLiteral("File"), QStringLiteral("Close Window")}, {},
            [this] { return !welcome->isVisible() ? QString() : QStringLiteral("the welcome window stays"); }, start},
        {QStringLiteral("File › New › New Project"), plain, start, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N),
            {QStringLiteral("File"), QStringLiteral("New"), QStringLiteral("New Project")}, {}, aProjectWindow, start},
        {QStringLiteral("Create New Project (Return on the focused action)"), plain, start, QKeySequence(Qt::Key_Return), {}, {},
            aProjectWindow, start},
        {QStringLiteral("Create New Project (Space on the focused action)"), plain, start, QKeySequence(Qt::Key_Space), {}, {},
            aProjectWindow, start},
        {QStringLiteral("Tutorials & Documentation... (Return)"), plain,
            [this] {
                // The common start first, then the focus moved to the button under test, since the
                // common start ends on another button.
                backToWelcome();
                welcome->documentationButton()->setFocus(Qt::TabFocusReason);
                // Pages opened by earlier rows are dropped, so a page found by the check came from
                // this row's Return.
                browser.pages.clear();
            },
            QKeySequence(Qt::Key_Return), {}, {}, [this] { return browser.pages.isEmpty() ? QStringLiteral("no page opened") : QString(); },
            start},
        {QStringLiteral("Join our Slack Community (disabled: this build names no community)"), plain, start, {}, {}, {},
            [this] { return welcome->slackLinkButton()->isEnabled() ? QStringLiteral("a link to nowhere is enabled") : QString(); }, start},
        {QStringLiteral("Settings…"), plain, start, QKeySequence(Qt::CTRL | Qt::Key_Comma),
            {QStringLiteral("Vorn Trevani"), QStringLiteral("Settings\u2026")}, {},
            [] { return visibleTopLevel<SettingsWindow>() ? QString() : QStringLiteral("no settings window"); }, start},
        {QStringLiteral("Window › Welcome to Vorn Trevani (already shown: still one)"), plain, start, {},
            {QStringLiteral("Window"), QStringLiteral("Welcome to Vorn Trevani")}, {},
            [this] {
                // Counts across the top-level widgets instead of looking at the member, because a
                // second welcome window would be a different object. Casts that fail and hidden
                // windows add 0.
                int shown = 0;
                for (QWidget* each : QApplication::topLevelWidgets())
                    shown += qobject_cast<WelcomeWindow*>(each) && each->isVisible() ? 1 : 0;
                // One window that is not active fails as well, so the text "1 welcome windows"
                // means that the entry did not bring it to the front.
                return shown == 1 && welcome->isActiveWindow() ? QString() : QStringLiteral("%1 welcome windows").arg(shown);
            },
            start},
        {QStringLiteral("recent projects: Return opens the chosen project"), QStringLiteral("a project opened before, its row chosen in the list"),
            onTheRecentProject, QKeySequence(Qt::Key_Return), {}, {},
            [this, project] {
                // QFileInfo compares which file is meant, so two spellings of the same path still
                // count as equal where plain strings would differ.
                const auto& documents = application->appController().documents();
                if (documents.size() != 1 || QFileInfo(documents.front()->fileName()) != QFileInfo(project))
                    return QStringLiteral("the project is not open");
                // Opening a project must also hide the welcome window, so an open document alone
                // does not pass the row.
                return welcome->isVisible() ? QStringLiteral("the welcome window stays") : QString();
            },
            start},
    };
    // Compared with an empty text instead of tested for emptiness, so that a failure prints the
    // faults themselves.
    EXPECT_EQ(lines(runKeyTable(rows, bar())), "");

    // The Tab chain: the actions and the recent projects, each drawn focused.
    backToWelcome();
    // Taken before the walk moves the focus, so the picture shows the first action focused.
    screenshot(welcome, "1-welcome-focus");
    EXPECT_EQ(lines(sweep::tabChainFaults(welcome)), "");
    // Checks the menu bar's entries for accelerator letters of their own; the bar was asserted to
    // exist at the start of the test.
    EXPECT_EQ(lines(entriesWithoutTheirOwnLetter(*bar())), "");
}

// Every pane of the settings window walked by keys: its Tab chain (each stop
// drawn focused, Shift+Tab the reverse), the pane list's arrows, Ctrl+Tab,
// Ctrl+Shift+Tab, Ctrl+Page Down and Up, the intelligence consent sheet's
// Escape and Return, and Escape closing the window.
TEST_F(ShellWindowsKeys, TheSettingsWindowsPanesByKeys)
{
    // The macro stops the test here when launch() failed, since the lines below use the welcome
    // window without checking it.
    ASSERT_NO_FATAL_FAILURE(launch());
    // The window is opened by its key, not by a call, so the path from the shortcut is covered
    // too.
    press(welcome, Qt::Key_Comma, Qt::ControlModifier);
    // The closures below hold this variable by reference and read it when a row runs, so it must
    // stay in scope, and the window open, until the table is done.
    SettingsWindow* settings = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (settings = visibleTopLevel<SettingsWindow>()); }, timeoutMs));
    settings->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(settings, timeoutMs));
    const QString shown = QStringLiteral("the settings window with the keyboard on its pane list");
    // Returns a closure for a row's start step. The pane is captured by value, because the outer
    // call has long returned when the row runs, while settings refers to the test's own local.
    const auto onPane = [&](SettingsWindow::Pane pane) {
        return [&settings, pane] {
            settings->activateWindow();
            (void)QTest::qWaitForWindowActive(settings, 10000);
            // The pane is chosen by call, so that a row tests its own key and does not depend on
            // the navigation of the rows before it.
            settings->selectPane(pane);
            // The pane's number serves as the index of its toolbar action, so the toolbar's
            // actions must stand in the order of SettingsWindow::Pane. A pane added at different
            // places in the two would put the keyboard on the wrong button.
            settings->toolBar()->widgetForAction(settings->toolBar()->actions().at(int(pane)))->setFocus(Qt::TabFocusReason);
            settle();
        };
    };
    // The matching check as a closure: for example, Right from General must end on External
    // Accounts.
    const auto showsPane = [&](SettingsWindow::Pane pane) {
        return [&settings, pane] { return settings->currentPane() == pane ? QString() : QStringLiteral("another pane shows"); };
    };
    using Pane = SettingsWindow::Pane;
    // Fetches the checkbox anew at each call. The static_cast is not checked at run time, so the
    // pane registered as intelligence must be an IntelligenceSettingsPane.
    const auto enableBox = [&settings] {
        return static_cast<IntelligenceSettingsPane*>(settings->pane(Pane::intelligence))->enableCheckbox();
    };
    // Space on "Enable intelligence features": the consent sheet, with the keyboard.
    const QString consenting = QStringLiteral("the consent sheet over the Intelligence pane, shown by Space on Enable intelligence features");
    // Expects the features to be off: Space toggles the box, and only switching on leads to the
    // consent sheet. The switchOff step after each consent row keeps that true for the next.
    const auto askConsent = [&settings, onPane, enableBox] {
        onPane(Pane::intelligence)();
        enableBox()->setFocus(Qt::TabFocusReason);
        settle();
        pressKeys(QKeySequence(Qt::Key_Space));
        // A visible sheet is not enough; the keyboard must be inside it. Otherwise the row's
        // Escape or Return could land in the settings window behind.
        processEventsUntil(
            [] {
                IntelligenceConsentSheet* sheet = IntelligenceActivationGate::presented();
                return sheet && sheet->isVisible() && keyboard() && sheet->isAncestorOf(keyboard());
            },
            10000);
        settle();
    };
    // Builds the check for either answer. The sheet must be gone first; after that, the box must
    // match the wanted state.
    const auto consentAnswered = [enableBox](bool enabled) {
        return [enableBox, enabled] {
            if (IntelligenceConsentSheet* sheet = IntelligenceActivationGate::presented(); sheet && sheet->isVisible())
                return QStringLiteral("the consent sheet stays");
            // The text names the state found, the opposite of the one wanted:
            // consentAnswered(true) with the box unchecked reports "is off".
            return enableBox()->isChecked() == enabled ? QString()
                                                       : QStringLiteral("Enable intelligence features is %1").arg(enabled ? u"off" : u"on");
        };
    };
    // The features off again, as the box's Space switches them off.
    const auto switchOff = [&settings, onPane, enableBox] {
        // A sheet that the row's key failed to close would keep the keyboard from the checkbox, so
        // it is rejected before anything else.
        if (IntelligenceConsentSheet* sheet = IntelligenceActivationGate::presented(); sheet && sheet->isVisible())
            sheet->reject();
        settle();
        onPane(Pane::intelligence)();
        // Space goes out only when the box is on. After the Escape row it is already off, and a
        // press would ask for consent again.
        if (enableBox()->isChecked()) {
            enableBox()->setFocus(Qt::TabFocusReason);
            pressKeys(QKeySequence(Qt::Key_Space));
            settle();
        }
    };
    // The panes in the list's order: General, External Accounts, Editor, Intelligence.
    std::vector<KeyRow> rows{
        {QStringLiteral("pane list: Right to the next pane"), shown, onPane(Pane::general), QKeySequence(Qt::Key_Right), {}, {},
            showsPane(Pane::externalAccounts), {}},
        {QStringLiteral("pane list: Left to the previous pane"), shown, onPane(Pane::editor), QKeySequence(Qt::Key_Left), {}, {},
            showsPane(Pane::externalAccounts), {}},
        {QStringLiteral("pane list: End to the last pane"), shown, onPane(Pane::general), QKeySequence(Qt::Key_End), {}, {},
            showsPane(Pane::intelligence), {}},
        {QStringLiteral("pane list: Home to the first pane"), shown, onPane(Pane::intelligence), QKeySequence(Qt::Key_Home), {}, {},
            showsPane(Pane::general), {}},
        {QStringLiteral("Ctrl+Tab: the next pane"), shown, onPane(Pane::general), QKeySequence(Qt::CTRL | Qt::Key_Tab), {}, {},
            showsPane(Pane::externalAccounts), {}},
        {QStringLiteral("Ctrl+Shift+Tab: the previous pane"), shown, onPane(Pane::externalAccounts),
            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), {}, {}, showsPane(Pane::general), {}},
        {QStringLiteral("Ctrl+Page Down: the next pane"), shown, onPane(Pane::externalAccounts), QKeySequence(Qt::CTRL | Qt::Key_PageDown),
            {}, {}, showsPane(Pane::editor), {}},
        {QStringLiteral("Ctrl+Page Up: the previous pane"), shown, onPane(Pane::editor), QKeySequence(Qt::CTRL | Qt::Key_PageUp), {}, {},
            showsPane(Pane::externalAccounts), {}},
        {QStringLiteral("consent: Escape is Cancel (the features stay off)"), consenting, askConsent, QKeySequence(Qt::Key_Escape), {}, {},
            consentAnswered(false), switchOff},
        {QStringLiteral("consent: Return is Enable (the features on)"), consenting, askConsent, QKeySequence(Qt::Key_Return), {}, {},
            consentAnswered(true), switchOff},
    };
    // No row here has a menu path, so no menu bar is passed.
    EXPECT_EQ(lines(runKeyTable(rows, nullptr)), "");

    // External Accounts comes last, out of the list's order, so that it is the pane on screen for
    // the screenshot after the loop.
    for (const Pane pane : {Pane::general, Pane::editor, Pane::intelligence, Pane::externalAccounts}) {
        SCOPED_TRACE(int(pane));
        // The first call makes the closure and the second runs it, so the walk starts from the
        // pane's own toolbar button.
        onPane(pane)();
        EXPECT_EQ(lines(sweep::tabChainFaults(settings)), "") << "pane " << int(pane);
    }
    screenshot(settings, "2-settings-accounts");
    // Stays at the end because Escape closes the window that the steps above need.
    EXPECT_EQ(escapeLeavesOpen(settings), QString());
}

// The windows of a user who is not signed in, over the loopback fake of the
// maker's backend, whose answers come in the order the rows ask: the code
// mailed, (in the keys' table, a wrong code refused when typed and again at
// Return,) the code's link, the session; then a feedback entry refused (403)
// and taken when sent again.
class SignedOutWindowsKeys : public ShellWindowsKeys {
protected:
    // Runs before the application is built, so that the backend addresses are in place when it
    // starts. The fixture's own https handler is set first, then files are sent to the same fake
    // browser, where the attachment previews arrive.
    void setUpBeforeApplication() override
    {
        ShellWindowsKeys::setUpBeforeApplication();
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &browser, "openUrl");
        QStringList answers{QStringLiteral(R"(200:{"result":{}})")};
        // The answers are handed out in order, so the two refusals are queued just for the test
        // that types a wrong code. In the Tab-chain test they would meet the right code instead,
        // and the sign-in would stop. The comparison is with the test's name, so renaming the test
        // means changing this text too.
        if (std::string_view(testing::UnitTest::GetInstance()->current_test_info()->name()) == "OnboardingSignInAndFeedbackByKeys")
            answers << QStringLiteral(R"(400:{"error":{"message":"The code is wrong."}})")
                    << QStringLiteral(R"(400:{"error":{"message":"The code has expired."}})");
        // One accepted code takes two answers: first the link, then the session. The session's two
        // raw literals have no << between them, so they join into a single answer.
        answers << QStringLiteral(R"(200:{"result":{"link":"https://auth.example/l?oob=1"}})")
                << QStringLiteral(R"(200:{"result":{"user":{"id":"u-1","email":"ada@example.com","displayName":"Ada Lovelace"},)"
                                  R"("idToken":"tok","refreshToken":"ref"}})")
                << QStringLiteral(R"(403:{"error":"forbidden"})") << QStringLiteral(R"(200:{"feedbackId":"f2","uploadURLs":[]})");
        // Holds seven answers in the keys test and five in the Tab-chain test. An extra request
        // anywhere shifts all later answers by one.
        server = std::make_unique<FakeHttpServer>(answers);
        // The address is read from the server below, so it must be listening by now. On failure
        // the method returns with the variables unset.
        ASSERT_TRUE(server->isListening());
        setVariable("API_BASE_URL", server->url(QStringLiteral("/api")).toString());
        setVariable("AUTH_BASE_URL", server->url(QStringLiteral("/auth")).toString());
    }
    // Undoes the setup in reverse: the file handler first, then the base's https handler.
    void tearDownAfterApplication() override
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        ShellWindowsKeys::tearDownAfterApplication();
    }

    // Whether the backend heard `path` (as the `nth` such request, counting from 1).
    bool heard(const QString& path, int nth = 1) const
    {
        // Counts from the server's start, not from the current row. A second code check is
        // therefore asked for as nth 2, the first being the one sent by the typed digits.
        int seen = 0;
        for (const auto& request : server->requests())
            seen += request.path == path ? 1 : 0;
        return seen >= nth;
    }
    // Accepts null and does nothing for a window that is already active, so callers can pass a
    // pointer without checking it first.
    static void activated(QWidget* window)
    {
        if (window && !window->isActiveWindow()) {
            window->activateWindow();
            (void)QTest::qWaitForWindowActive(window, 10000);
        }
    }
    // Looks the view up at each call, because the account window disappears when the sign-in
    // finishes; null means that no account window is visible.
    static LoginView* login()
    {
        auto* account = visibleTopLevel<AccountWindow>();
        return account ? account->loginView() : nullptr;
    }
    // Signed in (the code's six digits typed finish it), a project window,
    // its feedback form shown with `message` typed, the keyboard in it.
    void inTheFeedbackForm(const QString& message)
    {
        // Each stage runs only if it is still needed, so the method works from the mailed code as
        // well as from an open form. The code field must be empty here: digits typed after a
        // remaining 999999 would not make the right code, and the stage is then skipped.
        if (LoginView* account = login(); account && account->step() == LoginStep::checkEmail && account->codeField()->text().isEmpty()) {
            activated(account->window());
            account->codeField()->setFocus(Qt::OtherFocusReason);
            // No Return follows, since the sixth digit sends the code by itself; the welcome
            // window appearing shows that the sign-in went through.
            type(account->codeField(), QStringLiteral("123456"));
            processEventsUntil([] { return visibleTopLevel<WelcomeWindow>() != nullptr; }, timeoutMs);
        }
        if (!projectWindow) {
            auto* shown = visibleTopLevel<WelcomeWindow>();
            activated(shown);
            // The project is made through the welcome window's shortcut, so that window has to be
            // active first.
            pressKeys(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N));
            processEventsUntil([&] { return (projectWindow = visibleTopLevel<QMainWindow>()) && projectWindow->isActiveWindow(); }, timeoutMs);
        }
        if (!projectWindow)
            return;
        // A form that exists but is hidden counts as closed and is opened again from the toolbar.
        if (!form || !form->isVisible()) {
            activated(projectWindow);
            // The button is found by its accessible name, so a change to that name leaves the form
            // unopened. Hidden and disabled buttons are passed over.
            for (QToolButton* button : projectWindow->findChildren<QToolButton*>())
                if (button->isVisible() && button->isEnabled() && button->accessibleName() == QStringLiteral("Feedback"))
                    button->click();
            processEventsUntil([&] { return (form = visibleTopLevel<FeedbackPopover>()) != nullptr; }, timeoutMs);
        }
        if (!form)
            return;
        activated(form);
        form->messageEdit()->setFocus(Qt::OtherFocusReason);
        // Selecting first makes the typed message replace the old one: "The grid froze" and its
        // new line give way to "With notes" without being joined to it.
        form->messageEdit()->selectAll();
        type(form->messageEdit(), message);
        settle();
    }
    // Two attachments in the form, the first chosen, the list with the keyboard.
    void onTheAttachments()
    {
        // Reaches the form first; if that fails, form is null and the row's check reports it.
        inTheFeedbackForm(QStringLiteral("With notes"));
        if (!form)
            return;
        FeedbackAttachmentList* list = form->attachmentList();
        // Files are added only to an empty list. The second attachment row finds the two from the
        // first still there, and adding again would make four and miss the count below.
        if (list->attachments().isEmpty())
            list->addFiles({writeTestFile(home, QStringLiteral("notes.txt"), "notes"), writeTestFile(home, QStringLiteral("log.txt"), "log")});
        // The rows may appear later than the call that adds them, and index(0, 0) is valid only
        // once they are there.
        processEventsUntil([&] { return list->listView()->isVisible() && list->listView()->model()->rowCount() == 2; }, timeoutMs);
        // Chosen explicitly, because an earlier key may have moved the selection; Down must start
        // from row 0 to end on row 1.
        list->listView()->setCurrentIndex(list->listView()->model()->index(0, 0));
        list->listView()->setFocus(Qt::TabFocusReason);
        // Drops earlier previews, so the last document seen by the check was opened by this row's
        // Space.
        browser.documents.clear();
        settle();
    }

    // Belongs to the fixture and so outlives TearDown, which lets it answer requests made while
    // the application closes.
    std::unique_ptr<FakeHttpServer> server;
    // Both window pointers turn null if Qt destroys the window, which inTheFeedbackForm() reads as
    // "open it again".
    QPointer<QMainWindow> projectWindow;
    QPointer<FeedbackPopover> form;
};

// Onboarding's Continue, the address and the code, the feedback form's
// message, attachments, Submit and Retry, each by its key.
TEST_F(SignedOutWindowsKeys, OnboardingSignInAndFeedbackByKeys)
{
    application->launch({});
    OnboardingWindow* onboarding = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (onboarding = visibleTopLevel<OnboardingWindow>()); }, timeoutMs)) << "no onboarding window";
    // Onboarding's Continue takes no keyboard, so no control of the window
    // has it and the table (which starts from the control with the
    // keyboard) cannot hold its row: Return goes to the active window, as
    // the window system delivers it.
    onboarding->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(onboarding, timeoutMs));
    EXPECT_EQ(keyboard(), nullptr) << named(keyboard()).toStdString() << " has the keyboard in onboarding";
    // Return may destroy the onboarding window while the wait is running. The guarded pointer lets
    // the wait tell destroyed from hidden without touching a dead object.
    const QPointer<OnboardingWindow> first(onboarding);
    press(onboarding, Qt::Key_Return);
    // Three things must hold together: onboarding gone, the account window shown, and the keyboard
    // in the address field. An EXPECT lets the table run even after a failure, so its faults are
    // reported as well.
    EXPECT_TRUE(processEventsUntil([&] { return (!first || !first->isVisible()) && login() && keyboard() == login()->emailField(); }, timeoutMs))
        << "Return in onboarding: the account window with the address field's keyboard (" << named(keyboard()).toStdString() << " has it)";
    // A start step returns nothing, so the refused-code row leaves its trouble here for its check
    // to report. It is captured by reference and must outlive the run of the table.
    QString codeNotReady;
    std::vector<KeyRow> rows{
        {QStringLiteral("sign-in: Return in the address mails the code"), QStringLiteral("the account window, an address typed"),
            [] {
                LoginView* account = login();
                if (!account)
                    return;
                activated(account->window());
                account->emailField()->setFocus(Qt::OtherFocusReason);
                // Any address already in the field is replaced by the typed one.
                account->emailField()->selectAll();
                type(account->emailField(), QStringLiteral("ada@example.com"));
                settle();
            },
            QKeySequence(Qt::Key_Return), {}, {},
            [this] {
                // Asks for the window's step and for the request itself, so neither a step shown
                // without mail nor a request without the step passes.
                LoginView* account = login();
                if (!account || account->step() != LoginStep::checkEmail || !heard(QStringLiteral("/api/sendCodeEmail")))
                    return QStringLiteral("no code was mailed");
                return keyboard() == account->codeField() ? QString() : QStringLiteral("%1 has the keyboard").arg(named(keyboard()));
            },
            {}},
        {QStringLiteral("sign-in: Return in the code field after a refused code checks it again"),
            QStringLiteral("the code mailed, 999999 typed and refused (\"The code is wrong.\"), the code field with the keyboard"),
            [&codeNotReady] {
                LoginView* account = login();
                if (!account) {
                    codeNotReady = QStringLiteral("no account window");
                    return;
                }
                activated(account->window());
                account->codeField()->setFocus(Qt::OtherFocusReason);
                // The sixth digit asks the backend at once.
                type(account->codeField(), QStringLiteral("999999"));
                // Waits for the first refusal to be shown. A Return pressed while the check was
                // still loading would not prove that the code can be sent again.
                processEventsUntil([&] { return !account->isLoading() && !account->errorMessage().isEmpty(); }, timeoutMs);
                if (account->errorMessage() != u"The code is wrong.")
                    codeNotReady = QStringLiteral("the typed code shows \"%1\"").arg(account->errorMessage());
                else if (keyboard() != account->codeField())
                    codeNotReady = QStringLiteral("after the refusal %1 has the keyboard").arg(named(keyboard()));
            },
            QKeySequence(Qt::Key_Return), {}, {},
            [this, &codeNotReady] {
                // Reported before the rest, so that a failed preparation is not blamed on the
                // Return key.
                if (!codeNotReady.isEmpty())
                    return codeNotReady;
                LoginView* account = login();
                if (!account)
                    return QStringLiteral("the account window went");
                // The first request came from the sixth digit and the second from Return, hence
                // the 2.
                if (!heard(QStringLiteral("/api/loginWithCode"), 2))
                    return QStringLiteral("the code was not sent again");
                // The two refusals carry different texts on purpose of this check: "expired" can
                // come only from the second answer, while a leftover "wrong" shows that the first
                // is still displayed.
                if (account->isLoading() || account->errorMessage() != u"The code has expired.")
                    return QStringLiteral("the window shows \"%1\"").arg(account->isLoading() ? account->loadingMessage() : account->errorMessage());
                // The refused code must stay in the field, so that it can be corrected instead of
                // typed anew.
                if (account->codeField()->text() != u"999999")
                    return QStringLiteral("the code field holds \"%1\"").arg(account->codeField()->text());
                return keyboard() == account->codeField() ? QString() : QStringLiteral("%1 has the keyboard").arg(named(keyboard()));
            },
            [] {
                // The wrong code cleared as a person clears it, for the right one.
                if (LoginView* account = login()) {
                    activated(account->window());
                    account->codeField()->setFocus(Qt::OtherFocusReason);
                    // Leaves the field empty, which inTheFeedbackForm() requires before it types
                    // the right code in the next row.
                    account->codeField()->selectAll();
                    pressKeys(QKeySequence(Qt::Key_Backspace));
                }
            }},
        {QStringLiteral("feedback: Return in the message starts a new line"), QStringLiteral("the feedback form, \"The grid froze\" typed"),
            [this] { inTheFeedbackForm(QStringLiteral("The grid froze")); }, QKeySequence(Qt::Key_Return), {}, {},
            [this] {
                if (!form || !form->isVisible())
                    return QStringLiteral("the form went");
                // Works because no row before this one submits; the requests are counted over the
                // whole test, so the row has to stay ahead of the Ctrl+Return row.
                if (heard(QStringLiteral("/api/submit-feedback")))
                    return QStringLiteral("the entry was sent");
                const QString text = form->messageEdit()->toPlainText();
                return text == u"The grid froze\n" ? QString() : QStringLiteral("the message holds \"%1\"").arg(text);
            },
            {}},
        {QStringLiteral("attachments: Space previews the chosen one"), QStringLiteral("two attachments, notes.txt chosen, the list with the keyboard"),
            [this] { onTheAttachments(); }, QKeySequence(Qt::Key_Space), {}, {},
            [this] {
                return !browser.documents.isEmpty() && browser.documents.last().fileName() == u"notes.txt" ? QString()
                                                                                                              : QStringLiteral("no preview of notes.txt");
            },
            {}},
        {QStringLiteral("attachments: Down chooses the next"), QStringLiteral("two attachments, notes.txt chosen, the list with the keyboard"),
            [this] { onTheAttachments(); }, QKeySequence(Qt::Key_Down), {}, {},
            [this] {
                QListView* list = form ? form->attachmentList()->listView() : nullptr;
                if (!list)
                    return QStringLiteral("the form went");
                // Exactly one selected row is wanted, so a Down that extends the selection to both
                // files fails, as does one that stays on row 0.
                const QModelIndexList chosen = list->selectionModel()->selectedIndexes();
                return chosen.size() == 1 && chosen.front().row() == 1 && keyboard() == list ? QString() : QStringLiteral("log.txt is not chosen");
            },
            [this] {
                // The entry goes without them: the backend is asked for no upload.
                if (form)
                    while (!form->attachmentList()->attachments().isEmpty())
                        form->attachmentList()->removeAt(0);
                settle();
            }},
        {QStringLiteral("feedback: Ctrl+Return submits"), QStringLiteral("the feedback form, \"Please add maps\" typed"),
            [this] { inTheFeedbackForm(QStringLiteral("Please add maps")); }, QKeySequence(Qt::CTRL | Qt::Key_Return), {}, {},
            [this] {
                // One request is enough here; the answer waiting for it is the 403, so the form
                // must stay open.
                if (!heard(QStringLiteral("/api/submit-feedback")))
                    return QStringLiteral("nothing was sent");
                // The backend refuses it: the form shows why, with Retry.
                return form && form->isVisible() && form->retryButton()->isVisible() ? QString() : QStringLiteral("no Retry shows");
            },
            {}},
        {QStringLiteral("feedback refused: Return is Retry"), QStringLiteral("the form saying the entry was refused, with the keyboard"),
            [this] {
                // Shown again by itself below the toolbar's item: the window
                // system gives it the keyboard as a window manager does
                // (here, none: from the project window to it).
                if (form && !form->isActiveWindow()) {
                    // Activating the project window first makes the following activation a real
                    // change from one window to the other.
                    activated(projectWindow);
                    activated(form);
                }
                settle();
            },
            QKeySequence(Qt::Key_Return), {}, {},
            [this] {
                // Counts the refused entry as the first request, so Retry has to produce the
                // second.
                if (!heard(QStringLiteral("/api/submit-feedback"), 2))
                    return QStringLiteral("nothing was sent again");
                // Success is a form that has finished sending and hidden itself while its object
                // still exists.
                return form && !form->isSending() && !form->isVisible() ? QString() : QStringLiteral("the form stays");
            },
            {}},
    };
    // The rows must run in the order written: the code is mailed, refused twice, cleared, then
    // accepted on the way to the feedback form, in step with the queued answers.
    EXPECT_EQ(lines(runKeyTable(rows, nullptr)), "");
}

// The sign-in window at each of its steps and the feedback form, reached
// as a person reaches them (Return in onboarding, the address mailed, the
// code typed, a new project's Feedback item): Tab walks every control each
// shows, each stop visibly focused, Shift+Tab the reverse; Escape closes the
// form. The main buttons of the sign-in take no keyboard: Return in its
// fields presses them.
TEST_F(SignedOutWindowsKeys, TheSignInAndFeedbackTabChains)
{
    application->launch({});
    OnboardingWindow* onboarding = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (onboarding = visibleTopLevel<OnboardingWindow>()); }, timeoutMs)) << "no onboarding window";
    activated(onboarding);
    press(onboarding, Qt::Key_Return);
    ASSERT_TRUE(processEventsUntil([&] { return login() && keyboard() == login()->emailField(); }, timeoutMs)) << "no account window";
    // One window of the walk: how to reach it, which controls Tab may pass by, and whether Escape
    // must close it.
    struct Walked {
        QString name;
        // Reaches the window from the row before; answers it (none: not reached).
        std::function<QWidget*()> reach;
        // A function and not a ready value, because the controls it names exist only after reach
        // has run.
        std::function<TabChainRules()> rules;
        bool escapeCloses = false;
    };
    // The main buttons are pressed by Return in the field they follow.
    const auto signInRules = [] {
        // Fills the list of controls that the walk must not report as missed. With no account
        // window the rules stay empty.
        TabChainRules rules;
        if (LoginView* account = login())
            rules.reachedOtherwise = {account->sendButton(), account->verifyButton()};
        return rules;
    };
    // Each entry starts from where the one before ended, so the order is part of the test.
    const std::vector<Walked> windows{
        {QStringLiteral("sign-in, the address"), [] { return login() ? login()->window() : nullptr; }, signInRules},
        {QStringLiteral("sign-in, the code mailed"),
            [this]() -> QWidget* {
                // Used without a null check: the loop stops at the first window it cannot reach,
                // so the account window was there for the entry before.
                LoginView* account = login();
                account->emailField()->setFocus(Qt::OtherFocusReason);
                type(account->emailField(), QStringLiteral("ada@example.com"));
                press(account->emailField(), Qt::Key_Return);
                // The steps slide under a picture of them: the walk reads the step itself.
                processEventsUntil([&] {
                    // Waits for the step, the keyboard and the end of the slide, since a walk
                    // begun during the slide would meet the picture laid over the controls.
                    return account->step() == LoginStep::checkEmail && keyboard() == account->codeField()
                        && !account->findChild<QWidget*>(QStringLiteral("stepSlide"));
                }, timeoutMs);
                return keyboard() == account->codeField() ? account->window() : nullptr;
            },
            signInRules},
        {QStringLiteral("the feedback form"),
            [this]() -> QWidget* {
                // Types the right code and makes a project on the way, which uses up the link and
                // session answers.
                inTheFeedbackForm(QStringLiteral("The grid froze"));
                return form && form->isVisible() ? form.data() : nullptr;
            },
            [] {
                // The category is one stop, as a radio group: the arrows
                // reach its other segments (checked below).
                TabChainRules rules;
                // Segments without Tab focus are listed as reached otherwise; the one that has it
                // remains a required stop.
                for (ScopeSegmentedControl* control : visibleTopLevel<FeedbackPopover>()->findChildren<ScopeSegmentedControl*>())
                    for (QPushButton* segment : control->buttons())
                        if (!(segment->focusPolicy() & Qt::TabFocus))
                            rules.reachedOtherwise << segment;
                return rules;
            },
            true},
    };
    // Faults are gathered over the windows and compared once at the end, so one fault does not
    // hide the others.
    QStringList faults;
    for (const Walked& each : windows) {
        QWidget* shown = each.reach();
        // The keyboard must be in the window just reached, not merely somewhere, or the walk would
        // start in another window.
        if (!shown || !keyboard() || keyboard()->window() != shown->window()) {
            faults << QStringLiteral("%1: not reached with the keyboard (%2 has it)").arg(each.name, named(keyboard()));
            // Ends the loop instead of skipping on, because the windows after this one are reached
            // through it.
            break;
        }
        // The entry's position comes from its address inside the vector, which needs the loop
        // variable to be a reference. The feedback form, third in the list, is saved as
        // 3-tab-chain-2.
        screenshot(shown, qPrintable(QStringLiteral("3-tab-chain-%1").arg(&each - windows.data())));
        for (const QString& fault : sweep::tabChainFaults(shown->window(), each.rules ? each.rules() : TabChainRules{}))
            faults << QStringLiteral("%1: %2").arg(each.name, fault);
        for (ScopeSegmentedControl* control : shown->findChildren<ScopeSegmentedControl*>()) {
            const std::vector<QPushButton*>& segments = control->buttons();
            // Finds the segment where Tab enters the group; the arrow check has to start from a
            // segment that can take the keyboard this way.
            const auto landing = std::find_if(segments.begin(), segments.end(), [](QPushButton* segment) { return segment->focusPolicy() & Qt::TabFocus; });
            if (landing == segments.end()) {
                faults << QStringLiteral("%1: Tab reaches no segment of %2").arg(each.name, named(control));
                continue;
            }
            (*landing)->setFocus(Qt::TabFocusReason);
            settle();
            // Right runs to the last segment, then Left runs back to the first from there. A group
            // of n segments takes n - 1 presses each way: with three, two Rights and then two
            // Lefts.
            for (const auto& [arrow, wanted] : {std::pair{Qt::Key_Right, segments.back()}, std::pair{Qt::Key_Left, segments.front()}}) {
                for (size_t presses = 1; presses < segments.size(); ++presses)
                    pressKeys(QKeySequence(arrow));
                settle();
                if (keyboard() != wanted)
                    faults << QStringLiteral("%1: the arrows do not reach %2 (%3 has the keyboard)").arg(each.name, named(wanted), named(keyboard()));
            }
        }
        // Done after the walk and the arrows, since it closes the window they need.
        if (each.escapeCloses)
            if (const QString open = escapeLeavesOpen(shown->window()); !open.isEmpty())
                faults << QStringLiteral("%1: %2").arg(each.name, open);
    }
    EXPECT_EQ(lines(faults), "");
}

} // namespace
} // namespace vorn
