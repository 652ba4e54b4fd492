#pragma once
// The context menu of a histogram, for what was under the pointer (a bin,
// the selected range, a guideline, a percentile line or the null bar): its
// entries, and what each action does — a filter step (keep only BETWEEN /
// exclude NOT_BETWEEN the bin's or range's edges, as doubles), a NULL
// conversion of that range, the Merge Values sheet's request, or a change
// of the chart (hide a line, copy its value, show or hide the nulls).
//
// Steps go through the column operations with the frame's document's undo
// manager (none when the document is gone). A missing precondition changes
// nothing and answers `applied` false, for the menu to beep. The frame and
// model are held for the menu's life. Main thread only.

#include "VornTrevani/DistributionCharts/BinnedDistributionChartModel.h"
#include "VornTrevani/DistributionCharts/DistributionChartMenuEntry.h"

#include <VornTrevani/Document/DocumentFwd.h>

#include <VornCore/Transforms/ValueRange.h>

#include <QPointer>

#include <optional>
#include <utility>

namespace vorn {

class BinnedDistributionChartMenuActions {
public:
    BinnedDistributionChartMenuActions(DataFramePtr dataFrame, BinnedDistributionChartModel& model,
        DistributionChartMenuTarget target);

    [[nodiscard]] const DistributionChartMenuTarget& target() const noexcept { return m_target; }
    // The entries for the target; a percentile line no option matches has
    // none (and `missingPercentile()` answers true: the menu beeps).
    [[nodiscard]] std::vector<DistributionChartMenuEntry> entries() const;
    [[nodiscard]] bool missingPercentile() const;
    // The bin's edges, or the selected range's bounds; none for other targets.
    [[nodiscard]] std::optional<std::pair<double, double>> targetValueRange() const;

    DistributionChartMenuOutcome trigger(DistributionChartMenuAction action);
    // The menu closed, an entry chosen or not: the model's menu target goes.
    void menuDidClose();

private:
    [[nodiscard]] std::optional<ValueRange> valueRange() const;
    bool applyToRange(DistributionChartMenuAction action);
    [[nodiscard]] DistributionChartMenuEntry nullsToggle() const;

    DataFramePtr m_dataFrame;
    QPointer<BinnedDistributionChartModel> m_model;
    DistributionChartMenuTarget m_target;
};

} // namespace vorn
