/*
 * Turns the chart model's statistics into a fixed list of labelled rows, first the info section
 * and then the guidelines, each carrying the option it stands for and its figure. The row order
 * and count don't depend on the data; without data just the figures change.
 */
#include "VornTrevani/DistributionCharts/BinnedDistributionChartOptionRows.h"
#include "VornTrevani/DistributionCharts/BinnedDistributionChartModel.h"

namespace vorn {

std::vector<DistributionChartOptionRow> binnedChartOptionRows(const BinnedDistributionChartModel& model)
{
    using S = DistributionChartOptionRow::Section;
    using G = DistributionChartGuidelineType;
    // Borrowed from the model, which keeps ownership, so it may be null and is used within this
    // call alone.
    const BinnedDistributionColumn* data = model.data().get();
    // Empties the figure when there is no data. The argument is evaluated before the call, so each
    // one still needs its own null check.
    const auto of = [&](double value) { return data ? std::optional(value) : std::nullopt; };
    const double mean = data ? data->meanValue : 0;
    const double stddev = data ? data->stddev : 0;
    // Labels are the statistics' own names, shown as they stand.
    return {
        {S::info, QStringLiteral("Std Dev"), DistributionChartInfo::stddev, of(stddev)},
        {S::info, QStringLiteral("IQR"), DistributionChartInfo::iqr, of(data ? data->iqr() : 0)},
        {S::info, QStringLiteral("Nulls"), DistributionChartInfo::nulls, data ? double(data->nullsCount) : 0.0},
        {S::guidelines, QStringLiteral("Mean"), G::mean, of(mean)},
        {S::guidelines, QStringLiteral("Mean - Std Dev"), G::stddevLeft, mean - stddev},
        {S::guidelines, QStringLiteral("Mean + Std Dev"), G::stddevRight, mean + stddev},
        {S::guidelines, QStringLiteral("Median"), G::median, of(data ? data->median : 0)},
        {S::guidelines, QStringLiteral("Q1"), G::q1, of(data ? data->percentile25 : 0)},
        {S::guidelines, QStringLiteral("Q3"), G::q3, of(data ? data->percentile75 : 0)},
        {S::guidelines, QStringLiteral("Min"), G::min, of(data ? data->minValue : 0)},
        {S::guidelines, QStringLiteral("Max"), G::max, of(data ? data->maxValue : 0)},
    };
}

} // namespace vorn
