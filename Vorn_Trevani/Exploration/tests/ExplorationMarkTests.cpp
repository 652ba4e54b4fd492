// A chart's data marks as values an exploration edits: which items are
// marks, binding a shelf's column, swapping the axes and orienting areas.

#include "ExplorationMarkTestSupport.h"
#include "VornTrevani/Exploration/ExplorationMark.h"

#include <ChartSpec/Chart/Chart.h>

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

using namespace vorn;
using namespace vorn::chart;
using namespace vorn::test;

namespace {

// The constant that stands in for a position that must have a value when its column is taken away
// or when a swap finds nothing to move there.
const ChannelBinding zero = ChannelBinding::value(0.0);

} // namespace

TEST(ExplorationMark, OnlyDataMarksConvertAndKeepTheirTypeAndId)
{
    // Conversion gives an empty result for items that are not data marks. The rule is one of them
    // although it has a position bound to a column, so a field binding alone does not make an item
    // a mark.
    EXPECT_FALSE(ExplorationMark::from(AxisItem("axis", AxisEdge::left, ScaleType::linear)));
    EXPECT_FALSE(ExplorationMark::from(RuleMark("rule", field("a"), std::nullopt)));
    EXPECT_FALSE(ExplorationMark::from(LegendItem(ChartItemFields("legend"))));
    for (const ChartItem& item : everyMark()) {
        SCOPED_TRACE(std::string(item.itemType()));
        const ExplorationMark converted = mark(item);
        EXPECT_EQ(converted.id(), item.id());
        // The converted mark holds the whole item, so turning it back loses nothing, not merely
        // the id and kind.
        EXPECT_EQ(converted.item(), item);
        EXPECT_EQ(converted.item().kind(), item.kind());
    }
}

TEST(ExplorationMark, FilterAndGroupShelvesBindNothing)
{
    // The refusal must not depend on the kind of mark, so each one is tried with both shelves. An
    // empty result means there is no position to set, which differs from returning the mark
    // unchanged.
    for (const ChartItem& item : everyMark()) {
        for (const ExplorationShelfKey shelf : {ExplorationShelfKey::filter, ExplorationShelfKey::group})
            EXPECT_FALSE(mark(item).bindingAxis(field("c"), shelf)) << item.itemType();
    }
}

TEST(ExplorationMark, BindingAShelfSetsItsPosition)
{
    // The indexes used in this test follow the order of everyMark: 0 is the bar, 1 the line and 3
    // the point. Reordering that list would break the casts below.
    const ChartItem bar = everyMark()[0];
    // Top, bottom and horizontalCenter all address x; right and verticalCenter address y. With no
    // column, a bar's x becomes absent because it is optional, while its y, and the x of a line,
    // become the constant zero.
    EXPECT_EQ(as<BarMark>(*mark(bar).bindingAxis(std::nullopt, ExplorationShelfKey::top)).x, std::nullopt);
    EXPECT_EQ(as<BarMark>(*mark(bar).bindingAxis(std::nullopt, ExplorationShelfKey::right)).y, zero);
    const BarMark rebound = as<BarMark>(*mark(bar).bindingAxis(field("c"), ExplorationShelfKey::horizontalCenter));
    EXPECT_EQ(rebound.x, field("c"));
    EXPECT_EQ(rebound.y, field("b"));
    const ChartItem line = everyMark()[1];
    EXPECT_EQ(as<LineMark>(*mark(line).bindingAxis(std::nullopt, ExplorationShelfKey::bottom)).x, zero);
    const PointMark point = as<PointMark>(*mark(everyMark()[3]).bindingAxis(field("c"), ExplorationShelfKey::verticalCenter));
    EXPECT_EQ(point.y, field("c"));
    EXPECT_EQ(point.x, field("a"));
}

TEST(ExplorationMark, SwappingABarExchangesBaselinesAndTurnsItsCorners)
{
    // Only y, y0 and x1 are bound; x and x0 stay absent, so the swap has to supply something for y
    // and y0.
    BarMark bar("bar", field("v"));
    bar.y0 = field("base");
    bar.x1 = field("end");
    bar.cornerRadius = CornerRadii::unclamped(4, 4, 0, 0);
    const BarMark swapped = as<BarMark>(mark(bar).swappingAxes());
    EXPECT_EQ(swapped.x, field("v"));
    EXPECT_EQ(swapped.y, zero) << "a bar without x";
    EXPECT_EQ(swapped.x0, field("base"));
    EXPECT_EQ(swapped.y0, zero) << "a bar without x0";
    // Unlike the baselines, x1 is not exchanged and keeps its column.
    EXPECT_EQ(swapped.x1, field("end"));
    // The four radii move on by one place and the last comes round to the front, so (4, 4, 0, 0)
    // becomes (0, 4, 4, 0). In the two cases below, the first radius is negative or not a number;
    // it moves to second place and comes out as 0.
    EXPECT_EQ(swapped.cornerRadius, CornerRadii::unclamped(0, 4, 4, 0));
    bar.cornerRadius = CornerRadii::unclamped(-2, 3, 3, 3);
    EXPECT_EQ(as<BarMark>(mark(bar).swappingAxes()).cornerRadius, CornerRadii::unclamped(3, 0, 3, 3));
    bar.cornerRadius = CornerRadii::unclamped(std::nan(""), 1, 1, 1);
    EXPECT_EQ(as<BarMark>(mark(bar).swappingAxes()).cornerRadius, CornerRadii::unclamped(1, 0, 1, 1));
}

TEST(ExplorationMark, SwappingOtherMarksTwiceGivesThemBack)
{
    for (const ChartItem& item : everyMark()) {
        // A bar does not come back from two swaps: its absent baseline turns into the constant
        // zero on the first one and stays a constant after the second.
        if (item.as<BarMark>())
            continue;
        const ChartItem once = mark(item).swappingAxes();
        // Without this check, a swap that did nothing would pass the round trip below.
        EXPECT_NE(once, item) << item.itemType();
        EXPECT_EQ(mark(once).swappingAxes(), item) << item.itemType();
    }
}

TEST(ExplorationMark, OrientingAnAreaMovesItsBaselinesAndLinearGradient)
{
    AreaMark area("area", field("t"), field("v"));
    const GradientSpec gradient = GradientSpec::linear(Color::srgb(1, 0, 0), Color::srgb(0, 0, 1), 90);
    area.fill = ColorBinding::gradient(gradient);
    // The flag asks for the horizontal form. There y0 takes the column of y, so the area has no
    // thickness along y and extends along x from the zero in x0.
    const AreaMark horizontal = areaMarkWithOrientation(area, true);
    EXPECT_EQ(horizontal.y0, field("v"));
    EXPECT_EQ(horizontal.x0, zero);
    // Refers into horizontal.fill, and std::get throws if the fill is no longer a gradient. The
    // angle goes from 90 to 180 while the colour stops stay the same.
    const auto& turned = std::get<ColorBinding::Gradient>(horizontal.fill.binding).gradient;
    EXPECT_EQ(turned.angle(), 180);
    EXPECT_EQ(turned.stops(), gradient.stops());
    // Turning back restores the zero baseline on y, removes the one on x and brings the angle back
    // to 90, so the fill equals the one the area started with.
    const AreaMark vertical = areaMarkWithOrientation(horizontal, false);
    EXPECT_EQ(vertical.y0, zero);
    EXPECT_EQ(vertical.x0, std::nullopt);
    EXPECT_EQ(vertical.fill, area.fill);

    // A radial gradient has no angle to turn, so both orientations must leave it as it is.
    area.fill = ColorBinding::gradient(GradientSpec::radial(Color::srgb(1, 0, 0), Color::srgb(0, 0, 1)));
    EXPECT_EQ(areaMarkWithOrientation(area, true).fill, area.fill);
    EXPECT_EQ(areaMarkWithOrientation(area, false).fill, area.fill);
}

TEST(ExplorationMark, FirstMarkAxisColumnsReadsFieldsOfTheFirstMarkOnly)
{
    Chart chart;
    EXPECT_TRUE(firstMarkAxisColumns(chart).empty());
    // The axis comes first to show that items which are not marks are skipped when the first mark
    // is looked for.
    chart.items.push_back(AxisItem("axis", AxisEdge::bottom, ScaleType::band));
    // A bar built from y alone has no x, so the map holds just the left shelf. The line after it
    // binds both positions and must add nothing.
    BarMark bar("bar", field("price"));
    chart.items.push_back(bar);
    chart.items.push_back(LineMark("line", field("other"), field("more")));
    EXPECT_EQ(firstMarkAxisColumns(chart), (std::map<ExplorationShelfKey, std::string> {{ExplorationShelfKey::left, "price"}}));
    // Takes the bar's place as the first mark. Its y is a constant, which names no column, so only
    // the bottom shelf is reported.
    chart.items[1] = LineMark("first", field("region"), zero);
    EXPECT_EQ(firstMarkAxisColumns(chart), (std::map<ExplorationShelfKey, std::string> {{ExplorationShelfKey::bottom, "region"}}));
}

TEST(ExplorationChartType, EveryTypeHasANameAndASymbol)
{
    for (const ExplorationChartType type : allExplorationChartTypes) {
        // Compares the characters, not the pointers, so an empty string fails here whichever
        // literal it comes from.
        EXPECT_STRNE(displayName(type), "");
        EXPECT_STRNE(symbolName(type), "");
    }
    EXPECT_STREQ(displayName(ExplorationChartType::scatter), "Scatter Plot");
    EXPECT_STREQ(symbolName(ExplorationChartType::cell), "square.grid.3x3.fill");
}
