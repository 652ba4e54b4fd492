// The sidebar as a person uses it: the section buttons and the section the
// project stores, the navigator's empty state and add bar, and the outline
// renamed, deleted and undone from the keyboard, with its context menu.

#include "OutlineTestSupport.h"

#include "VornTrevani/ControlsViews/ScrollViews.h"
#include "VornTrevani/DictionaryViews/AdvisoryCenterView.h"
#include "VornTrevani/DictionaryViews/DictionaryNavigatorView.h"
#include "VornTrevani/Document/DocumentItemsManager.h"
#include "VornTrevani/Document/DocumentLayoutManager.h"
#include "VornTrevani/Platform/EditCommandResponder.h"
#include "VornTrevani/Platform/ObservableUndoManager.h"
#include "VornTrevani/SidebarViews/DocumentNavigatorView.h"
#include "VornTrevani/SidebarViews/ProjectOutlineView.h"
#include "VornTrevani/SidebarViews/SidebarView.h"
#include "VornTrevani/SidebarViews/UsedSourcesView.h"
#include "VornTrevani/Sidebar/UsedSourcesModel.h"
#include "VornTrevani/Document/DocumentSourcesManager.h"
#include "VornTrevani/Tabs/DocumentTabBarItem.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"

#include <QApplication>
#include <QDragMoveEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// Drives the sidebar, the navigator and its lists with simulated keys, clicks and drags, with a
// new OutlineFixture project in each test. Checks run both ways: what is done in a view is looked
// up in the document, and what is changed in the document, undo included, is looked up in the
// view. Views may catch up through the event loop, so tests wait for the window or process events
// before they read rows or send more input. Items are found by id through the outline, which keeps
// working after a rename.
QStringList menuTitles(const QMenu& menu)
{
    QStringList titles;
    for (const QAction* action : menu.actions())
        if (!action->isSeparator())
            titles << action->text() + (action->isEnabled() ? QString() : QStringLiteral(" (off)"));
    return titles;
}

// Where a named item's row is drawn in the navigator's outline.
QRect rowOf(const DocumentNavigatorView& navigator, const OutlineFixture& fixture, const char* name)
{
    // Reads the navigator's own outline, not the fixture's. The rectangle is in viewport
    // coordinates, which is why callers send their mouse and drag events to the viewport.
    const ProjectOutline* outline = navigator.outline();
    return navigator.outlineView()->visualRect(outline->model()->indexOf(outline->node(fixture.id(name))));
}

} // namespace

// The section is held by the layout manager. A click has to write it there, and a change made
// there has to move the sidebar, so both directions are tested.
TEST(SidebarView, TheSectionButtonsShowAndSetTheProjectsSection)
{
    OutlineFixture fixture;
    SidebarView sidebar(*fixture.document);
    sidebar.resize(280, 500);
    sidebar.show();
    DocumentLayoutManager* layout = fixture.document->layoutManager();

    EXPECT_EQ(sidebar.currentSection(), sidebar.navigator());
    EXPECT_TRUE(sidebar.isSectionShownSelected(SidebarSectionType::document));
    EXPECT_EQ(sidebar.sectionButton(SidebarSectionType::advisory)->objectName(), QStringLiteral("SidebarPickerAdvisories"));
    EXPECT_EQ(sidebar.sectionButton(SidebarSectionType::dictionary)->toolTip(), QStringLiteral("Data Dictionary"));

    QTest::mouseClick(sidebar.sectionButton(SidebarSectionType::dictionary), Qt::LeftButton);
    EXPECT_EQ(layout->sidebarSection(), SidebarSectionType::dictionary) << "stored with the project";
    EXPECT_EQ(sidebar.currentSection(), sidebar.dictionaryNavigator());
    EXPECT_FALSE(sidebar.isSectionShownSelected(SidebarSectionType::document));

    // Checked before the next click, because the events pile up: later on, an entry from the
    // dictionary button would be mixed with the others.
    EXPECT_TRUE(fixture.environment.events.empty()) << "the dictionary pane records nothing";
    // The second click finds the advisory pane already showing and must still be recorded.
    QTest::mouseClick(sidebar.sectionButton(SidebarSectionType::advisory), Qt::LeftButton);
    QTest::mouseClick(sidebar.sectionButton(SidebarSectionType::advisory), Qt::LeftButton);
    QTest::mouseClick(sidebar.sectionButton(SidebarSectionType::document), Qt::LeftButton);
    EXPECT_EQ(fixture.environment.events,
              (std::vector<QString>{"Show Project Issue Pane", "Show Project Issue Pane", "Show Project Documents Pane"}))
        << "each click, also on the pane already showing";
    EXPECT_EQ(sidebar.currentSection(), sidebar.navigator());

    // The advisory indicator, or a project read, sets it from elsewhere.
    fixture.environment.events.clear();
    // Goes past the buttons. The list was just emptied, so an entry found below could come only
    // from this change.
    layout->setSidebarSection(SidebarSectionType::advisory);
    EXPECT_EQ(sidebar.currentSection(), sidebar.advisoryCenter());
    EXPECT_TRUE(sidebar.isSectionShownSelected(SidebarSectionType::advisory));
    EXPECT_TRUE(fixture.environment.events.empty()) << "only the user's clicks are recorded";
}

TEST(DocumentNavigatorView, TheEmptyStateShowsWhileNothingIsVisibleAndNewFolderGoesToTheTop)
{
    OutlineFixture fixture;
    DocumentNavigatorView navigator(*fixture.document, {});
    navigator.resize(280, 300);
    navigator.move(0, 0);
    navigator.show();
    EXPECT_TRUE(navigator.emptyState()->isVisible());
    // Centred in the whole navigator, over the outline.
    const QPoint offCentre = navigator.emptyState()->geometry().center() - navigator.rect().center();
    // Two pixels of slack in all allow for rounding when odd sizes are centred: an offset of (1,
    // 1) passes and (2, 1) does not.
    EXPECT_LE(offCentre.manhattanLength(), 2) << offCentre.x() << "," << offCentre.y();
    EXPECT_GE(navigator.emptyState()->width(), navigator.emptyState()->sizeHint().width());
    // childAt gives the innermost widget at the point, which may be a label inside the empty
    // state. That is why an ancestor match counts too.
    QWidget* onTop = navigator.childAt(navigator.rect().center());
    EXPECT_TRUE(onTop == navigator.emptyState() || navigator.emptyState()->isAncestorOf(onTop)) << "over the outline";
    EXPECT_EQ(navigator.addButton()->accessibleName(), QStringLiteral("Add"));

    fixture.frame("orders");
    EXPECT_FALSE(navigator.emptyState()->isVisible());
    fixture.folder("Reports");
    // Sets up the check further down: with a folder selected, newFolder must still add at the top
    // level and not inside it.
    navigator.outline()->selectNodes({fixture.id("Reports")});

    // A click on the plus opens its menu just under it, left edges aligned.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&navigator));
    QToolButton* plus = navigator.addButton();
    // The menu positions below build on this height of 24.
    EXPECT_EQ(plus->size(), QSize(24, 24));
    EXPECT_EQ(plus->menu(), nullptr) << "no menu arrow beside the plus";
    QTest::mouseClick(plus, Qt::LeftButton);
    QMenu* addMenu = navigator.addMenu();
    ASSERT_TRUE(processEventsUntil([&] { return addMenu->isVisible(); }));
    // The button ends at 24 and the menu starts at 28, which leaves a gap of 4 pixels.
    EXPECT_EQ(addMenu->geometry().topLeft(), plus->mapToGlobal(QPoint(0, 28)));
    const QStringList entries = menuTitles(*addMenu);
    EXPECT_EQ(entries, (QStringList{QStringLiteral("New Frame (off)"), QStringLiteral("New Folder")}))
        << "no source import sheet in this window";
    addMenu->close();
    // At the foot of the screen it opens just above the button instead.
    navigator.move(0, navigator.screen()->availableGeometry().bottom() - navigator.height() + 1);
    // The move has put the navigator's last pixel row on the last usable one: with a bottom of 799
    // and a height of 300 it starts at 500. Events are processed so that the click sees the new
    // position.
    QApplication::processEvents();
    QTest::mouseClick(plus, Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return addMenu->isVisible(); }));
    // bottom() names the last row inside the rectangle, so ending at -5 leaves rows -4 to -1 free,
    // the same 4 pixels as below the button.
    EXPECT_EQ(addMenu->geometry().bottom(), plus->mapToGlobal(QPoint(0, -5)).y()) << "never over the button";
    EXPECT_EQ(addMenu->geometry().left(), plus->mapToGlobal(QPoint(0, 0)).x());
    addMenu->close();
    navigator.newFolder();
    QApplication::processEvents();
    // Looks through the root nodes alone, so a result proves both that the folder exists and that
    // it is at the top level. The pointer is just compared with null.
    const auto newFolder = [&]() -> ProjectNavigationNode* {
        for (const ProjectNavigationNodePtr& node : navigator.outline()->rootNodes())
            if (node->item.base->name() == "New Folder")
                return node.get();
        return nullptr;
    };
    ASSERT_NE(newFolder(), nullptr) << "at the top level, whatever is selected";
    // The new folder's name is being edited: Escape leaves it.
    QTest::keyClick(navigator.outlineView()->focusWidget() ? navigator.outlineView()->focusWidget() : navigator.outlineView(),
        Qt::Key_Escape);
    // Escape left the name as it was, so there is no rename to take back and this one undo must
    // remove the folder itself.
    fixture.document->observableUndoManager()->undo();
    QApplication::processEvents();
    EXPECT_EQ(newFolder(), nullptr);
}

TEST(ProjectOutlineView, RenameDeleteAndUndoFromTheKeyboard)
{
    OutlineFixture fixture;
    fixture.frame("orders");
    fixture.frame("costs");
    DocumentNavigatorView navigator(*fixture.document, {});
    navigator.resize(280, 500);
    navigator.show();
    fixture.outline = nullptr; // the navigator's own outline is the one shown
    ProjectOutline* outline = navigator.outline();
    ProjectOutlineView* view = navigator.outlineView();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&navigator));

    const QModelIndex orders = outline->model()->indexOf(outline->node(fixture.id("orders")));
    view->setFocus();
    // Return and Delete act on a row of the view, so one has to be made current before the key is
    // sent.
    view->setCurrentIndex(orders);
    QTest::keyClick(view, Qt::Key_Return);
    // The editor exists as a child of the view while a name is being edited, and findChild also
    // searches below direct children.
    auto* editor = view->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr) << "Return renames in place";
    // Typing now replaces the old name whole instead of adding to it.
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("  sales "));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    // byName is still keyed by the name the frame was made with, so "orders" finds the renamed
    // frame.
    EXPECT_EQ(fixture.byName["orders"]->name(), "sales") << "trimmed";

    // The index is fetched again because a QModelIndex is not meant to be kept across changes to
    // the model.
    view->setCurrentIndex(outline->model()->indexOf(outline->node(fixture.id("orders"))));
    QTest::keyClick(view, Qt::Key_Delete);
    EXPECT_EQ(fixture.document->item(fixture.id("orders")), nullptr);
    fixture.document->observableUndoManager()->undo();
    // The lookup uses the same id as before the delete, so undo must bring the frame back under
    // its old identity.
    ASSERT_NE(fixture.document->item(fixture.id("orders")), nullptr) << "Delete is one undo step";
    QApplication::processEvents();
    EXPECT_NE(outline->node(fixture.id("orders")), nullptr);
}

// The Edit menu's Duplicate reaches the outline while it has the keyboard:
// it answers the command, enabled while a frame is selected, and duplicates
// the selected frames; Edit › Delete deletes the chosen rows as the key
// does. Delete with nothing selected stops at the outline;
// each level is 8 pixels in from its parent; a double-click opens a folder
// and closes it again.
TEST(ProjectOutlineView, DuplicateFromTheEditMenuDeleteWithNoSelectionIndentsAndFolders)
{
    OutlineFixture fixture;
    fixture.frame("orders");
    fixture.frame("inside");
    fixture.folder("Reports", {"inside"});
    DocumentNavigatorView navigator(*fixture.document, {});
    navigator.resize(280, 500);
    navigator.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&navigator));
    ProjectOutline* outline = navigator.outline();
    ProjectOutlineView* view = navigator.outlineView();
    // Yields null if the view does not offer this interface, so the assertion below has to come
    // before the first use.
    auto* responder = qobject_cast<EditCommandResponder*>(view);
    ASSERT_TRUE(responder) << "the outline answers the Edit menu's commands";
    EXPECT_TRUE(responder->respondsTo(EditCommand::duplicate));
    // Edit › Delete deletes as the key does, and only with a row chosen.
    outline->selectionModel()->clearSelection();
    // respondsTo tells whether the view takes the command at all, canPerform whether it can run
    // now. An empty selection changes the second answer and not the first.
    EXPECT_TRUE(responder->respondsTo(EditCommand::delete_));
    EXPECT_FALSE(responder->canPerform(EditCommand::delete_)) << "no row chosen";

    outline->selectNodes({fixture.id("Reports")});
    EXPECT_FALSE(responder->canPerform(EditCommand::duplicate)) << "a folder alone has no frame to duplicate";
    // One frame in the selection is enough to enable the command, even with a folder beside it.
    outline->selectNodes({fixture.id("orders"), fixture.id("Reports")});
    ASSERT_EQ(outline->selectedNodes().size(), 2u) << "both rows chosen stay selected in the view";
    ASSERT_TRUE(responder->canPerform(EditCommand::duplicate));
    responder->perform(EditCommand::duplicate);
    QApplication::processEvents();
    std::vector<std::string> names;
    // displayedNodes leaves out "inside" because its folder is closed. Of the two selected items
    // just the frame gains a copy, so three names are expected.
    for (const ProjectNavigationNode* each : outline->displayedNodes())
        names.push_back(each->item.base->name());
    EXPECT_EQ(names, (std::vector<std::string>{"orders", "Reports", "orders_1"}));
    fixture.document->observableUndoManager()->undo();
    EXPECT_EQ(outline->displayedNodes().size(), 2u) << "one undo step";
    outline->selectNodes({fixture.id("orders")});
    ASSERT_TRUE(responder->canPerform(EditCommand::delete_));
    responder->perform(EditCommand::delete_);
    // The same deletion as the key makes, reached through the command interface.
    EXPECT_EQ(fixture.document->item(fixture.id("orders")), nullptr) << "Edit › Delete deletes the chosen row's frame";
    fixture.document->observableUndoManager()->undo();
    QApplication::processEvents();
    // Both rows must be back before the next part, which expects to find two.
    ASSERT_EQ(outline->displayedNodes().size(), 2u);

    // Delete with nothing selected: nothing goes, and the key stops here.
    struct KeysReaching : QObject {
        int deletes = 0;
        // Returning false lets the event go on, so the filter counts keys without changing where
        // they end up.
        bool eventFilter(QObject*, QEvent* event) override
        {
            // The type is checked before the cast, because other kinds of event are not
            // QKeyEvents.
            if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete)
                ++deletes;
            return false;
        }
    } around;
    // Qt passes a key that a widget ignores on to its parent. Watching the view's parent and the
    // navigator shows whether Delete got past the outline.
    navigator.installEventFilter(&around);
    view->parentWidget()->installEventFilter(&around);
    outline->selectionModel()->clearSelection();
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Delete);
    // An empty selection must not fall back to the current row or to the whole list.
    EXPECT_EQ(outline->displayedNodes().size(), 2u);
    EXPECT_EQ(around.deletes, 0) << "the outline takes the key";

    // A level 8 pixels in; a double-click on the folder opens and closes it.
    const QModelIndex folder = outline->model()->indexOf(outline->node(fixture.id("Reports")));
    const QRect folderRow = view->visualRect(folder);
    // The plain click must not toggle the folder: if it and the double-click both did, the two
    // would cancel out and the folder would end up closed.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, folderRow.center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, folderRow.center());
    ASSERT_TRUE(view->isExpanded(folder)) << "a double-click opens the folder";
    // Measured after the folder is open, since a row hidden in a closed folder has no rectangle.
    const QRect childRow = view->visualRect(outline->model()->indexOf(outline->node(fixture.id("inside"))));
    // With the folder's row starting at 20, the child's must start at 28.
    EXPECT_EQ(childRow.left() - folderRow.left(), ProjectOutlineView::levelIndent);
    EXPECT_EQ(ProjectOutlineView::levelIndent, 8);
    // The old rectangle still fits: opening the folder added a row below it and did not move the
    // folder.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, folderRow.center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, folderRow.center());
    EXPECT_FALSE(view->isExpanded(folder)) << "and closes it";
}

TEST(ProjectOutlineView, TheContextMenuFitsWhatWasClickedAndADoubleClickOpensATab)
{
    OutlineFixture fixture;
    fixture.frame("orders");
    fixture.folder("Reports");
    DocumentNavigatorView navigator(*fixture.document, {});
    navigator.resize(280, 500);
    navigator.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&navigator));
    ProjectOutlineView* view = navigator.outlineView();
    const QRect ordersRow = rowOf(navigator, fixture, "orders");
    const QRect folderRow = rowOf(navigator, fixture, "Reports");

    // Builds the menu for a point in the viewport without showing it. The caller owns the result.
    std::unique_ptr<QMenu> frameMenu(view->makeContextMenu(ordersRow.center()));
    const QStringList frameEntries = menuTitles(*frameMenu);
    // menuTitles marks disabled entries with "(off)", so finding the bare title also shows that
    // the entry is enabled.
    EXPECT_TRUE(frameEntries.contains(QStringLiteral("Rename")));
    EXPECT_TRUE(frameEntries.contains(QStringLiteral("Delete")));
    EXPECT_TRUE(frameEntries.contains(QStringLiteral("Export... (off)")));
    std::unique_ptr<QMenu> folderMenu(view->makeContextMenu(folderRow.center()));
    EXPECT_TRUE(menuTitles(*folderMenu).contains(QStringLiteral("New Folder")));
    EXPECT_FALSE(menuTitles(*folderMenu).contains(QStringLiteral("Open in Tab")));
    // Five pixels above the viewport's bottom edge, far below the two rows, so the point hits no
    // item.
    std::unique_ptr<QMenu> emptyMenu(view->makeContextMenu(QPoint(10, view->viewport()->height() - 5)));
    EXPECT_EQ(menuTitles(*emptyMenu), QStringList{QStringLiteral("New Folder")});

    QSignalSpy doubleClicks(view, &QAbstractItemView::doubleClicked);
    // A double-click is a press, a release and a second press that doubles it.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, ordersRow.center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, ordersRow.center());
    QApplication::processEvents();
    // The click and double-click together must give one signal; a second could open the item
    // twice.
    ASSERT_EQ(doubleClicks.count(), 1);
    DocumentTabBarManager* tabs = tabBarManager(*fixture.document);
    ASSERT_TRUE(tabs->selectedTab());
    // A tab carries the id of the item it shows, which ties it to the frame that was clicked.
    EXPECT_EQ(tabs->selectedTab()->id(), fixture.id("orders"));
}

// What the pointer says while a row is dragged over the outline: the middle
// of a frame row is a drop onto that frame (refused), its top edge a drop
// between rows, and a folder row takes the row.
TEST(ProjectOutlineView, ADraggedRowOverTheMiddleOfAFrameRowIsRefused)
{
    OutlineFixture fixture;
    fixture.frame("orders");
    fixture.frame("sales");
    fixture.folder("Reports");
    DocumentNavigatorView navigator(*fixture.document, {});
    navigator.resize(280, 500);
    navigator.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&navigator));
    ProjectOutlineView* view = navigator.outlineView();
    const QRect salesRow = rowOf(navigator, fixture, "sales");
    const QRect folderRow = rowOf(navigator, fixture, "Reports");
    // The events below hold a bare pointer to this data, so it has to outlive them.
    const std::unique_ptr<QMimeData> drag(navigator.outline()->mimeData({fixture.id("orders")}));

    // Plays a whole visit, entering, moving and leaving at one point, so that what the view
    // remembers of one drag does not colour the next answer. The answer is the move event's, not
    // the enter event's.
    const auto acceptedAt = [&](QPoint point) {
        // Both actions are offered, so a refusal is due to the place and not to a missing action.
        QDragEnterEvent enter(point, Qt::MoveAction | Qt::CopyAction, drag.get(), Qt::LeftButton, {});
        QApplication::sendEvent(view->viewport(), &enter);
        QDragMoveEvent move(point, Qt::MoveAction | Qt::CopyAction, drag.get(), Qt::LeftButton, {});
        QApplication::sendEvent(view->viewport(), &move);
        QDragLeaveEvent leave;
        QApplication::sendEvent(view->viewport(), &leave);
        return move.isAccepted();
    };
    EXPECT_FALSE(acceptedAt(salesRow.center())) << "onto a frame";
    // One pixel inside the row's top edge still counts as the gap above it, while the centre
    // counts as the row itself.
    EXPECT_TRUE(acceptedAt(QPoint(salesRow.center().x(), salesRow.top() + 1))) << "between two rows";
    EXPECT_TRUE(acceptedAt(folderRow.center())) << "into a folder";
}

TEST(ProjectOutlineView, ALongOutlineScrollsWithTheFloatingScroller)
{
    OutlineFixture fixture;
    fixture.makeOutline();
    // The view is built straight on the fixture's outline, with no navigator around it.
    ProjectOutlineView view(*fixture.outline);
    view.resize(240, 120);
    view.show();
    auto* scroller = view.findChild<FloatingScrollBar*>();
    ASSERT_TRUE(scroller);
    EXPECT_FALSE(scroller->isVisible()) << "nothing to scroll yet";
    // Forty rows would have to be 3 pixels high to fit into 120, so the list must overflow
    // whatever the font.
    for (int each = 0; each < 40; ++each)
        fixture.frame("frame " + std::to_string(each));
    QApplication::processEvents();
    EXPECT_TRUE(scroller->isVisible());
    EXPECT_FALSE(view.verticalScrollBar()->isVisible()) << "the tree's own bar stays hidden";
    // The scroller lies over the rows, within the viewport, instead of taking a strip beside them.
    EXPECT_LE(scroller->geometry().right(), view.viewport()->geometry().right());

    // The two bars are tied both ways. First the scroller is moved and the tree's hidden bar read,
    // then the reverse.
    scroller->setValue(scroller->maximum());
    EXPECT_EQ(view.verticalScrollBar()->value(), view.verticalScrollBar()->maximum()) << "the scroller scrolls the rows";
    view.verticalScrollBar()->setValue(0);
    EXPECT_EQ(scroller->value(), 0) << "and follows the rows";
}

// A used source's row ends in its information button: a click on it (or
// Space on the row) opens the popover with the kind of source over its
// whole description.
TEST(UsedSourcesView, TheInformationButtonOpensTheKindAndDescription)
{
    OutlineFixture fixture;
    DocumentSourcesManager& sources = *fixture.document->sourcesManager();
    sources.addUsedSource(localSource("/data/a/very/long/folder/name/that/goes/on/orders.csv"));
    // Made after the source was added, so row 0 is there to be measured.
    UsedSourcesModel model(*fixture.document);
    UsedSourcesView view(model);
    view.resize(220, 120);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const QRect row = view.visualRect(model.index(0));
    // The button is a painted area worked out from the row's rectangle, not a widget, so the test
    // clicks on the viewport at that place.
    const QRect button = UsedSourcesView::infoButtonRect(row);
    EXPECT_LE(button.right(), row.right());
    // The symbol is drawn there, at the row's end.
    const QImage drawn = view.viewport()->grab(button).toImage();
    int inked = 0;
    // One pixel to the left of the button and just under the row's top edge serves as the plain
    // background. Pixels in the button that differ from it count as ink.
    const QColor background = view.viewport()->grab(QRect(button.left() - 30, row.top() + 1, 1, 1)).toImage().pixelColor(0, 0);
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            inked += drawn.pixelColor(x, y) != background;
    EXPECT_GT(inked, 10) << "the info.circle symbol";

    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, button.center());
    QFrame* popover = view.infoPopover();
    ASSERT_TRUE(popover);
    EXPECT_TRUE(popover->isVisible());
    QStringList texts;
    // The labels are read in the order they come: the kind first, then the description. value()
    // gives an empty string for a label that is absent, so the checks fail instead of crashing.
    for (const QLabel* label : popover->findChildren<QLabel*>())
        texts << label->text();
    EXPECT_EQ(texts.value(0), "Local source");
    EXPECT_TRUE(texts.value(1).contains("orders.csv")) << texts.value(1).toStdString();
    popover->close();
    // The popover may go away later than close() returns. Waiting for null matters, because one
    // left over would satisfy the checks after Space by itself.
    ASSERT_TRUE(processEventsUntil([&] { return !view.infoPopover(); }));

    // Space acts on the current row, so the row is chosen before the key is sent.
    view.setCurrentIndex(model.index(0));
    view.setFocus();
    QTest::keyClick(&view, Qt::Key_Space);
    ASSERT_TRUE(view.infoPopover());
    EXPECT_TRUE(view.infoPopover()->isVisible());
}

// Enter makes a frame of the row and leaves the keyboard in the list; a
// double-click makes one too and moves the keyboard to the canvas.
TEST(UsedSourcesView, ADoubleClickMovesTheFocusToTheCanvasAndEnterLeavesItInTheList)
{
    OutlineFixture fixture;
    fixture.document->sourcesManager()->addUsedSource(localSource("/data/orders.csv"));
    QWidget window;
    // The window owns both children. It is declared after the fixture and so destroyed first,
    // which takes the views away before their document.
    auto* navigator = new DocumentNavigatorView(*fixture.document, {}, &window);
    auto* canvas = new QWidget(&window);
    // A plain QWidget does not accept focus by click or Tab until it is given a policy.
    canvas->setFocusPolicy(Qt::StrongFocus);
    // Tells the document which widget is the canvas; it is where the double-click is expected to
    // send the keyboard.
    fixture.document->layoutManager()->canvasView = canvas;
    auto* layout = new QHBoxLayout(&window);
    layout->addWidget(navigator);
    layout->addWidget(canvas);
    window.resize(520, 400);
    window.show();
    window.activateWindow();
    // hasFocus is true just in the active window, so without this wait the focus checks could fail
    // for no fault of the list.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    UsedSourcesView* list = navigator->usedSourcesView();
    ASSERT_TRUE(processEventsUntil([&] { return list->model()->rowCount() == 1 && list->isVisible(); }));
    // Counts afresh on each call. The checks compare with the count at the start, so they do not
    // depend on what the project holds.
    const auto frames = [&] { return fixture.document->itemsManager()->visibleItems().size(); };
    const size_t before = frames();

    const QModelIndex row = list->model()->index(0, 0);
    list->setCurrentIndex(row);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(frames(), before + 1);
    // The canvas could take the focus at this point, so staying in the list is a choice made for
    // Enter.
    EXPECT_TRUE(list->hasFocus()) << "Enter leaves the keyboard in the list";

    const QPoint middle = list->visualRect(row).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, middle);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, middle);
    // One frame came from Enter and one from the mouse. The plain click before the double-click
    // must not add a third.
    EXPECT_EQ(frames(), before + 2);
    EXPECT_TRUE(canvas->hasFocus()) << "a double-click moves it to the canvas";
}
