#pragma once
// The assistant panel as the session sees it: the real widgets behind
// IntelligencePanelControlling and the card interfaces (each card's adapter
// is a child of its widget, so the card stack's ownership ends both), and
// the panel's intents handed to the session host: a submitted prompt with
// the route recognised in it and the context it was written in, Stop, the
// panel shown and closed.
//
// The route shown on the prompt card comes from the route classifier over
// the focused frame's grounding and the prompt, both embedded off the main
// thread (the newest prompt wins; one sent before its route came is
// classified on a worker too, and its run starts once the route is known;
// the newest submission wins). Without a classifier no route shows.
//
// While no model could answer (the host's setupNeed), every prompt card says
// what is missing with an "Open Settings" button that closes the panel and
// leads to where it is set up (openSetup); a prompt sent meanwhile is not
// sent, and the panel shakes. The notice is asked anew each time the panel
// shows and whenever refreshSetupNeed() says what it depends on changed.
//
// One controller holds the application's one panel. Main thread only.

#include "VornTrevani/IntelligencePanelViews/IntelligenceInputItemView.h"

#include <VornTrevani/IntelligencePanel/IntelligencePanelCards.h>
#include <VornTrevani/IntelligencePanel/IntelligencePanelSessionHost.h>
#include <VornTrevani/IntelligencePanel/IntelligenceRouteGrounder.h>

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

namespace vorn {

class IntelligencePanel;

class IntelligencePanelController final : public QObject, public IntelligencePanelControlling {
    Q_OBJECT

public:
    struct Options {
        IntelligencePanelSessionHost::Options host;
        // None: the prompt card shows no route and prompts go without one.
        std::shared_ptr<const IntelligenceRouteClassifier> classifier;
        // Where the user works when the panel is shown: the window's
        // document and its focused frame.
        std::function<IntelligenceSubmissionContext()> context;
        // Shows where what the assistant lacks is set up (Settings ›
        // Intelligence, on that place's control).
        std::function<void(IntelligenceSetupNeed::Place)> openSetup;
    };

    explicit IntelligencePanelController(Options options, QObject* parent = nullptr);
    ~IntelligencePanelController() override;

    [[nodiscard]] IntelligencePanel* panel() const { return m_panel.data(); }
    [[nodiscard]] IntelligencePanelSessionHost& host() { return *m_host; }
    [[nodiscard]] const IntelligenceSubmissionContext& context() const { return m_context; }

    // Shows the panel for the window the user works in (always shows).
    void showPanel();
    // "Show Intelligence": dismisses a visible panel, else shows it.
    void togglePanel();
    // "Stop Intelligence Task".
    void stopRun();
    [[nodiscard]] bool canStopRun() const;
    // Quitting: the run stops and the panel closes.
    void shutDown();
    // What the assistant lacks may have changed (the model's download, the
    // route, the endpoint): the prompt cards say it as it is now.
    void refreshSetupNeed();
    [[nodiscard]] const std::optional<IntelligenceSetupNeed>& setupNeed() const { return m_setupNeed; }

    [[nodiscard]] static PromptRoute promptRoute(std::optional<IntelligenceTaskRoute> route);
    [[nodiscard]] std::optional<IntelligenceTaskRoute> lastRoute() const { return m_route; }

    // --- IntelligencePanelControlling
    [[nodiscard]] QObject* lifetime() override { return this; }
    ListFramesCard* makeListFramesCard() override;
    DatasetHistoryCard* makeDatasetHistoryCard(const QString& datasetName) override;
    QueryStepCard* makeQueryStepCard(const QString& datasetName, const QString& title, const ToolBadgeLook& badge) override;
    QuestionCard* makeQuestionCard(const QuestionCardContent& content) override;
    DescriptionRequestCard* makeDescriptionRequestCard(const DescriptionRequestCardContent& content) override;
    SummaryCard* makeSummaryCard(const QString& title, const QString& markdown) override;
    ErrorCard* makeErrorCard(const QString& title, const QString& message) override;
    void pushCards(const std::vector<IntelligenceCard*>& cards) override;
    void showProcessingCard() override;
    void endProcessingCard() override;
    void appendInputCard() override;
    void showTaskAlreadyRunning() override;
    void dismissPanel() override;
    void closePanel() override;
    void shakePanel() override;

signals:
    // The run started, ended or was stopped (menus revalidate).
    void runActiveChanged(bool active);

private:
    void submit(const QString& prompt);
    void classify(const QString& text);
    void startRun(const QString& prompt, std::optional<IntelligenceTaskRoute> route, const IntelligenceSubmissionContext& context);
    // Classifies `text` on backgroundPool() over the grounding held now;
    // `done` runs on the main thread.
    void classifyOnWorker(const QString& text, std::function<void(std::optional<IntelligenceTaskRoute>)> done) const;
    void requestGrounding();
    void followRun();
    [[nodiscard]] QWidget* cardParent() const;

    Options m_options;
    QPointer<IntelligencePanel> m_panel;
    std::unique_ptr<IntelligencePanelSessionHost> m_host;
    std::unique_ptr<IntelligenceRouteGrounder> m_grounder;
    IntelligenceSubmissionContext m_context;
    std::optional<IntelligenceTaskRoute> m_route;
    // The prompt m_route was found for, and the newest classification asked
    // for (an older one's answer is dropped).
    QString m_routeText;
    uint64_t m_classifyGeneration = 0;
    // The newest submission still waiting for its route (an older one is
    // dropped; quitting drops it too).
    uint64_t m_submitGeneration = 0;
    bool m_runActive = false;
    std::optional<IntelligenceSetupNeed> m_setupNeed;
};

} // namespace vorn
