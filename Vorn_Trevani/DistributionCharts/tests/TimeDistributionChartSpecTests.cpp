#include "ChartModelTestSupport.h"

#include "VornTrevani/DistributionCharts/TimeDistributionChartSpec.h"

#include <ChartSpec/Items/AnnotationItem.h>
#include <ChartSpec/Items/AxisItem.h>
#include <ChartSpec/Items/BarMark.h>

#include <gtest/gtest.h>

namespace vorn {
namespace {

using namespace chart;

const double day = 86400;
double ms(double days) { return Date {days * day}.secondsSince1970() * 1000; }

class TimeSpec : public ::testing::Test {
protected:
    void load(std::vector<std::optional<double>> days, std::vector<std::optional<int64_t>> counts)
    {
        model.update(std::make_shared<const DistributionChartData>(test::timeColumn(std::move(days), std::move(counts))), {});
        model.chartSize = {100, 40};
    }
    static std::vector<std::string> ids(const Chart& chart)
    {
        std::vector<std::string> out;
        for (const ChartItem& item : chart.items)
            out.push_back(item.id());
        return out;
    }
    NotificationCenter center;
    TimeDistributionChartModel model {CastableType::Date(), center, [] { return Date {0}; }};
};

TEST_F(TimeSpec, SkipsBucketsWithoutADateOrCountButKeepsTheirPositions)
{
    load({10, std::nullopt, 20, 30}, {2, 5, std::nullopt, 4});
    const auto spec = timeDistributionChartSpec(model, true, false);
    EXPECT_EQ(spec.buckets, (std::vector<TimeDistributionChartBucket> {{0, Date {10 * day}, 2}, {3, Date {30 * day}, 4}}));
    EXPECT_EQ(spec.binEdges, (std::vector<double> {ms(10), ms(30), ms(50)}));
    EXPECT_EQ(*spec.chart.data.column("time-x"), DataColumn::temporal("time-x", {ms(10), ms(30)}));
    EXPECT_EQ(ids(spec.chart), (std::vector<std::string> {"x-axis", "y-axis", "time-area", "null-bar"}));
    EXPECT_EQ(spec.chart.items[0].as<AxisItem>()->inset.right, 10);
    EXPECT_EQ(spec.chart.margin, (EdgeInsets {4, 36, 20, 4}));
    EXPECT_NO_THROW((void)spec.chart.jsonString());
}

TEST_F(TimeSpec, OneBucketIsOneMillisecondWide)
{
    load({10}, {3});
    EXPECT_EQ(timeDistributionChartSpec(model, false, false).binEdges, (std::vector<double> {ms(10), ms(10) + 1}));
}

TEST_F(TimeSpec, NothingToDrawLeavesTheInteractionsWithoutEdges)
{
    load({std::nullopt}, {3});
    const auto spec = timeDistributionChartSpec(model, true, false);
    EXPECT_TRUE(spec.chart.items.empty());
    EXPECT_EQ(spec.chart.data, DataTable());
    ASSERT_EQ(spec.chart.interactions.size(), 2u);
    EXPECT_EQ(spec.chart.interactions[1].id(), "time-range");
    EXPECT_TRUE(spec.binEdges.empty());
}

TEST_F(TimeSpec, MarkersOnlyWhenExpandedAndNeverForNulls)
{
    load({10, 20, 30}, {1, 2, 3});
    model.setHoveredOption(DistributionChartTimeInfo::max);
    EXPECT_EQ(ids(timeDistributionChartSpec(model, false, false).chart), (std::vector<std::string> {"x-axis", "y-axis", "time-area"}));
    const auto expanded = timeDistributionChartSpec(model, true, false);
    ASSERT_EQ(expanded.chart.items.size(), 4u);
    const auto* marker = expanded.chart.items[3].as<AnnotationItem>();
    ASSERT_TRUE(marker);
    EXPECT_EQ(marker->id(), "ann-max");
    EXPECT_EQ(marker->value(), ms(30));
    model.setHoveredOption(DistributionChartTimeInfo::nulls);
    EXPECT_EQ(timeDistributionChartSpec(model, true, false).chart.items.size(), 3u);
}

TEST_F(TimeSpec, WithoutNullsNoInsetAndNoBar)
{
    load({10, 20}, {1, 2});
    const auto spec = timeDistributionChartSpec(model, true, true);
    EXPECT_EQ(spec.chart.items[0].as<AxisItem>()->inset.right, 0);
    EXPECT_EQ(spec.chart.items.size(), 3u);
    EXPECT_EQ(spec.chart.items[1].as<AxisItem>()->grid->color, Color::srgb(1, 1, 1, 0.08)) << "dark appearance";
}

} // namespace
} // namespace vorn
