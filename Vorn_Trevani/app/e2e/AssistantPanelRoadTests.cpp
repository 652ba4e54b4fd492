// The assistant panel through the whole application, on a virtual X display
// (xvfb-run, QT_QPA_PLATFORM=xcb): a CSV's project, Ctrl+Shift+K opens the
// floating panel (made in advance, hidden, once the window's first screen
// settled) with its prompt focused, typing fills it, Escape closes it,
// the toolbar's assistant button opens it again with the text kept, and
// View › Show Intelligence closes it when it shows. Light and dark pictures of the
// panel are saved to VORN_SCREENSHOTS: an opaque rounded backdrop around the
// cards where nothing composites.
//
// A second road goes to the Cloud: the endpoint is a local server speaking
// the remote client's own protocol (a scripted model that lists, queries,
// asks and summarises), its token in a keyring of this program's own. The
// toolbar's button opens the panel, the typed request glows with its route,
// Return starts the run, each tool step becomes a card, the panel is closed
// while the query waits for the model and the button shows the run, Ctrl+
// Shift+K brings the cards back, the question is answered on its card and
// the summary ends the run.

#include "VornTrevani/TestSupport/TestSupport.h"

#include "FakeHttpServer.h"
#include "PrivateKeyring.h"
#include "RoadFixture.h"
#include "WindowSystemInput.h"

#include "VornTrevani/Accounts/SecretServiceKeyring.h"
#include "VornTrevani/Intelligence/IntelligenceProvider.h"
#include "VornTrevani/IntelligencePanel/IntelligenceToolbarIndicator.h"
#include "VornTrevani/IntelligencePanelViews/IntelligenceQuestionItemView.h"
#include "VornTrevani/IntelligencePanelViews/IntelligenceSummaryItemView.h"
#include "VornTrevani/IntelligencePanelViews/ToolStepCards.h"
#include "VornTrevani/IntelligenceProtocol/IntelligenceRecords.h"

#include "VornTrevani/App/ComposedApplication.h"
#include "VornTrevani/App/FirstScreenPrefetch.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/FrameState.h"
#include "VornTrevani/Pipeline/DocumentCoreEngineManager.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/IntelligencePanelViews/GlowViews.h"
#include "VornTrevani/IntelligencePanelViews/IntelligenceCardStackView.h"
#include "VornTrevani/IntelligencePanelViews/IntelligencePanel.h"
#include "VornTrevani/Shell/AppController.h"
#include "VornTrevani/WindowViews/ToolbarButton.h"
#include "VornTrevani/ShellViews/SettingsPanes.h"
#include "VornTrevani/ShellViews/SettingsWindow.h"
#include "VornTrevani/SidebarViews/SidebarView.h"

#include "VornCore/Preview/Schema.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolBar>
#include <QMainWindow>
#include <QMenuBar>
#include <QAbstractButton>
#include <QPalette>
#include <QSettings>
#include <QTest>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

namespace vorn {
namespace {

using test::processEventsUntil;

constexpr int uiTimeoutMs = 20000;

// The Cloud road's keyring, up before the first test (it needs a bus of its own).
[[maybe_unused]] const bool keyringRegistered = (test::PrivateKeyring::shared(), true);

// The dark palette both roads take their second pictures in.
QPalette darkPalette()
{
    QPalette dark(QColor(60, 60, 60), QColor(40, 40, 40));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    return dark;
}

// The application's assistant panel among the top-level widgets, shown or
// not: it is made once the first window's first screen has settled.
IntelligencePanel* madePanel()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* panel = qobject_cast<IntelligencePanel*>(widget))
            return panel;
    return nullptr;
}

// Opens `csv` (written first with `contents`) and returns its window, active.
QMainWindow* openProject(ComposedApplication& application, const QString& csv, const QByteArray& contents)
{
    QFile file(csv);
    if (!file.open(QIODevice::WriteOnly))
        return nullptr;
    file.write(contents);
    file.close();
    bool opened = false;
    application.appController().openDocument(csv, true,
        [&](Document* made, bool, std::optional<OpenFailure> failure) { opened = made && !failure; });
    if (!processEventsUntil([&] { return opened; }, uiTimeoutMs))
        return nullptr;
    QPointer<QMainWindow> window;
    if (!processEventsUntil([&] { return (window = test::visibleTopLevel<QMainWindow>()) && window->findChild<SidebarView*>(); },
            uiTimeoutMs))
        return nullptr;
    window->resize(1300, 800);
    window->activateWindow();
    return QTest::qWaitForWindowActive(window, uiTimeoutMs) ? window.data() : nullptr;
}

class AssistantPanelRoad : public test::RoadFixture {
protected:
    AssistantPanelRoad()
        : RoadFixture(QStringLiteral("assistant-panel-road"))
    {
    }
};

TEST_F(AssistantPanelRoad, OpenedByItsKeyTypedInClosedAndOpenedAgainFromTheToolbar)
{
    QPointer<QMainWindow> window = openProject(*application, home.filePath(QStringLiteral("orders.csv")),
        "id,city,qty\n1,Lyon,3\n2,Oslo,5\n3,Lima,1\n4,Oslo,2\n");
    ASSERT_TRUE(window);

    // --- Made in advance, hidden: the first Ctrl+Shift+K only shows it.
    IntelligencePanel* made = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (made = madePanel()); }, uiTimeoutMs));
    EXPECT_FALSE(made->isVisible());

    // --- Ctrl+Shift+K: the panel floats over the window, its prompt focused.
    test::press(window, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    IntelligencePanel* panel = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (panel = test::visibleTopLevel<IntelligencePanel>()); }, uiTimeoutMs));
    EXPECT_EQ(panel, made);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel, uiTimeoutMs));
    IntelligenceInputItemView* prompt = panel->panelView()->frontPromptCard();
    ASSERT_NE(prompt, nullptr);
    ASSERT_TRUE(processEventsUntil([&] { return prompt->promptTextView()->hasFocus(); }, uiTimeoutMs));
    test::type(prompt->promptTextView(), QStringLiteral("Which city orders most?"));
    ASSERT_TRUE(processEventsUntil([&] { return prompt->text() == QStringLiteral("Which city orders most?"); }, uiTimeoutMs));
    EXPECT_FALSE(panel->compositing()) << "xvfb composites nothing";
    // The backdrop hugs the cards: far smaller than the window's 540-wide frame.
    const QRegion shape = panel->mask();
    EXPECT_FALSE(shape.isEmpty());
    EXPECT_LT(shape.boundingRect().height(), panel->height() / 2);
    screenshot(window, "1-typed-light", panel);

    // --- Escape closes it; the toolbar's assistant button opens it again.
    test::press(prompt->promptTextView(), Qt::Key_Escape);
    ASSERT_TRUE(processEventsUntil([&] { return !panel->isVisible(); }, uiTimeoutMs));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, uiTimeoutMs));
    auto* button = window->findChild<QWidget*>(QStringLiteral("lightningFilterButton"));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled());
    test::click(button);
    ASSERT_TRUE(processEventsUntil([&] { return panel->isVisible(); }, uiTimeoutMs));
    EXPECT_EQ(panel->panelView()->frontPromptCard()->text(), QStringLiteral("Which city orders most?"));

    // --- In the dark.
    const QPalette light = QApplication::palette();
    QApplication::setPalette(darkPalette());
    test::drainEvents();
    screenshot(window, "2-reopened-dark", panel);
    QApplication::setPalette(light);

    // --- View › Show Intelligence closes a panel that shows.
    QAction* show = window->menuBar()->findChild<QAction*>(QStringLiteral("ViewMenuShowIntelligenceMenuButton"));
    ASSERT_NE(show, nullptr);
    EXPECT_EQ(show->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K));
    show->trigger();
    EXPECT_TRUE(processEventsUntil([&] { return !panel->isVisible(); }, uiTimeoutMs));
}

// The Cloud's side, as the remote client posts to it: each request is
// answered by how far its conversation has come (the tool results it
// carries). The answer after the query waits until the test lets it go, so
// the run is under way while the panel is closed.
struct ScriptedEndpoint {
    std::atomic<bool> holdAfterQuery{true};
    std::atomic<int> heard{0};
    std::atomic<bool> everyRequestHadTheToken{true};
    std::atomic<bool> summaryAskedWithTheAnswer{false};
    // The query's rows as the model read them (the query ran in its own process).
    std::atomic<bool> queryRowsRead{false};

    test::FakeHttpReply answer(const test::FakeHttpRequest& request)
    {
        ++heard;
        if (request.header("authorization") != "Bearer road-token")
            everyRequestHadTheToken = false;
        IntelligenceRequest asked;
        try {
            asked = decodeRequest(request.body);
        } catch (const std::exception&) {
            return {400, {{"Content-Type", "application/json"}}, R"({"error": {"code": "bad_request"}})", {}};
        }
        size_t results = 0;
        bool answered = false;
        for (const IntelligenceMessage& message : asked.messages)
            if (message.role == IntelligenceRole::tool()) {
                ++results;
                answered = answered || message.content.value_or("").find("Check every id") != std::string::npos;
                if (message.content.value_or("").find("| ids | distinct_ids |\n| --- | --- |\n| 4 | 4 |") != std::string::npos)
                    queryRowsRead = true;
            }
        IntelligenceResponse response;
        response.finishReason = IntelligenceFinishReason::toolCall();
        if (results == 0) {
            response.toolCalls = std::vector<IntelligenceToolCall>{{"l", "list_datasets", "{}"}};
        } else if (results == 1) {
            response.toolCalls = std::vector<IntelligenceToolCall>{{"q", "run_query",
                R"J({"sql": "SELECT count(*) AS ids, count(DISTINCT id) AS distinct_ids FROM frame_reference('orders')", )J"
                R"J("reason": "Counting the ids"})J"}};
        } else if (results == 2) {
            while (holdAfterQuery)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            response.toolCalls = std::vector<IntelligenceToolCall>{{"a", "ask_user",
                R"({"title": "All 4 ids are distinct. What next?", "options": ["Check every id", "Stop here"]})"}};
        } else {
            summaryAskedWithTheAnswer = answered;
            response.toolCalls = std::vector<IntelligenceToolCall>{{"s", "present_summary",
                R"({"summary": "**Every id is unique**: 4 rows, 4 distinct ids."})"}};
        }
        return {200, {{"Content-Type", "application/json"}}, encodeResponse(response), {}};
    }
};

class AssistantPanelCloudRoad : public test::RoadFixture {
protected:
    AssistantPanelCloudRoad()
        : RoadFixture(QStringLiteral("assistant-panel-cloud-road"))
    {
    }

    void setUpBeforeApplication() override
    {
        setVariable("INTELLIGENCE_BASE_URL", QString::fromStdString(server.url("/v1/intelligence")));
        // The endpoint's token, where the application looks for it.
        SecretServiceKeyring keyring;
        ASSERT_EQ(keyring.write({intelligenceKeyringService, "127.0.0.1", KeyringPlace::current}, "Assistant road", "road-token"),
            "");
        // Consent given and Cloud chosen, as the settings pane leaves them.
        setApplicationIdentity(QStringLiteral("test"));
        QSettings settings;
        settings.setValue(QString::fromLatin1(intelligenceEnabledKey), true);
        settings.setValue(QString::fromLatin1(intelligenceRouteKey), QStringLiteral("remote"));
        settings.sync();
    }

    void TearDown() override
    {
        endpoint.holdAfterQuery = false;
        RoadFixture::TearDown();
    }

    IntelligenceCardStackView* stack() const { return panel->panelView()->cardStack(); }
    template <class View>
    View* front() const
    {
        return qobject_cast<View*>(stack()->frontCard());
    }
    template <class View>
    View* card() const
    {
        for (int index = 0; index < stack()->count(); ++index)
            if (auto* view = qobject_cast<View*>(stack()->card(index)))
                return view;
        return nullptr;
    }
    // At rest: what a person clicks has slid into place.
    bool settled() const { return stack()->activePushCount() == 0 && !stack()->isSettling(); }

    ScriptedEndpoint endpoint;
    test::FakeHttpServer server{[this](const test::FakeHttpRequest& request) { return endpoint.answer(request); }};
    IntelligencePanel* panel = nullptr;
};

TEST_F(AssistantPanelCloudRoad, ACloudRunAsksAndSummarisesAndGoesOnBehindTheButton)
{
    QPointer<QMainWindow> window = openProject(*application, home.filePath(QStringLiteral("orders.csv")),
        "id,city,qty\n1,Lyon,3\n2,Oslo,5\n3,Lima,1\n4,Oslo,2\n");
    ASSERT_TRUE(window);
    auto* indicator = window->findChild<IntelligenceToolbarIndicator*>();
    ASSERT_NE(indicator, nullptr);
    EXPECT_EQ(indicator->indicator(), IntelligenceToolbarIndicator::Indicator::none);

    // --- The toolbar's button opens the panel made in advance; the request
    // glows with its route.
    IntelligencePanel* made = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (made = madePanel()); }, uiTimeoutMs));
    EXPECT_FALSE(made->isVisible());
    auto* button = window->findChild<ToolbarButton*>(QStringLiteral("lightningFilterButton"));
    ASSERT_NE(button, nullptr);
    const QString idleSymbol = IntelligenceToolbarIndicator::look(IntelligenceToolbarIndicator::Indicator::none).symbol;
    EXPECT_EQ(button->image(), idleSymbol);
    test::click(button);
    ASSERT_TRUE(processEventsUntil([&] { return (panel = test::visibleTopLevel<IntelligencePanel>()); }, uiTimeoutMs));
    EXPECT_EQ(panel, made);
    IntelligenceInputItemView* prompt = panel->panelView()->frontPromptCard();
    ASSERT_NE(prompt, nullptr);
    ASSERT_TRUE(processEventsUntil([&] { return prompt->promptTextView()->hasFocus(); }, uiTimeoutMs));
    test::type(prompt->promptTextView(), QStringLiteral("the id must be unique"));
    ASSERT_TRUE(processEventsUntil([&] { return prompt->activeRoute() == PromptRoute::expectations; }, uiTimeoutMs))
        << "route " << int(prompt->activeRoute());
    ASSERT_NE(prompt->routeGlow(), nullptr);
    EXPECT_TRUE(processEventsUntil(
        [&] { return prompt->routeGlow()->isVisible() && prompt->routeGlow()->glowShown() && !prompt->routeGlow()->isDrawingIn(); },
        uiTimeoutMs));
    screenshot(window, "1-route-light", panel);

    // --- Return: each tool step becomes a card; the model is asked over the Cloud.
    test::press(prompt->promptTextView(), Qt::Key_Return);
    ASSERT_TRUE(processEventsUntil([&] {
        auto* query = card<IntelligenceRunQueryItemView>();
        return query && query->state() == IntelligenceRunQueryItemView::State::succeeded && endpoint.heard >= 3 && settled();
    }, uiTimeoutMs)) << "heard " << endpoint.heard;
    ASSERT_NE(card<IntelligenceReadingItemView>(), nullptr);
    EXPECT_TRUE(card<IntelligenceReadingItemView>()->isDone());
    EXPECT_EQ(card<IntelligenceRunQueryItemView>()->datasetChip()->name(), QStringLiteral("Orders"));
    screenshot(window, "2-steps-light", panel);

    // --- Closed while the model thinks: the run goes on, the button shows it.
    QWidget* focused = QApplication::focusWidget();
    test::press(focused && focused->window() == panel ? focused : static_cast<QWidget*>(panel), Qt::Key_Escape);
    ASSERT_TRUE(processEventsUntil([&] { return !panel->isVisible(); }, uiTimeoutMs));
    EXPECT_TRUE(processEventsUntil(
        [&] { return indicator->indicator() == IntelligenceToolbarIndicator::Indicator::running; }, uiTimeoutMs))
        << int(indicator->indicator());
    EXPECT_NE(button->image(), idleSymbol) << "the button shows the run";
    screenshot(window, "3-closed-running");

    // --- Ctrl+Shift+K: the cards are back; the question comes on its card.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, uiTimeoutMs));
    test::press(window, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(processEventsUntil([&] { return panel->isVisible(); }, uiTimeoutMs));
    EXPECT_NE(card<IntelligenceRunQueryItemView>(), nullptr) << "the run's cards are kept";
    endpoint.holdAfterQuery = false;
    IntelligenceQuestionItemView* question = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (question = front<IntelligenceQuestionItemView>()) && settled(); }, uiTimeoutMs));
    ASSERT_EQ(question->options(), (QStringList{"Check every id", "Stop here"}));
    QAbstractButton* first = question->optionButtons().front();
    ASSERT_TRUE(processEventsUntil([&] { return first->isVisible(); }, uiTimeoutMs));
    // Answered with the keys alone: the question came with the keyboard on
    // its first option, Space picks it, Return submits.
    ASSERT_TRUE(processEventsUntil([&] { return first->hasFocus(); }, uiTimeoutMs))
        << "the keyboard is on " << (QApplication::focusWidget() ? qPrintable(QApplication::focusWidget()->objectName()) : "nothing");
    test::press(panel, Qt::Key_Space);
    ASSERT_TRUE(processEventsUntil([&] { return question->selectedOptions() == QStringList{"Check every id"}; }, uiTimeoutMs));
    screenshot(window, "4-question-light", panel);
    auto* submit = question->findChild<QWidget*>(QStringLiteral("QuestionSubmitButton"));
    ASSERT_NE(submit, nullptr);
    ASSERT_TRUE(processEventsUntil([&] { return submit->isVisible() && submit->isEnabled(); }, uiTimeoutMs));
    test::press(panel, Qt::Key_Return);

    // --- The summary ends the run; in the dark too.
    IntelligenceSummaryItemView* summary = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (summary = front<IntelligenceSummaryItemView>()) && settled(); }, uiTimeoutMs));
    EXPECT_TRUE(summary->bodyDocument()->toPlainText().contains(QStringLiteral("Every id is unique")));
    EXPECT_TRUE(endpoint.summaryAskedWithTheAnswer) << "the model read the option clicked";
    EXPECT_TRUE(endpoint.queryRowsRead) << "the model read the query's rows";
    EXPECT_TRUE(endpoint.everyRequestHadTheToken);
    ASSERT_TRUE(processEventsUntil([&] { return !panel->runActive(); }, uiTimeoutMs));
    screenshot(window, "5-summary-light", panel);
    const QPalette light = QApplication::palette();
    QApplication::setPalette(darkPalette());
    test::drainEvents();
    screenshot(window, "6-summary-dark", panel);
    QApplication::setPalette(light);
    EXPECT_EQ(indicator->indicator(), IntelligenceToolbarIndicator::Indicator::none) << "the panel shows the end itself";
    EXPECT_EQ(button->image(), idleSymbol);

    // --- Return where the keyboard is: Continue brings a fresh prompt.
    test::press(panel, Qt::Key_Return);
    IntelligenceInputItemView* next = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (next = front<IntelligenceInputItemView>()) && next != prompt && settled(); }, uiTimeoutMs));
    EXPECT_TRUE(processEventsUntil([&] { return next->promptTextView()->hasFocus(); }, uiTimeoutMs));
    screenshot(window, "6b-continued-light", panel);
}


// The same Cloud before anyone has given its token: it is typed in Settings ›
// Intelligence, kept in the keyring and never shown again, and the next run
// sends it. Stopped while the model thinks, the run says so on the prompt
// that comes back.
class AssistantPanelTokenRoad : public AssistantPanelCloudRoad {
protected:
    void setUpBeforeApplication() override
    {
        AssistantPanelCloudRoad::setUpBeforeApplication();
        SecretServiceKeyring keyring;
        ASSERT_EQ(keyring.remove({intelligenceKeyringService, "127.0.0.1", KeyringPlace::current}), "");
    }
};

TEST_F(AssistantPanelTokenRoad, ATokenTypedInSettingsIsKeptAndSentAndAStoppedRunSaysSo)
{
    QPointer<QMainWindow> window = openProject(*application, home.filePath(QStringLiteral("orders.csv")),
        "id,city,qty\n1,Lyon,3\n2,Oslo,5\n3,Lima,1\n4,Oslo,2\n");
    ASSERT_TRUE(window);

    // --- Ctrl+, then the Intelligence pane: no token yet.
    test::press(window, Qt::Key_Comma, Qt::ControlModifier);
    QPointer<SettingsWindow> settings;
    ASSERT_TRUE(processEventsUntil([&] { return (settings = test::visibleTopLevel<SettingsWindow>()); }, uiTimeoutMs));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(settings, uiTimeoutMs));
    test::click(settings->toolBar()->widgetForAction(settings->toolBar()->actions().at(int(SettingsWindow::Pane::intelligence))));
    ASSERT_TRUE(processEventsUntil([&] { return settings->currentPane() == SettingsWindow::Pane::intelligence; }, uiTimeoutMs));
    auto* pane = static_cast<IntelligenceSettingsPane*>(settings->pane(SettingsWindow::Pane::intelligence));
    EXPECT_EQ(pane->tokenStateLabel()->text(), QStringLiteral("No token stored: nothing is sent to the endpoint until one is."));
    EXPECT_FALSE(pane->removeTokenButton()->isEnabled());

    // --- Typed hidden, saved: the field empties and says where it went.
    QLineEdit* field = pane->tokenField();
    EXPECT_EQ(field->echoMode(), QLineEdit::Password);
    test::click(field);
    test::type(field, QStringLiteral("road-token"));
    EXPECT_EQ(field->displayText(), QString(10, QChar(char16_t(field->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, field)))))
        << "the token shows in clear while typed";
    screenshot(settings, "7-token-typed");
    test::click(pane->saveTokenButton());
    EXPECT_TRUE(field->text().isEmpty()) << "the stored token is shown again";
    EXPECT_EQ(pane->tokenStateLabel()->text(), QStringLiteral("Stored in the keyring; type a new one to replace it."));
    EXPECT_TRUE(pane->removeTokenButton()->isEnabled());
    for (const QLabel* label : settings->findChildren<QLabel*>())
        EXPECT_FALSE(label->text().contains(QStringLiteral("road-token"))) << label->text().toStdString();
    SecretServiceKeyring keyring;
    const KeyringAnswer kept = keyring.read({intelligenceKeyringService, "127.0.0.1", KeyringPlace::current});
    EXPECT_EQ(kept.value, std::optional<std::string>("road-token")) << kept.problem;
    screenshot(settings, "8-token-stored");
    settings->close();

    // --- A run: every request carries the token typed.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, uiTimeoutMs));
    test::press(window, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(processEventsUntil([&] { return (panel = test::visibleTopLevel<IntelligencePanel>()); }, uiTimeoutMs));
    IntelligenceInputItemView* prompt = panel->panelView()->frontPromptCard();
    ASSERT_NE(prompt, nullptr);
    ASSERT_TRUE(processEventsUntil([&] { return prompt->promptTextView()->hasFocus(); }, uiTimeoutMs));
    test::type(prompt->promptTextView(), QStringLiteral("the id must be unique"));
    test::press(prompt->promptTextView(), Qt::Key_Return);
    ASSERT_TRUE(processEventsUntil([&] {
        auto* query = card<IntelligenceRunQueryItemView>();
        return query && query->state() == IntelligenceRunQueryItemView::State::succeeded && endpoint.heard >= 3 && settled();
    }, uiTimeoutMs)) << "heard " << endpoint.heard;
    EXPECT_TRUE(endpoint.everyRequestHadTheToken) << "a request went without the token typed in Settings";
    // The deck behind the front card shows bodies, not lines cut under it.
    for (int index = 1; index < stack()->count(); ++index) {
        StackableView* behind = stack()->card(index);
        if (behind->isVisible() && behind->geometry().intersects(stack()->frontCard()->geometry())) {
            EXPECT_TRUE(behind->isVeiled()) << "card " << index << " draws its text under the front card";
        }
    }
    screenshot(window, "9-token-run", panel);

    // --- Ctrl+. while the model thinks: the prompt comes back saying so.
    QWidget* focused = QApplication::focusWidget();
    test::press(focused && focused->window() == panel ? focused : static_cast<QWidget*>(panel), Qt::Key_Period,
        Qt::ControlModifier);
    ASSERT_TRUE(processEventsUntil([&] { return !panel->runActive(); }, uiTimeoutMs));
    IntelligenceInputItemView* after = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (after = panel->panelView()->frontPromptCard()) && settled(); }, uiTimeoutMs));
    EXPECT_TRUE(after->isShowingStoppedNote());
    EXPECT_FALSE(after->isShowingRunningNotice());
    screenshot(window, "10-stopped", panel);
    test::type(after->promptTextView(), QStringLiteral("again"));
    EXPECT_FALSE(after->isShowingStoppedNote()) << "the note stays while a new request is typed";
}

TEST_F(AssistantPanelRoad, MadeAfterTheNextWindowSettlesWhenTheFirstClosedBeforeSettling)
{
    // A project closed at once: its window goes before its first screen settles.
    Document* first = application->appController().newDocument();
    ASSERT_TRUE(first);
    ASSERT_TRUE(processEventsUntil([] { return test::visibleTopLevel<QMainWindow>() != nullptr; }, uiTimeoutMs));
    ASSERT_TRUE(application->appController().closeDocument(*first));
    ASSERT_TRUE(processEventsUntil([] { return test::visibleTopLevel<QMainWindow>() == nullptr; }, uiTimeoutMs));
    test::drainEvents();
    EXPECT_EQ(madePanel(), nullptr);

    // The next window's first screen is waited for instead, and the panel made behind it.
    QPointer<QMainWindow> window = openProject(*application, home.filePath(QStringLiteral("orders.csv")),
        "id,city,qty\n1,Lyon,3\n2,Oslo,5\n");
    ASSERT_TRUE(window);
    EXPECT_TRUE(processEventsUntil([] { return madePanel() != nullptr; }, uiTimeoutMs))
        << "the panel waited for a window that had closed";
    if (IntelligencePanel* panel = madePanel()) {
        EXPECT_FALSE(panel->isVisible());
    }
    screenshot(window, "3-made-after-a-closed-window");
}

// The launch's own road for a data file it names beside a project: the file
// was read ahead (its read held at its end until the test lets it go), its
// project waits for that read rather than reading it again beside it, and
// the engine that read it goes to that project, not to the project named first.
class LaunchReadAheadRoad : public test::RoadFixture {
protected:
    LaunchReadAheadRoad()
        : RoadFixture(QStringLiteral("launch-read-ahead-road"))
    {
    }

    void release()
    {
        {
            std::lock_guard lock(mutex);
            released = true;
        }
        letGo.notify_all();
    }

    void TearDown() override
    {
        // The prefetch goes with the application and waits for its read.
        release();
        RoadFixture::TearDown();
    }

    std::mutex mutex;
    std::condition_variable letGo;
    bool released = false;
    bool readEnded = false;
};

TEST_F(LaunchReadAheadRoad, ADataFileBesideAProjectWaitsForItsReadAndTakesItsEngine)
{
    // Three rows of a number column; `changed` has as many bytes.
    const QByteArray original = "a,b\n1,x\n2,y\n3,z\n";
    const QByteArray changed = "a,b\nqq,xxx\nr,yy\n";
    const QString csv = home.filePath(QStringLiteral("sales.csv"));
    const QString project = home.filePath(QStringLiteral("work.vornproj"));
    {
        QFile file(csv);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(original);
    }
    {
        Document* empty = application->appController().newDocument();
        ASSERT_TRUE(empty->writeToFile(project));
        application->appController().closeAllDocuments();
        test::drainEvents();
    }
    application.reset();

    // As main() does: the read starts before the application is composed.
    auto prefetch = std::make_shared<FirstScreenPrefetch>(
        QList<QUrl>{QUrl::fromLocalFile(project), QUrl::fromLocalFile(csv)}, [this](const QString&, FirstScreenPrefetch::ReadEnd) {
            std::unique_lock lock(mutex);
            readEnded = true;
            letGo.wait(lock, [this] { return released; });
        });
    application = std::make_unique<ComposedApplication>(*qApp, true, prefetch);
    ASSERT_TRUE(processEventsUntil([&] {
        std::lock_guard lock(mutex);
        return readEnded;
    }, uiTimeoutMs));
    application->launch({QUrl::fromLocalFile(project), QUrl::fromLocalFile(csv)});

    Document* projectDocument = nullptr;
    Document* fileDocument = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        for (Document* document : application->appController().documents())
            (document->fileName().isEmpty() ? fileDocument : projectDocument) = document;
        return projectDocument && fileDocument;
    }, uiTimeoutMs));
    // The read has not ended yet: the file's frame waits for it (a second
    // at most), instead of reading the file again beside it.
    test::processEventsFor(300);
    EXPECT_TRUE(fileDocument->frames().empty()) << "the frame was added while its file was still being read ahead";
    EXPECT_FALSE(prefetch->isDone());

    // Changed behind the engines' backs (size and time kept): only an
    // engine that read the file ahead still sees the number column.
    const auto time = std::filesystem::last_write_time(csv.toStdString());
    {
        QFile file(csv);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(changed);
    }
    std::filesystem::last_write_time(csv.toStdString(), time);
    release();

    std::shared_ptr<DataFrame> frame;
    ASSERT_TRUE(processEventsUntil([&] {
        const auto frames = fileDocument->frames();
        frame = frames.empty() ? nullptr : frames.front();
        return frame && frame->state() && frame->state()->schema && !frame->state()->isLoadingPreview;
    }, uiTimeoutMs));
    ASSERT_EQ(frame->state()->schema->columns.size(), 2U);
    EXPECT_TRUE(frame->state()->schema->columns[0].type.isWholeNumber()) << "the file's project did not take the engine that read it";

    const DocumentCoreEngineManager* projectEngines = coreEngineManager(*projectDocument);
    const DocumentCoreEngineManager* fileEngines = coreEngineManager(*fileDocument);
    ASSERT_TRUE(projectEngines && fileEngines);
    EXPECT_NE(projectEngines->engine(), fileEngines->engine());
    screenshot(test::visibleTopLevel<QMainWindow>(), "1-file-beside-project");
}

} // namespace
} // namespace vorn
