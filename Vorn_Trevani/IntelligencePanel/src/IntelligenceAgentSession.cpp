/*
 * Runs one conversation between the user and a model. submit() keeps or builds the runner and
 * startRunTask() puts it on the background pool; the runner's notices then come back on the main
 * thread, where they open, update and close tool cards, until presentOutcome() ends the run with a
 * summary, an error or, for a quick filter, a closed or shaken panel. Questions block the worker
 * in an IntelligenceWaiter until a card's button or a cancellation ends the wait. Cards, panel,
 * frames and document are held weakly, so a main-thread step checks that they still exist before
 * it uses them.
 */
#include "VornTrevani/IntelligencePanel/IntelligenceAgentSession.h"

#include <VornTrevani/Document/DataFrame.h>
#include <VornTrevani/Document/Document.h>
#include <VornTrevani/DocumentActions/FrameRequests.h>
#include <VornTrevani/LightningFilter/LightningFilterActions.h>
#include <VornTrevani/Pipeline/DocumentAutoRefreshCoordinator.h>
#include <VornTrevani/Platform/BackgroundPool.h>
#include <VornTrevani/Platform/MainThread.h>
#include <VornTrevani/Platform/ObservableUndoManager.h>
#include <VornTrevani/Tabs/DocumentTabBarAdapter.h>
#include <VornTrevani/Tabs/DocumentTabBarManager.h>

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QThread>
#include <QThreadPool>

#include <condition_variable>
#include <mutex>

// The skills are this library's resources; a static library's resources
// are registered by name.
static void initialiseSkillResources()
{
    // The macro declares an external function, which does not link when it is used inside a
    // namespace; that is why this helper stands outside vorn.
    Q_INIT_RESOURCE(IntelligenceSkills);
}

namespace vorn {

// A one-shot handover from the main thread to a worker that blocks for the answer. It goes from
// open to done once, through resume() with a value or cancel() without one, and whatever comes
// second is ignored: a Submit that follows a Stop cannot change the result. Both threads hold it
// through a shared_ptr, so it outlives whichever lets go first.
template <class Value>
class IntelligenceWaiter {
public:
    // Main thread. The first resume wins.
    void resume(Value value)
    {
        {
            const std::lock_guard lock(m_mutex);
            if (m_done)
                return;
            m_value = std::move(value);
            m_done = true;
        }
        // Notified after the lock is released, so the woken worker does not run straight into a
        // mutex that is still held.
        m_condition.notify_all();
    }
    // Ends the wait with m_value still empty. wait() then returns none, which the two present...
    // methods turn into IntelligenceCancellation.
    void cancel()
    {
        {
            const std::lock_guard lock(m_mutex);
            if (m_done)
                return;
            m_done = true;
        }
        m_condition.notify_all();
    }
    // The run's worker: the value, or none when cancelled.
    std::optional<Value> wait()
    {
        std::unique_lock lock(m_mutex);
        // The predicate covers spurious wake-ups and also a resume() or cancel() that came before
        // the worker got here: m_done is then already true and the wait returns at once.
        m_condition.wait(lock, [this] { return m_done; });
        return m_value;
    }
    [[nodiscard]] bool isDone() const
    {
        const std::lock_guard lock(m_mutex);
        return m_done;
    }

private:
    // Mutable so that the const isDone() can lock it. It guards both m_done and m_value.
    mutable std::mutex m_mutex;
    std::condition_variable m_condition;
    bool m_done = false;
    std::optional<Value> m_value;
};

namespace {

// The context string has to equal the one in the QT_TRANSLATE_NOOP marks below, or the lookup
// falls back to the source text.
QString translated(const char* text)
{
    return QCoreApplication::translate("IntelligenceAgentSession", text);
}

// The flow data frame's name wins where the frame has one; the frame's own name is the fallback.
// Tool cards name datasets through this.
QString frameName(const DataFrame& frame)
{
    return QString::fromStdString(frame.flowDataFrame() ? frame.flowDataFrame()->name() : frame.name());
}

// Bounds texts that come from a tool request before they reach a card. The cut is made on the
// std::string, ahead of the conversion to QString.
QString capped(const std::string& text, int length)
{
    return QString::fromStdString(leadingCharacters(text, length));
}

// Puts `query` into the frame's editor as one undoable change; undoing puts
// the former text back the same way, so redo works too.
void putQueryUndoably(Document& document, const std::shared_ptr<DataFrame>& frame, const std::string& query)
{
    // Read before anything is applied, since both branches below may overwrite sqlQuery and undo
    // needs the old text.
    const std::string former = frame->sqlQuery;
    if (!applyLightningFilterQuery(document, *frame, query)) {
        // A full query the tool has already run through the store's checks:
        // the editor shows it and the frame's table follows the editor.
        frame->sqlQuery = query;
        setEditorQuery(document, QString::fromStdString(query), *frame);
    }
    // Without an undo manager the query stays applied and simply cannot be undone.
    if (ObservableUndoManager* undo = document.observableUndoManager()) {
        // The undo entry can outlive the frame and the document. Weak references turn such an
        // entry into a no-op instead of keeping either alive or reaching freed memory.
        const QPointer<Document> weakDocument(&document);
        const std::weak_ptr<DataFrame> weakFrame(frame);
        undo->registerUndo(frame.get(), [weakDocument, weakFrame, former] {
            const auto target = weakFrame.lock();
            if (!weakDocument || !target)
                return;
            // Taken when the undo runs, not when it was registered, so redo brings back what the
            // editor held at that moment. With A replaced by B and then edited to C, undo gives A
            // and redo gives C.
            const std::string current = target->sqlQuery;
            target->sqlQuery = former;
            setEditorQuery(*weakDocument, QString::fromStdString(former), *target);
            if (ObservableUndoManager* again = weakDocument->observableUndoManager())
                again->registerUndo(target.get(), [weakDocument, weakFrame, current] {
                    // Redo goes through the whole function again and so registers a fresh undo
                    // entry. That lets undo and redo alternate as often as the user likes.
                    if (const auto redone = weakFrame.lock(); redone && weakDocument)
                        putQueryUndoably(*weakDocument, redone, current);
                });
        });
        undo->setActionName(QCoreApplication::translate("IntelligenceAgentSession", "Intelligence Filter"));
    }
}

} // namespace

// Sessions are made here because the code relies on weak_from_this(), which is empty until a
// shared_ptr owns the object. For the same reason the document is connected after construction and
// not in the constructor.
std::shared_ptr<IntelligenceAgentSession> IntelligenceAgentSession::create(IntelligencePanelControlling* panel, Document* document,
    Options options)
{
    std::shared_ptr<IntelligenceAgentSession> session(new IntelligenceAgentSession(panel, document, std::move(options)));
    if (document) {
        // The connection must not keep the session alive, hence the weak pointer. Its context
        // object is m_guard, so the connection ends when the session's guard is destroyed.
        const std::weak_ptr<IntelligenceAgentSession> weak = session;
        // A closed document ends its run, whatever the run waits on.
        QObject::connect(document, &QObject::destroyed, session->m_guard.get(), [weak] {
            if (const auto alive = weak.lock())
                alive->shutDown();
        });
    }
    return session;
}

// The panel is kept twice: as a raw pointer to call through and as a QPointer to its lifetime
// object, which tells whether the raw pointer may still be used. panel() joins the two.
IntelligenceAgentSession::IntelligenceAgentSession(IntelligencePanelControlling* panel, Document* document, Options options)
    : m_panelLifetime(panel ? panel->lifetime() : nullptr)
    , m_panel(panel)
    , m_document(document)
    , m_options(std::move(options))
    , m_guard(std::make_unique<QObject>())
{
    // Has to happen before makeRunner() loads the skills, which by default live among these
    // resources.
    initialiseSkillResources();
}

IntelligenceAgentSession::~IntelligenceAgentSession()
{
    // A worker still blocked in wait() would otherwise never wake, and its pool thread would be
    // lost.
    if (m_questionWaiter)
        m_questionWaiter->cancel();
    if (m_descriptionWaiter)
        m_descriptionWaiter->cancel();
    // The worker holds its own reference to the runner, so destroying the session does not stop
    // the run; the explicit cancel does.
    if (m_runner)
        m_runner->cancel();
    // The last holder may be a tool on the run's worker.
    if (m_guard && m_guard->thread() != QThread::currentThread())
        m_guard.release()->deleteLater();
}

// Null once the panel's lifetime object is gone. Fetch it anew in each main-thread step rather
// than keeping the result across one.
IntelligencePanelControlling* IntelligenceAgentSession::panel() const
{
    return m_panelLifetime ? m_panel : nullptr;
}

bool IntelligenceAgentSession::hasPendingQuestion() const noexcept
{
    // A waiter that is still stored but already done does not count as pending.
    return (m_questionWaiter && !m_questionWaiter->isDone()) || (m_descriptionWaiter && !m_descriptionWaiter->isDone());
}

// --- Runs.

void IntelligenceAgentSession::makeRunner(Profile profile, const std::shared_ptr<DataFrame>& focusedFrame)
{
    // Everything a conversation consists of is built anew here: store, toolbox, skills, system
    // text and client. A new runner therefore also starts a new conversation, which is why
    // submit() keeps the present one where it can.
    m_profile = profile;
    m_focusedFrame = focusedFrame;
    std::shared_ptr<DocumentIntelligenceDataStore> store;
    if (m_document) {
        // The store exists only with a document; without one the toolbox is built from a null
        // store and offers fewer tools or none.
        store = std::make_shared<DocumentIntelligenceDataStore>(m_document.data());
        store->setDelegate(weak_from_this());
    }
    const std::weak_ptr<IntelligenceAgentSession> self = weak_from_this();
    // The session plays all three presenter roles. The references are weak because the session
    // owns the runner, which owns the toolbox; strong ones would close a cycle and nothing would
    // be freed.
    IntelligenceSessionProfiles::Presenters presenters{self, self, self};
    std::optional<std::string> focusedId;
    if (focusedFrame)
        focusedId = focusedFrame->id().toString();
    auto toolbox = IntelligenceSessionProfiles::toolbox(profile, store, focusedId, presenters);
    const auto skills = IntelligenceSkill::load(IntelligenceSessionProfiles::skillNames(profile), m_options.skillsFolder);
    std::string text = IntelligenceSessionProfiles::systemText(skills, focusedFrame.get());
    // Without a factory the runner gets a null client.
    std::shared_ptr<IntelligenceClient> client = m_options.makeClient ? m_options.makeClient() : nullptr;
    m_runner = std::make_shared<IntelligenceRunner>(std::move(client), std::move(toolbox),
        IntelligenceSessionProfiles::configuration(profile, std::move(text)));
    m_runner->setDelegate(self);
}

// Starts a run unless one is still going. The runner is kept when the profile is the same and, for
// a quick filter, the frame too; otherwise makeRunner() replaces it.
IntelligenceAgentSession::SubmitResult IntelligenceAgentSession::submit(const QString& prompt, std::optional<IntelligenceTaskRoute> route,
    const IntelligenceSubmissionContext& context)
{
    if (m_runTask) {
        // Not dropped silently: the prompt card says a task runs and offers Stop.
        if (IntelligencePanelControlling* shown = panel())
            shown->showTaskAlreadyRunning();
        return SubmitResult::taskAlreadyRunning;
    }
    const std::shared_ptr<DataFrame> candidate = context.dataFrame.lock();
    Profile profile = Profile::generic;
    bool frameChanged = false;
    // The quick filter needs a living frame. If the frame has gone since the prompt was sent, the
    // same route falls back to the generic profile.
    if (route == IntelligenceTaskRoute::lightningFilter && candidate) {
        profile = Profile::lightningFilter;
        const auto current = m_focusedFrame.lock();
        // Compared for the quick filter alone. Two quick filters on frames A and B get a runner
        // each, whereas two generic prompts asked from A and B continue one conversation.
        frameChanged = !current || current != candidate;
    }
    if (!m_runner || profile != m_profile || frameChanged)
        makeRunner(profile, candidate);
    else if (m_options.makeClient)
        // The conversation goes on with the client the route gives now: what
        // a failed run lacked (a model, an endpoint) may have been set up
        // since, and Try Again must reach it.
        m_runner->setClient(m_options.makeClient());
    // State of the previous run is cleared before the new one starts. Left over, m_appliedPreview
    // would close the panel for a filter that showed nothing, and m_lastFailure would make the
    // first tool call look like a retry.
    m_appliedPreview = false;
    m_lastSubmission = Submission{prompt, route, context};
    m_lastFailure.reset();
    m_activeRetryAttempts = 0;
    m_batchedCards.clear();
    // A new owner id for each run, under which its auto-refresh holds are placed and later
    // released. It must be set before the worker starts, since tools may ask for holds soon after.
    m_runOwnerId = Uuid::random();
    m_runIsActive = true;
    startRunTask(prompt.toStdString());
    return SubmitResult::started;
}

void IntelligenceAgentSession::startRunTask(const std::string& prompt)
{
    // Spans the worker's whole job, so it clears later than m_runIsActive, which drops in
    // runnerDidFinish(). In between, submit() still answers taskAlreadyRunning.
    m_runTask = true;
    // A strong copy for the worker: makeRunner() or the session's end may drop m_runner while
    // run() is still executing.
    const std::shared_ptr<IntelligenceRunner> runner = m_runner;
    // Opened here, so a Stop before the worker starts ends this run.
    const uint64_t ticket = runner->prepareRun();
    // The worker refers to the session weakly, so a run does not prolong the session's life.
    const std::weak_ptr<IntelligenceAgentSession> weak = weak_from_this();
    backgroundPool().start([runner, ticket, prompt, weak] {
        (void)runner->run(prompt, ticket);
        // After the runner's own notices, which were posted first.
        postToMain([weak] {
            if (const auto session = weak.lock())
                session->m_runTask = false;
        });
    });
}

// Stops the run without waiting for it. m_runTask stays set until the worker has returned, so a
// prompt sent right after a Stop can still be turned away.
void IntelligenceAgentSession::cancelRun()
{
    // The member is emptied before the waiter is cancelled, so a later Submit or Skip on the card
    // finds no waiter. The cancel itself is needed because a worker blocked on a question does not
    // get to notice the runner's stop.
    if (const auto waiter = std::exchange(m_questionWaiter, nullptr))
        waiter->cancel();
    if (const auto waiter = std::exchange(m_descriptionWaiter, nullptr))
        waiter->cancel();
    // Also stops the model's generation and the running query: both watch
    // the run's stop.
    if (m_runner)
        m_runner->cancel();
}

// Releases the holds at once instead of leaving that to runnerDidFinish(), whose notice may come
// too late when the application quits.
void IntelligenceAgentSession::shutDown()
{
    cancelRun();
    releaseHolds();
}

void IntelligenceAgentSession::retryLastSubmission()
{
    if (!m_lastSubmission)
        return;
    // A copy, because submit() assigns m_lastSubmission while it still reads its prompt and
    // context parameters. References into the stored submission would be overwritten under it.
    const Submission submission = *m_lastSubmission;
    (void)submit(submission.prompt, submission.route, submission.context);
}

void IntelligenceAgentSession::releaseHolds()
{
    // When the run ends because the document was destroyed, Qt has already cleared its QPointers
    // before emitting destroyed(), so this returns here.
    if (!m_document)
        return;
    if (DocumentAutoRefreshCoordinator* coordinator = autoRefreshCoordinator(*m_document))
        coordinator->releaseHolds(m_runOwnerId);
}

// Called before a question or description card appears, in the middle of a run. It goes by the
// same owner id as the holds, but through resume() rather than the final releaseHolds().
void IntelligenceAgentSession::refreshPending()
{
    if (!m_document)
        return;
    if (DocumentAutoRefreshCoordinator* coordinator = autoRefreshCoordinator(*m_document))
        coordinator->resume(m_runOwnerId);
}

void IntelligenceAgentSession::holdAutoRefresh(const Uuid& frameId)
{
    if (!m_document)
        return;
    // Placed under the run's owner id, which is how releaseHolds() finds this hold at the end
    // without keeping a list of frames.
    if (DocumentAutoRefreshCoordinator* coordinator = autoRefreshCoordinator(*m_document))
        (void)coordinator->hold(m_runOwnerId, frameId);
}

void IntelligenceAgentSession::postAttentionChange(IntelligenceAttention attention)
{
    if (m_options.runEvents)
        emit m_options.runEvents->attentionChanged(attention);
}

// --- Cards.

void IntelligenceAgentSession::retireLoadingCard()
{
    // The loading card is the one the user last answered or retried. It stays busy to bridge the
    // gap until the next card is shown, and is then let go here.
    if (IntelligenceCard* card = m_loadingCard.get())
        card->setBusy(false);
    m_loadingCard.reset();
}

void IntelligenceAgentSession::pushCard(IntelligenceCard* card)
{
    showCards({card});
}

// The loading card is retired after the push, so the user sees the next card before the old one
// stops glowing. It is retired even when the panel is gone.
void IntelligenceAgentSession::showCards(const std::vector<IntelligenceCard*>& cards)
{
    if (IntelligencePanelControlling* shown = panel())
        shown->pushCards(cards);
    retireLoadingCard();
}

// Files the card under its group's slot, where runnerDidRunTool() looks for it when the call ends.
// Each group has one slot, so a second card of the same group displaces the first.
void IntelligenceAgentSession::rememberActiveCard(ToolRunPresenting* card, const std::string& toolName)
{
    const std::optional<ToolStep> step = toolStep(toolName);
    const StepGroup group = step ? step->group : StepGroup::query;
    switch (group) {
    case StepGroup::list:
        // dynamic_cast is required here: the card classes inherit ToolRunPresenting virtually, and
        // C++ does not allow a static_cast down from a virtual base.
        m_activeListCard = dynamic_cast<ListFramesCard*>(card);
        break;
    case StepGroup::history:
        m_activeHistoryCard = dynamic_cast<DatasetHistoryCard*>(card);
        break;
    case StepGroup::query:
        m_activeQueryCard = dynamic_cast<QueryStepCard*>(card);
        break;
    }
}

void IntelligenceAgentSession::cancelActiveCards()
{
    // Gathers the cards of started calls from the three slots and those of waiting calls from the
    // batch. No card is met twice, because runnerWillRunToolCall() takes a card out of the batch
    // before it fills a slot.
    std::vector<ToolRunPresenting*> open;
    if (auto* card = m_activeListCard.get())
        open.push_back(card);
    if (auto* card = m_activeQueryCard.get())
        open.push_back(card);
    if (auto* card = m_activeHistoryCard.get())
        open.push_back(card);
    for (const auto& entry : m_batchedCards)
        if (auto* card = entry.second.get())
            open.push_back(card);
    for (ToolRunPresenting* card : open)
        card->markSkipped(ToolRunTrouble::cancelled());
    m_batchedCards.clear();
    m_activeListCard.reset();
    m_activeQueryCard.reset();
    m_activeHistoryCard.reset();
    m_lastFailure.reset();
    m_activeRetryAttempts = 0;
}

// --- Tool steps.

std::optional<IntelligenceAgentSession::ToolStep> IntelligenceAgentSession::toolStep(const std::string& name)
{
    // The system colours the badges are tinted with.
    static const QColor blue(0, 122, 255), mint(0, 199, 190), cyan(50, 173, 230), yellow(255, 204, 0), orange(255, 149, 0),
        indigo(88, 86, 214), red(255, 59, 48), teal(48, 176, 199);
    // Built once and then shared by later lookups. The titles are only marked for translation
    // here; makeToolCard() translates them when a card is made. The list and history entries have
    // no title because their cards are made without one.
    static const std::map<std::string, ToolStep> steps = {
        {"list_datasets", {StepGroup::list, nullptr, {}}},
        {"get_dataset_history", {StepGroup::history, nullptr, {}}},
        {"get_dataset_schema", {StepGroup::query, QT_TRANSLATE_NOOP("IntelligenceAgentSession", "Reading the schema…"), {"rectangle.and.text.magnifyingglass", blue}}},
        {"run_query", {StepGroup::query, QT_TRANSLATE_NOOP("IntelligenceAgentSession", "Running a query…"), {"rectangle.and.text.magnifyingglass", blue}}},
        {"get_value_counts", {StepGroup::query, QT_TRANSLATE_NOOP("IntelligenceAgentSession", "Checking column values…"), {"chart.bar.yaxis", mint}}},
        {"search_dataset", {StepGroup::query, QT_TRANSLATE_NOOP("IntelligenceAgentSession", "Searching the dataset…"), {"magnifyingglass", cyan}}},
        {"run_query_with_user_preview", {StepGroup::query, QT_TRANSLATE_NOOP("IntelligenceAgentSession", "Applying the filter…"), {"eye", blue}}},
        {"get_advisories", {StepGroup::query, QT_TRANSLATE_NOOP("IntelligenceAgentSession", "Checking advisories…"), {"exclamationmark.triangle", yellow}}},
        {"get_advisory_details_for_column", {StepGroup::query, QT_TRANSLATE_NOOP("IntelligenceAgentSession", "Checking advisories…"), {"exclamationmark.triangle", yellow}}},
        {"resolve_column_advisory", {StepGroup::query, QT_TRANSLATE_NOOP("IntelligenceAgentSession", "Resolving an advisory…"), {"bandage", mint}}},
        {"get_dataset_preview_at_point_in_history", {StepGroup::query, QT_TRANSLATE_NOOP("IntelligenceAgentSession", "Reading past data…"), {"clock", yellow}}},
        {"run_query_at_history_point", {StepGroup::query, QT_TRANSLATE_NOOP("IntelligenceAgentSession", "Reading past data…"), {"rectangle.and.text.magnifyingglass", yellow}}},
        {"add_custom_column", {StepGroup::query, QT_TRANSLATE_NOOP("IntelligenceAgentSession", "Adding a column…"), {"rectangle.stack.badge.plus", orange}}},
        {"add_transform", {StepGroup::query, QT_TRANSLATE_NOOP("IntelligenceAgentSession", "Transforming data…"), {"square.and.pencil", indigo}}},
        {"rollback_to_step", {StepGroup::query, QT_TRANSLATE_NOOP("IntelligenceAgentSession", "Rolling back…"), {"clock.arrow.circlepath", yellow}}},
        {"delete_transform", {StepGroup::query, QT_TRANSLATE_NOOP("IntelligenceAgentSession", "Deleting a change…"), {"trash", red}}},
        {"join_datasets", {StepGroup::query, QT_TRANSLATE_NOOP("IntelligenceAgentSession", "Joining datasets…"), {"arrow.triangle.merge", teal}}},
        {"union_datasets", {StepGroup::query, QT_TRANSLATE_NOOP("IntelligenceAgentSession", "Combining datasets…"), {"square.stack", teal}}},
        {"apply_query_to_dataset", {StepGroup::query, QT_TRANSLATE_NOOP("IntelligenceAgentSession", "Applying a query…"), {"arrow.triangle.2.circlepath", indigo}}},
        {"get_chart", {StepGroup::query, QT_TRANSLATE_NOOP("IntelligenceAgentSession", "Loading Chart Data"), {"chart.xyaxis.line", mint}}},
        {"get_chart_item", {StepGroup::query, QT_TRANSLATE_NOOP("IntelligenceAgentSession", "Loading Chart Data"), {"chart.xyaxis.line", mint}}},
        {"create_chart", {StepGroup::query, QT_TRANSLATE_NOOP("IntelligenceAgentSession", "Edit Chart"), {"chart.xyaxis.line", indigo}}},
        {"apply_chart_edits", {StepGroup::query, QT_TRANSLATE_NOOP("IntelligenceAgentSession", "Edit Chart"), {"chart.xyaxis.line", indigo}}},
        {"set_chart_encoding", {StepGroup::query, QT_TRANSLATE_NOOP("IntelligenceAgentSession", "Edit Chart"), {"chart.xyaxis.line", indigo}}},
        {"add_chart_item", {StepGroup::query, QT_TRANSLATE_NOOP("IntelligenceAgentSession", "Edit Chart"), {"chart.xyaxis.line", indigo}}},
        {"remove_chart_item", {StepGroup::query, QT_TRANSLATE_NOOP("IntelligenceAgentSession", "Edit Chart"), {"chart.xyaxis.line", indigo}}},
    };
    // A tool that is not in the table gets no step card. That is the case for ask_user, which
    // shows a question card of its own.
    const auto found = steps.find(name);
    if (found == steps.end())
        return std::nullopt;
    return found->second;
}

// Pairs of id text and shown name, in the document's item order. The ids are what the model uses
// for datasets; the names are what cards show.
std::vector<std::pair<QString, QString>> IntelligenceAgentSession::documentFrames() const
{
    std::vector<std::pair<QString, QString>> frames;
    if (!m_document)
        return frames;
    for (const DocumentItemPtr& item : m_document->items())
        if (item && item->type() == DocumentItemType::Frame)
            if (const auto frame = std::dynamic_pointer_cast<DataFrame>(item))
                frames.emplace_back(QString::fromStdString(frame->id().toString()), frameName(*frame));
    return frames;
}

std::optional<QString> IntelligenceAgentSession::datasetName(const QString& query) const
{
    // Matches the usual 8-4-4-4-12 form of a UUID, in either letter case. Static, so the pattern
    // is compiled once.
    static const QRegularExpression identity(
        QStringLiteral("[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}"));
    const auto frames = documentFrames();
    // Ids that belong to no frame are passed over. In a query that names an unknown id first and
    // frame A's id second, the result is A's name; in a join of A and B it is whichever stands
    // first.
    for (auto it = identity.globalMatch(query); it.hasNext();) {
        const QString id = it.next().captured(0);
        for (const auto& [frameId, name] : frames)
            if (frameId.compare(id, Qt::CaseInsensitive) == 0)
                return name;
    }
    return std::nullopt;
}

// Takes from a call's JSON arguments what a card can show. Arguments that do not parse, or are not
// an object, give an empty summary, and makeToolCard() then uses its fallbacks.
IntelligenceAgentSession::ArgumentSummary IntelligenceAgentSession::toolArgumentSummary(const std::string& arguments) const
{
    ArgumentSummary summary;
    QJsonParseError error{};
    const QJsonDocument json = QJsonDocument::fromJson(QByteArray::fromStdString(arguments), &error);
    if (error.error != QJsonParseError::NoError || !json.isObject())
        return summary;
    const QJsonObject object = json.object();
    const QJsonValue dataset = object.value(QStringLiteral("dataset"));
    const QJsonValue datasetId = object.value(QStringLiteral("datasetId"));
    // A string under "dataset" wins over "datasetId", and either wins over the SQL text.
    // {"dataset": "Sales", "sql": "..."} gives Sales without looking at the query.
    const QJsonValue named = dataset.isString() ? dataset : datasetId;
    if (named.isString()) {
        QString name = named.toString();
        // An id of a frame is replaced by that frame's name. Text that matches no id, such as a
        // plain name, is shown as it came.
        for (const auto& [frameId, frame] : documentFrames())
            if (frameId.compare(name, Qt::CaseInsensitive) == 0) {
                name = frame;
                break;
            }
        summary.datasetName = name;
    } else if (const QJsonValue sql = object.value(QStringLiteral("sql")); sql.isString()) {
        summary.datasetName = datasetName(sql.toString());
    }
    if (const QJsonValue reason = object.value(QStringLiteral("reason")); reason.isString()) {
        // A reason of blanks alone counts as none, so the card keeps the step's standard title
        // instead of an empty one.
        const QString trimmed = reason.toString().trimmed();
        if (!trimmed.isEmpty())
            summary.reason = trimmed;
    }
    return summary;
}

// Makes the card but does not show it; the caller pushes it, alone or with others. Null means the
// call runs without a card, either because the tool has no step or because the panel is gone.
ToolRunPresenting* IntelligenceAgentSession::makeToolCard(const std::string& name, const std::string& arguments)
{
    const std::optional<ToolStep> step = toolStep(name);
    IntelligencePanelControlling* shown = panel();
    if (!step || !shown)
        return nullptr;
    if (step->group == StepGroup::list)
        return shown->makeListFramesCard();
    const ArgumentSummary summary = toolArgumentSummary(arguments);
    const auto focused = m_focusedFrame.lock();
    if (step->group == StepGroup::history)
        return shown->makeDatasetHistoryCard(summary.datasetName.value_or(focused ? frameName(*focused) : QString()));
    // The name is looked for from the most to the least specific source: the call's arguments, the
    // focused frame, the document. Without any of them it stays empty.
    QString dataset;
    if (summary.datasetName)
        dataset = *summary.datasetName;
    else if (focused)
        dataset = frameName(*focused);
    else if (m_document)
        dataset = m_document->displayName();
    // The translation is evaluated even when a reason is given. step->title is set here, because
    // the two groups without a title have returned above.
    const QString title = summary.reason.value_or(translated(step->title));
    return shown->makeQueryStepCard(dataset, title, step->badge);
}

void IntelligenceAgentSession::runnerWillStartTurn()
{
    if (IntelligencePanelControlling* shown = panel())
        shown->showProcessingCard();
}

// Shows the cards of one turn's calls together, before the first of them starts. A single call is
// left to runnerWillRunToolCall(), which can reuse the card of a failed attempt.
void IntelligenceAgentSession::runnerWillRunToolCalls(const std::vector<IntelligenceToolCall>& calls)
{
    if (m_profile == Profile::lightningFilter || calls.size() < 2)
        return;
    // A batch ends the retry tracking: a tool that failed just before gets a new card here, not
    // another attempt on the old one.
    m_lastFailure.reset();
    m_activeRetryAttempts = 0;
    std::vector<IntelligenceCard*> cards;
    for (const IntelligenceToolCall& call : calls)
        if (ToolRunPresenting* card = makeToolCard(call.name, call.arguments)) {
            // Kept under the call's id, since one turn may call the same tool twice and the name
            // would not tell the two apart.
            m_batchedCards[call.id] = card;
            cards.push_back(card);
        }
    if (!cards.empty())
        showCards(cards);
}

// Finds the card for a call that is about to run: one already shown by the batch, else the card of
// the same tool's failure just before, else a new one.
void IntelligenceAgentSession::runnerWillRunToolCall(const IntelligenceToolCall& call)
{
    if (m_profile == Profile::lightningFilter)
        return;
    if (const auto batched = m_batchedCards.find(call.id); batched != m_batchedCards.end()) {
        // Copied before the erase, which destroys the map entry it came from.
        const CardRef<ToolRunPresenting> card = batched->second;
        m_batchedCards.erase(batched);
        if (ToolRunPresenting* started = card.get()) {
            rememberActiveCard(started, call.name);
            started->markRunning({});
        }
        // Returns even if the batched card has been destroyed, so that no second card appears for
        // the same call.
        return;
    }
    if (m_lastFailure) {
        const Failure failure = *m_lastFailure;
        m_lastFailure.reset();
        // The same tool called straight after its failure counts as a retry on the same card. If
        // run_query fails twice and is called a third time, the card shows attempt 1 and then 2; a
        // different tool in between resets the count and gets a new card.
        if (failure.name == call.name) {
            ++m_activeRetryAttempts;
            if (ToolRunPresenting* card = failure.card.get()) {
                card->markRetrying(m_activeRetryAttempts, ToolRunTrouble::failure());
                // A new reason from the model replaces the card's title; without one the empty
                // text keeps the title it has.
                card->markRunning(toolArgumentSummary(call.arguments).reason.value_or(QString()));
                rememberActiveCard(card, call.name);
            }
            return;
        }
        m_activeRetryAttempts = 0;
    }
    ToolRunPresenting* card = makeToolCard(call.name, call.arguments);
    if (!card)
        return;
    rememberActiveCard(card, call.name);
    pushCard(card);
    card->markRunning({});
}

// Closes what runnerWillRunToolCall() opened: the card in the group's slot gets the result, then
// the slot is emptied. This relies on a call ending before the next one of its group starts.
void IntelligenceAgentSession::runnerDidRunTool(const std::string& name, const IntelligenceToolCallResult& result)
{
    if (m_profile == Profile::lightningFilter)
        return;
    const std::optional<ToolStep> step = toolStep(name);
    if (!step)
        return;
    ToolRunPresenting* active = nullptr;
    switch (step->group) {
    case StepGroup::list:
        active = m_activeListCard.get();
        break;
    case StepGroup::history:
        active = m_activeHistoryCard.get();
        break;
    case StepGroup::query:
        active = m_activeQueryCard.get();
        break;
    }
    if (const IntelligenceTable* table = result.output.asTable(); table && active) {
        // The total wins over the number of rows returned, which may be only a part. A table of
        // 100 rows with a total of 5000 is shown as 5000.
        const int64_t count = table->totalRowCount.value_or(static_cast<int64_t>(table->rows.size()));
        // The dereference is valid because active is non-null and was read from this very slot.
        if (step->group == StepGroup::list)
            m_activeListCard->setResultFrameCount(count);
        else if (step->group == StepGroup::history)
            m_activeHistoryCard->setResultChangeCount(count);
    }
    if (!result.isFailure) {
        if (active)
            active->markSucceeded();
        m_lastFailure.reset();
        m_activeRetryAttempts = 0;
    } else {
        // The text the model reads is also the one the card shows. If it is empty, the card gets
        // the failure kind without detail.
        const QString message = QString::fromStdString(result.output.modelText());
        if (step->group == StepGroup::query && active)
            active->markFailed(message.isEmpty() ? ToolRunTrouble::failure() : ToolRunTrouble::other(message));
        if (active) {
            // Remembers the card for a possible retry. m_activeRetryAttempts is left alone, so
            // that repeated failures of one tool keep counting up.
            m_lastFailure = Failure{name, active};
        } else {
            m_lastFailure.reset();
            m_activeRetryAttempts = 0;
        }
    }
    // Only the reference is dropped: the card stays in the stack, and after a failure
    // m_lastFailure still refers to it.
    switch (step->group) {
    case StepGroup::list:
        m_activeListCard.reset();
        break;
    case StepGroup::history:
        m_activeHistoryCard.reset();
        break;
    case StepGroup::query:
        m_activeQueryCard.reset();
        break;
    }
}

// --- The end of a run.

void IntelligenceAgentSession::runnerDidFinish(const IntelligenceRunnerOutcome& outcome)
{
    // Flag and holds are settled before finished() is emitted, since directly connected slots run
    // inside the emit and would otherwise see a run still active.
    m_runIsActive = false;
    releaseHolds();
    if (m_options.runEvents)
        emit m_options.runEvents->finished();
    if (IntelligencePanelControlling* shown = panel())
        shown->endProcessingCard();
    presentOutcome(outcome);
}

void IntelligenceAgentSession::presentOutcome(const IntelligenceRunnerOutcome& outcome)
{
    IntelligencePanelControlling* shown = panel();
    using Kind = IntelligenceRunnerOutcome::Kind;
    // A quick filter adds no card at its end: the panel closes if a preview was applied, shakes if
    // not, and stays as it is when the user stopped the run. A run that merely answers in text
    // without calling the preview tool therefore shakes the panel.
    if (m_profile == Profile::lightningFilter) {
        if (!shown || outcome.kind == Kind::cancelled)
            return;
        if (outcome.kind == Kind::finished && m_appliedPreview)
            shown->closePanel();
        else
            shown->shakePanel();
        return;
    }
    // Handled before the panel check, because the open cards are reached through their own
    // references. A stopped run gets neither a summary nor an error card.
    if (outcome.kind == Kind::cancelled) {
        cancelActiveCards();
        return;
    }
    if (!shown)
        return;
    // The Done and Continue buttons capture the panel and its lifetime, not the session, so they
    // still work when the session has been replaced.
    const QPointer<QObject> panelLifetime = m_panelLifetime;
    IntelligencePanelControlling* const controller = m_panel;
    if (outcome.kind == Kind::failed) {
        const QString message = outcome.error ? outcome.error->description() : QString();
        ErrorCard* card = shown->makeErrorCard(translated(QT_TRANSLATE_NOOP("IntelligenceAgentSession", "Error")), message);
        card->onDone = [panelLifetime, controller] {
            if (panelLifetime)
                controller->dismissPanel();
        };
        const std::weak_ptr<IntelligenceAgentSession> weak = weak_from_this();
        const CardRef<ErrorCard> ref(card);
        // The closure lives inside the card itself, so it refers to both the card and the session
        // weakly.
        card->onRetry = [weak, ref] {
            const auto session = weak.lock();
            if (!session || !session->m_lastSubmission)
                return;
            if (ErrorCard* errorCard = ref.get()) {
                errorCard->setBusy(true);
                // As the loading card it keeps glowing through the new run's first moments, until
                // showCards() retires it.
                session->m_loadingCard = errorCard;
            }
            session->retryLastSubmission();
        };
        pushCard(card);
        postAttentionChange(IntelligenceAttention::error);
        shown->shakePanel();
        return;
    }
    // Failed and cancelled runs have returned above. What is left is either a finished run with
    // the model's text or one that hit its step limit, whose card gets a fixed message.
    const QString body = outcome.kind == Kind::finished
        ? QString::fromStdString(outcome.text)
        : translated(QT_TRANSLATE_NOOP("IntelligenceAgentSession", "The run stopped after too many steps. Ask again with a smaller request."));
    SummaryCard* card = shown->makeSummaryCard(translated(QT_TRANSLATE_NOOP("IntelligenceAgentSession", "Summary")), body);
    card->onDone = [panelLifetime, controller] {
        if (panelLifetime)
            controller->dismissPanel();
    };
    card->onContinue = [panelLifetime, controller] {
        if (panelLifetime)
            controller->appendInputCard();
    };
    pushCard(card);
    postAttentionChange(IntelligenceAttention::summary);
}

// --- Questions and description requests.

std::string IntelligenceAgentSession::presentQuestion(const IntelligenceUserQuestion& question)
{
    // Called on the run's worker, which blocks until the user answers. On the main thread it would
    // hang, as both the card and its buttons need the event loop that the wait would hold up.
    auto waiter = std::make_shared<IntelligenceWaiter<std::string>>();
    postToMain([weak = weak_from_this(), question, waiter] {
        const auto session = weak.lock();
        // A Stop that came while this was queued found no waiter to end.
        if (!session || !session->panel() || session->stoppedWhileQueued()) {
            // Without this the worker would wait for a card that is not going to be shown.
            waiter->cancel();
            return;
        }
        session->showQuestionCard(question, waiter);
    });
    std::optional<std::string> answer = waiter->wait();
    // None means the wait was cancelled. The exception carries that out through the tool, so the
    // model is not handed an invented answer.
    if (!answer)
        throw IntelligenceCancellation();
    return std::move(*answer);
}

void IntelligenceAgentSession::showQuestionCard(const IntelligenceUserQuestion& question,
    const std::shared_ptr<IntelligenceWaiter<std::string>>& waiter)
{
    // The waiter may have ended between the tool's request and this step; a card shown now would
    // have nobody waiting for its answer.
    if (waiter->isDone())
        return;
    // One question is pending at a time. A newer one takes the place and the earlier waiter is
    // cancelled, so its worker does not stay blocked.
    if (const auto earlier = std::exchange(m_questionWaiter, waiter))
        earlier->cancel();
    refreshPending();
    QuestionCardContent content;
    content.title = capped(question.title, maxQuestionTextLength);
    if (question.subtitle)
        content.subtitle = capped(*question.subtitle, 5 * maxQuestionTextLength);
    // Without options both optionals stay empty, which makes the card a free-text question.
    if (!question.options.empty()) {
        QStringList options;
        for (const std::string& option : question.options) {
            // Options beyond the limit are left out without notice.
            if (options.size() == maxQuestionOptions)
                break;
            options.append(capped(option, maxQuestionTextLength));
        }
        content.options = options;
        content.allowsMultiple = question.allowsMultipleChoice;
    }
    // Not null here: the posted step that calls this method checks panel() just before, on the
    // same thread.
    QuestionCard* card = panel()->makeQuestionCard(content);
    const std::weak_ptr<IntelligenceAgentSession> weak = weak_from_this();
    const CardRef<QuestionCard> ref(card);
    // Only the card's own Submit and Skip answer (or Stop, as a
    // cancellation): closing or reopening the panel leaves it pending.
    card->onSubmit = [weak, ref] {
        const auto session = weak.lock();
        QuestionCard* shown = ref.get();
        if (!session || !shown || shown->isBusy())
            return;
        // Busy marks the card as answered. The check above then turns away a second click, so a
        // card answers once.
        shown->setBusy(true);
        session->m_loadingCard = shown;
        // Chosen options come first and the free text last, joined with commas: North and South
        // with the text "not East" give "North, South, not East". With nothing chosen or typed the
        // result is empty, the same as Skip.
        QStringList parts = shown->selectedOptions();
        if (const QString text = shown->freeTextAnswer().trimmed(); !text.isEmpty())
            parts.append(text);
        session->answerQuestion(parts.join(QStringLiteral(", ")));
    };
    card->onSkip = [weak, ref] {
        const auto session = weak.lock();
        QuestionCard* shown = ref.get();
        if (!session || !shown || shown->isBusy())
            return;
        shown->setBusy(true);
        session->m_loadingCard = shown;
        session->answerQuestion({});
    };
    pushCard(card);
    postAttentionChange(IntelligenceAttention::question);
}

void IntelligenceAgentSession::answerQuestion(const QString& answer)
{
    // The model gets a fixed text in place of an empty answer, so it can tell that the user gave
    // none.
    const std::string text = answer.isEmpty() ? std::string(noAnswerText) : answer.toStdString();
    // Empty after a Stop, in which case the answer is dropped.
    if (const auto waiter = std::exchange(m_questionWaiter, nullptr))
        waiter->resume(text);
}

// The same blocking handover as presentQuestion(), with the same rule: call it from the worker,
// and expect IntelligenceCancellation when the wait is cancelled.
IntelligenceDescriptionRequestOutcome IntelligenceAgentSession::presentDescriptionRequest(const IntelligenceDescriptionRequest& request)
{
    auto waiter = std::make_shared<IntelligenceWaiter<IntelligenceDescriptionRequestOutcome>>();
    postToMain([weak = weak_from_this(), request, waiter] {
        const auto session = weak.lock();
        if (!session || !session->panel() || session->stoppedWhileQueued()) {
            waiter->cancel();
            return;
        }
        session->showDescriptionCard(request, waiter);
    });
    std::optional<IntelligenceDescriptionRequestOutcome> outcome = waiter->wait();
    if (!outcome)
        throw IntelligenceCancellation();
    return std::move(*outcome);
}

void IntelligenceAgentSession::showDescriptionCard(const IntelligenceDescriptionRequest& request,
    const std::shared_ptr<IntelligenceWaiter<IntelligenceDescriptionRequestOutcome>>& waiter)
{
    if (waiter->isDone())
        return;
    // Description requests have a waiter of their own, so a new one replaces an earlier request
    // but leaves a pending question alone.
    if (const auto earlier = std::exchange(m_descriptionWaiter, waiter))
        earlier->cancel();
    refreshPending();
    // The current description is passed whole, unlike the three texts before it; a missing one
    // becomes empty text.
    DescriptionRequestCardContent content{capped(request.dataset, maxQuestionTextLength), capped(request.column, maxQuestionTextLength),
        capped(request.message, maxQuestionTextLength), QString::fromStdString(request.currentDescription.value_or(std::string()))};
    DescriptionRequestCard* card = panel()->makeDescriptionRequestCard(content);
    const std::weak_ptr<IntelligenceAgentSession> weak = weak_from_this();
    const CardRef<DescriptionRequestCard> ref(card);
    // The common path of the three buttons. choose() runs before the card is made busy, so a
    // button that yields no outcome changes nothing and the user can go on.
    const auto answer = [weak, ref](const std::function<std::optional<IntelligenceDescriptionRequestOutcome>(DescriptionRequestCard&)>& choose) {
        const auto session = weak.lock();
        DescriptionRequestCard* shown = ref.get();
        if (!session || !shown || shown->isBusy())
            return;
        const std::optional<IntelligenceDescriptionRequestOutcome> outcome = choose(*shown);
        if (!outcome)
            return;
        shown->setBusy(true);
        session->m_loadingCard = shown;
        session->resolveDescription(*outcome);
    };
    card->onSave = [answer] {
        answer([](DescriptionRequestCard& shown) -> std::optional<IntelligenceDescriptionRequestOutcome> {
            const QString text = shown.descriptionText().trimmed();
            if (text.isEmpty())
                return std::nullopt; // nothing to save: the card stays answerable
            return IntelligenceDescriptionRequestOutcome::save(text.toStdString());
        });
    };
    card->onGenerate = [answer] {
        answer([](DescriptionRequestCard&) { return std::optional(IntelligenceDescriptionRequestOutcome::generate()); });
    };
    card->onSkip = [answer] {
        answer([](DescriptionRequestCard&) { return std::optional(IntelligenceDescriptionRequestOutcome::skipped()); });
    };
    pushCard(card);
    postAttentionChange(IntelligenceAttention::question);
}

void IntelligenceAgentSession::resolveDescription(const IntelligenceDescriptionRequestOutcome& outcome)
{
    // Taken out before it is resumed, so one request gets one outcome; after a Stop there is no
    // waiter and the outcome is dropped.
    if (const auto waiter = std::exchange(m_descriptionWaiter, nullptr))
        waiter->resume(outcome);
}

// --- The user's table.

void IntelligenceAgentSession::showUserPreview(const std::string& sql, const std::string& datasetId)
{
    // Returns to the tool without waiting. The texts are copied into the closure because the
    // caller's references need not outlive the call.
    postToMain([weak = weak_from_this(), sql, datasetId] {
        if (const auto session = weak.lock())
            session->applyPreview(sql, datasetId);
    });
}

void IntelligenceAgentSession::applyPreview(const std::string& sql, const std::string& datasetId)
{
    if (!m_document)
        return;
    m_appliedPreview = true;
    std::shared_ptr<DataFrame> frame;
    // Looks the frame up again by id, ignoring letter case, since it may have been removed while
    // this step was queued.
    for (const DocumentItemPtr& item : m_document->items())
        if (item && item->type() == DocumentItemType::Frame)
            if (auto candidate = std::dynamic_pointer_cast<DataFrame>(item);
                candidate && QString::fromStdString(candidate->id().toString()).compare(QString::fromStdString(datasetId), Qt::CaseInsensitive) == 0) {
                frame = std::move(candidate);
                break;
            }
    if (!frame)
        return;
    // Only a query that names the frame it is shown in: the preview tool
    // builds its queries so, and ran them through the store's checks first.
    bool namesFrame = false;
    for (const FrameReferenceMatch& reference : findFrameReferences(sql))
        if (QString::fromStdString(reference.text).compare(QString::fromStdString(datasetId), Qt::CaseInsensitive) == 0)
            namesFrame = true;
    if (!namesFrame)
        return;
    // The frame comes forward: its tab is selected, or, without one, the
    // canvas shows (no tab selected).
    if (DocumentTabBarManager* tabs = tabBarManager(*m_document)) {
        const DocumentTabBarItemPtr tab = tabs->openTabWithId(frame->id());
        // A tab that is already selected is left alone, so the selection notice is not sent for a
        // change that did not happen.
        if (tab && !(tabs->selectedTab() && tabs->selectedTab()->id() == tab->id())) {
            tabs->setSelectedTab(tab);
            tabs->postSelectedFramesChanged(tab);
        } else if (!tab && tabs->selectedTab()) {
            tabs->setSelectedTab(nullptr);
        }
    }
    // The query is applied in a further posted step, after the tab change. Frame and document are
    // held weakly because either may go before that step runs.
    const QPointer<Document> document = m_document;
    const std::weak_ptr<DataFrame> weakFrame = frame;
    postToMain([document, weakFrame, sql] {
        const auto target = weakFrame.lock();
        if (document && target)
            putQueryUndoably(*document, target, sql);
    });
}

} // namespace vorn
