// The turn loop's outcomes over a scripted model: turn limits, nudges, the
// calls of one reply, the bound on calls per reply, Stop in the middle of a
// batch, and the one retry after "prompt too long".

#include "ScriptedIntelligenceClient.h"

#include "VornTrevani/IntelligenceTools/IntelligenceRunner.h"

#include <VornTrevani/TestSupport/TestSupport.h>

#include <gtest/gtest.h>

#include <atomic>

namespace vorn {
namespace {

using test::replyWithCalls;
using test::replyWithText;
using test::ScriptedIntelligenceClient;
using test::toolCall;

// The counter sits behind a shared pointer for two reasons: run is const yet must count, and a
// copy of the tool given to the toolbox must count into the same number that the fixture's
// counting member reads.
struct CountingTool {
    std::string name = "count";
    std::string summary = "Counts its calls.";
    IntelligenceToolEffects effects = IntelligenceToolEffects::readOnly;
    bool endsRun = false;
    std::shared_ptr<std::atomic<int>> calls = std::make_shared<std::atomic<int>>(0);
    // Runs inside each call when set, which lets a test act in the middle of a batch. Set it
    // before makeRunner, which hands the tool to the toolbox.
    std::function<void()> during;

    struct Arguments {
        static Arguments decode(const IntelligenceArguments&) { return {}; }
    };
    static IntelligenceToolSchema schema() { return {}; }
    IntelligenceToolOutput run(const Arguments&, const IntelligenceToolContext& context) const
    {
        // The count goes up before the hook runs, so a hook that reads 2 is inside the second
        // call.
        const int n = ++*calls;
        if (during)
            during();
        // Comes after the hook so that a Stop made by the hook takes effect in this very call,
        // which then does not return its "call 2" text.
        context.checkCancelled();
        return IntelligenceToolOutput::text("call " + std::to_string(n));
    }
};

// The ending tool of these tests: its output text becomes the text of the finished outcome, so
// {"summary":"All done"} ends the run with finished("All done").
struct SummaryTool {
    std::string name = "present_summary";
    std::string summary = "Ends.";
    IntelligenceToolEffects effects = IntelligenceToolEffects::readOnly;
    bool endsRun = true;
    struct Arguments {
        std::string text;
        static Arguments decode(const IntelligenceArguments& json) { return {json.requiredString("summary")}; }
    };
    static IntelligenceToolSchema schema() { return {{{"summary", IntelligenceToolSchema::Kind::string(), "s", true}}}; }
    IntelligenceToolOutput run(const Arguments& arguments, const IntelligenceToolContext&) const
    {
        return IntelligenceToolOutput::text(arguments.text);
    }
};

// Writes each notice as a short string, so a test can compare the order of the whole run with one
// vector. Tests call drainEvents before they read the notices, since these are delivered through
// the event loop.
struct Recorder final : IntelligenceRunnerDelegate {
    std::vector<std::string> notices;
    std::optional<IntelligenceRunnerOutcome> outcome;
    void runnerWillStartTurn() override { notices.push_back("turn"); }
    void runnerWillRunToolCalls(const std::vector<IntelligenceToolCall>& calls) override
    {
        notices.push_back("calls " + std::to_string(calls.size()));
    }
    void runnerWillRunToolCall(const IntelligenceToolCall& call) override { notices.push_back("call " + call.id); }
    void runnerDidRunTool(const std::string& name, const IntelligenceToolCallResult&) override { notices.push_back("ran " + name); }
    void runnerDidFinish(const IntelligenceRunnerOutcome& value) override
    {
        notices.push_back("finish");
        outcome = value;
    }
};

class Runner : public ::testing::Test {
protected:
    // Fills the shared toolbox and attaches the recorder. Anything a test changes in counting has
    // to be set before this call, while replies can still be added to the client afterwards.
    std::shared_ptr<IntelligenceRunner> makeRunner(IntelligenceRunner::Configuration configuration = {})
    {
        // A test that passes no configuration still gets a system message, which the message
        // counts and indexes below rely on.
        if (configuration.systemText.empty())
            configuration.systemText = "system";
        toolbox->tools = {eraseIntelligenceTool(counting), eraseIntelligenceTool(SummaryTool{})};
        auto runner = std::make_shared<IntelligenceRunner>(client, toolbox, configuration);
        runner->setDelegate(recorder);
        return runner;
    }

    std::shared_ptr<ScriptedIntelligenceClient> client = std::make_shared<ScriptedIntelligenceClient>();
    std::shared_ptr<IntelligenceToolbox> toolbox = std::make_shared<IntelligenceToolbox>();
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    CountingTool counting;
};

TEST_F(Runner, ZeroTurnsSendsNothingAndReportsTheLimit)
{
    auto runner = makeRunner({"system", 0});
    EXPECT_EQ(runner->run("hello").kind, IntelligenceRunnerOutcome::Kind::turnLimitReached);
    EXPECT_TRUE(client->requests().empty());
    // The system and user messages enter the history even though no turn is allowed to send them.
    ASSERT_EQ(runner->messages().size(), 2u);
    test::drainEvents();
    // There is no "turn" notice, only the finish: the limit is checked before a turn is announced.
    EXPECT_EQ(recorder->notices, std::vector<std::string>{"finish"});
}

TEST_F(Runner, AClientThatIsNotReadyFailsWithoutTouchingTheHistory)
{
    client->ready = false;
    auto runner = makeRunner();
    const auto outcome = runner->run("hello");
    ASSERT_EQ(outcome.kind, IntelligenceRunnerOutcome::Kind::failed);
    EXPECT_EQ(outcome.error->kind(), IntelligenceError::Kind::serviceNotReady);
    // Readiness is checked before the user's text is added, so running the same text again later
    // does not leave it in the history twice.
    EXPECT_TRUE(runner->messages().empty());
}

TEST_F(Runner, NudgesTwiceThenTakesTheModelsText)
{
    IntelligenceRunner::Configuration configuration{"system", 5};
    // With this set, plain text does not end the run at once. The first two text replies are each
    // answered with a nudge, and the third is taken as the result; the limit of 5 turns leaves
    // room for all three.
    configuration.requiresEndingTool = true;
    auto runner = makeRunner(configuration);
    client->add(replyWithText("thinking"));
    client->add(replyWithText("still thinking"));
    client->add(replyWithText("done"));
    EXPECT_EQ(runner->run("go"), IntelligenceRunnerOutcome::finished("done"));
    const auto requests = client->requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[1].messages.back().content, IntelligenceRunner::noToolCallNudge);
    EXPECT_EQ(requests[2].messages.back().content, IntelligenceRunner::noToolCallNudge);
}

// A reply cut off by the length limit is nudged even though no ending tool is required. The first
// and third replies use up the two nudges, and the tool turn between them does not reset the
// count, so "end" is accepted although it is cut off as well.
TEST_F(Runner, ALengthLimitGetsTheCutOffNudgeAndNudgesCountOverTheRun)
{
    auto runner = makeRunner({"system", 10});
    client->add(replyWithText("half", IntelligenceFinishReason::lengthLimit()));
    client->add(replyWithCalls({toolCall("a", "count")}));
    client->add(replyWithText("half again", IntelligenceFinishReason::lengthLimit()));
    client->add(replyWithText("end", IntelligenceFinishReason::lengthLimit()));
    EXPECT_EQ(runner->run("go"), IntelligenceRunnerOutcome::finished("end"));
    EXPECT_EQ(client->requests()[1].messages.back().content, IntelligenceRunner::cutOffNudge);
    EXPECT_EQ(client->requests().size(), 4u);
}

TEST_F(Runner, OneTurnOfToolsReachesTheLimit)
{
    auto runner = makeRunner({"system", 1});
    client->add(replyWithCalls({toolCall("a", "count")}));
    EXPECT_EQ(runner->run("go").kind, IntelligenceRunnerOutcome::Kind::turnLimitReached);
    // The call runs although no turn is left in which the model could read its result.
    EXPECT_EQ(*counting.calls, 1);
}

TEST_F(Runner, EveryCallOfAReplyRunsAlsoAfterOneEndsTheRun)
{
    auto runner = makeRunner();
    // The ending call stands first on purpose: the second must still run and be answered, so that
    // no call id in the history lacks its tool message.
    client->add(replyWithCalls({toolCall("a", "present_summary", R"({"summary":"All done"})"), toolCall("b", "count")}));
    EXPECT_EQ(runner->run("go"), IntelligenceRunnerOutcome::finished("All done"));
    EXPECT_EQ(*counting.calls, 1);
    const auto messages = runner->messages();
    ASSERT_EQ(messages.size(), 5u); // system, user, assistant, two tool messages
    EXPECT_EQ(messages[3].toolCallId, "a");
    EXPECT_EQ(messages[4].toolCallId, "b");
    test::drainEvents();
    // The batch is announced once with its size, then each call gives a notice before and after it
    // runs. The finish comes last, not straight after the call that ends the run.
    EXPECT_EQ(recorder->notices,
        (std::vector<std::string>{"turn", "calls 2", "call a", "ran present_summary", "call b", "ran count", "finish"}));
}

TEST_F(Runner, ASecondRunSendsTheWholeHistoryWithoutASecondSystemMessage)
{
    auto runner = makeRunner();
    client->add(replyWithText("one"));
    client->add(replyWithText("two"));
    runner->run("first");
    runner->run("second");
    const auto messages = client->requests()[1].messages;
    // System, "first", "one" and "second": the runner keeps its history between runs and adds the
    // system message only once.
    ASSERT_EQ(messages.size(), 4u);
    EXPECT_EQ(messages[0].role, IntelligenceRole::system());
    EXPECT_EQ(messages[3].content, "second");
}

TEST_F(Runner, RunsAtMostEightCallsOfOneReplyAndAnswersTheRest)
{
    auto runner = makeRunner({"system", 2});
    std::vector<IntelligenceToolCall> calls;
    for (int i = 0; i < 500; ++i)
        calls.push_back(toolCall("c" + std::to_string(i), "count"));
    client->add(replyWithCalls(calls));
    // From here the scripted client also checks the history it is sent, so the second request
    // passes only if all 500 calls have an answer.
    client->strict = true;
    client->add(replyWithText("ok"));
    EXPECT_EQ(runner->run("go"), IntelligenceRunnerOutcome::finished("ok"));
    EXPECT_EQ(*counting.calls, 8);
    const auto messages = runner->messages();
    // System, user and assistant make 3, then come 500 tool messages and the final text.
    EXPECT_EQ(messages.size(), 3u + 500u + 1u);
    // Index 3 is the answer to the first call, so 3 + 8 is the ninth, the first one past the
    // bound.
    EXPECT_NE(messages[3 + 8].content->find("Error: not run"), std::string::npos);
}

TEST_F(Runner, AStopBeforeTheWorkerStartsEndsThatRunAndNoOther)
{
    auto runner = makeRunner();
    // Stop between scheduling and the worker's start: the run it was aimed
    // at ends without asking the model.
    uint64_t ticket = runner->prepareRun();
    // The ticket is already open here, so the Stop is remembered for it although run has not been
    // called yet.
    runner->cancel();
    EXPECT_EQ(runner->run("go", ticket).kind, IntelligenceRunnerOutcome::Kind::cancelled);
    EXPECT_TRUE(client->requests().empty());

    // A Stop while no run is open is aimed at nothing: the next run runs.
    runner->cancel();
    client->add(replyWithText("second"));
    ticket = runner->prepareRun();
    EXPECT_EQ(runner->run("again", ticket), IntelligenceRunnerOutcome::finished("second"));

    // A ticket overtaken by a newer one never runs.
    const uint64_t stale = runner->prepareRun();
    const uint64_t fresh = runner->prepareRun();
    // The refused stale ticket must not use up the newer one, which still runs below.
    EXPECT_EQ(runner->run("stale", stale).kind, IntelligenceRunnerOutcome::Kind::cancelled);
    client->add(replyWithText("third"));
    EXPECT_EQ(runner->run("fresh", fresh), IntelligenceRunnerOutcome::finished("third"));
    // Only "second" and "third" reached the model; the cancelled run and the stale one sent
    // nothing.
    EXPECT_EQ(client->requests().size(), 2u);
}

TEST_F(Runner, StopInTheMiddleOfABatchAnswersEveryCallSoAStrictEndpointAcceptsTheHistory)
{
    // Declared empty first because the hook captures it by reference, and the hook must be in
    // place before makeRunner hands over the tool. It is filled by the time a call runs.
    std::shared_ptr<IntelligenceRunner> runner;
    counting.during = [&] {
        if (*counting.calls == 2)
            runner->cancel();
    };
    runner = makeRunner();
    client->add(replyWithCalls({toolCall("a", "count"), toolCall("b", "count"), toolCall("c", "count")}));
    EXPECT_EQ(runner->run("go").kind, IntelligenceRunnerOutcome::Kind::cancelled);
    // The Stop falls within call b, so c never starts, yet both get a tool message below.
    EXPECT_EQ(*counting.calls, 2);
    const auto messages = runner->messages();
    ASSERT_EQ(messages.size(), 6u);
    EXPECT_EQ(messages[4].toolCallId, "b");
    EXPECT_NE(messages[4].content->find("cancelled"), std::string::npos);
    EXPECT_EQ(messages[5].toolCallId, "c");

    // Turned on only now, so that the next run's request, which carries the cancelled batch, is
    // the one checked.
    client->strict = true;
    client->add(replyWithText("after"));
    EXPECT_EQ(runner->run("again"), IntelligenceRunnerOutcome::finished("after"));
}

TEST_F(Runner, APromptTooLongShortensTheOldestResultsOnceAndAsksAgain)
{
    auto runner = makeRunner({"system", 6});
    client->add(replyWithCalls({toolCall("a", "count"), toolCall("b", "count")}));
    client->add(IntelligenceError::generationFailed("promptTooLong: 9000 tokens"));
    client->add(replyWithText("fits now"));
    EXPECT_EQ(runner->run("go"), IntelligenceRunnerOutcome::finished("fits now"));
    const auto last = client->requests().back().messages;
    // Indexes 3 and 4 hold the results of a and b. Only the older one is replaced by the
    // placeholder, and its message stays in place, so call a is still answered.
    EXPECT_EQ(last[3].content, IntelligenceRunner::shortenedResult);
    EXPECT_EQ(last[4].content, "call 2") << "the newest result is kept";

    client->add(IntelligenceError::generationFailed("promptTooLong"));
    // The first error uses up the run's one retry, and this second one ends the run as failed.
    client->add(IntelligenceError::generationFailed("promptTooLong"));
    EXPECT_EQ(runner->run("more").kind, IntelligenceRunnerOutcome::Kind::failed) << "only one retry per run";
}

TEST_F(Runner, ClientErrorsBecomeOutcomes)
{
    EXPECT_EQ(IntelligenceRunner::outcomeForClientError(IntelligenceError::of(IntelligenceError::Kind::cancelled), false).kind,
        IntelligenceRunnerOutcome::Kind::cancelled);
    // The second argument says whether the run was cancelled. When it is true, even an ordinary
    // failure counts as cancelled, so a request broken off by Stop is not shown as an error.
    EXPECT_EQ(IntelligenceRunner::outcomeForClientError(IntelligenceError::generationFailed("x"), true).kind,
        IntelligenceRunnerOutcome::Kind::cancelled);
    EXPECT_EQ(IntelligenceRunner::outcomeForClientError(IntelligenceError::generationFailed("x"), false).kind,
        IntelligenceRunnerOutcome::Kind::failed);
}

TEST_F(Runner, AnEmptyToolboxSendsNeitherToolsNorToolChoice)
{
    // Built directly, since makeRunner would fill the toolbox.
    IntelligenceRunner runner(client, std::make_shared<IntelligenceToolbox>(), {});
    EXPECT_FALSE(runner.makeRequest().tools.has_value());
    EXPECT_FALSE(runner.makeRequest().toolChoice.has_value());
    auto full = makeRunner();
    EXPECT_EQ(full->makeRequest().toolChoice, "auto");
}

} // namespace
} // namespace vorn
