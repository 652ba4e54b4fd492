/*
 * Checks the chart description built from a time model: which buckets become bars, where their
 * edges lie, what the axis covers, and when the null bar and markers appear. The fixture loads
 * days and counts into a model of fixed size, and each test builds a description and compares its
 * items, columns and edges. Some tests also ask the model for positions, because the drawn axis
 * and the model's scale have to agree. Dates in the description are milliseconds since 1970, while
 * the tests write days since the reference date.
 */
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
// Converts days since the reference date into the chart's unit, milliseconds since 1970.
double ms(double days) { return Date {days * day}.secondsSince1970() * 1000; }

class TimeSpec : public ::testing::Test {
protected:
    // The two lists pair up by position, and a missing day marks the null bucket.
    void load(std::vector<std::optional<double>> days, std::vector<std::optional<int64_t>> counts)
    {
        model.update(std::make_shared<const DistributionChartData>(test::timeColumn(std::move(days), std::move(counts))), {});
        model.setChartSize({100, 40});
    }
    // Item ids in drawing order, so one comparison covers both which items exist and their
    // sequence.
    static std::vector<std::string> ids(const Chart& chart)
    {
        std::vector<std::string> out;
        for (const ChartItem& item : chart.items)
            out.push_back(item.id());
        return out;
    }
    TimeDistributionChartModel model {CastableType::Date(), [] { return Date {0}; }};
};

TEST_F(TimeSpec, SkipsBucketsWithoutADateOrCountButKeepsTheirPositions)
{
    load({10, std::nullopt, 20, 30}, {2, 5, std::nullopt, 4});
    const auto spec = timeDistributionChartSpec(model, true, false);
    // The first number is the position in the loaded column, not in this list: the bucket for day
    // 30 stays 3 although two before it are skipped. A hover or range index therefore still points
    // at the right bucket.
    EXPECT_EQ(spec.buckets, (std::vector<TimeDistributionChartBucket> {{0, Date {10 * day}, 2}, {3, Date {30 * day}, 4}}));
    // There is one more edge than there are buckets. The last bucket has no successor, so it
    // repeats the gap before it: 30 + (30 - 10) = 50.
    EXPECT_EQ(spec.binEdges, (std::vector<double> {ms(10), ms(30), ms(50)}));
    EXPECT_EQ(*spec.chart.data.column("time-x"), DataColumn::temporal("time-x", {ms(10), ms(30)}));
    EXPECT_EQ(ids(spec.chart), (std::vector<std::string> {"x-axis", "y-axis", "time-area", "null-bar"}));
    EXPECT_EQ(spec.chart.items[0].as<AxisItem>()->inset.right, 10);
    EXPECT_EQ(spec.chart.margin, (EdgeInsets {4, 36, 20, 4}));
    EXPECT_NO_THROW((void)spec.chart.jsonString());
}

// How many buckets a column has decides the bars' span and the axis: a lone
// bucket is one bar a day wide in the middle of a three-day axis (it once
// was 1 ms wide: no bar, an unreadable axis), two buckets span the axis from
// the first to the last, a column of NULLs only draws nothing.
struct BucketCase {
    const char* name;
    std::vector<std::optional<double>> days;
    std::vector<std::optional<int64_t>> counts;
    std::vector<std::string> items;
    std::vector<double> edges;
    std::vector<std::optional<double>> xs;
    std::pair<double, double> fixedDomain; // the x axis's: the model's own, where it measures
    std::optional<double> firstBarAt; // the lone bucket's position, from the chart's left, in widths
};

// Takes the loading helpers from TimeSpec and adds the case as a parameter.
class TimeBuckets : public TimeSpec, public ::testing::WithParamInterface<BucketCase> {};

TEST_P(TimeBuckets, DrawTheirBarsOverASpanTheAxisCanShow)
{
    const BucketCase& c = GetParam();
    load(c.days, c.counts);
    const auto spec = timeDistributionChartSpec(model, true, false);
    EXPECT_EQ(ids(spec.chart), c.items);
    EXPECT_EQ(spec.binEdges, c.edges);
    // A case without x values draws no items, so reading the first item as the axis would go out
    // of bounds.
    if (!c.xs.empty()) {
        EXPECT_EQ(*spec.chart.data.column("time-x"), DataColumn::temporal("time-x", c.xs));
        const auto* axis = spec.chart.items[0].as<AxisItem>();
        ASSERT_TRUE(axis);
        EXPECT_EQ(axis->domain, DomainSpec::fixed(c.fixedDomain.first, c.fixedDomain.second));
    }
    // The share applies to the plot width left for dates. A lone bucket on day 10 in an axis from
    // day 9 to 12 is a third of the way: 33.3 of 100 points, or 30 of 90 when nulls keep their
    // room.
    if (c.firstBarAt) {
        ASSERT_TRUE(model.xPosition(Date {*c.days.front() * day}));
        EXPECT_NEAR(*model.xPosition(Date {*c.days.front() * day}), model.plotWidth() * *c.firstBarAt, 1e-9);
        // The middle of the chart must give a date even for a lone bucket, which needs an axis
        // wider than a single instant.
        ASSERT_TRUE(model.date(std::optional<double>(model.chartSize().width / 2)));
    }
    if (c.days.front() == std::nullopt) {
        EXPECT_FALSE(model.nullsBarDomain()) << "no dates, no axis for the null bar";
    }
    if (const auto bar = model.nullsBarDomain()) {
        EXPECT_GT(bar->first, model.plotDomain().second) << "the null bar stands after the last bar";
        // Past the axis's domain, in the plot's last 5 points: where the
        // chart draws it and the pointer finds it.
        EXPECT_NEAR(*model.xPosition(bar->first), model.chartSize().width - 5, 1e-9);
        EXPECT_NEAR(*model.xPosition(bar->second), model.chartSize().width, 1e-9);
    }
    EXPECT_NO_THROW((void)spec.chart.jsonString());
}

// For several buckets the axis stops at the last bucket's start, while the edges go one gap
// further: days 10, 12 and 16 give an axis to 16 and a last edge of 16 + 4 = 20. The lone bucket
// is the exception, with both its edges as x values and a day of room on each side.
INSTANTIATE_TEST_SUITE_P(Cases, TimeBuckets,
    ::testing::Values(
        BucketCase {"oneBucket", {10}, {3}, {"x-axis", "y-axis", "time-area"}, {ms(10), ms(11)}, {ms(10), ms(11)},
            std::pair(ms(9), ms(12)), 1.0 / 3},
        BucketCase {"oneBucketAndNulls", {10, std::nullopt}, {3, 2}, {"x-axis", "y-axis", "time-area", "null-bar"},
            {ms(10), ms(11)}, {ms(10), ms(11)}, std::pair(ms(9), ms(12)), 1.0 / 3},
        BucketCase {"twoBuckets", {10, 12}, {3, 1}, {"x-axis", "y-axis", "time-area"}, {ms(10), ms(12), ms(14)},
            {ms(10), ms(12)}, std::pair(ms(10), ms(12)), 0.0},
        BucketCase {"threeBucketsAndNulls", {10, 12, 16, std::nullopt}, {3, 1, 2, 5},
            {"x-axis", "y-axis", "time-area", "null-bar"}, {ms(10), ms(12), ms(16), ms(20)}, {ms(10), ms(12), ms(16)},
            std::pair(ms(10), ms(16)), 0.0},
        BucketCase {"onlyNulls", {std::nullopt}, {4}, {}, {}, {}, {}, std::nullopt}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(TimeSpec, ALoneBucketSpansItsTimeUnit)
{
    load({10}, {3});
    // Changing the unit on the model is enough for the next description to use it, with no need to
    // load the data again.
    model.setGranularity(TimeBucketGranularity::hour);
    EXPECT_EQ(timeDistributionChartSpec(model, true, false).binEdges, (std::vector<double> {ms(10), ms(10) + 3600 * 1000}));
    model.setGranularity(TimeBucketGranularity::year);
    const auto edges = timeDistributionChartSpec(model, true, false).binEdges;
    ASSERT_EQ(edges.size(), 2u);
    // The tolerance of 25 hours accepts a year of 365 or 366 days.
    EXPECT_NEAR(edges[1] - edges[0], 365 * day * 1000, 25 * 3600 * 1000);
}

TEST_F(TimeSpec, NothingToDrawLeavesTheInteractionsWithoutEdges)
{
    // A null bucket alone leaves no date axis, so neither bars nor a null bar are drawn. The
    // interactions stay in the description even so.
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
    // The hovered option is set once and stays in the model, so the collapsed and expanded
    // descriptions differ only by the flag passed in.
    model.setHoveredOption(DistributionChartTimeInfo::max);
    EXPECT_EQ(ids(timeDistributionChartSpec(model, false, false).chart), (std::vector<std::string> {"x-axis", "y-axis", "time-area"}));
    const auto expanded = timeDistributionChartSpec(model, true, false);
    // Guards the access to the fourth item, where the marker follows the two axes and the area.
    ASSERT_EQ(expanded.chart.items.size(), 4u);
    const auto* marker = expanded.chart.items[3].as<AnnotationItem>();
    ASSERT_TRUE(marker);
    EXPECT_EQ(marker->id(), "ann-max");
    EXPECT_EQ(marker->value(), ms(30));
    // Replaces the max option, so the marker goes and the three basic items are left. The column
    // has no null bucket, so no null bar could make up the count.
    model.setHoveredOption(DistributionChartTimeInfo::nulls);
    EXPECT_EQ(timeDistributionChartSpec(model, true, false).chart.items.size(), 3u);
}

TEST_F(TimeSpec, WithoutNullsNoInsetAndNoBar)
{
    load({10, 20}, {1, 2});
    // The third argument selects the dark appearance, which shows in the grid colour: white at 8
    // percent opacity.
    const auto spec = timeDistributionChartSpec(model, true, true);
    // Nulls are shown by default, but without a null bucket no room is kept at the right and the
    // dates use the full width.
    EXPECT_EQ(spec.chart.items[0].as<AxisItem>()->inset.right, 0);
    EXPECT_EQ(spec.chart.items.size(), 3u);
    EXPECT_EQ(spec.chart.items[1].as<AxisItem>()->grid->color, Color::srgb(1, 1, 1, 0.08)) << "dark appearance";
}

} // namespace
} // namespace vorn
