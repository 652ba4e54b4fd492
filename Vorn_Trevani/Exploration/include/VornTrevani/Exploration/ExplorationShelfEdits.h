#pragma once
// The shelf edits of an exploration that the shelves, the columns list and
// the assistant call: filling an empty layout from the chart once, telling
// suggested shelf content, making it permanent ("Make Permanent"), and the
// series column and series layout. Every edit but the question fills the
// layout first; a layout change stands only with the chart committed for
// it: an edit whose resolution commits nothing, or a refused commit, puts
// the layout back (unless another edit changed it since).
//
// The resolution of a changed layout (the chart page's resolver, then the
// rebuilt chart's commit) is the caller's: it comes through the constructor
// and must call its completion once.
//
// Main thread only. The commit outlives this object.

#include "VornTrevani/Exploration/ExplorationChartCommit.h"

#include <QString>

#include <functional>
#include <optional>
#include <string>

namespace vorn {

class ExplorationShelfEdits {
public:
    using Completion = ExplorationChartCommit::Completion;
    using Resolve = std::function<void(const chart::Chart& chart, const QString& actionName, Completion completion)>;

    ExplorationShelfEdits(ExplorationChartCommit& commit, Resolve resolve);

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
    // Stores the edited layout and resolves the live chart; without one the
    // layout change stands (there is no chart to disagree with) and the
    // completion is told false.
    void resolveEdited(const ShelfLayout& previous, const ShelfLayout& edited, const QString& actionName,
        const Completion& completion);
    // Puts `previous` back when the chart item still holds `edited`.
    void restoreLayoutIfUnchanged(const ShelfLayout& edited, const ShelfLayout& previous);

    ExplorationChartCommit& m_commit;
    Resolve m_resolve;
    bool m_didHydrate = false;
};

} // namespace vorn
