// The three sheets' state over the real engine: what each makes equals a
// hand-written DuckDB query over the same files, and one Undo restores the
// document.

#include "PipelineTestSupport.h"

#include "VornTrevani/Distributions/FrameCommands.h"
#include "VornTrevani/Document/DocumentSheetsManager.h"
#include "VornTrevani/MergeFrames/JoinSheetModel.h"
#include "VornTrevani/MergeFrames/UnionSheetModel.h"
#include "VornTrevani/Platform/NotificationNames.h"
#include "VornTrevani/Tabs/DocumentTabBarAdapter.h"
#include "VornTrevani/Tabs/DocumentTabBarItem.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"

#include <VornCore/Preview/MaterializedFrame.h>
#include <VornCore/Preview/PreviewEngine.h>
#include <VornCore/Sources/PostgresFlowSource.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace vorn {
namespace {

using namespace vorn::test;

using Table = std::vector<std::vector<std::string>>;

// getStringAt takes the column before the row. A cell without a value becomes the text NULL, so a
// real string "NULL" would compare equal to it.
Table rowsOf(const MaterializedFrame& frame)
{
    Table rows;
    for (int64_t row = 0; row < frame.nRows(); ++row) {
        std::vector<std::string> cells;
        for (int64_t column = 0; column < frame.nColumns(); ++column)
            cells.push_back(frame.getStringAt(column, row).second.value_or("NULL"));
        rows.push_back(std::move(cells));
    }
    return rows;
}

// Three small frames in one document. sales and people meet at 1 and 3 by id = key, while 2 exists
// just in sales and 4 just in people, so inner, left and right joins give different rows. more has
// the same columns as sales, which makes it the partner for unions.
class MergeFramesOnTheEngine : public testing::Test {
protected:
    void SetUp() override
    {
        salesPath = fixture.writeFile("sales.csv", "id,name,amount\n1,a,10\n2,b,20\n3,c,30\n");
        peoplePath = fixture.writeFile("people.csv", "key,name\n1,x\n3,z\n4,w\n");
        morePath = fixture.writeFile("more.csv", "id,name,amount\n7,g,70\n8,h,80\n");
        sales = fixture.addFileFrame(salesPath, "sales");
        people = fixture.addFileFrame(peoplePath, "people");
        more = fixture.addFileFrame(morePath, "more");
        // load and start read previews and schemas from the frame's state, so these have to exist
        // before a test body runs.
        for (const auto& frame : {sales, people, more})
            ASSERT_TRUE(settleFrame(fixture, *frame));
        // Copies made before any command runs, so that the expected rows are still computed from
        // the initial frames after a test has replaced or hidden them.
        for (const auto& frame : {sales, people, more})
            originals[frame->name()] = FlowDataFrame::copy(*frame->flowDataFrame());
    }

    Document& document() { return *fixture.document; }
    PreviewEngine& engine() { return *coreEngineManager(document())->engine(); }

    // The rows the engine computes for a frame, and for a query of ours.
    Table framesRows(const DataFrame& frame) { return rowsOf(*engine().getPreview(*frame.flowDataFrame(), {}, 1000)); }
    std::vector<std::string> framesColumns(const DataFrame& frame)
    {
        return engine().getPreview(*frame.flowDataFrame(), {}, 1000)->columnNames();
    }
    // A hand-written query over the original frames (the engine reads no
    // file a frame does not name).
    Table queryRows(const std::string& sql)
    {
        // All three originals go along with each query, so the SQL may refer to whichever it
        // needs.
        const auto query = FlowDataFrame::make(Uuid::random(), "q",
            AnyFlowSource(UserProvidedQueryFlowSource(
                sql, {originals.at("sales"), originals.at("people"), originals.at("more")}, {})));
        return rowsOf(*engine().getPreview(*query, {}, 1000));
    }
    // Turns the path of a fixture file into the SQL expression that refers to its frame: the path
    // of sales.csv becomes a frame_reference with the id of the sales copy. The match is on the
    // end of the path, so file and frame must share a name. An unknown path gives an empty string,
    // which would leave a gap in the SQL.
    std::string csv(const QString& path)
    {
        for (const auto& [name, flow] : originals)
            if (path.endsWith(QString::fromStdString(name) + ".csv"))
                return "frame_reference('" + flow->id().toString() + "')";
        return {};
    }

    // Returns null while no frame has this name, which makes it usable as a condition to wait for.
    std::shared_ptr<DataFrame> frameNamed(const std::string& name)
    {
        for (const auto& frame : document().frames())
            if (frame->name() == name)
                return frame;
        return nullptr;
    }
    // The frame is one of the project's visible items (a frame joined or
    // unioned lives on, hidden, inside the new frame's source).
    bool holds(const std::shared_ptr<DataFrame>& frame)
    {
        // Compares the object, not the id. An insertion puts a new DataFrame under the old id, so
        // holds(people) turns false although the document still has an item with that id, and
        // turns true again once undo restores the object.
        const auto& items = document().items();
        return std::find(items.begin(), items.end(), frame) != items.end() && !frame->isHidden();
    }

    PipelineDocument fixture;
    QString salesPath, peoplePath, morePath;
    std::shared_ptr<DataFrame> sales, people, more;
    // Keyed by frame name; queryRows and csv look frames up by the names given in SetUp.
    std::map<std::string, FlowDataFramePtr> originals;
};

TEST_F(MergeFramesOnTheEngine, JoinEqualsTheHandWrittenJoinAndOneUndoBringsBothFramesBack)
{
    JoinItem request;
    request.frameIdA = sales->id();
    request.frameIdB = people->id();
    JoinSheetModel model(document(), request);
    ASSERT_EQ(model.load(), JoinSheetModel::LoadResult::loaded);
    EXPECT_EQ(model.name1(), "sales");
    ASSERT_EQ(model.keys().size(), 1u);
    EXPECT_EQ(model.keys()[0].column1(), "name") << "the shared name is the opening key";
    // name is now taken on both sides, leaving id and amount against key. With no shared name
    // left, the first free columns are paired.
    model.addKey();
    ASSERT_EQ(model.keys().size(), 2u);
    EXPECT_EQ(model.keys()[1].column1(), "id");
    EXPECT_EQ(model.keys()[1].column2(), "key");
    // The names a, b, c and x, z, w have nothing in common, so the opening key is dropped and id =
    // key decides the matches.
    model.removeKey(model.keys()[0].id());
    // A left join keeps sales row 2, which has no partner in people and so gets NULL for key and
    // name_1.
    model.setJoinType(FrameJoinType::left);
    model.confirm();
    // confirm has merely posted the command. Nothing can have changed before events are processed.
    EXPECT_TRUE(holds(sales)) << "the join waits for the sheet to close";

    ASSERT_TRUE(processEventsUntil([&] { return frameNamed("Join of sales and people") != nullptr; }));
    EXPECT_FALSE(holds(sales));
    EXPECT_FALSE(holds(people));
    const auto joined = frameNamed("Join of sales and people");
    // Both frames have a name column. The one from the second frame gets the suffix, while key is
    // unique and stays as it is.
    EXPECT_EQ(framesColumns(*joined), (std::vector<std::string>{"id", "name", "amount", "key", "name_1"}));
    // The rows are compared in sequence, so the expected query needs a fixed order.
    EXPECT_EQ(framesRows(*joined),
        queryRows("SELECT s.id, s.name, s.amount, p.key, p.name AS name_1 FROM " + csv(salesPath) + " s LEFT JOIN "
            + csv(peoplePath) + " p ON s.id = p.key ORDER BY s.id"));

    // One step has to bring back both inputs and remove the joined frame.
    document().undoManager().undo();
    EXPECT_TRUE(holds(sales));
    EXPECT_TRUE(holds(people));
    EXPECT_FALSE(frameNamed("Join of sales and people"));
}

TEST_F(MergeFramesOnTheEngine, UnionComputesOnAWorkerAndEqualsUnionAll)
{
    UnionItem request;
    request.frameIdA = sales->id();
    request.frameIdB = more->id();
    UnionSheetModel model(document(), request);
    ASSERT_EQ(model.start(), UnionSheetModel::LoadResult::loading);
    EXPECT_TRUE(model.isBusy()) << "the engine answers later, off the main thread";
    // The rows arrive through the work item's handler, so events must be processed before the
    // mapping can be read.
    ASSERT_TRUE(processEventsUntil([&] { return model.isLoaded(); }, 20000));
    ASSERT_EQ(model.rows().size(), 3u);
    // The rows follow the column order of the first frame, in which id comes first.
    EXPECT_EQ(model.rows()[0].column1, std::optional<std::string>("id"));
    EXPECT_TRUE(model.canCreate());

    // NULL on side 1 of the first row: that row keeps side 2, side 1's
    // column comes back as a row of its own; types follow from the worker.
    const Uuid first = model.rows()[0].id();
    model.chooseColumn(first, 1, std::nullopt);
    ASSERT_EQ(model.rows().size(), 4u);
    EXPECT_FALSE(model.rows()[0].column1);
    EXPECT_EQ(model.rows()[3].column1, std::optional<std::string>("id"));
    // Checked without waiting, because a row with one column gets its type inside the chooseColumn
    // call.
    EXPECT_EQ(model.rows()[3].finalType, CastableType::BigInt()) << "an unmatched row takes its column's own type";
    // Puts id back where it was. Its holder, the row appended above, has nothing on side 2 and is
    // removed, which takes the count from 4 back to 3. The row has both columns again, so this
    // time the type comes from the engine and the test has to wait.
    model.chooseColumn(model.rows()[0].id(), 1, std::string("id"));
    ASSERT_TRUE(processEventsUntil([&] { return !model.isBusy(); }, 20000));
    ASSERT_EQ(model.rows().size(), 3u);
    EXPECT_TRUE(model.error().isEmpty()) << model.error().toStdString();

    model.create();
    ASSERT_TRUE(processEventsUntil([&] { return frameNamed("Union of sales and more") != nullptr; }));
    EXPECT_FALSE(holds(sales));
    EXPECT_FALSE(holds(more));
    Table made = framesRows(*frameNamed("Union of sales and more"));
    Table expected = queryRows("SELECT id, name, amount FROM " + csv(salesPath) + " UNION ALL SELECT id, name, amount FROM "
        + csv(morePath));
    // UNION ALL promises no row order, so both results are sorted before they are compared.
    std::sort(made.begin(), made.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(made, expected);

    document().undoManager().undo();
    EXPECT_TRUE(holds(sales));
    EXPECT_TRUE(holds(more));
    EXPECT_FALSE(frameNamed("Union of sales and more"));
}

// Both rows have a column on one side alone, so no pair is matched. The command is called
// directly, past the model's canCreate, which means that the refusal tested is the command's own.
TEST_F(MergeFramesOnTheEngine, UnionWithoutAMatchedRowIsRefused)
{
    unionMapping::Rows rows;
    rows.emplace_back(std::string("id"), std::nullopt, CastableType::BigInt());
    rows.emplace_back(std::nullopt, std::string("id"), CastableType::BigInt());
    const size_t before = document().items().size();
    createUnionFrame(document(), sales->id(), more->id(), rows);
    // There is no event to wait for when nothing should happen, so posted work gets a short fixed
    // time to show an effect.
    processEventsFor(50);
    EXPECT_EQ(document().items().size(), before);
    EXPECT_TRUE(holds(sales));
    EXPECT_FALSE(document().undoManager().canUndo() && frameNamed("Union of sales and more"));
}

// Columns of sales brought into people by id = key: people keeps its own
// columns under their own names; the incoming "name" steps aside.
TEST_F(MergeFramesOnTheEngine, InsertedColumnsKeepTheDestinationsNamesAndPlace)
{
    InsertColumnsItem request;
    request.sourceFrameId = sales->id();
    request.destinationFrameId = people->id();
    request.sourceColumns = {"name", "amount"};
    // Counts from zero among the destination's columns: key stays in front, then come the two
    // incoming columns, then name. The result is key, name_1, amount, name, so the suffix goes to
    // the incoming column even where it stands to the left.
    request.atPosition = 1;
    JoinSheetModel model(document(), request);
    ASSERT_EQ(model.load(), JoinSheetModel::LoadResult::loaded);
    EXPECT_EQ(model.joinType(), FrameJoinType::inner) << "the sheet opens on an inner join";
    ASSERT_EQ(model.keys().size(), 1u);
    const Uuid key = model.keys()[0].id();
    // The opening key was name = name, the shared name. Both sides are changed in place, so the
    // key keeps its id between the two calls.
    model.setColumn(key, 1, "id");
    model.setColumn(key, 2, "key");
    // people is side 2, so a right join keeps its row 4 with NULL in the inserted columns and
    // leaves out sales row 2, which no destination row matches.
    model.setJoinType(FrameJoinType::right);
    const auto before = people->flowDataFrame();
    model.confirm();
    // The number of frames is still 3 after the insertion. What shows that it has run is the
    // replaced people object.
    ASSERT_TRUE(processEventsUntil([&] { return document().frames().size() == 3 && !holds(people); }));
    const auto replaced = std::dynamic_pointer_cast<DataFrame>(document().item(people->id()));
    ASSERT_TRUE(replaced);
    EXPECT_EQ(replaced->name(), "people");
    EXPECT_TRUE(holds(sales)) << "the supplying frame stays";
    EXPECT_EQ(framesColumns(*replaced), (std::vector<std::string>{"key", "name_1", "amount", "name"}));
    EXPECT_EQ(framesRows(*replaced),
        queryRows("SELECT p.key, s.name AS name_1, s.amount, p.name FROM " + csv(salesPath) + " s RIGHT JOIN "
            + csv(peoplePath) + " p ON s.id = p.key ORDER BY p.key"));

    document().undoManager().undo();
    ASSERT_TRUE(holds(people));
    // Compares pointers: undo has to bring back the very same flow frame, not an equal one.
    EXPECT_EQ(people->flowDataFrame(), before);
}

// A frame's own columns dropped on it: the frame joined with itself, its
// own columns first under their names, the copy after them renamed.
TEST_F(MergeFramesOnTheEngine, AFramesOwnColumnsGoInThroughAJoinWithItself)
{
    InsertColumnsItem request;
    request.sourceFrameId = sales->id();
    // Source and destination are the same frame, so both sides of the key offer the same columns.
    request.destinationFrameId = sales->id();
    request.sourceColumns = {"amount"};
    // No position is set in the request, so the column goes in at the end.
    JoinSheetModel model(document(), request);
    ASSERT_EQ(model.load(), JoinSheetModel::LoadResult::loaded);
    // id is the first column and is shared with itself, hence id = id. The ids are unique, so each
    // row meets just itself and the frame keeps its three rows.
    ASSERT_EQ(model.keys().size(), 1u);
    EXPECT_EQ(model.keys()[0].column1(), "id");
    EXPECT_EQ(model.keys()[0].column2(), "id");
    model.confirm();
    ASSERT_TRUE(processEventsUntil([&] { return !holds(sales); }));
    const auto replaced = std::dynamic_pointer_cast<DataFrame>(document().item(sales->id()));
    ASSERT_TRUE(replaced);
    EXPECT_EQ(replaced->name(), "sales");
    // The copy of amount collides with the original and takes the suffix.
    EXPECT_EQ(framesColumns(*replaced), (std::vector<std::string>{"id", "name", "amount", "amount_1"}));
    EXPECT_EQ(framesRows(*replaced),
        queryRows("SELECT a.id, a.name, a.amount, b.amount AS amount_1 FROM " + csv(salesPath) + " a JOIN " + csv(salesPath)
            + " b ON a.id = b.id ORDER BY a.id"));
    document().undoManager().undo();
    EXPECT_TRUE(holds(sales));
}

// Two frames become one where the user looks: in a tab when a tab showed,
// else brought into view on the canvas.
class MergedFrameShown : public testing::Test {
protected:
    void SetUp() override
    {
        // The tab bar manager is added to the usual features because these tests need tabs as well
        // as a canvas to tell the two ways of showing a frame apart.
        DocumentFeatures features = pipelineFeatures();
        features.managers.push_back(DocumentTabBarAdapter::managerType());
        fixture = std::make_unique<PipelineDocument>(true, std::move(features));
        sales = fixture->addFileFrame(fixture->writeFile("sales.csv", "id,name\n1,a\n2,b\n"), "sales");
        people = fixture->addFileFrame(fixture->writeFile("people.csv", "key,name\n1,x\n"), "people");
        for (const auto& frame : {sales, people})
            ASSERT_TRUE(settleFrame(*fixture, *frame));
        fixture->document->setCanvas(&canvas);
    }
    // The document was given the address of a member of this test, so the link is cut before the
    // members are destroyed.
    void TearDown() override { fixture->document->setCanvas(nullptr); }

    // Confirms a join with the suggested key, name = name, and returns the new frame, or null if
    // it did not appear in time. It uses EXPECT because GoogleTest's ASSERT macros work only in
    // functions that return void; callers therefore assert on the result. What rows the join
    // yields does not matter here.
    std::shared_ptr<DataFrame> join()
    {
        JoinItem request;
        request.frameIdA = sales->id();
        request.frameIdB = people->id();
        JoinSheetModel model(*fixture->document, request);
        EXPECT_EQ(model.load(), JoinSheetModel::LoadResult::loaded);
        model.confirm();
        std::shared_ptr<DataFrame> made;
        EXPECT_TRUE(processEventsUntil([&] {
            for (const auto& frame : fixture->document->frames())
                if (frame->name() == "Join of sales and people")
                    made = frame;
            return made != nullptr;
        }));
        // The frame may be found before the events that follow its creation have run, so the queue
        // is emptied before a test looks at tabs or canvas.
        drainEvents();
        return made;
    }

    // Declared ahead of fixture and so destroyed after it.
    RevealRecordingCanvas canvas;
    std::unique_ptr<PipelineDocument> fixture;
    std::shared_ptr<DataFrame> sales, people;
};

TEST_F(MergedFrameShown, InTheTabThatShowed)
{
    DocumentTabBarManager& tabs = *tabBarManager(*fixture->document);
    // With this tab selected when the join is confirmed, the result has to open as a tab and the
    // canvas must record no reveal.
    tabs.openTab(DocumentTabBarItem::frame(*sales), false);
    ASSERT_TRUE(tabs.selectedTab());
    const auto made = join();
    ASSERT_TRUE(made);
    ASSERT_TRUE(tabs.selectedTab());
    EXPECT_EQ(tabs.selectedTab()->id(), DocumentTabBarItem::frame(*made)->id()) << "the joined frame's tab is the one shown";
    EXPECT_TRUE(canvas.revealed.empty());
}

// The join closed the tabs of the two frames it was made of; Undo brings
// the frames back in the tabs they showed in, in their places, the one the
// user looked at selected again, and the joined frame's tab goes; Redo
// shows the join as it was made.
TEST_F(MergedFrameShown, UndoReopensTheTabsOfBothFramesWhereTheyStood)
{
    DocumentTabBarManager& tabs = *tabBarManager(*fixture->document);
    // A frame that takes no part in the join. Its tab stands between the other two, so it shows
    // whether undo puts the reopened tabs back in their places or just appends them.
    const auto more = fixture->addFileFrame(fixture->writeFile("more.csv", "id\n1\n"), "more");
    ASSERT_TRUE(settleFrame(*fixture, *more));
    tabs.openTab(DocumentTabBarItem::frame(*people), false);
    tabs.openTab(DocumentTabBarItem::frame(*more), false);
    // Opened last and therefore the selected tab, which undo has to select again.
    tabs.openTab(DocumentTabBarItem::frame(*sales), false);
    const auto titles = [&] {
        std::vector<std::string> names;
        for (const DocumentTabBarItemPtr& tab : tabs.tabs())
            names.push_back(tab->name().toStdString());
        return names;
    };
    ASSERT_EQ(titles(), (std::vector<std::string>{"people", "more", "sales"}));
    const auto made = join();
    ASSERT_TRUE(made);
    // The tabs of both inputs are gone, more has moved to the front and the joined frame comes
    // last.
    EXPECT_EQ(titles(), (std::vector<std::string>{"more", "Join of sales and people"}));

    fixture->document->undoManager().undo();
    drainEvents();
    EXPECT_EQ(titles(), (std::vector<std::string>{"people", "more", "sales"}));
    ASSERT_TRUE(tabs.selectedTab());
    EXPECT_EQ(tabs.selectedTab()->id(), sales->id()) << "the tab shown before the join is shown again";

    fixture->document->undoManager().redo();
    drainEvents();
    EXPECT_EQ(titles(), (std::vector<std::string>{"more", "Join of sales and people"})) << "redo shows the join again";
}

TEST_F(MergedFrameShown, UndoOnTheCanvasLeavesTheCanvasShown)
{
    DocumentTabBarManager& tabs = *tabBarManager(*fixture->document);
    tabs.openTab(DocumentTabBarItem::frame(*people), false);
    // The people tab stays open while no tab is selected, so the canvas is in front. The join then
    // goes to the canvas, and undo has to reopen the tab without selecting it.
    tabs.setSelectedTab(nullptr);
    ASSERT_TRUE(join());
    fixture->document->undoManager().undo();
    drainEvents();
    ASSERT_EQ(tabs.tabs().size(), 1);
    EXPECT_EQ(tabs.tabs().front()->id(), people->id()) << "its tab is back";
    EXPECT_FALSE(tabs.selectedTab()) << "the canvas the user looked at stays in front";
}

TEST_F(MergedFrameShown, OnTheCanvasWhenNoTabShowed)
{
    ASSERT_FALSE(tabBarManager(*fixture->document)->selectedTab());
    const auto made = join();
    ASSERT_TRUE(made);
    // Exactly one reveal is expected, with the id of the new frame.
    EXPECT_EQ(canvas.revealed, std::vector<Uuid>{made->id()});
    EXPECT_FALSE(tabBarManager(*fixture->document)->selectedTab());
}

// One insertion of amount into people, whose own columns are key and name. The position is signed
// so that a value before the start can be tried.
struct PositionCase {
    const char* name;
    long long position;
    bool atEnd;
    std::vector<std::string> expected;
};

// The engine fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class InsertPosition : public MergeFramesOnTheEngine, public testing::WithParamInterface<PositionCase> {};

TEST_P(InsertPosition, IsClampedAndAtEndCountsTheSchema)
{
    const PositionCase& c = GetParam();
    // Calls the command without a model, so nothing is posted and the result can be read on the
    // next line.
    insertColumns(document(), sales->id(), people->id(), c.position, c.atEnd,
        {FrameJoinComparison("id", "key", JoinComparator::equal)}, FrameJoinType::right, {"amount"});
    const auto replaced = std::dynamic_pointer_cast<DataFrame>(document().item(people->id()));
    // The id is the same, but it must now lead to a different object.
    ASSERT_TRUE(replaced && replaced != people);
    EXPECT_EQ(framesColumns(*replaced), c.expected);
}

// Two destination columns allow positions 0 to 2, so 40 acts as 2 and -3 as 0. AtEnd passes 0 and
// still lands last, which shows that the flag overrides the position.
INSTANTIATE_TEST_SUITE_P(Cases, InsertPosition,
    testing::Values(PositionCase{"First", 0, false, {"amount", "key", "name"}},
        PositionCase{"Middle", 1, false, {"key", "amount", "name"}},
        PositionCase{"PastTheEndIsClamped", 40, false, {"key", "name", "amount"}},
        PositionCase{"BeforeTheStartIsClamped", -3, false, {"amount", "key", "name"}},
        PositionCase{"AtEnd", 0, true, {"key", "name", "amount"}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Left names stay as they are, and a right name that is taken gets _1, with letter case ignored.
// name collides with Name and becomes name_1; the next column, already called name_1, then
// collides with that new name and becomes name_1_1; id becomes id_1.
TEST(JoinOutputColumnNames, FollowTheEnginesRule)
{
    EXPECT_EQ(joinOutputColumnNames({"id", "Name"}, {"name", "name_1", "id"}),
        (std::vector<std::string>{"id", "Name", "name_1", "name_1_1", "id_1"}));
}

TEST_F(MergeFramesOnTheEngine, SheetsRefuseMissingFramesAndFramesInTwoPlaces)
{
    JoinItem missing;
    missing.frameIdA = sales->id();
    // A fresh id that no item in the document has.
    missing.frameIdB = Uuid::random();
    EXPECT_EQ(JoinSheetModel(document(), missing).load(), JoinSheetModel::LoadResult::missingFrame);

    // This frame is never computed and no connection is needed: the location check comes before
    // the columns are read, so it refuses the frame first.
    const auto remote = fixture.addFrame(FlowDataFrame::make(Uuid::random(), "remote",
        AnyFlowSource(PostgresFlowSource(Uuid::random(), "h", 5432, "prefer", "d", "s", "t"))));
    JoinItem join;
    join.frameIdA = sales->id();
    join.frameIdB = remote->id();
    EXPECT_EQ(JoinSheetModel(document(), join).load(), JoinSheetModel::LoadResult::differentLocations);
    // The remote frame is now on side 1, so the refusal is tried in both orders across the two
    // models.
    UnionItem both;
    both.frameIdA = remote->id();
    both.frameIdB = sales->id();
    EXPECT_EQ(UnionSheetModel(document(), both).start(), UnionSheetModel::LoadResult::differentLocations);
    // Both refusals posted an alert. The one found open must carry the title of the later refusal,
    // that of the union.
    ASSERT_TRUE(processEventsUntil([&] { return document().sheetsManager()->openRequest<SheetAlertItem>() != nullptr; }));
    EXPECT_EQ(document().sheetsManager()->openRequest<SheetAlertItem>()->title, "Cannot perform union");

    // An insertion does not compare locations, so the same remote frame gets as far as the schema
    // check and fails there.
    InsertColumnsItem uncomputed;
    uncomputed.sourceFrameId = remote->id();
    uncomputed.destinationFrameId = sales->id();
    EXPECT_EQ(JoinSheetModel(document(), uncomputed).load(), JoinSheetModel::LoadResult::notComputed);
}

} // namespace
} // namespace vorn
