// Joining, stacking and rewriting datasets over real frames: the join asks
// a (fake) presenter when its sampled keys overlap poorly, the union when
// columns found no partner, and model SQL is kept as a source only after it
// ran through the query checks. Each change is one undo.

#include "VornTrevani/IntelligenceTools/CombiningTools.h"
#include "VornTrevani/IntelligenceTools/DocumentIntelligenceDataStore.h"

#include "PipelineTestSupport.h"
#include "ToolCallTestSupport.h"
#include "VornTrevani/Platform/BackgroundPool.h"

#include <gtest/gtest.h>


namespace vorn {
namespace {

// Runs the join, union and query-apply tools against three small DuckDB frames and checks both the
// text the model gets back and the state of the document. Each test wraps a tool around the shared
// store, sends it JSON arguments and compares the frame or the dataset count with what it was
// before. The presenter replays a preset answer and records the questions, so a test can tell
// whether the user was asked at all. SetUp settles the frames and empties the undo stack first,
// which lets one undo in a test address that test's own change.
struct FakePresenter final : IntelligenceQuestionPresenting {
    std::string answer;
    std::vector<IntelligenceUserQuestion> asked;
    std::string presentQuestion(const IntelligenceUserQuestion& question) override
    {
        asked.push_back(question);
        return answer;
    }
};

class CombiningTools : public ::testing::Test {
protected:
    void SetUp() override
    {
        orders = fixture.addQueryFrame("SELECT unnest([1, 2, 3, 4]) AS customer, unnest([10, 20, 30, 40]) AS amount", "Orders");
        customers = fixture.addQueryFrame("SELECT unnest([1, 2, 8, 9]) AS customer, unnest(['a', 'b', 'c', 'd']) AS name", "Customers");
        more = fixture.addQueryFrame("SELECT unnest([5]) AS customer, unnest([50]) AS amount", "More");
        // The list holds pointers to the shared_ptr members, hence the double dereference. A fatal
        // failure here ends SetUp, and GoogleTest then skips the test body but still calls
        // TearDown.
        for (auto* frame : {&orders, &customers, &more})
            ASSERT_TRUE(test::settleFrame(fixture, **frame));
        fixture.document->undoManager().removeAllActions();
    }
    void TearDown() override
    {
        // Events run first because an undo can start a recomputation a moment later; waiting at
        // once could find nothing to wait for and let the fixture go while work begins.
        test::processEventsFor(300);
        for (auto* frame : {&orders, &customers, &more})
            test::waitForComputation(**frame);
        backgroundPool().waitForDone(30000);
        test::drainEvents();
    }
    std::string call(const AnyIntelligenceTool& tool, const std::string& arguments)
    {
        return test::callOnAWorker(tool, arguments);
    }
    std::string sourceKind() const { return std::to_string(static_cast<int>(orders->flowDataFrame()->source().flowSourceType())); }

    test::PipelineDocument fixture;
    // Declared after fixture because its initializer reads fixture.document.
    std::shared_ptr<DocumentIntelligenceDataStore> store = std::make_shared<DocumentIntelligenceDataStore>(fixture.document.get());
    std::shared_ptr<FakePresenter> presenter = std::make_shared<FakePresenter>();
    std::shared_ptr<DataFrame> orders;
    std::shared_ptr<DataFrame> customers;
    std::shared_ptr<DataFrame> more;
};

TEST_F(CombiningTools, APoorKeyOverlapIsConfirmedByTheUserAndTheJoinIsOneUndo)
{
    const auto join = eraseIntelligenceTool(JoinDatasetsTool{.store = store, .presenter = presenter});
    const FlowDataFramePtr before = orders->flowDataFrame();
    presenter->answer = "";
    // Orders holds customers 1 to 4 and Customers holds 1, 2, 8 and 9: two of four keys meet,
    // hence the 50% in the question. No key columns are passed, so the shared name customer is
    // paired without them. The empty answer counts as a refusal.
    EXPECT_EQ(call(join, R"j({"left":"Orders","right":"Customers","joinType":"left_anti"})j"),
        "The user did not confirm the join. Ask what keys or join they want, or drop it.");
    ASSERT_EQ(presenter->asked.size(), 1u);
    EXPECT_EQ(presenter->asked[0].title, "Join Orders with Customers?");
    EXPECT_EQ(presenter->asked[0].subtitle,
        "Orders.\"customer\" = Customers.\"customer\" \u2014 sampled key overlap 50%. Result replaces Orders.");
    EXPECT_EQ(orders->flowDataFrame(), before) << "nothing changed";

    presenter->answer = "Left join";
    // The arguments still ask for left_anti, but the user's choice wins: the reply names a left
    // join.
    EXPECT_EQ(call(join, R"j({"left":"Orders","right":"Customers","joinType":"left_anti"})j"),
        "Replaced Orders in place with the left join of Orders with Customers on \"customer\" = \"customer\". Its history "
        "restarts from this source; one undo restores the previous state.");
    EXPECT_NE(orders->flowDataFrame(), before);
    fixture.document->undoManager().undo();
    EXPECT_EQ(orders->flowDataFrame(), before) << "one undo";
}

TEST_F(CombiningTools, AJoinWithoutAPresenterOrKeysIsRefused)
{
    const auto join = eraseIntelligenceTool(JoinDatasetsTool{.store = store});
    // rfind(text, 0) == 0 is a starts-with test.
    EXPECT_EQ(call(join, R"j({"left":"Orders","right":"Customers"})j").rfind("Error: There is no way to ask the user right now.", 0), 0u);
    // Calls the store directly, past the tool and its question. The join type must match exactly:
    // "left anti" with a space is refused although left_anti is accepted.
    try {
        (void)store->joinDatasets("Orders", "Customers", "customer", "customer", "left anti", std::nullopt);
        ADD_FAILURE();
    } catch (const IntelligenceDataStoreError& error) {
        EXPECT_EQ(error.message(), "\"left anti\" is not a join type. Use inner, left, right, outer, left_anti, right_anti, or outer_exclusive.");
    }
    EXPECT_EQ(JoinDatasetsTool::joinTypeOfAnswer("Full outer join"), "outer");
}

TEST_F(CombiningTools, ACleanUnionAppliesWithoutAskingAsANewDataset)
{
    const auto unite = eraseIntelligenceTool(UnionDatasetsTool{.store = store, .presenter = presenter});
    // Both frames have customer and amount, so both columns find partners. The given
    // newDatasetName adds a fourth dataset beside the three, and the undo takes it away again.
    EXPECT_EQ(call(unite, R"j({"dataset1":"Orders","dataset2":"More","newDatasetName":"All orders"})j"),
        "Created \"All orders\": union of Orders and More over 2 columns. The user can undo this.");
    EXPECT_TRUE(presenter->asked.empty());
    EXPECT_EQ(store->listDatasets().size(), 4u);
    fixture.document->undoManager().undo();
    EXPECT_EQ(store->listDatasets().size(), 3u);
}

TEST_F(CombiningTools, AQueryIsKeptAsASourceOnlyAfterItRan)
{
    const auto apply = eraseIntelligenceTool(ApplyQueryToDatasetTool{.store = store});
    const FlowDataFramePtr before = orders->flowDataFrame();
    // One query per refusal: a second statement, a file-reading function and an unknown column.
    // The text is pasted into the JSON unescaped, so a query added here must not contain double
    // quotes or backslashes.
    for (const char* sql : {"SELECT 1 FROM frame_reference('Orders'); DROP TABLE t", "SELECT * FROM read_text('/etc/passwd')",
             "SELECT nope FROM frame_reference('Orders')"}) {
        EXPECT_EQ(call(apply, std::string(R"j({"dataset":"Orders","sql":")j") + sql + "\"}").rfind("Error: ", 0), 0u) << sql;
        EXPECT_EQ(orders->flowDataFrame(), before) << sql;
    }
    EXPECT_EQ(call(apply, R"j({"dataset":"Orders","sql":"SELECT customer, amount * 2 AS amount FROM frame_reference('Orders')"})j"),
        "Replaced Orders with the query's result (4 rows). Its history restarts from this query; one undo restores the previous state.");
    EXPECT_NE(orders->flowDataFrame(), before);
    fixture.document->undoManager().undo();
    EXPECT_EQ(orders->flowDataFrame(), before);
}

} // namespace
} // namespace vorn
