// Which added items open in tabs: the tab state, where the items were placed
// and the user's file-open setting decide; and the commands' frames.

#include "DocumentActionsTestSupport.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/DocumentItemsManager.h"
#include "VornTrevani/DocumentActions/FrameRequests.h"
#include "VornTrevani/DocumentActions/ItemTabs.h"
#include "VornTrevani/DocumentActions/SelectedFrames.h"
#include "VornTrevani/Platform/NotificationCenter.h"
#include "VornTrevani/Platform/NotificationNames.h"

using namespace vorn;
using namespace vorn::test;

namespace {

class ItemTabsTest : public DocumentActionsTest {
protected:
    // Inserts a frame straight into the document without opening a tab for it, so each test sets
    // up the tab state itself.
    std::shared_ptr<DataFrame> addFrame(const std::string& name)
    {
        auto frame = DataFrame::make(document.get(), flowFrame(name), QRectF(0, 0, 100, 100));
        document->itemsManager()->insertItem({frame}, false);
        return frame;
    }
};

} // namespace

TEST_F(ItemTabsTest, AddedItemsOpenInTabsAsTheTabStateAndTheSettingSay)
{
    // The tab state before the call under test; `temporaryOther` and `temporarySame` differ in
    // whose item the temporary tab shows.
    enum class Start { nothing, emptyTabPage, selectedTab, temporaryOther, temporarySame };
    const struct {
        const char* what;
        Start start;
        bool placedOnCanvas;
        const char* setting; // nullptr: not set
        QStringList tabs;    // after opening "new"
        const char* temporary;
    } cases[] = {
        {"canvas showing, setting canvas", Start::nothing, false, "canvas", {}, "-"},
        {"canvas showing, setting missing", Start::nothing, false, nullptr, {"new"}, "-"},
        {"canvas showing, another word", Start::nothing, false, "canvas ", {"new"}, "-"},
        {"canvas showing, dropped at a point", Start::nothing, true, nullptr, {}, "-"},
        {"empty tab page showing, dropped at a point", Start::emptyTabPage, true, "canvas", {"new"}, "-"},
        {"a tab selected, dropped at a point", Start::selectedTab, true, "canvas", {"open", "new"}, "-"},
        {"a temporary tab of another item", Start::temporaryOther, false, nullptr, {"open"}, "open"},
        {"a temporary tab of the item", Start::temporarySame, false, nullptr, {"new"}, "-"},
    };
    // Three rules show in the table. A frame dropped at a point opens no tab when the canvas
    // shows, even with the setting missing. An empty tab page or a selected tab outweighs both the
    // point and the "canvas" setting. A temporary tab of another item stays alone, while one of
    // the same item becomes a lasting tab.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        resetDocument();
        // The setting outlives the document, so a case without one has to remove what the case
        // before it stored.
        if (c.setting)
            QSettings().setValue(QStringLiteral("Settings.FileOpenBehavior"), QString::fromUtf8(c.setting));
        else
            QSettings().remove(QStringLiteral("Settings.FileOpenBehavior"));
        // Both frames are in the document in every case, so a missing "new" tab means that it was
        // not opened, not that the item was unknown.
        auto open = addFrame("open");
        auto added = addFrame("new");
        // Set in both directions, because a new document may already show the empty tab page and
        // the canvas cases need it hidden.
        tabs().setShowsEmptyTabPage(c.start == Start::emptyTabPage);
        if (c.start == Start::selectedTab)
            tabs().addTab(DocumentTabBarItem::frame(*open));
        if (c.start == Start::temporaryOther)
            tabs().openTab(DocumentTabBarItem::frame(*open), true);
        if (c.start == Start::temporarySame)
            tabs().openTab(DocumentTabBarItem::frame(*added), true);

        openItemsInTabs(*document, {added}, c.placedOnCanvas);
        EXPECT_EQ(tabNames(), c.tabs);
        EXPECT_EQ(tabs().temporaryTab() ? tabs().temporaryTab()->name() : QStringLiteral("-"), QString::fromUtf8(c.temporary));
        EXPECT_FALSE(tabs().showsEmptyTabPage()) << "the empty tab page is hidden in every case";
        // Cases that expect no "new" tab have nothing to select, and the temporary tab of the same
        // item is left out of this check.
        if (c.tabs.contains("new") && c.start != Start::temporarySame) {
            ASSERT_TRUE(tabs().selectedTab());
            EXPECT_EQ(tabs().selectedTab()->id(), added->id()) << "an opened item becomes the selected tab";
        }
    }
}

TEST_F(ItemTabsTest, PendingItemsOpenOnceTheWindowAsksForThem)
{
    auto pending = addFrame("pending");
    document->pendingOpenItems = {pending};
    openPendingItems(*document);
    EXPECT_TRUE(document->pendingOpenItems.empty());
    EXPECT_EQ(tabNames(), QStringList{"pending"});
    // The first call emptied the list, so the second finds nothing to open and the single tab
    // stays single.
    openPendingItems(*document);
    EXPECT_EQ(tabNames(), QStringList{"pending"});
}

TEST_F(ItemTabsTest, TheSelectedFramesAreTheFrameTabsElseTheSelectionInItemOrder)
{
    auto first = addFrame("first");
    auto second = addFrame("second");
    auto third = addFrame("third");
    // Selected as third, then first, yet expected as first, third: the result follows the
    // document's frames, not the order of selection.
    document->updateSelectionManager([&](DocumentSelectionManager& manager) { manager.select({third->id(), first->id()}); });
    EXPECT_EQ(selectedDataFrames(*document), (std::vector<std::shared_ptr<DataFrame>>{first, third}));

    // The added tab becomes the selected one and outweighs the canvas selection, which stays in
    // place underneath and decides again below.
    tabs().addTab(DocumentTabBarItem::frame(*second));
    EXPECT_EQ(selectedDataFrames(*document), std::vector<std::shared_ptr<DataFrame>>{second});
    tabs().addTab(DocumentTabBarItem::profile(*second));
    EXPECT_EQ(selectedDataFrames(*document), (std::vector<std::shared_ptr<DataFrame>>{first, third}))
        << "a page of a frame is no frame tab: the selection decides";
}

TEST_F(ItemTabsTest, SetEditorQueryOpensTheEditorAreaOnlyWhenItIsClosed)
{
    auto frame = addFrame("orders");
    std::vector<Notification> posted;
    QObject context;
    // Both names are recorded in one list, so the checks also cover their order: the area is
    // opened before the query is sent to it.
    for (const auto& name : {NotificationNames::toggleCollapsibleView(), NotificationNames::setEditorQuery()})
        NotificationCenter::shared().addObserver(name, &context, [&](const Notification& n) { posted.push_back(n); });

    setEditorQuery(*document, QStringLiteral("SELECT 1"), *frame);
    EXPECT_EQ(frame->sqlQuery, "SELECT 1");
    ASSERT_EQ(posted.size(), 2u);
    // The area is addressed by the frame's id plus a fixed suffix, so a change to either side of
    // that text breaks the match.
    EXPECT_EQ(posted[0].string(NotificationKeys::id()), QString::fromStdString(frame->id().toString()) + "-utilityArea-Canvas");
    EXPECT_EQ(posted[0].boolean(NotificationKeys::isCollapsed()), false);
    EXPECT_EQ(posted[1].object, frame.get());
    EXPECT_EQ(posted[1].string(NotificationKeys::query()), QStringLiteral("SELECT 1"));

    posted.clear();
    // With the editor marked as showing, the toggle is left out and the query is the one
    // notification expected.
    frame->showEditor = true;
    setEditorQuery(*document, QStringLiteral("SELECT 2"), *frame);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].name, NotificationNames::setEditorQuery());
}
