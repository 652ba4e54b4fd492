#pragma once
// The context menu of a time histogram: over the null bar its toggle; over
// the selected date range Merge..., Convert to NULL, Keep Only (BETWEEN the
// range's earlier and later bucket dates) and Exclude (NOT_BETWEEN), each a
// step of the frame (or the Merge Values sheet's request), then the toggle.
//
// Steps go through the column operations with the frame's document's undo
// manager (none when the document is gone); a missing precondition answers
// `applied` false for the menu to beep. Main thread only.

#include "VornTrevani/DistributionCharts/DistributionChartMenuEntry.h"
#include "VornTrevani/DistributionCharts/TimeDistributionChartModel.h"

#include <VornTrevani/Document/DocumentFwd.h>

#include <VornCore/Transforms/ValueRange.h>

#include <QPointer>

namespace vorn {

class TimeDistributionChartMenuActions {
public:
    TimeDistributionChartMenuActions(DataFramePtr dataFrame, TimeDistributionChartModel& model,
        DistributionChartTimeMenuTarget target);

    [[nodiscard]] std::vector<DistributionChartMenuEntry> entries() const;
    // One bucket's date as both ends, or the selected range's dates; none
    // for the null bar, without data or without a range.
    [[nodiscard]] std::optional<ValueRange> valueRange() const;
    DistributionChartMenuOutcome trigger(DistributionChartMenuAction action);
    void menuDidClose();

private:
    DataFramePtr m_dataFrame;
    QPointer<TimeDistributionChartModel> m_model;
    DistributionChartTimeMenuTarget m_target;
};

} // namespace vorn
