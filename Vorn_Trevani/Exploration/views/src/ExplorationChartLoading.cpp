#include "VornTrevani/ExplorationViews/ExplorationChartLoading.h"

#include "ChartSpec/Themes/ChartTheme.h"
#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/FrameController.h"
#include "VornTrevani/Exploration/ChartDataLoad.h"
#include "VornTrevani/Exploration/ChartQueryFlow.h"
#include "VornTrevani/Exploration/ColumnReplacement.h"
#include "VornTrevani/Exploration/DatasetRelink.h"
#include "VornTrevani/Exploration/DynamicFrameContents.h"
#include "VornTrevani/Exploration/ExplorationChartCommit.h"
#include "VornTrevani/Exploration/ExplorationMark.h"
#include "VornTrevani/Exploration/SeriesColouring.h"
#include "VornTrevani/ExplorationViews/ExplorationChartOutlet.h"
#include "VornTrevani/Pipeline/DocumentEngines.h"
#include "VornTrevani/Platform/ObservableUndoManager.h"

#include "VornCharts/ChartViewCore.h"

#include <VornCore/Errors/VornError.h>

#include <QLoggingCategory>
#include <QTimer>

namespace vorn {

using namespace chart;

namespace {

Q_LOGGING_CATEGORY(explorationLoadLog, "vorn.exploration")

std::string frameNameOr(const QPointer<Document>& document, const Uuid& id)
{
    const auto frame = document ? std::dynamic_pointer_cast<DataFrame>(document->item(id)) : nullptr;
    return frame ? frame->name() : std::string();
}

} // namespace

ExplorationChartLoading::ExplorationChartLoading(ExplorationChartOutlet& outlet, ExplorationChartCommit& commit,
    std::shared_ptr<DataChart> exploration, Document& document, charts::ChartViewCore& chartView)
    : QObject(&outlet)
    , m_outlet(outlet)
    , m_commit(commit)
    , m_exploration(std::move(exploration))
    , m_document(&document)
    , m_chartView(&chartView)
{
    m_loader = new ChartDataLoader(nullptr, this);
    connect(m_loader, &ChartDataLoader::willLoad, this, [this] { setLoading(true); });
    connect(m_loader, &ChartDataLoader::didFinish, this, [this] {
        setLoading(m_loader->isLoading());
        if (m_reloadAfterEdit && !m_loader->isLoading()) {
            m_reloadAfterEdit = false;
            m_reloadQueued = false;
            // After the edit's commit has drawn.
            QTimer::singleShot(0, this, &ExplorationChartLoading::reloadLiveChart);
        }
    });
    connect(m_loader, &ChartDataLoader::didLoad, this, &ExplorationChartLoading::dataDidLoad);
    connect(m_loader, &ChartDataLoader::didPause, this,
        [this](qint64 rows, const ChartDataRequest&) { setNotice(ExplorationDataNotice::pointLimit(rows)); });
    connect(m_loader, &ChartDataLoader::didFail, this, [this](const ChartDataRequest& request, const QString& engineText) {
        qCDebug(explorationLoadLog) << "chart data load failed";
        setNotice(ExplorationDataNotice::loadFailure(
            engineText.isEmpty() ? std::nullopt : std::optional<QString>(engineText)));
        // After the notice: what the hook puts back brings its own.
        if (request.onFailure)
            request.onFailure(engineText);
    });

    observeSourceFrame();
    // The item's frame changed under the controller (a relink undone or
    // redone): the chart is loaded from the frame it reads now.
    m_observedDataset = m_exploration->datasetFrameId();
    connect(m_exploration.get(), &DataChart::chartChanged, this, [this] {
        if (m_exploration->datasetFrameId() == m_observedDataset)
            return;
        m_observedDataset = m_exploration->datasetFrameId();
        sourceFrameDidChange();
    });
    if (!m_exploration->unreadableStates().empty())
        setNotice(ExplorationDataNotice::unreadableChart());

    // A chart bound to a query reads its dynamic frame: it is drawn again
    // when that frame's content arrives or is dropped, and when the binding
    // changes (a query applied, removed, undone). The chart takes its new
    // binding after the document's list changed, so that is read a turn
    // later.
    m_lastBinding = boundDynamicFrame();
    connect(&DynamicFrameContents::of(document), &DynamicFrameContents::contentDidUpdate, this, [this](const Uuid& id) {
        if (m_exploration->dynamicFrameId() == id) {
            // This reload reads the binding as it is now: the turn after a
            // change of the binding has nothing more to load (the content
            // of a query just applied, or the drop of one just removed,
            // is announced before that turn).
            m_lastBinding = boundDynamicFrame();
            emit sourceColumnsChanged();
            reloadLiveChart();
        }
    });
    const auto followBinding = [this] {
        const std::optional<Uuid> binding = boundDynamicFrame();
        if (binding == m_lastBinding)
            return;
        m_lastBinding = binding;
        emit sourceColumnsChanged();
        reloadLiveChart();
    };
    // Followed as soon as the chart takes its binding too: a query removed
    // and put back within one turn (Remove, then Undo) would otherwise look
    // unchanged a turn later, and the Columns list would keep the dataset's
    // columns with nothing asking for the query's.
    connect(m_exploration.get(), &DataChart::chartChanged, this, followBinding);
    connect(&document, &Document::dynamicFramesChanged, this,
        [this, followBinding] { QTimer::singleShot(0, this, followBinding); });
}

ExplorationChartLoading::~ExplorationChartLoading()
{
    // The loader tells its pending edits false as it goes (they wrote
    // nothing, so nothing is undone); the views hear nothing more.
    blockSignals(true);
    delete m_loader;
    m_loader = nullptr;
}

void ExplorationChartLoading::observeSourceFrame()
{
    for (const QMetaObject::Connection& connection : std::exchange(m_frameConnections, {}))
        QObject::disconnect(connection);
    m_seenPreview = nullptr;
    const auto frame = sourceFrame();
    if (!frame || !frame->controller())
        return;
    m_frameConnections.push_back(connect(frame->controller(), &FrameController::stateChanged, &m_frameConnection,
        [this, weak = std::weak_ptr<DataFrame>(frame)](FrameChanges changes) {
            if (changes & FrameChange::schema)
                emit sourceColumnsChanged();
            // The frame's own rows changed (a step, a reloaded source); a
            // filter or query preview the frame view lays over them is not
            // the chart's data.
            const auto shown = weak.lock();
            const FrameStatePtr state = shown ? shown->state() : nullptr;
            if (!state || state->previewType != PreviewType::DataFrame
                || !(changes & (FrameChange::preview | FrameChange::shape | FrameChange::flow)))
                return;
            // Only a new preview is new rows (the same one announced again,
            // with its loading flags, is not).
            const void* preview = state->arrowPreview ? static_cast<const void*>(state->arrowPreview.get())
                                                      : static_cast<const void*>(state->preview.get());
            if (!preview || preview == m_seenPreview)
                return;
            const bool first = m_seenPreview == nullptr;
            m_seenPreview = preview;
            // The first preview seen is the one the chart was opened over.
            if (!first)
                sourceRowsDidChange();
        }));
    if (const FrameStatePtr state = frame->state(); state && state->previewType == PreviewType::DataFrame)
        m_seenPreview = state->arrowPreview ? static_cast<const void*>(state->arrowPreview.get())
                                            : static_cast<const void*>(state->preview.get());
}

void ExplorationChartLoading::sourceRowsDidChange()
{
    if (m_reloadQueued || boundDynamicFrame())
        return;
    m_reloadQueued = true;
    QTimer::singleShot(0, this, [this] {
        // An edit's load in flight reads the frame as it is now; reloading
        // over it would drop the edit. Its end loads the chart again.
        if (m_loader->isLoadingEdit()) {
            m_reloadAfterEdit = true;
            return;
        }
        m_reloadQueued = false;
        reloadLiveChart();
    });
}

void ExplorationChartLoading::relinkDataset(const Uuid& frameId, Completion completion)
{
    Document* document = m_document;
    const auto frame = document ? std::dynamic_pointer_cast<DataFrame>(document->item(frameId)) : nullptr;
    if (!frame) {
        if (completion)
            completion(false);
        return;
    }
    DataChart& exploration = *m_exploration;
    const std::optional<Uuid> previous = exploration.datasetFrameId();
    ObservableUndoManager* undo = document->observableUndoManager();
    // Noted first: the item's change is this controller's own, not one to
    // follow.
    m_observedDataset = frameId;
    const DatasetRelink relink = relinkChartDataset(exploration, frameId, undo);

    // The relink stands only with a chart its frame could be read for.
    QPointer<ExplorationChartLoading> guard(this);
    QPointer<Document> documentGuard(document);
    auto failed = std::make_shared<bool>(false);
    auto onFailure = [guard, exploration = m_exploration, documentGuard, previous, relink, frameId,
                         failed](const QString& engineText) {
        *failed = true;
        if (!relink.changed || exploration->datasetFrameId() != frameId)
            return; // the chart reads another frame since: that one stands
        if (guard)
            guard->m_observedDataset = previous;
        revertChartDatasetRelink(*exploration, previous, relink,
            documentGuard ? documentGuard->observableUndoManager() : nullptr);
        if (!guard)
            return;
        const QString message = tr("The chart couldn’t be connected to “%1”: its data couldn’t be read.")
                                    .arg(QString::fromStdString(frameNameOr(documentGuard, frameId)));
        emit guard->editRefused(engineText.isEmpty() ? message : message + QStringLiteral("\n\n") + engineText);
        // The frame it read before, with its notice, again.
        guard->sourceFrameDidChange();
    };
    auto finish = [failed, completion = std::move(completion)](bool) {
        if (completion)
            completion(!*failed);
    };
    sourceFrameDidChange(std::move(finish), std::move(onFailure));
}

void ExplorationChartLoading::sourceFrameDidChange(Completion completion, std::function<void(const QString&)> onFailure)
{
    setNotice(std::nullopt);
    // A load paused for the other frame is not this one's (its edit is told
    // false); every point of the old frame is no promise for the new one.
    m_loader->discardPausedRequest();
    m_exploration->setPlotsAllPoints(false);
    observeSourceFrame();
    emit sourceColumnsChanged();
    const auto& live = m_commit.liveChart();
    if (!live) {
        if (m_exploration->datasetFrameId() && !sourceFrame())
            setNotice(ExplorationDataNotice::missingDataset());
        if (completion)
            completion(true);
        return;
    }
    loadChart(*live, m_commit.itemStates(), ChartDataRequest::Purpose::rehydrate, {},
        std::move(completion), std::move(onFailure));
}

std::optional<Uuid> ExplorationChartLoading::boundDynamicFrame() const
{
    const auto& id = m_exploration->dynamicFrameId();
    Document* document = m_document;
    if (!id || !document)
        return std::nullopt;
    for (const DynamicFrameRecordPtr& frame : document->dynamicFrames())
        if (frame->id() == *id)
            return id;
    return std::nullopt;
}

std::shared_ptr<DataFrame> ExplorationChartLoading::sourceFrame() const
{
    const auto id = m_exploration->datasetFrameId();
    Document* document = m_document;
    if (!id || !document)
        return nullptr;
    return std::dynamic_pointer_cast<DataFrame>(document->item(*id));
}

std::vector<SchemaItem> ExplorationChartLoading::sourceColumns() const
{
    if (const auto bound = boundDynamicFrame()) {
        Document* document = m_document;
        const DynamicFrameContent* content = document ? DynamicFrameContents::of(*document).content(*bound) : nullptr;
        return content ? content->schema.columns : std::vector<SchemaItem>();
    }
    const auto frame = sourceFrame();
    if (!frame || !frame->state() || !frame->state()->schema)
        return {};
    return frame->state()->schema->columns;
}

namespace {

// What a chart bound to a query reads: the result's flow once its columns
// are known; nothing while they are computed (an update of the result loads
// again); why not, when computing it failed (an empty text when the engine
// gave none). A binding the document has no record of reads the dataset.
struct QueryResultSource {
    FlowDataFramePtr flow;
    bool computing = false;
    std::optional<QString> failure;
};

QueryResultSource queryResultSource(Document& document, const Uuid& bound)
{
    QueryResultSource source;
    DynamicFrameContents& contents = DynamicFrameContents::of(document);
    source.failure = contents.failure(bound);
    if (!source.failure && !contents.content(bound)) {
        contents.ensureContent(bound);
        source.failure = contents.failure(bound);
        if (!source.failure) {
            source.computing = true;
            return source;
        }
    }
    if (source.failure)
        return source;
    for (const DynamicFrameRecordPtr& record : document.dynamicFrames())
        if (record->id() == bound) {
            try {
                source.flow = dynamicFrameFlow(*record);
            } catch (const VornError& error) {
                source.failure = QString::fromStdString(error.message());
            }
        }
    return source;
}

// The fields the rows are read for. The series column is read with the
// rest: the chart is coloured by it once its rows are in (an aggregate
// groups by it anyway).
std::vector<std::string> requestedFields(const Chart& chart, const ExplorationAggregateState& aggregate)
{
    std::vector<std::string> fields = chart.referencedFields();
    if (aggregate.seriesColumn && !aggregate.seriesColumn->empty())
        fields.push_back(*aggregate.seriesColumn);
    return fields;
}

// The query's rows on the document's engine, with its credentials.
ChartDataLoadInput chartLoadInput(DocumentEngines& engines, const ChartQueryFlow& query,
    const std::vector<RequestColumn>& columns, bool plotsAllPoints, const ExplorationAggregateState& aggregate)
{
    ChartDataLoadInput input;
    input.engine = engines.engine();
    input.frame = std::make_shared<const AnalysisFrame>(*query.flow);
    input.credentials = engines.externalCredentials();
    input.columns = columns;
    input.isAggregated = query.isAggregated;
    input.plotsAllPoints = plotsAllPoints;
    if (aggregate.seriesColumn && !aggregate.seriesColumn->empty())
        input.seriesColumn = aggregate.seriesColumn;
    return input;
}

} // namespace

void ExplorationChartLoading::loadChart(const Chart& chart, const ExplorationChartStates& states,
    ChartDataRequest::Purpose purpose, const QString& actionName, Completion completion,
    std::function<void(const QString&)> onFailure)
{
    DataChart& exploration = *m_exploration;
    const ExplorationAggregateState& aggregate = states.aggregate;
    const Completion finish = [completion = std::move(completion)](bool committed) {
        if (completion)
            completion(committed);
    };
    // A load that cannot run says so on the chart; an edit is still
    // committed without rows (so that it can be undone), a reload draws the
    // chart as it is.
    auto withoutRows = [&](std::optional<ExplorationDataNotice> notice) {
        if (notice)
            setNotice(std::move(notice));
        if (purpose == ChartDataRequest::Purpose::commitEdit)
            m_commit.commitChart(chart, states, actionName, finish);
        else {
            m_outlet.showChart(chart);
            finish(false);
        }
    };

    Document* document = m_document;
    DocumentEngines* engines = document ? documentEngines(*document) : nullptr;
    FlowDataFramePtr sourceFlow;
    if (const auto bound = boundDynamicFrame(); bound && engines && engines->engine()) {
        QueryResultSource result = queryResultSource(*document, *bound);
        if (result.computing)
            return finish(false);
        if (result.failure)
            return withoutRows(ExplorationDataNotice::loadFailure(
                result.failure->isEmpty() ? std::nullopt : std::optional<QString>(*result.failure)));
        sourceFlow = std::move(result.flow);
    }
    const auto frame = sourceFlow ? nullptr : sourceFrame();
    if (!sourceFlow && frame)
        sourceFlow = frame->flowDataFrame();
    if (!sourceFlow || !engines || !engines->engine())
        return withoutRows(exploration.datasetFrameId() && !frame ? std::optional(ExplorationDataNotice::missingDataset())
                                                                  : std::nullopt);

    const ShelfColumns shelfColumns = firstMarkAxisColumns(chart);
    const std::vector<RequestColumn> columns = aggregate.requestColumns(shelfColumns, requestedFields(chart, aggregate));
    std::vector<std::string> lookups;
    for (const RequestColumn& column : columns)
        lookups.push_back(column.lookup);
    const std::vector<std::string> available = sourceColumnFacts().names();
    if (stoppedForMissingColumns(missingChartColumns(aggregate, shelfColumns, columns, available), chart, states,
            purpose, actionName, finish))
        return;
    const ChartQueryFlow query = chartQueryFlow(sourceFlow,
        available.empty() ? std::nullopt : std::optional<std::vector<std::string>>(available),
        states.filters, aggregate, shelfColumns, lookups);
    if (!query.flow) {
        setNotice(ExplorationDataNotice::loadFailure());
        if (onFailure)
            onFailure({});
        return finish(false);
    }

    ChartDataRequest request;
    request.chart = chart;
    request.purpose = purpose;
    request.states = states;
    request.actionName = actionName.toStdString();
    request.completion = std::make_shared<ChartEditCompletion>(finish);
    request.onFailure = std::move(onFailure);
    request.input = chartLoadInput(*engines, query, columns, exploration.plotsAllPoints(), aggregate);
    m_loader->load(std::move(request));
}

bool ExplorationChartLoading::stoppedForMissingColumns(const std::set<std::string>& missing, const Chart& chart,
    const ExplorationChartStates& states, ChartDataRequest::Purpose purpose, const QString& actionName,
    const Completion& finish)
{
    if (missing.empty()) {
        if (!m_missingColumns.empty()) {
            m_missingColumns.clear();
            emit missingColumnsChanged();
        }
        return false;
    }
    // Nothing is loaded, the notice names them. The first edit after which
    // another set is missing is committed without rows (so it can be
    // undone); one that leaves the same set is refused.
    const bool sameSet = missing == m_missingColumns;
    m_missingColumns = missing;
    setNotice(ExplorationDataNotice::missingColumns(sortedColumnNames(missing)));
    emit missingColumnsChanged();
    ObservableUndoManager* undo = ObservableUndoManager::forScope(m_exploration.get());
    const bool restoring = undo && (undo->isUndoing() || undo->isRedoing());
    if (purpose != ChartDataRequest::Purpose::commitEdit || sameSet || restoring)
        finish(false);
    else
        m_commit.commitChart(chart, states, actionName, finish);
    return true;
}

void ExplorationChartLoading::dataDidLoad(const ChartData& data, const ChartDataRequest& request)
{
    setNotice(std::nullopt);
    charts::ChartViewCore* view = m_chartView;
    if (!view) {
        request.resolve(false);
        return;
    }
    const ResolveChartQuery query = resolveChartQuery(
        request.chart, data.columns, request.states.aggregate, request.states.shelfLayout, std::nullopt);
    const uint64_t generation = m_commit.commitGeneration();
    QPointer<ExplorationChartLoading> guard(this);
    // The rows are copied once, into a block every later step shares: a
    // million points are megabytes, and each copy on the main thread is a
    // stall the user feels.
    auto shared = std::make_shared<const ChartData>(data);
    view->resolveChart(query, [guard, data = std::move(shared), request, generation, query](
                                  std::optional<ResolveChartResult> result) {
        if (!guard || !guard->m_chartView) {
            request.resolve(false);
            return;
        }
        ExplorationChartOutlet& outlet = guard->m_outlet;
        // The page's answer, else the chart with the loaded columns as it
        // is; the series colours its first mark with the legend that names
        // them, by the values of the rows loaded.
        const Chart answered = result && result->chart ? *result->chart : query.chart;
        const Chart resolved = chartApplyingSeriesColumn(answered, request.states.aggregate,
            request.states.shelfLayout, outlet.theme(), data->seriesValues);
        if (request.purpose != ChartDataRequest::Purpose::commitEdit) {
            // A reload of what is committed: drawn unless a commit or an
            // undo came in between.
            if (guard->m_commit.commitGeneration() == generation)
                outlet.showChart(resolved, *data);
            request.resolve(false);
            return;
        }
        const auto completion = request.completion;
        outlet.commitWithRows(resolved, request.states, QString::fromStdString(request.actionName), data,
            [completion](bool committed) {
            if (completion)
                completion->resolve(committed);
        });
    });
}

void ExplorationChartLoading::reloadLiveChart()
{
    if (const auto& live = m_commit.liveChart())
        loadChart(*live, m_commit.itemStates(), ChartDataRequest::Purpose::rehydrate, {}, {});
}

void ExplorationChartLoading::loadAllPoints()
{
    auto paused = m_loader->takePausedRequest();
    m_exploration->setPlotsAllPoints(true);
    setNotice(std::nullopt);
    if (!paused)
        return;
    paused->input.plotsAllPoints = true;
    m_loader->load(std::move(*paused));
}

void ExplorationChartLoading::cancelLoad()
{
    m_loader->cancel();
}

void ExplorationChartLoading::setNotice(std::optional<ExplorationDataNotice> notice)
{
    if (m_notice == notice)
        return;
    m_notice = std::move(notice);
    emit noticeChanged();
}

void ExplorationChartLoading::setLoading(bool loading)
{
    if (m_loading == loading)
        return;
    m_loading = loading;
    emit loadingChanged(loading);
}

} // namespace vorn
