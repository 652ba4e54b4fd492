/*
 * Keeps the header strip's text in step with a boolean chart model, rebuilding the whole text
 * whenever the model reports a change of hovered value, data or hover position. The model is held
 * by reference and must outlive the strip.
 */
#include "VornTrevani/DistributionsViews/BooleanDistributionChartHeader.h"

#include "VornTrevani/DistributionCharts/BooleanDistributionChartModel.h"
#include "VornTrevani/DistributionCharts/DistributionChartHeaderTexts.h"

namespace vorn {

BooleanDistributionChartHeader::BooleanDistributionChartHeader(const BooleanDistributionChartModel& model, QWidget* parent)
    : DistributionChartHeaderStrip(parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("BooleanDistributionChartHeader"));
    connect(&m_model, &DistributionChartModel::changed, this, [this](DistributionChartChanges changes) {
        using C = DistributionChartChange;
        if (changes & (C::hoveredValue | C::data | C::hoveredPixelX))
            refresh();
    });
    // The signal reports later changes only, so the first text is set here.
    refresh();
}

void BooleanDistributionChartHeader::refresh() { showText(booleanChartHeaderText(m_model)); }

} // namespace vorn
