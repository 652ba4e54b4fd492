#pragma once
// One assistant conversation of the panel: it builds the runner for its
// profile, starts and stops runs, turns the runner's notices into tool-step
// cards, presents the questions and description requests the tools ask,
// shows a quick filter's query in the user's table, holds back the full
// recomputation of the frames a run edits, and ends a run with a summary,
// an error card with Try Again, a shake or a closed panel. It announces runs
// on the IntelligenceRunEvents its options name.
//
// A session works on the document it was made for; the panel makes a new
// one for a prompt from another document.
//
// Threads: everything on the main thread, except the run itself (a task on
// backgroundPool()) and the presenters' entry points, which the tools call
// from that task and which block it until the user answers or the run is
// stopped. Stop, closing the document or quitting resume every waiter at
// once and stop the generation and the running query.
//
// Held by the panel through shared_ptr; the runner, the data store and the
// tools hold it weakly.

#include "VornTrevani/IntelligencePanel/IntelligencePanelCards.h"
#include "VornTrevani/IntelligencePanel/IntelligenceRunEvents.h"
#include "VornTrevani/IntelligencePanel/IntelligenceSessionProfile.h"

#include <VornTrevani/Document/Document.h>
#include <VornTrevani/Intelligence/IntelligenceRouteClassifier.h>
#include <VornTrevani/IntelligenceTools/AskUserTool.h>
#include <VornTrevani/IntelligenceTools/DatasetTools.h>
#include <VornTrevani/IntelligenceTools/DescriptionRequestTool.h>
#include <VornTrevani/IntelligenceTools/DocumentIntelligenceDataStore.h>
#include <VornTrevani/IntelligenceTools/IntelligenceRunner.h>

#include <VornCore/Foundation/Uuid.h>

#include <QPointer>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vorn {

class DataFrame;

// Where the prompt was written: the window's document, the frame that
// has the focus there (none when the focus is elsewhere), and the kind of
// view the user works in, which decides the routes a request may take
// (routeContext() finds all three).
struct IntelligenceSubmissionContext {
    QPointer<Document> document;
    std::weak_ptr<DataFrame> dataFrame;
    IntelligenceRouteSurface surface = IntelligenceRouteSurface::unknown;
};

// A pending answer a tool waits for on the run's worker. Resumed exactly
// once, on the main thread: with a value, or cancelled.
template <class Value>
class IntelligenceWaiter;

class IntelligenceAgentSession final : public std::enable_shared_from_this<IntelligenceAgentSession>,
                                       public IntelligenceRunnerDelegate,
                                       public IntelligenceQuestionPresenting,
                                       public IntelligenceDescriptionRequestPresenting,
                                       public IntelligenceFilterPreviewing,
                                       public DocumentIntelligenceDataStoreDelegate {
public:
    using Profile = IntelligenceSessionProfile;
    using ClientFactory = std::function<std::shared_ptr<IntelligenceClient>()>;

    struct Options {
        // The model client of each new runner (the provider's agent-session client).
        ClientFactory makeClient;
        std::string skillsFolder = intelligenceSkillsFolder;
        // Where the session's runs announce their end and what they ask of
        // the user (not owned; the host's, which may go first); none: they
        // announce nothing.
        QPointer<IntelligenceRunEvents> runEvents;
    };

    // Main thread; the panel and the document are held weakly.
    static std::shared_ptr<IntelligenceAgentSession> create(IntelligencePanelControlling* panel, Document* document, Options options);
    ~IntelligenceAgentSession() override;
    IntelligenceAgentSession(const IntelligenceAgentSession&) = delete;
    IntelligenceAgentSession& operator=(const IntelligenceAgentSession&) = delete;

    enum class SubmitResult { started, taskAlreadyRunning };
    // Starts a run. While one runs (or its task has not returned) the
    // prompt is refused and the panel says a task is running.
    SubmitResult submit(const QString& prompt, std::optional<IntelligenceTaskRoute> route, const IntelligenceSubmissionContext& context);
    // Stop: resumes a pending question or description request as cancelled,
    // then stops the runner's generation and query.
    void cancelRun();
    // The error card's Try Again.
    void retryLastSubmission();
    // Quitting or closing the document: as Stop, and the run's holds are
    // released now, since its end may never be delivered.
    void shutDown();

    [[nodiscard]] bool runIsActive() const noexcept { return m_runIsActive; }
    [[nodiscard]] bool hasRunTask() const noexcept { return m_runTask; }
    [[nodiscard]] bool hasPendingQuestion() const noexcept;
    [[nodiscard]] Profile profile() const noexcept { return m_profile; }
    [[nodiscard]] const std::shared_ptr<IntelligenceRunner>& runner() const noexcept { return m_runner; }
    [[nodiscard]] Document* document() const noexcept { return m_document; }
    [[nodiscard]] std::shared_ptr<DataFrame> focusedFrame() const { return m_focusedFrame.lock(); }
    [[nodiscard]] const Uuid& runOwnerId() const noexcept { return m_runOwnerId; }
    [[nodiscard]] bool appliedPreview() const noexcept { return m_appliedPreview; }
    [[nodiscard]] int activeRetryAttempts() const noexcept { return m_activeRetryAttempts; }

    // --- Tool-step presentation.
    enum class StepGroup { list, history, query };
    struct ToolStep {
        StepGroup group = StepGroup::query;
        const char* title = nullptr; // the English text, its translation key; none for list and history
        ToolBadgeLook badge;
    };
    // The step of a tool name (exact); none for tools without a step card.
    [[nodiscard]] static std::optional<ToolStep> toolStep(const std::string& name);
    struct ArgumentSummary {
        std::optional<QString> datasetName;
        std::optional<QString> reason;
    };
    [[nodiscard]] ArgumentSummary toolArgumentSummary(const std::string& arguments) const;
    [[nodiscard]] std::optional<QString> datasetName(const QString& query) const;
    // The document's frames as (id, name) in document order.
    [[nodiscard]] std::vector<std::pair<QString, QString>> documentFrames() const;
    [[nodiscard]] ToolRunPresenting* makeToolCard(const std::string& name, const std::string& arguments);

    // --- IntelligenceRunnerDelegate (main thread).
    void runnerWillStartTurn() override;
    void runnerWillRunToolCalls(const std::vector<IntelligenceToolCall>& calls) override;
    void runnerWillRunToolCall(const IntelligenceToolCall& call) override;
    void runnerDidRunTool(const std::string& name, const IntelligenceToolCallResult& result) override;
    void runnerDidFinish(const IntelligenceRunnerOutcome& outcome) override;

    // --- Presenters (the run's worker; they block).
    std::string presentQuestion(const IntelligenceUserQuestion& question) override;
    IntelligenceDescriptionRequestOutcome presentDescriptionRequest(const IntelligenceDescriptionRequest& request) override;
    // Returns at once.
    void showUserPreview(const std::string& sql, const std::string& datasetId) override;
    // Main thread.
    void holdAutoRefresh(const Uuid& frameId) override;

    // The answer a question sends for an empty reply.
    static constexpr const char* noAnswerText
        = "The user did not answer. Continue with your best assumption and state it in the summary.";
    // Caps on what the model may put on a question card.
    static constexpr int maxQuestionOptions = 12;
    static constexpr int maxQuestionTextLength = 200;

private:
    // The current run was stopped (its runner told to stop).
    [[nodiscard]] bool stoppedWhileQueued() const { return m_runner && m_runner->isCancelled(); }
    struct Submission {
        QString prompt;
        std::optional<IntelligenceTaskRoute> route;
        IntelligenceSubmissionContext context;
    };
    struct Failure {
        std::string name;
        CardRef<ToolRunPresenting> card;
    };

    IntelligenceAgentSession(IntelligencePanelControlling* panel, Document* document, Options options);
    void makeRunner(Profile profile, const std::shared_ptr<DataFrame>& focusedFrame);
    void startRunTask(const std::string& prompt);
    IntelligencePanelControlling* panel() const;
    void pushCard(IntelligenceCard* card);
    void showCards(const std::vector<IntelligenceCard*>& cards);
    void retireLoadingCard();
    void rememberActiveCard(ToolRunPresenting* card, const std::string& toolName);
    void cancelActiveCards();
    void postAttentionChange(IntelligenceAttention attention);
    void presentOutcome(const IntelligenceRunnerOutcome& outcome);
    void releaseHolds();
    void refreshPending();
    void showQuestionCard(const IntelligenceUserQuestion& question, const std::shared_ptr<IntelligenceWaiter<std::string>>& waiter);
    void showDescriptionCard(const IntelligenceDescriptionRequest& request,
        const std::shared_ptr<IntelligenceWaiter<IntelligenceDescriptionRequestOutcome>>& waiter);
    void answerQuestion(const QString& answer);
    void resolveDescription(const IntelligenceDescriptionRequestOutcome& outcome);
    void applyPreview(const std::string& sql, const std::string& datasetId);

    QPointer<QObject> m_panelLifetime;
    IntelligencePanelControlling* m_panel = nullptr;
    QPointer<Document> m_document;
    Options m_options;
    // Ends the run when the document goes; deleted on the main thread.
    std::unique_ptr<QObject> m_guard;

    std::shared_ptr<IntelligenceRunner> m_runner;
    Profile m_profile = Profile::generic;
    std::weak_ptr<DataFrame> m_focusedFrame;
    bool m_appliedPreview = false;
    std::optional<Submission> m_lastSubmission;
    bool m_runTask = false;
    bool m_runIsActive = false;
    Uuid m_runOwnerId = Uuid::random();
    CardRef<ListFramesCard> m_activeListCard;
    CardRef<QueryStepCard> m_activeQueryCard;
    CardRef<DatasetHistoryCard> m_activeHistoryCard;
    CardRef<IntelligenceCard> m_loadingCard;
    std::optional<Failure> m_lastFailure;
    std::map<std::string, CardRef<ToolRunPresenting>> m_batchedCards;
    int m_activeRetryAttempts = 0;
    std::shared_ptr<IntelligenceWaiter<std::string>> m_questionWaiter;
    std::shared_ptr<IntelligenceWaiter<IntelligenceDescriptionRequestOutcome>> m_descriptionWaiter;
};

} // namespace vorn
