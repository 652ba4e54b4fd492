// The project outline over a document: it follows the document's changes,
// keeps expansion and selection across reloads, renames in place, and its
// commands (folders, delete, duplicate, drags and drops) are one undo step
// each that puts every item back where it was.

#include "OutlineTestSupport.h"

#include "VornTrevani/Document/DocumentItemsManager.h"
#include "VornTrevani/Document/DocumentSheetsManager.h"
#include "VornTrevani/Sidebar/ProjectOutline.h"
#include "VornTrevani/Tabs/DocumentTabBarAdapter.h"
#include "VornTrevani/Tabs/DocumentTabBarItem.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"

#include <QAbstractItemModelTester>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// A drag of the named rows as the outline itself makes it.
// A drag of the named rows as the outline itself makes it; the rows are
// selected first, as pressing them does.
std::unique_ptr<QMimeData> dragOf(const OutlineFixture& fixture, std::initializer_list<const char*> names)
{
    // The ids go out in the order the names were given, not in the order of the rows.
    std::vector<Uuid> ids;
    for (const char* name : names)
        ids.push_back(fixture.id(name));
    // mimeData returns a plain pointer that the caller owns, so it is wrapped at once.
    return std::unique_ptr<QMimeData>(fixture.outline->mimeData(ids));
}

std::unique_ptr<QMimeData> pressAndDrag(OutlineFixture& fixture, std::initializer_list<const char*> names)
{
    // The selection has to be emptied first: a drag that starts on a selected row carries the
    // whole selection, and each accepted drop leaves its rows selected. Without this, rows of an
    // earlier drop could come along with the next one.
    fixture.outline->selectionModel()->clear();
    fixture.select(names);
    return dragOf(fixture, names);
}

void undo(Document& document)
{
    document.undoManager().undo();
}

void redo(Document& document)
{
    document.undoManager().redo();
}

} // namespace

TEST(ProjectOutline, FollowsTheDocumentAndKeepsExpansionAndSelectionAcrossReloads)
{
    OutlineFixture fixture;
    fixture.frame("A");
    fixture.frame("x");
    fixture.frame("y");
    fixture.folder("F", {"x", "y"});
    fixture.folder("G");
    fixture.makeOutline();
    // Every reload, rename, insertion, removal and move below is checked
    // against the item model rules as it happens.
    QAbstractItemModelTester tester(fixture.outline->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Top-level rows come in item order as long as no other order is stored. x and y were added
    // before F but are shown only inside it.
    EXPECT_EQ(fixture.tree(), "A F(x y) G()");
    EXPECT_TRUE(fixture.outline->model()->hasChildren(fixture.outline->model()->indexOf(fixture.node("G"))))
        << "an empty folder still opens";

    fixture.outline->setExpanded(fixture.id("F"), true);
    fixture.select({"y"});
    // reloadTree builds new nodes, so expansion and selection can survive only if they are
    // remembered by id and not by node or index.
    fixture.outline->reloadTree();
    EXPECT_TRUE(fixture.outline->isExpanded(fixture.id("F")));
    EXPECT_EQ(fixture.selectedNames(), "y") << "new nodes, the same rows";

    // Closing F hides y, the selected row. The reload must then neither reopen F to show it nor
    // pick another row in its place.
    fixture.outline->setExpanded(fixture.id("F"), false);
    fixture.outline->reloadTree();
    EXPECT_EQ(fixture.selectedNames(), "") << "a row inside a closed folder is not selected again";

    // A rename refreshes the row; an added item comes at the end of the top
    // level (in its folder after the next reload); a removal selects the row above.
    ASSERT_FALSE(fixture.document->itemsManager()->renameItem(fixture.id("A"), "Alpha", nullptr));
    EXPECT_EQ(fixture.tree(), "Alpha F(x y) G()");
    auto z = fixture.frame("z");
    auto folder = std::static_pointer_cast<DataFolder>(fixture.byName["G"]);
    EXPECT_EQ(fixture.tree(), "Alpha F(x y) G() z");
    // Adding an item also selects its row, which is why z is the selection here without a call to
    // select.
    EXPECT_EQ(fixture.selectedNames(), "z");
    EXPECT_EQ(fixture.document->itemsManager()->rootOrder.back(), z->id()) << "appended to the stored order";
    // Only the folder is removed, not x and y: the document still has them, and they return as
    // top-level rows at the reload below.
    fixture.document->itemsManager()->removeItems({fixture.byName["F"]}, true, false);
    EXPECT_EQ(fixture.selectedNames(), "Alpha");
    // Puts z first into G. The two items that no folder lists any more, x and y, then follow G at
    // the top level.
    fixture.document->itemsManager()->moveItems(folder->id(), z->id(), 0);
    EXPECT_EQ(fixture.tree(), "Alpha G(z) x y") << "a folder change reloads; x and y lost their folder";
}

TEST(ProjectOutline, TheOpenFoldersAreStoredWithTheProjectAndOpenAgainWhenItIsRead)
{
    OutlineFixture fixture;
    fixture.frame("x");
    fixture.frame("y");
    fixture.frame("z");
    // Inner is made before F so that F can list it, which gives a folder two levels down whose
    // open state must be stored as well.
    fixture.folder("Inner", {"y"});
    fixture.folder("F", {"x", "Inner"});
    fixture.folder("G", {"z"});
    fixture.folder("Shut");
    fixture.makeOutline();
    fixture.outline->setExpanded(fixture.id("F"), true);
    fixture.outline->setExpanded(fixture.id("Inner"), true);
    fixture.outline->setExpanded(fixture.id("G"), true);
    // Opened and closed again, G must drop out of the stored list. Shut covers the other way to be
    // closed, a folder that was never opened.
    fixture.outline->setExpanded(fixture.id("G"), false);
    fixture.outline->setExpanded(fixture.id("x"), true); // a frame: nothing to store

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("project.vornproj"));
    ASSERT_TRUE(fixture.document->writeToFile(path));
    // The outline and the fixture's tester are let go before the document they work on is
    // replaced, and the new outline is made only after the file is read, so it starts from the
    // stored state.
    fixture.outline.reset();
    fixture.tester.reset();
    fixture.document = fixture.makeDocument();
    fixture.document->readURL(path, QString::fromLatin1(Document::projectTypeName));
    // Checked before an outline exists, so the list can only have come from the file.
    EXPECT_EQ(fixture.document->itemsManager()->expandedFolderIds, fixture.ids({"F", "Inner"}));
    fixture.makeOutline();
    for (const char* name : {"F", "Inner"})
        EXPECT_TRUE(fixture.outline->isExpanded(fixture.id(name))) << name << " opens again";
    for (const char* name : {"G", "Shut", "x"})
        EXPECT_FALSE(fixture.outline->isExpanded(fixture.id(name))) << name << " stays shut";
    // Lists the rows a view would show, parents before their children. z is missing because G is
    // closed, while y shows since both F and Inner are open.
    std::vector<std::string> shown;
    for (const ProjectNavigationNode* node : fixture.outline->displayedNodes())
        shown.push_back(node->item.base->name());
    EXPECT_EQ(shown, (std::vector<std::string>{"F", "x", "Inner", "y", "G", "Shut"}));

    // A folder deleted since is forgotten.
    ASSERT_TRUE(fixture.outline->deleteItems(fixture.ids({"Inner"})));
    // Deleting the folder has to take its id out of the stored list too, or the project would keep
    // an id without a folder.
    EXPECT_EQ(fixture.document->itemsManager()->expandedFolderIds, fixture.ids({"F"}));
}

TEST(ProjectOutline, AChangeDuringARenameWaitsForTheRenameToEnd)
{
    OutlineFixture fixture;
    fixture.frame("A");
    fixture.makeOutline();
    // Stands for an open name editor: rebuilding the tree now would replace the row being edited.
    fixture.outline->setEditing(true);
    fixture.frame("B");
    EXPECT_EQ(fixture.tree(), "A") << "the tree stands still while a name is edited";
    fixture.outline->setEditing(false);
    // Ending the edit is enough to catch up with the waiting change; no separate reload is needed.
    EXPECT_EQ(fixture.tree(), "A B");
}

// What is typed over the name "orders" in a project that also has a frame "sales", with the name
// left afterwards and whether an alert is shown.
struct RenameCase {
    const char* name;
    const char* typed;
    const char* result; // the frame's name afterwards
    bool alert;
    friend void PrintTo(const RenameCase& row, std::ostream* out) { *out << row.name; }
};

class RenamingInPlace : public ::testing::TestWithParam<RenameCase> {};

TEST_P(RenamingInPlace, CommitsTrimmedNamesAndRefusesTakenOnes)
{
    OutlineFixture fixture;
    fixture.frame("orders");
    fixture.frame("sales");
    fixture.makeOutline();
    // The return value tells whether a new name was taken up. It is false for an empty, unchanged
    // or refused name, and only the refusal also raises an alert.
    const bool taken = fixture.outline->commitRename(fixture.id("orders"), QString::fromUtf8(GetParam().typed));
    EXPECT_EQ(fixture.byName["orders"]->name(), GetParam().result);
    EXPECT_EQ(taken, fixture.byName["orders"]->name() != "orders");
    // The alert is not run as a blocking dialog here: it waits as a request in the sheets manager,
    // where the test can read it.
    const auto alert = fixture.document->sheetsManager()->openRequest<SheetAlertItem>();
    EXPECT_EQ(bool(alert), GetParam().alert);
    if (alert) {
        EXPECT_EQ(alert->title, "Cannot rename orders");
    }
    // The other cases change nothing, so an undo would have no rename to take back.
    if (taken) {
        undo(*fixture.document);
        EXPECT_EQ(fixture.byName["orders"]->name(), "orders") << "the rename is in the document's undo";
    }
}

// Spaces and line ends around the text are cut before it is compared, so three spaces count as
// empty. An empty or unchanged name is dropped quietly, with the old one kept; only a name in use
// by another item is worth telling the user about.
INSTANTIATE_TEST_SUITE_P(Cases, RenamingInPlace,
    ::testing::Values(RenameCase{"Trimmed", "  customers \n", "customers", false},
        RenameCase{"EmptyKeepsTheName", "   ", "orders", false}, RenameCase{"UnchangedDoesNothing", "orders", "orders", false},
        RenameCase{"ATakenNameIsRefused", "sales", "orders", true}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(ProjectOutline, NewFoldersAreNamedUniquelyRenamedAndUndoneAsOneStep)
{
    OutlineFixture fixture;
    fixture.frame("x");
    fixture.folder("Box", {"x"});
    fixture.makeOutline();
    // Counts the requests to start editing a name, which each new folder is to send once.
    SignalRecorder<QModelIndex> edits(fixture.outline.get(), &ProjectOutline::editRequested);

    // Without a parent id the folder goes to the end of the top level.
    fixture.outline->createFolder(std::nullopt);
    fixture.outline->createFolder(std::nullopt);
    EXPECT_EQ(fixture.tree(), "Box(x) New Folder() New Folder_1()");
    ASSERT_EQ(edits.count(), 2);
    EXPECT_EQ(fixture.selectedNames(), "New Folder_1") << "the new folder is selected and its name edited";
    EXPECT_EQ(fixture.document->undoManager().undoActionName(), "New Folder");

    // Inside a closed folder: it opens, the new child is selected.
    fixture.outline->createFolder(fixture.id("Box"));
    // The name is unique in the whole project, not just in its folder: Box has no "New Folder"
    // inside, yet the two at the top level push the new one to "_2".
    EXPECT_EQ(fixture.tree(), "Box(x New Folder_2()) New Folder() New Folder_1()");
    EXPECT_TRUE(fixture.outline->isExpanded(fixture.id("Box")));
    EXPECT_EQ(fixture.selectedNames(), "New Folder_2");
    // Kept to show that redo restores the folder under the same id. A fresh folder of the same
    // name would break whatever refers to the old id.
    const Uuid inner = fixture.outline->selectedIds().front();

    undo(*fixture.document);
    EXPECT_EQ(fixture.tree(), "Box(x) New Folder() New Folder_1()") << "one undo takes the folder and its place";
    redo(*fixture.document);
    EXPECT_EQ(fixture.tree(), "Box(x New Folder_2()) New Folder() New Folder_1()");
    EXPECT_TRUE(fixture.document->item(inner)) << "the same folder comes back";
    // Taken after the redo, so the three undos that follow, one for each folder made, are compared
    // with a settled count.
    const size_t edited = size_t(edits.count());
    undo(*fixture.document);
    undo(*fixture.document);
    undo(*fixture.document);
    EXPECT_EQ(fixture.tree(), "Box(x)");
    EXPECT_EQ(size_t(edits.count()), edited) << "undo and redo start no rename";
}

TEST(ProjectOutline, ANewFolderAroundTheSelectionTakesThePlaceOfItsFirstRowAndUndoesExactly)
{
    OutlineFixture fixture;
    for (const char* name : {"A", "B", "C", "D", "E"})
        fixture.frame(name);
    fixture.makeOutline();
    // Given a list of ids, createFolder wraps those items. B is the first of them, so the folder
    // takes its place at index 1, and E is drawn in from the end while C and D close up behind.
    fixture.outline->createFolder(fixture.ids({"B", "E"}));
    EXPECT_EQ(fixture.tree(), "A New Folder(B E) C D");
    EXPECT_EQ(fixture.document->undoManager().undoActionName(), "New Folder with Selection");
    // Putting E back behind D shows that undo restores the whole earlier order and does not just
    // empty the folder where it stands.
    undo(*fixture.document);
    EXPECT_EQ(fixture.tree(), "A B C D E");
    redo(*fixture.document);
    EXPECT_EQ(fixture.tree(), "A New Folder(B E) C D");
}

TEST(ProjectOutline, WrappingAFolderWithOneOfItsChildrenWrapsTheFolderAndChildrenOfTwoFoldersGoToTheEnd)
{
    OutlineFixture fixture;
    fixture.frame("a");
    fixture.frame("b");
    fixture.frame("c");
    fixture.folder("F", {"a"});
    fixture.folder("G", {"b", "c"});
    fixture.makeOutline();
    fixture.outline->setExpanded(fixture.id("F"), true);
    fixture.outline->setExpanded(fixture.id("G"), true);

    // a already travels inside F, so only F is wrapped. Taking both literally would pull a out of
    // F and flatten the selection.
    fixture.outline->createFolder(fixture.ids({"F", "a"}));
    EXPECT_EQ(fixture.tree(), "New Folder(F(a)) G(b c)");
    undo(*fixture.document);
    EXPECT_EQ(fixture.tree(), "F(a) G(b c)");

    // a and c come from different folders, so there is no shared place to take over, and the new
    // folder goes to the end of the top level. Both old folders stay, F now empty.
    fixture.outline->createFolder(fixture.ids({"a", "c"}));
    EXPECT_EQ(fixture.tree(), "F() G(b) New Folder(a c)");
    undo(*fixture.document);
    EXPECT_EQ(fixture.tree(), "F(a) G(b c)");
}

TEST(ProjectOutline, DeletingAFolderMovesItsContentsOutAndUndoPutsEverythingBack)
{
    OutlineFixture fixture;
    fixture.frame("A");
    fixture.frame("x");
    fixture.frame("y");
    fixture.frame("B");
    fixture.folder("F", {"x", "y"});
    fixture.makeOutline();
    // Item order alone would give "A B F(x y)". A different order is set first, so an undo that
    // merely rebuilt the tree from the items would be noticed.
    fixture.outline->applyPlacement(fixture.outline->capturePlacement({}, {fixture.id("B"), fixture.id("F"), fixture.id("A")}));
    ASSERT_EQ(fixture.tree(), "B F(x y) A");

    EXPECT_TRUE(fixture.outline->deleteItems(fixture.ids({"F"})));
    EXPECT_TRUE(fixture.environment.alerts.presented().isEmpty()) << "no chart goes along: nothing to ask";
    EXPECT_EQ(fixture.tree(), "B A x y") << "the contents follow the other top-level items";
    // The deletion removes the folder, moves two frames and changes the top-level order, all in
    // one group. The count also shows that neither the set-up nor applyPlacement left a step of
    // its own.
    EXPECT_EQ(fixture.document->undoManager().undoCount(), 1u) << "one undo step";

    undo(*fixture.document);
    EXPECT_EQ(fixture.tree(), "B F(x y) A");
    redo(*fixture.document);
    EXPECT_EQ(fixture.tree(), "B A x y");
    // Back to the state with the folder, which is what gets saved below: the file must hold the
    // restored order and contents, not those left by the deletion.
    undo(*fixture.document);

    // After the undo the project is saved and read again: the same outline.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("project.vornproj"));
    ASSERT_TRUE(fixture.document->writeToFile(path));
    // As the document is replaced, the outline and tester made for the old one have to go first.
    fixture.outline.reset();
    fixture.tester.reset();
    fixture.document = fixture.makeDocument();
    fixture.document->readURL(path, QString::fromLatin1(Document::projectTypeName));
    fixture.makeOutline();
    EXPECT_EQ(fixture.tree(), "B F(x y) A");
}

TEST(ProjectOutline, DeletingAFrameWithAChartAsksOnceAndTakesTheChartAlong)
{
    OutlineFixture fixture;
    fixture.frame("orders");
    fixture.frame("x");
    // A chart built on orders, which cannot stay once that frame is deleted.
    fixture.chart("Revenue", "orders");
    fixture.folder("F", {"x"});
    fixture.makeOutline();
    // The answer is set up beforehand because the question is asked and answered inside
    // deleteItems.
    fixture.environment.alerts.answer(QStringLiteral("Delete"));
    // One frame with a chart and one folder with contents: each has a consequence to report, and
    // both must fit into a single question.
    EXPECT_TRUE(fixture.outline->deleteItems(fixture.ids({"orders", "F"})));
    ASSERT_EQ(fixture.environment.alerts.presented().size(), 1) << "one question for the whole deletion";
    EXPECT_EQ(fixture.environment.alerts.presented()[0].message, "Delete Linked Charts?");
    // The first sentence is there for the chart, the second for x, which loses its folder. The
    // wording is for one item inside.
    EXPECT_EQ(fixture.environment.alerts.presented()[0].informativeText,
        "Charts built on this data will also be deleted: Revenue The item inside moves to the top level of the project.");
    // Three items are gone, the chart without having been selected, while x stays as a top-level
    // row.
    EXPECT_EQ(fixture.tree(), "x");
    undo(*fixture.document);
    EXPECT_EQ(fixture.tree(), "orders Revenue F(x)");

    // A frame inside a folder leaves no trace in the folder.
    fixture.outline->setExpanded(fixture.id("F"), true);
    EXPECT_TRUE(fixture.outline->deleteItems(fixture.ids({"x"})));
    // Looks at the folder's own list and not just the tree, as a tree skips ids it cannot find and
    // would hide one left behind.
    EXPECT_TRUE(std::static_pointer_cast<DataFolder>(fixture.byName["F"])->childrenIds().empty());
    undo(*fixture.document);
    EXPECT_EQ(fixture.tree(), "orders Revenue F(x)");
    // With nothing to delete the call reports false.
    EXPECT_FALSE(fixture.outline->deleteItems({}));
}

TEST(ProjectOutline, DuplicatingCopiesTheSelectedFramesOnly)
{
    OutlineFixture fixture;
    fixture.frame("orders");
    fixture.folder("F");
    fixture.makeOutline();
    fixture.select({"F"});
    // A folder cannot be duplicated, so a selection of nothing else leaves the project as it was.
    fixture.outline->duplicateSelectedFrames();
    EXPECT_EQ(fixture.tree(), "orders F()");
    fixture.select({"orders", "F"});
    fixture.outline->duplicateSelectedFrames();
    // The folder in the mixed selection is passed over. The copy is added at the end, not next to
    // its original, gets a free name and becomes the selection.
    EXPECT_EQ(fixture.tree(), "orders F() orders_1");
    EXPECT_EQ(fixture.selectedNames(), "orders_1");
    undo(*fixture.document);
    EXPECT_EQ(fixture.tree(), "orders F()");
}

TEST(ProjectOutline, DropsOfRowsFollowThePartsRules)
{
    OutlineFixture fixture;
    for (const char* name : {"A", "a", "b", "c", "i"})
        fixture.frame(name);
    fixture.folder("Inner", {"i"});
    fixture.folder("F", {"a", "b", "c", "Inner"});
    fixture.makeOutline();
    fixture.outline->setExpanded(fixture.id("F"), true);
    ProjectOutline& outline = *fixture.outline;
    // Used only up to the first accepted drop. A reload makes new nodes, so the later drops look
    // theirs up again instead of keeping this pointer.
    ProjectNavigationNode* folder = fixture.node("F");

    // Refused: a folder into itself or its descendant, onto a frame, onto
    // the outline as a whole.
    EXPECT_EQ(outline.validateDrop(dragOf(fixture, {"F"}).get(), folder, -1), Qt::IgnoreAction);
    // Inner lies inside F, so accepting this would cut both off from the top level.
    EXPECT_EQ(outline.validateDrop(dragOf(fixture, {"F"}).get(), fixture.node("Inner"), 0), Qt::IgnoreAction);
    EXPECT_EQ(outline.validateDrop(dragOf(fixture, {"b"}).get(), fixture.node("A"), -1), Qt::IgnoreAction);
    // Index -1 means onto the target itself, 0 and up a gap between its children. Without a target
    // node, -1 is therefore the outline as a whole and refused, while 0 is the gap before the
    // first top-level row.
    EXPECT_EQ(outline.validateDrop(dragOf(fixture, {"b"}).get(), nullptr, -1), Qt::IgnoreAction);
    EXPECT_EQ(outline.validateDrop(dragOf(fixture, {"b"}).get(), nullptr, 0), Qt::MoveAction);

    // The second and third child to the front; the first between the second and third.
    EXPECT_TRUE(outline.acceptDrop(pressAndDrag(fixture, {"b", "c"}).get(), folder, 0));
    EXPECT_EQ(fixture.tree(), "A F(b c a Inner(i))");
    EXPECT_EQ(fixture.selectedNames(), "b c");
    EXPECT_EQ(fixture.document->undoManager().undoActionName(), "Move");
    // Index 2 is counted with b still in place: in "b c a Inner" it is the gap after c. Once b is
    // taken out that gap is at 1, which gives "c b a Inner".
    EXPECT_TRUE(outline.acceptDrop(pressAndDrag(fixture, {"b"}).get(), fixture.node("F"), 2));
    EXPECT_EQ(fixture.tree(), "A F(c b a Inner(i))");
    // Beyond the last child appends; a negative index counts as the front.
    EXPECT_TRUE(outline.acceptDrop(pressAndDrag(fixture, {"c"}).get(), fixture.node("F"), 99));
    EXPECT_EQ(fixture.tree(), "A F(b a Inner(i) c)");
    // Only -1 has the meaning of onto the target; -5 is taken as the front. A is there already, so
    // the tree stays the same, but the drop is accepted and counts as a move.
    EXPECT_TRUE(outline.acceptDrop(pressAndDrag(fixture, {"A"}).get(), nullptr, -5));
    EXPECT_EQ(fixture.tree(), "A F(b a Inner(i) c)");
    // A folder with one of its children: the folder moves, the child stays in it.
    EXPECT_TRUE(outline.acceptDrop(pressAndDrag(fixture, {"Inner", "i"}).get(), nullptr, 0));
    // Inner goes to the front of the top level with i still inside it. Moving i as well would have
    // made it a row beside its folder.
    EXPECT_EQ(fixture.tree(), "Inner(i) A F(b a c)");
    // Onto a folder: its end.
    EXPECT_TRUE(outline.acceptDrop(pressAndDrag(fixture, {"A"}).get(), fixture.node("Inner"), -1));
    EXPECT_EQ(fixture.tree(), "Inner(i A) F(b a c)");
    EXPECT_TRUE(outline.isExpanded(fixture.id("Inner")));

    // Every move is one undo step.
    for (const char* expected : {"Inner(i) A F(b a c)", "A F(b a Inner(i) c)", "A F(b a Inner(i) c)", "A F(c b a Inner(i))",
             "A F(b c a Inner(i))", "A F(a b c Inner(i))"}) {
        // Six drops were accepted, so six undos lead back to the start. One tree is expected twice
        // in a row because the drop of A at -5 changed nothing to see and still made a step.
        undo(*fixture.document);
        EXPECT_EQ(fixture.tree(), expected);
    }
    // After all the undos, the first redo brings back the oldest drop, b and c to the front of F.
    redo(*fixture.document);
    EXPECT_EQ(fixture.tree(), "A F(b c a Inner(i))");
}

TEST(ProjectOutline, ADragOfOneSelectedRowCarriesTheSelection)
{
    OutlineFixture fixture;
    for (const char* name : {"A", "B", "C", "D"})
        fixture.frame(name);
    fixture.makeOutline();
    fixture.select({"B", "C"});
    // The drag names only C, but C is part of the selection, so B comes along. Index 4 is the end
    // of the four rows, and the two arrive there in their row order.
    EXPECT_TRUE(fixture.outline->acceptDrop(dragOf(fixture, {"C"}).get(), nullptr, 4));
    EXPECT_EQ(fixture.tree(), "A D B C");
    // B and C are still the selection, and A is not among them, so they stay put and only A moves
    // to the end.
    EXPECT_TRUE(fixture.outline->acceptDrop(dragOf(fixture, {"A"}).get(), nullptr, 4));
    EXPECT_EQ(fixture.tree(), "D B C A") << "an unselected row moves alone";
}

TEST(ProjectOutline, RowsOfAnotherOutlineAreRefusedAndDataFilesAreTakenAnywhere)
{
    OutlineFixture fixture;
    fixture.frame("A");
    fixture.frame("B");
    fixture.folder("F");
    fixture.makeOutline();

    // The same ids from another window (another outline, another program).
    ProjectOutline other(*fixture.document);
    const std::unique_ptr<QMimeData> foreign(other.mimeData({fixture.id("A")}));
    EXPECT_EQ(fixture.outline->validateDrop(foreign.get(), nullptr, 1), Qt::IgnoreAction);
    // The right type and an existing id are not enough either: a drag counts as the outline's own
    // only if the outline made it.
    QMimeData forged;
    forged.setData(QString::fromLatin1(ProjectOutlineModel::nodeMimeType), QByteArray::fromStdString(fixture.id("A").toString()));
    EXPECT_EQ(fixture.outline->validateDrop(&forged, nullptr, 1), Qt::IgnoreAction);
    EXPECT_FALSE(fixture.outline->acceptDrop(&forged, nullptr, 1));
    EXPECT_EQ(fixture.tree(), "A B F()");

    QMimeData files;
    // The document is placed between the two data files, so the result shows that it is filtered
    // out and the order of the others kept.
    files.setUrls({QUrl::fromLocalFile(QStringLiteral("/data/one.csv")), QUrl::fromLocalFile(QStringLiteral("/data/notes.pdf")),
        QUrl::fromLocalFile(QStringLiteral("/data/two.parquet"))});
    EXPECT_EQ(fixture.outline->validateDrop(&files, nullptr, -1), Qt::CopyAction) << "onto the empty part too";
    // Rows may not be dropped onto a frame, but files may, since they are imported and not moved
    // into the row.
    EXPECT_EQ(fixture.outline->validateDrop(&files, fixture.node("A"), -1), Qt::CopyAction);
    EXPECT_TRUE(fixture.outline->acceptDrop(&files, fixture.node("F"), -1));
    ASSERT_EQ(fixture.droppedFiles.size(), 1u);
    EXPECT_EQ(fixture.droppedFiles[0], (QStringList{"/data/one.csv", "/data/two.parquet"})) << "only data files";
    // With no data file among them the drop is refused, whereas one data file is enough for a
    // mixed set.
    QMimeData pdf;
    pdf.setUrls({QUrl::fromLocalFile(QStringLiteral("/data/notes.pdf"))});
    EXPECT_EQ(fixture.outline->validateDrop(&pdf, nullptr, 0), Qt::IgnoreAction);
}

TEST(ProjectOutline, TheModelCarriesNamesIconsAndDragsForItsView)
{
    OutlineFixture fixture;
    fixture.frame("orders");
    fixture.folder("F", {"orders"});
    fixture.makeOutline();
    ProjectOutlineModel& model = *fixture.outline->model();
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    const QModelIndex folder = model.index(0, 0);
    // orders is listed by F, so its index is reached through the folder's.
    const QModelIndex frame = model.index(0, 0, folder);
    EXPECT_EQ(model.data(folder, ProjectOutlineModel::IconNameRole).toString(), "folder.fill");
    EXPECT_EQ(model.data(frame, ProjectOutlineModel::IconNameRole).toString(), "internaldrive");
    EXPECT_EQ(model.data(frame, Qt::AccessibleTextRole).toString(), "orders, frame");
    EXPECT_TRUE(model.flags(folder) & Qt::ItemIsDropEnabled);
    EXPECT_TRUE(model.flags(frame) & Qt::ItemIsDropEnabled) << "a drop onto a frame row is asked, and refused";
    const std::unique_ptr<QMimeData> folderDrag(model.mimeData({folder}));
    // Row -1 with a valid parent is Qt's way of saying directly onto that item. The drop flag lets
    // the question come this far, and the answer for a frame is no.
    EXPECT_FALSE(model.canDropMimeData(folderDrag.get(), Qt::MoveAction, -1, 0, frame));
    EXPECT_TRUE(model.flags(frame) & Qt::ItemIsEditable);

    const std::unique_ptr<QMimeData> drag(model.mimeData({frame}));
    // What travels is the item's id as text, not its name or row, so the rename below leaves the
    // drag usable.
    EXPECT_EQ(drag->data(QString::fromLatin1(ProjectOutlineModel::nodeMimeType)),
        QByteArray::fromStdString(fixture.id("orders").toString()));
    // Editing the cell goes the same way as a rename and reaches the frame in the document, not
    // just the row.
    EXPECT_TRUE(model.setData(frame, QStringLiteral("customers")));
    EXPECT_EQ(fixture.byName["orders"]->name(), "customers");
    EXPECT_TRUE(model.canDropMimeData(drag.get(), Qt::MoveAction, 0, 0, {}));
    // An invalid parent stands for the top level, so row 1 is the gap after F and the frame leaves
    // its folder.
    EXPECT_TRUE(model.dropMimeData(drag.get(), Qt::MoveAction, 1, 0, {}));
    EXPECT_EQ(fixture.tree(), "F() customers");
}

// The highlight follows the tab shown: a frame's or a chart's tab selects
// its row alone, a page of a frame its frame's; the canvas, or an item in a
// closed folder, leaves no row selected (none names another item).
TEST(ProjectOutline, TheHighlightFollowsTheTabShown)
{
    OutlineFixture fixture;
    const auto orders = fixture.frame("orders");
    const auto costs = fixture.frame("costs");
    const auto inside = fixture.frame("inside");
    fixture.folder("F", {"inside"});
    fixture.makeOutline();
    DocumentTabBarManager& tabs = *tabBarManager(*fixture.document);
    // Two rows are selected at the start, so the first step also shows that the highlight drops
    // the extra one and does not merely add its own.
    fixture.select({"orders", "costs"});

    // The steps run in this order on one outline, each starting from the selection the one before
    // left. Neighbouring steps expect different rows, so a highlight that did not move would fail.
    const struct {
        const char* shown;
        DocumentTabBarItemPtr tab;
        const char* selected;
    } steps[] = {
        {"costs' tab", DocumentTabBarItem::frame(*costs), "costs"},
        {"orders' tab", DocumentTabBarItem::frame(*orders), "orders"},
        {"costs' change history", DocumentTabBarItem::changeHistory(*costs), "costs"},
        {"orders' profile", DocumentTabBarItem::profile(*orders), "orders"},
        {"a frame in a closed folder", DocumentTabBarItem::frame(*inside), ""},
        {"costs' dictionary", DocumentTabBarItem::dictionary(*costs), "costs"},
        {"orders' tab again", DocumentTabBarItem::frame(*orders), "orders"},
        {"the canvas (no tab)", nullptr, ""},
    };
    for (const auto& step : steps) {
        if (step.tab)
            tabs.openTab(step.tab, false);
        else
            tabs.setSelectedTab(nullptr);
        EXPECT_EQ(fixture.selectedNames(), step.selected) << step.shown;
    }
    // Opened, the folder shows its frame's row for its tab.
    fixture.outline->expand(fixture.id("F"));
    tabs.openTab(DocumentTabBarItem::frame(*inside), false);
    EXPECT_EQ(fixture.selectedNames(), "inside");
}
