// Which card each tool call gets and what it says (dataset from the
// arguments, a frame's id turned into its name, the reason as the title),
// and how the runner's notices move cards: batches shown together, a
// failed step retried in place with its attempt count, counts on the list
// card, and open cards skipped when the run is cancelled.

#include "SessionTestSupport.h"

namespace vorn {
namespace {

using test::FakeHistoryCard;
using test::FakeListCard;
using test::FakeQueryCard;
using test::FakeStepCard;
using test::toolCall;

// Calls the runner's notices on the session by hand, in the order a run would send them, so card
// changes are checked without a model or a real tool.
class ToolSteps : public test::SessionTest {
protected:
    void SetUp() override
    {
        test::SessionTest::SetUp();
        makeSession();
    }
    static IntelligenceToolCallResult success(const IntelligenceToolCall& call, IntelligenceToolOutput output = IntelligenceToolOutput::text("ok"))
    {
        IntelligenceToolCallResult result;
        // The model text is read here, before the output is moved into the result on the next
        // line.
        result.message = {IntelligenceRole::tool(), output.modelText(), std::nullopt, call.id};
        result.output = std::move(output);
        return result;
    }
    static IntelligenceToolCallResult failure(const IntelligenceToolCall& call)
    {
        return IntelligenceToolCallResult::failure(call, "Error: no column \"kinds\".");
    }
    FakeStepCard* card(const std::string& name, const std::string& arguments)
    {
        // Null when the tool gets no card, and also when the card is of another kind, so unsure
        // callers check it first.
        return dynamic_cast<FakeStepCard*>(session->makeToolCard(name, arguments));
    }
};

TEST_F(ToolSteps, EachCallsCardNamesItsDatasetAndReason)
{
    const QString documentName = fixture.document->displayName();
    // The lower-case form goes into two cases and the form from frameId() into two others. All
    // four must find the frame, so ids match whatever their case.
    QString lowerId = QString::fromStdString(frameId()).toLower();
    struct Case {
        std::string arguments;
        QString dataset;
        QString title;
    };
    // The dataset comes from the arguments when it is a string, then from a frame reference in the
    // SQL, and last from the document's name. "Sales" matches no frame and is shown as written,
    // while the number 5 is passed over and the SQL decides. Text that isn't JSON and an array
    // both end at the document's name. A reason is trimmed, and a blank one gives the default
    // title. The J delimiter is needed because the text itself contains a parenthesis followed by
    // a quote.
    const std::vector<Case> cases = {
        {R"({"dataset": "Sales", "reason": "  Totals by region \n"})", "Sales", "Totals by region"},
        {R"({"dataset": ")" + lowerId.toStdString() + R"("})", "Orders", "Running a query\u2026"},
        {R"({"datasetId": ")" + frameId() + R"("})", "Orders", "Running a query\u2026"},
        {R"({"sql": "SELECT * FROM frame_reference(')" + lowerId.toStdString() + R"J(')"})J", "Orders", "Running a query\u2026"},
        {R"({"dataset": 5, "sql": "SELECT * FROM frame_reference(')" + frameId() + R"J(')", "reason": "  "})J", "Orders", "Running a query\u2026"},
        {R"({"sql": "SELECT 1"})", documentName, "Running a query\u2026"},
        {R"(not json {)", documentName, "Running a query\u2026"},
        {R"(["dataset", "Sales"])", documentName, "Running a query\u2026"},
    };
    for (const Case& c : cases) {
        FakeStepCard* made = card("run_query", c.arguments);
        ASSERT_NE(dynamic_cast<FakeQueryCard*>(made), nullptr) << c.arguments;
        EXPECT_EQ(made->dataset, c.dataset) << c.arguments;
        EXPECT_EQ(made->title, c.title) << c.arguments;
        EXPECT_EQ(made->badge.symbol, "rectangle.and.text.magnifyingglass");
    }
    EXPECT_EQ(card("delete_transform", "{}")->title, "Deleting a change\u2026");
    EXPECT_EQ(card("get_value_counts", "{}")->badge.symbol, "chart.bar.yaxis");
    EXPECT_EQ(card("set_chart_encoding", "{}")->title, "Edit Chart");

    auto* history = dynamic_cast<FakeHistoryCard*>(card("get_dataset_history", R"({"dataset": ")" + frameId() + R"("})"));
    ASSERT_NE(history, nullptr);
    EXPECT_EQ(history->dataset, "Orders");
    // With no dataset given, the history card stays empty and does not fall back to the document's
    // name as the query cards do.
    EXPECT_EQ(dynamic_cast<FakeHistoryCard*>(card("get_dataset_history", "{}"))->dataset, "");
    EXPECT_NE(dynamic_cast<FakeListCard*>(card("list_datasets", "{}")), nullptr);
    // These names yield no step card. "List_Datasets" is among them because tool names are matched
    // with their case.
    for (const char* none : {"ask_user", "request_column_description", "present_summary", "shrug", "List_Datasets", "unknown"})
        EXPECT_EQ(session->makeToolCard(none, "{}"), nullptr) << none;
}

TEST_F(ToolSteps, AFailedStepIsRetriedInPlaceCountingItsAttempts)
{
    // Builds calls to one tool that differ in id and reason, so a repeat is recognised by the
    // tool's name and not by equal calls.
    const auto counts = [](const std::string& id, const std::string& reason) {
        return toolCall(id, "get_value_counts", R"({"reason": ")" + reason + R"("})");
    };
    session->runnerWillRunToolCall(counts("1", "Checking kinds"));
    ASSERT_EQ(panel.stack.size(), 1u);
    auto* first = dynamic_cast<FakeQueryCard*>(panel.stack[0]);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->title, "Checking kinds");
    session->runnerDidRunTool("get_value_counts", failure(counts("1", "")));
    // The card receives the tool's own error text, not just the fact that it failed.
    EXPECT_EQ(first->lastTrouble, ToolRunTrouble::other("Error: no column \"kinds\"."));

    // The same tool directly after its failure counts as a retry: the existing card is used again
    // and no second one is pushed.
    session->runnerWillRunToolCall(counts("2", "Checking kind"));
    session->runnerDidRunTool("get_value_counts", failure(counts("2", "")));
    session->runnerWillRunToolCall(counts("3", ""));
    EXPECT_EQ(first->lastTrouble, ToolRunTrouble::failure());
    session->runnerDidRunTool("get_value_counts", success(counts("3", "")));
    EXPECT_EQ(panel.stack.size(), 1u);
    // Three calls with two failures give "retrying 1" and "retrying 2", each placed before the
    // "running" entry of its new attempt. The text after "running:" is the reason of that call,
    // empty for the first since its title was set when the card was made.
    EXPECT_EQ(first->calls, (std::vector<std::string>{"running:", "failed", "retrying 1", "running:Checking kind", "failed", "retrying 2",
                                "running:", "succeeded"}));
    // Success ends the chain, so the next call to this tool starts with a new card.
    EXPECT_EQ(session->activeRetryAttempts(), 0);

    // Another tool in between: the failed card stays failed and the count resets.
    session->runnerWillRunToolCall(counts("4", ""));
    session->runnerDidRunTool("get_value_counts", failure(counts("4", "")));
    // A different tool breaks the chain even though the call before it failed.
    session->runnerWillRunToolCall(toolCall("5", "run_query", "{}"));
    // The three cards are the one that succeeded after its retries, the one for call 4 and the one
    // for run_query.
    ASSERT_EQ(panel.stack.size(), 3u);
    EXPECT_EQ(dynamic_cast<FakeQueryCard*>(panel.stack[1])->calls, (std::vector<std::string>{"running:", "failed"}));
    session->runnerDidRunTool("run_query", failure(toolCall("5", "run_query")));
    session->runnerWillRunToolCall(counts("6", ""));
    // Call 6 repeats the tool of call 4, but run_query ran in between, so it gets a fourth card
    // and counts as a first attempt.
    EXPECT_EQ(panel.stack.size(), 4u);
    EXPECT_EQ(session->activeRetryAttempts(), 0);
}

TEST_F(ToolSteps, ATurnsCallsShowTogetherAndRunInTurnWithTheirCounts)
{
    const auto list = toolCall("a", "list_datasets");
    const auto query = toolCall("b", "run_query", R"({"reason": "Counting"})");
    // ask_user stands in the middle on purpose: it has no step card, so the batch holds two cards
    // for three calls and the query card moves up to index 1.
    session->runnerWillRunToolCalls({list, toolCall("c", "ask_user"), query});
    ASSERT_EQ(panel.pushes.size(), 1u);
    ASSERT_EQ(panel.pushes[0].size(), 2u);
    auto* listCard = dynamic_cast<FakeListCard*>(panel.pushes[0][0]);
    auto* queryCard = dynamic_cast<FakeQueryCard*>(panel.pushes[0][1]);
    ASSERT_TRUE(listCard && queryCard);
    // Being shown is not being started: the cards have received no state until their own call
    // begins.
    EXPECT_TRUE(listCard->calls.empty());
    EXPECT_TRUE(queryCard->calls.empty());

    session->runnerWillRunToolCall(list);
    IntelligenceTable table;
    // Seven rows and no total, so the count falls back to the number of rows carried.
    table.rows.assign(7, {"x"});
    session->runnerDidRunTool("list_datasets", success(list, IntelligenceToolOutput::table(table)));
    EXPECT_EQ(listCard->count, 7);
    EXPECT_EQ(listCard->calls, (std::vector<std::string>{"running:", "succeeded"}));
    session->runnerWillRunToolCall(toolCall("c", "ask_user"));
    // The call without a card must not touch the waiting query card, which still has "running:" as
    // its sole entry after its own start.
    session->runnerDidRunTool("ask_user", success(toolCall("c", "ask_user")));
    session->runnerWillRunToolCall(query);
    EXPECT_EQ(queryCard->calls, (std::vector<std::string>{"running:"}));
    EXPECT_EQ(queryCard->title, "Counting");
    // Starting the calls used the cards already shown and pushed no others.
    EXPECT_EQ(panel.pushes.size(), 1u);

    // One call alone is not a batch.
    session->runnerWillRunToolCalls({toolCall("d", "run_query")});
    // The notice for a single call pushes nothing.
    EXPECT_EQ(panel.pushes.size(), 1u);

    // A total row count wins over the rows carried.
    const auto history = toolCall("e", "get_dataset_history");
    session->runnerWillRunToolCall(history);
    // The table still carries 7 rows, so a count of 12 can come from the total alone.
    table.totalRowCount = 12;
    session->runnerDidRunTool("get_dataset_history", success(history, IntelligenceToolOutput::table(table)));
    EXPECT_EQ(panel.last<FakeHistoryCard>()->count, 12);
}

TEST_F(ToolSteps, ACancelledRunSkipsEveryOpenCardAndShowsNoSummary)
{
    session->runnerWillRunToolCalls({toolCall("a", "run_query"), toolCall("b", "add_transform")});
    // One card is running and the other still waiting when the run is cancelled, so both states
    // are covered.
    session->runnerWillRunToolCall(toolCall("a", "run_query"));
    session->runnerDidFinish(IntelligenceRunnerOutcome::cancelled());
    for (IntelligenceCard* shown : panel.stack) {
        auto* step = dynamic_cast<FakeStepCard*>(shown);
        ASSERT_NE(step, nullptr);
        // The waiting card is skipped as well, though its call never began. Otherwise it would
        // stay open after the run.
        EXPECT_EQ(step->calls.back(), "skipped");
        EXPECT_EQ(step->lastTrouble, ToolRunTrouble::cancelled());
    }
    EXPECT_EQ(panel.last<test::FakeSummaryCard>(), nullptr);
    // A cancelled run still announces its end, which listeners such as the toolbar indicator
    // depend on.
    EXPECT_TRUE(announced("finished"));
}

TEST(ToolRunTroubles, OtherCompareByMessageAndNeverEqualsAPlainFailure)
{
    EXPECT_EQ(ToolRunTrouble::other("a"), ToolRunTrouble::other("a"));
    EXPECT_NE(ToolRunTrouble::other("a"), ToolRunTrouble::other("b"));
    // Even with an empty message the two stay distinct, so the kind is compared along with the
    // text.
    EXPECT_NE(ToolRunTrouble::other({}), ToolRunTrouble::failure());
    EXPECT_EQ(ToolRunTrouble::cancelled(), ToolRunTrouble::cancelled());
    EXPECT_NE(ToolRunTrouble::network(), ToolRunTrouble::timedOut());
}

} // namespace
} // namespace vorn
