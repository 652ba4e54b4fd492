/*
 * Applies edits to the shelf layout and brings the live chart into line with them. Series column,
 * aggregate, group and granularity edits follow one path: fill the layout from the chart once,
 * change a copy, store it and resolve the chart, rolling the layout back if nothing was committed.
 * Making a shelf permanent and changing the series layout skip resolution and commit a chart
 * directly.
 */
#include "VornTrevani/Exploration/ExplorationShelfEdits.h"

#include "VornTrevani/Exploration/ShelfLayoutEdits.h"

#include "VornTrevani/Exploration/ExplorationMark.h"

#include <QCoreApplication>

#include <algorithm>

namespace vorn {

namespace {

void finish(const ExplorationShelfEdits::Completion& completion, bool committed)
{
    // An empty completion is allowed and skipped.
    if (completion)
        completion(committed);
}

} // namespace

ExplorationShelfEdits::ExplorationShelfEdits(ExplorationChartCommit& commit, Resolve resolve)
    : m_commit(commit)
    , m_resolve(std::move(resolve))
{
}

void ExplorationShelfEdits::hydrateShelfLayoutIfNeeded()
{
    // Without a live chart the flag stays unset, so a later edit tries again. Once a chart has
    // been seen the layout is not filled a second time, even if there was nothing to fill.
    if (m_didHydrate || !m_commit.liveChart())
        return;
    m_didHydrate = true;
    DataChart& exploration = m_commit.exploration();
    if (auto filled = hydratedShelfLayout(exploration.shelfLayout(), *m_commit.liveChart())) {
        exploration.setShelfLayout(std::move(*filled));
        m_commit.adoptShelfLayout();
    }
}

bool ExplorationShelfEdits::isShelfSuggested(ExplorationShelfKey shelf) const
{
    const DataChart& exploration = m_commit.exploration();
    // The vorn:: prefix is needed because the member of the same name hides the free function.
    return vorn::isShelfSuggested(exploration.shelfLayout(), exploration.aggregateState(), shelf);
}

void ExplorationShelfEdits::restoreLayoutIfUnchanged(const ShelfLayout& edited, const ShelfLayout& previous)
{
    // Rolls back only while the layout is still the one this edit stored. If edit B fails after
    // edit C has replaced it, C stays.
    if (m_commit.exploration().shelfLayout() == edited)
        m_commit.exploration().setShelfLayout(previous);
}

void ExplorationShelfEdits::makeShelfPermanent(ExplorationShelfKey shelf)
{
    hydrateShelfLayoutIfNeeded();
    DataChart& exploration = m_commit.exploration();
    const ShelfLayout previous = exploration.shelfLayout();
    // Passed when there is no live chart, so the call below has a chart to read either way.
    const chart::Chart noChart;
    auto permanent = permanentShelfLayout(previous, exploration.aggregateState(),
        m_commit.liveChart() ? *m_commit.liveChart() : noChart, shelf);
    if (!permanent)
        return;
    // Copied before the move, because the rollback test compares against it.
    const ShelfLayout edited = *permanent;
    exploration.setShelfLayout(std::move(*permanent));
    // The chart already shows this content: committed as it is, no resolution.
    if (m_commit.liveChart()
        && !m_commit.commitLiveChartDirectly(*m_commit.liveChart(),
            QCoreApplication::translate("ExplorationShelfEdits", "Make Permanent")))
        restoreLayoutIfUnchanged(edited, previous);
}

void ExplorationShelfEdits::resolveEdited(const ShelfLayout& previous, const ShelfLayout& edited,
    const QString& actionName, const Completion& completion)
{
    // The edit is stored before resolving. With no live chart it stays stored, although the
    // completion reports false.
    m_commit.exploration().setShelfLayout(edited);
    if (!m_commit.liveChart()) {
        finish(completion, false);
        return;
    }
    // Layouts and completion are captured by value so the callback can run after this call has
    // returned; this object must still exist then.
    m_resolve(*m_commit.liveChart(), actionName, [this, edited, previous, completion](bool committed) {
        if (!committed)
            restoreLayoutIfUnchanged(edited, previous);
        finish(completion, committed);
    });
}

void ExplorationShelfEdits::setSeriesColumn(std::optional<std::string> column, const QString& actionName,
    const Completion& completion)
{
    hydrateShelfLayoutIfNeeded();
    // An empty name counts as no series column, so it compares equal to an unset one below.
    if (column && column->empty())
        column.reset();
    const ShelfLayout previous = m_commit.exploration().shelfLayout();
    if (previous.seriesColumn == column) {
        finish(completion, false);
        return;
    }
    ShelfLayout edited = previous;
    edited.seriesColumn = std::move(column);
    resolveEdited(previous, edited, actionName, completion);
}

void ExplorationShelfEdits::setShelfAggregate(ExplorationShelfKey shelf, std::optional<AggregationType> aggregation,
    const QString& actionName, const Completion& completion)
{
    hydrateShelfLayoutIfNeeded();
    const DataChart& exploration = m_commit.exploration();
    std::string current;
    // Only these two shelves are looked up among the first mark's axis columns; for the others
    // current stays empty.
    if (m_commit.liveChart() && (shelf == ExplorationShelfKey::bottom || shelf == ExplorationShelfKey::left)) {
        const auto columns = firstMarkAxisColumns(*m_commit.liveChart());
        if (const auto found = columns.find(shelf); found != columns.end())
            current = found->second;
    }
    const std::string source = exploration.aggregateState().measureSourceColumn(shelf, current);
    const ShelfLayout previous = exploration.shelfLayout();
    ShelfLayout edited = previous;
    // Pinning a sum on an unbound left shelf whose source is sales first binds sales there with
    // user origin. Removing an aggregate, or having no source column, binds nothing.
    if (aggregation && !edited.binding(shelf) && !source.empty())
        edited.setBinding(source, ItemOrigin::user, shelf);
    edited.setPinnedAggregate(aggregation, shelf);
    resolveEdited(previous, edited, actionName, completion);
}

void ExplorationShelfEdits::addGroupColumn(std::optional<std::string> column, const QString& actionName,
    const Completion& completion)
{
    hydrateShelfLayoutIfNeeded();
    const ShelfLayout previous = m_commit.exploration().shelfLayout();
    ShelfLayout edited = previous;
    auto& groups = edited.explicitGroupColumns;
    // No column empties the groups. A name already present is not added twice, but the chart is
    // still resolved.
    if (!column)
        groups.clear();
    else if (std::find(groups.begin(), groups.end(), *column) == groups.end())
        groups.push_back(*column);
    resolveEdited(previous, edited, actionName, completion);
}

void ExplorationShelfEdits::setGranularity(const std::string& column, DateGroupGranularity granularity,
    const QString& actionName, const Completion& completion)
{
    hydrateShelfLayoutIfNeeded();
    const ShelfLayout previous = m_commit.exploration().shelfLayout();
    ShelfLayout edited = previous;
    // none is stored as absence, so setting it on a column without an entry leaves the layout
    // equal and ends below with false.
    if (granularity == DateGroupGranularity::none)
        edited.granularities.erase(column);
    else
        edited.granularities[column] = granularity;
    if (edited == previous) {
        finish(completion, false);
        return;
    }
    resolveEdited(previous, edited, actionName, completion);
}

void ExplorationShelfEdits::setSeriesLayout(chart::SeriesLayout layout, const QString& actionName,
    const Completion& completion)
{
    hydrateShelfLayoutIfNeeded();
    DataChart& exploration = m_commit.exploration();
    const ShelfLayout previous = exploration.shelfLayout();
    if (previous.seriesLayout == layout) {
        finish(completion, false);
        return;
    }
    ShelfLayout edited = previous;
    edited.seriesLayout = layout;
    exploration.setShelfLayout(edited);
    const auto relaidOut = m_commit.liveChart() ? chartWithSeriesLayout(*m_commit.liveChart(), layout) : std::nullopt;
    // With no live chart or no relaid chart there is nothing to commit: the completion gets false,
    // while the new layout stays stored.
    if (!relaidOut) {
        finish(completion, false);
        return;
    }
    // The completion travels with the commit call, so this branch only puts the layout back.
    if (!m_commit.commitLiveChartDirectly(*relaidOut, actionName, completion))
        restoreLayoutIfUnchanged(edited, previous);
}

} // namespace vorn
