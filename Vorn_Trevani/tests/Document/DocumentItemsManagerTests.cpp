/*
 * Checks DocumentItemsManager from outside: each test drives the manager, then compares the
 * document's items, connections and undo stack with what reached the tab bar, the canvas and the
 * observers. ItemsManagerTest builds a document whose tab bar comes from a factory, so tab calls
 * land in a TabLog, and it gathers the document's change signals in one list. Tests that need
 * geometry attach a RecordingCanvas themselves, since placing and replacing items depends on
 * whether a canvas is set. Items made by the helpers belong to no list until insertItem or addItem
 * is called, and several tests clear the recorded changes or the undo stack after this set-up so
 * that only the step under test counts.
 */
#include "DocumentTestSupport.h"

#include "VornTrevani/Canvas/DocumentCanvas.h"
#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/Document/DataFolder.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"

#include <VornCore/Sources/PostgresFlowSource.h>

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// Kept apart from the tab bar because the factory hands the bar over as a unique_ptr; the test
// keeps the log and can read it without reaching into the document. Entries stand in call order,
// which the deletion test compares exactly.
struct TabLog {
    std::vector<Uuid> closed;
    std::vector<std::pair<Uuid, std::string>> renamed;
    std::vector<std::pair<Uuid, Uuid>> replaced;
};

class RecordingTabBar final : public DocumentTabBar {
public:
    explicit RecordingTabBar(TabLog& log)
        : m_log(log)
    {
    }
    void setDocument(Document*) override {}
    Json toJson() const override { return Json::object(); }
    void closeTabs(const std::vector<DocumentItemPtr>& items) override
    {
        for (const auto& item : items)
            m_log.closed.push_back(item->id());
    }
    void renameTabs(const Uuid& id, const std::string& name) override { m_log.renamed.emplace_back(id, name); }
    void replaceTab(const Uuid& oldId, const DocumentItem& item) override { m_log.replaced.emplace_back(oldId, item.id()); }
    DocumentTabBarItemPtr selectedTab() const override { return nullptr; }

private:
    // A reference, not a copy: the log must outlive the bar, so the fixture owns it and lets the
    // document go first.
    TabLog& m_log;
};

// Stands in for the canvas with a map from item id to rectangle. A test may write into the map
// directly to pretend that an element sits somewhere other than where its item says.
class RecordingCanvas final : public DocumentCanvas {
public:
    std::map<Uuid, QRectF> elements;
    // The far-off origin and odd size cannot be confused with a default rectangle, so a new frame
    // with this rect must have taken it from the canvas.
    QRectF visible{4300, 4550, 1400, 900};
    void reloadCanvas() override {}
    QRectF visibleContentRect() const override { return visible; }
    std::optional<QRectF> elementRect(const Uuid& id) const override
    {
        const auto it = elements.find(id);
        return it == elements.end() ? std::nullopt : std::optional<QRectF>(it->second);
    }
    void addElements(const std::vector<DocumentItemPtr>& items, bool) override
    {
        // Assignment by id means that adding an element twice leaves one entry with the newer
        // rectangle. The flag is ignored here.
        for (const auto& item : items)
            elements[item->id()] = item->rect();
    }
    void removeElements(const std::vector<Uuid>& ids) override
    {
        for (const auto& id : ids)
            elements.erase(id);
    }
    void refreshConnections() override { ++connectionRefreshes; }
    int connectionRefreshes = 0;
};

class ItemsManagerTest : public ::testing::Test {
protected:
    ItemsManagerTest()
    {
        // The factory is shared by the whole class Document, so it has to be set before the
        // document is made, and it captures this fixture, so it must not stay behind after the
        // test.
        Document::setTabBarFactory([this](const Json*) { return std::make_unique<RecordingTabBar>(tabs); });
        document = std::make_unique<Document>();
        // No context object is given, so the connection lasts as long as the document does, and
        // the lambda writes to the fixture's list for all that time.
        QObject::connect(document.get(), &Document::itemChange, [this](const DocumentItemChange& change) { changes.push_back(change); });
    }
    ~ItemsManagerTest() override
    {
        // Resetting here, rather than leaving it to member destruction, matters because changes is
        // declared after document and would be destroyed before it; a change signalled during
        // teardown would then reach a dead vector.
        document.reset();
        Document::setTabBarFactory({});
    }

    DocumentItemsManager& manager() { return *document->itemsManager(); }
    // Made for the document but not added to it; a test has to insert the frame before the manager
    // can find it by id.
    std::shared_ptr<DataFrame> frame(const std::string& name)
    {
        return DataFrame::make(document.get(), flowFrame(name), QRectF(0, 0, 100, 100));
    }
    // The chart is tied to its frame by id alone and named after it, so two charts on one frame
    // share a name. insertItem accepts that, as the deletion test shows.
    DataChartPtr chartOn(const DocumentItemPtr& frame)
    {
        return DataChart::make(document.get(), "Chart of " + frame->name(), frame->id());
    }
    // Document order, hidden items included, so it also shows where an undo puts items back.
    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (const auto& item : document->items())
            out.push_back(item->name());
        return out;
    }

    RecordingEnvironment environment;
    TabLog tabs;
    std::unique_ptr<Document> document;
    std::vector<DocumentItemChange> changes;
};

} // namespace

TEST_F(ItemsManagerTest, UniqueNamesCountFromOneAndReuseFreedCounters)
{
    EXPECT_EQ(manager().uniqueName("Sales"), "Sales");
    manager().insertItem({frame("Sales")}, false);
    EXPECT_EQ(manager().uniqueName("Sales"), "Sales_1");
    auto second = frame("Sales_1");
    manager().insertItem({second, frame("Sales_2")}, false);
    // With Sales, Sales_1 and Sales_2 taken, the first free counter is 3. Once Sales_1 is removed
    // below, the answer falls back to 1 although Sales_2 is still there: the lowest free number is
    // used, not the highest plus one.
    EXPECT_EQ(manager().uniqueName("Sales"), "Sales_3");
    // The second argument decides between removing for good (true) and only hiding (false). Only
    // the first frees the name.
    manager().removeItems({second}, true, false);
    EXPECT_EQ(manager().uniqueName("Sales"), "Sales_1");
    // Hidden items hold their names; letter case matters; canonically
    // equivalent spellings are the same name.
    auto hidden = frame("Caf\u00E9");
    manager().insertItem({hidden}, false);
    manager().removeItems({hidden}, false, false);
    // The name held is spelled with one precomposed character, the one asked for with a letter and
    // a combining accent. They clash, and the result keeps the caller's spelling in front of the
    // counter.
    EXPECT_EQ(manager().uniqueName("Cafe\u0301"), "Cafe\u0301_1");
    EXPECT_EQ(manager().uniqueName("sales"), "sales");
}

TEST(DocumentItemsManager, WithoutADocumentNamesAreUncheckedAndNothingIsMade)
{
    RecordingEnvironment environment;
    DocumentItemsManager manager;
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(manager.uniqueName("Sales"), "Sales");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "WARNING: Create item without a document.\n");
    // The order of the checks shows here: an empty name is refused before the missing document is
    // noticed, while renameItem below looks for the item before it looks at the name.
    EXPECT_EQ(manager.checkNameAvailability(nullptr, ""), std::optional<std::string>("New name cannot be empty."));
    EXPECT_EQ(manager.checkNameAvailability(nullptr, "x"), std::optional<std::string>("Unable to check new name."));
    EXPECT_EQ(manager.renameItem(Uuid::random(), "", nullptr), std::optional<std::string>("Item not found."));
    EXPECT_EQ(manager.createFrame(localSource("/d/a.csv")), nullptr);
    manager.addItem({DataFolder::make(nullptr, "F")}, false);
    manager.deleteItems({DataFolder::make(nullptr, "F")}, true);
    EXPECT_EQ(environment.capturedMessages,
        (std::vector<QString>{QStringLiteral("AddItem: document should not be nil"), QStringLiteral("DeleteItems: document should not be nil")}));
}

TEST_F(ItemsManagerTest, CreatedFramesAreNamedAfterTheirSourceAndPlaced)
{
    manager().insertItem({frame("Orders")}, false);
    auto created = manager().createFrame(localSource("/data/orders.csv"));
    ASSERT_TRUE(created);
    // The file orders.csv suggests the name Orders, with a capital; that is taken by the frame
    // inserted above, hence Orders_1.
    EXPECT_EQ(created->name(), "Orders_1");
    // Without a canvas there is no place to put the frame, so it starts hidden with a null
    // rectangle until addItem shows it.
    EXPECT_TRUE(created->isHidden());
    EXPECT_EQ(created->rect(), QRectF());
    EXPECT_EQ(document->items().size(), 1u) << "made, not added";
    manager().addItem({created}, true);
    EXPECT_FALSE(created->isHidden());

    RecordingCanvas canvas;
    document->setCanvas(&canvas);
    auto placed = manager().createFrame(localSource("/data/orders.csv"));
    EXPECT_EQ(placed->rect(), canvas.visible);
    EXPECT_FALSE(placed->isHidden());
    // A rectangle given by the caller wins over the canvas's visible area.
    EXPECT_EQ(manager().createFrame(localSource("/d/x.csv"), QRectF(1, 2, 3, 4))->rect(), QRectF(1, 2, 3, 4));
}

TEST_F(ItemsManagerTest, RenamingChecksNamesAndTellsEveryone)
{
    auto orders = frame("orders");
    auto folder = DataFolder::make(document.get(), "Reports");
    manager().insertItem({orders, folder}, false);
    changes.clear();

    EXPECT_EQ(manager().renameItem(orders->id(), "", &document->undoManager()), std::optional<std::string>("New name cannot be empty."));
    EXPECT_EQ(manager().renameItem(orders->id(), "Reports", &document->undoManager()),
        std::optional<std::string>("\"Reports\" is already taken. Please choose a different name."));
    EXPECT_EQ(manager().renameItem(Uuid::random(), "x", &document->undoManager()), std::optional<std::string>("Item not found."));
    EXPECT_FALSE(document->undoManager().canUndo());
    EXPECT_TRUE(changes.empty());

    // Renaming an item to its present name is not cut short: it registers an undo step and posts a
    // notification like any other rename.
    EXPECT_EQ(manager().renameItem(orders->id(), "orders", &document->undoManager()), std::nullopt) << "its own name is allowed";
    EXPECT_TRUE(document->undoManager().canUndo());
    EXPECT_EQ(manager().renameItem(orders->id(), "Orders 2024", &document->undoManager()), std::nullopt);
    EXPECT_EQ(orders->flowDataFrame()->name(), "Orders 2024");
    EXPECT_EQ(changes.back(), DocumentItemChange::itemRenamed(orders->id()));
    EXPECT_EQ(tabs.renamed.back(), std::make_pair(orders->id(), std::string("Orders 2024")));
    const auto posted = environment.posted(NotificationNames::itemRenamed());
    // Two, from the rename to the same name and the one to Orders 2024; the three refused attempts
    // posted nothing.
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted.back().object.data(), &manager());
    EXPECT_EQ(posted.back().string(NotificationKeys::value()), QStringLiteral("Orders 2024"));
    EXPECT_EQ(posted.back().string(NotificationKeys::id()), QString::fromStdString(orders->id().toString()));

    document->undoManager().undo();
    EXPECT_EQ(orders->name(), "orders");
    document->undoManager().redo();
    EXPECT_EQ(orders->name(), "Orders 2024");
}

TEST_F(ItemsManagerTest, AddingAnItemAlreadyPresentShowsItInsteadOfDuplicating)
{
    auto orders = frame("orders");
    manager().insertItem({orders}, false);
    manager().removeItems({orders}, false, false);
    EXPECT_TRUE(manager().visibleItems().empty());
    changes.clear();
    // The item is still in the document, only hidden, so the list keeps its size while observers
    // are told of an addition.
    manager().addItem({orders}, true);
    EXPECT_EQ(document->items().size(), 1u);
    EXPECT_FALSE(orders->isHidden());
    EXPECT_EQ(manager().visibleItems().size(), 1u);
    EXPECT_EQ(changes, (std::vector<DocumentItemChange>{DocumentItemChange::itemsAdded({orders->id()})}));
}

TEST_F(ItemsManagerTest, DeletingAFrameTakesItsChartsConnectionsAndTabsAndUndoBringsThemBack)
{
    RecordingCanvas canvas;
    document->setCanvas(&canvas);
    auto orders = frame("orders");
    auto other = frame("other");
    auto chart1 = chartOn(orders);
    auto chart2 = chartOn(orders);
    auto unrelated = chartOn(other);
    manager().insertItem({orders, other, chart1, chart2, unrelated}, false);
    const CanvasConnection c1{Uuid::random(), orders->id(), chart1->id(), CanvasConnection::Mode::read, std::nullopt};
    const CanvasConnection c2{Uuid::random(), other->id(), unrelated->id(), CanvasConnection::Mode::readWrite, std::nullopt};
    document->setConnections({c1, c2});
    // Asking for the controller creates it, so the check after the deletion has something to find
    // gone.
    document->frameController(*orders);
    // Leaves the deletion as the only step, so that one undo brings back exactly what it took.
    document->undoManager().removeAllActions();

    manager().deleteItems({orders}, true);
    EXPECT_EQ(names(), (std::vector<std::string>{"other", "Chart of other"}));
    EXPECT_EQ(document->connections(), std::vector<CanvasConnection>{c2});
    EXPECT_EQ(tabs.closed, (std::vector<Uuid>{orders->id(), chart1->id(), chart2->id()}));
    EXPECT_FALSE(document->existingFrameController(orders->id()));
    EXPECT_FALSE(canvas.elements.count(orders->id()));
    EXPECT_EQ(document->selectionManager().selection, SelectionData(CanvasItemsSelection{}));
    EXPECT_EQ(changes.back(), DocumentItemChange::itemsRemoved({orders->id(), chart1->id(), chart2->id()}));

    document->undoManager().undo();
    // Restored items go to the end of the list instead of their old places, and restored
    // connections do likewise: c1 came first before the deletion and follows c2 after the undo.
    EXPECT_EQ(names(), (std::vector<std::string>{"other", "Chart of other", "orders", "Chart of orders", "Chart of orders"}));
    EXPECT_EQ(document->connections(), (std::vector<CanvasConnection>{c2, c1}));
    EXPECT_TRUE(document->existingFrameController(orders->id()));
    EXPECT_TRUE(canvas.elements.count(chart2->id()));

    document->undoManager().redo();
    EXPECT_EQ(document->items().size(), 2u);
    EXPECT_EQ(document->connections(), std::vector<CanvasConnection>{c2});
}

TEST_F(ItemsManagerTest, HidingKeepsTheItemAndRedoHidesAgain)
{
    RecordingCanvas canvas;
    document->setCanvas(&canvas);
    auto orders = frame("orders");
    auto chart = chartOn(orders);
    manager().insertItem({orders, chart}, false);
    const CanvasConnection connection{Uuid::random(), orders->id(), chart->id(), CanvasConnection::Mode::read, std::nullopt};
    document->setConnections({connection});
    document->updateSelectionManager([&](DocumentSelectionManager& selection) { selection.select({orders->id()}); });

    manager().deleteItems({orders}, false);
    EXPECT_EQ(document->items().size(), 2u);
    EXPECT_TRUE(orders->isHidden());
    EXPECT_FALSE(chart->isHidden()) << "hiding takes no linked charts";
    EXPECT_EQ(document->connections().size(), 1u);
    EXPECT_TRUE(document->existingFrameController(orders->id()));
    EXPECT_FALSE(canvas.elements.count(orders->id()));
    EXPECT_EQ(tabs.closed, std::vector<Uuid>{orders->id()});
    EXPECT_TRUE(document->selectionManager().selectedItemIds().empty());

    document->undoManager().undo();
    EXPECT_FALSE(orders->isHidden());
    EXPECT_TRUE(canvas.elements.count(orders->id()));
    document->undoManager().redo();
    EXPECT_EQ(document->items().size(), 2u) << "a redone hide must not delete the frame and its chart";
    EXPECT_TRUE(orders->isHidden());
    EXPECT_EQ(document->connections().size(), 1u);
}

TEST_F(ItemsManagerTest, UndoingAnAddRemovesForGoodAndRedoAddsAgain)
{
    auto folder = DataFolder::make(document.get(), "F");
    manager().addItem({folder}, false);
    // Undoing an add takes the item out of the list, unlike hiding. The redo puts back the same
    // object, which the pointer comparison below relies on.
    document->undoManager().undo();
    EXPECT_TRUE(document->items().empty());
    document->undoManager().redo();
    ASSERT_EQ(document->items().size(), 1u);
    EXPECT_EQ(document->items()[0], folder);
}

TEST_F(ItemsManagerTest, DeletingAFolderMakesNoTabRecordAndLeavesItsChildren)
{
    auto child = frame("child");
    auto folder = DataFolder::make(document.get(), "F", {child->id()});
    // The child is listed in the folder and also stands in the document's own list, so deleting
    // the folder drops only the grouping.
    manager().insertItem({child, folder}, false);
    manager().deleteItems({folder}, true);
    EXPECT_TRUE(tabs.closed.empty());
    EXPECT_EQ(names(), std::vector<std::string>{"child"});
}

TEST_F(ItemsManagerTest, LinkedChartsNeedAFrameAmongTheItems)
{
    auto orders = frame("orders");
    auto chart = chartOn(orders);
    auto folder = DataFolder::make(document.get(), "F");
    const std::vector<DocumentItemPtr> all{orders, chart, folder};
    EXPECT_EQ(DocumentItemsManager::linkedCharts({folder}, all), std::vector<DocumentItemPtr>{folder});
    // A chart passed in along with its frame is not added a second time.
    EXPECT_EQ(DocumentItemsManager::linkedCharts({orders, chart}, all), (std::vector<DocumentItemPtr>{orders, chart}));
    EXPECT_EQ(DocumentItemsManager::linkedCharts({orders}, all), (std::vector<DocumentItemPtr>{orders, chart}));
}

TEST_F(ItemsManagerTest, FolderMovesWorkOnTheChildrenWithoutTheMovedItem)
{
    const Uuid a = Uuid::random(), b = Uuid::random(), c = Uuid::random(), d = Uuid::random();
    auto folder = DataFolder::make(document.get(), "F", {a, b, c});
    manager().insertItem({folder}, false);
    changes.clear();

    // The index counts in the list after the moved item is taken out. For the first move, {a, b,
    // c} without a is {b, c}, and index 2 appends. A negative index or one past the end also means
    // the end, and d, not yet a child, is simply inserted.
    const std::tuple<Uuid, long, std::vector<Uuid>> moves[] = {
        {a, 2, {b, c, a}}, {a, -1, {b, c, a}}, {d, 0, {d, b, c, a}}, {c, 99, {d, b, a, c}}};
    for (const auto& [item, index, expected] : moves) {
        manager().moveItems(folder->id(), item, index);
        EXPECT_EQ(folder->childrenIds(), expected);
    }
    manager().removeFromFolder(folder->id(), Uuid::random());
    // Four moves, one of which left the order as it was, plus the removal of an id the folder
    // never held: each of them reports a change.
    EXPECT_EQ(changes.size(), 5u);
    EXPECT_EQ(changes.back(), DocumentItemChange::folderChildrenChanged(folder->id()));
    manager().removeFromFolder(folder->id(), d);
    EXPECT_EQ(folder->childrenIds(), (std::vector<Uuid>{b, a, c}));
    EXPECT_EQ(manager().parentFolder(a), folder);
    EXPECT_EQ(manager().parentFolder(d), nullptr);

    auto notAFolder = frame("f");
    manager().insertItem({notAFolder}, false);
    const size_t before = changes.size();
    manager().moveItems(notAFolder->id(), a, 0);
    EXPECT_EQ(changes.size(), before);
}

TEST_F(ItemsManagerTest, ReplacingKeepsPlaceNameAndTabAndUndoesAsOneStep)
{
    RecordingCanvas canvas;
    document->setCanvas(&canvas);
    auto oldFrame = frame("orders");
    manager().insertItem({oldFrame}, false);
    // Differs on purpose from the 0, 0, 100, 100 the frame was made with, which shows that the
    // replacement takes its place from the canvas element and not from the old item's stored
    // rectangle.
    canvas.elements[oldFrame->id()] = QRectF(7, 8, 90, 60);
    document->undoManager().removeAllActions();
    changes.clear();

    auto newFrame = DataFrame::make(document.get(), flowFrame("query preview"), QRectF(0, 0, 1, 1));
    manager().replaceItem(oldFrame, newFrame);
    EXPECT_EQ(newFrame->rect(), QRectF(7, 8, 90, 60));
    EXPECT_EQ(newFrame->name(), "orders");
    EXPECT_EQ(tabs.replaced, (std::vector<std::pair<Uuid, Uuid>>{{oldFrame->id(), newFrame->id()}}));
    ASSERT_EQ(document->items().size(), 1u);
    EXPECT_EQ(document->items()[0], newFrame);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0], DocumentItemChange::itemsRemoved({oldFrame->id()}));
    EXPECT_EQ(changes[1], DocumentItemChange::itemsAdded({newFrame->id()}));

    // The removal and the addition are two changes to observers but one step to the user, so a
    // single undo must restore the old frame with its name and the canvas rectangle.
    EXPECT_EQ(document->undoManager().undoCount(), 1u);
    document->undoManager().undo();
    ASSERT_EQ(document->items().size(), 1u);
    EXPECT_EQ(document->items()[0], oldFrame);
    EXPECT_EQ(oldFrame->rect(), QRectF(7, 8, 90, 60));
    EXPECT_EQ(oldFrame->name(), "orders");
}

TEST_F(ItemsManagerTest, ShowInFinderRevealsLocalFilesOnly)
{
    auto local = DataFrame::make(document.get(), FlowDataFrame::make(Uuid::random(), "l", localSource("/data/orders.csv")));
    auto database = DataFrame::make(document.get(),
        FlowDataFrame::make(Uuid::random(), "p", AnyFlowSource(PostgresFlowSource(Uuid::random(), "h", 5432, "prefer", "d", "s", "t"))));
    auto folder = DataFolder::make(document.get(), "F");
    manager().insertItem({local, database, folder}, false);
    // The database frame, the folder and the unknown id come with the local file to show that they
    // are passed over without stopping the search.
    manager().showInFinder({database->id(), folder->id(), local->id(), Uuid::random()});
    EXPECT_TRUE(environment.revealed.empty()) << "revealed on a later turn";
    ASSERT_TRUE(processEventsUntil([&] { return !environment.revealed.empty(); }));
    // Gives an unwanted further reveal time to arrive before the exact comparison.
    processEventsFor(20);
    EXPECT_EQ(environment.revealed, std::vector<QString>{QStringLiteral("/data/orders.csv")});
    EXPECT_EQ(environment.events, std::vector<QString>{QStringLiteral("Show File In Finder")});
}

TEST(DocumentItemsManager, RootOrderIsItsOnlyStoredState)
{
    DocumentItemsManager manager;
    manager.rootOrder = {*Uuid::fromString("11111111-1111-4111-8111-111111111111")};
    EXPECT_EQ(manager.toJson().dump(), R"({"rootOrder":["11111111-1111-4111-8111-111111111111"]})");
    EXPECT_EQ(DocumentItemsManager::fromJson(manager.toJson())->rootOrder, manager.rootOrder);
    // A null order reads as an empty one, whereas a malformed id inside the array is an error.
    EXPECT_TRUE(DocumentItemsManager::fromJson(Json::parse(R"({"rootOrder":null})"))->rootOrder.empty());
    EXPECT_THROW((void)DocumentItemsManager::fromJson(Json::parse(R"({"rootOrder":["x"]})")), DecodingError);
}
