/*
 * Checks the rows that binnedChartOptionRows builds from a chart model. Each test prepares a
 * model, reduces its rows to label and value and compares the whole list, so a row that is added,
 * dropped, renamed or moved fails the test.
 */
#include "ChartModelTestSupport.h"

#include "VornTrevani/DistributionCharts/BinnedDistributionChartModel.h"
#include "VornTrevani/DistributionCharts/BinnedDistributionChartOptionRows.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

std::vector<std::pair<QString, std::optional<double>>> shown(const std::vector<DistributionChartOptionRow>& rows)
{
    std::vector<std::pair<QString, std::optional<double>>> out;
    for (const auto& row : rows)
        out.emplace_back(row.label, row.value);
    return out;
}

TEST(HistogramOptionRows, WithoutDataOnlyNullsAndTheMeanBandsReadZero)
{
    BinnedDistributionChartModel model(CastableType::Double());
    // An empty optional is not equal to 0.0, so the expected list tells a row without a value from
    // one that reads zero.
    const std::optional<double> dash;
    EXPECT_EQ(shown(binnedChartOptionRows(model)),
        (std::vector<std::pair<QString, std::optional<double>>> {{"Std Dev", dash}, {"IQR", dash}, {"Nulls", 0.0},
            {"Mean", dash}, {"Mean - Std Dev", 0.0}, {"Mean + Std Dev", 0.0}, {"Median", dash}, {"Q1", dash}, {"Q3", dash},
            {"Min", dash}, {"Max", dash}}));
}

TEST(HistogramOptionRows, ShowTheColumnsStatisticsUnderTheirItems)
{
    BinnedDistributionChartModel model(CastableType::Double());
    // The single bin has no part in the expected numbers. They come from the column's own
    // statistics: IQR is 12 - 4 = 8, and the mean's bands are 8 - 3 = 5 and 8 + 3 = 11.
    model.update(test::chartData(test::binnedColumn({{0, 0, 10, 1}}, 5, 0, 20)), {});
    const auto rows = binnedChartOptionRows(model);
    EXPECT_EQ(shown(rows),
        (std::vector<std::pair<QString, std::optional<double>>> {{"Std Dev", 3.0}, {"IQR", 8.0}, {"Nulls", 5.0}, {"Mean", 8.0},
            {"Mean - Std Dev", 5.0}, {"Mean + Std Dev", 11.0}, {"Median", 7.0}, {"Q1", 4.0}, {"Q3", 12.0}, {"Min", 0.0},
            {"Max", 20.0}}));
    // The indexes follow the order of the list above, so moving a row means changing them too.
    EXPECT_EQ(rows[1].item, DistributionOptionItem(DistributionChartInfo::iqr));
    EXPECT_EQ(rows[4].item, DistributionOptionItem(DistributionChartGuidelineType::stddevLeft));
    EXPECT_EQ(rows[3].section, DistributionChartOptionRow::Section::guidelines);
}

} // namespace
} // namespace vorn
