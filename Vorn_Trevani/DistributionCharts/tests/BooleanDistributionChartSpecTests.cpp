/*
 * Checks the chart spec built from a boolean column's counts, and the mapping from a hovered row
 * back to its bar. Tests load the counts into the fixture's model, then build a spec or ask for
 * the hovered value. Categories, counts and colours are parallel lists in the order true, false,
 * nulls, so a change to that order has to reach all three.
 */
#include "ChartModelTestSupport.h"

#include "VornTrevani/DistributionCharts/BooleanDistributionChartSpec.h"

#include <ChartSpec/Items/AxisItem.h>
#include <ChartSpec/Items/BarMark.h>

#include <gtest/gtest.h>

namespace vorn {
namespace {

using namespace chart;
using V = BooleanDistributionChartHoveredValueType;

class BooleanSpec : public ::testing::Test {
protected:
    void load(int64_t nulls)
    {
        // The data is filled while it is still mutable and then passed on as a pointer to const.
        auto data = std::make_shared<BooleanDistributionChartData>();
        data->trueCount = 7;
        data->falseCount = 2;
        data->nullsCount = nulls;
        model.update(std::make_shared<const DistributionChartData>(std::shared_ptr<const BooleanDistributionChartData>(data)), {});
    }
    static std::vector<Color> barColors(const Chart& chart)
    {
        // The bars are the third item, after the axes, so an item added before them shifts this
        // index. A fill that is not bound to a field gives an empty list, which makes the
        // comparison fail instead of crashing.
        const auto& fill = chart.items.at(2).as<BarMark>()->fill;
        const auto* field = std::get_if<ColorBinding::Field>(&fill.binding);
        return field ? field->scale.range : std::vector<Color> {};
    }
    BooleanDistributionChartModel model {"paid"};
};

const Color trueBlue = Color::srgb(0, 122 / 255.0, 1, 1);
const Color falseRed = Color::srgb(1, 59 / 255.0, 48 / 255.0, 1);
// This grey is translucent, unlike the opaque one of the histogram's narrow null bar.
const Color nullGrey = Color::srgb(142 / 255.0, 142 / 255.0, 147 / 255.0, 0.6);

TEST_F(BooleanSpec, WithoutDataTheChartIsEmpty)
{
    const auto spec = booleanDistributionChartSpec(model, true, false);
    EXPECT_TRUE(spec.chart.items.empty());
    EXPECT_TRUE(spec.chart.interactions.empty());
    EXPECT_TRUE(spec.categories.empty());
    EXPECT_FALSE(booleanChartHoveredValue(model, true, 0, 10.0, 0));
}

TEST_F(BooleanSpec, ThreeBarsWhenNullsAreShownAndCounted)
{
    load(4);
    auto spec = booleanDistributionChartSpec(model, true, false);
    EXPECT_EQ(spec.categories, (std::vector<std::string> {"True", "False", "Nulls"}));
    EXPECT_EQ(*spec.chart.data.column("count"), DataColumn::numeric("count", {7.0, 2.0, 4.0}));
    EXPECT_EQ(barColors(spec.chart), (std::vector<Color> {trueBlue, falseRed, nullGrey}));
    EXPECT_TRUE(spec.chart.items[1].as<AxisItem>()->visible);
    EXPECT_EQ(spec.chart.margin, (EdgeInsets {4, 36, 16, 4}));
    EXPECT_NO_THROW((void)spec.chart.jsonString());

    // The four nulls stay in the data; hiding them is enough to drop the third category.
    model.setShowNulls(false);
    spec = booleanDistributionChartSpec(model, false, false);
    EXPECT_EQ(spec.categories.size(), 2u);
    EXPECT_FALSE(spec.chart.items[1].as<AxisItem>()->visible);
    EXPECT_EQ(spec.chart.margin, (EdgeInsets {2, 4, 2, 4}));
}

TEST_F(BooleanSpec, AnOpenMenuDimsTheOtherBars)
{
    load(4);
    // Dimming replaces the opacity instead of multiplying it: the grey goes from 0.6 to 0.2, not
    // to 0.12. The target's own bar keeps its colour.
    model.setMenuTarget(V::False);
    EXPECT_EQ(barColors(booleanDistributionChartSpec(model, true, false).chart),
        (std::vector<Color> {Color::srgb(0, 122 / 255.0, 1, 0.2), falseRed, Color::srgb(142 / 255.0, 142 / 255.0, 147 / 255.0, 0.2)}));
}

TEST_F(BooleanSpec, YAxisTextFollowsTheAppearance)
{
    load(0);
    // The last argument selects the dark appearance: white text when true, black when false, both
    // at 0.6 opacity.
    EXPECT_EQ(booleanDistributionChartSpec(model, true, true).chart.items[1].as<AxisItem>()->style.textColor, Color::srgb(1, 1, 1, 0.6));
    EXPECT_EQ(booleanDistributionChartSpec(model, true, false).chart.items[1].as<AxisItem>()->style.textColor, Color::srgb(0, 0, 0, 0.6));
}

TEST_F(BooleanSpec, HoverMapsRowsToBarsOnlyWhenExpanded)
{
    load(0);
    // The last argument is the number of bars, and a row counts only below it. Row 2 of 3 still
    // finds nothing while the null count is 0, and becomes the null bar after the second load.
    EXPECT_EQ(booleanChartHoveredValue(model, true, 0, 10.0, 2), V::True);
    EXPECT_EQ(booleanChartHoveredValue(model, true, 1, 10.0, 2), V::False);
    EXPECT_FALSE(booleanChartHoveredValue(model, true, 2, 10.0, 3)) << "no nulls";
    EXPECT_FALSE(booleanChartHoveredValue(model, true, 2, 10.0, 2)) << "past the bars";
    EXPECT_FALSE(booleanChartHoveredValue(model, true, -1, 10.0, 2));
    EXPECT_FALSE(booleanChartHoveredValue(model, true, 0, std::nullopt, 2));
    EXPECT_FALSE(booleanChartHoveredValue(model, false, 0, 10.0, 2));
    load(3);
    EXPECT_EQ(booleanChartHoveredValue(model, true, 2, 10.0, 3), V::Null);
}

} // namespace
} // namespace vorn
