/*
 * Keeps an exploration's live chart and its stored JSON in step and makes chart edits undoable. A
 * commit encodes the chart, takes a snapshot of the old state, stores the new one, announces it
 * and registers restore with the undo manager. restore registers its own opposite in the same way,
 * so undo and redo alternate. Default windows and renames change the live chart without an undo
 * step. Whichever way the live chart is replaced, m_generation goes up.
 */
#include "VornTrevani/Exploration/ExplorationChartCommit.h"

#include "VornTrevani/Exploration/CategoryScroll.h"

#include "VornTrevani/Charts/ChartTitle.h"

#include <VornTrevani/Platform/ObservableUndoManager.h>

#include <QLoggingCategory>

#include <exception>
#include <utility>

namespace vorn {

namespace {

Q_LOGGING_CATEGORY(commitLog, "vorn.exploration.commit")

std::optional<chart::Chart> storedChart(const DataChart& exploration)
{
    // A chart never stored and one that can't be read both leave the live chart empty; the stored
    // text itself isn't touched.
    if (!exploration.chartSpecJSON())
        return std::nullopt;
    try {
        return chart::Chart::fromMigratingJson(*exploration.chartSpecJSON());
    } catch (const std::exception&) {
        return std::nullopt; // the item shows the unreadable-chart notice
    }
}

} // namespace

ExplorationChartCommit::ExplorationChartCommit(DataChart& exploration, ObservableUndoManager* undoManager,
    QObject* parent)
    : QObject(parent)
    , m_exploration(exploration)
    , m_undoManager(undoManager)
    , m_liveChart(storedChart(exploration))
    , m_applied(itemStates())
    , m_name(exploration.name())
{
}

void ExplorationChartCommit::followRename()
{
    const std::string name = m_exploration.name();
    // The name is remembered before the early return, so the next rename starts from the right one
    // even if there is no chart now.
    const std::string before = std::exchange(m_name, name);
    if (!m_liveChart || before == name)
        return;
    // The item rewrote its stored chart already (DataChart::setName).
    if (auto renamed = chartFollowingRename(*m_liveChart, before, name)) {
        ++m_generation;
        m_liveChart = std::move(renamed);
        emit chartPushed(*m_liveChart);
    }
}

void ExplorationChartCommit::openForEditing()
{
    // The stored JSON carries the windows from then on, so opening the chart
    // again changes nothing.
    if (!m_liveChart)
        return;
    // The comparison keeps an already windowed chart from being written again and from raising
    // m_generation.
    chart::Chart windowed = withDefaultVisibleWindows(*m_liveChart);
    if (windowed != *m_liveChart)
        replaceLiveChartWithoutUndo(windowed);
}

// The chart type comes from the source callback, not the item; without a callback it reads as
// automatic.
ExplorationChartStates ExplorationChartCommit::itemStates() const
{
    return ExplorationChartStates::of(
        m_exploration, m_chartTypeSource ? m_chartTypeSource() : ExplorationChartType::automatic);
}

// Setters run just for values that differ, so an edit to the chart alone doesn't touch the other
// states. The chart type isn't stored here.
void ExplorationChartCommit::storeStates(const ExplorationChartStates& states)
{
    if (m_exploration.aggregateState() != states.aggregate)
        m_exploration.setAggregateState(states.aggregate);
    if (m_exploration.filterState() != states.filters)
        m_exploration.setFilterState(states.filters);
    if (m_exploration.shelfLayout() != states.shelfLayout)
        m_exploration.setShelfLayout(states.shelfLayout);
}

// The stored text is kept beside the live chart because the two can differ: unreadable JSON has
// text but no live chart, and undo must bring back exactly that text.
ExplorationChartCommit::Snapshot ExplorationChartCommit::snapshot() const
{
    return {m_liveChart, m_exploration.chartSpecJSON(), m_applied, m_exploration.name()};
}

bool ExplorationChartCommit::commitLiveChartDirectly(const chart::Chart& chart, const QString& actionName,
    const Completion& completion)
{
    return commitChart(chart, itemStates(), actionName, completion);
}

// completion runs once, before the return, with the same result that is returned.
bool ExplorationChartCommit::commitChart(const chart::Chart& chart, const ExplorationChartStates& states,
    const QString& actionName, const Completion& completion)
{
    std::string text;
    // Encoding comes first because it can throw; at this point nothing has changed, so a refused
    // chart leaves the item, the live chart and the undo stack as they were.
    try {
        text = chart.jsonString();
    } catch (const std::exception&) {
        qCDebug(commitLog) << "chart not committed: it cannot be encoded";
        emit commitRefused(tr("The chart can't be saved because it holds a number that isn't finite."));
        if (completion)
            completion(false);
        return false;
    }

    ++m_generation;
    // Must be taken before the assignments below, or undo would restore the new chart.
    Snapshot previous = snapshot();
    m_liveChart = chart;
    m_applied = states;
    storeStates(states);
    m_exploration.setChartSpecJSON(std::move(text));
    emit chartPushed(*m_liveChart);
    registerRestore(std::move(previous), actionName);
    if (completion)
        completion(true);
    return true;
}

// Also encodes before changing anything. No signal is emitted on either outcome, so the caller has
// to act on the result.
bool ExplorationChartCommit::replaceLiveChartWithoutUndo(const chart::Chart& chart)
{
    std::string text;
    try {
        text = chart.jsonString();
    } catch (const std::exception&) {
        return false;
    }
    ++m_generation;
    m_liveChart = chart;
    m_exploration.setChartSpecJSON(std::move(text));
    return true;
}

void ExplorationChartCommit::registerRestore(Snapshot previous, const QString& actionName)
{
    if (!m_undoManager)
        return;
    // The snapshot moves into the closure, so the undo step doesn't depend on later changes to the
    // item.
    m_undoManager->registerUndo(this, [this, previous = std::move(previous)] { restore(previous); });
    if (!actionName.isEmpty())
        m_undoManager->setActionName(actionName);
}

void ExplorationChartCommit::restore(const Snapshot& previous)
{
    ++m_generation;
    // Taken before anything is put back, since it becomes the opposite step.
    Snapshot current = snapshot();
    m_liveChart = previous.liveChart;
    std::optional<std::string> text = previous.chartSpecJSON;
    // Renamed since: its title reads the name the chart has now.
    if (m_liveChart && previous.name != m_exploration.name())
        if (auto renamed = chartFollowingRename(*m_liveChart, previous.name, m_exploration.name())) {
            try {
                // Text first, then the move: if encoding throws, both still hold the snapshot's
                // version and agree with each other. A chart saved under "Sales" and restored
                // under "Revenue" goes through this path.
                text = renamed->jsonString();
                m_liveChart = std::move(renamed);
            } catch (const std::exception&) {
                qCDebug(commitLog) << "a restored chart keeps its title: it cannot be encoded";
            }
        }
    // Brings the remembered name up to date, so followRename won't apply the same rename to the
    // restored chart again.
    m_name = m_exploration.name();
    m_applied = previous.applied;
    storeStates(previous.applied);
    m_exploration.setChartSpecJSON(text);
    // storeStates leaves out the chart type, so it travels by this signal, ahead of the chart
    // itself.
    emit chartTypeRestored(previous.applied.chartType);
    if (m_liveChart)
        emit chartPushed(*m_liveChart);
    // Registered during undo this becomes the redo step (and the reverse);
    // the manager keeps the action's name.
    registerRestore(std::move(current), {});
}

} // namespace vorn
