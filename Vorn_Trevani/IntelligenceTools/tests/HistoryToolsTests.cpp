// The change-history tools over real frames: the history table, a past
// step's rows, and rollback and deletion, which name what they would break
// in the dataset or in a frame that reads it, and change nothing then.

#include "VornTrevani/IntelligenceTools/DatasetTools.h"
#include "VornTrevani/IntelligenceTools/DocumentIntelligenceDataStore.h"
#include "VornTrevani/IntelligenceTools/HistoryTools.h"
#include "VornTrevani/IntelligenceTools/IntelligenceTransformRequest.h"

#include "PipelineTestSupport.h"
#include "ToolCallTestSupport.h"
#include "VornTrevani/Platform/BackgroundPool.h"

#include <VornCore/Language/UserProvidedVornSQL.h>
#include <VornCore/Transforms/GroupByTransform.h>

#include <gtest/gtest.h>


namespace vorn {
namespace {

// Runs the change-history tools against a live document holding one dataset, Orders, whose history
// is a raw query followed by a rename and a filter. SetUp builds that history and empties the undo
// stack, each test sends JSON arguments to a tool through call() and compares the text that comes
// back, and steps() shows whether the frame itself changed. Expected row counts and column names
// all follow from the three states SetUp leaves: raw, renamed, filtered. Tests that add a frame
// reading Orders settle it before they call a tool.
class HistoryTools : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The end of range() is exclusive, so this gives ids 1 to 10 with amounts 2 to 20.
        orders = fixture.addQueryFrame("SELECT unnest(range(1, 11)) AS id, unnest(list_transform(range(1, 11), x -> x * 2)) AS amount", "Orders");
        ASSERT_TRUE(test::settleFrame(fixture, *orders));
        IntelligenceTransformRequest rename;
        rename.operation = "rename_column";
        rename.column = "amount";
        rename.newName = "total";
        (void)store->applyTransform("Orders", rename);
        // The filter below names "total", so the rename has to show in the schema first. The
        // schema may be null while the frame is loading, hence the check before its columns are
        // read.
        ASSERT_TRUE(test::processEventsUntil([&] {
            const auto schema = orders->state()->schema;
            return schema && schema->columns.size() == 2 && schema->columns[1].name == "total" && !orders->state()->isLoadingPreview;
        }, 30000));
        // Keeps totals above 4: ids 1 and 2 (totals 2 and 4) drop out, leaving 8 of the 10 rows at
        // step 2.
        IntelligenceTransformRequest filter;
        filter.operation = "filter_rows";
        filter.rules = std::vector<FilterRulePayload>{{"total", "greater_than", {"4"}}};
        (void)store->applyTransform("Orders", filter);
        ASSERT_TRUE(test::settleFrame(fixture, *orders));
        // With the setup's own actions gone, a single undo() in a test can only revert what the
        // tool under test did.
        fixture.document->undoManager().removeAllActions();
    }
    void TearDown() override
    {
        // Order matters: events run first because they may start more work, then the computation
        // and the pool are waited out, and last the events that finished work has posted are
        // drained, all while the fixture's members are still alive.
        test::processEventsFor(300);
        test::waitForComputation(*orders);
        backgroundPool().waitForDone(30000);
        test::drainEvents();
    }
    // A frame that reads Orders' "total".
    void addReport()
    {
        // Refers to Orders by id, while the flow frame passed alongside gives the source the
        // dependency itself.
        const std::string query = "SELECT total FROM frame_reference('" + orders->id().toString() + "')";
        report = fixture.addFrame(FlowDataFrame::make(Uuid::random(), "Report",
            AnyFlowSource(UserProvidedQueryFlowSource(query, {orders->flowDataFrame()}, UserProvidedVornSQL::referencedFrames(query)))));
        ASSERT_TRUE(test::settleFrame(fixture, *report));
        fixture.document->undoManager().removeAllActions();
    }

    std::string call(const AnyIntelligenceTool& tool, const std::string& arguments)
    {
        return test::callOnAWorker(tool, arguments);
    }
    // The raw source is step 0 and isn't counted, so this is also the highest valid step number: 2
    // after SetUp.
    size_t steps() const { return orders->flowDataFrame()->transforms().size(); }

    // Declared first so that it is built before the store, which takes a raw pointer to its
    // document, and destroyed after the store and the frames.
    test::PipelineDocument fixture;
    std::shared_ptr<DocumentIntelligenceDataStore> store = std::make_shared<DocumentIntelligenceDataStore>(fixture.document.get());
    std::shared_ptr<DataFrame> orders;
    // Null until addReport() runs.
    std::shared_ptr<DataFrame> report;
};

TEST_F(HistoryTools, ListsTheStepsAndShowsAPastStep)
{
    const std::string history = call(eraseIntelligenceTool(GetDatasetHistoryTool{.store = store}), R"j({"dataset":"orders"})j");
    // rfind with position 0 matches only at the start, so this is a prefix check. The lower-case
    // "orders" in the arguments still finds the dataset, and the reply uses its stored name.
    EXPECT_EQ(history.rfind("Change history of Orders. Step 0 is the raw source.", 0), 0u) << history;
    EXPECT_NE(history.find("| 1 | "), std::string::npos) << history;
    EXPECT_NE(history.find("| 2 | "), std::string::npos) << history;

    const auto preview = eraseIntelligenceTool(GetHistoryPreviewTool{.store = store});
    // Step 0 precedes both changes, so the column is still "amount" and all 10 rows count, though
    // rowLimit shows one.
    const std::string raw = call(preview, R"j({"dataset":"Orders","step":0,"rowLimit":1})j");
    EXPECT_EQ(raw, "Orders after history step 0\n\n| id | amount |\n| --- | --- |\n| 1 | 2 |\n\nShowing rows 1-1 of 10.");
    EXPECT_EQ(call(preview, R"j({"dataset":"Orders","step":3})j"),
        "Error: History step 3 doesn't exist.\nValid steps are 0 (raw source) through 2. Call get_dataset_history for the list.");
    // A step given as a string is rejected, not converted to a number.
    EXPECT_NE(call(preview, R"j({"dataset":"Orders","step":"1"})j").find("Invalid arguments"), std::string::npos);
}

TEST_F(HistoryTools, AGroupingStepIsListedByItsTitleInWords)
{
    // The group-by's stored title carries agreement markup; the model reads
    // the words a person would.
    const FlowDataFramePtr flow = orders->flowDataFrame();
    // Inserting at index steps(), here 2, appends after the filter, so the grouping is listed as
    // step 3.
    orders->replaceFlowDataFrame(flow->insertingTransforms({AnyTransform(GroupByTransform({"id"}, {}, {}))}, long(steps())));
    ASSERT_TRUE(test::settleFrame(fixture, *orders));
    const std::string history = call(eraseIntelligenceTool(GetDatasetHistoryTool{.store = store}), R"j({"dataset":"orders"})j");
    EXPECT_NE(history.find("| 3 | Grouping by 1 column |"), std::string::npos) << history;
    EXPECT_EQ(history.find("inflect"), std::string::npos) << history;
}

TEST_F(HistoryTools, ANameWithAStepPinsTheDatasetUnlessADatasetHasThatName)
{
    const auto query = eraseIntelligenceTool(RunQueryTool{.store = store});
    const auto count = [&](const std::string& reference) {
        return call(query, R"j({"sql":"SELECT count(*) AS n FROM frame_reference(')j" + reference + R"j(')"})j");
    };
    // Step 1 has only the rename, so all 10 rows remain; step 2 adds the filter and leaves 8.
    EXPECT_EQ(count("Orders@1"), "| n |\n| --- |\n| 10 |");
    EXPECT_EQ(count("orders@2"), "| n |\n| --- |\n| 8 |");
    // Once a frame is really called "Orders@1", the same reference must read its single row
    // instead of the 10 rows of Orders at step 1.
    const auto named = fixture.addQueryFrame("SELECT 1 AS n", "Orders@1");
    ASSERT_TRUE(test::settleFrame(fixture, *named));
    EXPECT_EQ(count("Orders@1"), "| n |\n| --- |\n| 1 |") << "the dataset of that name, not a pin";
    // A past step of Orders is still Orders' own.
    EXPECT_EQ(call(eraseIntelligenceTool(GetHistoryPreviewTool{.store = store}), R"j({"dataset":"Orders","step":1,"rowLimit":1})j"),
        "Orders after history step 1\n\n| id | total |\n| --- | --- |\n| 1 | 2 |\n\nShowing rows 1-1 of 10.");
    // TearDown waits for the computation of Orders only, so this extra frame is waited for here.
    test::processEventsFor(300);
    test::waitForComputation(*named);
}

TEST_F(HistoryTools, AQueryAtAHistoryPointPinsOnlyThatDatasetsReferences)
{
    const auto tool = eraseIntelligenceTool(RunQueryAtHistoryPointTool{.store = store});
    // The arguments are joined into the JSON unescaped, so the sql passed in must not contain
    // double quotes or backslashes.
    const auto atStep = [&](const std::string& dataset, int step, const std::string& sql) {
        return call(tool, R"j({"dataset":")j" + dataset + R"j(","step":)j" + std::to_string(step) + R"j(,"sql":")j" + sql + "\"}");
    };
    EXPECT_EQ(atStep("Orders", 1, "SELECT count(*) AS n FROM FRAME_REFERENCE( 'orders' )"),
        "Orders queried at history step 1\n\n| n |\n| --- |\n| 10 |");
    // An id works as the dataset argument too, and the reply's heading repeats the argument as
    // given, not the dataset's name.
    EXPECT_EQ(atStep(orders->id().toString(), 2, "SELECT count(*) AS n FROM frame_reference('" + orders->id().toString() + "')"),
        orders->id().toString() + " queried at history step 2\n\n| n |\n| --- |\n| 8 |");
    // A query that never reads the dataset would ignore the step, so it is refused instead of run.
    EXPECT_EQ(atStep("Orders", 1, "SELECT 1 AS n"),
        "Error: The sql does not reference \"Orders\".\nReference it as frame_reference('Orders') in the FROM clause.");
    EXPECT_NE(atStep("Orders", 3, "SELECT * FROM frame_reference('Orders')").find("History step 3 doesn't exist"), std::string::npos);
    EXPECT_NE(atStep("Nowhere", 0, "SELECT * FROM frame_reference('Nowhere')").find("Error: "), std::string::npos);
}

// Checks the text rewriting alone, without a document: pin() gets the sql, the name, the id and
// the step, and returns the new sql with a replacement count.
TEST(RunQueryAtHistoryPoint, PinsEveryReferenceToTheDatasetByNameOrIdAndNothingElse)
{
    struct Case {
        const char* sql;
        const char* pinned;
        int replacements;
    };
    // A match keeps its own spelling and spacing and only gains "@2" inside the quotes. Other
    // datasets stay untouched, a reference with no closing parenthesis isn't counted, and in the
    // nested case only the inner, complete reference is rewritten.
    const Case cases[] = {
        {"SELECT * FROM FRAME_REFERENCE( 'orders' )", "SELECT * FROM FRAME_REFERENCE( 'orders@2' )", 1},
        {"SELECT * FROM frame_reference('Orders') JOIN frame_reference('Items') USING (id)",
            "SELECT * FROM frame_reference('Orders@2') JOIN frame_reference('Items') USING (id)", 1},
        {"SELECT * FROM frame_reference('abc-id') UNION ALL SELECT * FROM frame_reference('Orders')",
            "SELECT * FROM frame_reference('abc-id@2') UNION ALL SELECT * FROM frame_reference('Orders@2')", 2},
        {"SELECT 'frame_reference(' || 'Orders' FROM frame_reference('Orders'", "SELECT 'frame_reference(' || 'Orders' FROM frame_reference('Orders'", 0},
        {"SELECT * FROM frame_reference ( 'Orders'\n)", "SELECT * FROM frame_reference ( 'Orders@2'\n)", 1},
        {"frame_reference('frame_reference('Orders')')", "frame_reference('frame_reference('Orders@2')')", 1},
        {"", "", 0},
    };
    for (const auto& c : cases) {
        // The store gives the id upper-case; the sql may write it in either case.
        const auto pinned = RunQueryAtHistoryPointTool::pin(c.sql, "Orders", "ABC-ID", 2);
        EXPECT_EQ(pinned.sql, c.pinned) << c.sql;
        EXPECT_EQ(pinned.replacements, c.replacements) << c.sql;
    }
}

TEST_F(HistoryTools, DeletingAStepALaterStepNeedsIsRefusedAndChangesNothing)
{
    const auto remove = eraseIntelligenceTool(DeleteTransformTool{.store = store});
    // Without the rename the column is "amount" again, so the filter on "total" in step 2 would
    // have nothing to read.
    const std::string refused = call(remove, R"j({"dataset":"Orders","step":1})j");
    EXPECT_EQ(refused.rfind("Error: Deleting step 1 would break later steps that depend on it: step 2 (filter) \u2014 missing_column", 0), 0u)
        << refused;
    EXPECT_EQ(steps(), 2u);
    EXPECT_EQ(call(remove, R"j({"dataset":"Orders","step":0})j").rfind("Error: Step 0 is the raw source", 0), 0u);

    // No step follows step 2, so nothing can break and the deletion goes through.
    const std::string deleted = call(remove, R"j({"dataset":"Orders","step":2})j");
    EXPECT_EQ(deleted.rfind("Deleted step 2 (", 0), 0u) << deleted;
    EXPECT_EQ(steps(), 1u);
    fixture.document->undoManager().undo();
    EXPECT_EQ(steps(), 2u) << "one undo";
}

TEST_F(HistoryTools, ARollbackThatBreaksAFrameReadingTheDatasetIsRefused)
{
    addReport();
    const auto rollback = eraseIntelligenceTool(RollbackToStepTool{.store = store});
    // Going back to step 0 removes "total", which Report selects. The refusal has to name that
    // frame, since the steps of Orders alone would not show the problem.
    const std::string refused = call(rollback, R"j({"dataset":"Orders","step":0})j");
    EXPECT_NE(refused.find("in Report, "), std::string::npos) << refused;
    EXPECT_NE(refused.find("missing_column"), std::string::npos) << refused;
    EXPECT_EQ(steps(), 2u) << "nothing removed";

    // Step 1 still has "total", so Report keeps working and only the filter is removed.
    EXPECT_EQ(call(rollback, R"j({"dataset":"Orders","step":1})j"),
        "Rolled Orders back to step 1: removed the last 1 change. The user can undo this to bring them back.");
    EXPECT_EQ(steps(), 1u);
    EXPECT_EQ(call(rollback, R"j({"dataset":"Orders","step":1})j"), "Orders is already at step 1; nothing was removed.");
    // One undo brings back the filter, which also shows that the call that removed nothing left no
    // undo action of its own on top.
    fixture.document->undoManager().undo();
    EXPECT_EQ(steps(), 2u);
}

} // namespace
} // namespace vorn
