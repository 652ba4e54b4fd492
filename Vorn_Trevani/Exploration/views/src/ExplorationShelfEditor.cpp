/*
 * Turns edits of the shelves, filters and chart type into chart loads, and tells the views what to
 * show meanwhile. An edit copies the shown states, changes the copy and hands it with a chart to
 * beginEdit, which shows the copy at once as the edit in flight. From there the resolver asks the
 * chart view for a layout and applyResolution loads the resulting chart; a filter edit goes
 * straight to the load. When the load reports back, endEdit drops the in-flight states and the
 * shelves read the committed item again. With no chart drawn, settings are kept directly or a
 * first chart is started.
 */
#include "VornTrevani/ExplorationViews/ExplorationShelfEditor.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/FrameState.h"
#include "VornTrevani/Exploration/ColumnReplacement.h"
#include "VornTrevani/Exploration/DynamicFrameContents.h"
#include "VornTrevani/Exploration/ExplorationFilterCommands.h"
#include "VornTrevani/Exploration/InitialChart.h"
#include "VornTrevani/Exploration/SeriesColouring.h"
#include "VornTrevani/Exploration/ShelfLayoutApplication.h"
#include "VornTrevani/Exploration/ShelfLayoutResolver.h"
#include "VornTrevani/ExplorationViews/ExplorationChartLoading.h"
#include "VornTrevani/ExplorationViews/ExplorationChartOutlet.h"
#include "VornTrevani/Exploration/ExplorationChartCommit.h"
#include "VornTrevani/Charts/DataChart.h"
#include "ChartSpec/Themes/ChartTheme.h"
#include "VornTrevani/Pipeline/DocumentEngines.h"
#include "VornTrevani/Charts/FirstMarkColumns.h"

#include "VornCharts/ChartViewCore.h"

namespace vorn {

using namespace chart;

// The outlet becomes the QObject parent and so owns the editor. The commands get beginEdit and
// shownStates as callbacks, so their edits take the same road and start from the same states as
// the edits made here.
ExplorationShelfEditor::ExplorationShelfEditor(ExplorationChartOutlet& outlet, ExplorationChartCommit& commit,
    ExplorationChartLoading& loading, Document& document, charts::ChartViewCore& chartView)
    : QObject(&outlet)
    , m_outlet(outlet)
    , m_commit(commit)
    , m_loading(loading)
    , m_document(&document)
    , m_commands(
          commit,
          [this](const Chart& chart, const ExplorationChartStates& states, const QString& actionName,
              ShelfCommands::Completion completion) { beginEdit(chart, states, actionName, std::move(completion)); },
          [this] { return shownStates(); })
{
    // Runs each time it is called rather than once, so the facts describe the source bound at that
    // moment.
    auto facts = [this] {
        ShelfSourceFacts out;
        // The column facts are captured by value, so later type lookups do not go back to
        // m_loading.
        out.typeOf = [columns = m_loading.sourceColumnFacts()](const std::string& name) { return columns.typeOf(name); };
        out.distinctCountOf = [](const std::string&) -> std::optional<int64_t> { return std::nullopt; };
        // A bound dynamic frame wins over the source frame. If its content is not there, the row
        // count stays unknown; the source frame is not tried in its place.
        if (const auto bound = m_loading.boundDynamicFrame()) {
            // A query's result: its count came with its content.
            if (const DynamicFrameContent* content =
                    m_document ? DynamicFrameContents::of(*m_document).content(*bound) : nullptr)
                out.rowCount.knownRowCount = content->rowCount;
        } else if (const auto frame = m_loading.sourceFrame()) {
            if (frame->state() && frame->state()->shape)
                out.rowCount.knownRowCount = static_cast<int64_t>(frame->state()->shape->nRows);
            // The engine, frame and credentials are filled in together or not at all. The frame is
            // copied, so the facts keep their own one even if the data frame changes later.
            if (DocumentEngines* engines = m_document ? documentEngines(*m_document) : nullptr;
                engines && frame->flowDataFrame()) {
                out.rowCount.engine = engines->engine();
                out.rowCount.frame = std::make_shared<const AnalysisFrame>(*frame->flowDataFrame());
                out.rowCount.credentials = engines->externalCredentials();
            }
        }
        return out;
    };
    // The view can be destroyed before the editor, hence the QPointer. A question asked after that
    // is answered with nothing at once, so the resolver is not left waiting.
    QPointer<charts::ChartViewCore> view = &chartView;
    auto askPage = [view](const ResolveShelvesQuery& query, ShelfLayoutResolver::Answer answer) {
        if (!view) {
            answer(std::nullopt);
            return;
        }
        view->resolveShelves(query, [answer](std::optional<ResolvedLayout> layout) { answer(std::move(layout)); });
    };
    auto apply = [this](const ResolvedLayout& answer, const Chart& chart, const ExplorationChartStates& states,
                     const QString& actionName, ShelfLayoutResolver::Completion completion) {
        applyResolution(answer, chart, states, actionName, std::move(completion));
    };
    m_resolver = new ShelfLayoutResolver(facts, askPage, apply, nullptr, this);
    connect(&m_commit, &ExplorationChartCommit::chartPushed, this, [this] { emit shelvesChanged(); });
    // Each step records the type it was drawn in; undo and redo bring it back.
    m_commit.setChartTypeSource([this] { return m_chartType; });
    // Goes through showing, so the views hear of a type restored by undo or redo just as they hear
    // of an edited one.
    connect(&m_commit, &ExplorationChartCommit::chartTypeRestored, this, [this](ExplorationChartType type) {
        showing([&] { m_chartType = type; });
    });
}

ExplorationShelfEditor::~ExplorationShelfEditor()
{
    // Its pending edits are told false; the views hear nothing more.
    blockSignals(true);
    // The source set in the constructor captures this, and the commit can outlive the editor.
    m_commit.setChartTypeSource({});
    // Deleted by hand although it is a child: QObject would delete it only after this class's
    // members are gone, while the completions it ends still reach endEdit and m_inFlight.
    delete m_resolver;
    m_resolver = nullptr;
}

// The edit in flight wins over the committed item. Edits start from these states, so quick ones
// add up: bind one shelf, then another before the first has ended, and the second edit carries
// both bindings.
ExplorationChartStates ExplorationShelfEditor::shownStates() const
{
    return m_inFlight ? m_inFlight->states : m_commit.itemStates();
}

// Changes to the in-flight states or the chart type are wrapped in this call. It reads the type
// before and after the change, so the change must happen inside the function passed in.
void ExplorationShelfEditor::showing(const std::function<void()>& change)
{
    const ExplorationChartType before = chartType();
    change();
    emit shelvesChanged();
    if (chartType() != before)
        emit chartTypeChanged(chartType());
}

// Starts an edit and makes it the one shown, replacing any edit still in flight. Nothing is stored
// in the item here; m_chartType also waits for the result.
void ExplorationShelfEditor::beginEdit(const Chart& chart, const ExplorationChartStates& states,
    const QString& actionName, Completion completion, Road road)
{
    // Tickets rise by one per edit, which lets a late completion tell whether its edit is still
    // the one shown.
    const uint64_t ticket = ++m_lastTicket;
    showing([&] { m_inFlight = EditInFlight {ticket, states}; });
    QPointer<ExplorationShelfEditor> guard(this);
    // The load can end after the editor is gone. The guard then skips endEdit, but the caller's
    // completion still runs. The editor is settled first, so a caller that reads the shelves in
    // its completion sees the final state.
    Completion ended = [guard, ticket, type = states.chartType, completion = std::move(completion)](bool committed) {
        if (guard)
            guard->endEdit(ticket, committed, type);
        if (completion)
            completion(committed);
    };
    if (road == Road::load) {
        m_loading.loadChart(chart, states, ChartDataRequest::Purpose::commitEdit, actionName, std::move(ended));
        return;
    }
    // A notice left by an earlier edit is cleared before the resolver starts.
    m_loading.setNotice(std::nullopt);
    m_resolver->resolveChart(chart, states, actionName, std::move(ended));
}

void ExplorationShelfEditor::endEdit(uint64_t ticket, bool committed, ExplorationChartType type)
{
    // A committed edit wrote its states with its chart; one that committed
    // nothing wrote nothing. Either way the shelves show the item again,
    // unless a newer edit is in flight.
    showing([&] {
        if (committed)
            m_chartType = type;
        // With edits 1 and 2 started in turn, m_inFlight holds ticket 2. The end of 1 finds 2 != 1
        // and leaves it, so the shelves do not jump back; the end of 2 clears it.
        if (m_inFlight && m_inFlight->ticket == ticket)
            m_inFlight.reset();
    });
}

void ExplorationShelfEditor::hydrateShelfLayoutIfNeeded()
{
    m_commands.hydrateShelfLayoutIfNeeded();
}

bool ExplorationShelfEditor::isShelfSuggested(ExplorationShelfKey shelf) const
{
    return m_commands.isShelfSuggested(shelf);
}

// Reads the shown states, so a binding still in flight is already reported.
std::optional<std::string> ExplorationShelfEditor::boundColumn(ExplorationShelfKey shelf) const
{
    const auto binding = shownStates().shelfLayout.binding(shelf);
    return binding ? std::optional<std::string>(binding->column) : std::nullopt;
}

// Binds a column to a shelf, or clears the shelf when the column is absent or empty. Filter and
// group have their own roads; other shelves change the layout and redraw the live chart or start a
// first one.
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
        m_commands.addGroupColumn(column, actionName.value_or(tr("Update Grouping")), std::move(completion));
        emit shelvesChanged();
        return;
    }
    // Must come before the states are copied, or the copy would miss what it fills in.
    hydrateShelfLayoutIfNeeded();
    ExplorationChartStates states = shownStates();
    states.shelfLayout = layoutBindingColumn(states.shelfLayout, shelf, column);
    const QString name = actionName.value_or(column ? tr("Bind Column") : tr("Clear Column"));
    if (const auto& live = m_commit.liveChart()) {
        beginEdit(*live, states, name, std::move(completion));
        return;
    }
    // Reached only with no chart drawn. A column may start the first chart; clearing a shelf has
    // nothing to draw and falls through to the end.
    if (column) {
        if (auto initial = makeInitialChart(shelf, *column, m_loading.kindOf(*column), states.chartType,
                m_outlet.theme(), m_commit.exploration().name())) {
            beginEdit(*initial, states, name, std::move(completion));
            return;
        }
    }
    // No chart to start (a column the source does not know): the shelf
    // would name what nothing draws, so nothing is kept.
    emit shelvesChanged();
    if (completion)
        completion(false);
}

// The command may call back into beginEdit through the constructor's callback. The signal is sent
// here as well, so the views reread the shelves even if no edit was started.
void ExplorationShelfEditor::setShelfAggregate(ExplorationShelfKey shelf, std::optional<AggregationType> aggregation,
    Completion completion)
{
    m_commands.setShelfAggregate(shelf, aggregation, tr("Change Aggregate"), std::move(completion));
    emit shelvesChanged();
}

void ExplorationShelfEditor::changeGranularity(DateGroupGranularity granularity, const std::string& column,
    Completion completion)
{
    m_commands.setGranularity(column, granularity, tr("Change Granularity"), std::move(completion));
    emit shelvesChanged();
}

void ExplorationShelfEditor::setSeriesColumn(std::optional<std::string> column, Completion completion)
{
    m_commands.setSeriesColumn(std::move(column), tr("Change Series"), std::move(completion));
    emit shelvesChanged();
}

void ExplorationShelfEditor::setSeriesLayout(SeriesLayout layout, Completion completion)
{
    m_commands.setSeriesLayout(layout, tr("Change Series Layout"), std::move(completion));
    emit shelvesChanged();
}

void ExplorationShelfEditor::makeShelfPermanent(ExplorationShelfKey shelf)
{
    m_commands.makeShelfPermanent(shelf);
    emit shelvesChanged();
}

bool ExplorationShelfEditor::isBIModeEnabled() const
{
    return shownStates().shelfLayout.isBIModeEnabled;
}

// Hydrates first, then compares, so the flag is checked against the filled layout. An unchanged
// flag starts no edit.
void ExplorationShelfEditor::setBIModeEnabled(bool enabled)
{
    hydrateShelfLayoutIfNeeded();
    ExplorationChartStates states = shownStates();
    if (states.shelfLayout.isBIModeEnabled == enabled)
        return;
    states.shelfLayout.isBIModeEnabled = enabled;
    const auto& live = m_commit.liveChart();
    // The flag lives in both the layout and the aggregate state. Without a chart no resolution
    // will update the second one, so both are written here.
    if (!live) {
        // Nothing drawn yet: the next chart is resolved under the new mode.
        states.aggregate.isBIModeEnabled = enabled;
        DataChart& exploration = m_commit.exploration();
        exploration.setShelfLayout(states.shelfLayout);
        exploration.setAggregateState(states.aggregate);
        emit shelvesChanged();
        return;
    }
    // Only the layout's flag is changed on this road; applyResolution replaces the aggregate state
    // with the resolved one.
    beginEdit(*live, states, tr("Toggle BI Mode"), {});
}

// Completion gets false when no chart is committed, which covers the same type chosen again and a
// type set before the first chart.
void ExplorationShelfEditor::changeChartType(ExplorationChartType type, std::optional<QString> actionName,
    Completion completion)
{
    if (chartType() == type) {
        if (completion)
            completion(false);
        return;
    }
    const auto& live = m_commit.liveChart();
    if (!live) {
        // The first chart is drawn in it.
        showing([&] { m_chartType = type; });
        if (completion)
            completion(false);
        return;
    }
    // The type stands only with a chart drawn in it.
    ExplorationChartStates states = shownStates();
    // Only the copy is changed. m_chartType follows in endEdit once the edit is committed, so a
    // failed edit leaves the old type standing.
    states.chartType = type;
    beginEdit(*live, states, actionName.value_or(tr("Change Chart Type")), std::move(completion));
}

// Second half of an edit on the resolver's road: turns the resolved layout into a chart and loads
// it. The states' shelf layout is passed on as edited; only the aggregate state is replaced.
void ExplorationShelfEditor::applyResolution(const ResolvedLayout& answer, const Chart& chart,
    ExplorationChartStates states, const QString& actionName, Completion completion)
{
    ExplorationChartLoading& loading = m_loading;
    const AppliedShelfLayout applied = applyResolvedLayout(answer, states.shelfLayout, states.aggregate, chart,
        states.chartType, [&loading](const std::string& c) { return loading.kindOf(c); }, m_outlet.theme());
    // A mark of another kind: a line or area along a category field runs
    // through it in order, its categories sorted.
    Chart drawn = applied.chart;
    const auto before = firstMarkIndex(chart);
    const auto after = firstMarkIndex(drawn);
    // A chart with no mark before counts as changed. If the first mark keeps its kind, for example
    // a bar that stays a bar, the order is left alone.
    if (after && (!before || chart.items[*before].kind() != drawn.items[*after].kind()))
        if (const auto mark = ExplorationMark::from(drawn.items[*after])) {
            // Called with no kinds given; those of the fields present are then looked up in the
            // loaded source.
            MarkAxisFields fields = markAxisFieldKinds(*mark, {});
            if (fields.xField)
                fields.xKind = loading.kindOf(*fields.xField);
            if (fields.yField)
                fields.yKind = loading.kindOf(*fields.yField);
            drawn = chartOrderedForChartType(drawn, fields);
        }
    states.aggregate = applied.aggregateState;
    loading.loadChart(drawn, states, ChartDataRequest::Purpose::commitEdit, actionName, std::move(completion));
}

// Replaces the column in the layout, filters and chart as one edit, so one undo step covers all
// three. Without a live chart the result is dropped.
void ExplorationShelfEditor::replaceShelfColumn(const std::string& oldName, const std::string& newName)
{
    hydrateShelfLayoutIfNeeded();
    ExplorationChartStates states = shownStates();
    const auto& live = m_commit.liveChart();
    const ColumnReplacement replaced = replacingColumn(states.shelfLayout, states.filters, live, oldName, newName);
    if (!replaced.changed || !live)
        return;
    states.shelfLayout = replaced.layout;
    states.filters = replaced.filters;
    beginEdit(*replaced.chart, states, tr("Replace Column"), {});
}

std::shared_ptr<DataFrame> ExplorationShelfEditor::filterSourceFrame() const
{
    return m_loading.sourceFrame();
}

// Compares the whole filter state before and after, so an edit starts only if something differs.
void ExplorationShelfEditor::addFilterColumn(const std::optional<std::string>& column)
{
    const ExplorationFilterState current = shownStates().filters;
    const ExplorationFilterState edited = addingFilterColumn(current, column);
    if (edited == current)
        return; // a column already there changes nothing
    editFilters(edited);
}

void ExplorationShelfEditor::removeFilter(const std::string& column)
{
    const ExplorationFilterState current = shownStates().filters;
    const ExplorationFilterState edited = removingFilterColumn(current, column);
    if (edited == current)
        return;
    editFilters(edited);
}

// Takes a complete filter state, not a change to one. With a chart it starts an edit; without one
// it writes to the item directly and reports false.
void ExplorationShelfEditor::editFilters(ExplorationFilterState filters, std::optional<QString> actionName,
    Completion completion)
{
    ExplorationChartStates states = shownStates();
    states.filters = std::move(filters);
    const auto& live = m_commit.liveChart();
    if (!live) {
        // Nothing drawn yet: the first chart is drawn under it.
        m_commit.exploration().setFilterState(states.filters);
        emit shelvesChanged();
        if (completion)
            completion(false);
        return;
    }
    // A filter asks nothing of the shelves' resolver: only the rows change.
    beginEdit(*live, states, actionName.value_or(tr("Update Filter")), std::move(completion), Road::load);
}

} // namespace vorn
