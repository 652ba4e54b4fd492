// A text column's card chart: which ten values it draws, in which order,
// when it is drawn again, and the bars, bands and axes it hands the chart.

#include "VornTrevani/Profile/ProfileStringBarChart.h"

#include <ChartSpec/Chart/ChartItem.h>
#include <ChartSpec/Items/AxisItem.h>
#include <ChartSpec/Items/BarMark.h>

#include <gtest/gtest.h>

namespace vorn {
namespace {

using namespace chart;

// Gives an empty vector when the table has no "value" column, so a size check reports the loss
// instead of a null pointer being followed.
std::vector<std::optional<std::string>> shownValues(const DataTable& table)
{
    const DataColumn* column = table.column("value");
    return column ? column->stringValues() : std::vector<std::optional<std::string>> {};
}

std::vector<std::optional<double>> shownCounts(const DataTable& table)
{
    const DataColumn* column = table.column("count");
    return column ? column->numericValues() : std::vector<std::optional<double>> {};
}

// Twenty-five values, "v0" to "v24", with counts that tie in pairs.
std::vector<FrequencyEntry> frequencies()
{
    std::vector<FrequencyEntry> entries;
    // 7 and 13 share no factor, so i and i + 13 get the same count: 11 and 24 both give 12. Only i
    // = 12 has no partner; its count is 84 mod 13 = 6, below the ten highest, which end at 8.
    for (int i = 0; i < 25; ++i)
        entries.push_back({"v" + std::to_string(i), int64_t((i * 7) % 13)});
    return entries;
}

TEST(ProfileStringBarChart, FrequentValuesShowTheTenHighestFromTheTenthToTheFirst)
{
    StringBarChartRows rows;
    // The first update of a fresh object has to report a change. The checks that follow read the
    // rows it filled, hence ASSERT.
    ASSERT_TRUE(rows.update("city", frequencies()));
    ASSERT_EQ(rows.rows().size(), 10u);
    // Counts of i: (7i mod 13). 12 at i = 11, 24; 11 at 9, 22; 10 at 7, 20;
    // 9 at 5, 18; 8 at 3, 16: ties keep their given order.
    const std::vector<std::string> expected {"v11", "v24", "v9", "v22", "v7", "v20", "v5", "v18", "v3", "v16"};
    std::vector<std::string> got;
    for (const StringDistributionChartDataPoint& row : rows.rows())
        got.push_back(row.value);
    EXPECT_EQ(got, expected);

    const DataTable table = stringBarChartData(rows.rows());
    // Checked with ASSERT because the next two lines follow the pointers from column() without
    // testing them for null.
    ASSERT_EQ(table.columnNames(), (std::vector<std::string> {"value", "count"}));
    EXPECT_EQ(table.column("value")->kind(), DataKind::categorical);
    EXPECT_EQ(table.column("count")->kind(), DataKind::numeric);
    const auto values = shownValues(table);
    ASSERT_EQ(values.size(), 10u);
    EXPECT_EQ(values.front(), "v16") << "the tenth first";
    EXPECT_EQ(values.back(), "v11") << "the most frequent last: its band is at the top";
    // Counts go in as int64_t and come out of the numeric column as doubles. The last entry
    // belongs to v11: 77 mod 13 = 12.
    EXPECT_EQ(shownCounts(table).back(), 12.0);
}

TEST(ProfileStringBarChart, ValueCountsShowTheirFirstTenInTheirOrder)
{
    // The counts fall from 100 to 71, so the ten rows kept are c0 to c9, with 100 to 91.
    StringDistributionChartData counts;
    for (int i = 0; i < 30; ++i)
        counts.values.push_back({"c" + std::to_string(i), 100 - i});
    StringBarChartRows rows;
    // This overload takes a function for the counts and calls it only when the column name or the
    // number differs from the last update.
    ASSERT_TRUE(rows.update("city", 7, [&] { return counts; }));
    ASSERT_EQ(rows.rows().size(), 10u);
    EXPECT_EQ(rows.rows().front().value, "c0");
    EXPECT_EQ(rows.rows().back().value, "c9");
    // The table reverses the rows for this source too, so the tenth value, c9, comes first.
    EXPECT_EQ(shownValues(stringBarChartData(rows.rows())).front(), "c9");
}

// Drawn again only when the rows come from something else.
TEST(ProfileStringBarChart, TheSameDataTwiceIsNotDrawnAgain)
{
    StringDistributionChartData counts;
    counts.values.push_back({"a", 3});
    int built = 0;
    // Captures by reference, so each call shows up in built.
    const auto make = [&] {
        ++built;
        return counts;
    };
    StringBarChartRows rows;
    EXPECT_TRUE(rows.update("city", 7, make));
    EXPECT_FALSE(rows.update("city", 7, make)) << "same column, same value counts";
    // Read before the updates below, which have new keys and would raise the number.
    EXPECT_EQ(built, 1) << "the counts are not read again";
    EXPECT_TRUE(rows.update("town", 7, make)) << "another column";
    EXPECT_TRUE(rows.update("town", 8, make)) << "other value counts";

    const std::vector<FrequencyEntry> entries {{"a", 3}};
    // The content is the same, "a" with 3, but the change of source alone counts as new data.
    EXPECT_TRUE(rows.update("town", entries)) << "from value counts to frequent values: always";
    EXPECT_FALSE(rows.update("town", entries));
    // Entries are compared by their counts as well as their values: 4 in place of 3 is a change.
    EXPECT_TRUE(rows.update("town", std::vector<FrequencyEntry> {{"a", 4}}));
    // "town" and 8 were also the last value counts key used, so the frequent values in between
    // must have made that key void.
    EXPECT_TRUE(rows.update("town", 8, make)) << "back to the value counts";
}

TEST(ProfileStringBarChart, WithoutRowsTheChartGetsTheEmptyTableAndTheSameItems)
{
    EXPECT_EQ(stringBarChartData({}), DataTable::empty());
    // The items are built without any rows, so they can't depend on the data. Their order matters:
    // the next test picks them by position.
    const std::vector<ChartItem> items = stringBarChartItems();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].id(), "y-axis");
    EXPECT_EQ(items[1].id(), "x-axis");
    EXPECT_EQ(items[2].id(), "bars");
}

// The bands on the left with their labels cut in the middle past 70, the
// counts along the bottom in compact SI, the bars blue with rounded corners.
TEST(ProfileStringBarChart, TheItemsDrawBandsOnTheLeftAndCountsAlongTheBottom)
{
    const EdgeInsets margin = stringBarChartMargin();
    EXPECT_EQ(margin.top, 8);
    EXPECT_EQ(margin.right, 16);
    EXPECT_EQ(margin.bottom, 28);
    // Leaves 10 beyond the 70 that a band label may take.
    EXPECT_EQ(margin.left, 80);

    const std::vector<ChartItem> items = stringBarChartItems();
    // as() gives a pointer that is tested before use, so an item of another kind ends the test
    // here.
    const auto* values = items[0].as<AxisItem>();
    ASSERT_TRUE(values);
    EXPECT_EQ(values->axisEdge, AxisEdge::left);
    EXPECT_EQ(values->scaleType, ScaleType::band);
    EXPECT_EQ(values->bandPadding, 0.15);
    EXPECT_EQ(values->zIndex, 50);
    EXPECT_EQ(values->style.tickFontSize, 11);
    EXPECT_EQ(values->style.tickTruncation, TickTruncation::middle);
    EXPECT_EQ(values->style.tickMaxWidth, 70);
    EXPECT_EQ(values->style.axisWidth, 0);
    EXPECT_EQ(values->style.tickLength, 0);
    EXPECT_EQ(values->style.textColor, Color::srgb(0, 0, 0, 0.6));

    const auto* counts = items[1].as<AxisItem>();
    ASSERT_TRUE(counts);
    EXPECT_EQ(counts->axisEdge, AxisEdge::bottom);
    EXPECT_EQ(counts->scaleType, ScaleType::linear);
    EXPECT_EQ(counts->domain, DomainSpec::nice());
    EXPECT_EQ(counts->tickFormat, TickFormat::siCompact(false));
    EXPECT_EQ(counts->style.tickFontSize, 10);
    EXPECT_EQ(counts->style.tickMaxWidth, 0);

    const auto* bars = items[2].as<BarMark>();
    ASSERT_TRUE(bars);
    // The bars lie sideways: length from "count" on x, band from "value" on y. Both names must
    // match the columns stringBarChartData makes.
    EXPECT_EQ(bars->x, ChannelBinding::field("count"));
    EXPECT_EQ(bars->y, ChannelBinding::field("value"));
    // Colour channels run from 0 to 1, so green is 122 / 255, about 0.478.
    EXPECT_EQ(bars->fill, ColorBinding::constant(Color::srgb(0, 122.0 / 255.0, 1, 1)));
    EXPECT_EQ(bars->cornerRadius, CornerRadii::uniform(3));
}

} // namespace
} // namespace vorn
