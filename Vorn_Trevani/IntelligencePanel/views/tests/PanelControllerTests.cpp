// The panel's real cards driven by a real session with a scripted model,
// offscreen: a run that lists, queries, asks and summarises, answered by
// clicking an option; an error and Try Again; Stop while a question waits;
// a run behind a closed panel showing each toolbar indicator, and the
// question still waiting for its click after the panel is reopened; with
// no model, the prompt saying what is missing and leading to it.

#include "VornTrevani/IntelligencePanelViews/IntelligenceCardStackView.h"
#include "VornTrevani/IntelligencePanelViews/IntelligenceErrorItemView.h"
#include "VornTrevani/IntelligencePanelViews/IntelligencePanel.h"
#include "VornTrevani/IntelligencePanelViews/IntelligencePanelController.h"
#include "VornTrevani/IntelligencePanelViews/IntelligenceQuestionItemView.h"
#include "VornTrevani/IntelligencePanelViews/IntelligenceSummaryItemView.h"
#include "VornTrevani/IntelligencePanelViews/ToolStepCards.h"
#include "VornTrevani/IntelligencePanelViews/CardButtonRow.h"

#include "ScriptedIntelligenceClient.h"

#include <VornTrevani/Intelligence/IntelligenceRouteClassifier.h>
#include <VornTrevani/IntelligencePanel/IntelligenceToolbarIndicator.h>
#include <VornTrevani/Platform/BackgroundPool.h>
#include <VornTrevani/Tabs/DocumentTabBarAdapter.h>

#include "PipelineTestSupport.h"

#include "VornTrevani/TestSupport/WidgetTest.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace vorn {
namespace {

using test::replyWithCalls;
using test::toolCall;

class PanelController : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = fixture.addQueryFrame("SELECT unnest(range(1, 11)) AS id", "Orders");
        ASSERT_TRUE(test::settleFrame(fixture, *frame));
        IntelligencePanelController::Options options;
        options.host.session.makeClient = [client = client] { return client; };
        options.context = [this] {
            IntelligenceSubmissionContext context;
            context.document = fixture.document.get();
            context.dataFrame = frame;
            context.surface = IntelligenceRouteSurface::dataset;
            return context;
        };
        controller = std::make_unique<IntelligencePanelController>(std::move(options));
        controller->panel()->setCompositing(false);
    }
    void TearDown() override
    {
        controller->shutDown();
        test::processEventsUntil([&] {
            const auto& session = controller->host().session();
            return !session || !session->hasRunTask();
        }, 10000);
        backgroundPool().waitForDone(30000);
        test::drainEvents();
        controller.reset();
    }
    IntelligenceCardStackView* stack() const { return controller->panel()->panelView()->cardStack(); }
    template <class View>
    View* waitForFront(int timeoutMs = 30000)
    {
        test::processEventsUntil([&] { return qobject_cast<View*>(stack()->frontCard()) != nullptr; }, timeoutMs);
        auto* view = qobject_cast<View*>(stack()->frontCard());
        // A person clicks a card once it has slid into place.
        test::processEventsUntil([&] { return stack()->activePushCount() == 0 && !stack()->isSettling(); }, 5000);
        if (!view)
            for (int index = 0; index < stack()->count(); ++index)
                ADD_FAILURE() << "card " << index << ": " << stack()->card(index)->metaObject()->className();
        return view;
    }
    template <class View>
    std::vector<View*> cards() const
    {
        std::vector<View*> found;
        for (int index = 0; index < stack()->count(); ++index)
            if (auto* view = qobject_cast<View*>(stack()->card(index)))
                found.push_back(view);
        return found;
    }
    void type(const QString& prompt)
    {
        IntelligenceInputItemView* input = controller->panel()->panelView()->frontPromptCard();
        ASSERT_NE(input, nullptr);
        QTest::keyClicks(input->promptTextView(), prompt);
        QTest::keyClick(input->promptTextView(), Qt::Key_Return);
    }
    // Clicks a card's button once the card is at rest and the button takes clicks.
    static void clickButton(QWidget* card, const char* objectName)
    {
        QWidget* button = card->findChild<QWidget*>(QString::fromLatin1(objectName));
        ASSERT_NE(button, nullptr) << objectName;
        ASSERT_TRUE(test::processEventsUntil([&] { return button->isVisible() && button->isEnabled(); }, 5000))
            << objectName << " never took clicks";
        QTest::mouseClick(button, Qt::LeftButton);
    }
    void scriptQuestionAndSummary()
    {
        client->add(replyWithCalls({toolCall("a", "ask_user", R"({"title": "Which way?", "options": ["up", "down"]})")}));
        client->add(replyWithCalls({toolCall("s", "present_summary", R"({"summary": "Done **up**."})")}));
    }
    // The option's own click: offscreen, a synthesised mouse click on a radio
    // button of a card shown again focuses it without toggling it.
    void answerFirstOption(IntelligenceQuestionItemView* question)
    {
        ASSERT_FALSE(question->optionButtons().empty());
        QAbstractButton* first = question->optionButtons().front();
        ASSERT_TRUE(test::processEventsUntil([&] { return first->isVisible(); }, 5000));
        first->click();
        ASSERT_EQ(question->selectedOptions(), QStringList{"up"});
        clickButton(question, "QuestionSubmitButton");
    }

    // A classifier whose "sales" embeds along the first axis, where both
    // centroids lie (so, by default, it is a generic question).
    void useSmallClassifier(std::vector<std::pair<std::string, std::vector<float>>> centroids
        = {{"expectations", {1, 0}}, {"genericQuestion", {1, 0}}},
        IntelligenceRouteSurface surface = IntelligenceRouteSurface::dataset)
    {
        auto model = IntelligenceRouteModel::load(writeRouteModel({"[UNK]", "sales", "un", "##known"}, 0, 3, 2,
            {1, 1, 1, 1}, {0, 0, 100, 0, 0, 100, 0, 100}, centroids));
        ASSERT_TRUE(std::holds_alternative<IntelligenceRouteModel>(model));
        controller->shutDown();
        IntelligencePanelController::Options options;
        options.host.session.makeClient = [client = client] { return client; };
        options.classifier = std::make_shared<const IntelligenceRouteClassifier>(std::get<IntelligenceRouteModel>(std::move(model)));
        options.context = [this, surface] {
            IntelligenceSubmissionContext context;
            context.document = fixture.document.get();
            context.dataFrame = frame;
            context.surface = surface;
            return context;
        };
        controller = std::make_unique<IntelligencePanelController>(std::move(options));
        controller->panel()->setCompositing(false);
    }
    [[nodiscard]] bool someRequestSays(const std::string& text) const
    {
        for (const IntelligenceRequest& request : client->requests())
            for (const IntelligenceMessage& message : request.messages)
                if (message.role == IntelligenceRole::user() && message.content.value_or("").find(text) != std::string::npos)
                    return true;
        return false;
    }

    test::PipelineDocument fixture{true, [] {
        DocumentFeatures features = test::pipelineFeatures();
        features.managers.push_back(DocumentTabBarAdapter::managerType());
        return features;
    }()};
    std::shared_ptr<DataFrame> frame;
    std::shared_ptr<test::ScriptedIntelligenceClient> client = std::make_shared<test::ScriptedIntelligenceClient>();
    std::unique_ptr<IntelligencePanelController> controller;
};

TEST_F(PanelController, APromptsRouteIsFoundOffTheMainThreadAndOnlyTheNewestIsShown)
{
    useSmallClassifier();
    emit controller->panel()->promptSettled(QStringLiteral("sales"));
    EXPECT_FALSE(controller->lastRoute()) << "not embedded on the main thread";
    ASSERT_TRUE(test::processEventsUntil([&] { return controller->lastRoute().has_value(); }, 10000));
    EXPECT_EQ(controller->lastRoute(), std::optional<IntelligenceTaskRoute>(IntelligenceTaskRoute::genericQuestion));

    // A newer prompt (cleared) wins over one still being embedded.
    emit controller->panel()->promptSettled(QStringLiteral("sales"));
    emit controller->panel()->promptSettled(QString());
    ASSERT_TRUE(backgroundPool().waitForDone(10000));
    test::drainEvents();
    EXPECT_FALSE(controller->lastRoute());
}

TEST_F(PanelController, OnAnExplorationThePromptGlowsForAChartChange)
{
    // "sales" lies on the chart centroid, away from the generic one: on an
    // exploration that is a chart change, though a frame (its dataset) is at hand.
    useSmallClassifier({{"chartChanges", {1, 0}}, {"genericQuestion", {0, 1}}}, IntelligenceRouteSurface::chart);
    controller->showPanel();
    emit controller->panel()->promptSettled(QStringLiteral("sales"));
    ASSERT_TRUE(test::processEventsUntil([&] { return controller->lastRoute().has_value(); }, 10000));
    EXPECT_EQ(controller->lastRoute(), std::optional<IntelligenceTaskRoute>(IntelligenceTaskRoute::chartChanges));
    IntelligenceInputItemView* prompt = controller->panel()->panelView()->frontPromptCard();
    ASSERT_NE(prompt, nullptr);
    EXPECT_TRUE(prompt->isVisible());
    EXPECT_EQ(prompt->activeRoute(), PromptRoute::chartChanges);
}

TEST_F(PanelController, APromptSentBeforeItsRouteIsClassifiedOnAWorkerAndOnlyTheNewestRuns)
{
    useSmallClassifier();
    client->add(replyWithCalls({toolCall("s", "present_summary", R"({"summary": "Counted."})")}));
    controller->showPanel();
    // The route the run starts with (the cleared prompt card's own settling
    // may find none for its empty text a moment later).
    std::optional<IntelligenceTaskRoute> startedWith;
    QObject::connect(controller.get(), &IntelligencePanelController::runActiveChanged, controller.get(), [&](bool active) {
        if (active && !startedWith)
            startedWith = controller->lastRoute();
    });
    emit controller->panel()->submitted(QStringLiteral("first unknown"));
    emit controller->panel()->submitted(QStringLiteral("sales"));
    EXPECT_FALSE(controller->lastRoute()) << "not embedded on the main thread";
    EXPECT_FALSE(controller->host().session()) << "the run waits for its route";

    ASSERT_TRUE(test::processEventsUntil([&] { return controller->host().session() != nullptr; }, 10000));
    EXPECT_EQ(startedWith, std::optional<IntelligenceTaskRoute>(IntelligenceTaskRoute::genericQuestion));
    IntelligenceSummaryItemView* summary = waitForFront<IntelligenceSummaryItemView>();
    ASSERT_NE(summary, nullptr);
    ASSERT_TRUE(test::processEventsUntil([&] { return !controller->host().session()->hasRunTask(); }, 30000));
    ASSERT_TRUE(backgroundPool().waitForDone(10000));
    test::drainEvents();
    EXPECT_TRUE(someRequestSays("sales"));
    EXPECT_FALSE(someRequestSays("first unknown")) << "the older submission gave way";
    EXPECT_FALSE(controller->canStopRun()) << "one run only";

    // Sent, then the panel closed before the route came: the run goes on
    // behind the toolbar button.
    {
        using Indicator = IntelligenceToolbarIndicator::Indicator;
        IntelligenceToolbarIndicator indicator;
        indicator.follow(controller->host().runEvents());
        clickButton(summary, "SummaryContinueButton");
        client->add(replyWithCalls({toolCall("s", "present_summary", R"({"summary": "Again."})")}));
        emit controller->panel()->submitted(QStringLiteral("sales once more"));
        controller->panel()->closePanel();
        test::drainEvents();
        ASSERT_TRUE(test::processEventsUntil([&] { return indicator.indicator() == Indicator::summary; }, 30000))
            << "the run behind the closed panel shows on the button";
        ASSERT_TRUE(backgroundPool().waitForDone(10000));
        test::drainEvents();
        controller->showPanel();
    }

    // Quitting drops a submission still waiting for its route.
    emit controller->panel()->submitted(QStringLiteral("sales again"));
    const size_t sent = client->requests().size();
    controller->shutDown();
    ASSERT_TRUE(backgroundPool().waitForDone(10000));
    test::drainEvents();
    EXPECT_EQ(client->requests().size(), sent);
    EXPECT_FALSE(controller->canStopRun());
}

TEST_F(PanelController, ARunListsQueriesAsksAndSummarisesOnRealCards)
{
    client->add(replyWithCalls({toolCall("l", "list_datasets")}));
    client->add(replyWithCalls({toolCall("q", "run_query",
        R"J({"sql": "SELECT count(*) AS n FROM frame_reference('Orders')", "reason": "Counting orders"})J")}));
    scriptQuestionAndSummary();
    controller->showPanel();
    type("How many orders?");
    EXPECT_TRUE(controller->canStopRun());

    IntelligenceQuestionItemView* question = waitForFront<IntelligenceQuestionItemView>();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->options(), (QStringList{"up", "down"}));
    ASSERT_EQ(cards<IntelligenceReadingItemView>().size(), 1U);
    EXPECT_TRUE(cards<IntelligenceReadingItemView>().front()->isDone());
    ASSERT_EQ(cards<IntelligenceRunQueryItemView>().size(), 1U);
    EXPECT_EQ(cards<IntelligenceRunQueryItemView>().front()->state(), IntelligenceRunQueryItemView::State::succeeded);
    EXPECT_EQ(cards<IntelligenceRunQueryItemView>().front()->datasetChip()->name(), "Orders");

    answerFirstOption(question);
    IntelligenceSummaryItemView* summary = waitForFront<IntelligenceSummaryItemView>();
    ASSERT_NE(summary, nullptr);
    EXPECT_TRUE(summary->bodyDocument()->toPlainText().contains("Done up."));
    ASSERT_TRUE(test::processEventsUntil([&] { return !controller->host().session()->hasRunTask(); }, 30000));
    EXPECT_FALSE(controller->canStopRun());
    EXPECT_FALSE(controller->panel()->runActive());
    // The model read the answer the user clicked.
    bool sawAnswer = false;
    for (const IntelligenceRequest& request : client->requests())
        for (const IntelligenceMessage& message : request.messages)
            sawAnswer = sawAnswer
                || (message.role == IntelligenceRole::tool() && message.content.value_or("").find("up") != std::string::npos);
    EXPECT_TRUE(sawAnswer);
}

TEST_F(PanelController, AnErrorCardsTryAgainRunsThePromptAgain)
{
    client->add(IntelligenceError::of(IntelligenceError::Kind::server));
    client->add(replyWithCalls({toolCall("s", "present_summary", R"({"summary": "Second time lucky."})")}));
    controller->showPanel();
    type("Summarise the orders");
    IntelligenceErrorItemView* error = waitForFront<IntelligenceErrorItemView>();
    ASSERT_NE(error, nullptr);
    ASSERT_TRUE(test::processEventsUntil([&] { return !controller->host().session()->hasRunTask(); }, 30000));
    clickButton(error, "ErrorRetryButton");
    IntelligenceSummaryItemView* summary = waitForFront<IntelligenceSummaryItemView>();
    ASSERT_NE(summary, nullptr);
    EXPECT_TRUE(summary->bodyDocument()->toPlainText().contains("Second time lucky."));
}

TEST_F(PanelController, StopWhileAQuestionWaitsEndsTheRun)
{
    scriptQuestionAndSummary();
    controller->showPanel();
    type("Ask me");
    ASSERT_NE(waitForFront<IntelligenceQuestionItemView>(), nullptr);
    ASSERT_TRUE(controller->canStopRun());
    controller->stopRun();
    ASSERT_TRUE(test::processEventsUntil([&] { return !controller->host().session()->hasRunTask(); }, 1000));
    EXPECT_FALSE(controller->canStopRun());
    EXPECT_NE(controller->panel()->panelView()->frontPromptCard(), nullptr) << "a prompt card is back in front";
}

TEST_F(PanelController, ARunBehindAClosedPanelShowsEachIndicator)
{
    using Indicator = IntelligenceToolbarIndicator::Indicator;
    IntelligenceToolbarIndicator indicator;
    indicator.follow(controller->host().runEvents());
    scriptQuestionAndSummary();
    controller->showPanel();
    type("Ask me");
    ASSERT_NE(waitForFront<IntelligenceQuestionItemView>(), nullptr);
    controller->panel()->closePanel();
    test::drainEvents();
    // Closed while the question waits: the button asks for attention.
    EXPECT_EQ(indicator.indicator(), Indicator::question);

    // Reopened, the question still waits for the click.
    controller->showPanel();
    EXPECT_EQ(indicator.indicator(), Indicator::none);
    auto* question = waitForFront<IntelligenceQuestionItemView>(2000);
    ASSERT_NE(question, nullptr);
    EXPECT_TRUE(controller->canStopRun());
    // Answered, and closed before the model's summary comes back.
    answerFirstOption(question);
    controller->panel()->closePanel();
    EXPECT_EQ(indicator.indicator(), Indicator::running);
    ASSERT_TRUE(test::processEventsUntil([&] { return indicator.indicator() == Indicator::summary; }, 30000));

    controller->showPanel();
    EXPECT_EQ(indicator.indicator(), Indicator::none);
    IntelligenceSummaryItemView* summary = waitForFront<IntelligenceSummaryItemView>(2000);
    ASSERT_NE(summary, nullptr);
    clickButton(summary, "SummaryContinueButton");
    client->add(replyWithCalls({toolCall("q", "run_query", R"({"sql": "SELECT nonsense FROM nowhere"})")}));
    client->add(IntelligenceError::of(IntelligenceError::Kind::server));
    type("Break it");
    controller->panel()->closePanel();
    EXPECT_EQ(indicator.indicator(), Indicator::running);
    ASSERT_TRUE(test::processEventsUntil([&] { return indicator.indicator() == Indicator::error; }, 30000));
}

} // namespace
} // namespace vorn

namespace vorn {
namespace {

// A conversation that has ended goes with its panel: opened again, the panel
// shows a fresh prompt alone, not a summary whose Continue has no session
// behind it any more. A prompt not yet sent is kept.
TEST_F(PanelController, ClosingAfterTheRunEndedStartsAFreshConversation)
{
    client->add(replyWithCalls({toolCall("s", "present_summary", R"({"summary": "All done."})")}));
    controller->showPanel();
    type("Summarise the orders");
    IntelligenceSummaryItemView* summary = waitForFront<IntelligenceSummaryItemView>();
    ASSERT_NE(summary, nullptr);
    ASSERT_TRUE(test::processEventsUntil([&] { return !controller->host().session()->hasRunTask(); }, 30000));
    clickButton(summary, "SummaryDoneButton");
    ASSERT_TRUE(test::processEventsUntil([&] { return !controller->panel()->isVisible(); }, 5000));
    EXPECT_EQ(controller->host().session(), nullptr);
    test::drainEvents();

    controller->showPanel();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(controller->panel()));
    ASSERT_EQ(stack()->count(), 1);
    IntelligenceInputItemView* prompt = controller->panel()->panelView()->frontPromptCard();
    ASSERT_NE(prompt, nullptr);
    EXPECT_TRUE(prompt->text().isEmpty());
    EXPECT_TRUE(prompt->isVisible());
    EXPECT_TRUE(test::processEventsUntil([&] { return prompt->promptTextView()->hasFocus(); }, 5000));

    // Typed, not sent, closed: the text is there the next time.
    QTest::keyClicks(prompt->promptTextView(), QStringLiteral("the next question"));
    QTest::keyClick(prompt->promptTextView(), Qt::Key_Escape);
    ASSERT_FALSE(controller->panel()->isVisible());
    controller->showPanel();
    ASSERT_NE(controller->panel()->panelView()->frontPromptCard(), nullptr);
    EXPECT_EQ(controller->panel()->panelView()->frontPromptCard()->text(), QStringLiteral("the next question"));
}

// With no model to answer: the prompt card says so from the start, whole and
// inside the card, Return sends nothing (no consent is asked for a model
// that is not there) and shakes the panel, Tab reaches "Open Settings", whose
// Space closes the panel and leads to the place that sets it up. Once that
// is done, the next showing says nothing and the prompt goes to the gate.
TEST_F(PanelController, WithNoModelThePromptSaysWhatIsMissingAndLeadsToIt)
{
    using Place = IntelligenceSetupNeed::Place;
    controller->shutDown();
    controller.reset();
    const QString reason = QStringLiteral("This build has no on-device model, and no Cloud endpoint is set: nothing can "
                                          "answer yet. Set a Cloud endpoint in Settings \u203a Intelligence.");
    std::optional<IntelligenceSetupNeed> need = IntelligenceSetupNeed{reason, Place::cloudEndpoint};
    int consentAsked = 0;
    std::vector<Place> opened;
    IntelligencePanelController::Options options;
    options.host.session.makeClient = [client = client] { return client; };
    options.host.isActivated = [] { return false; };
    options.host.requestActivation = [&consentAsked](std::function<void(bool)> answer) {
        ++consentAsked;
        answer(false);
    };
    options.host.setupNeed = [&need] { return need; };
    options.openSetup = [&opened](Place place) { opened.push_back(place); };
    options.context = [this] {
        IntelligenceSubmissionContext context;
        context.document = fixture.document.get();
        context.dataFrame = frame;
        return context;
    };
    controller = std::make_unique<IntelligencePanelController>(std::move(options));
    IntelligencePanel* panel = controller->panel();
    panel->setCompositing(false);

    controller->showPanel();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
    IntelligenceInputItemView* prompt = panel->panelView()->frontPromptCard();
    ASSERT_NE(prompt, nullptr);
    ASSERT_TRUE(test::processEventsUntil([&] { return prompt->promptTextView()->hasFocus() && stack()->activePushCount() == 0; }, 5000));
    ASSERT_TRUE(prompt->isShowingSetupNotice());
    // Every word of the reason is painted, inside the card, under any font.
    CardLabel* said = prompt->setupNoticeLabel();
    EXPECT_EQ(said->visibleLines().join(QString()).simplified(), reason.simplified()) << said->visibleLines().join(u'|').toStdString();
    EXPECT_GE(said->height(), said->textHeightForWidth(said->width()));
    const QStringList painted = test::paintedTexts(*prompt);
    EXPECT_TRUE(painted.join(u' ').simplified().contains(reason.left(30))) << painted.join(u'|').toStdString();
    QAbstractButton* open = prompt->setupButton();
    EXPECT_TRUE(open->isVisible());
    EXPECT_EQ(open->text(), QStringLiteral("Open Settings"));
    EXPECT_GE(open->width(), open->sizeHint().width());
    const QRect card = prompt->rect();
    EXPECT_TRUE(card.contains(QRect(said->mapTo(prompt, QPoint()), said->size()))) << "the reason is cut by the card";
    EXPECT_TRUE(card.contains(QRect(open->mapTo(prompt, QPoint()), open->size()))) << "the button is cut by the card";
    EXPECT_GE(stack()->frontCard()->height(), qRound(prompt->expandedHeight())) << "the deck gives the card its height";

    // Return sends nothing, asks for no consent, keeps the text and shakes.
    QTest::keyClicks(prompt->promptTextView(), QStringLiteral("Which city orders most?"));
    QTest::keyClick(prompt->promptTextView(), Qt::Key_Return);
    test::processEventsFor(100);
    EXPECT_EQ(consentAsked, 0) << "the consent sheet came for a model that is not there";
    EXPECT_EQ(controller->host().session(), nullptr);
    EXPECT_TRUE(client->requests().empty());
    EXPECT_TRUE(panel->panelView()->isShaking());
    EXPECT_EQ(prompt->text(), QStringLiteral("Which city orders most?"));

    // Tab goes to "Open Settings"; Space leads there and closes the panel.
    QTest::keyClick(prompt->promptTextView(), Qt::Key_Tab);
    ASSERT_TRUE(open->hasFocus()) << (QApplication::focusWidget() ? qPrintable(QApplication::focusWidget()->objectName()) : "nothing");
    QTest::keyClick(open, Qt::Key_Space);
    EXPECT_EQ(opened, std::vector<Place>{Place::cloudEndpoint});
    EXPECT_TRUE(test::processEventsUntil([&] { return !panel->isVisible(); }, 5000));

    // Set up: the next showing says nothing, and the prompt asks for consent.
    need.reset();
    controller->showPanel();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
    prompt = panel->panelView()->frontPromptCard();
    ASSERT_NE(prompt, nullptr);
    EXPECT_FALSE(prompt->isShowingSetupNotice());
    EXPECT_EQ(prompt->text(), QStringLiteral("Which city orders most?"));
    QTest::keyClick(prompt->promptTextView(), Qt::Key_Return);
    EXPECT_TRUE(test::processEventsUntil([&] { return consentAsked == 1; }, 5000));
}

} // namespace
} // namespace vorn
