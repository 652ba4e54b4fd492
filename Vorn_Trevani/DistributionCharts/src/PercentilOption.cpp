/*
 * Holds one percentile's index, its optional value and whether the chart shows it, under a random
 * id. The setters emit without comparing, so setting the same value again still notifies.
 */
#include "VornTrevani/DistributionCharts/PercentilOption.h"
#include "VornTrevani/DistributionCharts/DistributionChartSelection.h"

namespace vorn {

PercentilOption::PercentilOption(double index, bool showInChart, std::optional<double> value, QObject* parent)
    : QObject(parent)
    , m_id(Uuid::random())
    , m_index(index)
    , m_showInChart(showInChart)
{
    setValue(value);
}

void PercentilOption::setShowInChart(bool showInChart)
{
    m_showInChart = showInChart;
    emit showInChartChanged();
}

void PercentilOption::setValue(std::optional<double> value)
{
    m_value = value;
    emit valueChanged();
}

QString PercentilOption::label() const { return percentileLabel(m_index); }

} // namespace vorn
