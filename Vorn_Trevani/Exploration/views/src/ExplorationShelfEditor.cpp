#include "VornTrevani/ExplorationViews/ExplorationShelfEditor.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/FrameState.h"
#include "VornTrevani/Exploration/ColumnReplacement.h"
#include "VornTrevani/Exploration/DynamicFrameContents.h"
#include "VornTrevani/Exploration/InitialChart.h"
#include "VornTrevani/Exploration/SeriesColouring.h"
#include "VornTrevani/Exploration/ShelfLayoutApplication.h"
#include "VornTrevani/Exploration/ShelfLayoutResolver.h"
#include "VornTrevani/ExplorationViews/ExplorationChartLoading.h"
#include "VornTrevani/ExplorationViews/ExplorationContentController.h"
#include "VornTrevani/Pipeline/DocumentCoreEngineManager.h"
#include "VornTrevani/Charts/FirstMarkColumns.h"

#include "VornCharts/ChartViewCore.h"

namespace vorn {

using namespace chart;

ExplorationShelfEditor::ExplorationShelfEditor(ExplorationContentController& content)
    : QObject(&content)
    , m_content(content)
    , m_shelfEdits(content.chartCommit(),
          [this](const Chart& chart, const QString& actionName, ExplorationShelfEdits::Completion completion) {
              resolveChart(chart, actionName, shelvesFollow(std::move(completion)));
          })
{
    auto facts = [this] {
        ExplorationChartLoading& loading = m_content.loading();
        ShelfSourceFacts out;
        out.typeOf = [columns = loading.sourceColumns()](const std::string& name) -> std::optional<CastableType> {
            for (const SchemaItem& item : columns)
                if (item.name == name)
                    return item.type;
            return std::nullopt;
        };
        out.distinctCountOf = [](const std::string&) -> std::optional<int64_t> { return std::nullopt; };
        Document* document = m_content.document();
        if (const auto bound = loading.boundDynamicFrame()) {
            // A query's result: its count came with its content.
            if (const DynamicFrameContent* content = document ? DynamicFrameContents::of(*document).content(*bound) : nullptr)
                out.rowCount.knownRowCount = content->rowCount;
        } else if (const auto frame = loading.sourceFrame()) {
            if (frame->state() && frame->state()->shape)
                out.rowCount.knownRowCount = static_cast<int64_t>(frame->state()->shape->nRows);
            if (DocumentCoreEngineManager* engines = document ? coreEngineManager(*document) : nullptr;
                engines && frame->flowDataFrame()) {
                out.rowCount.engine = engines->engine();
                out.rowCount.frame = std::make_shared<const AnalysisFrame>(*frame->flowDataFrame());
                out.rowCount.credentials = engines->externalCredentials();
            }
        }
        return out;
    };
    QPointer<charts::ChartViewCore> view = m_content.chartView();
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
    m_resolver = new ShelfLayoutResolver(m_content.exploration(), facts, askPage, apply, nullptr, this);
    m_committedFilter = m_content.exploration().filterState();
    connect(&m_content.chartCommit(), &ExplorationChartCommit::chartPushed, this, [this] {
        m_committedFilter = m_content.exploration().filterState();
        emit shelvesChanged();
    });
    // Each step records the type it was drawn in; undo and redo bring it back.
    m_content.chartCommit().setChartTypeSource([this] { return m_chartType; });
    connect(&m_content.chartCommit(), &ExplorationChartCommit::chartTypeRestored, this, [this](ExplorationChartType type) {
        if (m_chartType == type)
            return;
        m_chartType = type;
        emit chartTypeChanged(type);
    });
}

ExplorationShelfEditor::~ExplorationShelfEditor()
{
    // Its pending edits are told false while the shelf edits they put back
    // still exist; the views hear nothing more.
    blockSignals(true);
    m_content.chartCommit().setChartTypeSource({});
    delete m_resolver;
    m_resolver = nullptr;
}

ExplorationShelfEditor::Completion ExplorationShelfEditor::shelvesFollow(Completion completion)
{
    QPointer<ExplorationShelfEditor> guard(this);
    return [guard, completion = std::move(completion)](bool committed) {
        if (!committed && guard)
            emit guard->shelvesChanged();
        if (completion)
            completion(committed);
    };
}

void ExplorationShelfEditor::hydrateShelfLayoutIfNeeded()
{
    m_shelfEdits.hydrateShelfLayoutIfNeeded();
}

bool ExplorationShelfEditor::isShelfSuggested(ExplorationShelfKey shelf) const
{
    return m_shelfEdits.isShelfSuggested(shelf);
}

std::optional<std::string> ExplorationShelfEditor::boundColumn(ExplorationShelfKey shelf) const
{
    const auto binding = m_content.exploration().shelfLayout().binding(shelf);
    return binding ? std::optional<std::string>(binding->column) : std::nullopt;
}

void ExplorationShelfEditor::bindColumn(ExplorationShelfKey shelf, std::optional<std::string> column,
    std::optional<QString> actionName, Completion completion)
{
    if (column && column->empty())
        column.reset();
    if (shelf == ExplorationShelfKey::filter) {
        addFilterColumn(column);
        if (completion)
            completion(false);
        return;
    }
    if (shelf == ExplorationShelfKey::group) {
        m_shelfEdits.addGroupColumn(column, actionName.value_or(tr("Update Grouping")), shelvesFollow(std::move(completion)));
        emit shelvesChanged();
        return;
    }
    hydrateShelfLayoutIfNeeded();
    DataChart& exploration = m_content.exploration();
    const auto& live = m_content.chartCommit().liveChart();
    const ShelfLayout previous = exploration.shelfLayout();
    const ShelfLayout edited = layoutBindingColumn(previous, shelf, column);
    exploration.setShelfLayout(edited);
    emit shelvesChanged();
    const QString name = actionName.value_or(column ? tr("Bind Column") : tr("Clear Column"));

    // The layout stands only with its chart: put it back unless another edit
    // changed it since, also when the tab closed meanwhile (the item keeps no
    // shelf its chart lacks).
    QPointer<ExplorationShelfEditor> guard(this);
    auto finish = [guard, exploration = m_content.explorationPointer(), edited, previous,
                      completion = std::move(completion)](bool committed) {
        if (!committed && exploration->shelfLayout() == edited) {
            exploration->setShelfLayout(previous);
            if (guard)
                emit guard->shelvesChanged();
        }
        if (completion)
            completion(committed);
    };
    if (live) {
        resolveChart(*live, name, std::move(finish));
        return;
    }
    if (column) {
        if (auto initial = makeInitialChart(shelf, *column, m_content.loading().kindOf(*column), m_chartType,
                m_content.theme(), exploration.name())) {
            resolveChart(*initial, name, std::move(finish));
            return;
        }
    }
    // No chart to start (a column the source does not know): the shelf
    // would name what nothing draws, so it is put back.
    finish(false);
}

void ExplorationShelfEditor::setShelfAggregate(ExplorationShelfKey shelf, std::optional<AggregationType> aggregation,
    Completion completion)
{
    m_shelfEdits.setShelfAggregate(shelf, aggregation, tr("Change Aggregate"), shelvesFollow(std::move(completion)));
    emit shelvesChanged();
}

void ExplorationShelfEditor::changeGranularity(DateGroupGranularity granularity, const std::string& column,
    Completion completion)
{
    m_shelfEdits.setGranularity(column, granularity, tr("Change Granularity"), shelvesFollow(std::move(completion)));
    emit shelvesChanged();
}

void ExplorationShelfEditor::setSeriesColumn(std::optional<std::string> column, Completion completion)
{
    m_shelfEdits.setSeriesColumn(std::move(column), tr("Change Series"), shelvesFollow(std::move(completion)));
    emit shelvesChanged();
}

void ExplorationShelfEditor::setSeriesLayout(SeriesLayout layout, Completion completion)
{
    m_shelfEdits.setSeriesLayout(layout, tr("Change Series Layout"), shelvesFollow(std::move(completion)));
    emit shelvesChanged();
}

void ExplorationShelfEditor::makeShelfPermanent(ExplorationShelfKey shelf)
{
    m_shelfEdits.makeShelfPermanent(shelf);
    emit shelvesChanged();
}

bool ExplorationShelfEditor::isBIModeEnabled() const
{
    return m_content.exploration().shelfLayout().isBIModeEnabled;
}

void ExplorationShelfEditor::setBIModeEnabled(bool enabled)
{
    hydrateShelfLayoutIfNeeded();
    DataChart& exploration = m_content.exploration();
    const ShelfLayout previous = exploration.shelfLayout();
    if (previous.isBIModeEnabled == enabled)
        return;
    ShelfLayout edited = previous;
    edited.isBIModeEnabled = enabled;
    exploration.setShelfLayout(edited);
    const auto& live = m_content.chartCommit().liveChart();
    if (!live) {
        // Nothing drawn yet: the next chart is resolved under the new mode.
        ExplorationAggregateState state = exploration.aggregateState();
        state.isBIModeEnabled = enabled;
        exploration.setAggregateState(state);
        emit shelvesChanged();
        return;
    }
    resolveChart(*live, tr("Toggle BI Mode"),
        shelvesFollow([exploration = m_content.explorationPointer(), edited, previous](bool committed) {
            if (!committed && exploration->shelfLayout() == edited)
                exploration->setShelfLayout(previous);
        }));
}

void ExplorationShelfEditor::changeChartType(ExplorationChartType type, std::optional<QString> actionName,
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
    const auto& live = m_content.chartCommit().liveChart();
    if (!live) {
        if (completion)
            completion(false);
        return;
    }
    QPointer<ExplorationShelfEditor> guard(this);
    resolveChart(*live, actionName.value_or(tr("Change Chart Type")),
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

void ExplorationShelfEditor::resolveChart(const Chart& chart, const QString& actionName, Completion completion)
{
    m_content.loading().setNotice(std::nullopt);
    m_resolver->resolveChart(chart, actionName, completion);
}

void ExplorationShelfEditor::applyResolution(const ResolvedLayout& answer, const Chart& chart, const QString& actionName,
    Completion completion)
{
    DataChart& exploration = m_content.exploration();
    ExplorationChartLoading& loading = m_content.loading();
    const AppliedShelfLayout applied = applyResolvedLayout(answer, exploration.shelfLayout(), exploration.aggregateState(),
        chart, m_chartType, [&loading](const std::string& c) { return loading.kindOf(c); }, m_content.theme());
    // A mark of another kind: a line or area along a category field runs
    // through it in order, its categories sorted.
    Chart drawn = applied.chart;
    const auto before = firstMarkIndex(chart);
    const auto after = firstMarkIndex(drawn);
    if (after && (!before || chart.items[*before].kind() != drawn.items[*after].kind()))
        if (const auto mark = ExplorationMark::from(drawn.items[*after])) {
            MarkAxisFields fields = markAxisFieldKinds(*mark, {});
            if (fields.xField)
                fields.xKind = loading.kindOf(*fields.xField);
            if (fields.yField)
                fields.yKind = loading.kindOf(*fields.yField);
            drawn = chartOrderedForChartType(drawn, fields);
        }
    loading.loadChart(drawn, applied.aggregateState, ChartDataRequest::Purpose::commitEdit, actionName,
        std::move(completion));
}

void ExplorationShelfEditor::replaceShelfColumn(const std::string& oldName, const std::string& newName)
{
    hydrateShelfLayoutIfNeeded();
    DataChart& exploration = m_content.exploration();
    const ShelfLayout previousLayout = exploration.shelfLayout();
    const ExplorationFilterState previousFilters = exploration.filterState();
    const auto& live = m_content.chartCommit().liveChart();
    const ColumnReplacement replaced = replacingColumn(previousLayout, previousFilters, live, oldName, newName);
    if (!replaced.changed || !live)
        return;
    exploration.setShelfLayout(replaced.layout);
    if (replaced.filters != previousFilters)
        exploration.setFilterState(replaced.filters);
    emit shelvesChanged();
    // The replacement stands only with its chart.
    resolveChart(*replaced.chart, tr("Replace Column"),
        shelvesFollow([exploration = m_content.explorationPointer(), replaced, previousLayout, previousFilters](
                          bool committed) {
            if (committed)
                return;
            if (exploration->shelfLayout() == replaced.layout)
                exploration->setShelfLayout(previousLayout);
            if (exploration->filterState() == replaced.filters && replaced.filters != previousFilters)
                exploration->setFilterState(previousFilters);
        }));
}

std::vector<FilterShelfEntry> ExplorationShelfEditor::filterShelfEntries() const
{
    return vorn::filterShelfEntries(m_content.exploration().filterState());
}

std::shared_ptr<DataFrame> ExplorationShelfEditor::filterSourceFrame() const
{
    return m_content.loading().sourceFrame();
}

void ExplorationShelfEditor::addFilterColumn(const std::optional<std::string>& column)
{
    DataChart& exploration = m_content.exploration();
    const ExplorationFilterState edited = addingFilterColumn(exploration.filterState(), column);
    if (edited == exploration.filterState())
        return; // a column already there changes nothing
    exploration.setFilterState(edited);
    applyFilterState();
}

void ExplorationShelfEditor::removeFilter(const std::string& column)
{
    DataChart& exploration = m_content.exploration();
    const ExplorationFilterState edited = removingFilterColumn(exploration.filterState(), column);
    if (edited == exploration.filterState())
        return;
    exploration.setFilterState(edited);
    applyFilterState();
}

void ExplorationShelfEditor::applyFilterState()
{
    emit shelvesChanged();
    const auto& live = m_content.chartCommit().liveChart();
    if (!live)
        return;
    // The filter stands only with a chart drawn under it.
    DataChart& exploration = m_content.exploration();
    const ExplorationFilterState edited = exploration.filterState();
    const ExplorationFilterState previous = m_committedFilter.value_or(ExplorationFilterState::empty());
    QPointer<ExplorationShelfEditor> guard(this);
    m_content.loading().loadChart(*live, exploration.aggregateState(), ChartDataRequest::Purpose::commitEdit,
        tr("Update Filter"), [guard, exploration = m_content.explorationPointer(), edited, previous](bool committed) {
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

} // namespace vorn
