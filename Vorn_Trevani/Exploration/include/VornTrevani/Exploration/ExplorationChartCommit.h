#pragma once
// The chart an exploration shows (its live chart) and the commit that makes
// a final chart the exploration's own: stored in the chart item, handed to
// the chart view (chartPushed) and undoable as one step together with the
// shelf, aggregate and filter states it was made for.
//
// The states the committed chart reflects are kept as the applied states;
// undo puts back the previous chart, its stored text and those states, on
// the chart item too, so the shelves never show what the chart lacks.
//
// An edit hands its states to the commit with its chart (commitChart): they
// reach the chart item only then, so nothing is put back when an edit
// commits nothing. A chart that cannot be stored (a number that is not
// finite) is not committed: the commit answers false, commitRefused says
// why and the item is left as it was.
//
// Main thread only. The chart item and the undo manager come through the
// constructor and must outlive this object (a null manager records no undo).

#include "VornTrevani/Exploration/ExplorationChartStates.h"

#include <ChartSpec/Chart/Chart.h>

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace vorn {

class ObservableUndoManager;

class ExplorationChartCommit : public QObject {
    Q_OBJECT

public:
    using Completion = std::function<void(bool committed)>;

    // The live chart is the item's stored chart when that reads, else none.
    ExplorationChartCommit(DataChart& exploration, ObservableUndoManager* undoManager, QObject* parent = nullptr);

    [[nodiscard]] DataChart& exploration() const noexcept { return m_exploration; }
    [[nodiscard]] const std::optional<chart::Chart>& liveChart() const noexcept { return m_liveChart; }
    // Raised by every commit and undo restore: a data load started for an
    // older generation is stale.
    [[nodiscard]] uint64_t commitGeneration() const noexcept { return m_generation; }

    [[nodiscard]] const ExplorationAggregateState& appliedAggregate() const noexcept { return m_applied.aggregate; }
    [[nodiscard]] const ExplorationFilterState& appliedFilters() const noexcept { return m_applied.filters; }
    [[nodiscard]] const ShelfLayout& appliedShelfLayout() const noexcept { return m_applied.shelfLayout; }
    // The item's states with the tab's chart type: what a commit without
    // states of its own records.
    [[nodiscard]] ExplorationChartStates itemStates() const;

    // Commits the chart as it is, with the item's current states, under the
    // action name. The completion (when given) is called once: true when
    // committed. Returns the same answer.
    bool commitLiveChartDirectly(const chart::Chart& chart, const QString& actionName, const Completion& completion = {});
    // Commits the chart made for `states`, which go on the chart item with
    // it (only those that differ are written); otherwise as above.
    bool commitChart(const chart::Chart& chart, const ExplorationChartStates& states, const QString& actionName,
        const Completion& completion = {});
    // The chart tab opens the stored chart: each category axis without a
    // visible window gets the first 20 categories, stored without an undo
    // step. A picture of the chart (a canvas card) never calls it.
    void openForEditing();
    // A change no undo step records (a category window scrolled): the chart
    // becomes the live chart and is stored, nothing is pushed or registered.
    // False when it cannot be encoded (nothing changes then).
    bool replaceLiveChartWithoutUndo(const chart::Chart& chart);
    // The item was renamed: a title inside the live chart that read the old
    // name reads the new one, pushed without an undo step of its own (the
    // rename has one, which brings it back the same way). An undo of an
    // older chart edit puts back its chart with the title of the name the
    // chart has then.
    void followRename();
    // The item's shelf layout describes the live chart as it is (a layout
    // filled from the chart): undo returns to it, not to the empty one.
    void adoptShelfLayout() { m_applied.shelfLayout = m_exploration.shelfLayout(); }
    // The chart type the tab's menu shows, recorded with every step (the
    // tab's own state, not the item's): an undo or redo puts it back with
    // its chart (chartTypeRestored), so the menu names what is drawn.
    void setChartTypeSource(std::function<ExplorationChartType()> source) { m_chartTypeSource = std::move(source); }

signals:
    // The chart to draw, after a commit or an undo restore.
    void chartPushed(const chart::Chart& chart);
    void commitRefused(const QString& message);
    // An undo or redo put back a step made under this chart type.
    void chartTypeRestored(vorn::ExplorationChartType type);

private:
    using AppliedStates = ExplorationChartStates;
    struct Snapshot {
        std::optional<chart::Chart> liveChart;
        std::optional<std::string> chartSpecJSON;
        AppliedStates applied;
        // The item's name when the chart was current (its title read it).
        std::string name;
    };

    [[nodiscard]] Snapshot snapshot() const;
    // Writes the states that differ from the item's: writing one counts it
    // as set anew, which would drop an unreadable stored value.
    void storeStates(const ExplorationChartStates& states);
    void registerRestore(Snapshot previous, const QString& actionName);
    void restore(const Snapshot& previous);

    DataChart& m_exploration;
    ObservableUndoManager* m_undoManager;
    std::optional<chart::Chart> m_liveChart;
    std::function<ExplorationChartType()> m_chartTypeSource;
    AppliedStates m_applied;
    // The item's name the live chart's title was last made for.
    std::string m_name;
    uint64_t m_generation = 0;
};

} // namespace vorn
