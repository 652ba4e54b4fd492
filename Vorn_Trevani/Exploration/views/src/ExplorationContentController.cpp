#include "VornTrevani/ExplorationViews/ExplorationContentController.h"

#include "ChartSpec/Codec/JsonCodec.h"
#include "ChartPreviewQueue.h"

#include "VornTrevani/Assets/DocumentAssetStore.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/FrameController.h"
#include "VornTrevani/Exploration/AxisSwap.h"
#include "VornTrevani/Exploration/CategoryScroll.h"
#include "VornTrevani/Exploration/ChartElementIds.h"
#include "VornTrevani/Exploration/ElementInsertion.h"
#include "VornTrevani/Exploration/ChartItemClipboard.h"
#include "VornTrevani/Exploration/ChartQueryFlow.h"
#include "VornTrevani/Exploration/ColumnReplacement.h"
#include "VornTrevani/Exploration/DatasetRelink.h"
#include "VornTrevani/Exploration/DynamicFrameContents.h"
#include "VornTrevani/Exploration/ExplorationMark.h"
#include "VornTrevani/Exploration/InitialChart.h"
#include "VornTrevani/Exploration/PlotMargins.h"
#include "VornTrevani/Exploration/ShelfLayoutApplication.h"
#include "VornTrevani/Exploration/ShelfLayoutEdits.h"
#include "VornTrevani/Exploration/ShelfLayoutResolver.h"
#include "VornTrevani/Controls/KeyboardKey.h"
#include "VornTrevani/ExplorationViews/ExplorationInteractionGutterView.h"
#include "VornTrevani/Pipeline/DocumentCoreEngineManager.h"
#include "VornTrevani/Platform/ObservableUndoManager.h"
#include "VornTrevani/Assets/ImageAssets.h"
#include "VornTrevani/Platform/BackgroundPool.h"
#include "VornTrevani/Platform/MainThread.h"

#include "VornCharts/ChartViewCore.h"

#include <VornCore/Errors/VornError.h>

#include <algorithm>
#include <ChartSpec/Themes/ChartThemes.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QMimeDatabase>
#include <QPalette>
#include <QPushButton>
#include <QSettings>
#include <QThreadPool>
#include <QTimer>
#include <QUrl>

namespace vorn {

using namespace chart;

namespace {

Q_LOGGING_CATEGORY(explorationLog, "vorn.exploration")

std::optional<DataKind> kindOfType(const CastableType& type)
{
    if (type.isDate())
        return DataKind::temporal;
    if (type.isNumeric())
        return DataKind::numeric;
    return DataKind::categorical;
}

std::string frameNameOr(const QPointer<Document>& document, const Uuid& id)
{
    const auto frame = document ? std::dynamic_pointer_cast<DataFrame>(document->item(id)) : nullptr;
    return frame ? frame->name() : std::string();
}

// A file path whose name says it is a picture.
bool isImageFilePath(const QString& path)
{
    return QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension).name().startsWith(QLatin1String("image/"));
}

std::optional<QString> firstImageFile(const QMimeData& mime)
{
    for (const QUrl& url : mime.urls())
        if (url.isLocalFile() && isImageFilePath(url.toLocalFile()))
            return url.toLocalFile();
    return std::nullopt;
}

bool clipboardHoldsImage(const QMimeData& mime)
{
    return firstImageFile(mime) || mime.hasFormat(QStringLiteral("image/png")) || mime.hasFormat(QStringLiteral("image/tiff"));
}

ChartTheme explorationTheme()
{
    return ChartThemeRegistry::theme("");
}

} // namespace

ExplorationContentController::ExplorationContentController(Document& document, std::shared_ptr<DataChart> exploration,
    ChartViewCore& chartView, QObject* parent)
    : QObject(parent)
    , m_document(&document)
    , m_exploration(std::move(exploration))
    , m_chartView(&chartView)
{
    m_commit = new ExplorationChartCommit(*m_exploration, ObservableUndoManager::forScope(m_exploration.get()), this);
    m_previews = new ChartPreviewQueue(chartView, [this](const Chart& chart) { return chartForView(chart); }, this);
    m_loader = new ChartDataLoader(nullptr, this);

    auto facts = [this] {
        ShelfSourceFacts out;
        out.typeOf = [columns = sourceColumns()](const std::string& name) -> std::optional<CastableType> {
            for (const SchemaItem& item : columns)
                if (item.name == name)
                    return item.type;
            return std::nullopt;
        };
        out.distinctCountOf = [](const std::string&) -> std::optional<int64_t> { return std::nullopt; };
        if (const auto bound = boundDynamicFrame()) {
            // A query's result: its count came with its content.
            if (const DynamicFrameContent* content = m_document ? DynamicFrameContents::of(*m_document).content(*bound) : nullptr)
                out.rowCount.knownRowCount = content->rowCount;
        } else if (const auto frame = sourceFrame()) {
            if (frame->state() && frame->state()->shape)
                out.rowCount.knownRowCount = static_cast<int64_t>(frame->state()->shape->nRows);
            if (DocumentCoreEngineManager* engines = m_document ? coreEngineManager(*m_document) : nullptr;
                engines && frame->flowDataFrame()) {
                out.rowCount.engine = engines->engine();
                out.rowCount.frame = std::make_shared<const AnalysisFrame>(*frame->flowDataFrame());
                out.rowCount.credentials = engines->externalCredentials();
            }
        }
        return out;
    };
    QPointer<ChartViewCore> view = m_chartView;
    auto askPage = [view](const ResolveShelvesQuery& query, ShelfLayoutResolver::Answer answer) {
        if (!view) {
            answer(std::nullopt);
            return;
        }
        view->resolveShelves(query, [answer](std::optional<ResolvedLayout> layout) { answer(std::move(layout)); });
    };
    auto apply = [this](const ResolvedLayout& answer, const Chart& chart, const QString& actionName,
                     ShelfLayoutResolver::Completion completion) {
        applyResolution(answer, chart, actionName, std::move(completion));
    };
    m_resolver = new ShelfLayoutResolver(*m_exploration, facts, askPage, apply, nullptr, this);

    connect(m_commit, &ExplorationChartCommit::chartPushed, this, &ExplorationContentController::chartPushed);
    connect(m_commit, &ExplorationChartCommit::commitRefused, this, &ExplorationContentController::editRefused);
    connect(m_loader, &ChartDataLoader::willLoad, this, [this] { setLoading(true); });
    connect(m_loader, &ChartDataLoader::didFinish, this, [this] { setLoading(m_loader->isLoading()); });
    connect(m_loader, &ChartDataLoader::didLoad, this, &ExplorationContentController::dataDidLoad);
    connect(m_loader, &ChartDataLoader::didPause, this,
        [this](qint64 rows, const ChartDataRequest&) { setNotice(ExplorationDataNotice::pointLimit(rows)); });
    connect(m_loader, &ChartDataLoader::didFail, this, [this](const ChartDataRequest& request, const QString& engineText) {
        qCDebug(explorationLog) << "chart data load failed";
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
    m_committedFilter = m_exploration->filterState();
    wireInteractionEvents();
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

void ExplorationContentController::observeSourceFrame()
{
    for (const QMetaObject::Connection& connection : std::exchange(m_frameConnections, {}))
        QObject::disconnect(connection);
    if (const auto frame = sourceFrame(); frame && frame->controller()) {
        m_frameConnections.push_back(connect(frame->controller(), &FrameController::stateChanged, &m_frameConnection,
            [this](FrameChanges changes) {
                if (changes & FrameChange::schema)
                    emit sourceColumnsChanged();
            }));
    }
}

void ExplorationContentController::relinkDataset(const Uuid& frameId, Completion completion)
{
    const auto frame = m_document ? std::dynamic_pointer_cast<DataFrame>(m_document->item(frameId)) : nullptr;
    if (!frame) {
        if (completion)
            completion(false);
        return;
    }
    const std::optional<Uuid> previous = m_exploration->datasetFrameId();
    ObservableUndoManager* undo = m_document->observableUndoManager();
    // Noted first: the item's change is this controller's own, not one to
    // follow.
    m_observedDataset = frameId;
    const DatasetRelink relink = relinkChartDataset(*m_exploration, frameId, undo);

    // The relink stands only with a chart its frame could be read for.
    QPointer<ExplorationContentController> guard(this);
    auto failed = std::make_shared<bool>(false);
    auto onFailure = [guard, exploration = m_exploration, document = m_document, previous, relink, frameId, failed](
                         const QString& engineText) {
        *failed = true;
        if (!relink.changed || exploration->datasetFrameId() != frameId)
            return; // the chart reads another frame since: that one stands
        if (guard)
            guard->m_observedDataset = previous;
        revertChartDatasetRelink(*exploration, previous, relink, document ? document->observableUndoManager() : nullptr);
        if (!guard)
            return;
        const QString message = tr("The chart couldn’t be connected to “%1”: its data couldn’t be read.")
                                    .arg(QString::fromStdString(frameNameOr(document, frameId)));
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

void ExplorationContentController::sourceFrameDidChange(Completion completion,
    std::function<void(const QString&)> onFailure)
{
    setNotice(std::nullopt);
    // A load paused for the other frame is not this one's (its edit is told
    // false); every point of the old frame is no promise for the new one.
    m_loader->discardPausedRequest();
    m_plotsAllPoints = false;
    observeSourceFrame();
    emit sourceColumnsChanged();
    const auto& live = m_commit->liveChart();
    if (!live) {
        if (m_exploration->datasetFrameId() && !sourceFrame())
            setNotice(ExplorationDataNotice::missingDataset());
        if (completion)
            completion(true);
        return;
    }
    loadChart(*live, m_exploration->aggregateState(), ChartDataRequest::Purpose::rehydrate, {}, std::move(completion),
        std::move(onFailure));
}

std::optional<Uuid> ExplorationContentController::boundDynamicFrame() const
{
    const auto& id = m_exploration->dynamicFrameId();
    if (!id || !m_document)
        return std::nullopt;
    for (const DynamicFrameRecordPtr& frame : m_document->dynamicFrames())
        if (frame->id() == *id)
            return id;
    return std::nullopt;
}

ExplorationContentController::~ExplorationContentController()
{
    // The loader and the resolver tell their pending edits false as they go
    // (which puts their shelves back on the item); the views hear nothing
    // more from a controller that is going.
    blockSignals(true);
    delete m_resolver;
    m_resolver = nullptr;
    delete m_loader;
    m_loader = nullptr;
}

std::shared_ptr<DataFrame> ExplorationContentController::sourceFrame() const
{
    const auto id = m_exploration->datasetFrameId();
    if (!id || !m_document)
        return nullptr;
    return std::dynamic_pointer_cast<DataFrame>(m_document->item(*id));
}

std::vector<SchemaItem> ExplorationContentController::sourceColumns() const
{
    if (const auto bound = boundDynamicFrame()) {
        const DynamicFrameContent* content = m_document ? DynamicFrameContents::of(*m_document).content(*bound) : nullptr;
        return content ? content->schema.columns : std::vector<SchemaItem>();
    }
    const auto frame = sourceFrame();
    if (!frame || !frame->state() || !frame->state()->schema)
        return {};
    return frame->state()->schema->columns;
}

std::optional<DataKind> ExplorationContentController::kindOf(const std::string& column) const
{
    for (const SchemaItem& item : sourceColumns())
        if (item.name == column)
            return kindOfType(item.type);
    return std::nullopt;
}

std::optional<std::string> ExplorationContentController::boundColumn(ExplorationShelfKey shelf) const
{
    const auto binding = m_exploration->shelfLayout().binding(shelf);
    return binding ? std::optional<std::string>(binding->column) : std::nullopt;
}

void ExplorationContentController::bindColumn(ExplorationShelfKey shelf, std::optional<std::string> column,
    std::optional<QString> actionName, Completion completion)
{
    if (column && column->empty())
        column.reset();
    hydrateShelfLayoutIfNeeded();
    const auto& live = m_commit->liveChart();
    const ShelfLayout previous = m_exploration->shelfLayout();
    const ShelfLayout edited = layoutBindingColumn(previous, shelf, column);
    m_exploration->setShelfLayout(edited);
    emit shelvesChanged();
    const QString name = actionName.value_or(column ? tr("Bind Column") : tr("Clear Column"));

    // The layout stands only with its chart: put it back unless another edit
    // changed it since.
    // Also when the tab closed meanwhile: the item keeps no shelf its chart
    // lacks.
    QPointer<ExplorationContentController> guard(this);
    auto finish = [guard, exploration = m_exploration, edited, previous, completion = std::move(completion)](
                      bool committed) {
        if (!committed && exploration->shelfLayout() == edited) {
            exploration->setShelfLayout(previous);
            if (guard)
                emit guard->shelvesChanged();
        }
        if (completion)
            completion(committed);
    };
    if (live) {
        resolve(*live, name, std::move(finish));
        return;
    }
    if (column) {
        if (auto initial = makeInitialChart(shelf, *column, kindOf(*column), m_chartType, explorationTheme(),
                m_exploration->name())) {
            resolve(*initial, name, std::move(finish));
            return;
        }
    }
    // No chart to start (a column the source does not know): the shelf
    // would name what nothing draws, so it is put back.
    finish(false);
}

void ExplorationContentController::hydrateShelfLayoutIfNeeded()
{
    const auto& live = m_commit->liveChart();
    if (m_didHydrate || !live)
        return;
    m_didHydrate = true;
    if (const auto hydrated = hydratedShelfLayout(m_exploration->shelfLayout(), *live)) {
        m_exploration->setShelfLayout(*hydrated);
        m_commit->adoptShelfLayout();
    }
}

void ExplorationContentController::swapAxes()
{
    const auto& live = m_commit->liveChart();
    if (!live)
        return;
    hydrateShelfLayoutIfNeeded();
    const ShelfLayout previousLayout = m_exploration->shelfLayout();
    const ExplorationAggregateState previousAggregate = m_exploration->aggregateState();
    m_exploration->setShelfLayout(swappingShelfLayoutAxes(previousLayout));
    m_exploration->setAggregateState(swappingAggregateAxes(previousAggregate));
    // The swapped states stand only with the swapped chart.
    if (!m_commit->commitLiveChartDirectly(swappingChartAxes(*live), tr("Swap Axes"))) {
        m_exploration->setShelfLayout(previousLayout);
        m_exploration->setAggregateState(previousAggregate);
        emit shelvesChanged();
    }
}

void ExplorationContentController::zoomToFit()
{
    const auto& live = m_commit->liveChart();
    if (!live)
        return;
    if (const auto fitted = zoomingToFit(*live))
        m_commit->commitLiveChartDirectly(*fitted, tr("Zoom to Fit"));
    else
        reloadLiveChart();
}

std::optional<SortMenuDescriptor> ExplorationContentController::sortMenu() const
{
    const auto& live = m_commit->liveChart();
    return live ? sortMenuDescriptor(*live, m_exploration->aggregateState()) : std::nullopt;
}

void ExplorationContentController::setAxisSort(const std::string& axisId, const std::optional<AxisSort>& sort)
{
    const auto& live = m_commit->liveChart();
    if (!live)
        return;
    if (const auto sorted = chartWithAxisSort(*live, axisId, sort))
        m_commit->commitLiveChartDirectly(*sorted, tr("Sort"));
}

bool ExplorationContentController::scrollCategoryWindow(double delta)
{
    const auto& live = m_commit->liveChart();
    if (!live || !m_chartView)
        return false;
    // The page counts the categories of the rows it drew.
    const auto& summary = m_chartView->dataSummary();
    auto categoryCount = [&summary](const std::string& column) -> std::optional<int64_t> {
        const auto* found = summary ? summary->column(column) : nullptr;
        if (!found || found->kind != DataKind::categorical)
            return std::nullopt;
        return found->categoryCount;
    };
    const CategoryScroll scroll = scrollingCategoryWindow(*live, categoryCount, m_scrollAccumulator, delta);
    if (scroll.chart && m_commit->replaceLiveChartWithoutUndo(*scroll.chart))
        showChart(*scroll.chart); // the page keeps the rows it has
    return scroll.used;
}

bool ExplorationContentController::isBIModeEnabled() const
{
    return m_exploration->shelfLayout().isBIModeEnabled;
}

void ExplorationContentController::setBIModeEnabled(bool enabled)
{
    hydrateShelfLayoutIfNeeded();
    const ShelfLayout previous = m_exploration->shelfLayout();
    if (previous.isBIModeEnabled == enabled)
        return;
    ShelfLayout edited = previous;
    edited.isBIModeEnabled = enabled;
    m_exploration->setShelfLayout(edited);
    const auto& live = m_commit->liveChart();
    if (!live) {
        // Nothing drawn yet: the next chart is resolved under the new mode.
        ExplorationAggregateState state = m_exploration->aggregateState();
        state.isBIModeEnabled = enabled;
        m_exploration->setAggregateState(state);
        emit shelvesChanged();
        return;
    }
    resolve(*live, tr("Toggle BI Mode"), [exploration = m_exploration, edited, previous](bool committed) {
        if (!committed && exploration->shelfLayout() == edited)
            exploration->setShelfLayout(previous);
    });
}

void ExplorationContentController::changeChartType(ExplorationChartType type, std::optional<QString> actionName,
    Completion completion)
{
    if (m_chartType == type) {
        if (completion)
            completion(false);
        return;
    }
    const ExplorationChartType previous = m_chartType;
    m_chartType = type;
    emit chartTypeChanged(type);
    const auto& live = m_commit->liveChart();
    if (!live) {
        if (completion)
            completion(false);
        return;
    }
    QPointer<ExplorationContentController> guard(this);
    resolve(*live, actionName.value_or(tr("Change Chart Type")),
        [guard, type, previous, completion = std::move(completion)](bool committed) {
            // The type stands only with a chart drawn in it.
            if (!committed && guard && guard->m_chartType == type) {
                guard->m_chartType = previous;
                emit guard->chartTypeChanged(previous);
            }
            if (completion)
                completion(committed);
        });
}

void ExplorationContentController::resolveChart(const Chart& chart, const QString& actionName, Completion completion)
{
    resolve(chart, actionName, std::move(completion));
}

ChartViewCore* ExplorationContentController::chartView() const noexcept
{
    return m_chartView;
}

bool ExplorationContentController::commitChartKeepingRows(const Chart& chart, const QString& actionName)
{
    m_pushKeepsRows = true;
    const bool committed = m_commit->commitLiveChartDirectly(chart, actionName);
    m_pushKeepsRows = false;
    return committed;
}

void ExplorationContentController::resolve(const Chart& chart, const QString& actionName, Completion completion)
{
    setNotice(std::nullopt);
    m_resolver->resolveChart(chart, actionName, completion);
}

void ExplorationContentController::applyResolution(const ResolvedLayout& answer, const Chart& chart,
    const QString& actionName, Completion completion)
{
    const AppliedShelfLayout applied = applyResolvedLayout(answer, m_exploration->shelfLayout(),
        m_exploration->aggregateState(), chart, m_chartType, [this](const std::string& c) { return kindOf(c); },
        explorationTheme());
    loadChart(applied.chart, applied.aggregateState, ChartDataRequest::Purpose::commitEdit, actionName,
        std::move(completion));
}

void ExplorationContentController::loadChart(const Chart& chart, const ExplorationAggregateState& aggregate,
    ChartDataRequest::Purpose purpose, const QString& actionName, Completion completion,
    std::function<void(const QString&)> onFailure)
{
    // The aggregate state is the chart's: it goes on the item for the commit
    // and comes back off it when the edit is not committed.
    const ExplorationAggregateState previous = m_exploration->aggregateState();
    if (purpose == ChartDataRequest::Purpose::commitEdit && !(previous == aggregate))
        m_exploration->setAggregateState(aggregate);
    auto finish = [exploration = m_exploration, aggregate, previous, purpose, completion = std::move(completion)](
                      bool committed) {
        if (!committed && purpose == ChartDataRequest::Purpose::commitEdit && exploration->aggregateState() == aggregate
            && !(previous == aggregate))
            exploration->setAggregateState(previous);
        if (completion)
            completion(committed);
    };

    DocumentCoreEngineManager* engines = m_document ? coreEngineManager(*m_document) : nullptr;
    // A chart bound to a query reads the query's result once its columns
    // are known; a failed computation says why there is nothing to draw.
    FlowDataFramePtr sourceFlow;
    if (const auto bound = boundDynamicFrame(); bound && engines && engines->engine()) {
        DynamicFrameContents& contents = DynamicFrameContents::of(*m_document);
        std::optional<QString> failure = contents.failure(*bound);
        if (!failure && !contents.content(*bound)) {
            contents.ensureContent(*bound);
            if (!contents.failure(*bound)) {
                finish(false);
                return;
            }
            failure = contents.failure(*bound);
        }
        if (!failure) {
            for (const DynamicFrameRecordPtr& record : m_document->dynamicFrames())
                if (record->id() == *bound) {
                    try {
                        sourceFlow = dynamicFrameFlow(*record);
                    } catch (const VornError& error) {
                        failure = QString::fromStdString(error.message());
                    }
                }
        }
        if (failure) {
            setNotice(ExplorationDataNotice::loadFailure(
                failure->isEmpty() ? std::nullopt : std::optional<QString>(*failure)));
            if (purpose == ChartDataRequest::Purpose::commitEdit)
                m_commit->commitLiveChartDirectly(chart, actionName, finish);
            else {
                showChart(chart);
                finish(false);
            }
            return;
        }
    }
    const auto frame = sourceFlow ? nullptr : sourceFrame();
    if (!sourceFlow && frame)
        sourceFlow = frame->flowDataFrame();
    if (!sourceFlow || !engines || !engines->engine()) {
        if (m_exploration->datasetFrameId() && !frame)
            setNotice(ExplorationDataNotice::missingDataset());
        if (purpose == ChartDataRequest::Purpose::commitEdit)
            m_commit->commitLiveChartDirectly(chart, actionName, finish);
        else {
            showChart(chart);
            finish(false);
        }
        return;
    }

    const ShelfColumns shelfColumns = firstMarkAxisColumns(chart);
    const std::vector<RequestColumn> columns = aggregate.requestColumns(shelfColumns, chart.referencedFields());
    std::vector<std::string> lookups;
    for (const RequestColumn& column : columns)
        lookups.push_back(column.lookup);
    std::vector<std::string> available;
    for (const SchemaItem& item : sourceColumns())
        available.push_back(item.name);

    // Columns the source lost: nothing is loaded, the notice names them. The
    // first edit after which another set is missing is committed without
    // rows (so it can be undone); one that leaves the same set is refused.
    const std::set<std::string> missing = missingChartColumns(aggregate, shelfColumns, columns, available);
    if (!missing.empty()) {
        const bool sameSet = missing == m_missingColumns;
        m_missingColumns = missing;
        setNotice(ExplorationDataNotice::missingColumns(sortedColumnNames(missing)));
        emit shelvesChanged();
        ObservableUndoManager* undo = ObservableUndoManager::forScope(m_exploration.get());
        const bool restoring = undo && (undo->isUndoing() || undo->isRedoing());
        if (purpose != ChartDataRequest::Purpose::commitEdit)
            finish(false);
        else if (sameSet || restoring)
            finish(false);
        else
            m_commit->commitLiveChartDirectly(chart, actionName, finish);
        return;
    }
    if (!m_missingColumns.empty()) {
        m_missingColumns.clear();
        emit shelvesChanged();
    }
    const ChartQueryFlow query = chartQueryFlow(sourceFlow,
        available.empty() ? std::nullopt : std::optional<std::vector<std::string>>(available),
        m_exploration->filterState(), aggregate, shelfColumns, lookups);
    if (!query.flow) {
        setNotice(ExplorationDataNotice::loadFailure());
        if (onFailure)
            onFailure({});
        finish(false);
        return;
    }

    ChartDataRequest request;
    request.chart = chart;
    request.purpose = purpose;
    request.actionName = actionName.toStdString();
    request.completion = std::make_shared<ChartEditCompletion>(std::move(finish));
    request.onFailure = std::move(onFailure);
    request.input.engine = engines->engine();
    request.input.frame = std::make_shared<const AnalysisFrame>(*query.flow);
    request.input.credentials = engines->externalCredentials();
    request.input.columns = columns;
    request.input.isAggregated = query.isAggregated;
    request.input.plotsAllPoints = m_plotsAllPoints;
    m_loader->load(std::move(request));
}

void ExplorationContentController::dataDidLoad(const ChartData& data, const ChartDataRequest& request)
{
    setNotice(std::nullopt);
    if (!m_chartView) {
        request.resolve(false);
        return;
    }
    const ResolveChartQuery query = resolveChartQuery(request.chart, data.columns, m_exploration->aggregateState(),
        m_exploration->shelfLayout(), std::nullopt);
    const uint64_t generation = m_commit->commitGeneration();
    QPointer<ExplorationContentController> guard(this);
    // The rows are copied once, into a block every later step shares: a
    // million points are megabytes, and each copy on the main thread is a
    // stall the user feels.
    auto shared = std::make_shared<const ChartData>(data);
    m_chartView->resolveChart(query, [guard, data = std::move(shared), request, generation, query](
                                         std::optional<ResolveChartResult> result) {
        if (!guard || !guard->m_chartView) {
            request.resolve(false);
            return;
        }
        // The page's answer, else the chart with the loaded columns as it is.
        const Chart resolved = result && result->chart ? *result->chart : query.chart;
        if (request.purpose != ChartDataRequest::Purpose::commitEdit) {
            // A reload of what is committed: drawn unless a commit or an
            // undo came in between.
            if (guard->m_commit->commitGeneration() == generation)
                guard->showChart(resolved, *data);
            request.resolve(false);
            return;
        }
        guard->m_pendingData = data;
        const auto completion = request.completion;
        guard->m_commit->commitLiveChartDirectly(resolved, QString::fromStdString(request.actionName),
            [completion](bool committed) {
                if (completion)
                    completion->resolve(committed);
            });
        guard->m_pendingData.reset();
    });
}

void ExplorationContentController::chartPushed(const Chart& chart)
{
    // A preview still waiting would be drawn over what was just committed.
    m_previews->drop();
    m_scrollAccumulator = 0;
    m_committedFilter = m_exploration->filterState();
    emit shelvesChanged();
    emit liveChartChanged();
    if (!m_chartView)
        return;
    // A part alone reaches the page only when the page holds the last chart
    // it was sent: a whole chart still waiting or on its way would be drawn
    // over it, without the change.
    const bool pageIsCurrent =
        m_chartView->isPageReady() && !m_chartView->pendingSpec() && !m_chartView->isDispatchInFlight();
    const auto inserted = std::exchange(m_pushInsertedItem, std::nullopt);
    if (pageIsCurrent && m_pushKeepsRows && m_pushPatch) {
        // The page already shows the value (a drag's previews), or one
        // property changed: the patch reaches the page, and the chart is
        // recorded as applied without a new mount.
        m_chartView->applyPatches({*m_pushPatch});
        m_chartView->noteAppliedSpec(chartForView(chart));
        return;
    }
    if (pageIsCurrent && inserted) {
        // Only the new item goes to the page, which keeps everything else.
        m_chartView->addItem(*inserted);
        m_chartView->noteAppliedSpec(chartForView(chart));
        return;
    }
    if (m_pushKeepsRows) {
        showChart(chart, std::exchange(m_pushAnimation, std::nullopt)); // the page keeps the rows it has
        return;
    }
    if (m_pendingData) {
        showChart(chart, *m_pendingData);
        return;
    }
    // An undo or redo put an earlier chart back: its rows are loaded again.
    loadChart(chart, m_commit->appliedAggregate(), ChartDataRequest::Purpose::fillTable, {}, {});
}

void ExplorationContentController::replaceShelfColumn(const std::string& oldName, const std::string& newName)
{
    hydrateShelfLayoutIfNeeded();
    const ShelfLayout previousLayout = m_exploration->shelfLayout();
    const ExplorationFilterState previousFilters = m_exploration->filterState();
    const auto& live = m_commit->liveChart();
    const ColumnReplacement replaced = replacingColumn(previousLayout, previousFilters, live, oldName, newName);
    if (!replaced.changed || !live)
        return;
    m_exploration->setShelfLayout(replaced.layout);
    if (replaced.filters != previousFilters)
        m_exploration->setFilterState(replaced.filters);
    emit shelvesChanged();
    // The replacement stands only with its chart.
    QPointer<ExplorationContentController> guard(this);
    resolve(*replaced.chart, tr("Replace Column"),
        [guard, exploration = m_exploration, replaced, previousLayout, previousFilters](bool committed) {
            if (committed)
                return;
            if (exploration->shelfLayout() == replaced.layout)
                exploration->setShelfLayout(previousLayout);
            if (exploration->filterState() == replaced.filters && replaced.filters != previousFilters)
                exploration->setFilterState(previousFilters);
            if (guard)
                emit guard->shelvesChanged();
        });
}

std::vector<FilterShelfEntry> ExplorationContentController::filterShelfEntries() const
{
    return vorn::filterShelfEntries(m_exploration->filterState());
}

void ExplorationContentController::addFilterColumn(const std::optional<std::string>& column)
{
    const ExplorationFilterState edited = addingFilterColumn(m_exploration->filterState(), column);
    if (edited == m_exploration->filterState())
        return; // a column already there changes nothing
    m_exploration->setFilterState(edited);
    applyFilterState();
}

void ExplorationContentController::removeFilter(const std::string& column)
{
    const ExplorationFilterState edited = removingFilterColumn(m_exploration->filterState(), column);
    if (edited == m_exploration->filterState())
        return;
    m_exploration->setFilterState(edited);
    applyFilterState();
}

void ExplorationContentController::applyFilterState()
{
    emit shelvesChanged();
    const auto& live = m_commit->liveChart();
    if (!live)
        return;
    // The filter stands only with a chart drawn under it.
    const ExplorationFilterState edited = m_exploration->filterState();
    const ExplorationFilterState previous = m_committedFilter.value_or(ExplorationFilterState::empty());
    QPointer<ExplorationContentController> guard(this);
    loadChart(*live, m_exploration->aggregateState(), ChartDataRequest::Purpose::commitEdit, tr("Update Filter"),
        [guard, exploration = m_exploration, edited, previous](bool committed) {
            if (committed) {
                if (guard)
                    guard->m_committedFilter = edited;
                return;
            }
            if (exploration->filterState() == edited && !(edited == previous)) {
                exploration->setFilterState(previous);
                if (guard)
                    emit guard->shelvesChanged();
            }
        });
}

void ExplorationContentController::reloadLiveChart()
{
    if (const auto& live = m_commit->liveChart())
        loadChart(*live, m_exploration->aggregateState(), ChartDataRequest::Purpose::rehydrate, {}, {});
}

void ExplorationContentController::loadAllPoints()
{
    auto paused = m_loader->takePausedRequest();
    m_plotsAllPoints = true;
    setNotice(std::nullopt);
    if (!paused)
        return;
    paused->input.plotsAllPoints = true;
    m_loader->load(std::move(*paused));
}

void ExplorationContentController::commitElementEdit(const std::optional<ChartElementEdit>& edit)
{
    if (!edit)
        return;
    if (edit->clearsPageSelection && m_chartView)
        m_chartView->deselect();
    const bool committed = commitChartKeepingRows(edit->chart, edit->actionName);
    if (committed && edit->selectsOnPage && m_chartView)
        m_chartView->selectItem(QString::fromStdString(*edit->selectsOnPage));
}

void ExplorationContentController::setElementVisible(const std::string& id, bool visible)
{
    if (const auto& live = m_commit->liveChart())
        commitElementEdit(settingElementVisible(*live, id, visible, explorationTheme()));
}

void ExplorationContentController::reorderElements(const std::vector<std::string>& frontFirst, const QString& actionName)
{
    if (const auto& live = m_commit->liveChart())
        commitElementEdit(reorderingItems(*live, frontFirst, actionName));
}

void ExplorationContentController::moveElementInStack(const std::string& id, int step, const QString& actionName)
{
    if (const auto& live = m_commit->liveChart())
        commitElementEdit(movingElementInStack(*live, id, step, actionName));
}

void ExplorationContentController::deleteElement(const std::string& id)
{
    if (const auto& live = m_commit->liveChart())
        commitElementEdit(deletingElement(*live, id));
}

void ExplorationContentController::duplicateElement(const std::string& id)
{
    if (const auto& live = m_commit->liveChart())
        commitElementEdit(duplicatingElement(*live, id));
}

void ExplorationContentController::nudgeElement(const std::string& id, double dx, double dy)
{
    if (const auto& live = m_commit->liveChart())
        commitElementEdit(nudgingElement(*live, id, dx, dy));
}

void ExplorationContentController::renameElement(const std::string& id, const QString& text)
{
    if (const auto& live = m_commit->liveChart())
        commitElementEdit(renamingElement(*live, id, text));
}

void ExplorationContentController::copyElement(const std::string& id)
{
    const auto& live = m_commit->liveChart();
    DocumentAssetStore* assets = m_document ? assetStore(*m_document) : nullptr;
    const auto payload = live ? payloadForCopy(*live, id,
                                    [assets](const std::string& assetId) {
                                        return assets ? assets->asset(assetId) : std::nullopt;
                                    })
                              : std::nullopt;
    if (!payload)
        return;
    QByteArray data;
    try {
        data = payload->encoded();
    } catch (const std::exception&) {
        return; // the clipboard keeps what it holds
    }
    auto* mime = new QMimeData;
    mime->setData(chartItemMimeType, data);
    QGuiApplication::clipboard()->setMimeData(mime);
}

bool ExplorationContentController::canPasteElement() const
{
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    if (mime && !mime->hasFormat(chartItemMimeType) && m_commit->liveChart())
        return clipboardHoldsImage(*mime);
    return mime && mime->hasFormat(chartItemMimeType);
}

void ExplorationContentController::pasteElement()
{
    const auto& live = m_commit->liveChart();
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    if (live && mime && !mime->hasFormat(chartItemMimeType)) {
        pasteImage();
        return;
    }
    if (!live || !mime || !mime->hasFormat(chartItemMimeType))
        return;
    auto payload = ChartItemPasteboardPayload::decode(mime->data(chartItemMimeType));
    auto copy = payload ? itemWithNewId(payload->item, copiedItemId(payload->item)) : std::nullopt;
    if (!copy)
        return;
    if (DocumentAssetStore* assets = m_document ? assetStore(*m_document) : nullptr)
        for (const DocumentAsset& asset : payload->assets) {
            const std::string storedId = assets->storeKeepingOthers(asset);
            if (auto* image = copy->as<ImageItem>(); image && image->assetId == asset.id)
                image->assetId = storedId;
        }
    commitElementEdit(appendingItem(*live, offsetForCopy(std::move(*copy)), tr("Paste")));
}

bool ExplorationContentController::commitItemChange(const ChartItem& item, const QString& actionName)
{
    return commitItemChange(item, std::nullopt, actionName);
}

bool ExplorationContentController::commitItemChange(const ChartItem& item, const std::optional<PropertyPatch>& patch,
    const QString& actionName, std::optional<ChartAnimation> animation)
{
    const auto& live = m_commit->liveChart();
    if (!live)
        return false;
    Chart changed = *live;
    const auto found = std::find_if(changed.items.begin(), changed.items.end(),
        [&item](const ChartItem& candidate) { return candidate.id() == item.id(); });
    m_previews->drop();
    if (found == changed.items.end())
        return false;
    if (*found == item) {
        // Nothing to record, but the page may still show a preview (a drag let
        // go where it started): it shows the live item again, or the next
        // gesture would start from the preview's place.
        m_previews->pushPatches({PropertyPatch(item.id(), "item", *found)});
        return false;
    }
    *found = item;
    changed.animation.reset();
    m_pushPatch = patch;
    m_pushAnimation = animation;
    const bool committed = commitChartKeepingRows(changed, actionName);
    m_pushPatch.reset();
    m_pushAnimation.reset();
    return committed;
}

void ExplorationContentController::applyItemLive(const ChartItem& item)
{
    const auto& live = m_commit->liveChart();
    if (!live)
        return;
    if (!findItem(*live, item.id()))
        return;
    // The item alone, not the chart: a drag previews one per pointer step.
    m_previews->pushPatches({PropertyPatch(item.id(), "item", item)});
}

void ExplorationContentController::commitAnnotation(const AnnotationItem& annotation, const Chart& chart,
    const QString& actionName)
{
    Chart changed = chart;
    ChartItem* found = findItem(changed, annotation.id());
    // A label edited back to its text, or let go where it was, records nothing;
    // the page shows the live annotation again over what the gesture drew.
    if (!found)
        return;
    if (*found == ChartItem(annotation)) {
        m_previews->drop();
        m_previews->pushPatches({PropertyPatch(annotation.id(), "item", *found)});
        return;
    }
    *found = annotation;
    changed.animation.reset();
    commitChartKeepingRows(changed, actionName);
}

void ExplorationContentController::commitOrPreview(const std::optional<ItemEdit>& edit, bool committed)
{
    if (!edit)
        return;
    if (committed)
        commitItemChange(edit->item, edit->patch, edit->actionName);
    else if (edit->patch)
        m_previews->pushPatches({*edit->patch});
    else
        applyItemLive(edit->item);
}

PlotFrame ExplorationContentController::livePlotFrame() const
{
    const auto& live = m_commit->liveChart();
    const QSizeF size = m_chartView ? m_chartView->size() : QSizeF();
    return plotFrame(size.width(), size.height(), live ? live->margin : EdgeInsets {});
}

void ExplorationContentController::moveElement(const std::string& id, const ItemPosition& position, bool committed)
{
    if (const auto& live = m_commit->liveChart())
        commitOrPreview(movingElement(*live, id, position), committed);
}

void ExplorationContentController::changeCornerRadius(const std::string& id, bool committed, const CornerRadii& radii)
{
    if (const auto& live = m_commit->liveChart())
        commitOrPreview(changingCornerRadius(*live, id, radii), committed);
}

void ExplorationContentController::resizeElement(const std::string& id, bool committed, double x, double y,
    double width, double height)
{
    if (const auto& live = m_commit->liveChart())
        commitOrPreview(resizingElement(*live, id, x, y, width, height, livePlotFrame()), committed);
}

void ExplorationContentController::rotateElement(const std::string& id, bool committed, double angle)
{
    if (const auto& live = m_commit->liveChart())
        commitOrPreview(rotatingElement(*live, id, angle), committed);
}

void ExplorationContentController::setItemAnchor(const std::string& id, Anchor anchor)
{
    // Measured in the plot as drawn now, so the item stays where it is.
    if (const auto& live = m_commit->liveChart())
        commitOrPreview(reanchoringItem(*live, id, anchor, livePlotFrame()), true);
}

void ExplorationContentController::setItemAnchorPosition(const std::string& id, bool pinned)
{
    if (const auto& live = m_commit->liveChart())
        commitOrPreview(pinningItem(*live, id, pinned), true);
}

void ExplorationContentController::adjustAxisRange(const std::string& axisId, double min, double max, bool committed)
{
    const auto& live = m_commit->liveChart();
    const auto axis = live ? axisWithFixedDomain(*live, axisId, min, max) : std::nullopt;
    if (!axis)
        return;
    if (committed)
        commitItemChange(*axis, std::nullopt, tr("Adjust Axis Range"));
    else
        applyItemLive(*axis);
}

void ExplorationContentController::resizeLegend(const std::string& id, std::optional<double> symbolSize,
    std::optional<double> gradientLength, std::optional<double> gradientThickness, bool committed)
{
    if (const auto& live = m_commit->liveChart())
        commitOrPreview(resizingLegend(*live, id, symbolSize, gradientLength, gradientThickness), committed);
}

void ExplorationContentController::adjustAnnotation(const std::string& id, const std::string& lineKey, double value,
    bool committed)
{
    const auto& live = m_commit->liveChart();
    const auto annotation = live ? annotationWithAnchorValue(*live, id, lineKey, value) : std::nullopt;
    if (!annotation)
        return;
    if (committed)
        commitItemChange(*annotation, std::nullopt, tr("Adjust Annotation"));
    else
        applyItemLive(*annotation);
}

void ExplorationContentController::changeAnnotationLabel(const QString& text, const std::string& annotationId)
{
    const auto& live = m_commit->liveChart();
    const auto edit = live ? changingAnnotationLabel(*live, annotationId, text) : std::nullopt;
    if (edit)
        commitAnnotation(*edit->item.as<AnnotationItem>(), *live, edit->actionName);
}

std::optional<std::string> ExplorationContentController::annotationOfLabel(std::string_view elementId) const
{
    const auto& live = m_commit->liveChart();
    return live ? vorn::annotationOfLabel(*live, elementId) : std::nullopt;
}

void ExplorationContentController::moveAnnotationLabel(const std::string& annotationId, double offsetX, double offsetY)
{
    const auto& live = m_commit->liveChart();
    const auto edit = live ? movingAnnotationLabel(*live, annotationId, offsetX, offsetY) : std::nullopt;
    if (edit)
        commitAnnotation(*edit->item.as<AnnotationItem>(), *live, edit->actionName);
}

void ExplorationContentController::moveDataLabels(const std::string& markId, Anchor anchor, bool inside,
    double offsetX, double offsetY)
{
    if (const auto& live = m_commit->liveChart())
        commitOrPreview(movingDataLabels(*live, markId, LabelPlacement {anchor, inside, offsetX, offsetY}), true);
}

void ExplorationContentController::moveAxisLabel(const std::string& axisId, double offsetX, double offsetY)
{
    if (const auto& live = m_commit->liveChart())
        commitOrPreview(movingAxisLabel(*live, axisId, offsetX, offsetY), true);
}

// ---------------------------------------------------------------- plot area, background, theme

namespace {

const char* const suppressReplaceWarningKey = "Charts.Theme.SuppressReplaceWarning";

ExplorationContentController::ReplaceStylesAnswer askToReplaceStyles()
{
    QMessageBox box(QApplication::activeWindow());
    box.setIcon(QMessageBox::Warning);
    box.setTextFormat(Qt::PlainText);
    box.setText(QCoreApplication::translate("vorn::ExplorationContentController", "Replace existing chart styles?"));
    box.setInformativeText(QCoreApplication::translate("vorn::ExplorationContentController",
        "Applying this theme replaces the chart\u2019s current colors, fonts, and spacing. You can undo this afterward."));
    QPushButton* replace = box.addButton(
        QCoreApplication::translate("vorn::ExplorationContentController", "Replace Styles"), QMessageBox::AcceptRole);
    box.addButton(QCoreApplication::translate("vorn::ExplorationContentController", "Cancel"), QMessageBox::RejectRole);
    box.setDefaultButton(replace);
    auto* dontAsk = new QCheckBox(
        QCoreApplication::translate("vorn::ExplorationContentController", "Don\u2019t ask again"), &box);
    box.setCheckBox(dontAsk);
    box.setObjectName(QStringLiteral("ReplaceChartStylesAlert"));
    box.exec();
    return {box.clickedButton() == replace, dontAsk->isChecked()};
}

} // namespace

Document* ExplorationContentController::document() const
{
    return m_document.data();
}

void ExplorationContentController::resizePlotArea(bool committed, const EdgeInsets& insets)
{
    const auto& live = m_commit->liveChart();
    if (!live)
        return;
    if (!leavesPlotArea(insets, m_chartView ? m_chartView->size() : QSizeF())) {
        // The page drew what it was dragging: it shows the stored margins again.
        m_previews->pushPatches({PropertyPatch(std::string(PropertyPatch::backgroundItemId), "margin", live->margin)});
        return;
    }
    if (!committed) {
        m_previews->pushPatches({PropertyPatch(std::string(PropertyPatch::backgroundItemId), "margin", insets)});
        return;
    }
    if (insets == live->margin) {
        // Let go where it started: nothing to record; the page shows the
        // live margins over the drag's last preview.
        m_previews->drop();
        m_previews->pushPatches({PropertyPatch(std::string(PropertyPatch::backgroundItemId), "margin", live->margin)});
        return;
    }
    Chart changed = *live;
    changed.margin = insets;
    changed.animation.reset();
    if (m_chartView)
        m_chartView->setMargin(insets);
    commitChartKeepingRows(changed, tr("Resize Plot Area"));
}

bool ExplorationContentController::setPlotMargins(const EdgeInsets& insets)
{
    const auto& live = m_commit->liveChart();
    if (!live || !leavesPlotArea(insets, m_chartView ? m_chartView->size() : QSizeF()))
        return false;
    Chart changed = *live;
    changed.margin = insets;
    changed.animation.reset();
    if (m_chartView)
        m_chartView->setMargin(insets);
    return commitChartKeepingRows(changed, tr("Change Plot Margins"));
}

void ExplorationContentController::resetPlotArea()
{
    const auto& live = m_commit->liveChart();
    if (!live)
        return;
    Chart changed = *live;
    changed.margin = defaultPlotMargin();
    changed.animation.reset();
    if (m_chartView)
        m_chartView->setMargin(changed.margin);
    commitChartKeepingRows(changed, tr("Reset Plot Area"));
}

bool ExplorationContentController::setChartBackground(const std::optional<Color>& color, const QString& actionName)
{
    const auto& live = m_commit->liveChart();
    // The background it already has is no step to undo.
    if (!live || live->background == color)
        return false;
    Chart changed = *live;
    changed.background = color;
    changed.animation.reset();
    m_pushPatch = PropertyPatch::background(color);
    const bool committed = commitChartKeepingRows(changed, actionName);
    m_pushPatch.reset();
    return committed;
}

bool ExplorationContentController::applyTheme(const std::string& themeId)
{
    if (themeId == m_themeId)
        return true;
    const auto& live = m_commit->liveChart();
    if (!live || live->items.empty()) {
        m_themeId = themeId;
        emit liveChartChanged();
        return true;
    }
    if (!QSettings().value(suppressReplaceWarningKey, false).toBool()) {
        const ReplaceStylesAnswer answer = m_replaceStylesQuestion ? m_replaceStylesQuestion() : askToReplaceStyles();
        if (!answer.replace)
            return false;
        if (answer.dontAskAgain)
            QSettings().setValue(suppressReplaceWarningKey, true);
    }
    const ChartTheme theme = ChartThemeRegistry::theme(themeId);
    Chart themed = *live;
    for (ChartItem& item : themed.items) {
        if (const auto* title = item.as<TextItem>(); title && title->id() == "chart-title")
            item = theme.themedTitle(*title);
        else
            item = theme.themedItem(item);
    }
    themed.margin = theme.margin;
    themed.background = theme.background;
    themed.animation.reset();
    // The registry's id for an unknown one: what the chart is styled with.
    std::string applied = std::string(ChartThemeRegistry::defaultProvider().themeId);
    QString name;
    for (const ChartThemeProvider& provider : ChartThemeRegistry::all())
        if (provider.themeId == themeId) {
            applied = themeId;
            name = QString::fromUtf8(provider.displayName.data(), qsizetype(provider.displayName.size()));
        }
    if (name.isEmpty())
        name = QString::fromStdString(theme.name);
    const std::string previous = m_themeId;
    const std::optional<EdgeInsets> previousMargin = m_chartView ? std::optional(m_chartView->margin()) : std::nullopt;
    if (m_chartView)
        m_chartView->setMargin(theme.margin);
    // One step: undo restyles the chart back and puts the theme id back. The
    // id is in place while the chart is committed (the inspector, refreshed
    // by the commit, shows it) but its undo is registered only once the
    // chart is in: a refused chart leaves no step of its own, named or not.
    ObservableUndoManager* undo = ObservableUndoManager::forScope(m_exploration.get());
    if (undo)
        undo->beginUndoGrouping();
    m_themeId = applied;
    const bool committed = commitChartKeepingRows(themed, tr("Apply Theme: %1").arg(name));
    if (committed)
        setThemeId(applied, previous);
    else
        m_themeId = previous;
    if (undo)
        undo->endUndoGrouping();
    if (!committed && m_chartView && previousMargin)
        m_chartView->setMargin(*previousMargin);
    return committed;
}

void ExplorationContentController::setThemeId(const std::string& id, const std::string& previous)
{
    m_themeId = id;
    if (ObservableUndoManager* undo = ObservableUndoManager::forScope(m_exploration.get()))
        undo->registerUndo(this, [this, previous, id] { setThemeId(previous, id); });
}

void ExplorationContentController::setEditingMode(bool editing)
{
    if (m_editingMode == editing)
        return;
    m_editingMode = editing;
    if (m_chartView)
        m_chartView->setEditing(editing);
    if (m_gutter) {
        m_gutter->clearReadout();
        m_gutter->setVisible(!editing);
    }
    // Editing shows the chart without its interactions; data mode brings
    // them back. The page keeps its rows.
    if (const auto& live = m_commit->liveChart())
        showChartAtOnce(*live);
}

// ---------------------------------------------------------------- interactions

namespace {

Color accentColor()
{
    const QColor accent = QGuiApplication::palette().color(QPalette::Highlight).toRgb();
    return Color::srgb(accent.redF(), accent.greenF(), accent.blueF(), 1);
}

std::string_view idOf(ExplorationChartInteraction interaction)
{
    return pageInteractionId(interaction);
}

} // namespace

ChartAnimation ExplorationContentController::zoomAnimation()
{
    return ChartAnimation::milliseconds(400, ChartAnimation::Easing::easeInOut);
}

ExplorationInteractionOrientation ExplorationContentController::effectiveInteractionOrientation() const
{
    if (const auto& stored = m_exploration->interactionState().orientation)
        return *stored;
    if (const auto& live = m_commit->liveChart())
        return inferredInteractionOrientation(*live);
    return ExplorationInteractionOrientation::vertical;
}

double ExplorationContentController::interactionGutterInset() const
{
    return vorn::interactionGutterInset(m_exploration->interactionState(), effectiveInteractionOrientation());
}

Chart ExplorationContentController::chartWithInteractions(const Chart& chart) const
{
    // The orientation of the chart being shown (a type change infers anew).
    const auto& stored = m_exploration->interactionState().orientation;
    const ExplorationInteractionOrientation orientation = stored.value_or(inferredInteractionOrientation(chart));
    return chartApplyingInteractions(m_exploration->interactionState(), orientation, chart, accentColor());
}

Chart ExplorationContentController::chartForView(const Chart& chart) const
{
    if (!m_editingMode && !(m_chartView && m_chartView->isEditing()))
        return chartWithInteractions(chart);
    Chart plain = chart;
    plain.interactions.clear();
    return plain;
}

void ExplorationContentController::placeGutter(const Chart& shown)
{
    if (!m_gutter)
        return;
    m_gutter->setPlotMargin(QMarginsF(shown.margin.left, shown.margin.top, shown.margin.right, shown.margin.bottom));
    m_gutter->setGutterInset(m_editingMode ? 0 : interactionGutterInset());
}

void ExplorationContentController::showChart(const Chart& chart, std::optional<ChartAnimation> animation)
{
    if (!m_chartView)
        return;
    const Chart shown = chartForView(chart);
    if (animation)
        m_chartView->setSpec(shown, animation);
    else
        m_chartView->setSpec(shown);
    placeGutter(shown);
}

void ExplorationContentController::showChartAtOnce(const Chart& chart)
{
    if (!m_chartView)
        return;
    const Chart shown = chartForView(chart);
    m_chartView->setSpec(shown, std::optional<ChartAnimation>());
    placeGutter(shown);
}

void ExplorationContentController::showChart(const Chart& chart, const ChartData& data)
{
    if (!m_chartView)
        return;
    const Chart shown = chartForView(chart);
    m_chartView->setSpec(shown,
        QByteArray(reinterpret_cast<const char*>(data.arrowData.data()), static_cast<qsizetype>(data.arrowData.size())),
        data.columnRenames);
    placeGutter(shown);
    // Every hand-over of rows, a reload's as well as an edit's, waits for
    // the page's summary of them.
    emit chartDataHandedToView();
}

void ExplorationContentController::setInteractionGutter(ExplorationInteractionGutterView* gutter)
{
    m_gutter = gutter;
    if (!m_gutter)
        return;
    m_gutter->setVisible(!m_editingMode);
    updateInteractionControls();
}

void ExplorationContentController::updateInteractionControls()
{
    emit interactionControlsChanged();
    if (!m_gutter)
        return;
    const ExplorationGutterEdge edge = effectiveInteractionOrientation() == ExplorationInteractionOrientation::horizontal
        ? ExplorationGutterEdge::right
        : ExplorationGutterEdge::top;
    if (m_gutter->edge() != edge) {
        m_gutter->setEdge(edge);
        m_gutter->clearReadout();
    }
}

void ExplorationContentController::interactionStateEdited(const ExplorationInteractionState& state, bool clearReadout)
{
    if (state == m_exploration->interactionState()) {
        updateInteractionControls();
        return;
    }
    // The item tells every view of the chart (the canvas's too) that it changed.
    m_exploration->setInteractionState(state);
    if (clearReadout && m_gutter)
        m_gutter->clearReadout();
    updateInteractionControls();
    if (const auto& live = m_commit->liveChart())
        showChartAtOnce(*live); // at once, without animation
    if (m_document)
        m_document->updateChangeCount(Document::ChangeKind::done);
}

void ExplorationContentController::setInteraction(ExplorationChartInteraction interaction, bool enabled)
{
    interactionStateEdited(m_exploration->interactionState().setting(interaction, enabled), true);
}

void ExplorationContentController::setInteractionOrientation(ExplorationInteractionOrientation orientation)
{
    ExplorationInteractionState state = m_exploration->interactionState();
    state.orientation = orientation;
    interactionStateEdited(state, false);
}

bool ExplorationContentController::handleInteractionShortcut(const QKeyEvent& event)
{
    if (m_editingMode || !m_chartView || m_chartView->isEditing())
        return false;
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    std::optional<ExplorationChartInteraction> interaction;
    switch (keyboardKey(event.key(), event.modifiers())) {
    case KeyboardKey::l: interaction = ExplorationChartInteraction::line; break;
    case KeyboardKey::r: interaction = ExplorationChartInteraction::rangeSelection; break;
    case KeyboardKey::b: interaction = ExplorationChartInteraction::boxSelection; break;
    case KeyboardKey::p: interaction = ExplorationChartInteraction::valueSelection; break;
    default: return false;
    }
    interactionStateEdited(m_exploration->interactionState().toggling(*interaction), true);
    return true;
}

ExplorationInteractionReadout::Sources ExplorationContentController::readoutSources() const
{
    ExplorationInteractionReadout::Sources sources;
    if (m_chartView && m_chartView->dataSummary()) {
        std::map<std::string, DataKind> kinds;
        for (const auto& column : m_chartView->dataSummary()->columns)
            kinds.emplace(column.name, column.kind);
        sources.summaryKinds = std::move(kinds);
    }
    // A DATE is a calendar day: it reads the same in every time zone.
    for (const SchemaItem& column : sourceColumns())
        if (column.type.id == CastableTypeId::Date)
            sources.calendarDayColumns.insert(column.name);
    return sources;
}

void ExplorationContentController::showReadout(const std::optional<ExplorationInteractionReadout::Content>& content)
{
    if (!m_gutter)
        return;
    if (!content || (!content->primary && !content->secondary)) {
        m_gutter->clearReadout();
        return;
    }
    m_gutter->showReadout(content->primary, content->secondary, content->position);
}

void ExplorationContentController::wireInteractionEvents()
{
    ChartViewCore* core = m_chartView;
    namespace Readout = ExplorationInteractionReadout;
    using Interaction = ExplorationChartInteraction;
    auto clearFor = [this](Interaction interaction) {
        return [this, interaction](const auto& configuration) {
            if (configuration.id == idOf(interaction) && m_gutter)
                m_gutter->clearReadout();
        };
    };
    connect(core, &ChartViewCore::didHoverPoint, this,
        [this](const PointHoverEvent& event, const PointHoverInteraction& interaction) {
            if (interaction.id != idOf(Interaction::line))
                return;
            const auto& live = m_commit->liveChart();
            showReadout(live ? Readout::lineContent(event, *live, effectiveInteractionOrientation(), readoutSources())
                             : std::nullopt);
        });
    connect(core, &ChartViewCore::didEndHover, this, clearFor(Interaction::line));
    auto rangeReadout = [this](const RangeEvent& event, const RangeInteraction& interaction) {
        if (interaction.id != idOf(Interaction::rangeSelection))
            return false;
        const auto& live = m_commit->liveChart();
        showReadout(live ? Readout::rangeContent(event, *live, effectiveInteractionOrientation(), readoutSources())
                         : std::nullopt);
        return true;
    };
    connect(core, &ChartViewCore::didDragRange, this, rangeReadout);
    connect(core, &ChartViewCore::didCommitRange, this,
        [this, rangeReadout](const RangeEvent& event, const RangeInteraction& interaction) {
            if (rangeReadout(event, interaction))
                zoomIfOptionHeld(InteractionEvent {event});
        });
    connect(core, &ChartViewCore::didClearRange, this, clearFor(Interaction::rangeSelection));
    connect(core, &ChartViewCore::didSelectPoint, this,
        [this](const PointSelectEvent& event, const PointSelectInteraction& interaction) {
            if (interaction.id != idOf(Interaction::valueSelection) || !event.rowIndex)
                return;
            const auto& live = m_commit->liveChart();
            const ExplorationInteractionOrientation orientation = effectiveInteractionOrientation();
            const double position = (orientation == ExplorationInteractionOrientation::vertical ? event.pointPixelX
                                                                                                : event.pointPixelY)
                                        .value_or(0);
            showReadout(live ? Readout::valueContent(*event.rowIndex, event.rowValues, *live, orientation, position,
                                   readoutSources())
                             : std::nullopt);
        });
    connect(core, &ChartViewCore::didClearPointSelection, this, clearFor(Interaction::valueSelection));
    auto boxReadout = [this](const RectSelectEvent& event, const RectSelectInteraction& interaction) {
        if (interaction.id != idOf(Interaction::boxSelection))
            return false;
        const auto& live = m_commit->liveChart();
        showReadout(live ? Readout::boxContent(event, *live, effectiveInteractionOrientation(), readoutSources())
                         : std::nullopt);
        return true;
    };
    connect(core, &ChartViewCore::didDragRect, this, boxReadout);
    connect(core, &ChartViewCore::didCommitRect, this,
        [this, boxReadout](const RectSelectEvent& event, const RectSelectInteraction& interaction) {
            if (boxReadout(event, interaction))
                zoomIfOptionHeld(InteractionEvent {event});
        });
    connect(core, &ChartViewCore::didClearRect, this, clearFor(Interaction::boxSelection));
}

void ExplorationContentController::applyZoom(const ZoomTarget& target)
{
    const auto& live = m_commit->liveChart();
    if (!live)
        return;
    const auto zoomed = zoomingTo(*live, target);
    if (!zoomed)
        return;
    m_pushAnimation = zoomAnimation();
    commitChartKeepingRows(*zoomed, tr("Zoom"));
    m_pushAnimation.reset();
    // The selection stays drawn while the axes move, then goes.
    QPointer<ExplorationContentController> guard(this);
    QTimer::singleShot(int(zoomAnimation().durationMs), this, [guard, id = QString::fromStdString(target.interactionId)] {
        if (guard && guard->m_chartView)
            guard->m_chartView->clearInteraction(id);
    });
}

void ExplorationContentController::zoomIfOptionHeld(const InteractionEvent& event)
{
    if (!(QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier))
        return;
    if (const auto target = zoomTarget(event, effectiveInteractionOrientation()))
        applyZoom(*target);
}

QMenu* ExplorationContentController::selectionContextMenu(QMenu* menu, const charts::CachedSelection& selection)
{
    const auto target = menu ? zoomTarget(selection.event, effectiveInteractionOrientation()) : std::nullopt;
    if (!target)
        return menu;
    auto* zoom = new QAction(tr("Zoom to Selection"), menu);
    zoom->setObjectName(QStringLiteral("ZoomToSelection"));
    zoom->setToolTip(tr("Hold the Alt key to set the range and zoom"));
    QPointer<ExplorationContentController> guard(this);
    connect(zoom, &QAction::triggered, this, [guard, zoomTo = *target] {
        if (guard)
            guard->applyZoom(zoomTo);
    });
    QAction* first = menu->actions().isEmpty() ? nullptr : menu->actions().constFirst();
    menu->insertAction(first, zoom);
    menu->insertSeparator(first);
    return menu;
}

void ExplorationContentController::setNotice(std::optional<ExplorationDataNotice> notice)
{
    if (m_notice == notice)
        return;
    m_notice = std::move(notice);
    emit noticeChanged();
}

void ExplorationContentController::setLoading(bool loading)
{
    if (m_loading == loading)
        return;
    m_loading = loading;
    emit loadingChanged(loading);
}

// ---- adding elements

std::optional<std::pair<double, double>> ExplorationContentController::columnStatistics(const std::string& column) const
{
    // The rows the page received first; the chart's own table otherwise.
    if (m_chartView && m_chartView->dataSummary())
        if (const auto* summary = m_chartView->dataSummary()->column(column)) {
            if (summary->kind == DataKind::categorical)
                return std::nullopt;
            return summary->extentRange();
        }
    const auto& live = m_commit->liveChart();
    const DataColumn* data = live ? live->data.column(column) : nullptr;
    if (!data || data->kind() == DataKind::categorical)
        return std::nullopt;
    return data->numericExtent();
}

bool ExplorationContentController::commitInsertion(const Chart& chart, const ChartItem& item, const QString& actionName)
{
    m_pushInsertedItem = item;
    const bool committed = commitChartKeepingRows(chart, actionName);
    m_pushInsertedItem.reset();
    if (committed && m_chartView)
        m_chartView->selectItem(QString::fromStdString(item.id()));
    return committed;
}

Alert ExplorationContentController::noEncodingAlert()
{
    Alert alert;
    alert.style = Alert::Style::informational;
    alert.message = tr("No Encoding to Show");
    alert.informativeText
        = tr("Add a legend after binding a column to a mark's color, size, or shape. The legend then explains that scale.");
    alert.buttons = {Alert::okTitle()};
    return alert;
}

std::optional<std::string> ExplorationContentController::insertElement(ExplorationElementKind kind,
    const ItemPosition& position, const std::optional<QString>& text)
{
    const auto& live = m_commit->liveChart();
    if (!live)
        return std::nullopt;
    if (isAnnotationKind(kind)) {
        AnnotationItem annotation = newAnnotationItem(newElementId("annotation-"),
            defaultAnnotationGeometry(kind, *live, [this](const std::string& c) { return columnStatistics(c); }),
            tr("Annotation").toStdString());
        const std::string id = annotation.id();
        return commitInsertion(chartAppendingItem(*live, annotation), annotation, tr("Add Annotation"))
            ? std::optional<std::string>(id)
            : std::nullopt;
    }
    if (kind == ExplorationElementKind::text) {
        TextItem item = newTextItem(newElementId("text-"), position, text.value_or(tr("Text")).toStdString(),
            explorationTheme());
        const std::string id = item.id();
        return commitInsertion(chartAppendingItem(*live, item), item, tr("Add Text")) ? std::optional<std::string>(id)
                                                                                     : std::nullopt;
    }
    if (kind == ExplorationElementKind::legend) {
        const auto source = defaultLegendSource(*live);
        if (!source) {
            emit alertRequested(noEncodingAlert());
            return std::nullopt;
        }
        LegendItem item = newLegendItem(newElementId("legend-"), *source, position);
        const std::string id = item.id();
        return commitInsertion(chartAppendingItem(*live, item), item, tr("Add Legend")) ? std::optional<std::string>(id)
                                                                                       : std::nullopt;
    }
    chooseImage(position);
    return std::nullopt;
}

void ExplorationContentController::addAnnotation(AnnotationKind kind, AnnotationAxis axis, const std::vector<double>& values)
{
    const auto& live = m_commit->liveChart();
    if (!live)
        return;
    auto annotation = placedAnnotation(newElementId("annotation-"), kind, axis, values, tr("Annotation").toStdString());
    if (!annotation)
        return;
    commitInsertion(chartAppendingItem(*live, *annotation), *annotation, tr("Add Annotation"));
}

void ExplorationContentController::activateElementTool(ExplorationElementKind kind)
{
    if (const auto pageKind = annotationPageKind(kind)) {
        deactivateTextTool();
        if (m_chartView)
            m_chartView->beginAnnotationPlacement(QString::fromStdString(*pageKind));
        return;
    }
    if (kind == ExplorationElementKind::legend)
        insertElement(kind, ItemPosition::relative(Anchor::topRight, -16, 16));
    else
        insertElement(kind, ItemPosition::relative(Anchor::center, 0, 0));
}

bool ExplorationContentController::startAnnotationPlacement(ExplorationElementKind kind)
{
    if (!isAnnotationKind(kind))
        return false;
    activateElementTool(kind);
    return true;
}

void ExplorationContentController::toggleTextTool()
{
    if (m_textToolActive) {
        deactivateTextTool();
        return;
    }
    activateTextTool();
}

bool ExplorationContentController::activateTextTool()
{
    if (!m_editingMode)
        return false;
    // An open placement is kept: what was typed becomes its text.
    if (m_textPlacementEditor && m_textPlacementEditor->isActive())
        m_textPlacementEditor->commit();
    if (m_chartView) {
        m_chartView->cancelAnnotationPlacement();
        m_chartView->setToolCursor(QStringLiteral("text"));
    }
    if (!m_textToolActive) {
        m_textToolActive = true;
        emit textToolChanged(true);
    }
    return true;
}

void ExplorationContentController::deactivateTextTool()
{
    if (m_chartView)
        m_chartView->setToolCursor(std::nullopt);
    if (!m_textToolActive)
        return;
    m_textToolActive = false;
    emit textToolChanged(false);
}

void ExplorationContentController::beginTextPlacement(const ItemPosition& position, QPointF point)
{
    deactivateTextTool();
    if (!m_textPlacementEditor)
        return;
    charts::InlineTextEditorConfig config;
    config.fontSize = 14;
    config.textColor = Qt::black;
    config.horizontalAlignment = Qt::AlignHCenter;
    config.frame = QRectF(point.x() - 80, point.y() - 3, 160, 20);
    config.widthSizing = charts::InlineTextSizing::fixed;
    config.heightSizing = charts::InlineTextSizing::fit;
    QPointer<ExplorationContentController> guard(this);
    m_textPlacementEditor->begin(config, {}, [] {}, [guard, position](const QString& text) {
        if (guard)
            guard->commitTextPlacement(text, position);
    });
}

void ExplorationContentController::commitTextPlacement(const QString& text, const ItemPosition& position)
{
    if (text.trimmed().isEmpty())
        return;
    insertElement(ExplorationElementKind::text, position, text);
}

// ---- pictures

std::optional<std::string> ExplorationContentController::insertImage(const QByteArray& bytes,
    const std::optional<QString>& hint, const std::optional<ItemPosition>& placement, const std::optional<QString>& name)
{
    if (!m_commit->liveChart() || !m_document || !assetStore(*m_document))
        return std::nullopt;
    const auto asset = makeImageAsset(bytes, hint);
    if (!asset) {
        emit alertRequested(imageRejectedAlert(name));
        return std::nullopt;
    }
    return insertImageAsset(*asset, placement);
}

std::optional<std::string> ExplorationContentController::insertImageAsset(const DocumentAsset& asset,
    const std::optional<ItemPosition>& placement)
{
    const auto& live = m_commit->liveChart();
    DocumentAssetStore* assets = m_document ? assetStore(*m_document) : nullptr;
    if (!live || !assets)
        return std::nullopt;
    const std::string assetId = assets->storeKeepingOthers(asset);
    ImageItem item(newImageItemId(), placement.value_or(ItemPosition::relative(Anchor::center, 0, 0)), assetId,
        static_cast<double>(asset.pixelWidth), static_cast<double>(asset.pixelHeight));
    item.zIndex = 105;
    const QSize size = imageItemSize(asset.pixelWidth, asset.pixelHeight);
    item.size = ItemSize::fixed(size.width(), size.height());
    const std::string id = item.id();
    return commitInsertion(chartAppendingItem(*live, item), item, tr("Add Image")) ? std::optional<std::string>(id)
                                                                                  : std::nullopt;
}

bool ExplorationContentController::pasteImage()
{
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    if (!mime)
        return false;
    if (const auto path = firstImageFile(*mime)) {
        insertImageFile(*path, std::nullopt);
        return true;
    }
    // The clipboard is outside input: a picture larger than a file could be is refused too.
    for (const QString& type : {QStringLiteral("image/png"), QStringLiteral("image/tiff")}) {
        if (!mime->hasFormat(type))
            continue;
        QByteArray bytes = mime->data(type);
        if (bytes.size() > maximumImageFileBytes) {
            emit alertRequested(imageRejectedAlert(std::nullopt));
            return false;
        }
        insertDecodedImage([bytes = std::move(bytes), type] { return makeImageAsset(bytes, type); }, std::nullopt,
            std::nullopt);
        return true;
    }
    return false;
}

void ExplorationContentController::chooseImage(const std::optional<ItemPosition>& placement)
{
    emit imageFileRequested(placement);
}

void ExplorationContentController::insertImageFile(const QString& path, const std::optional<ItemPosition>& placement)
{
    insertDecodedImage([path] { return readImageFile(path); }, placement, QFileInfo(path).fileName());
}

void ExplorationContentController::insertDecodedImage(std::function<std::optional<DocumentAsset>()> decode,
    const std::optional<ItemPosition>& placement, const std::optional<QString>& name)
{
    // Read and decoded on a worker (a picture may be large, the disk slow);
    // the insertion runs back on the main thread while this controller lives.
    QPointer<ExplorationContentController> guard(this);
    backgroundPool().start([guard, decode = std::move(decode), placement, name] {
        std::optional<DocumentAsset> asset = decode();
        postToMain([guard, placement, name, asset = std::move(asset)] {
            if (!guard)
                return;
            if (!asset) {
                emit guard->alertRequested(imageRejectedAlert(name));
                return;
            }
            guard->insertImageAsset(*asset, placement);
        });
    });
}

} // namespace vorn
