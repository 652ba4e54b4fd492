// Whole runs of the session over a real document with a scripted model:
// a run that lists, queries, asks and summarises; an error and Try Again;
// Stop while the run waits on the model or on the user; a prompt during a
// run; the quick filter writing the user's query as one undo; the outcomes
// per profile; when the runner is rebuilt; holds on recomputation; and the
// description request saving what the user typed.

#include "SessionTestSupport.h"

#include "VornCore/Foundation/Json.h"
#include <VornTrevani/Dictionary/FrameDictionary.h>
#include <VornTrevani/Tabs/DocumentTabBarManager.h>

#include <atomic>
#include <thread>

namespace vorn {
namespace {

using test::FakeDescriptionCard;
using test::FakeErrorCard;
using test::FakeListCard;
using test::FakeQueryCard;
using test::FakeQuestionCard;
using test::FakeSummaryCard;
using test::replyWithCalls;
using test::replyWithText;
using test::toolCall;

using Kind = IntelligenceRunnerOutcome::Kind;

// A model that thinks until the run is stopped.
class ThinkingClient final : public IntelligenceClient {
public:
    bool isReady() const override { return true; }
    IntelligenceStatus warmup(const IntelligenceStop&) override { return IntelligenceDone{}; }
    IntelligenceStatus prefill(const IntelligenceRequest&, const IntelligenceStop&) override { return IntelligenceDone{}; }
    // Blocks the calling thread and looks at the stop flag about every 5 ms, so it returns only
    // after a Stop, with a cancelled error and never a reply.
    IntelligenceResult<IntelligenceResponse> generate(const IntelligenceRequest&, const IntelligenceStop& stop) override
    {
        started = true;
        while (!stop->load())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return IntelligenceError::of(IntelligenceError::Kind::cancelled);
    }
    // Set on the thread that runs generate() and polled from the test's thread, hence atomic. Once
    // it is true, the run is known to be waiting on the model.
    std::atomic<bool> started = false;
};

// Finds what a tool call gave back to the model, by its call id, in the messages of a later
// request. A missing message and one without content both come back empty, so a test that expects
// text fails on either.
std::string toolMessage(const IntelligenceRequest& request, const std::string& callId)
{
    for (const IntelligenceMessage& message : request.messages)
        if (message.role == IntelligenceRole::tool() && message.toolCallId == callId)
            return message.content.value_or("");
    return {};
}

class AgentSessionRun : public test::SessionTest {
protected:
    void SetUp() override
    {
        test::SessionTest::SetUp();
        makeSession();
    }
    // Pumps events for up to 30 seconds, because the card is only made once the run has reached
    // its ask_user call. Returns null after a timeout, as EXPECT_TRUE does not stop the test;
    // callers check for that.
    FakeQuestionCard* waitForQuestion()
    {
        EXPECT_TRUE(test::processEventsUntil([&] { return panel.last<FakeQuestionCard>() != nullptr; }, 30000));
        return panel.last<FakeQuestionCard>();
    }
    // The text goes into the JSON as it stands, so it must not hold quotes, backslashes or line
    // breaks.
    void summaryReply(const std::string& id, const std::string& text)
    {
        client->add(replyWithCalls({toolCall(id, "present_summary", R"({"summary": ")" + text + R"("})")}));
    }
};

TEST_F(AgentSessionRun, ARunListsQueriesAsksAndSummarises)
{
    client->add(replyWithCalls({toolCall("l", "list_datasets")}));
    // The raw string needs J in its delimiter because the SQL ends in a bracket followed by a
    // quote, which would close a plain raw string early.
    client->add(replyWithCalls({toolCall("q", "run_query",
        R"J({"sql": "SELECT count(*) AS n FROM frame_reference('Orders')", "reason": "Counting orders"})J")}));
    client->add(replyWithCalls({toolCall("a", "ask_user", R"({"title": "Which kind?", "options": ["a", "b"], "allowMultiple": true})")}));
    summaryReply("s", "There are **10** orders.");
    ASSERT_EQ(session->submit("How many orders?", IntelligenceTaskRoute::genericQuestion, context()),
        IntelligenceAgentSession::SubmitResult::started);
    EXPECT_TRUE(session->runIsActive());

    FakeQuestionCard* question = waitForQuestion();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->content.title, "Which kind?");
    EXPECT_EQ(question->content.options, QStringList({"a", "b"}));
    EXPECT_EQ(question->content.allowsMultiple, true);
    EXPECT_TRUE(announced("attention question"));
    EXPECT_TRUE(session->hasPendingQuestion());
    // Picks both options and adds free text with spaces and a line break around it. The answer
    // joins all three with commas and trims the free text, giving a, b, only paid ones.
    question->selected = {"a", "b"};
    question->freeText = "  only paid ones \n";
    question->onSubmit();
    EXPECT_TRUE(question->busy);
    question->onSubmit(); // a second press answers nothing more
    ASSERT_TRUE(waitForRun());

    auto* list = panel.last<FakeListCard>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count, 1);
    EXPECT_EQ(list->calls.back(), "succeeded");
    auto* query = panel.last<FakeQueryCard>();
    ASSERT_NE(query, nullptr);
    EXPECT_EQ(query->title, "Counting orders");
    EXPECT_EQ(query->dataset, "Orders");
    EXPECT_EQ(query->calls.back(), "succeeded");
    auto* summary = panel.last<FakeSummaryCard>();
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->title, "Summary");
    EXPECT_EQ(summary->markdown, "There are **10** orders.");
    EXPECT_FALSE(question->busy); // the next card retired it
    // The last request is the one the summary answered, so it already carries the result of the
    // ask_user call.
    EXPECT_EQ(toolMessage(client->requests().back(), "a"), "a, b, only paid ones");
    EXPECT_FALSE(session->runIsActive());
    EXPECT_TRUE(announced("attention summary"));
    EXPECT_TRUE(announced("finished"));
    EXPECT_TRUE(panel.saw("processing"));
    EXPECT_TRUE(panel.saw("end processing"));

    summary->onContinue();
    summary->onDone();
    EXPECT_TRUE(panel.saw("input"));
    EXPECT_TRUE(panel.saw("dismiss"));
}

TEST_F(AgentSessionRun, AnErrorShowsItsCardAndTryAgainRepeatsThePrompt)
{
    client->add(IntelligenceError::generationFailed("the model fell over"));
    session->submit("Count them", std::nullopt, context(false));
    ASSERT_TRUE(waitForRun());
    auto* error = panel.last<FakeErrorCard>();
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->title, "Error");
    EXPECT_FALSE(error->message.isEmpty());
    EXPECT_TRUE(panel.saw("shake"));
    EXPECT_TRUE(announced("attention error"));

    summaryReply("s", "Done.");
    error->onRetry();
    EXPECT_TRUE(error->busy);
    // Waits for both conditions, since an inactive session alone could also be the moment before
    // the retry has started.
    ASSERT_TRUE(test::processEventsUntil([&] { return session->runIsActive() == false && panel.last<FakeSummaryCard>(); }, 30000));
    ASSERT_TRUE(waitForRun());
    EXPECT_FALSE(error->busy);
    EXPECT_EQ(panel.last<FakeSummaryCard>()->markdown, "Done.");
    // The same prompt, continuing the conversation.
    const auto requests = client->requests();
    // One request per run: the failed one and its repeat. The prompt is still the last message in
    // the second, so the failure left nothing behind it.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].messages.back().content, "Count them");
}

// A model that is not there (yet): every run fails before anything is sent.
class NotReadyClient final : public IntelligenceClient {
public:
    bool isReady() const override { return false; }
    IntelligenceStatus warmup(const IntelligenceStop&) override { return IntelligenceDone{}; }
    IntelligenceStatus prefill(const IntelligenceRequest&, const IntelligenceStop&) override { return IntelligenceDone{}; }
    IntelligenceResult<IntelligenceResponse> generate(const IntelligenceRequest&, const IntelligenceStop&) override
    {
        return IntelligenceError::of(IntelligenceError::Kind::serviceNotReady);
    }
};

// Try Again after the user set up what the run lacked (another route, an
// endpoint) asks the client the provider gives now, not the one the failed
// run had, and the conversation goes on.
TEST_F(AgentSessionRun, TryAgainTakesTheClientOfTheRouteAsItIsNow)
{
    std::shared_ptr<IntelligenceClient> current = std::make_shared<NotReadyClient>();
    IntelligenceAgentSession::Options options;
    // Captures the variable and not its present value, so assigning to current later changes what
    // the session gets the next time it asks for a client.
    options.makeClient = [&current] { return current; };
    session = IntelligenceAgentSession::create(&panel, fixture.document.get(), options);
    session->submit("Count them", std::nullopt, context(false));
    ASSERT_TRUE(waitForRun());
    auto* error = panel.last<FakeErrorCard>();
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->message, QStringLiteral("The intelligence service is not ready yet."));

    current = client;
    summaryReply("s", "Done.");
    error->onRetry();
    ASSERT_TRUE(test::processEventsUntil([&] { return !session->runIsActive() && panel.last<FakeSummaryCard>(); }, 30000));
    EXPECT_EQ(panel.last<FakeSummaryCard>()->markdown, "Done.");
    // The failed run went to the other client, so this one has seen a single request, and its last
    // message is the prompt of that failed run.
    ASSERT_EQ(client->requests().size(), 1u);
    EXPECT_EQ(client->requests().front().messages.back().content, "Count them");
    ASSERT_TRUE(waitForRun());
}

// Covers two places where a run can be blocked for long: a question card nobody answers, and a
// model call that does not return.
TEST_F(AgentSessionRun, StopEndsTheRunWhileItWaitsOnTheUserOrOnTheModel)
{
    client->add(replyWithCalls({toolCall("a", "ask_user", R"({"title": "Which?"})")}));
    session->submit("Ask me", std::nullopt, context());
    FakeQuestionCard* question = waitForQuestion();
    ASSERT_NE(question, nullptr);
    EXPECT_FALSE(question->content.options);
    session->cancelRun();
    // Nobody answers the question, so the run can only end within these 5 seconds if the Stop
    // wakes the waiting tool.
    ASSERT_TRUE(waitForRun(5000));
    EXPECT_FALSE(session->hasPendingQuestion());
    EXPECT_EQ(panel.last<FakeSummaryCard>(), nullptr);
    EXPECT_EQ(panel.last<FakeErrorCard>(), nullptr);
    EXPECT_TRUE(announced("finished"));

    auto thinking = std::make_shared<ThinkingClient>();
    IntelligenceAgentSession::Options options;
    options.makeClient = [thinking] { return thinking; };
    session = IntelligenceAgentSession::create(&panel, fixture.document.get(), options);
    session->submit("Think", std::nullopt, context());
    // Without this wait the Stop could come before the model is called, and the test would check a
    // different case.
    ASSERT_TRUE(test::processEventsUntil([&] { return thinking->started.load(); }, 10000));
    session->cancelRun();
    ASSERT_TRUE(waitForRun(5000));
    EXPECT_FALSE(session->runIsActive());
}

TEST_F(AgentSessionRun, AQuestionStillQueuedWhenStopComesIsNeverShown)
{
    auto thinking = std::make_shared<ThinkingClient>();
    IntelligenceAgentSession::Options options;
    options.makeClient = [thinking] { return thinking; };
    session = IntelligenceAgentSession::create(&panel, fixture.document.get(), options);
    session->submit("Think", std::nullopt, context());
    ASSERT_TRUE(test::processEventsUntil([&] { return thinking->started.load(); }, 10000));
    session->cancelRun();

    // A tool of the stopped run asks after the Stop, before the main thread
    // has shown anything: its card must not come, and the tool must not wait.
    std::atomic<bool> answered = false;
    // Plays the tool from a thread of its own, because presentQuestion() may block until the main
    // thread deals with the card, and this test's thread has to go on pumping events.
    std::thread tool([&] {
        // The call may return or throw after a Stop, and either counts as not waiting. An
        // exception that left the thread function would end the whole test program.
        try {
            (void)session->presentQuestion({"Which?", std::nullopt, {}, false});
        } catch (...) {
        }
        answered = true;
    });
    // Pumping events also gives a queued card the chance to appear, so the check for no card below
    // means something.
    EXPECT_TRUE(test::processEventsUntil([&] { return answered.load(); }, 5000)) << "the question was left waiting";
    tool.join();
    EXPECT_EQ(panel.last<FakeQuestionCard>(), nullptr);
    ASSERT_TRUE(waitForRun(5000));
}

TEST_F(AgentSessionRun, StopEndsTheRunWhileItsQueryRuns)
{
    // The range of 100 billion values is joined with each order, so the query is still busy when
    // the Stop comes and has to be interrupted.
    client->add(replyWithCalls({toolCall("q", "run_query",
        R"J({"sql": "SELECT count(*) AS n FROM frame_reference('Orders') AS o, range(100000000000) AS a(x) WHERE x * o.id % 7 = 3", "reason": "Counting a lot"})J")}));
    session->submit("Count", std::nullopt, context());
    ASSERT_TRUE(test::processEventsUntil([&] { return panel.last<FakeQueryCard>() != nullptr; }, 30000));
    test::processEventsFor(300); // the query is under way
    session->cancelRun();
    ASSERT_TRUE(waitForRun(5000));
    // A stopped query counts as skipped and not as failed, with the cancelled trouble as its
    // reason.
    EXPECT_EQ(panel.last<FakeQueryCard>()->calls.back(), "skipped") << panel.last<FakeQueryCard>()->lastTrouble.message.toStdString();
    EXPECT_EQ(panel.last<FakeQueryCard>()->lastTrouble, ToolRunTrouble::cancelled());
}

TEST_F(AgentSessionRun, AStopRightAfterSubmitEndsThatRunAndTheNextPromptRuns)
{
    // The only reply scripted for the two prompts. The card expected at the end comes from it, so
    // the stopped first run must not use it up.
    summaryReply("s", "Never shown.");
    session->submit("First", std::nullopt, context());
    session->cancelRun();
    ASSERT_TRUE(waitForRun());
    EXPECT_EQ(panel.last<FakeSummaryCard>(), nullptr);

    session->submit("Second", std::nullopt, context());
    ASSERT_TRUE(waitForRun());
    ASSERT_NE(panel.last<FakeSummaryCard>(), nullptr);
}

TEST_F(AgentSessionRun, APromptDuringARunIsRefusedAndSaysATaskRuns)
{
    client->add(replyWithCalls({toolCall("a", "ask_user", R"({"title": "Which?"})")}));
    session->submit("Ask me", std::nullopt, context());
    // The open question keeps the first run active, so the second prompt is sure to meet a run in
    // progress.
    ASSERT_NE(waitForQuestion(), nullptr);
    EXPECT_EQ(session->submit("Another thing", std::nullopt, context()), IntelligenceAgentSession::SubmitResult::taskAlreadyRunning);
    EXPECT_TRUE(panel.saw("task running"));
    EXPECT_EQ(client->requests().size(), 1u);
}

TEST_F(AgentSessionRun, AQuickFilterShowsItsQueryInTheUsersTableAsOneUndoAndClosesThePanel)
{
    DocumentTabBarManager& tabs = *tabBarManager(*fixture.document);
    const auto tab = DocumentTabBarItem::forItem(DocumentItemType::Frame, frame->id(), "Orders", FlowSourceLocation::local);
    tabs.addTab(tab);
    // A second tab takes the selection away from the Orders tab. Without it the later check that
    // the frame came forward would pass from the start.
    tabs.addTab(DocumentTabBarItem::forItem(DocumentItemType::Frame, Uuid::random(), "Elsewhere", FlowSourceLocation::local));
    ASSERT_NE(tabs.selectedTab()->id(), frame->id());
    client->add(replyWithCalls({toolCall("p", "run_query_with_user_preview", R"({"whereClause": "\"kind\" = 'a'"})")}));
    session->submit("only a", IntelligenceTaskRoute::lightningFilter, context());
    ASSERT_TRUE(waitForRun());
    // The frame may get its query a little after the run ends, so this waits for the text instead
    // of checking it at once.
    ASSERT_TRUE(test::processEventsUntil([&] { return frame->sqlQuery.find("WHERE \"kind\" = 'a'") != std::string::npos; }, 10000));
    EXPECT_EQ(session->profile(), IntelligenceSessionProfile::lightningFilter);
    EXPECT_TRUE(session->appliedPreview());
    EXPECT_TRUE(panel.saw("close"));
    EXPECT_TRUE(panel.stack.empty()); // no step cards in the quick filter
    EXPECT_EQ(tabs.selectedTab()->id(), frame->id()); // the frame came forward
    const IntelligenceRequest first = client->requests().front();
    ASSERT_TRUE(first.tools);
    // The quick filter's toolbox holds value counts, preview and shrug. A tool added to that
    // profile changes this number.
    EXPECT_EQ(first.tools->size(), 3u);
    EXPECT_NE(first.messages.front().content->find("# Focused dataset\n\"Orders\""), std::string::npos);
    EXPECT_EQ(first.maxTokens, 1024);

    ASSERT_TRUE(fixture.document->undoManager().canUndo());
    // One undo has to take back the whole filter and one redo has to restore it. Had it been
    // written in several steps, a single undo would leave part of it.
    fixture.document->undoManager().undo();
    EXPECT_EQ(frame->sqlQuery, "");
    fixture.document->undoManager().redo();
    EXPECT_NE(frame->sqlQuery.find("WHERE \"kind\" = 'a'"), std::string::npos);
}

TEST_F(AgentSessionRun, EachProfileShowsItsOutcomes)
{
    // The quick filter: a shrug or a failure shakes, a cancel changes nothing.
    struct QuickCase {
        // Queues the replies of one case. It is called inside the loop, just before the prompt, so
        // the cases do not take each other's replies.
        std::function<void()> script;
        bool shakes;
    };
    const std::vector<QuickCase> quick = {
        {[&] { client->add(replyWithCalls({toolCall("s", "shrug", R"({"reason": "No such column"})")})); }, true},
        {[&] { client->add(IntelligenceError::generationFailed("down")); }, true},
        {[&] {
             // Four replies use up the 4 turns the quick filter's configuration allows, so the run
             // ends at its limit without a preview.
             for (int i = 0; i < 4; ++i)
                 client->add(replyWithCalls({toolCall("v" + std::to_string(i), "get_value_counts", R"({"dataset": "Orders", "column": "kind"})")}));
         },
            true},
        {[&] { client->add(replyWithText("No filter needed.")); }, true},
    };
    for (const QuickCase& c : quick) {
        // saw() looks through the recorded events, so those of the case before have to go first.
        panel.events.clear();
        c.script();
        session->submit("filter", IntelligenceTaskRoute::lightningFilter, context());
        ASSERT_TRUE(waitForRun());
        EXPECT_EQ(panel.saw("shake"), c.shakes);
        EXPECT_FALSE(panel.saw("close"));
        EXPECT_TRUE(panel.stack.empty());
    }
    panel.events.clear();
    session->runnerDidFinish(IntelligenceRunnerOutcome::cancelled());
    EXPECT_FALSE(panel.saw("shake"));
    // A preview of no known frame still counts as shown.
    session->showUserPreview("SELECT 1", "00000000-0000-0000-0000-000000000000");
    test::drainEvents();
    EXPECT_TRUE(session->appliedPreview());
    // A text reply shook the panel in the last case above. This time a preview has been shown, so
    // the same kind of outcome closes it.
    session->runnerDidFinish(IntelligenceRunnerOutcome::finished("ok"));
    EXPECT_TRUE(panel.saw("close"));

    // The full assistant: the step limit is a summary, not an error.
    session = IntelligenceAgentSession::create(&panel, fixture.document.get(), {});
    session->runnerDidFinish(IntelligenceRunnerOutcome::turnLimitReached());
    ASSERT_NE(panel.last<FakeSummaryCard>(), nullptr);
    EXPECT_EQ(panel.last<FakeSummaryCard>()->markdown, "The run stopped after too many steps. Ask again with a smaller request.");
    // Text that ends a run without the summary tool is still shown to the user as a summary card.
    session->runnerDidFinish(IntelligenceRunnerOutcome::finished("Plain reply"));
    EXPECT_EQ(panel.last<FakeSummaryCard>()->markdown, "Plain reply");
}

TEST_F(AgentSessionRun, TheRunnerIsRebuiltOnlyForAnotherProfileOrAnotherQuickFilterFrame)
{
    const auto other = fixture.addQueryFrame("SELECT 1 AS id", "Other");
    ASSERT_TRUE(test::settleFrame(fixture, *other));
    IntelligenceSubmissionContext otherContext = context();
    otherContext.dataFrame = other;
    // Runs one prompt to its end and returns the runner the session then holds. Equal results mean
    // that the conversation was kept, different ones that a new runner was made.
    const auto run = [&](std::optional<IntelligenceTaskRoute> route, const IntelligenceSubmissionContext& where) {
        client->add(replyWithText("ok"));
        session->submit("go", route, where);
        EXPECT_TRUE(waitForRun());
        return session->runner();
    };
    const auto generic = run(IntelligenceTaskRoute::genericQuestion, context());
    EXPECT_EQ(run(IntelligenceTaskRoute::expectations, otherContext), generic);
    // A quick filter without a frame runs as the full assistant.
    EXPECT_EQ(run(IntelligenceTaskRoute::lightningFilter, context(false)), generic);
    EXPECT_EQ(session->profile(), IntelligenceSessionProfile::generic);
    const auto quick = run(IntelligenceTaskRoute::lightningFilter, context());
    EXPECT_NE(quick, generic);
    EXPECT_EQ(run(IntelligenceTaskRoute::lightningFilter, context()), quick);
    // For the quick filter the frame does matter: the same profile with another frame gets a new
    // runner.
    EXPECT_NE(run(IntelligenceTaskRoute::lightningFilter, otherContext), quick);
    // Back to the full assistant: a new conversation.
    EXPECT_NE(run(IntelligenceTaskRoute::genericQuestion, otherContext), generic);
}

TEST_F(AgentSessionRun, FramesTheRunEditsAreHeldUntilItEnds)
{
    client->add(replyWithCalls({toolCall("c", "add_custom_column",
        R"({"dataset": "Orders", "name": "twice", "expression": "\"id\" * 2", "reason": "Doubling"})")}));
    // The question holds the run open after the edit, which gives the test a moment to see the
    // hold.
    client->add(replyWithCalls({toolCall("a", "ask_user", R"({"title": "Keep it?"})")}));
    summaryReply("s", "Added.");
    session->submit("Add a column", std::nullopt, context());
    FakeQuestionCard* question = waitForQuestion();
    ASSERT_NE(question, nullptr);
    EXPECT_TRUE(fixture.autoRefresh().hasHold(frame->id()));
    // Skipping still gives the tool a result, the fixed noAnswerText, so the model can go on to
    // its summary.
    question->onSkip();
    ASSERT_TRUE(waitForRun());
    EXPECT_FALSE(fixture.autoRefresh().hasHold(frame->id()));
    EXPECT_EQ(toolMessage(client->requests().back(), "a"), IntelligenceAgentSession::noAnswerText);
    EXPECT_EQ(frame->flowDataFrame()->transforms().size(), 1u);
}

TEST_F(AgentSessionRun, ADescriptionRequestSavesWhatTheUserTypedOrHandsItBack)
{
    // The id doubles as the number of description cards expected so far, because old cards stay in
    // the panel. The calls therefore have to use 1, 2 and 3 in that order.
    const auto request = [&](const std::string& id) {
        client->add(replyWithCalls({toolCall(id, "request_column_description",
            R"({"dataset": "Orders", "column": "kind", "message": "What does kind hold?"})")}));
        summaryReply("s" + id, "ok");
        session->submit("Describe", std::nullopt, context());
        EXPECT_TRUE(test::processEventsUntil([&] { return panel.cardsOf<FakeDescriptionCard>().size() == std::stoul(id); }, 30000));
        return panel.last<FakeDescriptionCard>();
    };
    FakeDescriptionCard* card = request("1");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->content.message, "What does kind hold?");
    EXPECT_EQ(card->content.column, "kind");
    EXPECT_TRUE(announced("attention question"));
    // Whitespace alone is not a description, so saving leaves the card open and the question
    // pending.
    card->text = " \n ";
    card->onSave();
    EXPECT_FALSE(card->busy);
    EXPECT_TRUE(session->hasPendingQuestion());
    // Saved without the spaces and line break around it. The card is busy from then on, so the
    // skip after it must not change the result.
    card->text = "  The order's kind \n";
    card->onSave();
    EXPECT_TRUE(card->busy);
    card->onSkip(); // busy: one outcome only
    ASSERT_TRUE(waitForRun());
    EXPECT_EQ(toolMessage(client->requests().back(), "1"),
        "The user wrote the description themselves and it is already saved, exactly as typed: \"The order's kind\". "
        "Described \"kind\" in Orders.");
    ASSERT_FALSE(frame->frameDictionary->is_null());
    const FrameDictionary dictionary = FrameDictionary::fromJson(*frame->frameDictionary);
    ASSERT_NE(dictionary.entry("kind"), nullptr);
    EXPECT_EQ(dictionary.entry("kind")->description, "The order's kind");

    // The card hands the work back: nothing is typed, and the tool result tells the model to write
    // the description.
    request("2")->onGenerate();
    ASSERT_TRUE(waitForRun());
    EXPECT_NE(toolMessage(client->requests().back(), "2").find("asked you to write the description for \"kind\" yourself"), std::string::npos);
    request("3")->onSkip();
    ASSERT_TRUE(waitForRun());
    EXPECT_EQ(toolMessage(client->requests().back(), "3"), "The user skipped describing \"kind\". Continue without it.");
}

TEST_F(AgentSessionRun, ClosingTheDocumentEndsARunThatWaitsOnTheUser)
{
    client->add(replyWithCalls({toolCall("a", "ask_user", R"({"title": "Which?"})")}));
    session->submit("Ask me", std::nullopt, context());
    ASSERT_NE(waitForQuestion(), nullptr);
    // The test's own handle and the fixture's changes go before the document. Nobody answers the
    // question, so closing the document has to be what ends the wait.
    frame.reset();
    fixture.changes.reset();
    fixture.document.reset();
    ASSERT_TRUE(waitForRun(5000));
    EXPECT_FALSE(session->hasPendingQuestion());
    // The session outlives its document and must report null from then on, not a dangling pointer.
    EXPECT_EQ(session->document(), nullptr);
}

TEST_F(AgentSessionRun, QuestionsShowAsMuchAsTheCardAllows)
{
    std::string options;
    // Makes 20 options: the first has 300 letters and a 0, 301 characters in all, and the others
    // are short, such as xxx1. The checks below hold only while maxQuestionOptions is at most 20
    // and maxQuestionTextLength at most 301.
    for (int i = 0; i < 20; ++i)
        options += (i ? ", \"" : "\"") + std::string(i == 0 ? 300 : 3, 'x') + std::to_string(i) + "\"";
    client->add(replyWithCalls({toolCall("a", "ask_user", R"({"title": "<img src=x>", "options": [)" + options + "]}")}));
    session->submit("Ask", std::nullopt, context());
    FakeQuestionCard* question = waitForQuestion();
    ASSERT_NE(question, nullptr);
    ASSERT_TRUE(question->content.options);
    EXPECT_EQ(question->content.options->size(), IntelligenceAgentSession::maxQuestionOptions);
    EXPECT_EQ(question->content.options->front().size(), IntelligenceAgentSession::maxQuestionTextLength);
    EXPECT_EQ(question->content.title, "<img src=x>"); // handed over as text; the card shows it as such
}

} // namespace
} // namespace vorn
