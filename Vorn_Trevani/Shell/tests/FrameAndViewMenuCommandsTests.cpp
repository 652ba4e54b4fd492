// What the Frame and View menus act on: the frame of the selected tab or
// the frames selected on the canvas, and the steps through the tabs.

#include "ShellTestSupport.h"

#include "VornTrevani/Canvas/CanvasZoomController.h"
#include "VornTrevani/ChangeHistory/ChangeHistoryMenuEntries.h"
#include "VornTrevani/Dictionary/DictionaryMenuEntries.h"
#include "VornTrevani/ColumnOps/TransformSheetRequests.h"
#include "VornTrevani/Document/PageWork.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/DocumentItemsManager.h"
#include "VornTrevani/Document/DocumentSheetsManager.h"
#include "VornTrevani/DocumentActions/FrameCommands.h"
#include "VornTrevani/Pages/PageMenuEntries.h"
#include "VornTrevani/Platform/NotificationCenter.h"
#include "VornTrevani/Platform/NotificationNames.h"
#include "VornTrevani/Shell/FrameMenuCommands.h"
#include "VornTrevani/Shell/ViewMenuCommands.h"
#include "VornTrevani/Tabs/DocumentTabBarAdapter.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"
#include "VornTrevani/Tabs/FramePageKinds.h"

#include <VornCore/Analyses/DistributionChartData.h>
#include <VornCore/Analyses/DistributionReader.h>

#include <QSignalSpy>

using namespace vorn;
using namespace vorn::test;

namespace {

// Each test starts with a project of three frames and no tab, then changes the selected tab or the
// canvas selection and calls the free functions behind the menus. Those functions take only the
// document and work out their target from its state on every call. The bool they return tells the
// menu whether anything was done, and false makes it beep.
class MenuCommandsTest : public ShellTest {
protected:
    MenuCommandsTest()
    {
        document = controller->newDocument();
        // The insertion order is the document's order, and the tests rely on it: index 0 is
        // orders, 1 is customers and 2 is stock.
        for (const char* name : {"orders", "customers", "stock"}) {
            auto frame = DataFrame::make(document, flowFrame(name), QRectF(0, 0, 100, 100));
            document->itemsManager()->insertItem({frame}, false);
            frames.push_back(frame);
        }
    }

    DocumentTabBarManager& tabs() { return *tabBarManager(*document); }
    // Deselects the tab before selecting, because a shown tab wins over the canvas selection and
    // the targets would still come from the tab. An empty set gives a canvas with nothing
    // selected.
    void selectOnCanvas(const std::set<Uuid>& ids)
    {
        tabs().setSelectedTab(nullptr);
        document->updateSelectionManager([&](DocumentSelectionManager& selection) { selection.select(ids); });
    }
    // Names are compared and not pointers, so a failed check prints which frames were targeted and
    // in what order.
    std::vector<std::string> targetNames() const
    {
        std::vector<std::string> names;
        for (const auto& frame : frameMenuTargets(*document))
            names.push_back(frame->name());
        return names;
    }
    // No selected tab means that the canvas shows, and "canvas" stands for that in the expected
    // names.
    QString selectedTabName() { return tabs().selectedTab() ? tabs().selectedTab()->name() : QStringLiteral("canvas"); }

    Document* document = nullptr;
    std::vector<std::shared_ptr<DataFrame>> frames;
};

} // namespace

TEST_F(MenuCommandsTest, TheFrameMenuActsOnTheTabsFrameElseOnTheCanvasSelection)
{
    // Passed as stock, then orders, but the targets must not depend on how the selection was
    // built.
    selectOnCanvas({frames[2]->id(), frames[0]->id()});
    EXPECT_EQ(targetNames(), (std::vector<std::string>{"orders", "stock"})) << "in the document's order";
    EXPECT_FALSE(frameToRename(*document)) << "two frames: nothing to rename";

    tabs().addTab(DocumentTabBarItem::frame(*frames[1]));
    EXPECT_EQ(targetNames(), std::vector<std::string>{"customers"}) << "the tab wins over the canvas selection";
    // A rename needs exactly one target, and the tab supplies it although two frames are still
    // selected on the canvas.
    EXPECT_EQ(frameToRename(*document), frames[1]->id());
    ASSERT_TRUE(showFrameDictionary(*document)) << "Show Dictionary opens the tab's frame's dictionary";
    ASSERT_TRUE(tabs().selectedTab());
    EXPECT_EQ(tabs().selectedTab()->itemType(), framePageKinds::dictionary);
    // The first call selected the new dictionary tab, and with that it took away its own target.
    EXPECT_FALSE(showFrameDictionary(*document)) << "the dictionary tab shows no frame to act on";
    // The frame's tab has to show again, or the next command would find no frame either.
    tabs().addTab(DocumentTabBarItem::frame(*frames[1]));
    ASSERT_TRUE(showFrameChangeHistory(*document)) << "Show Change History opens the tab's frame's history";
    EXPECT_EQ(tabs().selectedTab()->itemType(), framePageKinds::changeHistory);

    tabs().addTab(DocumentTabBarItem::changeHistory(*frames[1]));
    EXPECT_TRUE(targetNames().empty()) << "a tab of another kind: nothing";
    EXPECT_FALSE(editorToggleState(*document).enabled);
    EXPECT_FALSE(canCreateCheckpoint(*document)) << "frames are selected on the canvas, but the tab shows none";
    EXPECT_FALSE(toggleFrameView(*document)) << "nothing to act on: the menu beeps";
}

TEST_F(MenuCommandsTest, TitlesAndCheckMarksFollowTheTargetFrames)
{
    selectOnCanvas({frames[0]->id(), frames[1]->id()});
    frames[1]->view = FrameView::distributions;
    // The two titles follow different rules. One target showing distributions is enough for the
    // data preview entry, while the editor entry says Hide only when all targets show their
    // editor.
    EXPECT_TRUE(frameMenuShowsDataPreview(*document)) << "one of them shows its distributions";
    frames[0]->showEditor = true;
    EXPECT_TRUE(editorToggleState(*document).enabled);
    EXPECT_FALSE(editorToggleState(*document).hides) << "Hide only when every target shows its editor";

    // One target matches 50000 and the other does not, so a check mark that needed just one match
    // would wrongly appear.
    frames[0]->recordLimit = 50000;
    frames[1]->recordLimit = 10000;
    EXPECT_FALSE(everyTargetHasRecordLimit(*document, 50000));
    ASSERT_TRUE(setTargetsRecordLimit(*document, 100000));
    EXPECT_EQ(frames[0]->recordLimit, 100000);
    EXPECT_EQ(frames[1]->recordLimit, 100000);
    // Never set in this test, so this is the limit the frame started with.
    EXPECT_EQ(frames[2]->recordLimit, 50000) << "not selected";
    EXPECT_TRUE(everyTargetHasRecordLimit(*document, 100000));

    selectOnCanvas({});
    EXPECT_FALSE(setTargetsRecordLimit(*document, 10000));
    // A check over no frames could count as true for all of them, so the empty case has to be
    // refused explicitly.
    EXPECT_FALSE(everyTargetHasRecordLimit(*document, 50000)) << "no check mark without a target";
}

TEST_F(MenuCommandsTest, ShowFiltersFlipsEachTargetFramesOwnFilters)
{
    // One of two selected frames shows its filters: the entry offers to
    // show them, and choosing it flips each frame by itself.
    selectOnCanvas({frames[0]->id(), frames[1]->id()});
    frames[0]->showFilters = true;
    EXPECT_FALSE(frameMenuHidesFilters(*document)) << "Show Filters while not every target shows them";
    // Each frame gets the opposite of its own value, not one value for both: orders goes from
    // shown to hidden, customers from hidden to shown.
    ASSERT_TRUE(toggleFrameFilters(*document));
    EXPECT_FALSE(frames[0]->showFilters);
    EXPECT_TRUE(frames[1]->showFilters);
    EXPECT_FALSE(frames[2]->showFilters) << "not selected";

    tabs().addTab(DocumentTabBarItem::frame(*frames[1]));
    // Customers shows its filters only because of the flip above, so this part depends on the
    // steps before it.
    EXPECT_TRUE(frameMenuHidesFilters(*document)) << "the tab's frame shows them: Hide Filters";
    ASSERT_TRUE(toggleFrameFilters(*document));
    EXPECT_FALSE(frames[1]->showFilters);

    tabs().addTab(DocumentTabBarItem::changeHistory(*frames[1]));
    EXPECT_FALSE(toggleFrameFilters(*document)) << "no target frame: the menu beeps";
}

TEST_F(MenuCommandsTest, TheEditorToggleAsksTheEditorAreaOfTheTabOrOfEachSelectedFrame)
{
    std::vector<QVariantMap> asked;
    QObject receiver;
    // The toggle is observed as a posted request. Its userInfo names the editor area by id and
    // says in isCollapsed which state is wanted, so the test can check it without any view.
    NotificationCenter::shared().addObserver(NotificationNames::toggleCollapsibleView(), &receiver,
        [&](const Notification& notification) { asked.push_back(notification.userInfo); });
    // A frame has separate areas in its tab and on the canvas. The ending of the id, Tab or
    // Canvas, tells which of them should react.
    const auto area = [](const std::shared_ptr<DataFrame>& frame, const char* container) {
        return QString::fromStdString(frame->id().toString()) + QStringLiteral("-utilityArea-") + QLatin1String(container);
    };

    tabs().addTab(DocumentTabBarItem::frame(*frames[0]));
    ASSERT_TRUE(toggleFrameEditor(*document));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].value("id").toString(), area(frames[0], "Tab"));
    EXPECT_EQ(asked[0].value("isCollapsed"), QVariant(false)) << "closed: it opens";

    // Both editors are shown, so the command hides them. With only one shown it would not count as
    // Hide.
    frames[1]->showEditor = frames[2]->showEditor = true;
    selectOnCanvas({frames[1]->id(), frames[2]->id()});
    ASSERT_TRUE(toggleFrameEditor(*document));
    // The list keeps growing: one request from the tab, then one for each of the two selected
    // frames.
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[1].value("id").toString(), area(frames[1], "Canvas"));
    EXPECT_EQ(asked[2].value("id").toString(), area(frames[2], "Canvas"));
    EXPECT_EQ(asked[2].value("isCollapsed"), QVariant(true)) << "both shown: they close";

    selectOnCanvas({});
    EXPECT_FALSE(toggleFrameEditor(*document));
    // Without a target the command must not post anything, so the count stays at 3.
    EXPECT_EQ(asked.size(), 3u);
}

TEST_F(MenuCommandsTest, PreviousAndNextTabStepThroughTheTabsWithTheCanvasAtBothEnds)
{
    EXPECT_FALSE(showNextTab(*document)) << "no tab: the menu beeps";
    for (const auto& frame : frames)
        tabs().addTab(DocumentTabBarItem::frame(*frame));
    // Starts on the middle tab, customers, so that both directions pass through the canvas.
    tabs().setSelectedTab(tabs().tabs()[1]);

    // The canvas is a stop of its own between the last tab and the first, so three tabs make a
    // ring of four. From customers, going back gives orders, canvas, stock; going forward from
    // there gives canvas, orders, customers. Each row continues from where the row before it
    // ended.
    const struct {
        bool (*step)(Document&);
        const char* selected;
    } steps[] = {
        {showPreviousTab, "orders"},
        {showPreviousTab, "canvas"},
        {showPreviousTab, "stock"},
        {showNextTab, "canvas"},
        {showNextTab, "orders"},
        {showNextTab, "customers"},
    };
    for (const auto& step : steps) {
        EXPECT_TRUE(step.step(*document));
        EXPECT_EQ(selectedTabName(), QString::fromLatin1(step.selected));
    }
}

TEST_F(MenuCommandsTest, ZoomStepsTheCanvasOnlyWhileItShows)
{
    // A project with the canvas's zoom state, as the application makes them.
    Document project({}, DocumentFeatures{{}, {CanvasZoomController::managerType(), DocumentTabBarAdapter::managerType()}});
    auto frame = DataFrame::make(&project, flowFrame("orders"), QRectF(0, 0, 100, 100));
    project.itemsManager()->insertItem({frame}, false);
    CanvasZoomController* zoom = zoomController(project);
    ASSERT_TRUE(zoom);
    // Zooming moves to the next fixed level and does not add a constant: 110 goes up to 125 or
    // down to 100, and 30 goes down to 25. At 25 and at 400 there is no further level, so the
    // command returns false and the level stays.
    const struct {
        int from;
        bool (*command)(Document&);
        bool acts;
        int level;
    } cases[] = {
        {110, zoomCanvasIn, true, 125},
        {110, zoomCanvasOut, true, 100},
        {30, zoomCanvasOut, true, 25},
        {25, zoomCanvasOut, false, 25},
        {400, zoomCanvasIn, false, 400},
        {250, zoomCanvasToActualSize, true, 100},
    };
    for (const auto& step : cases) {
        zoom->setZoomLevel(step.from);
        // Asked as a person asks (the canvas animates to it), not set.
        QSignalSpy requested(zoom, &CanvasZoomController::zoomRequested);
        EXPECT_EQ(step.command(project), step.acts) << step.from;
        EXPECT_EQ(zoom->zoomLevel(), step.level) << step.from;
        EXPECT_EQ(requested.size(), step.acts ? 1 : 0) << step.from;
    }
    tabBarManager(project)->addTab(DocumentTabBarItem::frame(*frame));
    EXPECT_FALSE(canZoomCanvas(project)) << "a tab shows: the canvas is not on screen";
    EXPECT_FALSE(zoomCanvasIn(project));
    EXPECT_FALSE(canZoomCanvas(*document)) << "a project without the canvas's zoom state";
}

TEST_F(MenuCommandsTest, OpenInTabAndOpenInCanvasMoveBetweenTheCanvasAndTabs)
{
    // The fixture starts with no tab and no selection, so both commands have nothing to do.
    EXPECT_FALSE(canOpenInTab(*document)) << "nothing selected on the canvas";
    EXPECT_FALSE(openInCanvas(*document)) << "the canvas already shows: the menu beeps";
    selectOnCanvas({frames[0]->id(), frames[2]->id()});
    ASSERT_TRUE(canOpenInTab(*document));
    EXPECT_TRUE(openInTab(*document));
    // One tab is opened for each selected frame. One of them is then selected, which hides the
    // canvas and disables the command.
    EXPECT_EQ(tabs().tabs().size(), 2);
    ASSERT_TRUE(tabs().selectedTab());
    EXPECT_FALSE(canOpenInTab(*document)) << "a tab shows";
    ASSERT_TRUE(canOpenInCanvas(*document));
    EXPECT_TRUE(openInCanvas(*document));
    // Going back to the canvas means that no tab is selected any longer.
    EXPECT_EQ(selectedTabName(), "canvas");
}

// Sort, Group By and Drop Duplicates are enabled for one target frame but
// act on the one frame the selection names; Union and Join on the two it
// names. A frame's tab shown while the selection names other items: the
// entries are enabled and beep.
TEST_F(MenuCommandsTest, SheetsAndDropDuplicatesActOnTheSelectionNotTheTab)
{
    document->sheetsManager()->setPresentableTypes({typeid(SortByItem), typeid(GroupByItem), typeid(UnionItem), typeid(JoinItem)});
    // Requests pile up over the whole test, so each check looks at the last one.
    std::vector<SheetRequestPtr> requested;
    QObject::connect(document->sheetsManager(), &DocumentSheetsManager::sheetRequested,
        [&](const SheetRequestPtr& request) { requested.push_back(request); });
    // Gives null when nothing was requested or when the last request is of another kind. The
    // pointer belongs to the entry in requested, so it is fetched again for each check and not
    // kept.
    const auto sorted = [&]() -> const SortByItem* {
        return requested.empty() ? nullptr : dynamic_cast<const SortByItem*>(requested.back().get());
    };

    tabs().addTab(DocumentTabBarItem::frame(*frames[0]));
    // Sets the selection directly, since selectOnCanvas would deselect the tab and this case needs
    // the two to disagree.
    document->updateSelectionManager([&](DocumentSelectionManager& selection) {
        selection.select({frames[1]->id(), frames[2]->id()});
    });
    ASSERT_TRUE(tabs().selectedTab()) << "the tab still shows";
    EXPECT_TRUE(canOpenFrameSheet(*document, typeid(SortByItem))) << "one target frame: enabled";
    EXPECT_TRUE(canOpenFrameSheet(*document, typeid(GroupByItem)));
    EXPECT_FALSE(openSortBy(*document)) << "the selection names two items: the menu beeps";
    EXPECT_FALSE(openGroupBy(*document));
    EXPECT_FALSE(dropSelectedFrameDuplicates(*document, DropDuplicatesKeepOption::ANY));
    // Union is judged by the tab's single frame here, although the selection names two.
    EXPECT_FALSE(canOpenMergeSheet(*document, typeid(UnionItem))) << "the tab's one frame: Union is disabled";
    EXPECT_TRUE(requested.empty());
    // The refused commands must not have touched any frame, neither the tab's nor the selected
    // ones.
    for (const auto& frame : frames)
        EXPECT_TRUE(frame->flowDataFrame()->transforms().empty()) << frame->name();

    // A column selection of the second frame, under the first frame's tab:
    // the sheet is for the frame the selection names, with both columns.
    document->updateSelectionManager([&](DocumentSelectionManager& selection) {
        selection.selection = ColumnsSelection{frames[1]->id(), {"city", "amount"}};
    });
    ASSERT_TRUE(openSortBy(*document));
    ASSERT_TRUE(sorted());
    EXPECT_EQ(sorted()->frameId, frames[1]->id());
    // Compared as sets, because the order of the columns does not matter to this check.
    EXPECT_EQ(std::set<std::string>(sorted()->columns.begin(), sorted()->columns.end()), (std::set<std::string>{"amount", "city"}));
    ASSERT_TRUE(dropSelectedFrameDuplicates(*document, DropDuplicatesKeepOption::NONE));
    // Dropping duplicates adds one transform to the frame's flow, so the count shows which frame
    // was changed.
    EXPECT_EQ(frames[1]->flowDataFrame()->transforms().size(), 1u) << "the selection's frame";
    EXPECT_TRUE(frames[0]->flowDataFrame()->transforms().empty()) << "not the tab's";

    // On the canvas: one selected frame opens with no columns; three are
    // too many for Sort and for Union.
    selectOnCanvas({frames[2]->id()});
    ASSERT_TRUE(openGroupBy(*document));
    // The cast gives null if the last request is still the earlier Sort, which the next assertion
    // would catch.
    const auto* grouped = dynamic_cast<const GroupByItem*>(requested.back().get());
    ASSERT_TRUE(grouped);
    EXPECT_EQ(grouped->frameId, frames[2]->id());
    EXPECT_TRUE(grouped->columns.empty());
    selectOnCanvas({frames[0]->id(), frames[1]->id(), frames[2]->id()});
    EXPECT_FALSE(canOpenFrameSheet(*document, typeid(SortByItem)));
    EXPECT_FALSE(canOpenFrameSheet(*document, typeid(GroupByItem)));
    EXPECT_FALSE(canOpenMergeSheet(*document, typeid(JoinItem)));
    EXPECT_FALSE(openUnion(*document));
    // Selected as stock and orders, yet orders must come out as side A.
    selectOnCanvas({frames[2]->id(), frames[0]->id()});
    ASSERT_TRUE(canOpenMergeSheet(*document, typeid(JoinItem)));
    ASSERT_TRUE(openJoin(*document));
    const auto* joined = dynamic_cast<const JoinItem*>(requested.back().get());
    ASSERT_TRUE(joined);
    EXPECT_EQ(joined->frameIdA, frames[0]->id()) << "in the document's order";
    EXPECT_EQ(joined->frameIdB, frames[2]->id());
}

namespace {

// A change-history page with a timeline edit open on a working frame.
struct EditingChangeHistory : QObject {
    // The callbacks capture this, so the page must stay alive and in place while a document holds
    // its work. They read frame at each call, so an edit can start or end after the work was
    // handed over without handing it over again.
    PageWork work() { return {this, {}, [this] { return frame != nullptr; }, [this] { return frame; }}; }
    // Null means that no edit is open.
    std::shared_ptr<DataFrame> frame;
};

} // namespace

// Under a change-history tab the menu acts on the frame an open timeline
// edit works on; Show Change History waits for the edit to end.
TEST_F(MenuCommandsTest, UnderAnotherTabTheTimelineEditsFrameIsTheTarget)
{
    std::vector<QVariantMap> asked;
    QObject receiver;
    NotificationCenter::shared().addObserver(NotificationNames::toggleCollapsibleView(), &receiver,
        [&](const Notification& notification) { asked.push_back(notification.userInfo); });
    EditingChangeHistory page;
    // Handed over while frame is still null, so the first checks see a page without an edit.
    document->setHeldPageWork(page.work());
    tabs().addTab(DocumentTabBarItem::changeHistory(*frames[1]));
    EXPECT_TRUE(targetNames().empty()) << "no edit open: nothing";
    EXPECT_FALSE(editorToggleState(*document).enabled);

    // The working frame is made for the document but never inserted among its items. The menu can
    // find it only through the held page work.
    page.frame = DataFrame::make(document, flowFrame("editing"), std::nullopt);
    page.frame->isInternal = true;
    page.frame->showEditor = true;
    EXPECT_EQ(targetNames(), std::vector<std::string>{"editing"});
    const EditorToggleState editor = editorToggleState(*document);
    EXPECT_TRUE(editor.enabled);
    EXPECT_TRUE(editor.hides) << "Hide SQL Editor: the working frame shows its editor";
    ASSERT_TRUE(toggleFrameEditor(*document));
    ASSERT_EQ(asked.size(), 1u);
    // The working frame is shown inside a tab, so its editor area has the Tab ending although it
    // has no tab of its own.
    EXPECT_EQ(asked[0].value("id").toString(), QString::fromStdString(page.frame->id().toString()) + QStringLiteral("-utilityArea-Tab"));
    EXPECT_EQ(asked[0].value("isCollapsed"), QVariant(true));

    // The entries are registered in a registry local to the test and looked up by place and name,
    // as their enabled state belongs to the entry and not to the command function.
    PageMenuRegistry menus;
    registerChangeHistoryMenuEntries(menus);
    registerDictionaryMenuEntries(menus);
    const PageMenuEntry* history = menus.find(PageMenuPlace::menuBar, QStringLiteral("ShowChangeHistory"));
    const PageMenuEntry* dictionary = menus.find(PageMenuPlace::menuBar, QStringLiteral("ShowDictionary"));
    // A lookup may find nothing, so both pointers are checked before use.
    ASSERT_TRUE(history && dictionary);
    EXPECT_FALSE(history->isEnabled({document, {}})) << "disabled while the edit is open";
    EXPECT_TRUE(dictionary->isEnabled({document, {}}));
    // Must come before the test ends: the callbacks point at page, a local that is destroyed while
    // the document, owned outside this function, still exists.
    document->setHeldPageWork({});
}

// Show Change History for two frames selected on the canvas opens a tab
// for each, the second selected.
TEST_F(MenuCommandsTest, ShowChangeHistoryOpensATabForEverySelectedFrame)
{
    selectOnCanvas({frames[0]->id(), frames[2]->id()});
    ASSERT_TRUE(showFrameChangeHistory(*document));
    ASSERT_EQ(tabs().tabs().size(), 2);
    // A second item built for the same frame has the same id as the open tab, so the tabs can be
    // compared without keeping the items that opened them.
    EXPECT_EQ(tabs().tabs()[0]->id(), DocumentTabBarItem::changeHistory(*frames[0])->id());
    EXPECT_EQ(tabs().tabs()[1]->id(), DocumentTabBarItem::changeHistory(*frames[2])->id());
    ASSERT_TRUE(tabs().selectedTab());
    // Each opened tab takes the selection from the one before, so the last one stays selected.
    EXPECT_EQ(tabs().selectedTab()->id(), tabs().tabs()[1]->id());
}
