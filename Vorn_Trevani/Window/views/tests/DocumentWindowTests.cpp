/*
 * Drives a real document window through its controller and checks what it shows and what it
 * reports to its host. The fixture builds one document with one window over it; the tests change
 * tabs, sheets, focus or frames, then run the event loop until the result appears, because much of
 * it arrives after the call returns. RecordingHost keeps the window's calls for the assertions.
 * Tests that add a page kind register it with the application's registry rather than with the
 * fixture, so each uses a key of its own.
 */
#include "TabsTestSupport.h"

#include "VornTrevani/CanvasViews/CanvasViewController.h"
#include "VornCore/Filters/FilterRule.h"
#include "VornTrevani/Document/DerivedUuid.h"
#include "VornTrevani/Document/DocumentLayoutManager.h"
#include "VornTrevani/Document/DocumentSheetsManager.h"
#include "VornTrevani/Editor/VornEditorSchema.h"
#include "VornTrevani/FrameViewViews/DataFrameContainer.h"
#include "VornTrevani/Import/ImportSheetRequests.h"
#include "VornTrevani/Inspector/InspectorBodyState.h"
#include "VornTrevani/InspectorViews/Inspector.h"
#include "VornTrevani/PagesViews/DocumentPageRegistry.h"
#include "VornTrevani/Platform/NotificationNames.h"
#include "VornTrevani/Platform/ObservableUndoManager.h"
#include "VornTrevani/Tabs/FramePageKinds.h"
#include "VornTrevani/TabsViews/EditorTabView.h"
#include "VornTrevani/TabsViews/EditorTabs.h"
#include "VornTrevani/TabsViews/EmptyTabPageView.h"
#include "VornTrevani/TabsViews/TabBarContainer.h"
#include "VornTrevani/TestSupport/WidgetTest.h"
#include "VornTrevani/TestSupport/WindowWalks.h"
#include "VornTrevani/Window/DocumentWindowHost.h"
#include "VornTrevani/Window/ToolbarItems.h"
#include "VornTrevani/Window/WindowPlacement.h"
#include "VornTrevani/ChangeHistoryViews/ChangeHistoryView.h"
#include "VornTrevani/WindowViews/DocumentBodyContentView.h"
#include "VornTrevani/WindowViews/DocumentBodyView.h"
#include "VornTrevani/WindowViews/DocumentViewController.h"
#include "VornTrevani/WindowViews/DocumentWindowController.h"
#include "VornTrevani/WindowViews/RenameFramePrompt.h"
#include "VornTrevani/SheetsViews/SheetPresenter.h"
#include "VornTrevani/WindowViews/Toolbar.h"

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <unistd.h>

namespace vorn {
namespace {

using test::addFrame;
using test::processEventsUntil;
using test::RecordingEnvironment;
using test::tabbedDocument;

// Plays the window's owner without acting on anything: it counts or stores what the window asks
// for, in order. The one answer it gives back is allowClose, which a test sets to false to refuse
// a close.
class RecordingHost : public DocumentWindowHost {
public:
    int welcomeCloses = 0;
    int menuUpdates = 0;
    std::vector<Uuid> removed;
    std::vector<QStringList> added;
    bool allowClose = true;

    void closeWelcomeWindow() override { ++welcomeCloses; }
    void removeWindows(const Uuid& id) override { removed.push_back(id); }
    void updateMenus() override { ++menuUpdates; }
    bool windowShouldClose(Document&) override { return allowClose; }
    void addLocalFileSources(Document&, const QStringList& paths) override { added.push_back(paths); }
};

class DocumentWindowTest : public testing::Test {
protected:
    // Members are destroyed in reverse order, so the controller goes first, then the document,
    // then the host and environment they were built with. Moving the controller above the document
    // or the host would leave it pointing at destroyed objects during teardown.
    RecordingEnvironment environment;
    RecordingHost host;
    std::unique_ptr<Document> document = tabbedDocument(environment);
    std::unique_ptr<DocumentWindowController> controller =
        std::make_unique<DocumentWindowController>(*document, &host);

    DocumentTabBarManager& tabs() { return *tabBarManager(*document); }
    DocumentBodyContentView& content() { return *controller->viewController()->bodyView()->contentView(); }
    // Runs the event loop for a fixed 30 ms. It serves where no condition can be polled, for
    // instance when the expected state already holds and must merely survive what is still queued.
    void settle() { test::processEventsFor(30); }
};

TEST_F(DocumentWindowTest, TheWindowOpensAtMostAsLargeAsTheScreenAndShrinksToWhatItsLayoutNeeds)
{
    QMainWindow* window = controller->window();
    EXPECT_EQ(window->objectName(), QStringLiteral("document"));
    EXPECT_EQ(document->window(), controller.get());
    EXPECT_EQ(document->window()->windowWidget(), controller->window());
    controller->showWindow();
    // 1400 × 900 where the screen has the room, else the screen's room.
    const QRect frame = window->frameGeometry();
    const QRect inner = window->geometry();
    // QRect's right() and bottom() lie one pixel inside the true edge, but they do so for both
    // rectangles, so the differences are exact. A frame with 1 px borders and a 30 px title bar
    // gives margins of 1, 30, 1 and 1.
    const QMargins decorations(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                               frame.bottom() - inner.bottom());
    // The expected size is worked out with the same decorations the window really has, so the
    // check holds on a small screen and under any window frame instead of assuming 1400 × 900.
    const QSize first = fittedWindowSize(window->screen()->availableGeometry(), QSize(1400, 900), decorations);
    EXPECT_EQ(window->size(), first);
    EXPECT_TRUE(window->screen()->availableGeometry().contains(window->frameGeometry()));

    // The user may make it smaller: down to what the layout needs, never
    // more than 1024 × 640 (a 1366 × 768 laptop screen).
    window->resize(QSize(100, 100));
    // Qt raises a requested size to the window's minimum, so asking for far too little reveals the
    // minimum itself. The checks below then bound that value from above.
    EXPECT_EQ(window->size(), window->minimumSize());
    EXPECT_LE(window->width(), largestMinimumWindowSize.width());
    EXPECT_LE(window->height(), largestMinimumWindowSize.height());
    EXPECT_LT(window->height(), first.height()) << "smaller than it opened";
    EXPECT_FALSE(controller->showingProjectTabs());

    // The position is read after the resize, so the comparison concerns only what the second
    // showWindow does.
    const QPoint placed = window->pos();
    controller->showWindow();
    EXPECT_EQ(window->pos(), placed) << "showing again does not move the window";
}

TEST_F(DocumentWindowTest, WhereChartsCannotBeDrawnTheWindowSaysWhyOnceUntilDismissed)
{
    // Only the root user without the sandbox switch has charts that cannot
    // be drawn; every other user sees no note.
    const QByteArray sandbox = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
    // Both variables are kept and then removed, since either can carry the switch that turns the
    // sandbox off. They belong to the whole process, so the values found here are put back at the
    // end for the tests that follow.
    const QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    qunsetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    const auto note = [](DocumentWindowController& window) {
        return window.viewController()->bodyView()->chartsUnavailableNote();
    };
    // The fixture's window was built before the variables were cleared, so a new controller over
    // the same document is needed to see the changed environment.
    DocumentWindowController plain(*document, &host);
    const bool root = ::geteuid() == 0;
    // The note must exist exactly when the process runs as root. For another user the test goes on
    // to the switched window without looking at any text.
    ASSERT_EQ(note(plain) != nullptr, root);
    if (root) {
        plain.showWindow();
        QWidget* shown = note(plain);
        EXPECT_TRUE(shown->isVisible());
        auto* text = shown->findChild<QLabel*>();
        ASSERT_TRUE(text);
        EXPECT_TRUE(text->text().contains(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX=1"))) << "what to do";
        auto* dismiss = shown->findChild<QAbstractButton*>(QStringLiteral("DismissChartsUnavailableNote"));
        ASSERT_TRUE(dismiss);
        dismiss->click();
        EXPECT_FALSE(shown->isVisible());
    }
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // Built after the variable is set, again because a window already made would not show whether
    // the switch is taken into account.
    DocumentWindowController switched(*document, &host);
    EXPECT_EQ(note(switched), nullptr) << "the switch lets charts be drawn";
    // qgetenv gives a null array for a variable that was not set and an empty one for a variable
    // set to nothing, so isNull restores the two cases differently.
    if (sandbox.isNull())
        qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    else
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", sandbox);
    // The flags were removed above and not set since, so a variable that was absent at the start
    // needs no further step.
    if (!flags.isNull())
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
}

TEST_F(DocumentWindowTest, TheTitleIsTheProjectsNameAndMarksUnsavedChanges)
{
    QMainWindow* window = controller->window();
    controller->showWindow();
    // The [*] is Qt's placeholder: it is drawn as an asterisk while the window is marked modified
    // and as nothing otherwise. The title text therefore stays the same when the edited state
    // changes.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Untitled[*]"));
    EXPECT_FALSE(window->isWindowModified());

    addFrame(*document, "orders");
    EXPECT_TRUE(document->isEdited());
    EXPECT_TRUE(window->isWindowModified()) << "unsaved changes show";

    QTemporaryDir folder;
    // Setting the file name alone must change the title, before anything is written. The folder
    // and the extension are dropped, so "Quarterly Sales.vornproj" becomes "Quarterly Sales"
    // followed by the placeholder.
    document->setFileName(folder.filePath(QStringLiteral("Quarterly Sales.vornproj")));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Quarterly Sales[*]")) << "a Save As renames the window";
    ASSERT_TRUE(document->save());
    EXPECT_FALSE(window->isWindowModified());

    // An empty file name takes the document back to being untitled, and the number then shows in
    // the title.
    document->setFileName(QString());
    document->setUntitledNumber(3);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Untitled 3[*]"));
    document->setFileName(folder.filePath(QStringLiteral("odd [*] name.vornproj")));
    // Qt reads a doubled [*][*] as the literal text [*]. The name "odd [*] name" is therefore
    // written with its own marker doubled, and the single marker at the end remains the one that
    // shows changes.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("odd [*][*] name[*]")) << "a name's own [*] stays text";
}

TEST_F(DocumentWindowTest, ANewWindowOverAnotherStaysOnTheScreen)
{
    // The test screen is as wide as the window's minimum: there is no room
    // to cascade (the steps themselves are WindowCascade's cases), and the
    // second window must not be pushed off the screen for it.
    controller->showWindow();
    // Declared before its controller so that the window is destroyed first; the controller takes
    // the document by reference.
    const auto other = tabbedDocument(environment);
    DocumentWindowController second(*other, &host);
    second.showWindow();
    EXPECT_TRUE(controller->window()->screen()->availableGeometry().contains(second.window()->frameGeometry()));
    EXPECT_EQ(second.window()->size(), controller->window()->size());
}

TEST_F(DocumentWindowTest, TheSidePanesStartCollapsedAndToggleThroughTheLayoutManager)
{
    controller->showWindow();
    DocumentLayoutManager* layout = document->layoutManager();
    // The layout manager holds the two items as general objects. The cast gives null both when no
    // item was attached and when it has another type, and the assertions below stop the test
    // before either is used.
    auto* sidebar = qobject_cast<SplitViewItem*>(layout->sidebarItem.data());
    auto* inspector = qobject_cast<SplitViewItem*>(layout->inspectorItem.data());
    ASSERT_NE(sidebar, nullptr);
    ASSERT_NE(inspector, nullptr);
    EXPECT_TRUE(sidebar->isCollapsed());
    EXPECT_TRUE(inspector->isCollapsed());
    sidebar->toggle();
    EXPECT_FALSE(sidebar->isCollapsed());
    // Opening a pane must give it a width within the controller's limits, neither a sliver nor
    // most of the window.
    EXPECT_GE(sidebar->pane()->width(), DocumentViewController::paneMinimumWidth);
    EXPECT_LE(sidebar->pane()->width(), DocumentViewController::paneMaximumWidth);
    EXPECT_TRUE(controller->viewController()->autosaveName().startsWith(QStringLiteral("DocumentViewController")));
    // Only the fixed prefix and the length of the rest are checked here, not which 36 characters
    // follow.
    EXPECT_EQ(controller->viewController()->autosaveName().size(), QStringLiteral("DocumentViewController").size() + 36);
}

TEST_F(DocumentWindowTest, ClosingAsksTheOwnerThenForgetsTheDocumentsAuxiliaryWindows)
{
    controller->showWindow();
    host.allowClose = false;
    // close() returns false when the close is refused. The host must not yet have been told to
    // remove the auxiliary windows, or a refused close would still take them away.
    EXPECT_FALSE(controller->window()->close());
    EXPECT_TRUE(host.removed.empty());
    host.allowClose = true;
    EXPECT_TRUE(controller->window()->close());
    // Comparing the whole vector also proves that the successful close reported the document once,
    // not twice.
    EXPECT_EQ(host.removed, std::vector<Uuid>{document->id()});
}

TEST_F(DocumentWindowTest, TheWelcomeWindowClosesOnceASecondAfterTheWindowFirstBecomesActive)
{
    controller->showWindow();
    controller->window()->activateWindow();
    // Sets Qt's own idea of the active window, so the activation does not depend on a window
    // manager granting the request.
    QApplication::setActiveWindow(controller->window());
    ASSERT_TRUE(processEventsUntil([&] { return controller->window()->isActiveWindow(); }));
    // Half a second is well within the delay, so a count of 0 shows that the host is not called at
    // once. The wait that follows allows up to 3 seconds for a slow machine.
    test::processEventsFor(500);
    EXPECT_EQ(host.welcomeCloses, 0) << "one second later";
    ASSERT_TRUE(processEventsUntil([&] { return host.welcomeCloses == 1; }, 3000));
    // The window loses and regains activation, then 1300 ms pass, which is longer than the
    // one-second delay. Had the second activation started another countdown, the count would now
    // be 2.
    QApplication::setActiveWindow(nullptr);
    QApplication::setActiveWindow(controller->window());
    test::processEventsFor(1300);
    EXPECT_EQ(host.welcomeCloses, 1);
}

TEST_F(DocumentWindowTest, AWindowClosedWithinTheSecondLeavesTheWelcomeWindow)
{
    controller->showWindow();
    controller->window()->activateWindow();
    QApplication::setActiveWindow(controller->window());
    ASSERT_TRUE(processEventsUntil([&] { return controller->window()->isActiveWindow(); }));
    // The close comes while the countdown is running. Waiting 1300 ms carries the test past the
    // moment the call would have been made, so the 0 below means it was dropped and not merely
    // late.
    ASSERT_TRUE(controller->window()->close());
    test::processEventsFor(1300);
    EXPECT_EQ(host.welcomeCloses, 0) << "the welcome window may be all that is left";
}

TEST_F(DocumentWindowTest, FocusChangesReachTheLayoutManagerAndTheMenus)
{
    controller->showWindow();
    // With no tab open, this makes the window show the canvas, which must be visible before it can
    // take the focus.
    tabs().updateEmptyTabPage();
    ASSERT_TRUE(processEventsUntil([&] { return content().visibleView() == content().canvasView(); }));
    QApplication::setActiveWindow(controller->window());
    ASSERT_TRUE(processEventsUntil([&] { return controller->window()->isActiveWindow(); }));
    // A widget receives the keyboard focus only while its window is active, which is why the
    // activation above is waited for first.
    content().canvasView()->setFocus();
    ASSERT_TRUE(processEventsUntil([&] { return document->layoutManager()->firstResponderView() == content().canvasView(); }));
    EXPECT_TRUE(document->layoutManager()->isCanvasFirstResponder());
    // The count depends on how many focus changes happen on the way, so only a lower bound is
    // checked.
    EXPECT_GE(host.menuUpdates, 1);
}

TEST_F(DocumentWindowTest, PagesAreBuiltOnceKeptWhileTheirTabIsOpenAndDiscardedWithIt)
{
    controller->showWindow();
    QApplication::setActiveWindow(controller->window());
    ASSERT_TRUE(processEventsUntil([&] { return controller->window()->isActiveWindow(); }));
    // The focus may sit on the page itself or on a widget inside it, and both count as the page
    // having the keyboard. A missing focus widget or page gives false, so the helper can be polled
    // early.
    const auto keyboardIn = [](QWidget* page) {
        QWidget* focus = QApplication::focusWidget();
        return focus && page && (focus == page || page->isAncestorOf(focus));
    };
    const auto orders = addFrame(*document, "orders");
    const DocumentTabBarItemPtr frameTab = DocumentTabBarItem::frame(*orders);
    tabs().openTab(frameTab, false);
    // The content view looks pages up by the id of their tab, and a frame's tab uses the frame's
    // own id.
    ASSERT_TRUE(processEventsUntil([&] { return content().cachedView(orders->id()) != nullptr; }));
    QWidget* framePage = content().cachedView(orders->id());
    EXPECT_EQ(content().visibleView(), framePage);
    EXPECT_NE(qobject_cast<DataFrameContainer*>(framePage), nullptr);

    // The change history is its own page.
    tabs().openTab(DocumentTabBarItem::changeHistory(*orders), false);
    // The history and the dictionary have ids derived from the frame's id and a fixed word. Three
    // pages of the same frame can thus be kept side by side without replacing one another.
    const Uuid historyId = derivedUuid(orders->id(), "ChangeHistory");
    // Before the page exists both the visible view and the cached one could be null, and two nulls
    // compare equal. The first condition keeps that from ending the wait too soon.
    ASSERT_TRUE(processEventsUntil([&] { return content().visibleView() && content().visibleView() == content().cachedView(historyId); }));
    EXPECT_NE(qobject_cast<ChangeHistoryView*>(content().visibleView()), nullptr);
    tabs().openTab(DocumentTabBarItem::dictionary(*orders), false);
    const Uuid dictionaryId = derivedUuid(orders->id(), "Dictionary");
    ASSERT_TRUE(processEventsUntil([&] { return content().visibleView() == content().cachedView(dictionaryId); }));
    // Selecting a tab that is still open must bring back the same widget, so the pointer saved
    // earlier is compared and not just the type.
    tabs().setSelectedTab(tabs().openTabWithId(orders->id()));
    ASSERT_TRUE(processEventsUntil([&] { return content().visibleView() == framePage; }))
        << "the first page again, from the cache";
    EXPECT_TRUE(processEventsUntil([&] { return keyboardIn(framePage); })) << "the page shown has the keyboard";

    tabs().closeTab(frameTab, false);
    // Closing the tab drops the page from the cache. Reopening then checks only that a page exists
    // again, not that its address differs, since a freed address may be reused.
    ASSERT_TRUE(processEventsUntil([&] { return content().cachedView(orders->id()) == nullptr; }));
    tabs().openTab(DocumentTabBarItem::frame(*orders), false);
    ASSERT_TRUE(processEventsUntil([&] { return content().cachedView(orders->id()) != nullptr; }));
}

// A page the window has never heard of: one registration, and its tab
// shows it, gives the keyboard to the widget it names and puts its own view
// in the inspector pane while it shows (the pane's own inspector again
// once the page no longer shows).
TEST_F(DocumentWindowTest, APageRegisteredByItsFeatureShowsForItsTabWithItsFocusAndInspector)
{
    // The key serves twice, in the registration and in derivedUuid below. The two must agree, or
    // the tab's id would not lead to the page built for it.
    static constexpr std::string_view key = "WindowTestPage";
    // The pane's view goes into the inspector pane: the page remembers it.
    auto pane = std::make_shared<QPointer<QLabel>>();
    DocumentPageRegistry::Hooks hooks;
    hooks.focusWidget = [](QWidget* page) { return page->findChild<QLineEdit*>(); };
    hooks.inspectorPane = [pane](QWidget*) -> QWidget* { return pane->data(); };
    // The builder and the hook both hold the shared pointer, so it stays valid for as long as the
    // registration does, even after the test body ends. The QPointer inside turns null by itself
    // when the label is deleted.
    DocumentPageRegistry::application().registerPage<DataFrame>(framePageKinds::profile, key,
        [pane](const std::shared_ptr<DataFrame>& frame, Document&, QWidget* parent) {
            // The label starts as a child of the page and is then shown in the inspector pane, so
            // the test reaches it through the QPointer and not by searching the page.
            auto* page = new QWidget(parent);
            page->setObjectName(QString::fromStdString(frame->name()));
            new QLineEdit(page);
            *pane = new QLabel(QStringLiteral("the page's inspector"), page);
            return page;
        },
        std::move(hooks));

    controller->showWindow();
    QApplication::setActiveWindow(controller->window());
    ASSERT_TRUE(processEventsUntil([&] { return controller->window()->isActiveWindow(); }));
    const auto orders = addFrame(*document, "orders");
    // The tab is made by hand from this id, so the window has only the id and the kind with which
    // to find the registered builder and the frame.
    const Uuid pageId = derivedUuid(orders->id(), key);
    tabs().openTab(std::make_shared<DocumentTabBarItem>(pageId, QStringLiteral("orders"), framePageKinds::profile,
                                                        FlowSourceLocation::local),
                   false);
    ASSERT_TRUE(processEventsUntil([&] { return content().cachedView(pageId) != nullptr; }));
    QWidget* page = content().cachedView(pageId);
    EXPECT_EQ(content().visibleView(), page);
    EXPECT_EQ(page->objectName(), QStringLiteral("orders")) << "built for the tab's frame";

    auto* inspector = qobject_cast<DocumentInspectorViewController*>(document->layoutManager()->inspectorContainer.data());
    ASSERT_NE(inspector, nullptr);
    ASSERT_NE(pane->data(), nullptr);
    // The override must be the very label the hook returned. This is checked before visibility,
    // which needs the layout to catch up and is therefore waited for.
    EXPECT_EQ(inspector->overrideViewController(), pane->data());
    // Shown, it has the keyboard, and the pane with its inspector is open.
    EXPECT_TRUE(processEventsUntil([&] { return page->findChild<QLineEdit*>()->hasFocus(); }));
    CollapsiblePane* inspectorPane = document->layoutManager()->inspectorPane();
    ASSERT_NE(inspectorPane, nullptr);
    EXPECT_FALSE(inspectorPane->isCollapsed());
    // A widget can count as visible while its pane gives it no room, so the width is tested too.
    EXPECT_TRUE(processEventsUntil([&] { return pane->data()->isVisible() && pane->data()->width() > 0; }))
        << "the page's inspector is seen";

    // Another page: the pane's own inspector, the pane left as it is.
    tabs().setSelectedTab(nullptr);
    // Passing null deselects the tab without closing it, so the page stays cached and can be
    // selected again further down.
    ASSERT_TRUE(processEventsUntil([&] { return content().visibleView() != page; }));
    // The override must be cleared when the page is left, or the label would go on standing in for
    // the pane's own inspector beside a page it does not belong to.
    EXPECT_EQ(inspector->overrideViewController(), nullptr);
    EXPECT_FALSE(inspectorPane->isCollapsed());
    // The empty page no longer wanted: the canvas, with the keyboard.
    tabs().updateEmptyTabPage();
    EXPECT_TRUE(processEventsUntil([&] { return content().visibleView() == content().canvasView(); }));
    EXPECT_TRUE(processEventsUntil([&] { return content().canvasView()->hasFocus(); })) << "the canvas takes the keyboard";

    // The user closes the pane; the page shown again opens it again.
    inspectorPane->setCollapsed(true, false);
    // The page comes from the cache this time and is not built anew, so opening the pane and
    // giving the keyboard must happen on each showing and not just on the first.
    tabs().setSelectedTab(tabs().openTabWithId(pageId));
    ASSERT_TRUE(processEventsUntil([&] { return content().visibleView() == page; }));
    EXPECT_TRUE(processEventsUntil([&] { return !inspectorPane->isCollapsed() && pane->data()->isVisible(); }));
    EXPECT_TRUE(processEventsUntil([&] { return page->findChild<QLineEdit*>()->hasFocus(); }));
}

// A frame page of a kind nothing else knows, with an undo history of its own
// and edits it may hold: one registration, and the window's Edit routing
// reaches its history while it shows, closing asks it about its edits (also
// once left, while it holds some), and the inspector follows its frame.
TEST_F(DocumentWindowTest, AFramePageOfANewKindBringsItsUndoItsUnsavedEditsAndItsFrame)
{
    // The type's name is also the page's key and the second part of its id. The id computed below
    // must match the one that framePage gives the tab, or the lookup in the cache would find
    // nothing.
    static constexpr DocumentItemType lineage{"WindowTestLineage"};
    // The flag is shared with the hook, which moves into the registry. Changing it here changes
    // what the page answers from then on, with no need for real edits.
    auto unsaved = std::make_shared<bool>(false);
    DocumentPageRegistry::Hooks hooks;
    // The history is tied to the page widget: asking again with the same page, as the test does
    // below, must return the same manager.
    hooks.undoManager = [](QWidget* page) { return ObservableUndoManager::forScope(page); };
    hooks.hasUnsavedEdits = [unsaved](QWidget*) { return *unsaved; };
    DocumentPageRegistry::application().registerPage<DataFrame>({lineage, DocumentItemFamily::frame, "clock"},
        lineage.name(),
        [](const std::shared_ptr<DataFrame>& frame, Document&, QWidget* parent) {
            return new QLabel(QString::fromStdString(frame->name()), parent);
        },
        std::move(hooks));

    controller->showWindow();
    const auto orders = addFrame(*document, "orders");
    const auto customers = addFrame(*document, "customers");
    // A second tab is opened first so that the test has somewhere to go when it leaves the page
    // later on.
    tabs().openTab(DocumentTabBarItem::frame(*customers), false);
    const Uuid pageId = derivedUuid(orders->id(), lineage.name());
    tabs().openTab(DocumentTabBarItem::framePage(lineage, *orders, QStringLiteral("Lineage of orders")), false);
    ASSERT_TRUE(processEventsUntil([&] { return content().cachedView(pageId) != nullptr; }));
    QWidget* page = content().cachedView(pageId);
    ASSERT_TRUE(processEventsUntil([&] { return content().visibleView() == page && page->isVisible(); }));

    // Undo and Redo of the window go to the page's own history.
    ObservableUndoManager* pageUndo = ObservableUndoManager::forScope(page);
    ASSERT_EQ(controller->undoManagerForCurrentContent(), pageUndo);
    std::vector<QString> ran;
    // An action registered while an undo is running goes onto the redo stack. The undo therefore
    // records "undo" and leaves the inner action for the redo, which records "redo".
    pageUndo->registerUndo(page, [&] {
        ran.push_back(QStringLiteral("undo"));
        pageUndo->registerUndo(page, [&] { ran.push_back(QStringLiteral("redo")); });
    });
    controller->undoManagerForCurrentContent()->undo();
    controller->undoManagerForCurrentContent()->redo();
    EXPECT_EQ(ran, (std::vector<QString>{QStringLiteral("undo"), QStringLiteral("redo")}));
    EXPECT_FALSE(document->observableUndoManager()->canUndo()) << "the document's history is untouched";

    // The inspector body, each time it comes into view, shows the frame the
    // page's tab shows.
    auto* body = controller->window()->findChild<InspectorBody*>();
    ASSERT_NE(body, nullptr);
    // Hiding first makes the later show a real change of visibility, which is when the body picks
    // up its frame.
    body->hide();
    EXPECT_EQ(body->state().selectedFrameIds(), std::vector<Uuid>{orders->id()})
        << "the tab's id names the frame its page shows";
    body->show();
    ASSERT_TRUE(processEventsUntil([&] { return body->isVisible(); }));
    EXPECT_EQ(body->state().shownFrame(), orders);
    EXPECT_TRUE(body->placeholderText().isEmpty()) << "a section of the frame, no placeholder";

    // Its edits: closing its tab asks; once left, it is still asked while it
    // holds them, and no longer when it holds none.
    *unsaved = true;
    EXPECT_TRUE(document->pageHasUnsavedEdits());
    // The answer must be in place before the tab is closed, because closing asks the question at
    // that moment.
    environment.alerts.answer(QStringLiteral("Cancel"));
    tabs().closeTab(tabs().selectedTab());
    EXPECT_EQ(environment.alerts.presented().size(), 1);
    EXPECT_TRUE(tabs().isOpen(pageId)) << "cancelled: the tab stays";
    // Leaving the page does not ask, but the page still holds its edits. Both the document's
    // answer and the route of Undo must go on following it, although another page is now visible.
    tabs().setSelectedTab(tabs().openTabWithId(customers->id()));
    ASSERT_TRUE(processEventsUntil([&] { return content().visibleView() == content().cachedView(customers->id()); }));
    EXPECT_TRUE(document->pageHasUnsavedEdits());
    EXPECT_EQ(controller->undoManagerForCurrentContent(), pageUndo) << "Undo still reaches the page left";
    *unsaved = false;
    // Nothing announces that the flag has changed. Going back to the page and leaving it again
    // lets the window see that it no longer holds edits, after which Undo belongs to the document
    // again.
    tabs().setSelectedTab(tabs().openTabWithId(pageId));
    ASSERT_TRUE(processEventsUntil([&] { return content().visibleView() == page; }));
    tabs().setSelectedTab(tabs().openTabWithId(customers->id()));
    ASSERT_TRUE(processEventsUntil([&] { return content().visibleView() != page; }));
    EXPECT_FALSE(document->pageHasUnsavedEdits());
    EXPECT_EQ(controller->undoManagerForCurrentContent(), document->observableUndoManager());
}

TEST_F(DocumentWindowTest, AnItemAddedBackGetsANewPageShownAtOnce)
{
    controller->showWindow();
    const auto orders = addFrame(*document, "orders");
    tabs().openTab(DocumentTabBarItem::frame(*orders), false);
    ASSERT_TRUE(processEventsUntil([&] { return content().cachedView(orders->id()) != nullptr; }));
    // A QPointer becomes null if the old page is deleted. The comparison below then holds even
    // when the new page is placed at the same address, which a plain pointer could not promise.
    QPointer<QWidget> old = content().cachedView(orders->id());
    emit document->itemChange(DocumentItemChange::itemsAdded({orders->id()}));
    // There is no wait after the signal: the new page must already be built and shown when the
    // emit returns, so that the window never rests on a discarded one.
    QWidget* rebuilt = content().cachedView(orders->id());
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_NE(rebuilt, old.data());
    EXPECT_EQ(content().visibleView(), rebuilt);
}

TEST_F(DocumentWindowTest, WithoutASelectedTabTheWindowShowsTheEmptyPageOrTheCanvas)
{
    controller->showWindow();
    // Asking for the empty page and then updating it covers both states a window without a
    // selected tab can have.
    tabs().setShowsEmptyTabPage(true);
    ASSERT_TRUE(processEventsUntil([&] { return content().visibleView() == content().emptyTabPageView(); }));
    tabs().updateEmptyTabPage();
    ASSERT_TRUE(processEventsUntil([&] { return content().visibleView() == content().canvasView(); }));

    // A tab whose item has no page: the canvas, and no tab selected.
    const Uuid unknown = Uuid::random();
    // The random id belongs to no item in the document, so there is nothing to build a page from.
    tabs().openTab(std::make_shared<DocumentTabBarItem>(unknown, QStringLiteral("gone"), DocumentItemType::Frame,
                                                        FlowSourceLocation::local),
                   false);
    // The canvas is visible already, so waiting for it would end at once and prove nothing. The
    // fixed pause lets the opening of the tab run its course before the check.
    settle();
    EXPECT_EQ(content().visibleView(), content().canvasView());
}

TEST_F(DocumentWindowTest, FilesDroppedOnTheEmptyPageGoToTheOwnerInOrder)
{
    controller->showWindow();
    tabs().setShowsEmptyTabPage(true);
    ASSERT_TRUE(processEventsUntil([&] { return content().emptyTabPageView() != nullptr; }));
    EmptyTabPageView* page = content().emptyTabPageView();
    // Two of the three addresses are local files. The drop is accepted, the remote one is left
    // out, and the host gets a single call with both paths in the order they were dropped.
    EXPECT_TRUE(page->dropUrls({QUrl::fromLocalFile(QStringLiteral("/data/a.csv")),
                                QUrl(QStringLiteral("https://example.com/b.csv")),
                                QUrl::fromLocalFile(QStringLiteral("/data/c.parquet"))}));
    ASSERT_EQ(host.added.size(), 1u);
    EXPECT_EQ(host.added[0], (QStringList{QStringLiteral("/data/a.csv"), QStringLiteral("/data/c.parquet")}))
        << "remote links are never read as paths";
    // With no local file among the addresses the drop is refused as a whole.
    EXPECT_FALSE(page->dropUrls({QUrl(QStringLiteral("https://example.com/b.csv"))}));

    // "Import Frame" opens the source picker, which only a window that has
    // one can show.
    auto* importButton = page->findChild<QPushButton*>(QStringLiteral("ImportFrameButton"));
    ASSERT_NE(importButton, nullptr);
    EXPECT_FALSE(importButton->isEnabled());
    // Called directly because a disabled button ignores clicks. The action itself must also refuse
    // to open a request that no sheet could show.
    page->importFrame();
    EXPECT_TRUE(document->sheetsManager()->openRequests().empty());
    SheetPresenter& presenter = *controller->viewController()->bodyView()->sheetPresenter();
    // Registering a sheet for the request's type is what makes it presentable. The button must
    // become enabled at once, without the page being built again.
    presenter.registerSheet<SourceImportItem>(
        [](const SourceImportItem&, Document&, QWidget* window) { return new QDialog(window); });
    EXPECT_TRUE(importButton->isEnabled());
    importButton->click();
    EXPECT_TRUE(document->sheetsManager()->openRequest<SourceImportItem>());
    ASSERT_TRUE(processEventsUntil([&] { return presenter.presentedSheet() != nullptr; }));
    // Rejects the dialog so that no sheet is left open when the fixture is torn down.
    presenter.presentedSheet()->reject();
}

TEST_F(DocumentWindowTest, TheWindowShowsTheDocumentsOwnAlertsAndNoSheetThatIsNotBuilt)
{
    const DocumentSheetsManager& sheets = *document->sheetsManager();
    EXPECT_TRUE(sheets.canPresent<SheetAlertItem>());
    EXPECT_TRUE(sheets.canPresent<SheetErrorItem>());
    // No sheet is registered for this item in a plain window, which is also why the toolbar button
    // below is disabled.
    EXPECT_FALSE(sheets.canPresent<SourceImportItem>());
    QWidget* addSource = controller->toolbar()->itemWidget(QString::fromLatin1(ToolbarItemIdentifier::addSource));
    ASSERT_NE(addSource, nullptr);
    EXPECT_FALSE(addSource->isEnabled()) << "no source picker: the button leads nowhere";

    // The sheets manager belongs to the document, so the reference stays valid after the window is
    // gone. What it can present must shrink again with the window that did the presenting.
    controller.reset();
    EXPECT_FALSE(sheets.canPresent<SheetAlertItem>()) << "a document without a window shows nothing";
}

TEST_F(DocumentWindowTest, AnAlertShowsOnlyInTheWindowOfTheDocumentThatRaisedIt)
{
    RecordingHost otherHost;
    const std::unique_ptr<Document> other = tabbedDocument(environment);
    // Both windows exist and are shown before the alert is raised, so a presenter listening to the
    // wrong document would have the chance to show it.
    DocumentWindowController otherWindow(*other, &otherHost);
    controller->showWindow();
    otherWindow.showWindow();

    document->sheetsManager()->showAlert({{NotificationKeys::title(), QStringLiteral("Cannot perform join")},
                                          {NotificationKeys::message(),
                                           QStringLiteral("Joins from different sources is not supported yet.")}});
    QMessageBox* alert = nullptr;
    // The assignment inside the condition is intended: it keeps the dialog that was found, and the
    // pointer's truth ends the wait.
    ASSERT_TRUE(processEventsUntil([&] { return (alert = test::openDialog<QMessageBox>(controller->window())); }));
    EXPECT_EQ(alert->text(), QStringLiteral("Cannot perform join"));
    EXPECT_EQ(alert->informativeText(), QStringLiteral("Joins from different sources is not supported yet."));
    EXPECT_EQ(alert->windowModality(), Qt::WindowModal);
    EXPECT_EQ(test::openDialog<QMessageBox>(otherWindow.window()), nullptr);

    ASSERT_TRUE(test::clickButton(alert, QStringLiteral("OK")));
    // The request and the dialog are waited for separately, because either could go while the
    // other stays behind.
    ASSERT_TRUE(processEventsUntil([&] { return !document->sheetsManager()->openRequest<SheetAlertItem>(); }));
    ASSERT_TRUE(processEventsUntil([&] { return !test::openDialog<QMessageBox>(controller->window()); }));
}

TEST_F(DocumentWindowTest, AnAlertClearedFromCodeClosesAndTwoEqualAlertsBothShow)
{
    controller->showWindow();
    DocumentSheetsManager& sheets = *document->sheetsManager();
    const SheetAlertItem first("Same");
    sheets.request(first);
    ASSERT_TRUE(processEventsUntil([&] { return test::openDialog<QMessageBox>(controller->window()); }));
    // An alert made from a title alone has no second line of text.
    EXPECT_TRUE(test::openDialog<QMessageBox>(controller->window())->informativeText().isEmpty());
    sheets.dismiss(first.id);
    ASSERT_TRUE(processEventsUntil([&] { return !test::openDialog<QMessageBox>(controller->window()); }));
    // The text is the same, but this is a new item with its own request. Had alerts been told
    // apart by their text, this one might be taken for the one just dismissed and not appear.
    sheets.request(SheetAlertItem("Same"));
    ASSERT_TRUE(processEventsUntil([&] { return test::openDialog<QMessageBox>(controller->window()); }));
}

TEST_F(DocumentWindowTest, TheRenamePromptRenamesFromItsFieldAndCancelChangesNothing)
{
    controller->showWindow();
    const auto orders = addFrame(*document, "orders");
    // The id belongs to no item, so the result must be null and not a prompt with an empty field.
    EXPECT_EQ(promptRenameFrame(*document, Uuid::random()), nullptr) << "no item, no prompt";

    QDialog* prompt = promptRenameFrame(*document, orders->id());
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->windowModality(), Qt::WindowModal);
    auto* field = prompt->findChild<QLineEdit*>(QStringLiteral("RenameFrameField"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), QStringLiteral("orders"));
    EXPECT_EQ(field->placeholderText(), QStringLiteral("Frame name"));
    EXPECT_EQ(field->size(), QSize(260, 24));
    EXPECT_EQ(test::buttonTitles(prompt), (QStringList{QStringLiteral("Rename"), QStringLiteral("Cancel")}));
    // The field is changed before Cancel, so the unchanged name shows that the text is applied on
    // Rename and not while typing.
    field->setText(QStringLiteral("sales"));
    ASSERT_TRUE(test::clickButton(prompt, QStringLiteral("Cancel")));
    EXPECT_EQ(orders->name(), "orders");

    prompt = promptRenameFrame(*document, orders->id());
    // The spaces around the name are trimmed: "  sales " is stored as "sales".
    prompt->findChild<QLineEdit*>(QStringLiteral("RenameFrameField"))->setText(QStringLiteral("  sales "));
    ASSERT_TRUE(test::clickButton(prompt, QStringLiteral("Rename")));
    EXPECT_EQ(orders->name(), "sales");

    // This document has no controller and so no window to attach a prompt to, although its frame
    // exists. It shows that the null result has a second cause besides an unknown item.
    Document windowless(environment.services());
    const auto lone = addFrame(windowless, "lone");
    EXPECT_EQ(promptRenameFrame(windowless, lone->id()), nullptr) << "a document without a window shows nothing";
}

// The window's own sheets, read and keyed as a person meets them: human
// names, no key bound twice or kept by the desktop, and Escape from where
// the keyboard is closes each as its Cancel does.
TEST_F(DocumentWindowTest, TheRenamePromptAndAnAlertAreWalkedAndEscapeClosesThem)
{
    controller->showWindow();
    const auto orders = addFrame(*document, "orders");
    QDialog* prompt = promptRenameFrame(*document, orders->id());
    ASSERT_NE(prompt, nullptr);
    settle();
    // The walks return the offending controls or shortcuts, so an empty list means a pass and a
    // failure prints what is wrong.
    EXPECT_EQ(test::controlsWithoutHumanNames({prompt}), QStringList());
    EXPECT_EQ(test::shortcutsBoundTwice(prompt), QStringList());
    EXPECT_EQ(test::shortcutsTheDesktopKeeps(prompt), QStringList());
    prompt->findChild<QLineEdit*>(QStringLiteral("RenameFrameField"))->setText(QStringLiteral("sales"));
    // An empty string means that Escape closed the dialog. The field was edited first, so the
    // unchanged name shows that Escape does not act like Rename.
    EXPECT_EQ(test::escapeLeavesOpen(prompt), QString());
    EXPECT_EQ(orders->name(), "orders") << "Escape renames nothing";

    // An alert with a Cancel (an export's failure); the filter and
    // expression alerts have none and wait for Retry or Clear.
    int retried = 0;
    // The source decides which buttons the alert offers. The retry closure only counts, so the
    // test can tell a dismissal from a retry at the end.
    SheetErrorItem item;
    item.dataFrameId = orders->id();
    item.error.message = "Disk full";
    item.source = ErrorSource::exportToFile;
    item.retry = [&retried] { ++retried; };
    document->sheetsManager()->request(item);
    QMessageBox* alert = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (alert = test::openDialog<QMessageBox>(controller->window())); }));
    EXPECT_EQ(test::controlsWithoutHumanNames({alert}), QStringList());
    EXPECT_EQ(test::shortcutsBoundTwice(alert), QStringList());
    EXPECT_EQ(test::escapeLeavesOpen(alert), QString());
    EXPECT_TRUE(processEventsUntil([&] { return !document->sheetsManager()->openRequest<SheetErrorItem>(); }))
        << "Escape clears the alert's request, as Cancel does";
    EXPECT_EQ(retried, 0) << "Escape retries nothing";
}

TEST_F(DocumentWindowTest, AnErrorRequestOpensItsAlertAndAButtonClearsIt)
{
    controller->showWindow();
    const auto orders = addFrame(*document, "orders");
    // One default filter is enough to give the button something to clear; without it the empty
    // list at the end would prove nothing.
    orders->setFilters({FilterRule{}});
    SheetErrorItem item;
    item.dataFrameId = orders->id();
    item.error.message = "Filter failed";
    item.source = ErrorSource::computeFilters;
    document->sheetsManager()->request(item);
    QMessageBox* alert = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (alert = test::openDialog<QMessageBox>(controller->window())); }));
    EXPECT_EQ(alert->text(), QStringLiteral("Filter failed"));
    EXPECT_EQ(test::buttonTitles(alert, true), (QStringList{QStringLiteral("Retry"), QStringLiteral("Clear filters")}));
    ASSERT_TRUE(test::clickButton(alert, QStringLiteral("Clear filters")));
    EXPECT_TRUE(orders->filters().empty());
    // Checked without a wait, so the request must be gone by the time the click returns.
    EXPECT_FALSE(document->sheetsManager()->openRequest<SheetErrorItem>());
}

TEST_F(DocumentWindowTest, EditorSchemasArePublishedOnceAfterABurstOfFrameChanges)
{
    const auto orders = addFrame(*document, "orders");
    const auto customers = addFrame(*document, "customers");
    settle();
    int posts = 0;
    size_t schemaCount = 0;
    // Declared after the two counters, so it is destroyed before the variables that the observer's
    // lambda refers to.
    QObject context;
    NotificationCenter::shared().addObserver(NotificationNames::updateVornEditorSchemas(), &context,
                                             [&](const Notification& notification) {
                                                 ++posts;
                                                 schemaCount = notification.userInfo
                                                                   .value(NotificationKeys::vornEditorSchemas())
                                                                   .value<VornEditorSchemaList>()
                                                                   .size();
                                             });
    // Three changes over two frames, with one frame changed twice. They must lead to a single
    // post, and its list must hold 2 schemas, not 3.
    for (const auto& frame : {orders, customers, orders})
        document->frameController(*frame)->announce(FrameChange::name);
    // 40 ms is less than the 0.1 s delay, so nothing may have been posted yet. The 150 ms after
    // the first post are longer than the delay, which leaves time for an unwanted second one to
    // show.
    test::processEventsFor(40);
    EXPECT_EQ(posts, 0) << "0.1 s after the last change";
    ASSERT_TRUE(processEventsUntil([&] { return posts == 1; }));
    test::processEventsFor(150);
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(schemaCount, 2u);
}

// Pictures of the window for people to look at: written to
// $VORN_SCREENSHOT_DIR when set (a temporary folder otherwise), and checked
// not to be blank.
TEST_F(DocumentWindowTest, ScreenshotsOfTheWindowItsEmptyPageAndItsSheets)
{
    const QString folder = qEnvironmentVariable("VORN_SCREENSHOT_DIR");
    QTemporaryDir temporary;
    // A variable set to nothing counts as not set. The temporary folder is deleted when the test
    // ends, so pictures remain for viewing only when the variable names a folder.
    const QDir out(folder.isEmpty() ? temporary.path() : folder);
    const auto save = [&](QWidget* widget, const QString& name) {
        // grab() renders the widget itself and does not copy the screen, so windows lying over it
        // do not spoil the picture.
        const QImage picture = widget->grab().toImage();
        EXPECT_GT(test::distinctColours(picture), 8) << name.toStdString() << " is blank";
        EXPECT_TRUE(picture.save(out.filePath(name)));
    };

    controller->showWindow();
    tabs().setShowsEmptyTabPage(true);
    settle();
    save(controller->window(), QStringLiteral("empty-tab-page.png"));

    const auto orders = addFrame(*document, "orders", "/data/orders.csv");
    const auto customers = addFrame(*document, "customers", "/data/customers.parquet");
    const auto events = addFrame(*document, "events_2024", "/data/events.jsonl");
    tabs().openTab(DocumentTabBarItem::frame(*orders), false);
    tabs().openTab(DocumentTabBarItem::frame(*customers), false);
    tabs().openTab(DocumentTabBarItem::changeHistory(*orders), false);
    tabs().openTab(DocumentTabBarItem::frame(*events), true);
    // Selects an earlier tab again, so the picture shows an active tab with others around it and a
    // frame page beneath.
    tabs().setSelectedTab(tabs().openTabWithId(customers->id()));
    settle();
    save(controller->window(), QStringLiteral("document-window-tabs.png"));

    const SheetAlertItem alert("Cannot perform join", std::string("Joins from different sources is not supported yet."));
    document->sheetsManager()->request(alert);
    ASSERT_TRUE(processEventsUntil([&] { return test::openDialog<QMessageBox>(controller->window()); }));
    save(test::openDialog<QMessageBox>(controller->window()), QStringLiteral("alert-sheet.png"));
    // The dialog is cleared before the next one is requested. Otherwise the next wait could find
    // this alert still open and save it under the wrong name.
    document->sheetsManager()->dismiss(alert.id);
    settle();

    SheetErrorItem error;
    error.dataFrameId = orders->id();
    // The message is only sample text for the picture; no export runs here.
    error.error.message = "IO Error: No files found that match the pattern \"/data/orders.csv\"";
    error.source = ErrorSource::exportToFile;
    error.retry = [] {};
    document->sheetsManager()->request(error);
    ASSERT_TRUE(processEventsUntil([&] { return test::openDialog<QMessageBox>(controller->window()); }));
    save(test::openDialog<QMessageBox>(controller->window()), QStringLiteral("error-sheet.png"));
    document->sheetsManager()->dismiss(error.id);
    settle();

    QDialog* prompt = promptRenameFrame(*document, orders->id());
    ASSERT_NE(prompt, nullptr);
    settle();
    save(prompt, QStringLiteral("rename-prompt.png"));
    // Leaves the prompt without renaming, so no dialog is open over the window when the fixture
    // destroys it.
    prompt->reject();
}

} // namespace
} // namespace vorn
