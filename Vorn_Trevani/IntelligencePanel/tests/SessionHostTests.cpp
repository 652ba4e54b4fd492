// The panel's side of the conversation: nothing reaches a model before the
// user activated the assistant, a prompt from another document starts a
// conversation there, a run goes on behind a closed panel with its question
// still pending until answered on its card, an idle close drops the
// session, and quitting ends a waiting run and releases its holds. The
// toolbar indicator follows a background run.

#include "SessionTestSupport.h"

#include "VornTrevani/IntelligencePanel/IntelligencePanelSessionHost.h"
#include "VornTrevani/IntelligencePanel/IntelligenceToolbarIndicator.h"

namespace vorn {
namespace {

using test::FakeQuestionCard;
using test::FakeSummaryCard;
using test::replyWithCalls;
using test::toolCall;
using Indicator = IntelligenceToolbarIndicator::Indicator;

// Puts a session host between the fake panel and the scripted model. Consent and setup are plain
// fields that the host's callbacks read or fill, so a test plays the user's part by changing a
// field between two prompts. The host makes its own sessions, so the base fixture's session member
// stays empty here.
class SessionHost : public test::SessionTest {
protected:
    std::unique_ptr<IntelligencePanelSessionHost> makeHost(bool activated = true)
    {
        IntelligencePanelSessionHost::Options options;
        // The capture copies the shared pointer, so the sessions this host makes all draw on one
        // script, and client->requests() counts across conversations.
        options.session.makeClient = [client = client] { return client; };
        // Read when the host asks, not when it is made, so flipping the field later takes effect
        // on the next prompt. The setup callback below works the same way.
        options.isActivated = [this] { return isActivated; };
        // The answer is parked instead of given, which leaves the prompt waiting until the test
        // calls pendingConsent with true or false. A second request replaces the first.
        options.requestActivation = [this](std::function<void(bool)> answer) { pendingConsent = std::move(answer); };
        options.setupNeed = [this] { return need; };
        isActivated = activated;
        auto made = std::make_unique<IntelligencePanelSessionHost>(&panel, options);
        // The host announces on its own event object, not on the fixture's runs, so announced()
        // would miss its events without this.
        record(made->runEvents());
        return made;
    }
    bool waitForHostRun(IntelligencePanelSessionHost& host)
    {
        // A missing session counts as not done. A prompt that is still held at the gate therefore
        // runs into the timeout instead of passing as a finished run.
        return test::processEventsUntil([&] { return host.session() && !host.session()->hasRunTask(); }, 30000);
    }
    FakeQuestionCard* waitForQuestion()
    {
        // The expectation does not stop the test, so a timeout returns null and callers have to
        // assert on the result before using the card.
        EXPECT_TRUE(test::processEventsUntil([&] { return panel.last<FakeQuestionCard>() != nullptr; }, 30000));
        return panel.last<FakeQuestionCard>();
    }
    void summary(const std::string& text)
    {
        // The text is pasted into the JSON as it is, so it must hold no quotes, backslashes or
        // line breaks.
        client->add(replyWithCalls({toolCall("s", "present_summary", R"({"summary": ")" + text + R"("})")}));
    }
    void TearDown() override
    {
        // The order matters: shutting down ends a run that waits on a question, the event loop
        // then lets its task return, and the host is destroyed after that. Without the shutdown a
        // pending question would use up the whole wait.
        if (host)
            host->shutDown();
        test::processEventsUntil([&] { return !host || !host->session() || !host->session()->hasRunTask(); }, 10000);
        host.reset();
        test::SessionTest::TearDown();
    }

    // makeHost() overwrites this with its argument, so a value set before that call is lost.
    bool isActivated = true;
    // Empty means that a model could answer.
    std::optional<IntelligenceSetupNeed> need;
    std::function<void(bool)> pendingConsent;
    std::unique_ptr<IntelligencePanelSessionHost> host;
};

// With no model to answer, a prompt asks for no consent (the sheet would
// describe a model that is not there) and starts no run; once the model is
// there, the same prompt goes through the gate as any other.
TEST_F(SessionHost, NothingIsAskedOrSentWhileNoModelCouldAnswer)
{
    host = makeHost(false);
    need = IntelligenceSetupNeed{QStringLiteral("No model."), IntelligenceSetupNeed::Place::cloudEndpoint};
    summary("Hello");
    // Both conditions fail here, no model and no activation, and the result shows that the missing
    // model is checked first.
    EXPECT_EQ(host->submit("Hi", std::nullopt, context()), IntelligencePanelSessionHost::SubmitResult::needsSetup);
    EXPECT_FALSE(pendingConsent) << "the consent sheet was asked for";
    EXPECT_EQ(host->session(), nullptr);
    isActivated = true;
    // Activation alone does not let the prompt through while the need is still set.
    EXPECT_EQ(host->submit("Hi", std::nullopt, context()), IntelligencePanelSessionHost::SubmitResult::needsSetup);
    // Absence can't be waited for, so the event loop gets a short while in which a wrongly queued
    // request would show up.
    test::processEventsFor(50);
    EXPECT_TRUE(client->requests().empty());

    need.reset();
    isActivated = false;
    EXPECT_EQ(host->submit("Hi", std::nullopt, context()), IntelligencePanelSessionHost::SubmitResult::waitingForActivation);
    ASSERT_TRUE(pendingConsent);
    isActivated = true;
    // The exchange empties the field before the answer runs, so a request made during the callback
    // would be kept and not wiped. The flag is set beforehand so that a host asking again from the
    // callback finds the assistant activated.
    std::exchange(pendingConsent, nullptr)(true);
    ASSERT_TRUE(waitForHostRun(*host));
    // Three prompts were submitted but one request went out: the two turned away for setup were
    // not kept for later.
    EXPECT_EQ(client->requests().size(), 1u);
}

TEST_F(SessionHost, NothingIsSentBeforeTheUserActivatesTheAssistant)
{
    host = makeHost(false);
    summary("Hello");
    EXPECT_EQ(host->submit("Hi", std::nullopt, context()), IntelligencePanelSessionHost::SubmitResult::waitingForActivation);
    EXPECT_EQ(host->session(), nullptr);
    ASSERT_TRUE(pendingConsent);
    // Declining drops the prompt. The scripted reply is not used up and serves the second attempt
    // below.
    std::exchange(pendingConsent, nullptr)(false);
    test::processEventsFor(50);
    EXPECT_EQ(host->session(), nullptr);
    EXPECT_TRUE(client->requests().empty());

    host->submit("Hi", std::nullopt, context());
    ASSERT_TRUE(pendingConsent);
    isActivated = true;
    std::exchange(pendingConsent, nullptr)(true);
    ASSERT_TRUE(waitForHostRun(*host));
    // One request, not two: the declined prompt is not sent along with the accepted one.
    EXPECT_EQ(client->requests().size(), 1u);
    ASSERT_NE(panel.last<FakeSummaryCard>(), nullptr);
    EXPECT_EQ(panel.last<FakeSummaryCard>()->markdown, "Hello");
}

TEST_F(SessionHost, APromptFromAnotherDocumentStartsAConversationThere)
{
    host = makeHost();
    summary("first");
    host->submit("Hi", std::nullopt, context());
    ASSERT_TRUE(waitForHostRun(*host));
    const auto first = host->session();
    EXPECT_EQ(first->document(), fixture.document.get());

    test::PipelineDocument otherDocument;
    // Names a document but no frame, so the document alone has to be enough to start the new
    // conversation.
    IntelligenceSubmissionContext elsewhere;
    elsewhere.document = otherDocument.document.get();
    summary("second");
    host->submit("Hi there", std::nullopt, elsewhere);
    ASSERT_TRUE(waitForHostRun(*host));
    EXPECT_NE(host->session(), first);
    EXPECT_EQ(host->session()->document(), otherDocument.document.get());
    // A new conversation: the second request does not carry the first.
    EXPECT_EQ(client->requests().back().messages.size(), 2u);
}

TEST_F(SessionHost, ARunGoesOnBehindTheClosedPanelAndItsQuestionWaitsForItsCard)
{
    host = makeHost();
    IntelligenceToolbarIndicator indicator;
    // Following starts before the panel is shown, so the indicator sees each change between shown
    // and closed from the beginning.
    indicator.follow(host->runEvents());
    client->add(replyWithCalls({toolCall("a", "ask_user", R"({"title": "Which kind?", "options": ["a", "b"]})")}));
    // This reply is used once the question is answered, so a request count of 1 further down
    // proves that the run is still waiting.
    client->add(replyWithCalls({toolCall("s", "present_summary", R"({"summary": "Done."})")}));
    host->panelShown();
    host->submit("Ask me", std::nullopt, context());
    FakeQuestionCard* question = waitForQuestion();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(indicator.indicator(), Indicator::none); // attention while the panel shows is ignored

    host->panelClosed();
    EXPECT_TRUE(announced("backgrounded"));
    // The question came up while the panel was open and was ignored then. Closing has to bring it
    // out again, or the indicator would show a run in progress and hide that it needs an answer.
    EXPECT_EQ(indicator.indicator(), Indicator::question);
    {
        // A window opened now starts from the session's indicator, not idle.
        IntelligenceToolbarIndicator window;
        std::optional<Indicator> announcedLook;
        // Connected before startFrom(), because the test checks that taking over the state also
        // emits the change.
        QObject::connect(&window, &IntelligenceToolbarIndicator::indicatorChanged, &window,
            [&](Indicator value) { announcedLook = value; });
        EXPECT_EQ(window.indicator(), Indicator::none);
        window.startFrom(indicator);
        EXPECT_EQ(announcedLook, std::optional<Indicator>(Indicator::question));
        EXPECT_TRUE(window.isBackgrounded());
    }
    host->panelShown();
    // Showing the panel clears the indicator although the question is still open. Closing it again
    // must not lose the run.
    EXPECT_EQ(indicator.indicator(), Indicator::none);
    host->panelClosed();
    test::processEventsFor(100);
    // Closing and reopening answered nothing.
    ASSERT_NE(host->session(), nullptr);
    EXPECT_TRUE(host->session()->hasPendingQuestion());
    EXPECT_TRUE(host->session()->hasRunTask());
    EXPECT_EQ(client->requests().size(), 1u);
    EXPECT_FALSE(question->busy);

    question->selected = {"b"};
    // Answers through the card while the panel is closed, so the run finishes in the background
    // and leaves the summary indicator behind.
    question->onSubmit();
    ASSERT_TRUE(waitForHostRun(*host));
    EXPECT_EQ(indicator.indicator(), Indicator::summary);
    const auto last = client->requests().back().messages;
    // The chosen option goes back to the model as the content of the last message in the second
    // request.
    EXPECT_EQ(last.back().content, "b");
    host->panelShown();
    EXPECT_EQ(indicator.indicator(), Indicator::none);

    // Closed while idle: the conversation ends with the panel.
    host->panelClosed();
    EXPECT_EQ(host->session(), nullptr);
}

TEST_F(SessionHost, QuittingEndsAWaitingRunAndReleasesItsHolds)
{
    host = makeHost();
    // The escaped quotes make the expression "id" * 2 on the fixture's Orders frame. The column is
    // added first so that the run holds the frame's refresh when it stops at the question.
    client->add(replyWithCalls({toolCall("c", "add_custom_column",
        R"({"dataset": "Orders", "name": "twice", "expression": "\"id\" * 2", "reason": "Doubling"})")}));
    client->add(replyWithCalls({toolCall("a", "ask_user", R"({"title": "Keep it?"})")}));
    host->submit("Add a column", std::nullopt, context());
    ASSERT_NE(waitForQuestion(), nullptr);
    EXPECT_TRUE(fixture.autoRefresh().hasHold(frame->id()));
    host->shutDown();
    // Checked before any events are processed, so the release has to happen inside shutDown()
    // itself. The task may take until the wait below to return.
    EXPECT_FALSE(fixture.autoRefresh().hasHold(frame->id()));
    // The session is still there after the shutdown and can be asked about its run. TearDown()
    // calls shutDown() once more, so a repeated call must do no harm.
    ASSERT_TRUE(test::processEventsUntil([&] { return !host->session()->hasRunTask(); }, 5000));
    EXPECT_FALSE(host->session()->hasPendingQuestion());
}

TEST(ToolbarIndicator, FollowsTheRunEventsWhileThePanelIsClosed)
{
    IntelligenceToolbarIndicator indicator;
    IntelligenceRunEvents runs;
    indicator.follow(runs);
    const auto attention = [&](IntelligenceAttention kind) { emit runs.attentionChanged(kind); };
    using enum IntelligenceAttention;
    struct Step {
        std::function<void()> post;
        Indicator expected;
    };
    // The steps share one indicator, so each result depends on the state left by the steps before
    // and the order can't be changed. A finished run clears "running" but leaves "error" standing,
    // since that still has to be seen. Coming to the foreground clears everything, and the error
    // after it is ignored as at the start.
    const std::vector<Step> steps = {
        {[&] { attention(summary); }, Indicator::none}, // panel open: ignored
        {[&] { emit runs.backgrounded(); }, Indicator::running},
        {[&] { emit runs.finished(); }, Indicator::none},
        {[&] { emit runs.backgrounded(); }, Indicator::running},
        {[&] { attention(question); }, Indicator::question},
        {[&] { attention(error); }, Indicator::error},
        {[&] { emit runs.finished(); }, Indicator::error},
        {[&] { attention(summary); }, Indicator::summary},
        {[&] { emit runs.foregrounded(); }, Indicator::none},
        {[&] { attention(error); }, Indicator::none},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        steps[i].post();
        EXPECT_EQ(indicator.indicator(), steps[i].expected) << "step " << i;
    }
    EXPECT_EQ(IntelligenceToolbarIndicator::look(Indicator::none).symbol, "wand.and.rays");
    EXPECT_FALSE(IntelligenceToolbarIndicator::look(Indicator::running).tint.isValid());
    EXPECT_EQ(IntelligenceToolbarIndicator::look(Indicator::summary).symbol, "flag.pattern.checkered");
}

} // namespace
} // namespace vorn
