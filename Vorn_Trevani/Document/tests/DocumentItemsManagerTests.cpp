// The items manager: naming, adding, hiding, deleting, renaming, replacing
// and filing items, each change told to the tabs, the canvas, the selection
// and the undo stack in the same call.

#include "ItemsManagerTestSupport.h"

#include "VornTrevani/Document/DistributionColumnWidths.h"
#include "VornTrevani/Document/DocumentItemsManager.h"

#include <VornCore/Foundation/Json.h>
#include <VornCore/Preview/MaterializedFrame.h>
#include <VornCore/Sources/PostgresFlowSource.h>

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

class ItemsManagerTest : public ItemsManagerFixture {};

} // namespace

// uniqueName gives back the asked name while it is free, and otherwise adds the lowest counter
// that no item holds. The answer depends on what the document contains at that moment, so the
// steps here build on each other and cannot be reordered.
TEST_F(ItemsManagerTest, UniqueNamesCountFromOneAndReuseFreedCounters)
{
    EXPECT_EQ(manager().uniqueName("Sales"), "Sales");
    manager().insertItem({frame("Sales")}, false);
    EXPECT_EQ(manager().uniqueName("Sales"), "Sales_1");
    auto second = frame("Sales_1");
    manager().insertItem({second, frame("Sales_2")}, false);
    // Sales, Sales_1 and Sales_2 are all held now, so the first free counter is 3.
    EXPECT_EQ(manager().uniqueName("Sales"), "Sales_3");
    // With true as the second argument the item leaves the document and gives up its name; with
    // false, as further down, it is merely hidden.
    manager().removeItems({second}, true, false);
    // The gap is filled first: Sales_2 is still held, yet the answer is Sales_1 and not Sales_3.
    EXPECT_EQ(manager().uniqueName("Sales"), "Sales_1");
    // Hidden items hold their names; letter case matters; canonically
    // equivalent spellings are the same name.
    auto hidden = frame("Caf\u00E9");
    manager().insertItem({hidden}, false);
    manager().removeItems({hidden}, false, false);
    // The held name uses the single character U+00E9, the asked one a plain e followed by the
    // combining accent U+0301. They clash as equivalent, but the result keeps the spelling of the
    // caller and just gains the counter.
    EXPECT_EQ(manager().uniqueName("Cafe\u0301"), "Cafe\u0301_1");
    EXPECT_EQ(manager().uniqueName("sales"), "sales");
}

// The manager gets services but no document. Calls that return something answer with a fallback,
// an error text or null, while addItem and deleteItems, which return nothing here, report through
// the captured messages of the environment.
TEST(DocumentItemsManager, WithoutADocumentNamesAreUncheckedAndNothingIsMade)
{
    RecordingEnvironment environment;
    DocumentItemsManager manager(environment.services());
    // Said in the document's log, never on standard output.
    ::testing::internal::CaptureStdout();
    // Declared outside the block because the log capture ends with that block, before standard
    // output is collected.
    QStringList said;
    {
        const CapturedMessages log("com.vorntrevani.Document");
        EXPECT_EQ(manager.uniqueName("Sales"), "Sales");
        said = log.messages();
    }
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(said, QStringList {QStringLiteral("WARNING: Create item without a document.")});
    // The empty name is refused before the document is looked for, so this text appears even
    // without one. The next call has a usable name and gets as far as the document check.
    EXPECT_EQ(manager.checkNameAvailability(nullptr, ""), std::optional<std::string>("New name cannot be empty."));
    EXPECT_EQ(manager.checkNameAvailability(nullptr, "x"), std::optional<std::string>("Unable to check new name."));
    // renameItem looks the item up before it judges the name: the name is empty here too, yet the
    // answer is about the item.
    EXPECT_EQ(manager.renameItem(Uuid::random(), "", nullptr), std::optional<std::string>("Item not found."));
    EXPECT_EQ(manager.createFrame(localSource("/d/a.csv")), nullptr);
    manager.addItem({DataFolder::make(nullptr, "F")}, false);
    manager.deleteItems({DataFolder::make(nullptr, "F")}, true);
    // One message for each call, in call order. The text names the operation, so the two cases can
    // be told apart in a report.
    EXPECT_EQ(environment.capturedMessages,
        (std::vector<QString>{QStringLiteral("AddItem: document should not be nil"), QStringLiteral("DeleteItems: document should not be nil")}));
}

// createFrame derives the name and the place but leaves the document's item list alone; addItem is
// the separate step that puts the frame in. Without a canvas the frame has no rectangle and starts
// hidden, with one it takes the visible area.
TEST_F(ItemsManagerTest, CreatedFramesAreNamedAfterTheirSourceAndPlaced)
{
    manager().insertItem({frame("Orders")}, false);
    auto created = manager().createFrame(localSource("/data/orders.csv"));
    ASSERT_TRUE(created);
    // orders.csv gives the base name Orders, which the frame inserted above already holds, so the
    // first counter is added.
    EXPECT_EQ(created->name(), "Orders_1");
    EXPECT_TRUE(created->isHidden());
    EXPECT_EQ(created->rect(), QRectF());
    EXPECT_EQ(document->items().size(), 1u) << "made, not added";
    // Adding with true shows the frame, although it was made hidden and no canvas is set.
    manager().addItem({created}, true);
    EXPECT_FALSE(created->isHidden());

    RecordingCanvas canvas;
    document->setCanvas(&canvas);
    auto placed = manager().createFrame(localSource("/data/orders.csv"));
    // No rectangle was passed, so the area the canvas currently shows is used, and having a place
    // makes the frame visible from the start.
    EXPECT_EQ(placed->rect(), canvas.visible);
    EXPECT_FALSE(placed->isHidden());
    // An explicit rectangle wins over the visible area of the canvas, which is still set here.
    EXPECT_EQ(manager().createFrame(localSource("/d/x.csv"), QRectF(1, 2, 3, 4))->rect(), QRectF(1, 2, 3, 4));
}

// A rename is checked first and applied afterwards, so a refusal leaves no trace in the undo stack
// or the change list. An accepted one reaches the inner flow frame, the tabs, the change list, the
// itemRenamed signal and the undo stack.
TEST_F(ItemsManagerTest, RenamingChecksNamesAndTellsEveryone)
{
    auto orders = frame("orders");
    auto folder = DataFolder::make(document.get(), "Reports");
    manager().insertItem({orders, folder}, false);
    // Drops what the insert reported, so that the emptiness check after the refusals speaks for
    // the refusals alone.
    changes.clear();

    std::vector<std::pair<Uuid, QString>> renamed;
    QObject::connect(&manager(), &DocumentItemsManager::itemRenamed,
        [&renamed](const Uuid& id, const QString& name) { renamed.emplace_back(id, name); });
    EXPECT_EQ(manager().renameItem(orders->id(), "", &document->undoManager()), std::optional<std::string>("New name cannot be empty."));
    // The name belongs to a folder while the renamed item is a frame: both kinds share one set of
    // names.
    EXPECT_EQ(manager().renameItem(orders->id(), "Reports", &document->undoManager()),
        std::optional<std::string>("\"Reports\" is already taken. Please choose a different name."));
    EXPECT_EQ(manager().renameItem(Uuid::random(), "x", &document->undoManager()), std::optional<std::string>("Item not found."));
    EXPECT_FALSE(document->undoManager().canUndo());
    EXPECT_TRUE(changes.empty());

    // The item itself is left out of the search for a taken name. The call still counts as a
    // rename, with an undo action and a signal, which is why two signals are expected below and
    // not one.
    EXPECT_EQ(manager().renameItem(orders->id(), "orders", &document->undoManager()), std::nullopt) << "its own name is allowed";
    EXPECT_TRUE(document->undoManager().canUndo());
    EXPECT_EQ(manager().renameItem(orders->id(), "Orders 2024", &document->undoManager()), std::nullopt);
    // Read from the inner flow frame and not from the item, since both have to carry the new name.
    EXPECT_EQ(orders->flowDataFrame()->name(), "Orders 2024");
    EXPECT_EQ(changes.back(), DocumentItemChange::itemRenamed(orders->id()));
    EXPECT_EQ(tabs.renamed.back(), std::make_pair(orders->id(), std::string("Orders 2024")));
    ASSERT_EQ(renamed.size(), 2u);
    EXPECT_EQ(renamed.back(), std::make_pair(orders->id(), QStringLiteral("Orders 2024")));

    // Undo has to bring back the name held before the last rename, and redo has to apply the new
    // one again.
    document->undoManager().undo();
    EXPECT_EQ(orders->name(), "orders");
    document->undoManager().redo();
    EXPECT_EQ(orders->name(), "Orders 2024");
}

// addItem recognises an item the document already holds and only changes its visibility. A second
// entry for the same object would give two items with one id.
TEST_F(ItemsManagerTest, AddingAnItemAlreadyPresentShowsItInsteadOfDuplicating)
{
    auto orders = frame("orders");
    manager().insertItem({orders}, false);
    // Hides the frame and keeps it in the document: the visible list becomes empty while items()
    // still has one entry.
    manager().removeItems({orders}, false, false);
    EXPECT_TRUE(manager().visibleItems().empty());
    changes.clear();
    manager().addItem({orders}, true);
    EXPECT_EQ(document->items().size(), 1u);
    EXPECT_FALSE(orders->isHidden());
    EXPECT_EQ(manager().visibleItems().size(), 1u);
    // Showing a hidden item is reported as an addition, because to listeners that follow the
    // visible items it has just appeared. Exactly one change is sent.
    EXPECT_EQ(changes, (std::vector<DocumentItemChange>{DocumentItemChange::itemsAdded({orders->id()})}));
}

// Undoing an add takes the item out of items() altogether and does not merely hide it, as a
// removal with false would.
TEST_F(ItemsManagerTest, UndoingAnAddRemovesForGoodAndRedoAddsAgain)
{
    auto folder = DataFolder::make(document.get(), "F");
    manager().addItem({folder}, false);
    document->undoManager().undo();
    EXPECT_TRUE(document->items().empty());
    document->undoManager().redo();
    ASSERT_EQ(document->items().size(), 1u);
    // Compares pointers: redo puts the same folder object back, so references held elsewhere stay
    // meaningful.
    EXPECT_EQ(document->items()[0], folder);
}

// A folder refers to its children by id, so deleting it drops the grouping and not the frames. The
// tabs hear of no closed item, and the child remains in the document.
TEST_F(ItemsManagerTest, DeletingAFolderMakesNoTabRecordAndLeavesItsChildren)
{
    auto child = frame("child");
    auto folder = DataFolder::make(document.get(), "F", {child->id()});
    manager().insertItem({child, folder}, false);
    manager().deleteItems({folder}, true);
    EXPECT_TRUE(tabs.closed.empty());
    EXPECT_EQ(names(), std::vector<std::string>{"child"});
}

// The target index counts positions in the list after the moved item has been taken out. An index
// outside that list puts the item at the end, and an id the folder does not hold yet is inserted.
TEST_F(ItemsManagerTest, FolderMovesWorkOnTheChildrenWithoutTheMovedItem)
{
    const Uuid a = Uuid::random(), b = Uuid::random(), c = Uuid::random(), d = Uuid::random();
    auto folder = DataFolder::make(document.get(), "F", {a, b, c});
    manager().insertItem({folder}, false);
    changes.clear();

    // Each row starts from the result of the one before. From a, b, c, taking a out leaves b, c,
    // and index 2 then means the end. Index -1 also gives the end. The new id d goes to the front
    // at 0. Taking c out of d, b, c, a leaves d, b, a, so 99 is cut down to 3.
    const std::tuple<Uuid, long, std::vector<Uuid>> moves[] = {
        {a, 2, {b, c, a}}, {a, -1, {b, c, a}}, {d, 0, {d, b, c, a}}, {c, 99, {d, b, a, c}}};
    for (const auto& [item, index, expected] : moves) {
        manager().moveItems(folder->id(), item, index);
        EXPECT_EQ(folder->childrenIds(), expected);
    }
    manager().removeFromFolder(folder->id(), Uuid::random());
    // Four moves and one removal of an id the folder never held. Both the move that left the order
    // as it was and the removal that found nothing are still announced.
    EXPECT_EQ(changes.size(), 5u);
    EXPECT_EQ(changes.back(), DocumentItemChange::folderChildrenChanged(folder->id()));
    manager().removeFromFolder(folder->id(), d);
    EXPECT_EQ(folder->childrenIds(), (std::vector<Uuid>{b, a, c}));
    // The parent is found through the folder's list of ids; a was never inserted as an item of the
    // document.
    EXPECT_EQ(manager().parentFolder(a), folder);
    EXPECT_EQ(manager().parentFolder(d), nullptr);

    auto notAFolder = frame("f");
    manager().insertItem({notAFolder}, false);
    // Counted after the insert, so whatever the insert reports is not mistaken for an effect of
    // the move.
    const size_t before = changes.size();
    // The id names a frame, so there is no child list to change, and the call must end without
    // announcing anything.
    manager().moveItems(notAFolder->id(), a, 0);
    EXPECT_EQ(changes.size(), before);
}

// replaceItem carries the place, the name and the tab of the old frame over to the new one, then
// swaps the two in the document. All of it is recorded as a single undo step, so one undo brings
// the old frame back complete.
TEST_F(ItemsManagerTest, ReplacingKeepsPlaceNameAndTabAndUndoesAsOneStep)
{
    RecordingCanvas canvas;
    document->setCanvas(&canvas);
    auto oldFrame = frame("orders");
    manager().insertItem({oldFrame}, false);
    // The live rectangle is known to the canvas alone; oldFrame was made without one. The
    // replacement therefore has to ask the canvas, and a read of the frame's stored rectangle
    // would lose the place.
    canvas.elements[oldFrame->id()] = QRectF(7, 8, 90, 60);
    // Clears earlier actions, so the undo count checked below comes from the replacement alone.
    document->undoManager().removeAllActions();
    changes.clear();

    // Name and rectangle differ from those of the old frame on purpose, so that values left
    // uncopied would show.
    auto newFrame = DataFrame::make(document.get(), flowFrame("query preview"), QRectF(0, 0, 1, 1));
    manager().replaceItem(oldFrame, newFrame);
    EXPECT_EQ(newFrame->rect(), QRectF(7, 8, 90, 60));
    EXPECT_EQ(newFrame->name(), "orders");
    EXPECT_EQ(tabs.replaced, (std::vector<std::pair<Uuid, Uuid>>{{oldFrame->id(), newFrame->id()}}));
    ASSERT_EQ(document->items().size(), 1u);
    EXPECT_EQ(document->items()[0], newFrame);
    // The removal comes before the addition. Listeners that follow the changes one by one thus
    // never hold both frames under the same name.
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0], DocumentItemChange::itemsRemoved({oldFrame->id()}));
    EXPECT_EQ(changes[1], DocumentItemChange::itemsAdded({newFrame->id()}));

    EXPECT_EQ(document->undoManager().undoCount(), 1u);
    document->undoManager().undo();
    ASSERT_EQ(document->items().size(), 1u);
    EXPECT_EQ(document->items()[0], oldFrame);
    // The old frame returns with the rectangle the canvas had for it, not with the empty one it
    // was made with.
    EXPECT_EQ(oldFrame->rect(), QRectF(7, 8, 90, 60));
    EXPECT_EQ(oldFrame->name(), "orders");
}

// Of the four ids only one leads to a file on this machine. The database frame, the folder and the
// unknown id are passed over without an error, and the order of the ids does not matter.
TEST_F(ItemsManagerTest, ShowInFinderRevealsLocalFilesOnly)
{
    auto local = DataFrame::make(document.get(), FlowDataFrame::make(Uuid::random(), "l", localSource("/data/orders.csv")));
    auto database = DataFrame::make(document.get(),
        FlowDataFrame::make(Uuid::random(), "p", AnyFlowSource(PostgresFlowSource(Uuid::random(), "h", 5432, "prefer", "d", "s", "t"))));
    auto folder = DataFolder::make(document.get(), "F");
    manager().insertItem({local, database, folder}, false);
    manager().showInFinder({database->id(), folder->id(), local->id(), Uuid::random()});
    // The request is queued for the event loop, so nothing may have happened when the call
    // returns.
    EXPECT_TRUE(environment.revealed.empty()) << "revealed on a later turn";
    ASSERT_TRUE(processEventsUntil([&] { return !environment.revealed.empty(); }));
    // The wait above ends at the first reveal. These further 20 ms give an unwanted second one
    // time to arrive before the list is compared.
    processEventsFor(20);
    EXPECT_EQ(environment.revealed, std::vector<QString>{QStringLiteral("/data/orders.csv")});
    // The event is recorded once for the call, not once for each id passed.
    EXPECT_EQ(environment.events, std::vector<QString>{QStringLiteral("Show File In Finder")});
}

// The JSON form holds rootOrder and nothing else. A null order reads as empty, but one entry that
// is no valid id makes the whole read throw, so a damaged order is not silently shortened.
TEST(DocumentItemsManager, RootOrderIsItsOnlyStoredState)
{
    DocumentItemsManager manager;
    manager.rootOrder = {*Uuid::fromString("11111111-1111-4111-8111-111111111111")};
    EXPECT_EQ(manager.toJson().dump(), R"({"rootOrder":["11111111-1111-4111-8111-111111111111"]})");
    EXPECT_EQ(DocumentItemsManager::fromJson(manager.toJson())->rootOrder, manager.rootOrder);
    EXPECT_TRUE(DocumentItemsManager::fromJson(Json::parse(R"({"rootOrder":null})"))->rootOrder.empty());
    EXPECT_THROW((void)DocumentItemsManager::fromJson(Json::parse(R"({"rootOrder":["x"]})")), DecodingError);
}

// nextZOrder is the largest stamp in the document plus one, or 1 without items. Stamps may be
// negative, fractional or not a number at all.
TEST_F(ItemsManagerTest, ItemsBroughtForwardStackAboveTheLargestZOrder)
{
    EXPECT_EQ(document->nextZOrder(), 1) << "an empty document";
    auto low = frame("low");
    auto high = frame("high");
    auto broken = frame("broken");
    low->setZOrder(-40);
    // Stamps of an older build: a clock value far above any count of items.
    high->setZOrder(812345.5);
    // NaN compares false with every number, so a plain maximum could get stuck on it. It has to be
    // left out: the largest real stamp is 812345.5, which gives 812346.5.
    broken->setZOrder(qQNaN());
    manager().insertItem({low, high, broken}, false);
    EXPECT_EQ(document->nextZOrder(), 812346.5);

    // Copies stack above everything, in the order of their originals.
    const auto copies = document->duplicateItems({low->id(), high->id()}, false);
    ASSERT_EQ(copies.size(), 2u);
    // The copy of low comes first although low itself sits at -40: copies take new stamps from the
    // top, one apart, in the order the ids were passed. Two copies therefore move the next free
    // stamp from 812346.5 to 812348.5.
    EXPECT_EQ(copies[0]->zOrder(), 812346.5);
    EXPECT_EQ(copies[1]->zOrder(), 812347.5);
    EXPECT_EQ(document->nextZOrder(), 812348.5);
}

// A duplicated frame's distribution cards keep the widths the user gave.
TEST_F(ItemsManagerTest, ADuplicatedFrameKeepsTheWidthsOfItsDistributionCards)
{
    auto sales = frame("sales");
    manager().insertItem({sales}, false);
    // Built without arguments, QSettings opens the store of the running application, so this
    // object and the document's own code see the same entries.
    QSettings settings;
    // Widths are filed in the settings under the frame's id and not in the frame. A copy has an id
    // of its own and would start without widths unless duplicating wrote an entry for it.
    distributioncolumnwidths::write(settings, sales->id(), {{"price", 640}});
    const auto copies = document->duplicateItems({sales->id()}, false);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(distributioncolumnwidths::read(settings, copies[0]->id()), (DistributionColumnWidthMap {{"price", 640}}));
}

// A deleted frame's widths stay while the saved project still holds it (an
// Undo, or the last save reopened, finds them) and go with the next save.
TEST_F(ItemsManagerTest, ADeletedFramesWidthsLeaveTheSettingsWhenTheDeletionIsSaved)
{
    QTemporaryDir folder;
    // save() writes to the document's file name, so one inside the temporary folder is set before
    // anything else.
    document->setFileName(folder.filePath(QStringLiteral("P.vornproj")));
    auto kept = frame("kept");
    auto gone = frame("gone");
    manager().insertItem({kept, gone}, false);
    QSettings settings;
    // Both frames get the same widths, which leaves the deletion as the single difference between
    // them.
    for (const auto& item : {kept, gone})
        distributioncolumnwidths::write(settings, item->id(), {{"price", 640}});
    manager().deleteItems({gone}, true);
    EXPECT_FALSE(distributioncolumnwidths::read(settings, gone->id()).empty()) << "not saved yet";
    // The save is the point of no return for the widths: it clears those of frames that are gone
    // and must leave the entries of frames still in the project alone.
    ASSERT_TRUE(document->save());
    EXPECT_TRUE(distributioncolumnwidths::read(settings, gone->id()).empty());
    EXPECT_FALSE(distributioncolumnwidths::read(settings, kept->id()).empty());
}
