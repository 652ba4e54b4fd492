/*
 * Tests the frame's context menu on documents with real frames: which entries are enabled for a
 * target frame and a selection, and what triggering them does. The results are read from the
 * document, its sheet requests, its tabs and a recording environment that stands in for the system
 * services. Some commands run after the menu has closed, so those tests process events before they
 * look at the outcome.
 */
#include "DocumentTestSupport.h"

#include "VornTrevani/ColumnOps/TransformSheetRequests.h"
#include "VornTrevani/ColumnOpsViews/CanvasResizeMenus.h"
#include "VornTrevani/ColumnOpsViews/FrameContextMenu.h"
#include "VornTrevani/ControlsViews/MenuAccelerators.h"
#include "VornTrevani/Document/DocumentItemsManager.h"
#include "VornTrevani/TestSupport/WindowWalks.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentSheetsManager.h"
#include "VornTrevani/Pages/PageMenuEntries.h"
#include "VornTrevani/Tabs/DocumentTabBarAdapter.h"
#include "VornTrevani/Tabs/DocumentTabBarItem.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"

#include <VornCore/Foundation/UndoManager.h>
#include <VornCore/Transforms/DropDuplicatesTransform.h>

#include <QCoreApplication>
#include <QMenu>

#include <gtest/gtest.h>

#include <algorithm>

namespace vorn {
namespace {

// Places three frames in a document and registers four sheet types. The export sheet is left out,
// which a test below relies on to see its entry disabled. The environment comes before the
// document because the document is built from its services.
class FrameContextMenuTest : public ::testing::Test {
protected:
    FrameContextMenuTest()
        : document(environment.services())
    {
        for (const char* name : {"a", "b", "c"}) {
            auto frame = DataFrame::make(&document, test::flowFrame(name), QRectF(0, 0, 100, 100));
            frames.push_back(frame);
        }
        document.itemsManager()->addItem({frames[0], frames[1], frames[2]}, false);
        document.sheetsManager()->setPresentableTypes(
            {typeid(UnionItem), typeid(JoinItem), typeid(SortByItem), typeid(GroupByItem)});
    }

    // Takes the target by its position in frames and builds the header's form of the menu, in
    // which Open in Canvas is disabled. The menu has no parent, so the returned pointer is its
    // sole owner.
    std::unique_ptr<FrameContextMenu> menuOn(size_t target, std::set<Uuid> selected)
    {
        return std::make_unique<FrameContextMenu>(document, *frames[target], std::move(selected), nullptr, true);
    }
    Uuid id(size_t i) const { return frames[i]->id(); }

    test::RecordingEnvironment environment;
    Document document;
    std::vector<DataFramePtr> frames;
};

// One row of the parameter table. Frames are named by position because their ids exist only once
// the fixture has been built.
struct SelectionCase {
    const char* name;
    size_t target;
    std::vector<size_t> selected;
    bool mergeEnabled;
    bool dropDuplicatesEnabled;
    // The canvas selection as it is, never the target in its place.
    bool fileManagerEnabled;
};

class FrameContextMenuSelection : public FrameContextMenuTest, public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(FrameContextMenuSelection, EnablesUnionJoinAndDropDuplicatesByTheTargets)
{
    const SelectionCase& c = GetParam();
    std::set<Uuid> selected;
    for (size_t i : c.selected)
        selected.insert(id(i));
    const auto menu = menuOn(c.target, selected);
    EXPECT_EQ(menu->unionAction()->isEnabled(), c.mergeEnabled);
    EXPECT_EQ(menu->joinAction()->isEnabled(), c.mergeEnabled);
    EXPECT_EQ(menu->keepOneOccurrenceAction()->isEnabled(), c.dropDuplicatesEnabled);
    EXPECT_EQ(menu->dropAllOccurrencesAction()->isEnabled(), c.dropDuplicatesEnabled);
    EXPECT_FALSE(menu->openInCanvasAction()->isEnabled()) << "the header's menu";
    EXPECT_EQ(menu->showInFileManagerAction()->isEnabled(), c.fileManagerEnabled);
    // Triggered even when the entry is disabled: a disabled QAction ignores the call, so nothing
    // may have been revealed in that case.
    menu->showInFileManagerAction()->trigger();
    // Events are drained first so that reveals put off to the event loop are counted too.
    test::drainEvents();
    EXPECT_EQ(environment.revealed.size(), c.fileManagerEnabled ? c.selected.size() : 0u) << "one file per selected frame";
}

// Union and Join are on when the selection is two frames and the target is one of them. Drop
// Duplicates works on a single frame, so it is on when the target stands alone, either with
// nothing selected or outside the selection. In that second case frames 1 and 2 are still the ones
// revealed, two files, although the menu belongs to frame 0.
INSTANTIATE_TEST_SUITE_P(Cases, FrameContextMenuSelection,
    ::testing::Values(SelectionCase{"NothingSelected", 0, {}, false, true, false},
        SelectionCase{"TargetOutsideTheSelection", 0, {1, 2}, false, true, true},
        SelectionCase{"TwoWithTheTarget", 1, {0, 1}, true, false, true},
        SelectionCase{"ThreeSelected", 0, {0, 1, 2}, false, false, true}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Lettered as every menu of the application is before it shows: each entry
// of the frame's menu and its submenus has a letter of its own.
TEST_F(FrameContextMenuTest, EachEntryHasALetterOfItsOwn)
{
    const auto menu = menuOn(0, {id(0), id(1)});
    keepAcceleratorLetters(*menu);
    EXPECT_EQ(test::entriesWithoutTheirOwnLetter(*menu), QStringList());
}

TEST_F(FrameContextMenuTest, UnionAndJoinMakeTheTargetFrameOne)
{
    // Whatever order the set keeps, the frame whose menu was opened is frame 1.
    for (size_t target : {size_t(0), size_t(1)}) {
        // A std::set orders the ids by value, not by position. Trying both frames as the target
        // makes sure that in one of the two runs the target is the later id in the set.
        const auto menu = menuOn(target, {id(0), id(1)});
        menu->joinAction()->trigger();
        const auto join = document.sheetsManager()->openRequest<JoinItem>();
        ASSERT_TRUE(join);
        EXPECT_EQ(join->frameIdA, id(target));
        // 1 - target is the other frame: 1 for target 0, and 0 for target 1.
        EXPECT_EQ(join->frameIdB, id(1 - target));
        menu->unionAction()->trigger();
        EXPECT_EQ(document.sheetsManager()->openRequest<UnionItem>()->frameIdA, id(target));
    }
}

TEST_F(FrameContextMenuTest, SortByTakesOnlyThisFramesSelectedColumns)
{
    // The column is selected in frame 1 only, so a menu on frame 0 must come up with no columns
    // and a menu on frame 1 with x.
    document.updateSelectionManager([&](DocumentSelectionManager& s) { s.selectColumns(id(1), {"x"}); });
    // The menu is destroyed at the end of this statement. The request can still be read because
    // the sheets manager holds it.
    menuOn(0, {})->sortByAction()->trigger();
    ASSERT_TRUE(document.sheetsManager()->openRequest<SortByItem>());
    EXPECT_TRUE(document.sheetsManager()->openRequest<SortByItem>()->columns.empty());
    menuOn(1, {})->groupByAction()->trigger();
    EXPECT_EQ(document.sheetsManager()->openRequest<GroupByItem>()->columns, std::vector<std::string>{"x"});
}

TEST_F(FrameContextMenuTest, DropDuplicatesAndDeleteAreOneUndoEach)
{
    menuOn(0, {})->keepOneOccurrenceAction()->trigger();
    const auto& steps = frames[0]->flowDataFrame()->transforms();
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].as<DropDuplicatesTransform>()->keep, DropDuplicatesKeepOption::ANY);
    // No columns were chosen, and the step records that as an empty list.
    EXPECT_TRUE(steps[0].as<DropDuplicatesTransform>()->columns.empty());

    // The target is part of the selection, so both selected frames go and one of the three is
    // left. The single undo below must bring back both.
    menuOn(1, {id(1), id(2)})->deleteAction()->trigger();
    EXPECT_EQ(document.frames().size(), 1u);
    EXPECT_EQ(environment.events.back(), "Delete Frame");
    document.undoManager().undo();
    EXPECT_EQ(document.frames().size(), 3u);
}

TEST_F(FrameContextMenuTest, DuplicateCopiesTheTargetsAndLaterViewsStayOff)
{
    const auto menu = menuOn(0, {});
    menu->duplicateAction()->trigger();
    // With nothing selected the target alone is copied: three frames become four.
    EXPECT_EQ(document.frames().size(), 4u);
    // Notes that the Copy entry was met at all. Without it the loop would also pass on a menu that
    // has no such entry.
    bool showsCopy = false;
    for (QAction* action : menu->actions())
        if (action->text() == "Copy" || action->text() == "New Chart" || action->text() == "Profile..."
            || action->text() == "Resize") {
            showsCopy = showsCopy || action->text() == "Copy";
            EXPECT_FALSE(action->isEnabled()) << action->text().toStdString();
        }
    EXPECT_TRUE(showsCopy) << "shown disabled while the document cannot copy items";
    EXPECT_FALSE(menu->exportAction()->isEnabled()) << "no window registered the export sheet";
}

// A canvas that offers its "Resize" submenu, as the document's canvas view
// controller does.
class ResizingCanvas final : public test::RevealRecordingCanvas, public CanvasResizeMenus {
public:
    // The submenu belongs to the parent it is given. Its one entry copies the item id into the
    // lambda, because the reference may be gone when the entry is chosen, and uses the submenu as
    // context so that the connection ends with it.
    QMenu* makeResizeMenu(const Uuid& itemId, QWidget* parent) override
    {
        auto* menu = new QMenu(QStringLiteral("Resize"), parent);
        menu->addAction(QStringLiteral("Maximize"), menu, [this, itemId] { placed.push_back(itemId); });
        return menu;
    }
    std::vector<Uuid> placed;
};

// The frame header's menu shows "Resize" with the canvas's submenu for the
// frame's card; without a canvas the entry stays, disabled.
TEST_F(FrameContextMenuTest, ResizeOpensTheCanvasSubmenuForTheTargetsCard)
{
    // Built before the document has a canvas, to see the entry without one. The second menu is
    // made after setCanvas so that it can take up the canvas's submenu.
    const auto without = menuOn(1, {});
    ASSERT_TRUE(without->resizeAction());
    EXPECT_FALSE(without->resizeAction()->isEnabled());
    EXPECT_FALSE(without->resizeAction()->menu());

    ResizingCanvas canvas;
    document.setCanvas(&canvas);
    const auto menu = menuOn(1, {});
    QAction* resize = menu->resizeAction();
    ASSERT_TRUE(resize);
    EXPECT_EQ(resize->text(), QStringLiteral("Resize"));
    EXPECT_TRUE(resize->isEnabled());
    ASSERT_TRUE(resize->menu());
    const QList<QAction*> entries = menu->actions();
    EXPECT_EQ(entries.indexOf(resize) + 1, entries.indexOf(menu->deleteAction())) << "just before Delete";
    ASSERT_EQ(resize->menu()->actions().size(), 1);
    resize->menu()->actions().front()->trigger();
    // The canvas was asked for the submenu of the target frame's id, which is frame 1 here.
    EXPECT_EQ(canvas.placed, std::vector<Uuid>{id(1)});
    // Given another submenu (the canvas's own cards), the first one goes.
    menu->setResizeMenu(new QMenu(QStringLiteral("Resize")));
    const QList<QAction*> after = menu->actions();
    // Counting by title shows that the second submenu took the place of the first instead of
    // standing next to it.
    EXPECT_EQ(std::count_if(after.begin(), after.end(), [](QAction* action) { return action->text() == QStringLiteral("Resize"); }),
        1);
    // The canvas is a local and is destroyed before the fixture's document, so the document has to
    // let go of it here.
    document.setCanvas(nullptr);
}

TEST(FrameContextMenuCommands, CopyAndNewChartGoThroughTheDocumentsServices)
{
    test::RecordingEnvironment environment;
    // These services include the commands. With the plain ones that the fixture uses, Copy and New
    // Chart stay disabled.
    Document document(environment.servicesWithCommands());
    std::vector<DataFramePtr> frames;
    for (const char* name : {"a", "b"})
        frames.push_back(DataFrame::make(&document, test::flowFrame(name), QRectF(0, 0, 100, 100)));
    document.itemsManager()->addItem({frames[0], frames[1]}, false);
    FrameContextMenu menu(document, *frames[0], {frames[0]->id(), frames[1]->id()}, nullptr, true);
    ASSERT_TRUE(menu.copyAction()->isEnabled());
    ASSERT_TRUE(menu.newChartAction()->isEnabled());
    menu.copyAction()->trigger();
    // Copy hands over the whole selection in one call, a single set with two ids, whereas New
    // Chart below takes the target frame alone.
    EXPECT_EQ(environment.copiedItems, (std::vector<std::set<Uuid>>{{frames[0]->id(), frames[1]->id()}}))
        << "the selection holding the target";
    menu.newChartAction()->trigger();
    EXPECT_EQ(environment.exploredFrames, std::vector<Uuid>{frames[0]->id()}) << "the target frame's chart";

    // A host that copies its own way (the canvas) takes the place of the services.
    std::set<Uuid> copiedByHost;
    menu.setCopy([&](const std::set<Uuid>& ids) { copiedByHost = ids; });
    menu.copyAction()->trigger();
    EXPECT_EQ(copiedByHost.size(), 2u);
    // Still one: the second copy went to the host's function and did not reach the services as
    // well.
    EXPECT_EQ(environment.copiedItems.size(), 1u);
}

// The frame's menu shows the pages' entries it is given: in their section
// (the frame's pages after the file manager's entry, its analyses after New
// Chart), enabled by their rules, run for the frame whose menu it is.
TEST_F(FrameContextMenuTest, RegisteredPageEntriesStandInTheirSectionsAndRunForTheFrame)
{
    // The registry is shared by the whole process. This copy is put back after the checks so that
    // the two test entries do not show up in other menus.
    const PageMenuRegistry registered = PageMenuRegistry::application();
    Uuid openedFor;
    const auto entry = [&](PageMenuSection section, const char* name, bool enabled) {
        PageMenuEntry made;
        made.place = PageMenuPlace::frameMenu;
        made.section = section;
        made.name = QString::fromLatin1(name);
        // Capturing the bare pointer is enough because the names passed in are string literals,
        // which live as long as the program.
        made.title = [name] { return QString::fromLatin1(name); };
        // The rule also compares the document, so an entry is enabled only if the menu passes its
        // own document as the target.
        made.enabled = [this, enabled](const PageMenuTarget& target) { return enabled && target.document == &document; };
        made.open = [&openedFor](const PageMenuTarget& target) {
            openedFor = target.frameId;
            return true;
        };
        PageMenuRegistry::application().add(std::move(made));
    };
    // The analyses entry is registered before the pages entry although it stands lower in the
    // menu, so the places checked below come from the sections and not from the order of
    // registration.
    entry(PageMenuSection::frameAnalyses, "Lineage", false);
    entry(PageMenuSection::framePages, "Notes", true);

    const auto menu = menuOn(1, {});
    QStringList titles;
    for (QAction* action : menu->actions())
        titles.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(titles.mid(0, 4), (QStringList{"Show in File Manager", "-", "Notes", "-"}));
    // value() gives an empty string past the end, so a missing neighbour fails the comparison
    // instead of reading out of range.
    EXPECT_EQ(titles.value(titles.indexOf(QStringLiteral("New Chart")) + 1), QStringLiteral("Lineage"));
    ASSERT_TRUE(menu->pageEntryAction(QStringLiteral("Notes")));
    EXPECT_FALSE(menu->pageEntryAction(QStringLiteral("Lineage"))->isEnabled()) << "its own rule";
    menu->pageEntryAction(QStringLiteral("Notes"))->trigger();
    EXPECT_EQ(openedFor, id(1));

    PageMenuRegistry::application() = registered;
}

// "Open in Tab" waits for the menu to close (the next turn of the event
// loop); after "Duplicate" with a tab showing, each copy gets a tab of its
// own, unless a preview tab is open, which the copies leave alone.
TEST(FrameContextMenuTabs, OpenInTabWaitsForTheMenuAndDuplicatesJoinTheTabs)
{
    test::RecordingEnvironment environment;
    DocumentFeatures features;
    // The tab bar manager exists in a document only if its type is listed in the features, and the
    // line that dereferences it below depends on that.
    features.managers = {DocumentTabBarAdapter::managerType()};
    Document document(environment.services(), std::move(features));
    DocumentTabBarManager& tabs = *tabBarManager(document);
    std::vector<DataFramePtr> frames;
    for (const char* name : {"a", "b"})
        frames.push_back(DataFrame::make(&document, test::flowFrame(name), QRectF(0, 0, 100, 100)));
    document.itemsManager()->addItem({frames[0], frames[1]}, false);

    FrameContextMenu menu(document, *frames[0], {}, nullptr, false);
    menu.openInTabAction()->trigger();
    // Checked before any events are processed: the trigger must have done no more than put the
    // opening off.
    EXPECT_FALSE(tabs.isOpen(frames[0]->id())) << "not while the menu is still up";
    QCoreApplication::processEvents();
    ASSERT_TRUE(tabs.isOpen(frames[0]->id()));
    // A selected tab is the condition for the next part, since duplicates get tabs of their own
    // only while a tab is showing.
    ASSERT_TRUE(tabs.selectedTab());

    menu.duplicateAction()->trigger();
    QCoreApplication::processEvents();
    ASSERT_EQ(document.frames().size(), 3u);
    // The new frame is the last in the document's list, which is how the copy is found here and at
    // the end.
    const DataFramePtr copy = document.frames().back();
    EXPECT_TRUE(tabs.isOpen(copy->id())) << "the copy's own tab";
    EXPECT_EQ(tabs.selectedTab()->id(), copy->id());

    // The second argument opens the tab as the temporary one, which the next line confirms.
    tabs.openTab(DocumentTabBarItem::frame(*frames[1]), true);
    ASSERT_TRUE(tabs.temporaryTab());
    // Counted after the preview tab has opened, so any tab added by the duplicate would change the
    // number.
    const size_t open = tabs.tabs().size();
    FrameContextMenu second(document, *frames[1], {}, nullptr, false);
    second.duplicateAction()->trigger();
    QCoreApplication::processEvents();
    ASSERT_EQ(document.frames().size(), 4u);
    EXPECT_EQ(tabs.tabs().size(), open) << "a preview tab open: the tabs are left alone";
    EXPECT_FALSE(tabs.isOpen(document.frames().back()->id()));
}

} // namespace
} // namespace vorn
