// The menu bars: their menus, which items are enabled as the user works,
// shortcuts that never run a disabled command, and the Edit menu's undo.

#include "ShellViewsTestSupport.h"
#include "VornTrevani/Shell/ProductLinks.h"

#include "VornTrevani/Document/DocumentItemsManager.h"
#include "VornTrevani/Platform/ObservableUndoManager.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"
#include "VornTrevani/WindowViews/DocumentWindowController.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

using namespace vorn;
using namespace vorn::test;

namespace {

// Flattens a menu or a whole bar into strings so that one comparison checks order, count and
// separators together. A separator becomes "-", and other entries lose their accelerator letter
// first. Only the top level is listed: a submenu contributes its own title, not its items.
QStringList titles(const QList<QAction*>& actions)
{
    QStringList out;
    for (QAction* action : actions)
        out.append(action->isSeparator() ? QStringLiteral("-") : withoutAcceleratorLetter(action->text()));
    return out;
}

// Opens and closes `menu` so that it validates its items, as a person opening it would.
void openMenu(QMenu& menu)
{
    // Qt emits this signal just before a menu is shown. Emitting it by hand runs the connected
    // validation without a pop-up window. The enabled states then date from this call, so the
    // tests call it again after changing a project, a selection or a text field.
    emit menu.aboutToShow();
}

} // namespace

TEST_F(ShellViewsTest, TheStandardBarHasNineMenusAndTheOnboardingBarThree)
{
    QWidget window;
    QMenuBar* standard = menus->makeStandardMenuBar(&window);
    // The first title depends on the display name the test program runs under, so the expectation
    // is worked out the same way, with "App" for an empty name. The other eight titles are fixed.
    EXPECT_EQ(titles(standard->actions()), (QStringList{QGuiApplication::applicationDisplayName().isEmpty() ? "App" : QGuiApplication::applicationDisplayName(),
                                               "File", "Edit", "View", "Frame", "Column", "Visualize", "Window", "Help"}));
    QWidget other;
    QMenuBar* onboarding = menus->makeOnboardingMenuBar(&other);
    // A fatal check: with a different number of menus the test ends here, before any of them is
    // looked up and dereferenced.
    ASSERT_EQ(onboarding->actions().size(), 3);
    EXPECT_EQ(titles(menuOf(*onboarding, "File")->actions()), QStringList{"Close"});
    EXPECT_NE(menuOf(*onboarding, "Edit"), menuOf(*standard, "Edit")) << "no menu is shared between bars";

    // A window without a project (this one) has no tab to close: Ctrl+W's
    // entry closes the window and says so.
    EXPECT_EQ(titles(menuOf(*standard, "File")->actions()),
        (QStringList{"New", "Open...", "Open Quickly...", "-", "Close Window", "Close Project", "Save", "Save As...", "Rename...",
            "Move To...", "Revert To", "-", "Go to Column...", "Jump to Row...", "Lightning Filter\u2026", "-", "Import File...",
            "Export..."}));
    EXPECT_EQ(titles(menuOf(*standard, "Edit")->actions()),
        (QStringList{"Undo", "Redo", "-", "Cut", "Copy", "Paste", "Delete", "Select All", "-", "Duplicate", "-", "Find"}));
    QMenu* file = menuOf(*standard, "File");
    // "New Project" and, further down, "Hide Find Banner" are absent from the top-level titles
    // checked above, so item() has to find them inside a submenu.
    EXPECT_EQ(item(*file, "New Project")->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N));
    EXPECT_EQ(item(*file, "Lightning Filter\u2026")->shortcut(), QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_F));
    EXPECT_EQ(item(*menuOf(*standard, "Edit"), "Hide Find Banner")->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F));
    EXPECT_EQ(item(*file, "Export...")->objectName(), QStringLiteral("FileMenuExportFileMenuButton"));
}

// Visualize: New Chart (Ctrl+Shift+B) and Profile... (Ctrl+P).
TEST_F(ShellViewsTest, TheVisualizeMenuHoldsNewChartAndProfileWithTheirKeys)
{
    QWidget window;
    QMenuBar* standard = menus->makeStandardMenuBar(&window);
    QMenu& visualize = *menuOf(*standard, "Visualize");
    EXPECT_EQ(titles(visualize.actions()), (QStringList{"New Chart", "Profile..."}));
    EXPECT_EQ(item(visualize, "New Chart")->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_B));
    EXPECT_EQ(item(visualize, "Profile...")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
}

// Help opens the application's online documentation.
TEST_F(ShellViewsTest, TheHelpMenusFirstItemOpensTheDocumentation)
{
    QWidget window;
    QMenuBar* standard = menus->makeStandardMenuBar(&window);
    QMenu& help = *menuOf(*standard, "Help");
    openMenu(help);
    QAction* first = help.actions().front();
    EXPECT_TRUE(withoutAcceleratorLetter(first->text()).endsWith(QStringLiteral(" Help")));
    ASSERT_TRUE(first->isEnabled());
    first->trigger();
    EXPECT_EQ(openedURLs, QList<QUrl>{documentationURL()});
}

// The standard commands answer the desktop's own keys; where the desktop
// names none for a command, the command keeps the one it always had.
TEST_F(ShellViewsTest, StandardCommandsTakeTheDesktopsKeysAndKeepTheirOwnWhereItHasNone)
{
    QWidget window;
    QMenuBar* bar = menus->makeStandardMenuBar(&window);
    QMenu& file = *menuOf(*bar, "File");
    QMenu& edit = *menuOf(*bar, "Edit");
    QMenu& app = *bar->actions().front()->menu();
    // The expected keys are the desktop's whole list when it has one, otherwise just the command's
    // own key. For Save As with an empty desktop list that gives {Ctrl+Shift+S}; with a list, the
    // own key is not appended to it.
    const auto keysOr = [](QKeySequence::StandardKey command, QKeySequence own) {
        const QList<QKeySequence> desktop = QKeySequence::keyBindings(command);
        return desktop.isEmpty() ? QList<QKeySequence>{own} : desktop;
    };
    // The whole list is compared rather than the first key, so a missing alternative key or a
    // changed order fails as well. Open, Close, Copy and Find have no fallback key in these
    // checks.
    EXPECT_EQ(item(file, "Open...")->shortcuts(), QKeySequence::keyBindings(QKeySequence::Open));
    // Close Tab, read Close Window in a window without a project (this one).
    ASSERT_TRUE(item(file, "Close Window"));
    EXPECT_EQ(item(file, "Close Window")->shortcuts(), QKeySequence::keyBindings(QKeySequence::Close));
    EXPECT_EQ(item(edit, "Copy")->shortcuts(), QKeySequence::keyBindings(QKeySequence::Copy));
    EXPECT_EQ(item(edit, "Find...")->shortcuts(), QKeySequence::keyBindings(QKeySequence::Find));
    EXPECT_EQ(item(file, "Save As...")->shortcuts(), keysOr(QKeySequence::SaveAs, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)));
    EXPECT_EQ(item(app, QStringLiteral("Quit %1").arg(MenuManager::displayName()))->shortcuts(),
        keysOr(QKeySequence::Quit, QKeySequence(Qt::CTRL | Qt::Key_Q)));
    // The desktop's list for Find Next differs from one platform to another, so this asks only
    // that Ctrl+G is among the keys, whatever else is there.
    EXPECT_TRUE(item(edit, "Find Next")->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_G))) << "its key of old stays";
    EXPECT_EQ(item(edit, "Delete")->shortcut(), QKeySequence(Qt::Key_Delete)) << "the entry shows its key";
    // With the widget context Qt fires a shortcut only while a widget the action belongs to has
    // the focus. A window-wide context would take Delete away from a text field being edited.
    EXPECT_EQ(item(edit, "Delete")->shortcutContext(), Qt::WidgetShortcut) << "the focused control's Delete keys stay its own";
}

TEST_F(ShellViewsTest, FileMenuItemsFollowTheProjectAndLaterTargetsStayDisabled)
{
    WelcomeWindow& welcome = *welcomeController->window();
    QMenuBar& bar = *welcome.findChild<QMenuBar*>();
    QMenu& file = *menuOf(bar, "File");
    openMenu(file);
    EXPECT_TRUE(item(file, "New Project")->isEnabled());
    EXPECT_TRUE(item(file, "Open...")->isEnabled());
    EXPECT_FALSE(item(file, "Save")->isEnabled()) << "no project";
    for (const char* later : {"New Source", "Open Quickly...", "Go to Column...", "Lightning Filter\u2026",
             "Import File...", "Export..."})
        EXPECT_FALSE(item(file, later)->isEnabled()) << later;
    EXPECT_FALSE(item(file, "Jump to Row...")->isEnabled()) << "no project";

    // Choosing the item runs the real command, so the project is expected in the controller right
    // after trigger(). The count is asserted before front() is used, which would be undefined on
    // an empty list.
    item(file, "New Project")->trigger();
    ASSERT_EQ(controller->documents().size(), 1u);
    Document& document = *controller->documents().front();
    QMainWindow& window = *shellWindows->windowController(document)->window();
    // The project is made current by hand because this test does not wait for its window to become
    // active. The File items are then validated against this project.
    controller->setCurrentDocument(&document);
    QMenu& projectFile = *menuOf(*window.menuBar(), "File");
    openMenu(projectFile);
    EXPECT_TRUE(item(projectFile, "Save")->isEnabled());
    EXPECT_TRUE(item(projectFile, "Close Project")->isEnabled());
    // Save is enabled for a project that has no file yet, while Revert To needs an earlier saved
    // state to go back to.
    EXPECT_FALSE(item(projectFile, "Revert To")->isEnabled()) << "never saved";
    EXPECT_FALSE(item(projectFile, "Go to Column...")->isEnabled()) << "its panel comes later";
    savePicture(window, "document-window-new-project");
    // Drawn without popping up (the offscreen platform has no pop-ups).
    projectFile.ensurePolished();
    // A menu that was never shown has not been given its size. Polishing applies the style first,
    // so that the size hint used here already counts the styled fonts and margins.
    projectFile.resize(projectFile.sizeHint());
    savePicture(projectFile, "file-menu");
}

TEST_F(ShellViewsTest, AMenuOpenedOverAProjectWindowIsValidatedForThatProjectAndTheTitleMarksChanges)
{
    const QString path = project(QStringLiteral("Sales.vornproj"));
    Document* document = open(path).document;
    ASSERT_NE(document, nullptr);
    QMainWindow& window = *shellWindows->windowController(*document)->window();
    window.activateWindow();
    // Activation comes from the window system through events, so the test waits for it before
    // asking which project is current. Unlike the test above, this one never sets the current
    // project itself.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_EQ(controller->currentDocument(), document);
    // "[*]" is Qt's placeholder for the unsaved mark, and windowTitle() returns it unreplaced. The
    // string therefore stays "Sales[*]" whether or not there are changes, and the mark has to be
    // checked through isWindowModified().
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Sales[*]"));
    EXPECT_FALSE(window.isWindowModified());

    // The long delay keeps an autosave from running during the test. One that ran early would
    // clear the unsaved state that the checks below and the Ctrl+S step depend on.
    document->setAutosaveDelay(60'000);
    document->itemsManager()->addItem({DataFrame::make(document, flowFrame("Stock"), QRectF(0, 0, 10, 10))}, false);
    EXPECT_TRUE(window.isWindowModified()) << "the title shows the unsaved change";

    // The menu pops up as its own window over the project's window.
    QMenu& file = *menuOf(*window.menuBar(), "File");
    // popup() returns at once, where exec() would block until the menu closed. It also emits
    // aboutToShow itself, so no openMenu() is needed before the items are checked.
    file.popup(window.mapToGlobal(QPoint(20, 20)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&file));
    // Focus and activation changes caused by the pop-up may arrive a little late. Handling events
    // for a moment lets them take effect before the current project is compared.
    test::processEventsFor(50);
    EXPECT_EQ(controller->currentDocument(), document) << "a menu over the window leaves its project current";
    for (const char* title : {"Save", "Save As...", "Rename...", "Move To...", "Revert To", "Jump to Row..."})
        EXPECT_TRUE(item(file, title)->isEnabled()) << title;
    // An open pop-up receives the keyboard input, so the menu has to be gone and the window active
    // again before Ctrl+S is sent.
    file.close();

    // The shortcut follows the same rule, and saving clears the mark.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The project was opened from a file, so Save already has a path to write to and no file
    // choice is scripted for it.
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(document->isEdited());
    EXPECT_FALSE(window.isWindowModified());
}

TEST_F(ShellViewsTest, TheWindowMenuListsTheProjectWindowsWithTheActiveOneChecked)
{
    Document* first = controller->newDocument();
    Document* second = controller->newDocument();
    QMainWindow& one = *shellWindows->windowController(*first)->window();
    QMainWindow& two = *shellWindows->windowController(*second)->window();
    EXPECT_NE(one.windowTitle(), two.windowTitle()) << "windows can be told apart";
    // Returns the entries that come after "Bring All to Front", without separators and with a tick
    // added to checked ones. The flag is updated after the append, so "Bring All to Front" itself
    // is left out. A checked "Untitled" followed by "Untitled 2" gives {"Untitled ✓", "Untitled
    // 2"}.
    const auto listed = [](QMenu& menu) {
        QStringList shown;
        bool afterFront = false;
        for (QAction* action : menu.actions()) {
            if (afterFront && !action->isSeparator())
                shown.append(withoutAcceleratorLetter(action->text()) + (action->isChecked() ? QStringLiteral(" \u2713") : QString()));
            afterFront = afterFront || withoutAcceleratorLetter(action->text()) == QStringLiteral("Bring All to Front");
        }
        return shown;
    };

    QMenu& windowMenu = *menuOf(*one.menuBar(), "Window");
    openMenu(windowMenu);
    // The first window's menu ticks its own project although the second was created later. Seen
    // from the second window's menu further down, the tick is on the second project instead.
    EXPECT_EQ(listed(windowMenu), (QStringList{"Untitled \u2713", "Untitled 2"}));
    windowMenu.ensurePolished();
    windowMenu.resize(windowMenu.sizeHint());
    savePicture(windowMenu, "window-menu");

    item(windowMenu, "Untitled 2")->trigger();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&two)) << "choosing a window brings it to the front";

    // Giving the project a file name is enough to change its entry, which shows the base name:
    // "Budget.vornproj" is listed as "Budget".
    second->setFileName(folder.filePath("Budget.vornproj"));
    QMenu& otherMenu = *menuOf(*two.menuBar(), "Window");
    openMenu(otherMenu);
    EXPECT_EQ(listed(otherMenu), (QStringList{"Untitled", "Budget \u2713"})) << "the list follows a Save As";
    // No alert answer is scripted here, because a project without changes is expected to close
    // without a question.
    ASSERT_TRUE(controller->closeDocument(*second));
    // The first window's menu was last validated while two projects were open, so it is validated
    // again before its entries are read.
    openMenu(windowMenu);
    EXPECT_EQ(listed(windowMenu), (QStringList{"Untitled \u2713"}));
}

TEST_F(ShellViewsTest, UndoInTheEditMenuUndoesTheProjectsLastChangeAndShortcutsFollowTheSameRule)
{
    Document* document = controller->newDocument();
    controller->setCurrentDocument(document);
    QMainWindow& window = *shellWindows->windowController(*document)->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QMenu& edit = *menuOf(*window.menuBar(), "Edit");
    openMenu(edit);
    EXPECT_FALSE(item(edit, "Undo")->isEnabled()) << "nothing to undo";

    document->observableUndoManager()->setActionName(QString());
    document->itemsManager()->addItem({DataFrame::make(document, flowFrame("Orders"), QRectF(0, 0, 10, 10))}, false);
    // The name is given after the addition so that it labels that change. The next validation puts
    // it behind the verb, which makes the title "Undo Add Frame".
    document->undoManager().setActionName("Add Frame");
    openMenu(edit);
    // The action is taken by position because its title changes with the change to be undone. The
    // pointer is kept and used again below, once the title is different.
    QAction* undo = edit.actions().front();
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_EQ(withoutAcceleratorLetter(undo->text()), QStringLiteral("Undo Add Frame"));
    // QAction::trigger() does nothing on a disabled action, so the empty frame list shows both
    // that Undo was enabled and that it ran.
    undo->trigger();
    EXPECT_TRUE(document->frames().empty());

    // A shortcut runs the same command, and only while it is enabled.
    openMenu(edit);
    EXPECT_FALSE(undo->isEnabled());
    window.activateWindow();
    QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(document->frames().size(), 1u) << "Ctrl+Shift+Z redid the addition";
    // Undo was disabled when the menu was last opened, and no menu has been opened since the redo.
    // This key press works only if the command is validated again for the shortcut, not just when
    // the menu opens.
    QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(document->frames().empty());
    // There is nothing left to undo at this point. The press must also leave the redo step alone,
    // since Ctrl+Y below still has to bring the frame back.
    QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(document->frames().empty()) << "a disabled Undo does nothing";
    QTest::keyClick(&window, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(document->frames().size(), 1u) << "Ctrl+Y redoes too";
}

TEST_F(ShellViewsTest, CreateCheckpointActsOnTheOneSelectedFrameAndBeepsOtherwise)
{
    Document* document = controller->newDocument();
    controller->setCurrentDocument(document);
    QMainWindow& window = *shellWindows->windowController(*document)->window();
    QMenu& frameMenu = *menuOf(*window.menuBar(), "Frame");
    QAction* checkpoint = item(frameMenu, "Create Checkpoint");
    ASSERT_NE(checkpoint, nullptr);
    openMenu(frameMenu);
    EXPECT_FALSE(checkpoint->isEnabled()) << "no frame to act on";

    const auto orders = DataFrame::make(document, flowFrame("Orders"), QRectF(0, 0, 10, 10));
    const auto stock = DataFrame::make(document, flowFrame("Stock"), QRectF(20, 0, 10, 10));
    // Both frames go in with one call. make() alone does not put them in the project; they are
    // added here and then selected by their ids.
    document->itemsManager()->addItem({orders, stock}, false);
    document->updateSelectionManager([&](DocumentSelectionManager& selection) { selection.select({orders->id(), stock->id()}); });
    openMenu(frameMenu);
    // With two frames selected the item is still enabled: validation accepts a selection that the
    // command itself turns down. The rule of exactly one frame is applied when it runs, and the
    // user hears a beep.
    EXPECT_TRUE(checkpoint->isEnabled());
    // The counter is read first and only differences are compared, so beeps from earlier steps do
    // not matter.
    const int before = beeps;
    checkpoint->trigger();
    EXPECT_EQ(beeps, before + 1) << "two frames selected: the command needs exactly one";

    document->updateSelectionManager([&](DocumentSelectionManager& selection) { selection.select({orders->id()}); });
    // The selection changed but the menu was not opened again, so the action is still enabled from
    // before. Success shows as the counter staying at before + 1.
    checkpoint->trigger();
    EXPECT_EQ(beeps, before + 1) << "one frame: its checkpoint is stored";
}

TEST_F(ShellViewsTest, TextFieldsAnswerTheTextCommandsThemselves)
{
    QWidget window;
    QMenuBar* bar = menus->makeStandardMenuBar(&window);
    auto* field = new QLineEdit(&window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    // The text commands go to the control with the focus, so the window is shown and activated
    // first. The field belongs to the window, which deletes it.
    field->setFocus();
    // setText() clears the selection and the field's undo history. That is why Copy starts out
    // disabled, and why the Undo further down can only be for the deletion.
    field->setText("orders");
    QMenu& edit = *menuOf(*bar, "Edit");
    openMenu(edit);
    EXPECT_FALSE(item(edit, "Copy")->isEnabled()) << "nothing selected";
    EXPECT_TRUE(item(edit, "Select All")->isEnabled());
    item(edit, "Select All")->trigger();
    EXPECT_EQ(field->selectedText(), QStringLiteral("orders"));
    // Selecting the text changed what the field can do, so the menu is validated again before Cut
    // is checked.
    openMenu(edit);
    EXPECT_TRUE(item(edit, "Cut")->isEnabled());
    item(edit, "Delete")->trigger();
    EXPECT_TRUE(field->text().isEmpty());
    openMenu(edit);
    EXPECT_TRUE(item(edit, "Undo")->isEnabled()) << "the field's own undo";
    item(edit, "Undo")->trigger();
    EXPECT_EQ(field->text(), QStringLiteral("orders"));
    EXPECT_FALSE(item(edit, "Duplicate")->isEnabled()) << "no view here answers it";
}

TEST_F(ShellViewsTest, CloseTabClosesTheSelectedTabThenTheWindowAndQuitGoesThroughTheQuitPath)
{
    Document* document = controller->newDocument();
    controller->setCurrentDocument(document);
    auto frame = DataFrame::make(document, flowFrame("Orders"), QRectF(0, 0, 10, 10));
    document->itemsManager()->insertItem({frame}, false);
    // Adding a frame to the project is not enough to give it a tab, so one is added by hand. Close
    // Tab then has exactly one tab to close before it reaches the window.
    tabBarManager(*document)->addTab(DocumentTabBarItem::frame(*frame));
    QMainWindow& window = *shellWindows->windowController(*document)->window();
    QMenu& file = *menuOf(*window.menuBar(), "File");
    item(file, "Close Tab")->trigger();
    EXPECT_TRUE(tabBarManager(*document)->tabs().isEmpty());
    EXPECT_EQ(controller->documents().size(), 1u);
    // The answer has to be in place before the command runs, because the question comes up while
    // trigger() is running. The added frame is an unsaved change, so closing the project asks.
    environment.alerts.answer("Don't Save");
    item(file, "Close Tab")->trigger();
    EXPECT_TRUE(controller->documents().empty()) << "no tab left: the project closes (asking first)";

    QWidget other;
    QMenuBar* bar = menus->makeStandardMenuBar(&other);
    QMenu& application = *bar->actions().front()->menu();
    // Quit is taken as the last entry of the application menu, and its title is checked after the
    // trigger. The counter shows that the command reached the quit callback without ending the
    // test program.
    application.actions().back()->trigger();
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(withoutAcceleratorLetter(application.actions().back()->text()).startsWith("Quit "));
    QMenu& windowMenu = *menuOf(*bar, "Window");
    item(windowMenu, "Welcome to Vorn Trevani")->trigger();
    EXPECT_TRUE(welcomeController->isVisible());
}

TEST_F(ShellViewsTest, ClosingAProjectWindowAsksFirstAndTheLastWindowBringsBackTheWelcomeWindow)
{
    std::vector<bool> noWindowLeft;
    // A second ShellWindows takes the place of the fixture's so that its callback can be recorded.
    // The callback gets true when the application should end and false when the welcome window
    // should come back.
    ShellWindows windows({controller.get(), windowManager.get(), menus.get(),
        [&](bool quit) { noWindowLeft.push_back(quit); }});
    controller->setWindows(&windows);
    Document* document = controller->newDocument();
    document->itemsManager()->addItem({DataFrame::make(document, flowFrame("Orders"), QRectF(0, 0, 10, 10))}, false);
    QMainWindow* window = windows.windowController(*document)->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

    environment.alerts.answer("Cancel");
    // QWidget::close() returns false when the window refuses its close event, so Cancel must leave
    // both the window and the project as they were.
    EXPECT_FALSE(window->close()) << "the user kept the project";
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(controller->documents().size(), 1u);

    environment.alerts.answer("Don't Save");
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(controller->documents().empty());
    // The callback is not expected within close() itself, so the test handles events until the
    // value arrives instead of reading the list straight away.
    ASSERT_TRUE(processEventsUntil([&] { return !noWindowLeft.empty(); }));
    EXPECT_EQ(noWindowLeft, std::vector<bool>{false}) << "after a project window: the welcome window comes back";

    // The welcome window's close reaches the shell as in the application.
    QObject::connect(welcomeController, &WelcomeWindowController::windowClosed, &windows,
        &ShellWindows::otherWindowClosed);
    windowManager->showWindow(AppWindowKind::welcome, true);
    welcomeController->window()->close();
    ASSERT_TRUE(processEventsUntil([&] { return noWindowLeft.size() == 2; }));
    EXPECT_TRUE(noWindowLeft.back()) << "after the welcome window: the application ends";

    // The welcome window put away for a project window that closed meanwhile.
    windowManager->showWindow(AppWindowKind::welcome, true);
    // This puts the welcome window away from the program's side, unlike close() above, which
    // stands for the user's own action. The same window disappears in both cases, but only the
    // user's close reports true.
    windows.closeWelcomeWindow();
    ASSERT_TRUE(processEventsUntil([&] { return noWindowLeft.size() == 3; }));
    EXPECT_FALSE(noWindowLeft.back()) << "no quit: the welcome window comes back";
    // The local ShellWindows is destroyed when the test returns, so the controller is pointed back
    // at the fixture's before that happens.
    controller->setWindows(shellWindows.get());
}

// File › Open from an untouched empty project does not leave it empty
// behind the new window: the data file's frame joins it. From a project
// with something in it, the file gets a project of its own.
TEST_F(ShellViewsTest, OpenFromAnUntouchedEmptyProjectFillsItsWindow)
{
    Document& empty = *controller->newDocument();
    // The rest of the test depends on this starting state: a new project counts as untouched until
    // something is put in it.
    ASSERT_TRUE(AppController::isUntouched(empty));
    QMainWindow& window = *shellWindows->windowController(empty)->window();
    filesToOpen = {file(QStringLiteral("orders.csv"))};
    QMenu& fileMenu = *menuOf(*window.menuBar(), "File");
    openMenu(fileMenu);
    item(fileMenu, "Open...")->trigger();
    // The data file is read in the background of the event loop, so the frame appears some time
    // after trigger() returns and has to be waited for.
    ASSERT_TRUE(processEventsUntil([&] { return !empty.frames().empty(); })) << "the frame joined the empty project";
    EXPECT_EQ(controller->documents().size(), 1u) << "no second window over the first";

    filesToOpen = {file(QStringLiteral("more.csv"))};
    openMenu(fileMenu);
    item(fileMenu, "Open...")->trigger();
    // The second project is expected as soon as trigger() returns, so no waiting is needed for the
    // count. Its data may still be loading at that moment.
    EXPECT_EQ(controller->documents().size(), 2u) << "a project with a frame is not replaced";
    EXPECT_EQ(empty.frames().size(), 1u);

    // A project opened from an untouched empty one takes its place.
    const QString saved = project(QStringLiteral("saved.vornproj"));
    Document* another = controller->newDocument();
    // A QPointer becomes null when its object is deleted, so the wait below can see the empty
    // project go away. A plain pointer would be left dangling.
    const QPointer<Document> replaced = another;
    QMenu& anotherFile = *menuOf(*shellWindows->windowController(*another)->window()->menuBar(), "File");
    filesToOpen = {saved};
    openMenu(anotherFile);
    item(anotherFile, "Open...")->trigger();
    EXPECT_TRUE(processEventsUntil([&] { return !replaced; })) << "the empty project closed";
    // Two projects remain from the steps above. The empty one made the count three, and the saved
    // project took its place, so it is three again with the saved one last.
    ASSERT_EQ(controller->documents().size(), 3u);
    EXPECT_EQ(controller->documents().back()->fileName(), QFileInfo(saved).absoluteFilePath());
}
