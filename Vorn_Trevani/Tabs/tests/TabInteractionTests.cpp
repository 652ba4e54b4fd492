/*
 * Drives the tab strip's drag reordering, history stepping and tab context menu through their
 * public functions and checks the state they leave behind. The drag tests feed pointer positions
 * to a bare TabDragReorder with fixed measurements, so they need no document. The menu tests open
 * tabs on a Document, run an action or an entry for a given tab, then read the result from the tab
 * manager, the sheets manager, the undo manager or the RecordingEnvironment. Menu entries for
 * pages come from one application-wide registry, which must be filled before a menu is built.
 * Pages and copies open on a later event-loop turn, so those checks spin events first.
 */
#include "TabsTestSupport.h"

#include "VornTrevani/ChangeHistory/ChangeHistoryMenuEntries.h"
#include "VornTrevani/ColumnOps/TransformSheetRequests.h"
#include "VornTrevani/Dictionary/DictionaryMenuEntries.h"
#include "VornTrevani/Document/DocumentSheetsManager.h"
#include "VornTrevani/Export/ExportSheetRequests.h"
#include "VornTrevani/Pages/PageMenuEntries.h"
#include "VornTrevani/Profile/ProfileMenuEntries.h"
#include "VornTrevani/Tabs/FramePageKinds.h"
#include "VornTrevani/Tabs/TabContextMenuModel.h"
#include "VornTrevani/Tabs/TabDragReorder.h"
#include "VornTrevani/Tabs/TabHistoryNavigation.h"
#include "VornTrevani/Platform/ObservableUndoManager.h"

#include <VornCore/Transforms/DropDuplicatesTransform.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <typeindex>

namespace vorn {
namespace {

using test::addFrame;
using test::RecordingEnvironment;
using test::tabbedDocument;

// Tabs `width` points wide side by side from x = 0, overlapping by one point.
struct Strip {
    // Ids in their opening order. The reorder object keeps its own order, so comparing it with
    // this list shows whether a drag exchanged anything.
    QList<Uuid> ids;
    TabDragReorder reorder;

    // With the default width of 120 the left edges lie 119 apart, so three tabs span 0 to 120, 119
    // to 239 and 238 to 358. The thresholds in the drag tests are worked out from these edges.
    explicit Strip(int count, double width = 120)
    {
        for (int i = 0; i < count; ++i)
            ids.append(Uuid::random());
        reorder.setOpenedTabs(ids);
        for (int i = 0; i < count; ++i) {
            // Width and frame are reported separately from the order. With the order alone a drag
            // neither exchanges tabs nor gives an offset, as the unmeasured case further down
            // checks.
            reorder.setTabWidth(ids[i], width);
            reorder.setTabFrame(ids[i], QRectF(i * (width - 1), 0, width, 28));
        }
    }
};

// The three numbers passed to dragChanged are the dragged tab, where the press began and where the
// pointer is now. The result tells whether this event exchanged two tabs, not whether the tab
// moved.
TEST(TabDragReorder, TheSecondOfTwoTabsExchangesOnceTwelvePointsInsideTheFirstsRightEdge)
{
    Strip strip(2);
    const Uuid dragged = strip.ids[1];
    const double start = 180; // inside the second tab (119 … 239)
    // The first tab's right edge is 120: both threshold terms are 108.
    EXPECT_FALSE(strip.reorder.dragChanged(dragged, start, 170));
    EXPECT_FALSE(strip.reorder.dragChanged(dragged, start, 150));
    // One point short of the threshold of 108 (120 - 12), so the order must still hold.
    EXPECT_FALSE(strip.reorder.dragChanged(dragged, start, 109));
    EXPECT_EQ(strip.reorder.openedTabs(), strip.ids);
    // Before an exchange the offset is plain pointer travel: 109 - 180 = -71.
    EXPECT_DOUBLE_EQ(strip.reorder.offset(dragged), 109 - start);
    EXPECT_TRUE(strip.reorder.dragChanged(dragged, start, 107));
    EXPECT_EQ(strip.reorder.openedTabs(), (QList<Uuid>{strip.ids[1], strip.ids[0]}));
    // The exchange moves the tab's resting place from x = 119 to x = 0, so 119 is added to the
    // travel of -73, giving 46. The tab is drawn at 119 - 73 = 46 by the old place and at 0 + 46
    // by the new one, so it doesn't jump.
    EXPECT_DOUBLE_EQ(strip.reorder.offset(dragged), 107 - start + 119) << "the tab stays under the pointer";
    // The start moved 119 points left: the next event keeps the tab under it.
    strip.reorder.dragChanged(dragged, start, 100);
    // The caller keeps passing the original start of 180 after the exchange; the shift to 61 is
    // kept inside the reorder object. The offset is 100 - 61 = 39.
    EXPECT_DOUBLE_EQ(strip.reorder.offset(dragged), 100 - (start - 119));
}

TEST(TabDragReorder, EdgesNeverExchangeAndMissingMeasurementsWaitForTheNextEvent)
{
    // Three tabs, so that both ends of the strip can be tried with neighbours on one side only.
    Strip strip(3);
    EXPECT_FALSE(strip.reorder.dragChanged(strip.ids[0], 60, 40));
    EXPECT_FALSE(strip.reorder.dragChanged(strip.ids[0], 60, -200)) << "the first tab dragged left";
    // Finishing a drag takes two calls: dragEnded drops the offsets, and draggingEnded lets go of
    // the tab that was settling. Both come before another tab is dragged, so the second half
    // starts from rest.
    strip.reorder.dragEnded();
    strip.reorder.draggingEnded();
    EXPECT_FALSE(strip.reorder.dragChanged(strip.ids[2], 300, 320));
    EXPECT_FALSE(strip.reorder.dragChanged(strip.ids[2], 300, 900)) << "the last tab dragged right";
    EXPECT_EQ(strip.reorder.openedTabs(), strip.ids);

    // Knows the order but no widths or frames. Position 10 is far past the 108 that a measured
    // strip would use, so only the absent measurements hold the exchange back.
    TabDragReorder unmeasured;
    unmeasured.setOpenedTabs(strip.ids);
    EXPECT_FALSE(unmeasured.dragChanged(strip.ids[1], 180, 10));
    EXPECT_FALSE(unmeasured.hasOffsets());
}

// The sample is a remembered pointer position that decides which neighbour a move is tested
// against. It follows the pointer only after enough travel, so a small jitter backwards doesn't
// move it.
TEST(TabDragReorder, DirectionIsJudgedAgainstASampleTenPointsBehind)
{
    Strip strip(3);
    const Uuid dragged = strip.ids[1];
    // Right neighbour spans 238 … 358: threshold min(250, 250) = 250.
    strip.reorder.dragChanged(dragged, 180, 200); // sample at 200
    // Travelling right, but 240 is still short of the right neighbour's threshold of 250 (its left
    // edge 238 plus 12), so nothing is exchanged while the sample moves up.
    strip.reorder.dragChanged(dragged, 180, 240); // travelling right: sample moves to 240
    strip.reorder.dragChanged(dragged, 180, 235); // back 5 points: the sample stays at 240
    EXPECT_EQ(strip.reorder.openedTabs(), strip.ids);
    // Still right of the sample? No: 235 < 240, so this counts as travelling left.
    EXPECT_FALSE(strip.reorder.dragChanged(dragged, 180, 236));
    // 251 lies right of the sample at 240 and beyond 250, so both conditions hold at once and the
    // dragged tab passes its right neighbour.
    EXPECT_TRUE(strip.reorder.dragChanged(dragged, 180, 251)) << "right of the sample and past the threshold";
    EXPECT_EQ(strip.reorder.openedTabs(), (QList<Uuid>{strip.ids[0], strip.ids[2], strip.ids[1]}));
}

TEST(TabDragReorder, ThePressedCloseMarkFreezesTheDragAndTheEndClearsOffsets)
{
    Strip strip(2);
    strip.reorder.closeButtonGestureActive = true;
    // Position 10 would exchange the tabs in a free drag. While the flag is set the event is
    // dropped before a dragged tab is even recorded, which the next check shows.
    EXPECT_FALSE(strip.reorder.dragChanged(strip.ids[1], 180, 10));
    EXPECT_FALSE(strip.reorder.draggingTabId().has_value());
    strip.reorder.closeButtonGestureActive = false;
    // An ordinary short drag: 170 stays right of the 108 threshold, so it gives the tab an offset
    // without changing the order.
    strip.reorder.dragChanged(strip.ids[1], 180, 170);
    EXPECT_TRUE(strip.reorder.isDragging());
    strip.reorder.dragEnded();
    EXPECT_FALSE(strip.reorder.isDragging());
    EXPECT_FALSE(strip.reorder.hasOffsets());
    // The id outlives the drag, so isDragging and draggingTabId disagree on purpose during the
    // settling time.
    EXPECT_EQ(strip.reorder.draggingTabId(), std::optional<Uuid>(strip.ids[1])) << "until 0.25 s later";
    // A new drag of the same tab while settling does not move it yet.
    EXPECT_FALSE(strip.reorder.dragChanged(strip.ids[1], 180, 150));
    EXPECT_FALSE(strip.reorder.hasOffsets());
    // Called by hand in place of the delay, so the test doesn't wait. From here the same drag
    // event that was ignored above takes effect.
    strip.reorder.draggingEnded();
    strip.reorder.dragChanged(strip.ids[1], 180, 150);
    EXPECT_TRUE(strip.reorder.hasOffsets());
}

// The tab menu's page entries, registered as the application does.
void registerPageMenuEntries()
{
    // The registry is shared by the whole process, and this function runs again for every fixture
    // test and for the plain menu tests. The exact title lists below therefore count on repeated
    // registration not doubling an entry.
    PageMenuRegistry& menus = PageMenuRegistry::application();
    registerChangeHistoryMenuEntries(menus);
    registerDictionaryMenuEntries(menus);
    registerProfileMenuEntries(menus);
}

// Gives each test a fresh environment and a document with a tab bar manager. Tests that need other
// services build a second document of their own.
class TabDocumentTest : public testing::Test {
protected:
    TabDocumentTest()
    {
        registerPageMenuEntries();
        // Without this the document would have no sheet it can show, and Sort By, Group By and
        // Export would beep instead of opening a request.
        document->sheetsManager()->setPresentableTypes(sheetsOfTheTabMenu);
    }

    // What a document window shows of the tab menu's sheets.
    static inline const std::set<std::type_index> sheetsOfTheTabMenu{typeid(SortByItem), typeid(GroupByItem),
                                                                     typeid(ExportItem)};

    // Declaration order matters for these three: the document is made from the environment and the
    // reference is taken from the document. Destruction runs the other way, so the environment
    // outlives the document that uses it.
    RecordingEnvironment environment;
    std::unique_ptr<Document> document = tabbedDocument(environment);
    DocumentTabBarManager& tabs = *tabBarManager(*document);
};

// Index 0 is the most recent end of the history: going back raises the offset and going forward
// lowers it.
TEST_F(TabDocumentTest, HistoryListsRunNearestFirstAndChoosingMovesTheOffset)
{
    EXPECT_FALSE(canStepBack(tabs));
    EXPECT_FALSE(canStepForward(tabs));
    QList<DocumentTabBarItemPtr> frames;
    for (const char* name : {"a", "b", "c", "d", "e"})
        frames.append(DocumentTabBarItem::frame(*addFrame(*document, name)));
    for (const auto& frame : frames)
        tabs.openTab(frame, false);
    // Opening tabs may leave its own trace, so the history is set outright and then read back; the
    // expectations use the list as the manager holds it.
    tabs.setHistory(frames);
    const QList<DocumentTabBarItemPtr> history = tabs.history();
    ASSERT_EQ(history.size(), 5);
    tabs.setHistoryOffset(2);
    ASSERT_EQ(tabs.historyOffset(), 2);
    // At offset 2 of 5, back holds indexes 3 and 4 and forward holds 1 and 0. The forward list is
    // reversed so that both menus start with the nearest step.
    EXPECT_EQ(backHistory(tabs), (QList<DocumentTabBarItemPtr>{history[3], history[4]}));
    EXPECT_EQ(forwardHistory(tabs), (QList<DocumentTabBarItemPtr>{history[1], history[0]}));
    // Entries are counted from 0 in the list shown, so entry 1 forward is two steps: 2 - 2 = 0.
    // Likewise entry 3 back from offset 0 is four steps, which gives 4.
    chooseForwardEntry(tabs, 1);
    EXPECT_EQ(tabs.historyOffset(), 0);
    chooseBackEntry(tabs, 3);
    EXPECT_EQ(tabs.historyOffset(), 4);
    EXPECT_FALSE(canStepBack(tabs));
    // Offset 4 is the oldest of five entries, so a further step back leaves it where it is rather
    // than running past the end.
    stepBack(tabs);
    EXPECT_EQ(tabs.historyOffset(), 4);
    stepForward(tabs);
    EXPECT_EQ(tabs.historyOffset(), 3);
}

// Flattens a menu into strings so that one comparison covers order, separators and enabled state:
// a leading dash means a separator stands before the entry, and a trailing (off) means it is
// disabled. Submenus are not included and are compared on their own.
QStringList titles(const std::vector<TabMenuEntry>& entries)
{
    QStringList out;
    for (const TabMenuEntry& entry : entries)
        out.append((entry.separatorBefore ? QStringLiteral("— ") : QString()) + entry.title
                   + (entry.enabled ? QString() : QStringLiteral(" (off)")));
    return out;
}

TEST_F(TabDocumentTest, MenuEntriesFollowTheTabsKindPositionAndTemporaryState)
{
    const auto orders = addFrame(*document, "orders");
    const auto customers = addFrame(*document, "customers");
    const DocumentTabBarItemPtr first = DocumentTabBarItem::frame(*orders);
    const DocumentTabBarItemPtr last = DocumentTabBarItem::frame(*customers);
    tabs.openTab(first, false);
    // The second argument opens this tab as a temporary one. That is what adds Keep Open to its
    // menu below, while the first tab's list has no such entry.
    tabs.openTab(last, true);

    EXPECT_EQ(titles(tabMenuEntries(tabs, first)),
              (QStringList{"Close Tab", "Close Other Tabs", "Close Tabs to the Right", "Close All",
                           "— Show in File Manager", "— Show Change History", "Show Dictionary", "— Open in Tab (off)",
                           "Open in Canvas", "— Copy (off)", "Rename", "Duplicate", "— Profile...",
                           "New Chart (off)", "— Sort By...", "Group By...", "Drop Duplicates",
                           "— Export...", "— Delete"}))
        << "nothing copies items or opens charts; the sheets' entries are always enabled";
    // Held in a named vector because the iterator found next points into it and is read again for
    // the submenu.
    const auto entries = tabMenuEntries(tabs, first);
    const auto dropDuplicates = std::find_if(entries.begin(), entries.end(),
        [](const TabMenuEntry& entry) { return entry.action == TabMenuAction::dropDuplicates; });
    ASSERT_NE(dropDuplicates, entries.end());
    EXPECT_EQ(titles(dropDuplicates->submenu), (QStringList{"Keep One Occurrence", "Drop All Occurrences"}));
    const QStringList lastEntries = titles(tabMenuEntries(tabs, last));
    EXPECT_EQ(lastEntries.mid(0, 5), (QStringList{"Close Tab", "Close Other Tabs", "Close Tabs to the Right (off)",
                                                   "Close All", "Keep Open"}));

    // A profile tab offers the closing entries alone, with no frame section. It was opened last,
    // so there is nothing to its right to close.
    const DocumentTabBarItemPtr profile = DocumentTabBarItem::profile(*orders);
    tabs.openTab(profile, false);
    EXPECT_EQ(titles(tabMenuEntries(tabs, profile)),
              (QStringList{"Close Tab", "Close Other Tabs", "Close Tabs to the Right (off)", "Close All"}));

    // Built directly and never opened: the menu is computed for the item passed in, and its
    // postgres location is what turns the file manager entry off.
    const DocumentTabBarItemPtr remote(std::make_shared<DocumentTabBarItem>(
        Uuid::random(), QStringLiteral("remote"), DocumentItemType::Frame, FlowSourceLocation::postgres));
    EXPECT_TRUE(titles(tabMenuEntries(tabs, remote)).contains(QStringLiteral("— Show in File Manager (off)")));
}

TEST_F(TabDocumentTest, CloseEntriesCloseExactlyTheirTabs)
{
    QList<DocumentTabBarItemPtr> items;
    for (const char* name : {"a", "b", "c", "d"}) {
        items.append(DocumentTabBarItem::frame(*addFrame(*document, name)));
        tabs.openTab(items.last(), false);
    }
    // With a, b, c and d open, closing to the right of b leaves a and b, and closing the others
    // then leaves b. Each call works on what the one before left.
    performTabMenuAction(tabs, items[1], TabMenuAction::closeTabsToTheRight, {});
    EXPECT_EQ(tabs.tabs(), (QList<DocumentTabBarItemPtr>{items[0], items[1]}));
    performTabMenuAction(tabs, items[1], TabMenuAction::closeOtherTabs, {});
    EXPECT_EQ(tabs.tabs(), (QList<DocumentTabBarItemPtr>{items[1]}));
    performTabMenuAction(tabs, items[1], TabMenuAction::closeOtherTabs, {});
    EXPECT_EQ(tabs.tabs().size(), 1) << "the only tab stays";
    performTabMenuAction(tabs, items[1], TabMenuAction::closeAll, {});
    EXPECT_TRUE(tabs.tabs().isEmpty());
}

TEST_F(TabDocumentTest, ExportOfATabExportsThatTabsFrameNotTheSelectedOne)
{
    const auto orders = addFrame(*document, "orders");
    const auto customers = addFrame(*document, "customers");
    const DocumentTabBarItemPtr ordersTab = DocumentTabBarItem::frame(*orders);
    tabs.openTab(ordersTab, false);
    tabs.openTab(DocumentTabBarItem::frame(*customers), false);
    // Guards the premise: the last opened tab is selected, so the menu is used on a tab other than
    // the selected one and a mix-up of the two would show.
    ASSERT_TRUE(isSameTab(tabs.selectedTab(), DocumentTabBarItem::frame(*customers)));

    performTabMenuAction(tabs, ordersTab, TabMenuAction::exportFrame, {});
    const std::shared_ptr<const ExportItem> request = document->sheetsManager()->openRequest<ExportItem>();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->frameId, std::optional<Uuid>(orders->id()));
}

// Export... beeps while another sheet shows; each sheet's entry beeps where
// the window has no dialog for it, leaving no request open behind it.
TEST_F(TabDocumentTest, TheSheetsEntriesBeepWhereTheirSheetCannotShow)
{
    int beeps = 0;
    DocumentServices services = environment.services();
    // The services are changed before the document is built from them, and the counter is declared
    // first so that it outlives the callback's user.
    services.beep = [&] { ++beeps; };
    Document beeping(services, {{}, {DocumentTabBarAdapter::managerType()}});
    DocumentTabBarManager& manager = *tabBarManager(beeping);
    const auto orders = addFrame(beeping, "orders");
    const DocumentTabBarItemPtr tab = DocumentTabBarItem::frame(*orders);
    manager.openTab(tab, false);

    for (const TabMenuAction action : {TabMenuAction::sortBy, TabMenuAction::groupBy, TabMenuAction::exportFrame})
        performTabMenuAction(manager, tab, action, {});
    // One beep for each of the three actions, since this document was given no presentable types.
    EXPECT_EQ(beeps, 3) << "no window shows these sheets";
    EXPECT_TRUE(beeping.sheetsManager()->openRequests().empty());

    beeping.sheetsManager()->setPresentableTypes(sheetsOfTheTabMenu);
    performTabMenuAction(manager, tab, TabMenuAction::sortBy, {});
    ASSERT_TRUE(beeping.sheetsManager()->openRequest<SortByItem>());
    performTabMenuAction(manager, tab, TabMenuAction::exportFrame, {});
    // Sort By opened without a beep, so the count was still 3. Export is presentable now too, and
    // the fourth beep comes only from the sheet already open.
    EXPECT_EQ(beeps, 4) << "the Sort By sheet shows";
    EXPECT_FALSE(beeping.sheetsManager()->openRequest<ExportItem>());
    EXPECT_EQ(beeping.sheetsManager()->openRequests().size(), 1u);
}

TEST_F(TabDocumentTest, SortAndGroupPreselectTheColumnsSelectedInThisFrameOnly)
{
    const auto orders = addFrame(*document, "orders");
    const auto customers = addFrame(*document, "customers");
    const DocumentTabBarItemPtr tab = DocumentTabBarItem::frame(*orders);
    tabs.openTab(tab, false);

    // The selection lies in the other frame, so the request for orders must come up with no
    // columns rather than borrow a name that belongs to customers.
    document->updateSelectionManager([&](DocumentSelectionManager& m) { m.selectColumns(customers->id(), {"name"}); });
    performTabMenuAction(tabs, tab, TabMenuAction::sortBy, {});
    const auto sortBy = document->sheetsManager()->openRequest<SortByItem>();
    ASSERT_TRUE(sortBy);
    EXPECT_EQ(sortBy->frameId, orders->id());
    EXPECT_TRUE(sortBy->columns.empty());

    document->updateSelectionManager([&](DocumentSelectionManager& m) { m.selectColumns(orders->id(), {"amount"}); });
    // Nothing closes the Sort By request before this, and Group By still gets a request of its
    // own, now with the column selected in orders.
    performTabMenuAction(tabs, tab, TabMenuAction::groupBy, {});
    const auto groupBy = document->sheetsManager()->openRequest<GroupByItem>();
    ASSERT_TRUE(groupBy);
    EXPECT_EQ(groupBy->columns, std::vector<std::string>{"amount"});
}

TEST_F(TabDocumentTest, DeferredEntriesOpenPagesAfterTheMenuHasClosed)
{
    const auto orders = addFrame(*document, "orders");
    const DocumentTabBarItemPtr tab = DocumentTabBarItem::frame(*orders);
    tabs.openTab(tab, false);
    const auto entries = tabMenuEntries(tabs, tab);
    const auto history = std::find_if(entries.begin(), entries.end(),
        [](const TabMenuEntry& entry) { return entry.title == QStringLiteral("Show Change History"); });
    ASSERT_NE(history, entries.end());
    performTabMenuEntry(tabs, tab, *history, {});
    // Checked before any events are processed: opening the page inside the call would already give
    // two tabs here.
    EXPECT_EQ(tabs.tabs().size(), 1) << "on a later turn";
    ASSERT_TRUE(test::processEventsUntil([&] { return tabs.tabs().size() == 2; }));
    EXPECT_EQ(tabs.selectedTab()->itemType(), framePageKinds::changeHistory);

    performTabMenuAction(tabs, tab, TabMenuAction::openInCanvas, {});
    // Going to the canvas is shown by having no selected tab, and this change too is awaited
    // through the event loop.
    ASSERT_TRUE(test::processEventsUntil([&] { return !tabs.selectedTab(); }));

    Uuid renamed;
    // Renaming hands the frame's id to the caller's callback within the call, so no events are
    // processed before the check. The other actions in these tests pass an empty callback.
    performTabMenuAction(tabs, tab, TabMenuAction::rename, [&](const Uuid& id) { renamed = id; });
    EXPECT_EQ(renamed, orders->id());
}

TEST_F(TabDocumentTest, DeleteAsksOnlyWhenChartsAreBuiltOnTheFrame)
{
    const auto orders = addFrame(*document, "orders");
    const DocumentTabBarItemPtr tab = DocumentTabBarItem::frame(*orders);
    tabs.openTab(tab, false);
    // No chart uses this frame, so it is gone as soon as the call returns, with no alert and
    // exactly one recorded event.
    performTabMenuAction(tabs, tab, TabMenuAction::deleteFrame, {});
    EXPECT_EQ(document->item(orders->id()), nullptr);
    EXPECT_TRUE(environment.alerts.presented().isEmpty());
    EXPECT_EQ(environment.events, std::vector<QString>{QStringLiteral("Delete Frame")});
    document->observableUndoManager()->undo();
    EXPECT_NE(document->item(orders->id()), nullptr) << "the delete is undoable";
}

TEST(TabMenuCommands, CopyNewChartAndDropDuplicatesActOnTheTabsFrame)
{
    registerPageMenuEntries();
    RecordingEnvironment environment;
    DocumentFeatures features;
    features.managers = {DocumentTabBarAdapter::managerType()};
    // These services include the commands that the fixture's document lacks, which is why Copy and
    // New Chart are enabled here but off in the fixture's menu. The tab bar manager must be among
    // the features, as it is dereferenced on the next line.
    Document document(environment.servicesWithCommands(), std::move(features));
    DocumentTabBarManager& tabs = *tabBarManager(document);
    const auto orders = addFrame(document, "orders");
    const DocumentTabBarItemPtr tab = DocumentTabBarItem::frame(*orders);
    tabs.openTab(tab, false);
    const QStringList entries = titles(tabMenuEntries(tabs, tab));
    for (const char* title : {"— Copy", "New Chart", "Drop Duplicates"})
        EXPECT_TRUE(entries.contains(QString::fromUtf8(title))) << title << " is enabled";

    performTabMenuAction(tabs, tab, TabMenuAction::copy, {});
    // One copy call holding one id: the outer list counts the calls and the inner set holds the
    // items of each.
    EXPECT_EQ(environment.copiedItems, (std::vector<std::set<Uuid>>{{orders->id()}})) << "the tab's frame, alone";
    performTabMenuAction(tabs, tab, TabMenuAction::newChart, {});
    EXPECT_EQ(environment.exploredFrames, std::vector<Uuid>{orders->id()});

    // Each of the two entries: one step over whole rows, undone by one undo.
    for (const auto& [action, keep] : {std::pair(TabMenuAction::dropDuplicatesKeepOne, DropDuplicatesKeepOption::ANY),
             std::pair(TabMenuAction::dropDuplicatesDropAll, DropDuplicatesKeepOption::NONE)}) {
        performTabMenuAction(tabs, tab, action, {});
        const auto& steps = orders->flowDataFrame()->transforms();
        ASSERT_EQ(steps.size(), 1u);
        const auto* drop = steps.back().as<DropDuplicatesTransform>();
        ASSERT_TRUE(drop);
        EXPECT_TRUE(drop->columns.empty()) << "whole rows";
        EXPECT_EQ(drop->keep, keep);
        // Undoing within the loop returns the frame to no steps, so the second round can again
        // expect exactly one.
        document.observableUndoManager()->undo();
        EXPECT_TRUE(orders->flowDataFrame()->transforms().empty());
    }
}

// A dictionary tab has the frame's whole menu, every entry enabled as on the
// frame's own tab, and each acts on the frame the dictionary shows; once
// that frame is gone they find nothing.
TEST(TabMenuCommands, ADictionaryTabsEntriesActOnItsFrame)
{
    registerPageMenuEntries();
    RecordingEnvironment environment;
    DocumentFeatures features;
    features.managers = {DocumentTabBarAdapter::managerType()};
    Document document(environment.servicesWithCommands(), std::move(features));
    document.sheetsManager()->setPresentableTypes({typeid(SortByItem)});
    DocumentTabBarManager& tabs = *tabBarManager(document);
    const auto orders = addFrame(document, "orders");
    const DocumentTabBarItemPtr frameTab = DocumentTabBarItem::frame(*orders);
    const DocumentTabBarItemPtr dictionary = DocumentTabBarItem::dictionary(*orders);
    tabs.openTab(frameTab, false);
    tabs.openTab(dictionary, false);
    // The first four entries are the closing ones and are left out, since they depend on the tab's
    // position: the dictionary is last, while the frame's tab has a neighbour to its right.
    EXPECT_EQ(titles(tabMenuEntries(tabs, dictionary)).mid(4).join(u'|'), titles(tabMenuEntries(tabs, frameTab)).mid(4).join(u'|'))
        << "the frame section as on the frame's tab, Duplicate enabled";

    performTabMenuAction(tabs, dictionary, TabMenuAction::newChart, {});
    EXPECT_EQ(environment.exploredFrames, std::vector<Uuid>{orders->id()});
    performTabMenuAction(tabs, dictionary, TabMenuAction::copy, {});
    EXPECT_EQ(environment.copiedItems, (std::vector<std::set<Uuid>>{{orders->id()}}));
    Uuid renamed;
    performTabMenuAction(tabs, dictionary, TabMenuAction::rename, [&](const Uuid& id) { renamed = id; });
    EXPECT_EQ(renamed, orders->id());
    performTabMenuAction(tabs, dictionary, TabMenuAction::sortBy, {});
    const auto sortBy = document.sheetsManager()->openRequest<SortByItem>();
    ASSERT_TRUE(sortBy);
    EXPECT_EQ(sortBy->frameId, orders->id());

    performTabMenuAction(tabs, dictionary, TabMenuAction::duplicate, {});
    // The copy joins the document at once, while its tab comes later; the two tabs already open
    // make it the third.
    ASSERT_EQ(document.items().size(), 2u) << "the frame is duplicated";
    const DocumentItemPtr copy = document.items().back();
    ASSERT_TRUE(test::processEventsUntil([&] { return tabs.tabs().size() == 3; })) << "after the menu closed";
    EXPECT_EQ(tabs.selectedTab()->id(), copy->id()) << "the copy opens in a tab of its own";

    // Deletes the frame but keeps using the dictionary item, whose frame id now leads nowhere. The
    // counts afterwards stay at one explored frame from before and one item, the copy.
    performTabMenuAction(tabs, dictionary, TabMenuAction::deleteFrame, {});
    EXPECT_EQ(document.item(orders->id()), nullptr);
    performTabMenuAction(tabs, dictionary, TabMenuAction::newChart, {});
    performTabMenuAction(tabs, dictionary, TabMenuAction::duplicate, {});
    EXPECT_EQ(environment.exploredFrames.size(), 1u) << "its frame gone, the entries do nothing";
    EXPECT_EQ(document.items().size(), 1u);
}

// A page's entry the tab menu did not know: it stands in its section after
// the entries ranked before it, enabled by its own rule, and runs for the
// tab's frame.
TEST_F(TabDocumentTest, ARegisteredEntryStandsInItsSectionEnabledByItsRule)
{
    // A full copy, not a reference, so that the shared registry can be put back at the end
    // whatever this test adds.
    const PageMenuRegistry registered = PageMenuRegistry::application();
    bool allowed = false;
    Uuid openedFor;
    PageMenuEntry lineage;
    lineage.place = PageMenuPlace::tabMenu;
    lineage.section = PageMenuSection::framePages;
    lineage.rank = 30;
    lineage.name = QStringLiteral("ShowLineage");
    lineage.title = [] { return QStringLiteral("Show Lineage"); };
    // Depends on a flag the test can flip and on the target naming this document, so an enabled
    // entry also proves that the right document was passed.
    lineage.enabled = [&](const PageMenuTarget& target) { return allowed && target.document == document.get(); };
    lineage.open = [&](const PageMenuTarget& target) {
        openedFor = target.frameId;
        return true;
    };
    PageMenuRegistry::application().add(std::move(lineage));

    const auto orders = addFrame(*document, "orders");
    const DocumentTabBarItemPtr tab = DocumentTabBarItem::frame(*orders);
    tabs.openTab(tab, false);
    QStringList entries = titles(tabMenuEntries(tabs, tab));
    const qsizetype dictionary = entries.indexOf(QStringLiteral("Show Dictionary"));
    ASSERT_GE(dictionary, 0);
    // Rank 30 places it directly after Show Dictionary. It has no separator mark because it isn't
    // the first of its section.
    EXPECT_EQ(entries.value(dictionary + 1), QStringLiteral("Show Lineage (off)"));
    allowed = true;
    // The menu is fetched again because the rule is asked while the list is built; the earlier
    // list still says (off).
    const auto enabled = tabMenuEntries(tabs, tab);
    const auto shown = std::find_if(enabled.begin(), enabled.end(),
        [](const TabMenuEntry& entry) { return entry.title == QStringLiteral("Show Lineage"); });
    ASSERT_NE(shown, enabled.end());
    EXPECT_TRUE(shown->enabled);
    performTabMenuEntry(tabs, tab, *shown, {});
    // The entry's own function runs inside the call, so the frame id is there without processing
    // events.
    EXPECT_EQ(openedFor, orders->id());

    // The added entry refers to this test's local variables, so it must not stay in the shared
    // registry for a later menu to call.
    PageMenuRegistry::application() = registered;
}

TEST_F(TabDocumentTest, DuplicateCopiesTheTabsFrameAndOpensTheCopyInATab)
{
    const auto orders = addFrame(*document, "orders");
    const DocumentTabBarItemPtr tab = DocumentTabBarItem::frame(*orders);
    tabs.openTab(tab, false);
    performTabMenuAction(tabs, tab, TabMenuAction::duplicate, {});
    // The copy is in the document before any events run, and it is appended after the original, so
    // back() finds it.
    ASSERT_EQ(document->items().size(), 2u);
    const DocumentItemPtr copy = document->items().back();
    EXPECT_NE(copy->id(), orders->id());
    EXPECT_EQ(environment.events, std::vector<QString> {QStringLiteral("Duplicate Frame")});
    ASSERT_TRUE(test::processEventsUntil([&] { return tabs.tabs().size() == 2; })) << "after the menu closed";
    EXPECT_EQ(tabs.tabs().last()->id(), copy->id());
    // The tab opened later adds no undo step of its own in between, so a single undo reaches the
    // duplication.
    document->observableUndoManager()->undo();
    EXPECT_EQ(document->items().size(), 1u) << "one Undo removes the copy";
}

} // namespace
} // namespace vorn
