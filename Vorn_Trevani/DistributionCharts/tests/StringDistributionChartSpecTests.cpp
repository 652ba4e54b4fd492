/*
 * Checks the chart description built from a string column's value counts, and the lookup from a
 * bar index to the hovered value. Both read the same model, so its data and its setting for
 * showing nulls decide which bars exist and which indexes can be hovered. The expanded flag is
 * passed with each call and isn't kept in the model.
 */
#include "ChartModelTestSupport.h"

#include "VornTrevani/DistributionCharts/StringDistributionChartSpec.h"

#include <ChartSpec/Items/AxisItem.h>
#include <ChartSpec/Items/BarMark.h>

#include <gtest/gtest.h>

namespace vorn {
namespace {

using namespace chart;

class ValueCountSpec : public ::testing::Test {
protected:
    // Loads two fixed values and a chosen null count. The values take bar indexes 0 and 1, so a
    // shown null bar is index 2.
    void load(int64_t nulls)
    {
        auto data = std::make_shared<StringDistributionChartData>();
        data->values = {{"Oslo", 5}, {"Rome", 2}};
        data->nullsCount = nulls;
        model.update(std::make_shared<const DistributionChartData>(std::shared_ptr<const StringDistributionChartData>(data)), {});
    }
    StringDistributionChartModel model {"city"};
};

TEST_F(ValueCountSpec, OneBarPerValueAndTheShownNulls)
{
    load(3);
    auto spec = stringDistributionChartSpec(model, true, false);
    // The null bar comes after the values, and the kind column tells it apart from them, so a
    // value isn't recognised as null by its label.
    EXPECT_EQ(spec.categories, (std::vector<std::string> {"Oslo", "Rome", "Nulls"}));
    EXPECT_EQ(*spec.chart.data.column("count"), DataColumn::numeric("count", {5.0, 2.0, 3.0}));
    EXPECT_EQ(*spec.chart.data.column("kind"), DataColumn::categorical("kind", {"value", "value", "null"}));
    ASSERT_EQ(spec.chart.items.size(), 3u);
    EXPECT_EQ(spec.chart.items[2].id(), "bars");
    EXPECT_EQ(spec.chart.items[2].as<BarMark>()->cornerRadius.topLeft, 2);
    EXPECT_TRUE(spec.chart.items[1].as<AxisItem>()->visible);
    EXPECT_EQ(spec.chart.margin, (EdgeInsets {4, 36, 4, 4}));
    EXPECT_NO_THROW((void)spec.chart.jsonString());

    // The collapsed chart keeps its axis item but hides it, and the 36 points of margin shrink to
    // 4 with it.
    model.setShowNulls(false);
    spec = stringDistributionChartSpec(model, false, false);
    EXPECT_EQ(spec.categories, (std::vector<std::string> {"Oslo", "Rome"}));
    EXPECT_FALSE(spec.chart.items[1].as<AxisItem>()->visible);
    EXPECT_EQ(spec.chart.margin, EdgeInsets::all(4));
}

TEST_F(ValueCountSpec, NoNullsNoNullBarAndNoDataNoBars)
{
    // A null count of 0 adds no bar even though nulls are still shown.
    load(0);
    EXPECT_EQ(stringDistributionChartSpec(model, true, false).categories.size(), 2u);
    model.clearData();
    const auto empty = stringDistributionChartSpec(model, true, false);
    EXPECT_TRUE(empty.categories.empty());
    EXPECT_EQ(empty.chart.data.rowCount(), 0u);
    EXPECT_EQ(empty.chart.items.size(), 3u) << "the two axes and an empty bar layer";
}

TEST_F(ValueCountSpec, HoverResolvesOnlyExpandedBarsWithAPosition)
{
    load(3);
    using H = StringDistributionChartHoveredValueType;
    EXPECT_EQ(stringChartHoveredValue(model, true, 1, 40.0, 3), H(StringDistributionChartHoveredValue {1, {"Rome", 2}}));
    EXPECT_EQ(stringChartHoveredValue(model, true, 2, 40.0, 3), H(StringDistributionChartHoveredNull {}));
    EXPECT_FALSE(stringChartHoveredValue(model, false, 1, 40.0, 3)) << "collapsed";
    EXPECT_FALSE(stringChartHoveredValue(model, true, 1, std::nullopt, 3)) << "no bar found";
    EXPECT_FALSE(stringChartHoveredValue(model, true, 3, 40.0, 3)) << "past the bars";
    EXPECT_FALSE(stringChartHoveredValue(model, true, -1, 40.0, 3));
    // The arguments match the call that found the null bar above, so only the model's setting can
    // turn the result into nothing.
    model.setShowNulls(false);
    EXPECT_FALSE(stringChartHoveredValue(model, true, 2, 40.0, 3)) << "the hidden null bar";
}

} // namespace
} // namespace vorn
