// The toolbar's axis commands as values: the sort menu's entries for the
// category axis, choosing one, and zoom to fit.

#include "VornTrevani/Exploration/AxisSortMenu.h"

#include "ExplorationMarkTestSupport.h"

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::chart;
using vorn::test::field;

namespace {

// A bar over x and y; the data says which columns are categorical.
Chart barChart(ChannelBinding x, ChannelBinding y, std::vector<ChartItem> axes)
{
    Chart chart;
    // Region is the only categorical column. The menu goes by these column kinds and not just by
    // an axis's scale: two numeric columns give no menu even over a band axis.
    chart.data = DataTable({DataColumn::categorical("region", {"n"}), DataColumn::numeric("price", {1.0}),
        DataColumn::numeric("qty", {2.0})});
    chart.items = std::move(axes);
    BarMark bar("bar", std::move(y));
    bar.x = std::move(x);
    // The bar goes in after the axes, so tests can reach the axes by index from 0 and remove the
    // mark with pop_back.
    chart.items.push_back(bar);
    return chart;
}

ChartItem axis(const char* id, AxisEdge edge, ScaleType scale)
{
    return AxisItem(id, edge, scale);
}

std::vector<ChartItem> standardAxes()
{
    return {axis("x-axis", AxisEdge::bottom, ScaleType::band), axis("y-axis", AxisEdge::left, ScaleType::linear)};
}

ExplorationAggregateState aggregating(const char* shelf, AggregationType type)
{
    ExplorationAggregateState state;
    state.shelfAggregates[shelf] = type;
    return state;
}

// The entries' titles, a separator as "—".
std::vector<std::string> titles(const SortMenuDescriptor& descriptor)
{
    std::vector<std::string> out;
    for (const SortMenuEntry& entry : descriptor.entries)
        out.push_back(entry.isItem ? entry.title.toStdString() : "—");
    return out;
}

// One row of the table below: the chart and aggregate to ask about, and the axis and entry titles
// the menu must give.
struct SortMenuCase {
    const char* name;
    Chart chart;
    ExplorationAggregateState aggregate;
    std::string axisId;
    std::vector<std::string> titles;
    // The sort of the "Low → High" entry, when there is one.
    std::optional<AxisSort> lowToHigh;
};

// The parameterized tests are registered as Cases/SortMenu, so the plain SortMenu tests further
// down form a suite of their own and do not use this fixture.
class SortMenu : public testing::TestWithParam<SortMenuCase> {};

} // namespace

TEST_P(SortMenu, OffersTheCategoryAxisOrders)
{
    const auto descriptor = sortMenuDescriptor(GetParam().chart, GetParam().aggregate);
    // Stops the test here when there is no menu, since the following lines dereference it.
    ASSERT_TRUE(descriptor);
    EXPECT_EQ(descriptor->axisId, GetParam().axisId);
    EXPECT_EQ(titles(*descriptor), GetParam().titles);
    EXPECT_EQ(descriptor->entries.front().sort, AxisSort::byCategory(AxisSortOrder::asc));
    // The last entry carries no sort at all. Choosing it passes an empty sort on, which takes the
    // axis's sort away.
    EXPECT_EQ(descriptor->entries.back().sort, std::nullopt) << "data order";
    // The two category orders and a separator come first, which puts the value orders at 3 and 4.
    // A row may leave lowToHigh empty to skip this check, as the last row does although its menu
    // has both entries.
    if (GetParam().lowToHigh) {
        EXPECT_EQ(descriptor->entries[3].sort, GetParam().lowToHigh);
        EXPECT_EQ(descriptor->entries[4].sort->order, AxisSortOrder::desc);
    }
}

// The titles show the aggregated name, but the sort names the source column: SUM(price) sorts by
// price with sum. A constant value has nothing to sort by, so its two entries and one separator
// drop out. With horizontal bars the category is on y and the value's aggregate is read from the
// bottom shelf. In the last row the top axis comes first in the list, yet the band axis at the
// bottom is chosen.
INSTANTIATE_TEST_SUITE_P(Cases, SortMenu,
    testing::Values(
        SortMenuCase {"summedBars", barChart(field("region"), field("price"), standardAxes()),
            aggregating("left", AggregationType::Sum), "x-axis",
            {"region: A → Z", "region: Z → A", "—", "SUM(price): Low → High", "SUM(price): High → Low", "—",
                "Data Order"},
            AxisSort::byField("price", AxisSortOrder::asc, AxisSortAggregate::sum)},
        SortMenuCase {"rawValue", barChart(field("region"), field("price"), standardAxes()), {}, "x-axis",
            {"region: A → Z", "region: Z → A", "—", "price: Low → High", "price: High → Low", "—", "Data Order"},
            AxisSort::byField("price", AxisSortOrder::asc, AxisSortAggregate::sum)},
        SortMenuCase {"constantValue", barChart(field("region"), ChannelBinding::value(0.0), standardAxes()), {},
            "x-axis", {"region: A → Z", "region: Z → A", "—", "Data Order"}, std::nullopt},
        SortMenuCase {"horizontalBars",
            barChart(field("qty"), field("region"),
                {axis("x-axis", AxisEdge::bottom, ScaleType::linear), axis("y-axis", AxisEdge::left, ScaleType::band)}),
            aggregating("bottom", AggregationType::Median), "y-axis",
            {"region: A → Z", "region: Z → A", "—", "MEDIAN(qty): Low → High", "MEDIAN(qty): High → Low", "—",
                "Data Order"},
            AxisSort::byField("qty", AxisSortOrder::asc, AxisSortAggregate::mean)},
        SortMenuCase {"theBandAxisOfTwoAtTheBottom",
            barChart(field("region"), field("price"),
                {axis("top-numbers", AxisEdge::top, ScaleType::linear),
                    axis("categories", AxisEdge::bottom, ScaleType::band)}),
            {}, "categories",
            {"region: A → Z", "region: Z → A", "—", "price: Low → High", "price: High → Low", "—", "Data Order"},
            std::nullopt}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(SortMenu, NothingToSortWithoutACategoryAxisOrAnAxisItem)
{
    // The x axis has a band scale here, but both columns are numbers, so there is no category to
    // order.
    EXPECT_FALSE(sortMenuDescriptor(barChart(field("qty"), field("price"), standardAxes()), {})) << "two numbers";
    EXPECT_FALSE(sortMenuDescriptor(barChart(field("region"), field("price"), {}), {})) << "no axis item";
    EXPECT_FALSE(sortMenuDescriptor(barChart(field("region"), field("price"),
                                        {axis("y-axis", AxisEdge::left, ScaleType::linear)}),
        {}))
        << "no axis on the category's edges";
    Chart noMark = barChart(field("region"), field("price"), standardAxes());
    noMark.items.pop_back();
    EXPECT_FALSE(sortMenuDescriptor(noMark, {}));
}

TEST(SortMenu, ChoosingAnEntrySortsTheAxisOnceAndDataOrderRemovesIt)
{
    const Chart chart = barChart(field("region"), field("price"), standardAxes());
    const AxisSort byName = AxisSort::byCategory(AxisSortOrder::desc);
    // An empty result means there is nothing to change. It covers both a sort the axis already has
    // and an axis id that is not in the chart.
    EXPECT_FALSE(chartWithAxisSort(chart, "x-axis", std::nullopt)) << "already in data order";
    EXPECT_FALSE(chartWithAxisSort(chart, "no-such-axis", byName));

    const auto sorted = chartWithAxisSort(chart, "x-axis", byName);
    ASSERT_TRUE(sorted);
    EXPECT_EQ(sorted->items[0].as<AxisItem>()->sort, byName);
    // The sort goes to the named axis only; the y axis must come back equal.
    EXPECT_EQ(sorted->items[1], chart.items[1]);
    EXPECT_EQ(sortMenuDescriptor(*sorted, {})->currentSort, byName);
    EXPECT_FALSE(chartWithAxisSort(*sorted, "x-axis", byName)) << "the same sort again";

    const auto unsorted = chartWithAxisSort(*sorted, "x-axis", std::nullopt);
    ASSERT_TRUE(unsorted);
    // Comparing whole charts shows that setting and removing a sort leaves no other trace.
    EXPECT_EQ(*unsorted, chart);
}

TEST(SortMenu, ValueSortsTakeTheMeanMinOrMaxOfTheirAggregationElseTheSum)
{
    // An axis can sort by fewer aggregates than a shelf can show. The averages and the median
    // become mean, min and max stay themselves, and the rest fall back to sum, as does a value
    // with no aggregation.
    const std::pair<std::optional<AggregationType>, AxisSortAggregate> cases[] {
        {std::nullopt, AxisSortAggregate::sum},
        {AggregationType::Average, AxisSortAggregate::mean},
        {AggregationType::GeoAverage, AxisSortAggregate::mean},
        {AggregationType::Median, AxisSortAggregate::mean},
        {AggregationType::Max, AxisSortAggregate::max},
        {AggregationType::Min, AxisSortAggregate::min},
        {AggregationType::Count, AxisSortAggregate::sum},
        {AggregationType::StdDev, AxisSortAggregate::sum},
        {AggregationType::LastValue, AxisSortAggregate::sum},
    };
    for (const auto& [aggregation, expected] : cases)
        EXPECT_EQ(sortAggregate(aggregation), expected);
}

TEST(ZoomToFit, ReleasesEveryFixedDomainAndNothingElse)
{
    Chart chart = barChart(field("region"), field("price"), standardAxes());
    // Empty here too means no change: the axes still have the domains they were built with, and
    // none of them is fixed.
    EXPECT_FALSE(zoomingToFit(chart)) << "no fixed domain";

    chart.items[1].as<AxisItem>()->domain = DomainSpec::fixed(0, 10);
    AxisItem top("top", AxisEdge::top, ScaleType::linear);
    top.domain = DomainSpec::fixed(-1, 1);
    chart.items.push_back(top);
    AxisItem valued("valued", AxisEdge::right, ScaleType::band);
    // This domain lists its categories instead of giving a numeric range, so fitting has nothing
    // to release in it.
    valued.domain = DomainSpec::values({LiteralValue::string("a")});
    chart.items.push_back(valued);

    const auto fitted = zoomingToFit(chart);
    ASSERT_TRUE(fitted);
    // The items are now x axis, y axis, bar, top and valued, at 0 to 4. Both fixed ranges, at 1
    // and 3, must become nice while the others stay equal.
    EXPECT_EQ(fitted->items[0], chart.items[0]);
    EXPECT_EQ(fitted->items[1].as<AxisItem>()->domain, DomainSpec::nice());
    EXPECT_EQ(fitted->items[3].as<AxisItem>()->domain, DomainSpec::nice());
    EXPECT_EQ(fitted->items[4], chart.items[4]) << "a domain of values stays";
    // No fixed range is left after the first fit, so a second one reports no change.
    EXPECT_FALSE(zoomingToFit(*fitted));
}
