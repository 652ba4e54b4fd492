// A scripted model working on a real document through the turn loop, on a
// worker thread as the session runs it: it lists, queries, filters, adds a
// column and summarises; each change is one undo, and a hostile value
// changes nothing.

#include "ScriptedIntelligenceClient.h"

#include "VornTrevani/IntelligenceTools/DatasetTools.h"
#include "VornTrevani/IntelligenceTools/DocumentIntelligenceDataStore.h"
#include "VornTrevani/IntelligenceTools/IntelligenceRunner.h"

#include "PipelineTestSupport.h"
#include "VornTrevani/Platform/BackgroundPool.h"

#include <gtest/gtest.h>

#include <thread>

namespace vorn {
namespace {

using test::replyWithCalls;
using test::toolCall;

// Runs a real IntelligenceRunner over a real document, with only the model's replies scripted. A
// test queues its replies on the client first, then starts the run that uses them up.
class AssistantRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        // range stops before 11, so ids run from 1 to 10 and amounts from 1.5 to 15. Lists count
        // from 1, so an odd id picks 'b' and an even one 'a', five of each.
        frame = fixture.addQueryFrame("SELECT unnest(range(1, 11)) AS id, unnest(list_transform(range(1, 11), x -> x * 1.5)) AS amount, "
                                      "unnest(list_transform(range(1, 11), x -> ['a', 'b'][x % 2 + 1])) AS kind",
            "Orders");
        ASSERT_TRUE(test::settleFrame(fixture, *frame));
        fixture.document->undoManager().removeAllActions();
        auto store = std::make_shared<DocumentIntelligenceDataStore>(fixture.document.get());
        toolbox->tools = {eraseIntelligenceTool(ListDatasetsTool{.store = store}), eraseIntelligenceTool(RunQueryTool{.store = store}),
            eraseIntelligenceTool(AddTransformTool{.store = store}), eraseIntelligenceTool(AddCustomColumnTool{.store = store}),
            eraseIntelligenceTool(SummaryTool{})};
        runner = std::make_shared<IntelligenceRunner>(client, toolbox, IntelligenceRunner::Configuration{"You help.", 8});
    }
    void TearDown() override
    {
        test::processEventsFor(300);
        test::waitForComputation(*frame);
        backgroundPool().waitForDone(30000);
        test::drainEvents();
    }

    // Runs the loop off the main thread while this thread keeps processing events: work that a
    // tool posts to the main thread would otherwise never run, and the worker would wait for it
    // forever.
    IntelligenceRunnerOutcome runOnWorker(const std::string& request)
    {
        IntelligenceRunnerOutcome outcome;
        std::atomic<bool> done = false;
        std::thread worker([&] {
            // Written before the flag is set, so the outcome is complete once done reads true.
            outcome = runner->run(request);
            done = true;
        });
        // EXPECT, not ASSERT: the join below has to run even after a failure, because destroying a
        // joinable thread ends the process.
        EXPECT_TRUE(test::processEventsUntil([&] { return done.load(); }, 60000));
        worker.join();
        return outcome;
    }
    size_t steps() const { return frame->flowDataFrame()->transforms().size(); }
    // Counts back from the last message, which is 0; the index must be below the message count. A
    // message without content reads as an empty string.
    std::string toolMessage(size_t indexFromEnd) const
    {
        const auto messages = runner->messages();
        return messages[messages.size() - 1 - indexFromEnd].content.value_or("");
    }

    test::PipelineDocument fixture;
    std::shared_ptr<DataFrame> frame;
    std::shared_ptr<test::ScriptedIntelligenceClient> client = std::make_shared<test::ScriptedIntelligenceClient>();
    std::shared_ptr<IntelligenceToolbox> toolbox = std::make_shared<IntelligenceToolbox>();
    std::shared_ptr<IntelligenceRunner> runner;
};

TEST_F(AssistantRun, ListsQueriesFiltersAndAddsAColumnEachOneUndo)
{
    client->strict = true;
    client->add(replyWithCalls({toolCall("1", "list_datasets"),
        toolCall("2", "run_query", R"j({"sql":"SELECT kind, count(*) AS n FROM frame_reference('Orders') GROUP BY kind ORDER BY kind"})j")}));
    // Amount is id times 1.5, so id 2 gives exactly 3 and fails greater_than; ids 3 to 10 stay,
    // the 8 orders of the summary.
    client->add(replyWithCalls({toolCall("3", "add_transform",
        R"j({"dataset":"Orders","operation":"filter_rows","rules":[{"column":"amount","operator":"greater_than","values":["3"]}]})j")}));
    client->add(replyWithCalls({toolCall("4", "add_custom_column", R"j({"dataset":"Orders","name":"twice","expression":"\"amount\" * 2","outputType":"double"})j")}));
    client->add(replyWithCalls({toolCall("5", "present_summary", R"j({"summary":"Done: 8 orders over 3."})j")}));

    EXPECT_EQ(runOnWorker("Keep the big orders and double them"), IntelligenceRunnerOutcome::finished("Done: 8 orders over 3."));
    const auto requests = client->requests();
    // One request per scripted reply: present_summary ends the run, so no fifth request follows.
    ASSERT_EQ(requests.size(), 4u);
    const auto& afterFirst = requests[1].messages;
    // The two calls of the first turn are answered in order, so the last message is the result of
    // run_query.
    EXPECT_EQ(afterFirst[afterFirst.size() - 1].content, "| kind | n |\n| --- | --- |\n| a | 5 |\n| b | 5 |");
    EXPECT_EQ(requests[2].messages.back().content,
        "Applied filter_rows to Orders: kept rows where \"amount\" greater_than 3. This is a new step in the change history; "
        "the user can undo it.");
    EXPECT_EQ(steps(), 2u);

    fixture.document->undoManager().undo();
    EXPECT_EQ(steps(), 1u) << "the column went with one undo";
    fixture.document->undoManager().undo();
    EXPECT_EQ(steps(), 0u) << "the filter went with one undo";
}

TEST_F(AssistantRun, HostileValuesAndOperationsChangeNothing)
{
    // The j delimiter lets the JSON hold a closing bracket followed by a quote, as after SELECT 1
    // below, which would end a plain raw string.
    client->add(replyWithCalls({toolCall("1", "add_transform",
                                    R"j({"dataset":"Orders","operation":"filter_rows","rules":[{"column":"amount","operator":"greater_than","values":["nan"]}]})j"),
        toolCall("2", "add_transform", R"j({"dataset":"Orders","operation":"Sort_Rows","columns":["id"]})j"),
        toolCall("3", "add_transform", R"j({"dataset":"Orders","operation":"delete_columns","columns":["id","amount","kind"]})j"),
        toolCall("4", "add_transform", R"j({"dataset":"Orders","operation":"rename_column","column":"id","newName":"select"})j"),
        toolCall("5", "add_transform", R"j({"dataset":"Orders","operation":"trim","column":"id"})j"),
        toolCall("6", "add_custom_column", R"j({"dataset":"Orders","name":"x","expression":"(SELECT 1)"})j")}));
    client->add(test::replyWithText("stopping"));
    runOnWorker("break things");
    const auto messages = runner->messages();
    // Three messages precede the six results, which take places 3 to 8 in call order; with fewer
    // than nine the indexing below would run past the end.
    ASSERT_GE(messages.size(), 9u);
    // rfind from position 0 matches only at the very beginning, so this checks how the message
    // starts and leaves the rest free to change.
    EXPECT_EQ(messages[3].content.value_or("").rfind("Error: \"nan\" doesn't parse as DECIMAL", 0), 0u) << *messages[3].content;
    EXPECT_EQ(messages[4].content.value_or("").rfind("Error: \"Sort_Rows\" is not a transform operation.", 0), 0u);
    EXPECT_EQ(messages[5].content.value_or("").rfind("Error: Deleting every column would leave the dataset empty.", 0), 0u);
    EXPECT_EQ(messages[6].content.value_or("").rfind("Error: \"select\" is not a valid column name.", 0), 0u);
    EXPECT_EQ(messages[7].content.value_or("").rfind("Error: trim only works on text columns; \"id\" is BIGINT.", 0), 0u);
    EXPECT_EQ(messages[8].content.value_or("").rfind("Error: The expression is not one expression", 0), 0u) << *messages[8].content;
    EXPECT_EQ(steps(), 0u);
    // The history was empty after SetUp, so anything to undo here would have been left by a
    // refused call.
    EXPECT_FALSE(fixture.document->undoManager().canUndo());
}

TEST_F(AssistantRun, RemovingRowsIsThreeStepsAndOneUndoAndSortingTwiceKeepsOneSort)
{
    client->add(replyWithCalls({toolCall("1", "add_transform",
                                    R"j({"dataset":"Orders","operation":"remove_rows","column":"kind","operator":"equals","values":["a"]})j"),
        toolCall("2", "add_transform", R"j({"dataset":"Orders","operation":"sort_rows","columns":["id"]})j"),
        toolCall("3", "add_transform", R"j({"dataset":"Orders","operation":"sort_rows","columns":["amount"],"descending":true})j")}));
    client->add(test::replyWithText("done"));
    runOnWorker("drop the a orders, biggest first");
    // Removing rows adds three steps and the second sort takes the place of the first, so the
    // total is 3 + 1, not 3 + 2.
    EXPECT_EQ(steps(), 4u) << "flag, filter, cleanup, one sort";
    // Index 0 is the closing "done", so 1 is the result of the last sort.
    EXPECT_NE(toolMessage(1).find("sorted by \"amount\" descending."), std::string::npos) << toolMessage(1);
    // Only one sort step remains, yet each sort is its own undo: the first undo goes back to the
    // earlier sort, the second removes that too.
    fixture.document->undoManager().undo(); // the second sort
    fixture.document->undoManager().undo(); // the first sort
    EXPECT_EQ(steps(), 3u);
    // One undo takes away all three steps of the row removal.
    fixture.document->undoManager().undo();
    EXPECT_EQ(steps(), 0u);
}

} // namespace
} // namespace vorn
