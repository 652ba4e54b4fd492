// "Swap Axes" as values: shelf keys, edges, marks and areas exchanged.

#include "VornTrevani/Exploration/AxisSwap.h"

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::chart;

TEST(AxisSwap, ExchangesTheAxisShelfKeysAndLeavesTheOthers)
{
    // Bottom trades with left and top with right. Keys that are not axis shelves pass through as
    // they are, even an unknown one such as x9.
    const std::map<std::string, std::string> sources {
        {"bottom", "a"}, {"top", "b"}, {"left", "c"}, {"right", "d"}, {"filter", "e"}, {"group", "f"}, {"x9", "g"}};
    EXPECT_EQ(swappingShelfKeys(sources), (std::map<std::string, std::string> {{"left", "a"}, {"right", "b"},
                                               {"bottom", "c"}, {"top", "d"}, {"filter", "e"}, {"group", "f"}, {"x9", "g"}}));
    // Swapping an edge twice must lead back to it, the two centre edges included, which trade with
    // each other.
    for (const AxisEdge edge : {AxisEdge::top, AxisEdge::bottom, AxisEdge::left, AxisEdge::right,
             AxisEdge::horizontalCenter, AxisEdge::verticalCenter})
        EXPECT_EQ(swappedAxisEdge(swappedAxisEdge(edge)), edge);
    EXPECT_EQ(swappedAxisEdge(AxisEdge::right), AxisEdge::top);
    EXPECT_EQ(swappedAxisEdge(AxisEdge::horizontalCenter), AxisEdge::verticalCenter);
}

TEST(AxisSwap, EachShelfKeepsItsFirstBindingAndItsPinnedAggregateMoves)
{
    ShelfLayout layout;
    // Only the first binding moves: left receives a, and b is dropped. Swapping a layout back
    // therefore does not restore a shelf that held more than one column.
    layout.bindingLists["bottom"] = {{"a", ItemOrigin::user}, {"b", ItemOrigin::user}};
    layout.bindingLists["left"] = {{"c", ItemOrigin::system}};
    layout.pinnedAggregates["top"] = AggregationType::Sum;
    layout.pinnedAggregates["group"] = AggregationType::Count;
    const ShelfLayout swapped = swappingShelfLayoutAxes(layout);
    // Stops the test unless exactly one binding arrived, because the next line indexes it.
    ASSERT_EQ(swapped.bindingLists.at("left").size(), 1u);
    EXPECT_EQ(swapped.bindingLists.at("left")[0].column, "a");
    EXPECT_EQ(swapped.bindingLists.at("bottom")[0].column, "c");
    // The pin on top moves to right, while the one on group is no axis pin and stays where it was.
    EXPECT_EQ(swapped.pinnedAggregates,
        (std::map<std::string, AggregationType> {{"right", AggregationType::Sum}, {"group", AggregationType::Count}}));

    // Both maps are keyed by shelf and must move together; otherwise a measure's source column and
    // its aggregate would end up on different shelves.
    ExplorationAggregateState state;
    state.measureSourceColumns["bottom"] = "price";
    state.shelfAggregates["left"] = AggregationType::Sum;
    const ExplorationAggregateState swappedState = swappingAggregateAxes(state);
    EXPECT_EQ(swappedState.measureSourceColumns, (std::map<std::string, std::string> {{"left", "price"}}));
    EXPECT_EQ(swappedState.shelfAggregates, (std::map<std::string, AggregationType> {{"bottom", AggregationType::Sum}}));
}

TEST(AxisSwap, MovesAxesExchangesPositionsAndLaysAVerticalAreaOutHorizontally)
{
    Chart chart;
    chart.data = DataTable({DataColumn::categorical("region", {}), DataColumn::numeric("price", {})});
    chart.items.push_back(AxisItem("x-axis", AxisEdge::bottom, ScaleType::band));
    chart.items.push_back(AxisItem("y-axis", AxisEdge::left, ScaleType::linear));
    // The area starts out vertical, with region along x and price as its height on y.
    chart.items.push_back(AreaMark("mark", ChannelBinding::field("region"), ChannelBinding::field("price")));
    chart.animation = ChartAnimation::milliseconds(200, ChartAnimation::Easing::easeOut);

    const Chart swapped = swappingChartAxes(chart);
    EXPECT_EQ(swapped.items[0].as<AxisItem>()->axisEdge, AxisEdge::left);
    EXPECT_EQ(swapped.items[1].as<AxisItem>()->axisEdge, AxisEdge::bottom);
    // The cast gives null for any other kind of mark, so the pointer is checked before use.
    const auto* area = swapped.items[2].as<AreaMark>();
    ASSERT_TRUE(area);
    EXPECT_EQ(*area->x.fieldName(), "price");
    EXPECT_EQ(*area->y.fieldName(), "region");
    // Price now runs along x, so the area needs its baseline there as well.
    EXPECT_TRUE(area->x0) << "a horizontal area runs from x0";
    EXPECT_FALSE(swapped.animation);

    // A second swap brings the edges and fields back. The animation was cleared by the first one,
    // so the result is not compared with the original chart as a whole.
    const Chart back = swappingChartAxes(swapped);
    EXPECT_EQ(back.items[0].as<AxisItem>()->axisEdge, AxisEdge::bottom);
    EXPECT_EQ(*back.items[2].as<AreaMark>()->x.fieldName(), "region");
}
