#pragma once
// The read-out above a true/false chart: while the pointer rests on a bar,
// its name ("True", "False", "Null Values") over its count and share
// ("3 (75.00%)"), both centred on the bar and kept inside the header; empty
// otherwise. Follows the model's hover, data and bar-position changes
// (only this model's), so every boolean chart — a frame's card, a profile
// card — shows the same read-out.
//
// Main thread only. The model must outlive the header.

#include "VornTrevani/DistributionsViews/DistributionChartHeaderStrip.h"

namespace vorn {

class BooleanDistributionChartModel;

class BooleanDistributionChartHeader : public DistributionChartHeaderStrip {
    Q_OBJECT

public:
    BooleanDistributionChartHeader(const BooleanDistributionChartModel& model, QWidget* parent = nullptr);

    // Reads both lines from the model again.
    virtual void refresh();

private:
    const BooleanDistributionChartModel& m_model;
};

} // namespace vorn
