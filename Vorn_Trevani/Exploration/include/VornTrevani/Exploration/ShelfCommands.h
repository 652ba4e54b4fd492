#pragma once
// What each shelf command of an exploration changes — the commands the
// shelves, the columns list and the assistant give: filling an empty layout
// from the chart once, telling suggested shelf content, making it permanent
// ("Make Permanent"), a shelf's aggregate, a grouping column, a date
// granularity, and the series column and series layout. Each turns the
// current states into the edited ones; who keeps the edit in flight and
// sees it resolved is the caller (the chart tab's ExplorationShelfEditor).
// Every command but the question fills the
// layout first. An edit starts from the current states (the edit in
// flight's, else the item's) and hands its edited states on; they reach the
// chart item only with the chart committed for them, so an edit whose
// resolution commits nothing, or a refused commit, leaves the item as it
// was. Without a live chart a layout change is stored at once (there is no
// chart to disagree with).
//
// The resolution of a changed layout (the chart page's resolver, then the
// rebuilt chart's commit with the states) is the caller's: it comes through
// the constructor and must call its completion once. So do the current
// states (the item's when none are given).
//
// Main thread only. The commit outlives this object.

#include "VornTrevani/Exploration/ExplorationChartCommit.h"

#include <QString>

#include <functional>
#include <optional>
#include <string>

namespace vorn {

class ShelfCommands {
public:
    using Completion = ExplorationChartCommit::Completion;
    using Resolve = std::function<void(const chart::Chart& chart, const ExplorationChartStates& states,
        const QString& actionName, Completion completion)>;
    using Current = std::function<ExplorationChartStates()>;

    ShelfCommands(ExplorationChartCommit& commit, Resolve resolve, Current current = {});

    // Once per editor, and only once there is a live chart.
    void hydrateShelfLayoutIfNeeded();
    [[nodiscard]] bool isShelfSuggested(ExplorationShelfKey shelf) const;
    void makeShelfPermanent(ExplorationShelfKey shelf);
    // An empty column counts as none. The completion is called once: false
    // when nothing was committed.
    void setSeriesColumn(std::optional<std::string> column, const QString& actionName, const Completion& completion = {});
    // Pins the aggregation (none unpins it); an empty shelf given an
    // aggregation is first bound to its measure source column, else (bottom
    // and left) to the chart's x or y column. Then resolves.
    void setShelfAggregate(ExplorationShelfKey shelf, std::optional<AggregationType> aggregation,
        const QString& actionName, const Completion& completion = {});
    // Adds an explicit group column once (none clears them all), then
    // resolves, also when nothing changed.
    void addGroupColumn(std::optional<std::string> column, const QString& actionName, const Completion& completion = {});
    // The date granularity of a grouping column (none: its raw values),
    // then resolves; the same granularity again commits nothing.
    void setGranularity(const std::string& column, DateGroupGranularity granularity, const QString& actionName,
        const Completion& completion = {});
    // The layout keeps the requested series layout even when the chart has
    // no series to lay out (it applies to the next series).
    void setSeriesLayout(chart::SeriesLayout layout, const QString& actionName, const Completion& completion = {});

private:
    [[nodiscard]] ExplorationChartStates current() const;
    // The current states with the edited layout.
    [[nodiscard]] ExplorationChartStates withLayout(ShelfLayout edited) const;
    // Resolves the live chart under the edited layout; without one the
    // layout is stored (there is no chart to disagree with) and the
    // completion is told false.
    void resolveEdited(const ShelfLayout& edited, const QString& actionName, const Completion& completion);
    // Commits `chart` as it is under the edited layout; without a chart the
    // layout is stored and the completion told false.
    void commitEdited(const std::optional<chart::Chart>& chart, const ShelfLayout& edited, const QString& actionName,
        const Completion& completion);

    ExplorationChartCommit& m_commit;
    Resolve m_resolve;
    Current m_current;
    bool m_didHydrate = false;
};

} // namespace vorn
