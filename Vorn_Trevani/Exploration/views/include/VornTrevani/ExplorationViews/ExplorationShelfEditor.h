#pragma once
// The shelf half of a chart tab: every edit of what sits on the shelves —
// a column bound or cleared, an aggregation, a date granularity, the
// grouping, the series column and its layout, the chart type, BI mode, the
// filters, a lost column replaced — and its resolution: the layout goes to
// the chart page's resolver, the answer rebuilds the chart's first mark,
// and the chart's rows load for the commit (ExplorationChartLoading). Each
// edit is one undo step under its name ("Change Aggregate", "Change
// Granularity", "Change Series", "Change Series Layout", …) and stands only
// with its chart: a dropped, failed or refused edit puts the shelves back,
// also when the tab closed meanwhile.
//
// Main thread only. Made and owned by the tab's controller, which outlives it.

#include "VornTrevani/Charts/ShelfLayout.h"
#include "VornTrevani/Exploration/ExplorationChartType.h"
#include "VornTrevani/Exploration/ExplorationFilterCommands.h"
#include "VornTrevani/Exploration/ExplorationShelfEdits.h"

#include <ChartSpec/Chart/Chart.h>
#include <ChartSpec/Messages/ShelfMessages.h>

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

class DataFrame;
class ExplorationContentController;
class ShelfLayoutResolver;

class ExplorationShelfEditor final : public QObject {
    Q_OBJECT

public:
    using Completion = std::function<void(bool committed)>;

    explicit ExplorationShelfEditor(ExplorationContentController& content);
    // Pending resolutions are told false (their shelves go back on the item).
    ~ExplorationShelfEditor() override;

    // Binds `column` to the shelf (none clears it): an axis shelf takes it as
    // the user's binding (its partner on the same axis is cleared), the
    // Grouping shelf groups by it, the Filters shelf adds a filter. The
    // completion is called once, true when the chart was committed.
    void bindColumn(ExplorationShelfKey shelf, std::optional<std::string> column,
        std::optional<QString> actionName = std::nullopt, Completion completion = {});
    // The column bound to an axis shelf, if any.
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
    // The shelf edits as the assistant's chart tools call them (their own
    // action names and completions).
    [[nodiscard]] ExplorationShelfEdits& shelfEdits() noexcept { return m_shelfEdits; }
    // Once per tab: an empty layout filled from the live chart.
    void hydrateShelfLayoutIfNeeded();

    // BI mode on or off, the chart resolved again under it ("Toggle BI Mode").
    void setBIModeEnabled(bool enabled);
    [[nodiscard]] bool isBIModeEnabled() const;
    // The mark the shelves are drawn with; the chart is resolved again
    // ("Change Chart Type", or the given name). The completion is called
    // once: true when a chart was committed in the type (false also when the
    // type is the current one or there is no chart).
    [[nodiscard]] ExplorationChartType chartType() const noexcept { return m_chartType; }
    void setChartType(ExplorationChartType type) { changeChartType(type); }
    void changeChartType(ExplorationChartType type, std::optional<QString> actionName = std::nullopt,
        Completion completion = {});

    // One column swapped for another in the shelves, grouping, series,
    // filters and the marks' encodings ("Replace Column"); the chart is
    // resolved again.
    void replaceShelfColumn(const std::string& oldName, const std::string& newName);

    // ---- the Filter shelf: each edit stores the filter on the chart item
    // and draws the chart again under it, one undo step ("Update Filter");
    // an edit whose chart is not committed is put back.
    [[nodiscard]] std::vector<FilterShelfEntry> filterShelfEntries() const;
    // Adds the column (once); none empties the filter.
    void addFilterColumn(const std::optional<std::string>& column);
    void removeFilter(const std::string& column);
    // The filter state on the item changed (the popover's panel wrote it).
    void applyFilterState();
    // The source frame the filter's values are read from.
    [[nodiscard]] std::shared_ptr<DataFrame> filterSourceFrame() const;

    // `chart` resolved under the item's current shelves, aggregates and
    // filters, its rows loaded and committed (one undo step).
    void resolveChart(const chart::Chart& chart, const QString& actionName, Completion completion);

signals:
    // The shelf layout the tab shows may have changed (a commit, an undo, a
    // put-back edit).
    void shelvesChanged();
    void chartTypeChanged(vorn::ExplorationChartType type);

private:
    void applyResolution(const chart::ResolvedLayout& answer, const chart::Chart& chart, const QString& actionName,
        Completion completion);
    // The edit's completion, telling the shelves when it put the layout back.
    [[nodiscard]] Completion shelvesFollow(Completion completion);

    ExplorationContentController& m_content;
    ExplorationShelfEdits m_shelfEdits;
    ShelfLayoutResolver* m_resolver = nullptr;
    ExplorationChartType m_chartType = ExplorationChartType::automatic;
    // The filter the last committed chart was drawn under.
    std::optional<ExplorationFilterState> m_committedFilter;
};

} // namespace vorn
