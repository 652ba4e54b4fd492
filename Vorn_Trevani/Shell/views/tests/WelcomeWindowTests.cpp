// The welcome window as a person uses it: what it shows, where the keyboard
// goes, what a drop opens.

#include "ShellViewsTestSupport.h"

#include "VornTrevani/Shell/ProductLinks.h"
#include "VornTrevani/ShellViews/RecentProjectsList.h"
#include "VornTrevani/ShellViews/WelcomeControls.h"
#include "VornTrevani/TestSupport/WidgetTest.h"
#include "VornTrevani/TestSupport/WindowWalks.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"
#include "VornTrevani/WindowViews/DocumentWindowController.h"

#include <QLabel>
#include <QMainWindow>
#include <QMimeData>
#include <QTest>

using namespace vorn;
using namespace vorn::test;

namespace {

// Sends a drag of `urls` over the drop zone and, when it is accepted, drops
// it; `answered` gets the action the zone answered the drop with.
bool drop(WelcomeDropView& view, const QList<QUrl>& urls, Qt::DropActions offered = Qt::CopyAction,
    Qt::KeyboardModifiers modifiers = Qt::NoModifier, Qt::DropAction* answered = nullptr)
{
    // The events keep only a pointer to this data. It can live on the stack because both are sent
    // with sendEvent, which returns after the handler has run.
    QMimeData data;
    data.setUrls(urls);
    const QPoint at = view.rect().center();
    QDragEnterEvent enter(at, offered, &data, Qt::LeftButton, modifiers);
    QApplication::sendEvent(&view, &enter);
    // As in a real drag, a view that refuses the enter never gets the drop. `answered` then keeps
    // the value the caller gave it.
    if (!enter.isAccepted())
        return false;
    QDropEvent dropped(QPointF(at), offered, &data, Qt::LeftButton, modifiers);
    QApplication::sendEvent(&view, &dropped);
    // Read after delivery: the event starts with the action proposed from the offered ones and the
    // modifiers, and the handler may replace it.
    if (answered)
        *answered = dropped.dropAction();
    return dropped.isAccepted();
}

} // namespace

// No project has been opened here, so the window comes up in its empty state: the placeholder text
// shows, no row is current, and the focus falls on a button instead of the list.
TEST_F(ShellViewsTest, TheWelcomeWindowIsSmallFixedAndItsButtonsTakeTheKeyboard)
{
    WelcomeWindow& window = *welcomeController->window();
    windowManager->showWindow(AppWindowKind::welcome, true);
    // The visibility and focus checks below mean something only once the window is on screen, so
    // the test stops here if it never gets there.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.width(), WelcomeWindow::windowWidth);
    EXPECT_EQ(window.minimumSize(), window.maximumSize()) << "not resizable";
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(window.windowFlags() & Qt::WindowCloseButtonHint);
    // The element type is spelled out so that buttons of different classes convert to one pointer
    // type. The policy is tested as a bit, so Qt::StrongFocus, which includes Qt::TabFocus, passes
    // too.
    for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{window.createNewProjectButton(),
             window.openExistingProjectButton(), window.documentationButton(), window.slackLinkButton()})
        EXPECT_TRUE(button->focusPolicy() & Qt::TabFocus) << button->text().toStdString();

    RecentProjectsList& list = *window.recentProjects();
    EXPECT_TRUE(window.createNewProjectButton()->hasFocus()) << "no project to reopen: the keyboard on Create New Project";
    EXPECT_FALSE(list.currentIndex().isValid());
    EXPECT_TRUE(list.emptyText()->isVisible());
    EXPECT_EQ(list.emptyText()->text(), QStringLiteral("No Recent Projects"));
    QTest::keyClick(window.createNewProjectButton(), Qt::Key_Tab);
    EXPECT_TRUE(window.openExistingProjectButton()->hasFocus()) << "Tab goes on to the next action";
    savePicture(window, "welcome-window-empty");

    // An empty version still gives a full label, with a word where the number would stand.
    EXPECT_EQ(WelcomeWindow::versionText(QString()), QStringLiteral("Version Unknown"));
    EXPECT_EQ(WelcomeWindow::versionText("1.2"), QStringLiteral("Version 1.2"));
}

// A welcome button at the width it asks for shows its whole title, whatever
// the title and the fonts: the hint holds the title's real width rounded up.
TEST(WelcomeButton, ShowsItsWholeTitleAtItsSizeHint)
{
    // Cut texts are gathered over all the titles, so one failure message names each of them.
    QStringList cut;
    // The titles mix three languages, digits, an ampersand, and an ellipsis written both as three
    // dots and as one character, since each changes the measured width.
    for (const QString& title : {QStringLiteral("Create New Project"), QStringLiteral("Open Existing Project..."),
             QStringLiteral("Tutorials & Documentation..."), QStringLiteral("Open Recent"), QStringLiteral("Import"),
             QStringLiteral("Neues Projekt erstellen"), QStringLiteral("Ouvrir un projet existant…"),
             QStringLiteral("Tutoriels et documentation"), QStringLiteral("Sales 2024"), QStringLiteral("Q3 Review")}) {
        // The button has no parent or layout, so nothing else sizes it: the resize to its own hint
        // is the only width it gets.
        WelcomeButton button(title, QIcon());
        button.resize(button.sizeHint());
        cut << cutTexts(button);
    }
    EXPECT_TRUE(cut.isEmpty()) << cut.join(", ").toStdString();
}

// Projects enter the recent list by being opened through the controller. The one opened last is
// expected in row 0, already selected, so that Return alone reopens it.
TEST_F(ShellViewsTest, TheWelcomeWindowListsRecentProjectsAndSelectsTheNewest)
{
    for (const char* name : {"Quarterly Sales.vornproj", "Customer churn analysis with a rather long name.vornproj"}) {
        controller->openDocument(project(QString::fromUtf8(name)), false, [](Document*, bool, std::optional<OpenFailure>) {});
    }
    // With everything closed, the single document counted at the end can only be the one that
    // Return opened.
    controller->closeAllDocuments();
    WelcomeWindow& window = *welcomeController->window();
    windowManager->showWindow(AppWindowKind::welcome, true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    RecentProjectsList& list = *window.recentProjects();
    ASSERT_EQ(list.model()->rowCount(), 2);
    EXPECT_EQ(list.currentIndex().row(), 0);
    // The row shows the file name without its ending: "… rather long name.vornproj" is listed as
    // "… rather long name".
    EXPECT_EQ(list.currentIndex().data().toString(), QStringLiteral("Customer churn analysis with a rather long name"));
    EXPECT_FALSE(list.emptyText()->isVisible());
    savePicture(window, "welcome-window");

    // Return opens the selected project and closes the welcome window.
    QTest::keyClick(&list, Qt::Key_Return);
    EXPECT_FALSE(window.isVisible());
    ASSERT_EQ(controller->documents().size(), 1u);
    EXPECT_TRUE(controller->documents().front()->fileName().endsWith("rather long name.vornproj"));
    EXPECT_EQ(environment.events.back(), QStringLiteral("Open Recent Project"));
}

// The project is opened while its file exists, to make it a recent one, and the file is removed
// only afterwards. Activating it then has to fail at opening.
TEST_F(ShellViewsTest, ARecentProjectThatIsGoneIsToldAndTheWelcomeWindowComesBack)
{
    const QString path = project("gone.vornproj");
    controller->openDocument(path, false, [](Document*, bool, std::optional<OpenFailure>) {});
    controller->closeAllDocuments();
    QFile::remove(path);
    WelcomeWindow& window = *welcomeController->window();
    windowManager->showWindow(AppWindowKind::welcome, true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The answer is given in advance because the alert comes up inside the emit below, which
    // leaves no moment to answer it later.
    environment.alerts.answer("OK");
    // Created after the setup, so the exact count of one covers only messages logged by the failed
    // opening.
    const vorn::test::CapturedMessages warnings;
    emit window.recentProjects()->projectActivated(path);
    EXPECT_TRUE(window.isVisible());
    ASSERT_EQ(environment.alerts.presented().size(), 1);
    EXPECT_TRUE(environment.alerts.presented().front().message.contains("does not exist"));
    ASSERT_EQ(warnings.messages().size(), 1) << "the failure is logged too";
    EXPECT_TRUE(warnings.messages().front().startsWith(QStringLiteral("Error opening document:")));
}

// "Show in File Manager" of a recent project: the file manager selects it,
// or, on a desktop without one, the user is told where the project is.
TEST_F(ShellViewsTest, ShowInFileManagerOfARecentProjectSaysSoWhenNothingShowsIt)
{
    // The same request is made twice: first with a revealer that answers, which must raise no
    // alert, then with one that does not, which must raise exactly one.
    const QString path = project("Quarterly Sales.vornproj");
    controller->openDocument(path, false, [](Document*, bool, std::optional<OpenFailure>) {});
    controller->closeAllDocuments();
    WelcomeWindow& window = *welcomeController->window();
    windowManager->showWindow(AppWindowKind::welcome, true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    emit window.recentProjects()->showInFileManagerRequested(path);
    EXPECT_EQ(revealer.shown, std::vector<QString>{"file " + path});
    EXPECT_TRUE(environment.alerts.presented().isEmpty()) << "shown: nothing to say";
    EXPECT_EQ(environment.events.back(), QStringLiteral("Show File In Finder"));

    revealer.fileManagerAnswers = false;
    environment.alerts.answer("OK");
    emit window.recentProjects()->showInFileManagerRequested(path);
    ASSERT_EQ(environment.alerts.presented().size(), 1);
    // The message names just the file, ending included, in curly quotes; the full path goes into
    // the informative text.
    EXPECT_EQ(environment.alerts.presented().front().message,
        QStringLiteral("\u201cQuarterly Sales.vornproj\u201d cannot be shown"));
    EXPECT_TRUE(environment.alerts.presented().front().informativeText.contains(path));
}

// The documentation opens in the browser with the welcome window's campaign.
TEST_F(ShellViewsTest, TheDocumentationLinkCarriesTheWelcomeWindowsCampaign)
{
    // The fixture's tagging function writes the campaign into the URL's query, and its opener
    // records the URL in `openedURLs` instead of starting a browser.
    WelcomeWindow& window = *welcomeController->window();
    windowManager->showWindow(AppWindowKind::welcome, true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(window.documentationButton(), Qt::LeftButton);
    ASSERT_EQ(openedURLs.size(), 1);
    EXPECT_EQ(openedURLs.front().query(), QStringLiteral("campaign=welcome_window"));
    // With the query removed, the address must equal the plain documentation URL. This comparison
    // holds only while that URL has no query of its own.
    EXPECT_EQ(openedURLs.front().adjusted(QUrl::RemoveQuery), documentationURL());
    EXPECT_EQ(environment.events.back(), QStringLiteral("Open Documentation"));
}

TEST_F(ShellViewsTest, TheSlackLinkBrightensWhileThePointerIsOverIt)
{
    SlackLinkButton& link = *welcomeController->window()->slackLinkButton();
    const QColor resting = link.titleColor();
    // The enter and leave events are made by hand, so the result does not depend on where the real
    // pointer is.
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(&link, &enter);
    EXPECT_TRUE(link.isHovered());
    EXPECT_NE(link.titleColor(), resting);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&link, &leave);
    EXPECT_EQ(link.titleColor(), resting);

    // The link's state is checked only after showWindow has run again, both with the variable
    // unset and with it set.
    qunsetenv("SLACK_INVITE_URL");
    welcomeController->showWindow(false);
    EXPECT_FALSE(link.isEnabled()) << "no invitation configured: no door to nowhere";
    // QAbstractButton::click does nothing on a disabled button, so no URL may be recorded.
    link.click();
    EXPECT_TRUE(openedURLs.isEmpty());
    qputenv("SLACK_INVITE_URL", "https://join.slack.com/t/vorn/shared_invite/x");
    welcomeController->showWindow(false);
    EXPECT_TRUE(link.isEnabled());
    link.click();
    // The environment belongs to the whole process, so the variable is cleared for later tests.
    // The checks before this are EXPECTs, which carry on after a failure, so this line is still
    // reached.
    qunsetenv("SLACK_INVITE_URL");
    EXPECT_EQ(openedURLs, QList<QUrl>{QUrl("https://join.slack.com/t/vorn/shared_invite/x")});
}

TEST_F(ShellViewsTest, TheDropZoneTakesOnlyWhatItCanOpen)
{
    WelcomeDropView& zone = *welcomeController->window()->dropView();
    const QUrl csv = QUrl::fromLocalFile("/data/a.csv");
    const QUrl text = QUrl::fromLocalFile("/data/notes.txt");
    const QUrl web("https://example.com/b.csv");
    // Five URLs go in and three come out, in their old order: the text file and the web address
    // drop out, although the latter ends in .csv, and the upper-case .VORNPROJ stays.
    EXPECT_EQ(WelcomeDropView::openableURLs({text, csv, web, QUrl::fromLocalFile("/p/x.VORNPROJ"), QUrl::fromLocalFile("/b.xlsx")}),
        (QList<QUrl>{csv, QUrl::fromLocalFile("/p/x.VORNPROJ"), QUrl::fromLocalFile("/b.xlsx")}));
    EXPECT_FALSE(drop(zone, {text, web})) << "a drag of nothing it opens is refused";
    EXPECT_TRUE(controller->documents().empty());
    // The same CSV URL passed the filter above, so this refusal comes from the offered actions,
    // which hold no copy.
    EXPECT_FALSE(drop(zone, {csv}, Qt::MoveAction)) << "a drag that can only move the file is refused";
    EXPECT_TRUE(controller->documents().empty());
}

TEST_F(ShellViewsTest, TheDropZoneAnswersAMoveAsACopySoTheFileStaysWhereItWas)
{
    // This drop is meant to be accepted, so it needs a real file with readable contents.
    const QString orders = file("orders.csv", "id,amount\n1,12.5\n");
    // Starts as an action the test does not expect, so a copy found here must have come from the
    // drop.
    Qt::DropAction answered = Qt::IgnoreAction;
    // Shift proposes a move, as a file manager does between two folders.
    ASSERT_TRUE(drop(*welcomeController->window()->dropView(), {QUrl::fromLocalFile(orders)},
        Qt::CopyAction | Qt::MoveAction, Qt::ShiftModifier, &answered));
    // The source of a drag may delete its original when the answer is a move; a copy tells it to
    // leave the file alone.
    EXPECT_EQ(answered, Qt::CopyAction);
    EXPECT_TRUE(QFile::exists(orders));
}

TEST_F(ShellViewsTest, TwoCsvFilesDroppedOnTheWelcomeWindowBecomeTwoFramesInTabs)
{
    WelcomeWindow& window = *welcomeController->window();
    windowManager->showWindow(AppWindowKind::welcome, true);
    const QString orders = file("orders.csv", "id,customer,amount\n1,Ada,12.5\n2,Grace,7.25\n");
    const QString customers = file("customers.csv", "customer,country\nAda,UK\nGrace,US\n");
    ASSERT_TRUE(drop(*window.dropView(), {QUrl::fromLocalFile(orders), QUrl::fromLocalFile(customers)}));

    // Both files must land in one document, not one each.
    ASSERT_EQ(controller->documents().size(), 1u);
    Document& document = *controller->documents().front();
    // The frames may arrive after the drop has returned, so the event loop runs until both are
    // there.
    ASSERT_TRUE(processEventsUntil([&] { return document.frames().size() == 2; }));
    DocumentTabBarManager& tabs = *tabBarManager(document);
    QStringList names;
    for (const auto& tab : tabs.tabs())
        names.append(tab->name());
    // Sorted so that the test checks which tabs exist, not the order in which the two imports put
    // them there. Each name is the file's name, capitalised and without its ending.
    names.sort();
    EXPECT_EQ(names, (QStringList{"Customers", "Orders"}));
    DocumentWindowController* windowController = shellWindows->windowController(document);
    ASSERT_TRUE(windowController);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(windowController->window()));
    // Lets pending events run, so the picture is taken of a window that has settled.
    processEventsFor(100);
    savePicture(*windowController->window(), "dropped-two-csv-files");
}

TEST_F(ShellViewsTest, TheWelcomeWindowNamesEveryControlAndBindsNoKeyTwice)
{
    WelcomeWindow& window = *welcomeController->window();
    windowManager->showWindow(AppWindowKind::welcome, true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The fixture installs this menu bar. Without this check, the two walks below could pass
    // without having seen a single menu.
    ASSERT_NE(window.findChild<QMenuBar*>(), nullptr) << "walked with its menus";
    // Comparing with an empty list, instead of testing for emptiness, makes a failure print the
    // offending entries.
    EXPECT_EQ(controlsWithoutHumanNames({&window}), QStringList());
    EXPECT_EQ(shortcutsBoundTwice(&window), QStringList());
}
