// A new user's road to the assistant, through the whole application on a
// virtual X display (xvfb-run, QT_QPA_PLATFORM=xcb): a build with no
// on-device model and no Cloud endpoint. The assistant panel says at once
// that nothing can answer and what to set up; a question sent anyway goes
// nowhere and asks for no consent; its "Open Settings" shows Settings ›
// Intelligence on the Cloud endpoint, where the endpoint (a local server
// speaking the remote client's own protocol) and its token are typed,
// intelligence is enabled (the consent sheet promising no on-device model)
// and Cloud is chosen; the panel then says nothing more and the question is
// answered, its request carrying the token once, in the header. Walked by
// mouse and by the keys alone.
//
// A third road: Cloud set up but intelligence off. The question sent opens
// the consent sheet, and after Enable the panel comes back with the answer
// rather than closing behind the sheet.

#include "VornTrevani/TestSupport/TestSupport.h"
#include "VornTrevani/TestSupport/WidgetTest.h"

#include "FakeHttpServer.h"
#include "PrivateKeyring.h"
#include "RoadFixture.h"
#include "WindowSystemInput.h"

#include "VornTrevani/Accounts/SecretServiceKeyring.h"
#include "VornTrevani/App/ComposedApplication.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Intelligence/IntelligenceProvider.h"
#include "VornTrevani/IntelligencePanelViews/CardControls.h"
#include "VornTrevani/IntelligencePanelViews/IntelligenceCardStackView.h"
#include "VornTrevani/IntelligencePanelViews/IntelligencePanel.h"
#include "VornTrevani/IntelligencePanelViews/IntelligenceSummaryItemView.h"
#include "VornTrevani/IntelligenceProtocol/IntelligenceRecords.h"
#include "VornTrevani/IntelligenceViews/IntelligenceConsentSheet.h"
#include "VornTrevani/Shell/AppController.h"
#include "VornTrevani/ShellViews/SettingsPanes.h"
#include "VornTrevani/ShellViews/SettingsWindow.h"
#include "VornTrevani/SidebarViews/SidebarView.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <mutex>

namespace vorn {
namespace {

using test::processEventsUntil;

constexpr int uiTimeoutMs = 20000;
constexpr const char* question = "Which city orders most?";
constexpr const char* roadToken = "new-user-token";

// The Cloud's keyring, up before the first test (it needs a bus of its own).
[[maybe_unused]] const bool keyringRegistered = (test::PrivateKeyring::shared(), true);

// The Cloud's side, as the remote client posts to it: every request is kept
// as it came, and answered with the summary that ends the run.
struct AnsweringEndpoint {
    mutable std::mutex mutex;
    std::vector<test::FakeHttpRequest> heard;

    test::FakeHttpReply answer(const test::FakeHttpRequest& request)
    {
        {
            const std::lock_guard lock(mutex);
            heard.push_back(request);
        }
        try {
            (void)decodeRequest(request.body);
        } catch (const std::exception&) {
            return {400, {{"Content-Type", "application/json"}}, R"({"code": "bad_request"})", {}};
        }
        IntelligenceResponse response;
        response.finishReason = IntelligenceFinishReason::toolCall();
        response.toolCalls = std::vector<IntelligenceToolCall>{
            {"s", "present_summary", R"({"summary": "**Oslo** orders most: 2 of the 4 orders."})"}};
        return {200, {{"Content-Type", "application/json"}}, encodeResponse(response), {}};
    }
    [[nodiscard]] std::vector<test::FakeHttpRequest> requests() const
    {
        const std::lock_guard lock(mutex);
        return heard;
    }
};

class NewUserAssistantRoad : public test::RoadFixture {
protected:
    NewUserAssistantRoad()
        : RoadFixture(QStringLiteral("new-user-assistant-road"))
    {
    }

    void setUpBeforeApplication() override
    {
        // A build that names no model, and no endpoint the user could not change.
        for (const char* variable : {"INTELLIGENCE_BASE_URL", "INTELLIGENCE_MODEL_URL"})
            ASSERT_TRUE(qEnvironmentVariableIsEmpty(variable)) << variable << " is set for the road";
        // No token kept from another road of this program.
        SecretServiceKeyring keyring;
        ASSERT_EQ(keyring.remove({intelligenceKeyringService, "127.0.0.1", KeyringPlace::current}), "");
    }

    // Opens a project of orders and returns its window, active.
    QMainWindow* openOrders()
    {
        const QString csv = home.filePath(QStringLiteral("orders.csv"));
        QFile file(csv);
        if (!file.open(QIODevice::WriteOnly))
            return nullptr;
        file.write("id,city,qty\n1,Lyon,3\n2,Oslo,5\n3,Lima,1\n4,Oslo,2\n");
        file.close();
        bool opened = false;
        application->appController().openDocument(csv, true,
            [&](Document* made, bool, std::optional<OpenFailure> failure) { opened = made && !failure; });
        if (!processEventsUntil([&] { return opened; }, uiTimeoutMs))
            return nullptr;
        QPointer<QMainWindow> window;
        if (!processEventsUntil(
                [&] { return (window = test::visibleTopLevel<QMainWindow>()) && window->findChild<SidebarView*>(); }, uiTimeoutMs))
            return nullptr;
        window->resize(1300, 800);
        return activate(window) ? window.data() : nullptr;
    }
    static bool activate(QWidget* window)
    {
        window->activateWindow();
        return QTest::qWaitForWindowActive(window, uiTimeoutMs);
    }

    IntelligenceCardStackView* stack() const { return panel->panelView()->cardStack(); }
    bool settled() const { return stack()->activePushCount() == 0 && !stack()->isSettling(); }
    // The shown panel's prompt, at rest with the keyboard.
    IntelligenceInputItemView* shownPrompt()
    {
        if (!processEventsUntil([&] { return (panel = test::visibleTopLevel<IntelligencePanel>()); }, uiTimeoutMs))
            return nullptr;
        IntelligenceInputItemView* prompt = nullptr;
        if (!processEventsUntil([&] {
                prompt = panel->panelView()->frontPromptCard();
                return prompt && settled() && prompt->promptTextView()->hasFocus();
            }, uiTimeoutMs))
            return nullptr;
        return prompt;
    }
    // What the prompt card says is missing: painted, every word, inside the card.
    static void expectTheMissingModelIsSaid(IntelligenceInputItemView* prompt)
    {
        ASSERT_TRUE(prompt->isShowingSetupNotice());
        const CardLabel* reason = prompt->setupNoticeLabel();
        EXPECT_TRUE(reason->isVisible());
        EXPECT_EQ(reason->text(), QStringLiteral("This build has no on-device model, and no Cloud endpoint is set: nothing can "
                                                 "answer yet. Set a Cloud endpoint in Settings \u203a Intelligence."));
        EXPECT_EQ(reason->visibleLines().join(QString()).simplified(), reason->text().simplified()) << "the reason is cut";
        EXPECT_GE(reason->height(), reason->textHeightForWidth(reason->width()));
        EXPECT_TRUE(prompt->rect().contains(QRect(reason->mapTo(prompt, QPoint()), reason->size())));
        const QStringList painted = test::paintedTexts(*prompt);
        EXPECT_TRUE(painted.join(u' ').simplified().contains(QStringLiteral("no Cloud endpoint is set")))
            << painted.join(u'|').toStdString();
        EXPECT_TRUE(painted.contains(QStringLiteral("Open Settings"))) << painted.join(u'|').toStdString();
        const QAbstractButton* open = prompt->setupButton();
        EXPECT_TRUE(open->isVisible());
        EXPECT_TRUE(prompt->rect().contains(QRect(open->mapTo(prompt, QPoint()), open->size())));
    }
    // The Intelligence pane that "Open Settings" showed, the keyboard on the endpoint.
    IntelligenceSettingsPane* shownIntelligencePane()
    {
        if (!processEventsUntil([&] { return (settings = test::visibleTopLevel<SettingsWindow>()); }, uiTimeoutMs))
            return nullptr;
        if (!QTest::qWaitForWindowActive(settings, uiTimeoutMs) || settings->currentPane() != SettingsWindow::Pane::intelligence)
            return nullptr;
        auto* pane = static_cast<IntelligenceSettingsPane*>(settings->pane(SettingsWindow::Pane::intelligence));
        if (!processEventsUntil([&] { return pane->endpointField()->hasFocus(); }, uiTimeoutMs))
            return nullptr;
        return pane;
    }
    // The consent sheet over Settings: it promises no model this build lacks.
    IntelligenceConsentSheet* shownConsent(const char* stage)
    {
        IntelligenceConsentSheet* sheet = nullptr;
        if (!processEventsUntil([&] { return (sheet = IntelligenceActivationGate::presented()) && sheet->isVisible(); }, uiTimeoutMs))
            return nullptr;
        EXPECT_TRUE(QTest::qWaitForWindowActive(sheet, uiTimeoutMs));
        const QString said = sheet->destinationLabel()->text();
        EXPECT_TRUE(said.contains(QStringLiteral("This build has no on-device model"))) << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("choose Cloud"))) << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("127.0.0.1"))) << said.toStdString();
        EXPECT_FALSE(said.contains(QStringLiteral("processed on this computer"))) << said.toStdString();
        EXPECT_FALSE(said.contains(QStringLiteral("Nothing leaves this machine"))) << said.toStdString();
        EXPECT_TRUE(test::paintedTexts(*sheet).join(u' ').simplified().contains(QStringLiteral("This build has no on-device model")));
        screenshot(sheet, stage);
        return sheet;
    }
    QString endpointAddress() const { return QString::fromStdString(server.url("/v1/intelligence")); }
    // The run's end: the summary in front, and what the endpoint heard.
    void expectTheAnswer(size_t requestsBefore)
    {
        IntelligenceSummaryItemView* summary = nullptr;
        ASSERT_TRUE(processEventsUntil([&] {
            summary = qobject_cast<IntelligenceSummaryItemView*>(stack()->frontCard());
            return summary && settled() && !panel->runActive();
        }, uiTimeoutMs)) << "heard " << endpoint.requests().size();
        EXPECT_TRUE(panel->isVisible());
        EXPECT_TRUE(summary->bodyDocument()->toPlainText().contains(QStringLiteral("Oslo orders most: 2 of the 4 orders.")));
        const std::vector<test::FakeHttpRequest> heard = endpoint.requests();
        ASSERT_EQ(heard.size(), requestsBefore + 1);
        const test::FakeHttpRequest& posted = heard.back();
        EXPECT_EQ(posted.method, "POST");
        EXPECT_EQ(posted.target, "/v1/intelligence");
        // The token once, where the endpoint reads it.
        EXPECT_EQ(posted.header("authorization"), std::string("Bearer ") + roadToken);
        EXPECT_EQ(posted.body.find(roadToken), std::string::npos) << posted.body;
        EXPECT_EQ(posted.body.find("idToken"), std::string::npos) << posted.body;
        const IntelligenceRequest asked = decodeRequest(posted.body);
        ASSERT_FALSE(asked.messages.empty());
        EXPECT_EQ(asked.messages.back().content, std::string(question));
    }

    AnsweringEndpoint endpoint;
    test::FakeHttpServer server{[this](const test::FakeHttpRequest& request) { return endpoint.answer(request); }};
    QPointer<SettingsWindow> settings;
    IntelligencePanel* panel = nullptr;
};

TEST_F(NewUserAssistantRoad, ByMouseNoModelToldWhatToDoEndpointSetAndAnswered)
{
    QPointer<QMainWindow> window = openOrders();
    ASSERT_TRUE(window);

    // --- The toolbar's button: the panel says at once that nothing can answer.
    auto* button = window->findChild<QWidget*>(QStringLiteral("lightningFilterButton"));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(processEventsUntil([&] { return button->isVisible() && button->isEnabled(); }, uiTimeoutMs));
    test::click(button);
    IntelligenceInputItemView* prompt = shownPrompt();
    ASSERT_NE(prompt, nullptr);
    ASSERT_NO_FATAL_FAILURE(expectTheMissingModelIsSaid(prompt));
    screenshot(window, "1-no-model", panel);

    // --- "Open Settings": the Intelligence pane, on the Cloud endpoint.
    test::click(prompt->setupButton());
    EXPECT_TRUE(processEventsUntil([&] { return !panel->isVisible(); }, uiTimeoutMs));
    IntelligenceSettingsPane* pane = shownIntelligencePane();
    ASSERT_NE(pane, nullptr);
    screenshot(settings, "2-settings-opened");

    // --- The endpoint and its token, by mouse.
    test::type(pane->endpointField(), endpointAddress());
    test::click(pane->tokenField());
    ASSERT_TRUE(processEventsUntil([&] { return pane->tokenField()->hasFocus(); }, uiTimeoutMs));
    test::type(pane->tokenField(), QString::fromLatin1(roadToken));
    test::click(pane->saveTokenButton());
    EXPECT_EQ(pane->tokenStateLabel()->text(), QStringLiteral("Stored in the keyring; type a new one to replace it."));

    // --- Enabled: the consent sheet speaks of no model this build lacks.
    QCheckBox* enable = pane->enableCheckbox();
    test::click(enable, QPoint(6, enable->height() / 2));
    IntelligenceConsentSheet* sheet = shownConsent("3-consent-without-a-model");
    ASSERT_NE(sheet, nullptr);
    test::click(sheet->enableButton());
    ASSERT_TRUE(processEventsUntil([&] { return enable->isChecked() && pane->routePopUp()->isEnabled(); }, uiTimeoutMs));

    // --- Cloud, chosen from the pop-up.
    QComboBox* route = pane->routePopUp();
    test::click(route);
    QAbstractItemView* list = route->view();
    ASSERT_TRUE(processEventsUntil([&] { return list->isVisible(); }, uiTimeoutMs));
    const QModelIndex cloud = list->model()->index(route->findText(QStringLiteral("Cloud")), 0);
    ASSERT_TRUE(cloud.isValid());
    test::click(list->viewport(), list->visualRect(cloud).center());
    ASSERT_TRUE(processEventsUntil([&] { return route->currentText() == QStringLiteral("Cloud") && !list->isVisible(); }, uiTimeoutMs));
    screenshot(settings, "4-cloud-set-up");
    settings->close(); // the window manager's close button

    // --- The panel again: nothing missing now, and the question is answered.
    ASSERT_TRUE(activate(window));
    test::click(button);
    prompt = shownPrompt();
    ASSERT_NE(prompt, nullptr);
    EXPECT_FALSE(prompt->isShowingSetupNotice());
    EXPECT_FALSE(test::paintedTexts(*prompt).join(u' ').simplified().contains(QStringLiteral("no Cloud endpoint")));
    test::type(prompt->promptTextView(), QString::fromLatin1(question));
    test::press(prompt->promptTextView(), Qt::Key_Return);
    ASSERT_NO_FATAL_FAILURE(expectTheAnswer(0));
    screenshot(window, "5-answered", panel);
}

TEST_F(NewUserAssistantRoad, ByKeysNoModelToldWhatToDoEndpointSetAndAnswered)
{
    QPointer<QMainWindow> window = openOrders();
    ASSERT_TRUE(window);

    // --- Ctrl+Shift+K, a question and Return: nothing is sent, and no
    // consent is asked for a model that is not there.
    test::press(window, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    IntelligenceInputItemView* prompt = shownPrompt();
    ASSERT_NE(prompt, nullptr);
    ASSERT_NO_FATAL_FAILURE(expectTheMissingModelIsSaid(prompt));
    test::type(prompt->promptTextView(), QString::fromLatin1(question));
    test::press(prompt->promptTextView(), Qt::Key_Return);
    test::processEventsFor(300);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_FALSE(IntelligenceActivationGate::presented()) << "the consent sheet came for a model that is not there";
    EXPECT_TRUE(endpoint.requests().empty());
    EXPECT_EQ(prompt->text(), QString::fromLatin1(question));
    EXPECT_TRUE(prompt->isShowingSetupNotice());
    screenshot(window, "6-keys-refused", panel);

    // --- Tab to "Open Settings", Space: the pane, on the endpoint.
    test::press(prompt->promptTextView(), Qt::Key_Tab);
    ASSERT_TRUE(processEventsUntil([&] { return prompt->setupButton()->hasFocus(); }, uiTimeoutMs))
        << "the keyboard is on " << (QApplication::focusWidget() ? qPrintable(QApplication::focusWidget()->objectName()) : "nothing");
    test::press(prompt->setupButton(), Qt::Key_Space);
    IntelligenceSettingsPane* pane = shownIntelligencePane();
    ASSERT_NE(pane, nullptr);

    // --- The address, Tab, the token, Return: kept for that address.
    test::type(pane->endpointField(), endpointAddress());
    test::press(pane->endpointField(), Qt::Key_Tab);
    ASSERT_TRUE(processEventsUntil([&] { return pane->tokenField()->hasFocus(); }, uiTimeoutMs))
        << "Tab from the address went to "
        << (QApplication::focusWidget() ? qPrintable(QApplication::focusWidget()->objectName()) : "nothing");
    test::type(pane->tokenField(), QString::fromLatin1(roadToken));
    test::press(pane->tokenField(), Qt::Key_Return);
    EXPECT_EQ(pane->tokenStateLabel()->text(), QStringLiteral("Stored in the keyring; type a new one to replace it."));
    EXPECT_FALSE(pane->enableCheckbox()->isChecked()) << "the token's keys ticked the box";
    EXPECT_FALSE(IntelligenceActivationGate::presented());
    SecretServiceKeyring keyring;
    EXPECT_EQ(keyring.read({intelligenceKeyringService, "127.0.0.1", KeyringPlace::current}).value,
        std::optional<std::string>(roadToken));
    screenshot(settings, "7-keys-token-kept");

    // --- Shift+Tab back to "Enable intelligence features", Space, and the
    // sheet's Return.
    test::press(pane->tokenField(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(pane->endpointField()->hasFocus());
    test::press(pane->endpointField(), Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(pane->enableCheckbox()->hasFocus())
        << "the keyboard is on " << (QApplication::focusWidget() ? qPrintable(QApplication::focusWidget()->objectName()) : "nothing");
    test::press(pane->enableCheckbox(), Qt::Key_Space);
    IntelligenceConsentSheet* sheet = shownConsent("8-keys-consent");
    ASSERT_NE(sheet, nullptr);
    test::press(sheet, Qt::Key_Return);
    ASSERT_TRUE(processEventsUntil([&] { return pane->enableCheckbox()->isChecked() && pane->routePopUp()->isEnabled(); },
        uiTimeoutMs));
    // The window manager gives the keyboard back to the window under the sheet.
    ASSERT_TRUE(activate(settings));

    // --- Tab to the route, Down: Cloud. Escape closes Settings.
    ASSERT_TRUE(processEventsUntil([&] { return pane->enableCheckbox()->hasFocus(); }, uiTimeoutMs));
    test::press(pane->enableCheckbox(), Qt::Key_Tab);
    ASSERT_TRUE(pane->routePopUp()->hasFocus());
    test::press(pane->routePopUp(), Qt::Key_Down);
    EXPECT_EQ(pane->routePopUp()->currentText(), QStringLiteral("Cloud"));
    test::press(pane->routePopUp(), Qt::Key_Escape);
    ASSERT_TRUE(processEventsUntil([&] { return !settings->isVisible(); }, uiTimeoutMs));

    // --- Ctrl+Shift+K: the question is still there; Return is answered.
    ASSERT_TRUE(activate(window));
    test::press(window, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    prompt = shownPrompt();
    ASSERT_NE(prompt, nullptr);
    EXPECT_FALSE(prompt->isShowingSetupNotice());
    EXPECT_EQ(prompt->text(), QString::fromLatin1(question));
    test::press(prompt->promptTextView(), Qt::Key_Return);
    ASSERT_NO_FATAL_FAILURE(expectTheAnswer(0));
    screenshot(window, "9-keys-answered", panel);
}

// Cloud set up and then intelligence turned off (Settings may do it): the
// next question asks for consent, and Enable brings the panel back with
// its answer instead of leaving it closed behind the sheet.
class ConsentFromThePanelRoad : public NewUserAssistantRoad {
protected:
    void setUpBeforeApplication() override
    {
        NewUserAssistantRoad::setUpBeforeApplication();
        SecretServiceKeyring keyring;
        ASSERT_EQ(keyring.write({intelligenceKeyringService, "127.0.0.1", KeyringPlace::current}, "Assistant road", roadToken), "");
        setApplicationIdentity(QStringLiteral("test"));
        QSettings stored;
        stored.setValue(QStringLiteral("BuildEnvironment/INTELLIGENCE_BASE_URL"), endpointAddress());
        stored.setValue(QString::fromLatin1(intelligenceRouteKey), QStringLiteral("remote"));
        stored.setValue(QString::fromLatin1(intelligenceEnabledKey), false);
        stored.sync();
    }
};

TEST_F(ConsentFromThePanelRoad, EnableInTheSheetBringsThePanelBackWithItsAnswer)
{
    QPointer<QMainWindow> window = openOrders();
    ASSERT_TRUE(window);
    test::press(window, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    IntelligenceInputItemView* prompt = shownPrompt();
    ASSERT_NE(prompt, nullptr);
    EXPECT_FALSE(prompt->isShowingSetupNotice()) << "Cloud has its endpoint";
    test::type(prompt->promptTextView(), QString::fromLatin1(question));
    test::press(prompt->promptTextView(), Qt::Key_Return);

    IntelligenceConsentSheet* sheet = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (sheet = IntelligenceActivationGate::presented()) && sheet->isVisible(); },
        uiTimeoutMs));
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet, uiTimeoutMs));
    EXPECT_TRUE(sheet->destinationLabel()->text().contains(QStringLiteral("Requests are sent to 127.0.0.1")))
        << sheet->destinationLabel()->text().toStdString();
    EXPECT_TRUE(endpoint.requests().empty()) << "sent before the consent";
    screenshot(sheet, "10-consent-for-cloud");
    test::press(sheet, Qt::Key_Return);

    ASSERT_TRUE(processEventsUntil([&] { return panel->isVisible(); }, uiTimeoutMs)) << "the panel stayed closed after Enable";
    ASSERT_NO_FATAL_FAILURE(expectTheAnswer(0));
    screenshot(window, "11-answered-after-consent", panel);
}

} // namespace
} // namespace vorn
