/*
 * Binds data columns to the encoding channels of a mark, whether by a drop, a menu or a direct
 * request. The chart's page answers asynchronously which channels it takes; the answer becomes a
 * plan, the plan a binding, and the binding a commit of the live chart. A column missing from the
 * page's rows is first read on a worker, and a colour that splits the marks goes to the shelves as
 * their series instead. Since the chart, pointer or controller may change while an answer is under
 * way, hovers, reads and cached answers carry counters by which late ones are recognised.
 */
#include "VornTrevani/ExplorationViews/ExplorationEncodingController.h"

#include "ChartSpec/Themes/ChartTheme.h"
#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/FrameState.h"
#include "VornTrevani/Exploration/ChartQueryFlow.h"
#include "VornTrevani/Exploration/EncodingColumnRead.h"
#include "VornTrevani/Exploration/ExplorationChartCommit.h"
#include "VornTrevani/ExplorationViews/ExplorationChartLoading.h"
#include "VornTrevani/ExplorationViews/ExplorationChartOutlet.h"
#include "VornTrevani/ExplorationViews/ExplorationShelfEditor.h"
#include "VornTrevani/Pipeline/DocumentEngines.h"

#include "VornCharts/ChartViewCore.h"
#include "VornTrevani/Platform/BackgroundPool.h"

#include <VornCore/Analyses/DistributionChartData.h>
#include <VornCore/Analyses/DistributionReader.h>

#include <ChartSpec/Themes/ChartThemes.h>

#include <QCoreApplication>
#include <QThreadPool>
#include <QWidget>

#include <atomic>

namespace vorn {

using namespace chart;

namespace {


// An edit's completion, called once: with the answer, or with false when
// the last step holding it goes unanswered (a page or a worker that never
// replied, a controller that went).
class FinishOnce {
public:
    // An empty handler is allowed: resolve then does nothing.
    explicit FinishOnce(std::function<void(bool)> handler)
        : m_handler(std::move(handler))
    {
    }
    // A copy would answer a second time from its own destructor. Callbacks that need the same
    // completion share one object through a shared_ptr.
    FinishOnce(const FinishOnce&) = delete;
    FinishOnce& operator=(const FinishOnce&) = delete;
    // Runs when the last callback holding the object is gone. If the edit was already answered,
    // the handler is empty and this has no effect.
    ~FinishOnce() { resolve(false); }
    void resolve(bool committed)
    {
        // The handler is taken out before it is called, so a second resolve, even one made from
        // within the handler, finds nothing to call.
        if (auto handler = std::exchange(m_handler, nullptr))
            handler(committed);
    }

private:
    std::function<void(bool)> m_handler;
};

} // namespace

ExplorationEncodingController::ExplorationEncodingController(Document& document,
    std::shared_ptr<DataChart> exploration, charts::ChartViewCore& chartView, ExplorationChartOutlet& outlet,
    ExplorationChartCommit& commit, ExplorationChartLoading& loading, ExplorationShelfEditor& shelves, QObject* parent)
    : QObject(parent)
    , m_document(&document)
    , m_exploration(std::move(exploration))
    , m_chartView(&chartView)
    , m_outlet(outlet)
    , m_commit(commit)
    , m_loading(loading)
    , m_shelves(shelves)
{
    // Answers hold for the chart they were asked about.
    connect(&m_commit, &ExplorationChartCommit::chartPushed, this, [this] {
        // Questions still under way cannot be called back, so the counter marks them as outdated:
        // an answer asked for in generation 3 is ignored once the counter reads 4.
        m_acceptance.clear();
        m_acceptanceInFlight.clear();
        ++m_acceptanceGeneration;
    });
    connect(&m_loading, &ExplorationChartLoading::sourceColumnsChanged, this,
        &ExplorationEncodingController::resetChartDataCaches);
}

ExplorationEncodingController::~ExplorationEncodingController()
{
    // A worker may still be reading. The flag is shared, so the worker can look at it after this
    // controller is gone.
    if (m_readCancelled)
        *m_readCancelled = true;
}

// Null when the chart has no dataset, the document is gone, or the item with that id is not a data
// frame. Callers have to expect this.
std::shared_ptr<DataFrame> ExplorationEncodingController::sourceFrame() const
{
    const auto id = m_exploration->datasetFrameId();
    if (!id || !m_document)
        return nullptr;
    return std::dynamic_pointer_cast<DataFrame>(m_document->item(*id));
}

std::vector<ExplorationEncodingAttribute> ExplorationEncodingController::encodingAttributes() const
{
    const auto& live = m_commit.liveChart();
    // The qualified name picks the free function; without it the call would find this method.
    return live ? vorn::encodingAttributes(*live, m_exploration->aggregateState())
                : std::vector<ExplorationEncodingAttribute> {};
}

// Builds the question put to the page about one column and one mark. Without a live chart there is
// none. Facts not known here are left open rather than guessed.
std::optional<EncodingQuestion> ExplorationEncodingController::question(const std::string& column,
    const std::string& markId) const
{
    const auto& live = m_commit.liveChart();
    if (!live)
        return std::nullopt;
    const SourceColumnFacts columns = m_loading.sourceColumnFacts();
    auto typeOf = [&columns](const std::string& name) { return columns.typeOf(name); };
    // The source's value counts give the distinct counts, when they were
    // computed (a frame read straight, not a query over it).
    std::vector<ValueCountsColumnPtr> counts;
    // Each link may be missing, as the counts are computed separately from the frame. The list
    // then stays empty and the distinct counts count as unknown.
    if (const auto frame = sourceFrame(); frame && frame->state() && frame->state()->distributions->columns)
        counts = *frame->state()->distributions->columns;
    // A value count table has a row per distinct value, so a column holding a, b, a, c has 3. No
    // result means not counted, which differs from zero.
    auto distinctCountOf = [&counts](const std::string& name) -> std::optional<int64_t> {
        for (const ValueCountsColumnPtr& counted : counts)
            if (counted && counted->name() == name)
                return counted->nRows();
        return std::nullopt;
    };
    return encodingCapabilityQuery(
        *live, markId, column, typeOf, distinctCountOf, m_exploration->aggregateState().isActive());
}

bool ExplorationEncodingController::chartDataHoldsColumn(const std::string& column) const
{
    // Once there is a summary it settles the matter, also when it does not list the column.
    if (m_chartView && m_chartView->dataSummary())
        return m_chartView->dataSummary()->column(column) != nullptr;
    // Before the page reported its rows: the columns the chart's load reads.
    const auto& live = m_commit.liveChart();
    if (!live)
        return false;
    // Compares the columns' original names, since a request may refer to a column under another
    // name once the rows are aggregated.
    for (const RequestColumn& request :
        m_exploration->aggregateState().requestColumns(firstMarkAxisColumns(*live), live->referencedFields()))
        if (request.original == column)
            return true;
    return false;
}

void ExplorationEncodingController::beep() const
{
    if (m_document && m_document->services().beep)
        m_document->services().beep();
}

void ExplorationEncodingController::clearDropTarget()
{
    if (m_chartView)
        m_chartView->clearEncodingDropTarget();
}

// Binds to the chart's first mark that can be encoded, with no choice offered. A beep is the
// answer when there is no such mark or the channel does not take the column.
void ExplorationEncodingController::attachColumn(const std::string& column, EncodingChannel channel)
{
    const auto& live = m_commit.liveChart();
    const auto mark = live ? firstEncodableMark(*live) : std::nullopt;
    const auto asked = mark ? question(column, mark->markId) : std::nullopt;
    if (!asked || !m_chartView) {
        beep();
        return;
    }
    // The answer may arrive after this controller is gone. The lambda therefore holds a guarded
    // pointer and copies of the column and the mark.
    QPointer<ExplorationEncodingController> guard(this);
    m_chartView->encodingCapabilities(asked->query,
        [guard, column, channel, target = *mark](std::optional<EncodingCapabilities> answer) {
            if (!guard)
                return;
            // Asked before the page's answer is used, so a column can become the series even if
            // the page offers no colour for it or did not answer.
            if (channel == EncodingChannel::color && guard->colourSplitsIntoSeries(column, target.markId)) {
                guard->splitIntoSeries(column, {});
                return;
            }
            // No answer and no plan for the channel are treated alike.
            const auto plan = answer ? encodingPlan(*answer, channel) : std::nullopt;
            if (!plan) {
                guard->beep();
                return;
            }
            guard->applyPlan(*plan, column, target, tr("Encode Column"), {});
        });
}

void ExplorationEncodingController::offerEncodingChannels(const std::string& column, QWidget* anchor)
{
    const auto& live = m_commit.liveChart();
    const auto mark = live ? firstEncodableMark(*live) : std::nullopt;
    if (!mark) {
        beep();
        return;
    }
    const auto asked = question(column, mark->markId);
    if (!asked || !m_chartView) {
        clearDropTarget();
        return;
    }
    QPointer<ExplorationEncodingController> guard(this);
    // The widget may be closed while the page is thinking. The choice is then presented without an
    // anchor and with an empty rectangle.
    QPointer<QWidget> anchorGuard(anchor);
    m_chartView->encodingCapabilities(asked->query,
        [guard, anchorGuard, column, target = *mark](std::optional<EncodingCapabilities> answer) {
            if (!guard)
                return;
            if (!answer) {
                guard->clearDropTarget();
                return;
            }
            const QRect bounds = anchorGuard ? anchorGuard->rect() : QRect();
            guard->present(*answer, column, target, anchorGuard, bounds);
        });
}

void ExplorationEncodingController::hoverPlot(QPointF point)
{
    if (!m_chartView)
        return;
    // Each move gets its own number: if the answer to hover 7 comes after hover 8 began, it is
    // dropped and cannot bring back an old target.
    const uint64_t token = ++m_hoverToken;
    QPointer<ExplorationEncodingController> guard(this);
    m_chartView->setEncodingDropTarget(point.x(), point.y(), [guard, token](std::optional<EncodingDropTarget> target) {
        // An answer that comes after the pointer moved on or left is stale.
        if (guard && guard->m_hoverToken == token)
            guard->storeEncodingDropTarget(target);
    });
}

void ExplorationEncodingController::leavePlot()
{
    // Counting up here keeps the answer to the last hover from setting a target after the pointer
    // has left.
    ++m_hoverToken;
    m_activeTarget.reset();
    clearDropTarget();
}

void ExplorationEncodingController::storeEncodingDropTarget(const std::optional<EncodingDropTarget>& target)
{
    m_activeTarget = target;
}

// The result tells whether the drop had a target, not whether an encoding came of it; that is
// settled later. False leaves the drop to the caller.
bool ExplorationEncodingController::dropColumnOnChart(const std::string& column, QPointF point, QWidget* overlay)
{
    // Freezes the target at what was last shown: a hover answer still on its way can no longer
    // change it.
    ++m_hoverToken;
    if (!m_activeTarget) {
        clearDropTarget();
        return false;
    }
    // Copied, because the member may be reset before the page answers.
    const EncodingDropTarget target = *m_activeTarget;
    const auto asked = question(column, target.markId);
    if (!asked || !m_chartView) {
        clearDropTarget();
        return true;
    }
    QPointer<ExplorationEncodingController> guard(this);
    QPointer<QWidget> anchor(overlay);
    // A rectangle of one pixel at the drop point, so that a choice of channels opens where the
    // column was let go.
    const QRect at(point.toPoint(), QSize(1, 1));
    m_chartView->encodingCapabilities(asked->query,
        [guard, anchor, at, column, target](std::optional<EncodingCapabilities> answer) {
            if (!guard)
                return;
            if (!answer) {
                guard->clearDropTarget();
                return;
            }
            guard->present(*answer, column, target, anchor, at);
        });
    return true;
}

// Unlike a drop, this names the channel and mark and reports back. The completion is called once
// on all paths, also when the page never replies, because the callbacks share a FinishOnce.
void ExplorationEncodingController::encodeColumn(const std::string& column, EncodingChannel channel,
    const std::string& markId, const QString& actionName, Completion completion)
{
    auto finish = std::make_shared<FinishOnce>(std::move(completion));
    const auto asked = question(column, markId);
    if (!asked || !m_chartView) {
        finish->resolve(false);
        return;
    }
    // The question has already looked up the kind of the mark, so it is taken from there.
    const EncodingDropTarget target {markId, asked->query.markKind};
    QPointer<ExplorationEncodingController> guard(this);
    m_chartView->encodingCapabilities(asked->query,
        [guard, finish, column, channel, target, actionName](std::optional<EncodingCapabilities> answer) {
            const auto plan = answer ? encodingPlan(*answer, channel) : std::nullopt;
            if (!guard || !plan) {
                finish->resolve(false);
                return;
            }
            // The completion handed on is a wrapper that keeps finish alive; if a later step
            // discards it uncalled, the answer is still false.
            guard->applyPlan(*plan, column, target, actionName, [finish](bool committed) { finish->resolve(committed); });
        });
}

// Turns the page's answer into an action: a beep if nothing fits, the plan itself if there is one
// way, and a choice if there are several.
void ExplorationEncodingController::present(const EncodingCapabilities& capabilities, const std::string& column,
    const EncodingDropTarget& mark, QWidget* anchor, QRect anchorRect)
{
    std::vector<EncodingChannelOption> options = encodingOptions(capabilities);
    // Colour splits the marks into series even where the page says no mark
    // takes the column as a colour of its own (several values per bar).
    const bool hasColour = std::any_of(options.begin(), options.end(),
        [](const EncodingChannelOption& option) { return option.channel == EncodingChannel::color; });
    // Placed at the front, so colour is offered first. It can also be the sole entry: with no
    // options from the page the list grows from 0 to 1 and the split is applied without asking.
    if (!hasColour && colourSplitsIntoSeries(column, mark.markId))
        options.insert(options.begin(),
            EncodingChannelOption {EncodingChannel::color,
                EncodingPlan {EncodingChannel::color, EncodingScale::ordinalColor, true, std::nullopt}, std::nullopt});
    if (options.empty()) {
        beep();
        clearDropTarget();
        return;
    }
    if (options.size() == 1) {
        // The plan is dereferenced unchecked, so an option that stands alone has to carry one.
        applyPlan(*options.front().plan, column, mark, tr("Encode Column"), {});
        return;
    }
    // Whoever shows the choice answers through chooseChannel or channelChoiceClosed. The drop
    // target is left in place until then.
    emit channelChoiceRequested(EncodingChannelChoice {column, mark, std::move(options), anchor, anchorRect});
}

void ExplorationEncodingController::chooseChannel(const EncodingChannelChoice& choice, const EncodingPlan& plan)
{
    // Column and mark come from the choice itself, since the hover target may have changed while
    // it was open.
    applyPlan(plan, choice.column, choice.mark, tr("Encode Column"), {});
}

// Clears both the page's highlight and the target remembered here, so a later drop does not reuse
// it.
void ExplorationEncodingController::channelChoiceClosed()
{
    clearDropTarget();
    m_activeTarget.reset();
}

// The qualified call is the free function that holds the rule; this method supplies the question
// and the aggregation. No question means no split.
bool ExplorationEncodingController::colourSplitsIntoSeries(const std::string& column, const std::string& markId) const
{
    const auto asked = question(column, markId);
    return asked && vorn::colourSplitsIntoSeries(*asked, m_exploration->aggregateState());
}

void ExplorationEncodingController::splitIntoSeries(const std::string& column, Completion completion)
{
    // The split does not pass through commitBinding, which clears the target for other edits, so
    // it is done here.
    clearDropTarget();
    m_activeTarget.reset();
    // The series colours the marks and adds their legend (Change Series).
    m_shelves.setSeriesColumn(column, std::move(completion));
}

// Where the ways to an encoding meet. A colour that splits goes to the shelves, a column the page
// already has is bound by name, and another is read from the source first. Each early end clears
// the drop target and reports false.
void ExplorationEncodingController::applyPlan(const EncodingPlan& plan, const std::string& column,
    const EncodingDropTarget& mark, const QString& actionName, Completion completion)
{
    // A second category on bars, lines or areas is their series: the marks
    // split by it, each value in its colour.
    if (plan.channel == EncodingChannel::color && colourSplitsIntoSeries(column, mark.markId)) {
        splitIntoSeries(column, std::move(completion));
        return;
    }
    // The page has the values, so the name is enough and no read is needed.
    if (chartDataHoldsColumn(column)) {
        resolveBinding(EncodingBindingQuery::ofColumnName(mark.markKind, plan, column, std::nullopt), column,
            mark.markId, actionName, std::move(completion));
        return;
    }
    // Aggregated rows carry only the shelves' and groups' columns: another
    // column has no value per mark.
    if (m_exploration->aggregateState().isActive()) {
        // The completion is optional and calling an empty std::function would throw, hence the
        // test here and in the other early returns.
        beep();
        clearDropTarget();
        if (completion)
            completion(false);
        return;
    }
    const auto frame = sourceFrame();
    DocumentEngines* engines = m_document ? documentEngines(*m_document) : nullptr;
    // An empty list means that the source's columns are not known yet. It is passed on as no list,
    // not as a source without columns.
    const std::vector<std::string> available = m_loading.sourceColumnFacts().names();
    // Reads this one column under the chart's current filters, so the values match the rows being
    // shown. The aggregation is left blank because an active one has already returned above.
    const ChartQueryFlow flow = frame && frame->flowDataFrame()
        ? chartQueryFlow(frame->flowDataFrame(),
              available.empty() ? std::nullopt : std::optional<std::vector<std::string>>(available),
              m_exploration->filterState(), ExplorationAggregateState {}, {}, {column})
        : ChartQueryFlow {};
    if (!flow.flow || !engines || !engines->engine()) {
        clearDropTarget();
        if (completion)
            completion(false);
        return;
    }

    // The newest read wins: an older one is stopped and its edit told false.
    if (m_readCancelled)
        *m_readCancelled = true;
    // Two reads may overlap: when read 5 starts, read 4 is flagged to stop, and should it finish
    // all the same, its number no longer matches.
    const uint64_t token = ++m_readToken;
    // Each read has a flag of its own, so stopping the older one does not touch the newer.
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    m_readCancelled = cancelled;
    // Holds all that the read needs, so the worker does not have to reach into the controller or
    // the document.
    EncodingColumnReadInput input {engines->engine(), std::make_shared<const AnalysisFrame>(*flow.flow),
        engines->externalCredentials(), column};
    auto finish = std::make_shared<FinishOnce>(std::move(completion));
    QPointer<ExplorationEncodingController> guard(this);
    backgroundPool().start([guard, input, cancelled, token, finish, plan, mark, column, actionName] {
        auto values = readEncodingColumn(input, *cancelled);
        // Posted to the application object rather than to this controller, which may be gone by
        // now and must not be touched from the worker.
        QMetaObject::invokeMethod(
            qApp,
            [guard, token, finish, plan, mark, column, actionName, values = std::move(values)]() mutable {
                // The completion of an outdated read is told false here, and the newer read's flag
                // is left alone.
                if (!guard || guard->m_readToken != token) {
                    finish->resolve(false);
                    return;
                }
                // The read is over, so there is nothing left to cancel.
                guard->m_readCancelled.reset();
                if (!values) {
                    guard->clearDropTarget();
                    finish->resolve(false);
                    return;
                }
                // The values can be large, so they are moved into the query; the lambda is mutable
                // to allow it.
                guard->resolveBinding(
                    EncodingBindingQuery::ofColumn(mark.markKind, plan, std::move(*values), std::nullopt), column,
                    mark.markId, actionName, [finish](bool committed) { finish->resolve(committed); });
            },
            Qt::QueuedConnection);
    });
}

// Asks the page to turn the plan into a concrete binding. The query carries either the values read
// or just the column's name, and the categories are found accordingly.
void ExplorationEncodingController::resolveBinding(const EncodingBindingQuery& query, const std::string&,
    const std::string& markId, const QString& actionName, Completion completion)
{
    if (!m_chartView) {
        if (completion)
            completion(false);
        return;
    }
    // The categories the colours are dealt to: the values read for the
    // binding, else those of the rows the page holds (when it lists them all).
    std::vector<std::string> categories;
    // A column that is not categorical leaves the list empty. So does a summary with a partial
    // list, since colours dealt to some of the values would leave the others out.
    if (query.column && query.column->kind() == DataKind::categorical)
        categories = query.column->distinctStrings();
    else if (const auto& summary = m_chartView->dataSummary(); summary && query.columnName)
        if (const auto* held = summary->column(*query.columnName);
            held && held->kind == DataKind::categorical && held->listsAllCategories() && held->categories)
            categories = *held->categories;
    QPointer<ExplorationEncodingController> guard(this);
    auto finish = std::make_shared<FinishOnce>(std::move(completion));
    m_chartView->encodingBinding(query,
        [guard, finish, markId, actionName, categories](std::optional<ResolvedEncodingBinding> binding) {
            if (!guard) {
                finish->resolve(false);
                return;
            }
            // A missing binding is passed on as it is; commitBinding clears the target and reports
            // the failure.
            if (binding)
                binding = bindingWithCategoryDomain(std::move(*binding), categories);
            guard->commitBinding(binding, markId, actionName, [finish](bool committed) { finish->resolve(committed); });
        });
}

void ExplorationEncodingController::commitBinding(const std::optional<ResolvedEncodingBinding>& binding,
    const std::string& markId, const QString& actionName, Completion completion)
{
    // Comes before the checks, so the highlight disappears whether or not the edit succeeds.
    clearDropTarget();
    m_activeTarget.reset();
    // Fetched again rather than carried along from the question: the chart may have changed
    // meanwhile, and the encoding must go on top of its present state.
    const auto& live = m_commit.liveChart();
    if (!binding || !live) {
        if (completion)
            completion(false);
        return;
    }
    // The theme is applied to the binding first, so the encoding enters the chart with the theme's
    // look.
    const Chart encoded = chartApplyingEncoding(*live, markId, bindingApplyingTheme(*binding, m_outlet.theme()));
    // The commit draws the chart again with the rows it reads, the new
    // column among them.
    m_commit.commitLiveChartDirectly(encoded, actionName, completion);
}

// Taking an encoding away needs no question to the page, so it is committed directly.
void ExplorationEncodingController::removeEncoding(const std::string& markId, EncodingChannel channel,
    const QString& actionName)
{
    const auto& live = m_commit.liveChart();
    if (!live)
        return;
    m_commit.commitLiveChartDirectly(
        chartClearingEncoding(*live, markId, channel, m_outlet.theme()), actionName);
}

// Finds out ahead of time whether the chart would take a column, for attributeAcceptance to report
// without waiting.
void ExplorationEncodingController::prefetchAttributeAcceptance(const std::string& column)
{
    // A column that is known or already asked about is not asked about again, so repeated calls
    // during a drag cost one question.
    if (m_acceptance.count(column) || m_acceptanceInFlight.count(column))
        return;
    const auto& live = m_commit.liveChart();
    const auto mark = live ? firstEncodableMark(*live) : std::nullopt;
    if (!mark) {
        // With no mark to encode, no column can be taken. The answer holds until the chart changes
        // and the cache is cleared.
        m_acceptance[column] = false;
        return;
    }
    const auto asked = question(column, mark->markId);
    if (!asked || !m_chartView) {
        m_acceptance[column] = true; // the drop decides
        return;
    }
    // The marks' series takes it, whatever the page says of a colour.
    if (vorn::colourSplitsIntoSeries(*asked, m_exploration->aggregateState())) {
        m_acceptance[column] = true;
        return;
    }
    // Noted before the question goes out, so the callback finds the entry to remove even if the
    // answer comes at once.
    m_acceptanceInFlight.insert(column);
    QPointer<ExplorationEncodingController> guard(this);
    const uint64_t generation = m_acceptanceGeneration;
    m_chartView->encodingCapabilities(asked->query, [guard, generation, column](std::optional<EncodingCapabilities> answer) {
        // The caches were cleared since the question was asked. Storing this answer would put a
        // result for the old chart into the new cache.
        if (!guard || guard->m_acceptanceGeneration != generation)
            return;
        guard->m_acceptanceInFlight.erase(column);
        // A page that gives no answer counts as a refusal, as does one that offers no channel.
        guard->m_acceptance[column] = answer && !encodingOptions(*answer).empty();
    });
}

// Empty means not known yet, which callers must keep apart from a known refusal.
std::optional<bool> ExplorationEncodingController::attributeAcceptance(const std::string& column) const
{
    const auto found = m_acceptance.find(column);
    return found == m_acceptance.end() ? std::nullopt : std::optional<bool>(found->second);
}

// Runs when the source's columns change. Cached answers rest on the old columns, and so does a
// read under way, which is told to stop.
void ExplorationEncodingController::resetChartDataCaches()
{
    if (m_readCancelled)
        *m_readCancelled = true;
    m_acceptance.clear();
    m_acceptanceInFlight.clear();
    // Page answers still on their way belong to the old columns; the new number keeps them out of
    // the emptied cache.
    ++m_acceptanceGeneration;
}

} // namespace vorn
