#pragma once
// The shelf half of a chart tab: every edit of what sits on the shelves —
// a column bound or cleared, an aggregation, a date granularity, the
// grouping, the series column and its layout, the chart type, BI mode, the
// filters, a lost column replaced — and its resolution: the layout goes to
// the chart page's resolver, the answer rebuilds the chart's first mark,
// and the chart's rows load for the commit (ExplorationChartLoading). Each
// edit is one undo step under its name ("Change Aggregate", "Change
// Granularity", "Change Series", "Change Series Layout", …).
//
// The editor owns the edit in flight: its states (shelves, aggregation,
// filters, chart type) are kept here, shown by the shelves and the toolbar,
// and reach the chart item only with the commit of the chart made for them.
// So the document never holds a layout its chart lacks — not while the edit
// resolves (a save then writes what is committed), not after a dropped,
// failed or refused edit (nothing was written), not when the tab closed
// meanwhile. A newer edit starts from the one in flight.
//
// Main thread only. Made and owned by the tab's controller (its outlet),
// beside the roles it is given, none of which it touches as it goes; the
// document is held weakly.

#include "VornTrevani/Charts/ShelfLayout.h"
#include "VornTrevani/Exploration/ExplorationChartStates.h"
#include "VornTrevani/Exploration/ShelfCommands.h"

#include <ChartSpec/Chart/Chart.h>
#include <ChartSpec/Messages/ShelfMessages.h>

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorn::charts {
class ChartViewCore;
}

namespace vorn {

class DataFrame;
class Document;
class ExplorationChartCommit;
class ExplorationChartLoading;
class ExplorationChartOutlet;
class ShelfLayoutResolver;

class ExplorationShelfEditor final : public QObject {
    Q_OBJECT

public:
    using Completion = std::function<void(bool committed)>;

    // The source's facts come from `loading`, which also loads the rows of
    // each resolved edit; the chart page resolves the shelves.
    ExplorationShelfEditor(ExplorationChartOutlet& outlet, ExplorationChartCommit& commit,
        ExplorationChartLoading& loading, Document& document, charts::ChartViewCore& chartView);
    // Pending resolutions are told false.
    ~ExplorationShelfEditor() override;

    // The states the shelves show: the edit in flight's, else the item's.
    [[nodiscard]] ExplorationChartStates shownStates() const;
    [[nodiscard]] bool hasEditInFlight() const noexcept { return m_inFlight.has_value(); }

    // Binds `column` to the shelf (none clears it): an axis shelf takes it as
    // the user's binding (its partner on the same axis is cleared), the
    // Grouping shelf groups by it, the Filters shelf adds a filter. The
    // completion is called once, true when the chart was committed.
    void bindColumn(ExplorationShelfKey shelf, std::optional<std::string> column,
        std::optional<QString> actionName = std::nullopt, Completion completion = {});
    // The column shown bound to an axis shelf, if any.
    [[nodiscard]] std::optional<std::string> boundColumn(ExplorationShelfKey shelf) const;

    // The shelf edits of the shelves' pills and the columns list, each
    // resolved again under its action name; the same value again commits
    // nothing.
    void setShelfAggregate(ExplorationShelfKey shelf, std::optional<AggregationType> aggregation, Completion completion = {});
    void changeGranularity(DateGroupGranularity granularity, const std::string& column, Completion completion = {});
    void setSeriesColumn(std::optional<std::string> column, Completion completion = {});
    void setSeriesLayout(chart::SeriesLayout layout, Completion completion = {});
    // A suggested shelf made the user's ("Make Permanent").
    void makeShelfPermanent(ExplorationShelfKey shelf);
    [[nodiscard]] bool isShelfSuggested(ExplorationShelfKey shelf) const;
    // The shelf commands as the assistant's chart tools call them (their own
    // action names and completions); their edits are this editor's.
    [[nodiscard]] ShelfCommands& commands() noexcept { return m_commands; }
    // Once per tab: an empty layout filled from the live chart.
    void hydrateShelfLayoutIfNeeded();

    // BI mode on or off, the chart resolved again under it ("Toggle BI Mode").
    void setBIModeEnabled(bool enabled);
    [[nodiscard]] bool isBIModeEnabled() const;
    // The mark the shelves are drawn with; the chart is resolved again
    // ("Change Chart Type", or the given name). The completion is called
    // once: true when a chart was committed in the type (false also when the
    // type is the current one or there is no chart).
    [[nodiscard]] ExplorationChartType chartType() const noexcept
    {
        return m_inFlight ? m_inFlight->states.chartType : m_chartType;
    }
    void setChartType(ExplorationChartType type) { changeChartType(type); }
    void changeChartType(ExplorationChartType type, std::optional<QString> actionName = std::nullopt,
        Completion completion = {});

    // One column swapped for another in the shelves, grouping, series,
    // filters and the marks' encodings ("Replace Column"); the chart is
    // resolved again.
    void replaceShelfColumn(const std::string& oldName, const std::string& newName);

    // ---- the Filter shelf: each edit draws the chart again under the
    // filter, which goes on the chart item with it, one undo step ("Update
    // Filter", or the given name).
    // Adds the column (once); none empties the filter.
    void addFilterColumn(const std::optional<std::string>& column);
    void removeFilter(const std::string& column);
    // The filter as the popover's panel or the assistant wrote it; without a
    // chart it is stored at once. The completion is called once: true when
    // a chart was committed under it.
    void editFilters(ExplorationFilterState filters, std::optional<QString> actionName = std::nullopt,
        Completion completion = {});
    // The source frame the filter's values are read from.
    [[nodiscard]] std::shared_ptr<DataFrame> filterSourceFrame() const;

signals:
    // The shelf layout the tab shows may have changed (an edit begun, ended,
    // committed or undone).
    void shelvesChanged();
    void chartTypeChanged(vorn::ExplorationChartType type);

private:
    struct EditInFlight {
        uint64_t ticket = 0;
        ExplorationChartStates states;
    };
    enum class Road { resolve, load };
    // `states` become the edit in flight and `chart` is resolved under them
    // (or only its rows loaded), then committed with them.
    void beginEdit(const chart::Chart& chart, const ExplorationChartStates& states, const QString& actionName,
        Completion completion, Road road = Road::resolve);
    void endEdit(uint64_t ticket, bool committed, ExplorationChartType type);
    // The shelves and the chart type follow whatever `change` does.
    void showing(const std::function<void()>& change);
    void applyResolution(const chart::ResolvedLayout& answer, const chart::Chart& chart,
        ExplorationChartStates states, const QString& actionName, Completion completion);

    ExplorationChartOutlet& m_outlet;
    ExplorationChartCommit& m_commit;
    ExplorationChartLoading& m_loading;
    QPointer<Document> m_document;
    ShelfCommands m_commands;
    ShelfLayoutResolver* m_resolver = nullptr;
    // The type of the committed chart (the tab's, recorded with each step).
    ExplorationChartType m_chartType = ExplorationChartType::automatic;
    std::optional<EditInFlight> m_inFlight;
    uint64_t m_lastTicket = 0;
};

} // namespace vorn
