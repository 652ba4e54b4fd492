/*
 * Connects the intelligence panel's widgets to the session host. Prompts arrive through panel
 * signals, get a route from a classifier on a worker, and are then submitted to the host as runs.
 * In the other direction the controller builds card widgets and hands out adapters around them, so
 * that a run drives its cards through plain interfaces. Two generation counters let a late
 * classification be recognised and dropped once it is back on the main thread. The session stays
 * the source of truth for whether a run is active, and followRun() copies that state to the panel
 * and to listeners.
 */
#include "VornTrevani/IntelligencePanelViews/IntelligencePanelController.h"

#include "VornTrevani/IntelligencePanelViews/IntelligenceCardStackView.h"
#include "VornTrevani/IntelligencePanelViews/IntelligenceDescriptionRequestItemView.h"
#include "VornTrevani/IntelligencePanelViews/IntelligenceErrorItemView.h"
#include "VornTrevani/IntelligencePanelViews/IntelligencePanel.h"
#include "VornTrevani/IntelligencePanelViews/IntelligenceQuestionItemView.h"
#include "VornTrevani/IntelligencePanelViews/IntelligenceSummaryItemView.h"
#include "VornTrevani/IntelligencePanelViews/ToolStepCards.h"

#include <VornTrevani/Document/DataFrame.h>
#include <VornTrevani/IntelligencePanel/IntelligenceRunEvents.h>
#include <VornTrevani/Platform/BackgroundPool.h>
#include <VornTrevani/Platform/MainThread.h>
#include <VornTrevani/Platform/NotificationCenter.h>

#include <QPointer>
#include <QThreadPool>

#include <QLineEdit>

#include <algorithm>
#include <limits>

namespace vorn {

namespace {

// Translates the run's trouble into the cards' own type. A message crosses over for the kind
// "other" alone; the named kinds travel with empty text, so a timeout arrives as {timedOut, ""}
// whatever its message said.
ToolStepTrouble stepTrouble(const ToolRunTrouble& trouble)
{
    using From = ToolRunTrouble::Kind;
    using To = ToolStepTrouble::Kind;
    switch (trouble.kind) {
    case From::other: return {To::other, trouble.message};
    case From::network: return {To::network, {}};
    case From::timedOut: return {To::timedOut, {}};
    case From::rateLimited: return {To::rateLimited, {}};
    case From::failure: return {To::failure, {}};
    case From::cancelled: return {To::cancelled, {}};
    }
    return {};
}

// The session names a badge's tint as a colour; the cards know their own
// palette, so the nearest of its tints stands for it (and follows the
// appearance, which a fixed colour would not).
CardColor badgeColor(const QColor& tint)
{
    static const CardColor candidates[] = {CardColor::red, CardColor::green, CardColor::blue, CardColor::indigo,
        CardColor::yellow, CardColor::purple, CardColor::teal, CardColor::orange};
    // An invalid QColor reads as black and would still land on some candidate, so it is caught
    // first and given blue.
    if (!tint.isValid())
        return CardColor::blue;
    // The candidates are resolved against this fixed light palette and not the current one, so the
    // choice does not shift with the appearance.
    const QPalette light(QColor(236, 236, 236));
    CardColor best = CardColor::blue;
    double bestDistance = std::numeric_limits<double>::max();
    for (const CardColor candidate : candidates) {
        const QColor c = resolveCardColor(candidate, light);
        const double dr = c.redF() - tint.redF(), dg = c.greenF() - tint.greenF(), db = c.blueF() - tint.blueF();
        // The squared distance is enough because only the order matters. With channels from 0 to
        // 1, a tint of (1, 0, 0) against a candidate of (0.8, 0.2, 0.2) gives 0.04 + 0.04 + 0.04 =
        // 0.12.
        const double distance = dr * dr + dg * dg + db * db;
        // The strict comparison keeps the earlier candidate when two are equally near.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = candidate;
        }
    }
    return best;
}

// An adapter lives as a child of its card's widget: the stack owns the
// widget, and with it the adapter the session refers to weakly.
class CardAdapter : public QObject, public virtual IntelligenceCard {
public:
    explicit CardAdapter(StackableView* view)
        : QObject(view)
        , m_view(view)
    {
    }
    // The widget stands for the card's lifetime because it is the adapter's QObject parent.
    // pushCards() also relies on this being the widget: it casts the result back to StackableView.
    QObject* lifetime() override { return m_view; }
    void setBusy(bool busy) override { m_view->setBusy(busy); }
    bool isBusy() const override { return m_view->isBusy(); }

protected:
    StackableView* m_view;
};

// Forwards the progress of a tool step to a view that has the matching mark functions. The view is
// kept a second time under its own type, since those functions are called on View and the base
// knows it just as a StackableView. The interfaces are inherited virtually so that a concrete
// adapter can add a card interface sharing the same bases without ending up with two copies.
template <class View>
class StepAdapter : public CardAdapter, public virtual ToolRunPresenting {
public:
    explicit StepAdapter(View* view)
        : CardAdapter(view)
        , m_step(view)
    {
    }
    void markRunning(const QString& title) override { m_step->markRunning(title); }
    void markRetrying(int attempt, const ToolRunTrouble& trouble) override { m_step->markRetrying(attempt, stepTrouble(trouble)); }
    void markSkipped(const ToolRunTrouble& trouble) override { m_step->markSkipped(stepTrouble(trouble)); }
    void markFailed(const ToolRunTrouble& trouble) override { m_step->markFailed(stepTrouble(trouble)); }
    void markSucceeded() override { m_step->markSucceeded(); }

protected:
    View* m_step;
};

// Brings a 64-bit count into the range the views take. A plain cast could turn a large count
// negative: here -1 becomes 0, and 3,000,000,000 becomes 2,147,483,647 where int has 32 bits.
int clampedCount(int64_t count)
{
    return static_cast<int>(std::clamp<int64_t>(count, 0, std::numeric_limits<int>::max()));
}

class ListFramesAdapter final : public StepAdapter<IntelligenceReadingItemView>, public ListFramesCard {
public:
    using StepAdapter::StepAdapter;
    void setResultFrameCount(int64_t count) override { m_step->setResultCount(clampedCount(count)); }
};

// Shares its view class with the frame list; the Kind given when the view is made tells the two
// apart, and a change count ends up in the same setResultCount().
class HistoryAdapter final : public StepAdapter<IntelligenceReadingItemView>, public DatasetHistoryCard {
public:
    using StepAdapter::StepAdapter;
    void setResultChangeCount(int64_t count) override { m_step->setResultCount(clampedCount(count)); }
};

// Needs nothing beyond the step calls it inherits: a query step has no count to report.
class QueryStepAdapter final : public StepAdapter<IntelligenceRunQueryItemView>, public QueryStepCard {
public:
    using StepAdapter::StepAdapter;
};

class QuestionAdapter final : public CardAdapter, public QuestionCard {
public:
    explicit QuestionAdapter(IntelligenceQuestionItemView* view)
        : CardAdapter(view)
        , m_question(view)
    {
        // The signal's own arguments are dropped. The answer is read back through
        // selectedOptions() and freeTextAnswer(), so the view must still hold it when onSubmit
        // runs. The callback is tested at the moment of the press, which lets it be set after the
        // card is made.
        connect(view, &IntelligenceQuestionItemView::submitRequested, this, [this] {
            if (onSubmit)
                onSubmit();
        });
        connect(view, &IntelligenceQuestionItemView::skipRequested, this, [this] {
            if (onSkip)
                onSkip();
        });
    }
    QStringList selectedOptions() const override { return m_question->selectedOptions(); }
    // In a choice question the text comes back empty while "other" is not selected, even if words
    // are still in the field.
    QString freeTextAnswer() const override { return m_question->writeInText(); }

private:
    IntelligenceQuestionItemView* m_question;
};

class DescriptionAdapter final : public CardAdapter, public DescriptionRequestCard {
public:
    // Save, generate and skip are passed on as bare callbacks. The text itself is fetched on
    // demand with descriptionText(), so it reflects the field at the time of the call and not at
    // the time of the press.
    explicit DescriptionAdapter(IntelligenceDescriptionRequestItemView* view)
        : CardAdapter(view)
        , m_request(view)
    {
        connect(view, &IntelligenceDescriptionRequestItemView::saveRequested, this, [this] {
            if (onSave)
                onSave();
        });
        connect(view, &IntelligenceDescriptionRequestItemView::generateRequested, this, [this] {
            if (onGenerate)
                onGenerate();
        });
        connect(view, &IntelligenceDescriptionRequestItemView::skipRequested, this, [this] {
            if (onSkip)
                onSkip();
        });
    }
    QString descriptionText() const override { return m_request->descriptionText(); }

private:
    IntelligenceDescriptionRequestItemView* m_request;
};

class SummaryAdapter final : public CardAdapter, public SummaryCard {
public:
    // Keeps no typed pointer to the view: once the two buttons are wired, the busy state in the
    // base class is all that is still asked of it.
    explicit SummaryAdapter(IntelligenceSummaryItemView* view)
        : CardAdapter(view)
    {
        connect(view, &IntelligenceSummaryItemView::doneRequested, this, [this] {
            if (onDone)
                onDone();
        });
        connect(view, &IntelligenceSummaryItemView::continueRequested, this, [this] {
            if (onContinue)
                onContinue();
        });
    }
};

class ErrorAdapter final : public CardAdapter, public ErrorCard {
public:
    // As with the other cards, a press whose callback has not been set does nothing.
    explicit ErrorAdapter(IntelligenceErrorItemView* view)
        : CardAdapter(view)
    {
        connect(view, &IntelligenceErrorItemView::doneRequested, this, [this] {
            if (onDone)
                onDone();
        });
        connect(view, &IntelligenceErrorItemView::retryRequested, this, [this] {
            if (onRetry)
                onRetry();
        });
    }
};

// Hides a fresh widget and hands the same pointer back, so that the call can sit inside the
// construction of an adapter. The explicit hide() matters: Qt shows a parent's children along with
// it unless they were hidden by a call of their own.
template <class View>
View* hiddenCard(View* view)
{
    // Made now, shown when pushed: the stack places it.
    view->hide();
    return view;
}

} // namespace

IntelligencePanelController::IntelligencePanelController(Options options, QObject* parent)
    : QObject(parent)
    , m_options(std::move(options))
    , m_panel(new IntelligencePanel)
{
    // Has to exist before the connections below are made, since the one to runEvents()
    // dereferences it at once.
    m_host = std::make_unique<IntelligencePanelSessionHost>(this, m_options.host);
    // The grounder exists exactly when there is a classifier. classifyOnWorker() depends on this
    // pairing when it reads the grounding.
    if (m_options.classifier) {
        m_grounder = std::make_unique<IntelligenceRouteGrounder>(m_options.classifier);
        // New grounding can change the route of text that is already typed, so the front prompt is
        // classified again. Nothing is redone while the panel is hidden.
        connect(m_grounder.get(), &IntelligenceRouteGrounder::groundingReady, this, [this] {
            if (m_panel && m_panel->isVisible())
                if (IntelligenceInputItemView* prompt = m_panel->panelView()->frontPromptCard())
                    classify(prompt->text());
        });
    }
    connect(m_panel, &IntelligencePanel::submitted, this, &IntelligencePanelController::submit);
    connect(m_panel, &IntelligencePanel::promptSettled, this, &IntelligencePanelController::classify);
    connect(m_panel, &IntelligencePanel::stopRequested, this, [this] {
        m_host->stop();
        followRun();
    });
    connect(m_panel, &IntelligencePanel::presented, this, [this] { m_host->panelShown(); });
    connect(m_panel, &IntelligencePanel::closed, this, [this](bool) {
        // Noted before panelClosed(), which may end the session. Comparing before and after tells
        // a conversation that ended just now from one whose run goes on behind the closed panel
        // and must keep its cards.
        const bool hadSession = m_host->session() != nullptr;
        m_host->panelClosed();
        // The conversation ended with its session: its cards go with it,
        // and the panel opens next on a fresh prompt.
        if (hadSession && !m_host->session() && m_panel)
            m_panel->panelView()->startOver();
    });
    connect(&m_host->runEvents(), &IntelligenceRunEvents::finished, this, [this] { followRun(); });
    connect(m_panel, &IntelligencePanel::setupRequested, this, [this] {
        // Asked again on the press, because the need may have been met since the notice was shown.
        // In that case the refresh clears the notice and no settings are opened.
        refreshSetupNeed();
        if (!m_setupNeed || !m_options.openSetup)
            return;
        // Copied out before dismiss(), whose handlers may run code that changes m_setupNeed.
        const IntelligenceSetupNeed::Place place = m_setupNeed->place;
        // The panel gives way to the settings it leads to.
        m_panel->dismiss();
        m_options.openSetup(place);
    });
}

void IntelligencePanelController::refreshSetupNeed()
{
    m_setupNeed = m_options.host.setupNeed ? m_options.host.setupNeed() : std::nullopt;
    if (!m_panel)
        return;
    // Both strings are empty when nothing is needed. The button title is also left empty when
    // there is no openSetup callback, as a press would then lead nowhere.
    m_panel->panelView()->setSetupNotice(m_setupNeed ? m_setupNeed->reason : QString(),
        m_setupNeed && m_options.openSetup ? tr("Open Settings") : QString());
}

IntelligencePanelController::~IntelligencePanelController()
{
    NotificationCenter::shared().removeObservers(this);
    // The host goes first, while the panel it can reach through this controller's card functions
    // still exists.
    m_host.reset();
    // The panel is created without a parent here, so it is deleted by hand. If it is already gone
    // the pointer is null and the delete does nothing.
    delete m_panel.data();
}

// Maps the classifier's answer to what the prompt card displays. No answer, or a value outside the
// listed ones, shows as none.
PromptRoute IntelligencePanelController::promptRoute(std::optional<IntelligenceTaskRoute> route)
{
    if (!route)
        return PromptRoute::none;
    switch (*route) {
    case IntelligenceTaskRoute::lightningFilter: return PromptRoute::lightningFilter;
    case IntelligenceTaskRoute::chartChanges: return PromptRoute::chartChanges;
    case IntelligenceTaskRoute::expectations: return PromptRoute::expectations;
    case IntelligenceTaskRoute::genericQuestion: return PromptRoute::genericQuestion;
    }
    return PromptRoute::none;
}

void IntelligencePanelController::showPanel()
{
    if (!m_panel)
        return;
    // The context is taken when the panel goes from hidden to visible. Calling this again with the
    // panel open keeps the earlier context, so a half-typed prompt stays with the document it was
    // started for.
    if (!m_panel->isVisible()) {
        if (m_options.context)
            m_context = m_options.context();
        // Must follow the update of m_context, from which it reads the surface and the frame.
        requestGrounding();
    }
    // Said before anything is typed: a prompt that nothing could answer.
    refreshSetupNeed();
    m_panel->present();
}

void IntelligencePanelController::togglePanel()
{
    if (m_panel && m_panel->isVisible())
        m_panel->dismiss();
    else
        showPanel();
}

void IntelligencePanelController::stopRun()
{
    if (m_panel && canStopRun())
        m_panel->stopRun();
}

// Asked of the session on each call and never cached; m_runActive merely remembers what was last
// announced.
bool IntelligencePanelController::canStopRun() const
{
    const auto& session = m_host->session();
    return session && session->runIsActive();
}

void IntelligencePanelController::shutDown()
{
    // Voids a submission still waiting for its route. Without this its callback could start a run
    // in a host that has already been shut down.
    ++m_submitGeneration;
    m_host->shutDown();
    if (m_panel)
        m_panel->closePanel();
    // Comes last so that the end of a run, if the shutdown caused one, is announced.
    followRun();
}

void IntelligencePanelController::submit(const QString& prompt)
{
    // A classification still on its way belongs to the prompt just sent, and
    // a submission still waiting for its route gives way to this one.
    ++m_classifyGeneration;
    const uint64_t submission = ++m_submitGeneration;
    // The session goes with the document the panel was shown for; a prompt
    // from another window starts a conversation there.
    const IntelligenceSubmissionContext context = m_context;
    // Three cases start at once: the route is known for exactly this text, there is no classifier,
    // or the text is blank. If "show outliers" was classified and is sent unchanged, its stored
    // route is used; with one more letter the texts differ and the prompt goes to the worker. A
    // classification still under way does not match a typed prompt either, because classify()
    // clears m_routeText first.
    if (prompt == m_routeText || !m_options.classifier || prompt.trimmed().isEmpty()) {
        startRun(prompt, prompt == m_routeText ? m_route : std::nullopt, context);
        return;
    }
    // Sent before its route came back: found on a worker like any other,
    // and the run starts once it is known.
    const QPointer<IntelligencePanelController> self(this);
    // The context travels by value, so the run belongs to the document the prompt was sent from
    // even if the panel has since been opened for another one.
    classifyOnWorker(prompt, [self, submission, prompt, context](std::optional<IntelligenceTaskRoute> route) {
        if (!self || self->m_submitGeneration != submission)
            return; // a newer submission, or the application quits
        // Route and text are stored as a pair, so sending the same prompt again can skip the
        // worker.
        self->m_route = route;
        self->m_routeText = prompt;
        self->startRun(prompt, route, context);
    });
}

void IntelligencePanelController::startRun(const QString& prompt, std::optional<IntelligenceTaskRoute> route,
    const IntelligenceSubmissionContext& context)
{
    const auto result = m_host->submit(prompt, route, context);
    if (result == IntelligencePanelSessionHost::SubmitResult::needsSetup) {
        // Nothing could answer it (the need arose since the prompt was
        // typed): the prompt stays, and says why.
        refreshSetupNeed();
        if (m_panel && m_panel->isVisible())
            m_panel->panelView()->shake();
        return;
    }
    if (result != IntelligencePanelSessionHost::SubmitResult::started)
        return;
    // A prompt sent just before the panel closed starts once its route is
    // known: behind a closed panel, the run goes on behind the toolbar
    // button as any run does when its panel closes.
    if (!m_panel || !m_panel->isVisible())
        m_host->panelClosed();
    followRun();
}

void IntelligencePanelController::requestGrounding()
{
    if (!m_grounder)
        return;
    // The context holds the frame weakly. Locking it keeps the frame alive while its state is read
    // below, and gives null if the document has gone.
    const std::shared_ptr<DataFrame> frame
        = m_context.surface == IntelligenceRouteSurface::dataset ? m_context.dataFrame.lock() : nullptr;
    if (!frame) {
        // Drops what was learned from an earlier table, so that it does not weigh on prompts about
        // another surface.
        m_grounder->clear();
        return;
    }
    // The column names and the short cells of rows the table has already
    // read are copied here, on the main thread; the embedding runs on a
    // worker, and only when the frame or what it shows changed.
    const FrameStatePtr state = frame->state();
    if (state)
        m_grounder->requestForFrame(frame->id(), *state);
}

void IntelligencePanelController::classify(const QString& text)
{
    if (!m_panel)
        return;
    // Raising the counter voids any result still on its way, including when the new text is blank
    // and no worker is started.
    const uint64_t generation = ++m_classifyGeneration;
    // The old route is forgotten at once and not when the new one arrives. Otherwise a prompt sent
    // in between could be given the route of earlier text.
    m_route.reset();
    m_routeText.clear();
    if (!m_options.classifier || text.trimmed().isEmpty()) {
        // Recording the blank text with no route makes it count as settled, and promptRoute() then
        // turns the missing route into none on the card.
        m_routeText = text;
        m_panel->panelView()->showRoute(promptRoute(m_route));
        return;
    }
    // Embedding the prompt takes a while: it runs on a worker over copies,
    // and only the newest prompt's route is shown.
    const QPointer<IntelligencePanelController> self(this);
    classifyOnWorker(text, [self, generation, text](std::optional<IntelligenceTaskRoute> route) {
        // The pointer is tested before the counter, since the controller may have been destroyed
        // while the worker ran.
        if (!self || self->m_classifyGeneration != generation || !self->m_panel)
            return;
        self->m_route = route;
        self->m_routeText = text;
        self->m_panel->panelView()->showRoute(promptRoute(route));
    });
}

// Finds a route on a worker and calls done with it on the main thread. Call it from the main
// thread with a classifier set; both callers check for one first. The controller is not captured,
// so it may go away meanwhile, and each callback tests its own QPointer.
void IntelligencePanelController::classifyOnWorker(const QString& text,
    std::function<void(std::optional<IntelligenceTaskRoute>)> done) const
{
    // A frame's grounding weighs only where its table is the surface.
    const IntelligenceRouteSurface surface = m_context.surface;
    const bool grounded = surface == IntelligenceRouteSurface::dataset && !m_context.dataFrame.expired();
    // The shared pointer to const data keeps this grounding alive for the worker even if the
    // grounder moves on to another frame meanwhile.
    std::shared_ptr<const IntelligenceRouteGrounding> grounding = grounded ? m_grounder->grounding() : nullptr;
    // The lambda is mutable so that done can be moved onwards out of it when the route is posted.
    backgroundPool().start([text, surface, classifier = m_options.classifier, grounding = std::move(grounding),
                               done = std::move(done)]() mutable {
        const std::optional<IntelligenceTaskRoute> route = classifier->classify(text.toStdString(), surface, grounding.get());
        // The callbacks touch widgets and members of the controller, so they have to run on the
        // main thread.
        postToMain([route, done = std::move(done)] { done(route); });
    });
}

// Brings the panel and listeners in line with the session. The panel is told on each call, the
// signal goes out on a change alone: two calls during the same run emit it once.
void IntelligencePanelController::followRun()
{
    const bool active = canStopRun();
    if (m_panel)
        m_panel->setRunActive(active);
    if (active != m_runActive) {
        // Stored before the signal is emitted, so a slot that leads back here finds the new value
        // and does not emit again.
        m_runActive = active;
        emit runActiveChanged(active);
    }
}

// The stack is made the parent, and so the owner, of new cards. Needs a live panel, as do the make
// functions that call it.
QWidget* IntelligencePanelController::cardParent() const { return m_panel->panelView()->cardStack(); }

ListFramesCard* IntelligencePanelController::makeListFramesCard()
{
    // The caller gets a borrowed pointer: the adapter is a child of the new view and is destroyed
    // with it.
    return new ListFramesAdapter(hiddenCard(new IntelligenceReadingItemView(IntelligenceReadingItemView::Kind::listFrames, {}, cardParent())));
}

DatasetHistoryCard* IntelligencePanelController::makeDatasetHistoryCard(const QString& datasetName)
{
    return new HistoryAdapter(
        hiddenCard(new IntelligenceReadingItemView(IntelligenceReadingItemView::Kind::datasetHistory, datasetName, cardParent())));
}

QueryStepCard* IntelligencePanelController::makeQueryStepCard(const QString& datasetName, const QString& title, const ToolBadgeLook& badge)
{
    return new QueryStepAdapter(
        hiddenCard(new IntelligenceRunQueryItemView(datasetName, title, badge.symbol, badgeColor(badge.tint), cardParent())));
}

QuestionCard* IntelligencePanelController::makeQuestionCard(const QuestionCardContent& content)
{
    using Mode = IntelligenceQuestionItemView::Mode;
    const bool hasOptions = content.options && !content.options->isEmpty();
    // Without options the question is free text, even if several answers were allowed. Options A
    // and B with allowsMultiple unset give a single choice, and with it set to true a multiple
    // choice.
    const Mode mode = !hasOptions ? Mode::freeText : content.allowsMultiple.value_or(false) ? Mode::multipleChoice : Mode::singleChoice;
    return new QuestionAdapter(hiddenCard(new IntelligenceQuestionItemView(content.title, content.subtitle, mode,
        hasOptions ? *content.options : QStringList(), cardParent())));
}

DescriptionRequestCard* IntelligencePanelController::makeDescriptionRequestCard(const DescriptionRequestCardContent& content)
{
    return new DescriptionAdapter(hiddenCard(new IntelligenceDescriptionRequestItemView(content.message, content.column,
        content.dataset, content.currentDescription, cardParent())));
}

SummaryCard* IntelligencePanelController::makeSummaryCard(const QString& title, const QString& markdown)
{
    return new SummaryAdapter(hiddenCard(new IntelligenceSummaryItemView(title, markdown, cardParent())));
}

ErrorCard* IntelligencePanelController::makeErrorCard(const QString& title, const QString& message)
{
    return new ErrorAdapter(hiddenCard(new IntelligenceErrorItemView(title, message, cardParent())));
}

void IntelligencePanelController::pushCards(const std::vector<IntelligenceCard*>& cards)
{
    if (!m_panel)
        return;
    std::vector<StackableView*> views;
    // Gets back from each adapter to its widget, keeping the order. Null cards and those whose
    // lifetime object is not a StackableView are left out.
    for (IntelligenceCard* card : cards)
        if (auto* view = card ? qobject_cast<StackableView*>(card->lifetime()) : nullptr)
            views.push_back(view);
    m_panel->panelView()->pushCards(views);
}

void IntelligencePanelController::showProcessingCard()
{
    // No card is added for the wait: the one in front is marked busy instead.
    if (m_panel)
        m_panel->panelView()->markFrontBusy();
}

void IntelligencePanelController::endProcessingCard()
{
    if (m_panel)
        m_panel->panelView()->cardStack()->clearProcessingCard();
    // Runs even without a panel, because listeners to runActiveChanged still need to hear that a
    // run has ended.
    followRun();
}

void IntelligencePanelController::appendInputCard()
{
    if (m_panel)
        m_panel->panelView()->showInputCard();
}

void IntelligencePanelController::showTaskAlreadyRunning()
{
    // The prompt card answers Return with the running notice and Stop.
    followRun();
    // Has to come after followRun(), which sets the panel from the session and would overwrite
    // this. m_runActive is left alone, so no signal goes out for it.
    if (m_panel)
        m_panel->setRunActive(true);
}

void IntelligencePanelController::dismissPanel()
{
    if (m_panel)
        m_panel->dismiss();
}

void IntelligencePanelController::closePanel()
{
    if (m_panel)
        m_panel->closePanel();
}

void IntelligencePanelController::shakePanel()
{
    if (m_panel)
        m_panel->panelView()->shake();
}

} // namespace vorn
