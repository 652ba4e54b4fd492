// Binding a measure over a grouping column under its aggregated name, and
// undoing that once the collision is gone.

#include "VornTrevani/Exploration/AggregateReconciliation.h"

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::chart;

namespace {

using Shelf = ExplorationShelfKey;

// Item order matters to the tests: bottom axis, left axis, right axis, then the bar as the last
// item. The left axis starts with a band scale, an automatic domain and 0.3 padding, all different
// from what a bound count expects, so each reset shows up as a change.
Chart barChart(const char* x, const char* y)
{
    Chart chart;
    chart.items.push_back(AxisItem("x-axis", AxisEdge::bottom, ScaleType::band));
    AxisItem left("y-axis", AxisEdge::left, ScaleType::band);
    left.domain = DomainSpec::automatic();
    left.bandPadding = 0.3;
    chart.items.push_back(left);
    AxisItem right("y2-axis", AxisEdge::right, ScaleType::log);
    chart.items.push_back(right);
    BarMark bar("bar", ChannelBinding::field(y));
    bar.x = ChannelBinding::field(x);
    chart.items.push_back(bar);
    chart.animation = ChartAnimation::milliseconds(300, ChartAnimation::Easing::easeInOut);
    return chart;
}

// Puts one aggregate on the left shelf. An empty grouping gives a state that counts as inactive
// even though that aggregate is set.
ExplorationAggregateState countOn(std::vector<std::string> grouping, AggregationType type = AggregationType::Count)
{
    ExplorationAggregateState state;
    state.groupingColumns = std::move(grouping);
    state.shelfAggregates["left"] = type;
    return state;
}

// Positions 3 and 1 are those of barChart. The cast result is dereferenced unchecked, so
// reordering the items there breaks these helpers.
const BarMark& barOf(const Chart& chart) { return *chart.items[3].as<BarMark>(); }
const AxisItem& leftAxisOf(const Chart& chart) { return *chart.items[1].as<AxisItem>(); }

// Knows region only; x, segment and the aggregated names have no kind.
std::optional<DataKind> kinds(const std::string& column)
{
    if (column == "region")
        return DataKind::categorical;
    return std::nullopt;
}

} // namespace

TEST(AggregateReconciliation, ACountOfTheGroupingColumnIsBoundUnderItsAggregatedName)
{
    ShelfColumns shelves {{Shelf::bottom, "region"}, {Shelf::left, "region"}};
    ExplorationAggregateState state = countOn({"region"});
    // The shelves and the state are rewritten in place while the chart comes back as a new value,
    // so the checks below cover all three.
    const Chart chart = reconcileAggregatedBindings(barChart("region", "region"), shelves, state, kinds);
    // The source column is remembered under the shelf's key, which is what lets a later run turn
    // COUNT(region) back into region.
    EXPECT_EQ(state.measureSourceColumns, (std::map<std::string, std::string> {{"left", "region"}}));
    EXPECT_EQ(barOf(chart).y, ChannelBinding::field("COUNT(region)"));
    EXPECT_EQ(shelves.at(Shelf::left), "COUNT(region)");
    const AxisItem& axis = leftAxisOf(chart);
    EXPECT_EQ(axis.label, "COUNT(region)");
    EXPECT_EQ(axis.scaleType, ScaleType::linear);
    EXPECT_EQ(axis.domain, DomainSpec::nice());
    EXPECT_EQ(axis.tickFormat, TickFormat::automatic());
    EXPECT_EQ(axis.bandPadding, 0.1);
    EXPECT_EQ(chart.items[2], barChart("region", "region").items[2]) << "only the first vertical axis";
    EXPECT_EQ(chart.animation, std::nullopt);

    // The animation is put back to show that a run clears it even when there is nothing left to
    // rebind. The state and shelves are copied so that the first run's results remain for
    // comparison.
    Chart animated = chart;
    animated.animation = ChartAnimation::milliseconds(100, ChartAnimation::Easing::linear);
    ExplorationAggregateState again = state;
    ShelfColumns sameShelves = shelves;
    const Chart second = reconcileAggregatedBindings(animated, sameShelves, again, kinds);
    EXPECT_EQ(second, chart) << "a second run only clears the animation";
    EXPECT_EQ(again, state);
    EXPECT_EQ(sameShelves, shelves);

    // The grouping moves to another column: the measure goes back to region.
    again.groupingColumns = {"segment"};
    const Chart undone = reconcileAggregatedBindings(second, sameShelves, again, kinds);
    EXPECT_TRUE(again.measureSourceColumns.empty());
    EXPECT_EQ(barOf(undone).y, ChannelBinding::field("region"));
    EXPECT_EQ(sameShelves.at(Shelf::left), "region");
    EXPECT_EQ(leftAxisOf(undone).label, "region");
    // Region is categorical according to kinds, so the axis leaves the linear scale the count gave
    // it. It had no window, so it gets one that starts at category 0 and holds 20.
    EXPECT_EQ(leftAxisOf(undone).scaleType, ScaleType::band);
    EXPECT_EQ(leftAxisOf(undone).visibleWindow, (AxisVisibleWindow {0, 20})) << "a categorical axis without a window";
}

TEST(AggregateReconciliation, AMaxOverAGroupingColumnOnlyRelabelsTheAxis)
{
    ShelfColumns shelves {{Shelf::left, "region"}};
    ExplorationAggregateState state = countOn({"region"}, AggregationType::Max);
    const Chart before = barChart("x", "region");
    const Chart chart = reconcileAggregatedBindings(before, shelves, state, kinds);
    EXPECT_EQ(barOf(chart).y, ChannelBinding::field("MAX(region)"));
    // The largest region is still a region, so unlike a count the axis keeps its scale, domain and
    // padding. Comparing with a copy that differs only in its label catches a change to any other
    // setting.
    AxisItem expected = leftAxisOf(before);
    expected.label = "MAX(region)";
    EXPECT_EQ(leftAxisOf(chart), expected);
}

TEST(AggregateReconciliation, ACategoricalRebindingKeepsAnExistingWindow)
{
    // Starts from the already bound form: the mark and the shelf hold COUNT(region), the state
    // names region as its source, and the grouping is segment. The run therefore takes the undo
    // path straight away.
    Chart before = barChart("x", "COUNT(region)");
    AxisItem left = leftAxisOf(before);
    left.visibleWindow = AxisVisibleWindow {5, 8};
    before.items[1] = left;
    ShelfColumns shelves {{Shelf::left, "COUNT(region)"}};
    ExplorationAggregateState state = countOn({"segment"});
    state.measureSourceColumns["left"] = "region";
    const Chart chart = reconcileAggregatedBindings(before, shelves, state, kinds);
    EXPECT_EQ(leftAxisOf(chart).visibleWindow, (AxisVisibleWindow {5, 8}));
    // Going back to a categorical axis sets the padding to 0.15, where binding a count sets 0.1.
    EXPECT_EQ(leftAxisOf(chart).bandPadding, 0.15);
}

TEST(AggregateReconciliation, LeavesInactiveStatesChartsWithoutMarksAndUnboundShelvesAlone)
{
    const Chart chart = barChart("region", "region");
    ShelfColumns shelves {{Shelf::left, "region"}};
    // With no grouping the chart comes back whole, its animation included, and the state is
    // untouched.
    ExplorationAggregateState inactive = countOn({});
    EXPECT_EQ(reconcileAggregatedBindings(chart, shelves, inactive, kinds), chart);
    EXPECT_EQ(inactive, countOn({}));

    Chart noMarks = chart;
    // The bar is the last item, so this leaves the three axes and no mark to rebind.
    noMarks.items.pop_back();
    ExplorationAggregateState active = countOn({"region"});
    EXPECT_EQ(reconcileAggregatedBindings(noMarks, shelves, active, kinds), noMarks);
    EXPECT_TRUE(active.measureSourceColumns.empty());

    ExplorationAggregateState skipped = countOn({"region"});
    // The left shelf is bound but has no aggregate, while top and size have aggregates but no
    // column. Nothing is rebound, yet the state is active, so the animation is still cleared.
    skipped.shelfAggregates.clear();
    skipped.shelfAggregates["top"] = AggregationType::Count;
    skipped.shelfAggregates["size"] = AggregationType::Count;
    const Chart result = reconcileAggregatedBindings(chart, shelves, skipped, kinds);
    EXPECT_EQ(result, chart.withAnimation(std::nullopt));
    EXPECT_TRUE(skipped.measureSourceColumns.empty());
}
