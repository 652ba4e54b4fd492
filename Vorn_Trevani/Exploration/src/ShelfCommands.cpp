/*
 * Turns edits to a chart's shelves into a new ShelfLayout and sends it one of two ways. An edit
 * whose chart can be worked out here is committed directly, while one that may change grouping or
 * marks goes to the resolve callback. Every edit first hydrates the layout, then changes a copy of
 * the current one, so the stored layout stays as it was until the result is handed over. Without a
 * chart the layout is only stored on the exploration, and the completion hears false, as it does
 * when an edit changes nothing.
 */
#include "VornTrevani/Exploration/ShelfCommands.h"

#include "VornTrevani/Exploration/ShelfLayoutEdits.h"

#include "VornTrevani/Exploration/ExplorationMark.h"

#include <QCoreApplication>

#include <algorithm>

namespace vorn {

namespace {

// An empty completion is allowed: makeShelfPermanent passes one, and calling an empty function
// object would throw.
void finish(const ShelfCommands::Completion& completion, bool committed)
{
    if (completion)
        completion(committed);
}

} // namespace

ShelfCommands::ShelfCommands(ExplorationChartCommit& commit, Resolve resolve, Current current)
    : m_commit(commit)
    , m_resolve(std::move(resolve))
    , m_current(std::move(current))
{
}

ExplorationChartStates ShelfCommands::current() const
{
    // The supplied source of states wins when there is one; otherwise the states come from the
    // commit object.
    return m_current ? m_current() : m_commit.itemStates();
}

// Replaces just the layout. The other states are read at the time of the call, so an edit carries
// along whatever else is current.
ExplorationChartStates ShelfCommands::withLayout(ShelfLayout edited) const
{
    ExplorationChartStates states = current();
    states.shelfLayout = std::move(edited);
    return states;
}

void ShelfCommands::hydrateShelfLayoutIfNeeded()
{
    // The flag stays unset while there is no live chart, so a call made too early does not use up
    // the one attempt.
    if (m_didHydrate || !m_commit.liveChart())
        return;
    // Set even if nothing turns out to need filling. A layout that the user empties later is
    // therefore not refilled from the chart.
    m_didHydrate = true;
    DataChart& exploration = m_commit.exploration();
    if (auto filled = hydratedShelfLayout(exploration.shelfLayout(), *m_commit.liveChart())) {
        exploration.setShelfLayout(std::move(*filled));
        m_commit.adoptShelfLayout();
    }
}

bool ShelfCommands::isShelfSuggested(ExplorationShelfKey shelf) const
{
    const ExplorationChartStates states = current();
    return vorn::isShelfSuggested(states.shelfLayout, states.aggregate, shelf);
}

void ShelfCommands::makeShelfPermanent(ExplorationShelfKey shelf)
{
    hydrateShelfLayoutIfNeeded();
    const ExplorationChartStates states = current();
    // permanentShelfLayout takes a chart by reference, so an empty one is passed when none is
    // live.
    const chart::Chart noChart;
    auto permanent = permanentShelfLayout(states.shelfLayout, states.aggregate,
        m_commit.liveChart() ? *m_commit.liveChart() : noChart, shelf);
    if (!permanent)
        return;
    // The chart already shows this content: committed as it is, no resolution.
    commitEdited(m_commit.liveChart(), *permanent,
        QCoreApplication::translate("ShelfCommands", "Make Permanent"), {});
}

// Commits a chart that already fits the edited layout. A caller passes nullopt when there is no
// such chart; then the layout is recorded, nothing is committed and the completion hears false.
void ShelfCommands::commitEdited(const std::optional<chart::Chart>& chart, const ShelfLayout& edited,
    const QString& actionName, const Completion& completion)
{
    if (!chart) {
        m_commit.exploration().setShelfLayout(edited);
        finish(completion, false);
        return;
    }
    m_commit.commitChart(*chart, withLayout(edited), actionName, completion);
}

// Passes on the live chart as it is, with states that already hold the edited layout; fitting the
// chart to them is left to m_resolve. The completion travels along and is not answered here,
// except when no chart is live.
void ShelfCommands::resolveEdited(const ShelfLayout& edited, const QString& actionName,
    const Completion& completion)
{
    if (!m_commit.liveChart()) {
        m_commit.exploration().setShelfLayout(edited);
        finish(completion, false);
        return;
    }
    m_resolve(*m_commit.liveChart(), withLayout(edited), actionName, completion);
}

void ShelfCommands::setSeriesColumn(std::optional<std::string> column, const QString& actionName,
    const Completion& completion)
{
    hydrateShelfLayoutIfNeeded();
    // An empty name means no series. Passing one while no series is set thus compares equal below
    // and ends without an edit.
    if (column && column->empty())
        column.reset();
    const ShelfLayout previous = current().shelfLayout;
    if (previous.seriesColumn == column) {
        finish(completion, false);
        return;
    }
    ShelfLayout edited = previous;
    edited.seriesColumn = std::move(column);
    resolveEdited(edited, actionName, completion);
}

void ShelfCommands::setShelfAggregate(ExplorationShelfKey shelf, std::optional<AggregationType> aggregation,
    const QString& actionName, const Completion& completion)
{
    hydrateShelfLayoutIfNeeded();
    const ExplorationChartStates states = current();
    std::string chartColumn;
    // The chart's own column is looked up for bottom and left only; for the other shelves an empty
    // name goes to measureSourceColumn.
    if (m_commit.liveChart() && (shelf == ExplorationShelfKey::bottom || shelf == ExplorationShelfKey::left)) {
        const auto columns = firstMarkAxisColumns(*m_commit.liveChart());
        if (const auto found = columns.find(shelf); found != columns.end())
            chartColumn = found->second;
    }
    const std::string source = states.aggregate.measureSourceColumn(shelf, chartColumn);
    ShelfLayout edited = states.shelfLayout;
    // buildResolveShelvesQuery skips shelves without a binding, so a pin on such a shelf would
    // never reach the query. The source column is therefore bound as the user's own. With bottom
    // unbound and a source of "price", choosing Sum binds "price" to bottom and pins Sum there.
    if (aggregation && !edited.binding(shelf) && !source.empty())
        edited.setBinding(source, ItemOrigin::user, shelf);
    edited.setPinnedAggregate(aggregation, shelf);
    resolveEdited(edited, actionName, completion);
}

void ShelfCommands::addGroupColumn(std::optional<std::string> column, const QString& actionName,
    const Completion& completion)
{
    hydrateShelfLayoutIfNeeded();
    ShelfLayout edited = current().shelfLayout;
    auto& groups = edited.explicitGroupColumns;
    // No column means clear all explicit groups. A column already in the list is not added twice:
    // adding "a" to a, b leaves a, b, though the layout is still resolved.
    if (!column)
        groups.clear();
    else if (std::find(groups.begin(), groups.end(), *column) == groups.end())
        groups.push_back(*column);
    resolveEdited(edited, actionName, completion);
}

void ShelfCommands::setGranularity(const std::string& column, DateGroupGranularity granularity,
    const QString& actionName, const Completion& completion)
{
    hydrateShelfLayoutIfNeeded();
    const ShelfLayout previous = current().shelfLayout;
    ShelfLayout edited = previous;
    // None is stored as a missing entry, not as a value. Choosing none for a column without an
    // entry thus leaves the layouts equal, and the edit ends here with false.
    if (granularity == DateGroupGranularity::none)
        edited.granularities.erase(column);
    else
        edited.granularities[column] = granularity;
    if (edited == previous) {
        finish(completion, false);
        return;
    }
    resolveEdited(edited, actionName, completion);
}

void ShelfCommands::setSeriesLayout(chart::SeriesLayout layout, const QString& actionName,
    const Completion& completion)
{
    hydrateShelfLayoutIfNeeded();
    const ShelfLayout previous = current().shelfLayout;
    if (previous.seriesLayout == layout) {
        finish(completion, false);
        return;
    }
    // The requested layout is stored as given, while the chart gets what its mark can draw: split
    // on a bar chart is stored as split and drawn as grouped.
    ShelfLayout edited = previous;
    edited.seriesLayout = layout;
    // Without a series to lay out the layout is only recorded, for the next.
    commitEdited(m_commit.liveChart() ? chartWithSeriesLayout(*m_commit.liveChart(), layout) : std::nullopt, edited,
        actionName, completion);
}

} // namespace vorn
