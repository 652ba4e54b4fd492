#pragma once
// The context menu of a boolean column's true / false / null bars: its
// entries, and the steps its actions add — keep only (EQUALS) or exclude
// (NOT_EQUALS) the clicked value (NULL for the null bar), or convert the
// true or false values to NULL — and the null bar's toggle.
//
// Steps go through the column operations with the frame's document's undo
// manager (none when the document is gone). Main thread only.

#include "VornTrevani/DistributionCharts/BooleanDistributionChartModel.h"
#include "VornTrevani/DistributionCharts/DistributionChartMenuEntry.h"

#include <VornTrevani/Document/DocumentFwd.h>

#include <QPointer>

namespace vorn {

class BooleanDistributionChartMenuActions {
public:
    BooleanDistributionChartMenuActions(DataFramePtr dataFrame, BooleanDistributionChartModel& model,
        BooleanDistributionChartHoveredValueType target);

    [[nodiscard]] BooleanDistributionChartHoveredValueType target() const noexcept { return m_target; }
    [[nodiscard]] std::vector<DistributionChartMenuEntry> entries() const;
    DistributionChartMenuOutcome trigger(DistributionChartMenuAction action);
    void menuDidClose();

private:
    DataFramePtr m_dataFrame;
    QPointer<BooleanDistributionChartModel> m_model;
    BooleanDistributionChartHoveredValueType m_target;
};

} // namespace vorn
