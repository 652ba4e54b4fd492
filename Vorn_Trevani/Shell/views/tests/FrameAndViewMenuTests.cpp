// The Frame and View menus over a computed frame in its tab: each entry
// whose target exists acts as the frame view's own control does, and its
// shortcut runs the same command.

#include "PipelineTestSupport.h"
#include "ShellViewsTestSupport.h"

#include "VornTrevani/DistributionsViews/DataFrameDistributions.h"
#include "VornTrevani/DistributionsViews/DistributionColumnItem.h"
#include "VornTrevani/ColumnOps/TransformSheetRequests.h"
#include "VornTrevani/Document/DocumentLayoutManager.h"
#include "VornTrevani/Document/DocumentSheetsManager.h"
#include "VornTrevani/Platform/ObservableUndoManager.h"
#include "VornTrevani/FrameViewViews/DataFrameTable.h"
#include "VornTrevani/FrameViewViews/PreviewTableController.h"
#include "VornTrevani/TableGridViews/TableGrid.h"
#include "VornTrevani/TableGridViews/TableGridHeaderView.h"
#include "VornTrevani/Tabs/DocumentTabBarAdapter.h"
#include "VornTrevani/Tabs/DocumentTabBarItem.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"
#include "VornTrevani/Tabs/FramePageKinds.h"
#include "VornTrevani/TestSupport/WidgetTest.h"
#include "VornTrevani/TestSupport/WindowWalks.h"
#include "VornTrevani/WindowViews/DocumentWindowController.h"
#include "VornTrevani/Platform/BackgroundPool.h"

#include <QContextMenuEvent>
#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <VornCore/Analyses/DistributionChartData.h>
#include <VornCore/Analyses/DistributionReader.h>
#include <VornCore/Transforms/DropDuplicatesTransform.h>
#include <QThreadPool>

using namespace vorn;
using namespace vorn::test;

namespace {

class FrameMenuTest : public ShellViewsTest {
protected:
    FrameMenuTest()
        : ShellViewsTest(true)
    {
    }
    ~FrameMenuTest() override
    {
        for (Document* document : controller->documents())
            for (const auto& frame : document->frames())
                EXPECT_TRUE(waitForComputation(*frame));
        EXPECT_TRUE(backgroundPool().waitForDone(30000));
        drainEvents();
    }

    // A CSV opened as a new project: its frame in a tab, computed, the
    // table's grid holding the keyboard.
    void openCsv()
    {
        document = open(file(QStringLiteral("orders.csv"), generatedCsv(20))).document;
        ASSERT_NE(document, nullptr);
        frame = document->frames().front();
        window = shellWindows->windowController(*document)->window();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        ASSERT_TRUE(waitForComputation(*frame));
        ASSERT_TRUE(processEventsUntil([&] { return table() && table()->previewTableController(); }));
        table()->previewTableController()->tableGrid()->setFocus();
        ASSERT_TRUE(processEventsUntil([&] { return QApplication::focusWidget() && QApplication::focusWidget()->window() == window; }));
    }
    DataFrameTable* table() const
    {
        const auto tables = window->findChildren<DataFrameTable*>();
        for (DataFrameTable* shown : tables)
            if (shown->isVisible())
                return shown;
        return nullptr;
    }
    QMenu& frameMenu() { return *menuOf(*window->menuBar(), QStringLiteral("Frame")); }
    QAction* frameItem(const QString& title)
    {
        emit frameMenu().aboutToShow();
        for (QAction* action : frameMenu().actions())
            if (QMenu* submenu = action->menu())
                emit submenu->aboutToShow();
        return item(frameMenu(), title);
    }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window, key, modifiers);
    }
    // The menu a key opened, once it shows; none when none did.
    static QMenu* openedPopup()
    {
        QMenu* shown = nullptr;
        (void)processEventsUntil([&] { return (shown = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr; });
        return shown;
    }
    // Escape closes it, as a person closes it.
    static bool closePopup(QMenu* menu)
    {
        QTest::keyClick(menu, Qt::Key_Escape);
        return processEventsUntil([] { return QApplication::activePopupWidget() == nullptr; });
    }
    // The key of an entry's letter.
    static Qt::Key keyOf(const QAction* entry) { return Qt::Key(acceleratorLetter(entry->text()).toUpper().unicode()); }

    Document* document = nullptr;
    std::shared_ptr<DataFrame> frame;
    QMainWindow* window = nullptr;
};

} // namespace

TEST_F(FrameMenuTest, TheViewAndEditorEntriesActAsTheHeaderAndFooterControls)
{
    openCsv();
    ASSERT_TRUE(frameItem("Show Distributions")->isEnabled());
    frameItem("Show Distributions")->trigger();
    EXPECT_EQ(frame->view, FrameView::distributions);
    EXPECT_NE(frameItem("Show Data Preview"), nullptr) << "the entry now offers the way back";
    frameMenu().ensurePolished();
    frameMenu().resize(frameMenu().sizeHint());
    savePicture(frameMenu(), "frame-menu");
    press(Qt::Key_1, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(frame->view, FrameView::preview) << "Ctrl+Shift+1 runs the same command";

    ASSERT_TRUE(frameItem("Show SQL Editor")->isEnabled());
    frameItem("Show SQL Editor")->trigger();
    ASSERT_TRUE(processEventsUntil([&] { return frame->showEditor; })) << "the frame's editor area opened";
    EXPECT_NE(frameItem("Hide SQL Editor"), nullptr);
    window->activateWindow();
    table()->previewTableController()->tableGrid()->setFocus();
    press(Qt::Key_E, Qt::ControlModifier);
    EXPECT_TRUE(processEventsUntil([&] { return !frame->showEditor; })) << "Ctrl+E closes it again";

    // Show Filters flips the frame's filters as the header's switch does.
    ASSERT_TRUE(frameItem("Show Filters")->isEnabled());
    frameItem("Show Filters")->trigger();
    EXPECT_TRUE(frame->showFilters);
    EXPECT_NE(frameItem("Hide Filters"), nullptr) << "the entry now offers to hide them";
    window->activateWindow();
    table()->previewTableController()->tableGrid()->setFocus();
    press(Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(processEventsUntil([&] { return !frame->showFilters; })) << "Ctrl+Shift+F hides them again";

    for (const char* absent : {"Sort...", "Union..."})
        EXPECT_FALSE(frameItem(absent)->isEnabled()) << absent << " has no sheet in this window";

    ASSERT_TRUE(frameItem("Show Change History")->isEnabled());
    frameItem("Show Change History")->trigger();
    ASSERT_TRUE(processEventsUntil([&] {
        const DocumentTabBarItemPtr& tab = tabBarManager(*frame->document())->selectedTab();
        return tab && tab->itemType() == framePageKinds::changeHistory;
    })) << "the frame's change history opened in its tab";
}

TEST_F(FrameMenuTest, RecordLimitRenameAndInsertColumnWorkOnTheFrameOfTheTab)
{
    openCsv();
    QAction* tenThousand = frameItem("Show 10,000 rows");
    ASSERT_NE(tenThousand, nullptr);
    EXPECT_TRUE(frameItem("Show 50,000 rows")->isChecked()) << "the frame's own limit";
    tenThousand->trigger();
    EXPECT_EQ(frame->recordLimit, 10000);
    EXPECT_TRUE(frameItem("Show 10,000 rows")->isChecked());
    EXPECT_FALSE(frameItem("Show 50,000 rows")->isChecked());
    EXPECT_TRUE(waitForComputation(*frame)) << "the frame is computed again with its new limit";

    // Ctrl+Alt+R: the other platform's Command-Control-R, without the
    // Super key the desktop keeps.
    EXPECT_EQ(frameItem("Rename Frame...")->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_R));
    press(Qt::Key_R, Qt::ControlModifier | Qt::AltModifier);
    QDialog* prompt = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (prompt = openDialog<QDialog>(window)) != nullptr; }))
        << "the window's rename prompt opened";
    prompt->reject();

    window->activateWindow();
    table()->previewTableController()->tableGrid()->setFocus();
    ASSERT_TRUE(frameItem("Insert Column")->isEnabled()) << "the frame's table has the keyboard";
    press(Qt::Key_I, Qt::ControlModifier);
    EXPECT_TRUE(frame->state()->customColumnIndex.has_value()) << "a column is being inserted";
    frameItem("Insert Column")->trigger();
    EXPECT_FALSE(frame->state()->customColumnIndex.has_value()) << "the second time it stops";
}

// A person who keeps the hands on the keys: Alt and a title's letter open a
// menu of the bar, an entry's letter chooses it; Shift+F10 and the Menu key
// open the selected column's menu under its title, lettered too.
TEST_F(FrameMenuTest, AltAndALetterOpenAMenuAndShiftF10TheSelectedColumnsMenu)
{
    openCsv();

    press(Qt::Key_C, Qt::AltModifier);
    QMenu* column = openedPopup();
    EXPECT_EQ(column, menuOf(*window->menuBar(), QStringLiteral("Column"))) << "Alt+C opens the Column menu";
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(withoutAcceleratorLetter(column->actions().front()->text()), QStringLiteral("Split...")) << "its one entry";
    ASSERT_TRUE(closePopup(column));

    press(Qt::Key_R, Qt::AltModifier);
    QMenu* frameMenuShown = openedPopup();
    ASSERT_EQ(frameMenuShown, &frameMenu()) << "Alt+R opens the Frame menu";
    QTest::keyClick(frameMenuShown, keyOf(item(frameMenu(), QStringLiteral("Rename Frame..."))));
    QDialog* prompt = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (prompt = openDialog<QDialog>(window)) != nullptr; }))
        << "the entry's letter chose Rename Frame...";
    prompt->reject();
    drainEvents();

    TableGrid& grid = *table()->previewTableController()->tableGrid();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    grid.setFocus();
    grid.selectColumns(IndexSet{1});
    const QRect title = grid.rectOfColumn(1).toAlignedRect();
    for (const auto& [key, modifiers] : {std::pair{Qt::Key_F10, Qt::KeyboardModifiers(Qt::ShiftModifier)},
             std::pair{Qt::Key_Menu, Qt::KeyboardModifiers(Qt::NoModifier)}}) {
        press(key, modifiers);
        QMenu* menu = openedPopup();
        ASSERT_NE(menu, nullptr) << QKeySequence(key | modifiers).toString().toStdString();
        EXPECT_EQ(withoutAcceleratorLetter(menu->title()), QStringLiteral("Column Menu"));
        EXPECT_EQ(entriesWithoutTheirOwnLetter(*menu), QStringList());
        const QPoint under = grid.mapToGlobal(QPoint(title.left(), int(TableGrid::columnHeaderHeight)));
        EXPECT_LE(std::abs(menu->pos().x() - under.x()), 12) << "the menu opens at the column's title";
        EXPECT_LE(std::abs(menu->pos().y() - under.y()), 12);
        if (key == Qt::Key_Menu) {
            QAction* rename = nullptr;
            for (QAction* entry : menu->actions())
                if (withoutAcceleratorLetter(entry->text()) == u"Rename")
                    rename = entry;
            ASSERT_NE(rename, nullptr);
            QTest::keyClick(menu, keyOf(rename));
            EXPECT_TRUE(processEventsUntil([&] { return grid.columnHeaderView()->renameField() && grid.columnHeaderView()->renameField()->isVisible(); }))
                << "the letter of Rename renames the column in place";
        } else {
            ASSERT_TRUE(closePopup(menu));
        }
    }
}

// The Column menu holds the one entry "Split..." (Ctrl+"), enabled only
// while the column it would split is one the sheet splits: the first
// selected column of the frame's table, when it is text.
TEST_F(FrameMenuTest, TheColumnMenuSplitsTheSelectedTextColumnAndIsOffForAnyOther)
{
    openCsv();
    document->sheetsManager()->setPresentableTypes({typeid(SplitColumnItem)});
    QMenu& column = *menuOf(*window->menuBar(), QStringLiteral("Column"));
    QStringList entries;
    for (QAction* entry : column.actions())
        entries.push_back(withoutAcceleratorLetter(entry->text()));
    EXPECT_EQ(entries, QStringList{QStringLiteral("Split...")});
    QAction* split = column.actions().front();
    EXPECT_EQ(split->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_QuoteDbl));

    TableGrid& grid = *table()->previewTableController()->tableGrid();
    const auto enabledWith = [&](int selected) {
        window->activateWindow();
        grid.setFocus();
        grid.selectColumns(IndexSet{selected});
        emit column.aboutToShow();
        return split->isEnabled();
    };
    // id (integer), name (text), flag (boolean), day (date), amount (double).
    EXPECT_FALSE(enabledWith(0)) << "an integer column does not split";
    EXPECT_FALSE(enabledWith(4)) << "nor a number";
    ASSERT_TRUE(enabledWith(1)) << "the text column splits";
    EXPECT_EQ(table()->columnToSplit(), std::optional<std::string>("name")) << "the entry splits the selected column";
    grid.selectColumns(IndexSet{});
    emit column.aboutToShow();
    EXPECT_FALSE(split->isEnabled()) << "no column selected: nothing to split";
}

// The frame's tab alone enables Sort, Group By and Drop Duplicates; they act
// on the frame the document's selection names (the sheets' requests are the
// logic's tests'). The table taking the keyboard selects its first column,
// and so its frame; a selection that names nothing under the tab beeps.
TEST_F(FrameMenuTest, SortGroupByAndDropDuplicatesActOnTheSelectedFrame)
{
    openCsv();
    // As a window that presents these sheets tells the document (this
    // test's window has none of them: nothing here opens one).
    document->sheetsManager()->setPresentableTypes({typeid(SortByItem), typeid(GroupByItem), typeid(UnionItem), typeid(JoinItem)});
    EXPECT_FALSE(frameItem("Union...")->isEnabled()) << "one frame";
    EXPECT_FALSE(frameItem("Join...")->isEnabled());
    // Ctrl+G is Find Next's and Ctrl+Shift+G Go to Column's.
    EXPECT_EQ(frameItem("Group By...")->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_G));
    EXPECT_EQ(frameItem("Sort...")->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R));
    EXPECT_EQ(frameItem("Keep One Occurrence")->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D));
    const std::string first = frame->state()->schema->columns[0].name;

    // The selection names nothing while the tab shows.
    document->updateSelectionManager([](DocumentSelectionManager& selection) { selection.select({}); });
    for (const char* title : {"Sort...", "Group By...", "Keep One Occurrence", "Drop All Occurrences"})
        EXPECT_TRUE(frameItem(title)->isEnabled()) << title << ": the tab's frame is the one target";
    press(Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    press(Qt::Key_G, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(beeps, 2) << "the selection names no frame: both beep";
    EXPECT_TRUE(frame->flowDataFrame()->transforms().empty());

    // A column of the frame selected: the selection names the frame.
    document->updateSelectionManager(
        [&](DocumentSelectionManager& selection) { selection.selectColumns(frame->id(), {first}); });
    ASSERT_EQ(document->selectionManager().selectedItemIds(), std::set<Uuid>{frame->id()});
    press(Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(frame->flowDataFrame()->transforms().size(), 1u);
    const auto* dropped = frame->flowDataFrame()->transforms()[0].as<DropDuplicatesTransform>();
    ASSERT_NE(dropped, nullptr);
    EXPECT_EQ(dropped->keep, DropDuplicatesKeepOption::ANY);
    EXPECT_EQ(dropped->columns, std::vector<std::string>{first});
    document->undoManager().undo();
    EXPECT_TRUE(frame->flowDataFrame()->transforms().empty());
}

TEST_F(FrameMenuTest, PreviousAndNextTabMoveBetweenTheTabAndTheCanvas)
{
    openCsv();
    DocumentTabBarManager& tabs = *tabBarManager(*document);
    ASSERT_TRUE(tabs.selectedTab());
    QMenu& view = *menuOf(*window->menuBar(), QStringLiteral("View"));
    emit view.aboutToShow();
    ASSERT_TRUE(item(view, "Show Next Tab")->isEnabled());
    item(view, "Show Next Tab")->trigger();
    EXPECT_FALSE(tabs.selectedTab()) << "after the last tab: the canvas";
    ASSERT_TRUE(processEventsUntil([&] { return table() == nullptr; })) << "the canvas shows";
    EXPECT_FALSE(frameItem("Show Distributions")->isEnabled()) << "nothing selected on the canvas";
    EXPECT_FALSE(frameItem("Insert Column")->isEnabled()) << "no frame table has the keyboard";

    QTest::keyClick(window, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(tabs.selectedTab()) << "Ctrl+Shift+Tab: back to the tab";
    EXPECT_EQ(tabs.selectedTab()->id(), frame->id());

    // Ctrl+} and Ctrl+{ (Shift with the brackets, which the keyboard map
    // reports as the braces with Control) step the same way.
    QTest::keyClick(window, Qt::Key_BraceRight, Qt::ControlModifier);
    EXPECT_FALSE(tabs.selectedTab()) << "Ctrl+}: the canvas";
    QTest::keyClick(window, Qt::Key_BraceLeft, Qt::ControlModifier);
    ASSERT_TRUE(tabs.selectedTab()) << "Ctrl+{: back to the tab";
    EXPECT_EQ(tabs.selectedTab()->id(), frame->id());
}

TEST_F(FrameMenuTest, TheViewMenuShowsAndHidesTheSidebarAndOpensItOnEachSection)
{
    openCsv();
    DocumentLayoutManager& layout = *document->layoutManager();
    CollapsiblePane* sidebar = layout.sidebarPane();
    ASSERT_NE(sidebar, nullptr);
    ASSERT_TRUE(sidebar->isCollapsed()) << "the sidebar starts shut";
    QMenu& view = *menuOf(*window->menuBar(), QStringLiteral("View"));
    const auto entry = [&](const char* title) {
        emit view.aboutToShow();
        return item(view, title);
    };

    ASSERT_NE(entry("Show Sidebar"), nullptr);
    entry("Show Sidebar")->trigger();
    EXPECT_FALSE(sidebar->isCollapsed());
    ASSERT_NE(entry("Hide Sidebar"), nullptr) << "the entry now offers the way back";
    entry("Hide Sidebar")->trigger();
    EXPECT_TRUE(sidebar->isCollapsed());
    EXPECT_FALSE(entry("Advisory Center")->isChecked()) << "a shut sidebar shows no section";

    struct Section {
        const char* title;
        Qt::Key key;
        SidebarSectionType section;
    };
    const Section sections[] = {{"Advisory Center", Qt::Key_2, SidebarSectionType::advisory},
        {"Data Dictionary", Qt::Key_3, SidebarSectionType::dictionary},
        {"Document Navigator", Qt::Key_1, SidebarSectionType::document}};
    for (const Section& each : sections) {
        SCOPED_TRACE(each.title);
        sidebar->setCollapsed(true, false);
        entry(each.title)->trigger();
        EXPECT_FALSE(sidebar->isCollapsed()) << "the entry opens the sidebar";
        EXPECT_EQ(layout.sidebarSection(), each.section);
        for (const Section& other : sections)
            EXPECT_EQ(entry(other.title)->isChecked(), other.section == each.section) << other.title;

        sidebar->setCollapsed(true, false);
        layout.setSidebarSection(SidebarSectionType::document == each.section ? SidebarSectionType::advisory
                                                                               : SidebarSectionType::document);
        press(each.key, Qt::ControlModifier);
        EXPECT_FALSE(sidebar->isCollapsed()) << "its key does the same";
        EXPECT_EQ(layout.sidebarSection(), each.section);
    }
    press(Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(sidebar->isCollapsed()) << "Ctrl+Alt+S shuts it";
}

// The window a person works in, read by assistive technology and walked by
// the keyboard: every control that takes the keyboard has a human name, no
// key is bound to two things (the menus, the window's own commands and its
// panes' commands together) nor to one the desktop keeps, every menu title
// and entry has a letter of its own, and Escape closes the pane a key opened.
TEST_F(FrameMenuTest, TheWindowWithAFrameNamesEveryControlAndBindsNoKeyTwice)
{
    openCsv();
    for (QAction* action : window->menuBar()->actions())
        if (QMenu* menu = action->menu())
            emit menu->aboutToShow();
    EXPECT_EQ(controlsWithoutHumanNames({window}), QStringList());
    EXPECT_EQ(shortcutsBoundTwice(window), QStringList());
    EXPECT_EQ(shortcutsTheDesktopKeeps(window), QStringList());
    EXPECT_EQ(entriesWithoutTheirOwnLetter(*window->menuBar()), QStringList());

    // The keys that share a letter: Go to Column and Find Previous, Redo's two.
    QMenu& file = *menuOf(*window->menuBar(), QStringLiteral("File"));
    QMenu& edit = *menuOf(*window->menuBar(), QStringLiteral("Edit"));
    EXPECT_EQ(item(file, "Go to Column...")->shortcuts(), QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G)});
    EXPECT_EQ(item(edit, "Find Previous")->shortcuts(), QList<QKeySequence>{QKeySequence(Qt::SHIFT | Qt::Key_F3)});
    const QList<QKeySequence> redo = item(edit, "Redo")->shortcuts();
    EXPECT_TRUE(redo.contains(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)));
    EXPECT_TRUE(redo.contains(QKeySequence(Qt::CTRL | Qt::Key_Y)));
    EXPECT_EQ(item(file, "Save")->shortcuts(), QKeySequence::keyBindings(QKeySequence::Save)) << "the desktop's own keys";

    // With the panes a person opens from the keyboard: the find bar, the
    // insert-column pane; then the distributions in place of the rows.
    press(Qt::Key_F, Qt::ControlModifier);
    press(Qt::Key_I, Qt::ControlModifier);
    ASSERT_TRUE(frame->state()->customColumnIndex.has_value()) << "the insert-column pane is open";
    drainEvents();
    EXPECT_EQ(controlsWithoutHumanNames({window}), QStringList()) << "with the find bar and the insert-column pane";
    EXPECT_EQ(shortcutsBoundTwice(window), QStringList());
    EXPECT_EQ(shortcutsTheDesktopKeeps(window), QStringList());
    press(Qt::Key_Escape, Qt::NoModifier);
    EXPECT_FALSE(frame->state()->customColumnIndex.has_value()) << "Escape in the pane's expression closes it";
    press(Qt::Key_I, Qt::ControlModifier);
    ASSERT_TRUE(frame->state()->customColumnIndex.has_value());
    frameItem("Insert Column")->trigger();
    frameItem("Show Distributions")->trigger();
    ASSERT_EQ(frame->view, FrameView::distributions);
    drainEvents();
    EXPECT_EQ(controlsWithoutHumanNames({window}), QStringList()) << "with the distributions";
    EXPECT_EQ(shortcutsBoundTwice(window), QStringList());

    // And the canvas, after the last tab.
    QMenu& view = *menuOf(*window->menuBar(), QStringLiteral("View"));
    emit view.aboutToShow();
    item(view, "Show Next Tab")->trigger();
    ASSERT_TRUE(processEventsUntil([&] { return table() == nullptr; })) << "the canvas shows";
    EXPECT_EQ(controlsWithoutHumanNames({window}), QStringList()) << "with the canvas";
    EXPECT_EQ(shortcutsBoundTwice(window), QStringList());
}

namespace {

TEST_F(FrameMenuTest, ShowIntelligenceWantsAProjectAndStopWantsARunningTask)
{
    ASSERT_NO_FATAL_FAILURE(openCsv());
    int toggled = 0;
    int stopped = 0;
    bool running = false;
    MenuServices services = menus->services();
    services.toggleIntelligence = [&] { ++toggled; };
    services.stopIntelligenceTask = [&] { ++stopped; };
    services.intelligenceRunIsActive = [&] { return running; };
    MenuManager withPanel(services);
    QMenuBar* bar = withPanel.makeStandardMenuBar(window);
    QMenu& view = *menuOf(*bar, QStringLiteral("View"));
    const auto validated = [&](const QString& title) {
        emit view.aboutToShow();
        return item(view, title);
    };
    QAction* show = validated(QStringLiteral("Show Intelligence"));
    QAction* stop = validated(QStringLiteral("Stop Intelligence Task"));
    ASSERT_TRUE(show && stop);
    EXPECT_EQ(show->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K));
    EXPECT_EQ(stop->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Period));
    EXPECT_TRUE(show->isEnabled());
    EXPECT_FALSE(stop->isEnabled()) << "no run to stop";
    show->trigger();
    EXPECT_EQ(toggled, 1);
    running = true;
    emit view.aboutToShow();
    EXPECT_TRUE(stop->isEnabled());
    stop->trigger();
    EXPECT_EQ(stopped, 1);

    // A window without a project, or a build without the panel: disabled.
    QWidget other;
    QMenu& otherView = *menuOf(*withPanel.makeStandardMenuBar(&other), QStringLiteral("View"));
    emit otherView.aboutToShow();
    EXPECT_FALSE(item(otherView, QStringLiteral("Show Intelligence"))->isEnabled());
    QMenu& fixtureView = *menuOf(*window->menuBar(), QStringLiteral("View"));
    emit fixtureView.aboutToShow();
    EXPECT_FALSE(item(fixtureView, QStringLiteral("Show Intelligence"))->isEnabled());
    EXPECT_FALSE(item(fixtureView, QStringLiteral("Stop Intelligence Task"))->isEnabled());
}

} // namespace

// Menus opened by keys: every entry shows a letter of its own the first
// time and after its text changes while the menu is open, and an entry is
// enabled as its shortcut acts where the keyboard was (the menu bar holds
// the keyboard only for the widget it took it from).
TEST_F(FrameMenuTest, MenusOpenedByKeysKeepTheirLettersAndFollowTheKeyboard)
{
    openCsv();

    press(Qt::Key_R, Qt::AltModifier);
    QMenu* shown = openedPopup();
    ASSERT_EQ(shown, &frameMenu());
    EXPECT_EQ(shownEntriesWithoutTheirOwnLetter(*shown), QStringList()) << "the first opening in the window";
    QAction* insert = nullptr;
    for (QAction* entry : shown->actions())
        if (withoutAcceleratorLetter(entry->text()) == u"Insert Column")
            insert = entry;
    ASSERT_NE(insert, nullptr);
    EXPECT_TRUE(insert->isEnabled()) << "Ctrl+I inserts a column from the grid, so the entry is enabled";
    ASSERT_TRUE(closePopup(shown));

    // A step named as it is recorded, while the Edit menu is open.
    ObservableUndoManager& undo = *document->observableUndoManager();
    undo.registerUndo(this, [] {});
    undo.setActionName(QStringLiteral("Sort"));
    press(Qt::Key_E, Qt::AltModifier);
    shown = openedPopup();
    ASSERT_EQ(shown, menuOf(*window->menuBar(), QStringLiteral("Edit")));
    EXPECT_EQ(withoutAcceleratorLetter(shown->actions().front()->text()), QStringLiteral("Undo Sort"));
    EXPECT_EQ(shownEntriesWithoutTheirOwnLetter(*shown), QStringList());
    undo.registerUndo(this, [] {});
    undo.setActionName(QStringLiteral("Rename Column"));
    menus->updateMenus(); // as a focus change or a key press validates the bar
    EXPECT_EQ(withoutAcceleratorLetter(shown->actions().front()->text()), QStringLiteral("Undo Rename Column"));
    EXPECT_EQ(shownEntriesWithoutTheirOwnLetter(*shown), QStringList()) << "after the text changed";
    ASSERT_TRUE(closePopup(shown));
    undo.removeAllActions(this);

    // The grid's own steps are named.
    table()->previewTableController()->tableGrid()->columnHeaderView()->sizeColumnsToFit(0);
    EXPECT_EQ(undo.undoMenuItemTitle(), QStringLiteral("Undo Resize Column"));
}

// The distributions by keys: switched to from the grid they take the
// keyboard, the focused card is drawn so, Shift+F10 and the Menu key's
// context menu open its menu beside it and the keyboard comes back; switched
// back, the grid has the keyboard.
TEST_F(FrameMenuTest, TheDistributionsTakeTheKeyboardAndOpenTheFocusedCardsMenu)
{
    openCsv();

    // Frame › Show Distributions chosen by its letter.
    press(Qt::Key_R, Qt::AltModifier);
    QMenu* shown = openedPopup();
    ASSERT_NE(shown, nullptr);
    QTest::keyClick(shown, keyOf(item(frameMenu(), QStringLiteral("Show Distributions"))));
    // The window is active again once the menu closed (offscreen, no
    // window manager gives it back).
    const auto backInTheWindow = [&] {
        (void)processEventsUntil([] { return QApplication::activePopupWidget() == nullptr; });
        window->activateWindow();
        return QTest::qWaitForWindowActive(window);
    };
    ASSERT_TRUE(backInTheWindow());
    DataFrameDistributions* strip = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        strip = window->findChild<DataFrameDistributions*>();
        return strip && strip->isVisible() && QApplication::focusWidget() && strip->isAncestorOf(QApplication::focusWidget());
    })) << "the distributions have the keyboard";

    ASSERT_TRUE(processEventsUntil([&] { return strip->item(frame->state()->schema->columns.front().name) != nullptr; }));
    DistributionColumnItem* card = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        for (DistributionColumnItem* each : strip->findChildren<DistributionColumnItem*>())
            if (each->hasKeyboardFocus())
                card = each;
        return card != nullptr;
    })) << "one card is drawn with the focus";
    savePicture(*strip, "distributions-keyboard-focus");

    QWidget* keyboard = QApplication::focusWidget();
    const QRect cardOnScreen(card->mapToGlobal(QPoint(0, 0)), card->size());
    press(Qt::Key_F10, Qt::ShiftModifier);
    shown = openedPopup();
    ASSERT_NE(shown, nullptr) << "Shift+F10 opens the card's menu";
    EXPECT_TRUE(card->showsFocusRing()) << "the card the menu acts on rings";
    EXPECT_GE(shown->pos().x(), cardOnScreen.left() - 12);
    EXPECT_LE(shown->pos().x(), cardOnScreen.right());
    EXPECT_LE(std::abs(shown->pos().y() - cardOnScreen.top()), 80) << "beside the card, not at the screen's edge";
    ASSERT_TRUE(closePopup(shown));
    ASSERT_TRUE(backInTheWindow());
    EXPECT_EQ(QApplication::focusWidget(), keyboard) << "the keyboard comes back";

    // The Menu key: the window system sends a keyboard context-menu event
    // to the focused control first.
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, keyboard->rect().center(),
        keyboard->mapToGlobal(keyboard->rect().center()));
    QApplication::sendEvent(keyboard, &menuKey);
    shown = openedPopup();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(withoutAcceleratorLetter(shown->title()), QStringLiteral("Distribution column")) << "the card's menu, not the window's";
    ASSERT_TRUE(closePopup(shown));
    ASSERT_TRUE(backInTheWindow());

    press(Qt::Key_1, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(processEventsUntil([&] {
        return table() && QApplication::focusWidget() && table()->isAncestorOf(QApplication::focusWidget());
    })) << "back in the grid, the grid has the keyboard";
}
