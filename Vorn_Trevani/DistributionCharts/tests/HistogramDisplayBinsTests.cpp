/*
 * Checks how stored histogram bins become what the chart draws: holes in the list are filled with
 * zero-count bins, bins turn into edge and height columns, and the columns are padded to one
 * length for a data table. A bin reads as index, lower edge, upper edge and a count that may be
 * missing.
 */
#include "VornTrevani/DistributionCharts/HistogramDisplayBins.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

BinnedDistributionColumn column(std::vector<BinnedDistributionPoint> bins, double minValue = 0)
{
    return BinnedDistributionColumn(0, "amount", minValue, 40, 10, 2, 0, 5, 10, 15, std::move(bins));
}

struct DisplayCase {
    const char* name;
    std::vector<BinnedDistributionPoint> stored;
    double minValue;
    std::vector<BinnedDistributionPoint> expected;
};

class DisplayBins : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(DisplayBins, FillGapsWithEmptyBins)
{
    EXPECT_EQ(histogramDisplayBins(column(GetParam().stored, GetParam().minValue)), GetParam().expected);
}

// An inserted bin is numbered by its slot from the minimum, while stored bins keep their own
// index: with minimum 5 and bins 10 wide, the hole at 15 is slot (15 - 5) / 10 = 1, between stored
// bins 7 and 8. A stored missing count stays missing.
INSTANTIATE_TEST_SUITE_P(Cases, DisplayBins,
    ::testing::Values(DisplayCase {"noGap", {{0, 0, 10, 3}, {1, 10, 20, 4}}, 0, {{0, 0, 10, 3}, {1, 10, 20, 4}}},
        DisplayCase {"gapInTheMiddle", {{0, 0, 10, 3}, {1, 20, 30, std::nullopt}}, 0,
            {{0, 0, 10, 3}, {1, 10, 20, 0}, {1, 20, 30, std::nullopt}}},
        DisplayCase {"gapFromAShiftedMinimum", {{7, 5, 15, 3}, {8, 25, 35, 1}}, 5, {{7, 5, 15, 3}, {1, 15, 25, 0}, {8, 25, 35, 1}}},
        DisplayCase {"noBinWidth", {{0, 4, 4, 9}}, 4, {{0, 4, 4, 9}}},
        DisplayCase {"noBins", {}, 0, {}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(DisplayBins, ARidiculousSlotCountKeepsTheStoredBins)
{
    // Bins 1e-9 wide spread over 1e9 would need about 1e18 slots, so the list must come back
    // unfilled.
    const std::vector<BinnedDistributionPoint> stored = {{0, 0, 1e-9, 1}, {1, 1e9, 1e9 + 1e-9, 1}};
    EXPECT_EQ(histogramDisplayBins(column(stored)), stored);
}

TEST(HistogramArea, StepsThroughTheEdgesAndEndsAtZero)
{
    // Two bins give three points, one per edge. The missing count is drawn as 0, and the last 0
    // closes the area.
    const auto columns = histogramAreaColumns({{0, 0, 10, 3}, {1, 10, 20, std::nullopt}});
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_EQ(columns[0], chart::DataColumn::numeric("hist-x", {0.0, 10.0, 20.0}));
    EXPECT_EQ(columns[1], chart::DataColumn::numeric("hist-y", {3.0, 0.0, 0.0}));
    EXPECT_EQ(histogramBinEdges({{0, 0, 10, 3}, {1, 10, 20, 1}}), (std::vector<double> {0, 10, 20}));
    EXPECT_TRUE(histogramBinEdges({}).empty());
}

TEST(HistogramArea, ShortColumnsArePaddedWithTheirLastValue)
{
    // Three bins have four edges, so four rows are the longest column and set the table's length.
    // An empty column has no last value to repeat and gets zeros.
    auto columns = histogramAreaColumns({{0, 0, 10, 3}, {1, 10, 20, 5}, {2, 20, 30, 1}});
    columns.push_back(chart::DataColumn::numeric("ann-iqr-x", {5.0, 15.0}));
    columns.push_back(chart::DataColumn::numeric("ann-empty", {}));
    const chart::DataTable table = paddedDataTable(columns);
    EXPECT_EQ(table.rowCount(), 4u);
    EXPECT_EQ(*table.column("ann-iqr-x"), chart::DataColumn::numeric("ann-iqr-x", {5.0, 15.0, 15.0, 15.0}));
    EXPECT_EQ(*table.column("ann-empty"), chart::DataColumn::numeric("ann-empty", {0.0, 0.0, 0.0, 0.0}));
    EXPECT_EQ(paddedDataTable({chart::DataColumn::numeric("a", {})}), chart::DataTable());
    EXPECT_EQ(paddedDataTable({}), chart::DataTable());
}

} // namespace
} // namespace vorn
