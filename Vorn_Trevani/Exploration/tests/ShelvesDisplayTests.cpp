// What the shelves panel shows after a change: the axis slots with the
// columns the chart draws (a measure by its source column), their
// aggregations and suggestions, the grouping column with its granularity,
// the columns the source lost, and where the series row hangs.

#include "ExplorationMarkTestSupport.h"

#include "VornTrevani/Exploration/ShelvesDisplay.h"

#include <ChartSpec/Items/PointMark.h>

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::chart;
using vorn::test::field;

namespace {

std::optional<CastableType> typeOf(const std::string& name)
{
    if (name == "region" || name == "segment")
        return CastableType(CastableTypeId::String);
    if (name == "price")
        return CastableType(CastableTypeId::Double);
    if (name == "order_date")
        return CastableType(CastableTypeId::Date);
    return std::nullopt;
}

Chart chartOf(ChartItem mark)
{
    Chart chart;
    chart.items.push_back(std::move(mark));
    return chart;
}

Chart barChart(const char* x, const char* y)
{
    BarMark bar("bar", field(y));
    bar.x = field(x);
    return chartOf(bar);
}

// SUM(price) by region, the measure pinned by the user, grouped by the system.
std::shared_ptr<DataChart> aggregatedChart()
{
    auto chart = DataChart::make(nullptr);
    ShelfLayout layout;
    layout.setBinding(std::string("region"), ItemOrigin::user, ExplorationShelfKey::bottom);
    layout.setBinding(std::string("price"), ItemOrigin::user, ExplorationShelfKey::left);
    layout.setPinnedAggregate(AggregationType::Sum, ExplorationShelfKey::left);
    chart->setShelfLayout(layout);
    ExplorationAggregateState state;
    state.groupingColumns = {"region"};
    state.shelfAggregates = {{"left", AggregationType::Sum}};
    state.measureSourceColumns = {{"left", "price"}};
    chart->setAggregateState(state);
    return chart;
}

} // namespace

// Two numbers in a scatter: BI mode's resolver may name SUM for both, but
// nothing groups the rows, so every raw point is drawn and both pills say
// "Raw" (no aggregation), as the chart does.
TEST(ShelvesDisplay, AnAggregationNothingGroupsShowsAsRaw)
{
    auto chart = DataChart::make(nullptr);
    ShelfLayout layout;
    layout.setBinding(std::string("price"), ItemOrigin::user, ExplorationShelfKey::bottom);
    layout.setBinding(std::string("cost"), ItemOrigin::user, ExplorationShelfKey::left);
    layout.isBIModeEnabled = true;
    chart->setShelfLayout(layout);
    ExplorationAggregateState state;
    state.shelfAggregates = {{"bottom", AggregationType::Sum}, {"left", AggregationType::Sum}};
    state.measureSourceColumns = {{"bottom", "price"}, {"left", "cost"}};
    chart->setAggregateState(state);
    ASSERT_FALSE(state.isActive()) << "the data query draws the raw rows";
    PointMark points("points", field("price"), field("cost"));
    const ShelvesDisplay display = shelvesDisplay(*chart, chartOf(points), typeOf, {});
    EXPECT_EQ(display.axes.at(ExplorationShelfKey::bottom).column, std::optional<std::string>("price"));
    EXPECT_EQ(display.axes.at(ExplorationShelfKey::bottom).aggregate, std::nullopt);
    EXPECT_EQ(display.axes.at(ExplorationShelfKey::left).aggregate, std::nullopt);
}

TEST(ShelvesDisplay, AxisSlotsShowTheSourceColumnTheAggregationAndWhatTheSystemPlaced)
{
    const auto chart = aggregatedChart();
    const ShelvesDisplay display = shelvesDisplay(*chart, barChart("region", "SUM(price)"), typeOf, {});
    const ShelfSlotState& x = display.axes.at(ExplorationShelfKey::bottom);
    EXPECT_EQ(x.column, std::optional<std::string>("region"));
    EXPECT_FALSE(x.aggregate);
    EXPECT_FALSE(x.isSuggested);
    const ShelfSlotState& y = display.axes.at(ExplorationShelfKey::left);
    EXPECT_EQ(y.column, std::optional<std::string>("price")) << "the measure shows its source column";
    EXPECT_EQ(y.aggregate, AggregationType::Sum);
    EXPECT_FALSE(y.isSuggested) << "the user pinned the aggregate";
    EXPECT_FALSE(display.axes.at(ExplorationShelfKey::top).column);
    EXPECT_FALSE(display.axes.at(ExplorationShelfKey::right).column);

    // The grouping the system chose is suggested; region is text: no granularity.
    EXPECT_EQ(display.group.column, std::optional<std::string>("region"));
    EXPECT_TRUE(display.group.isSuggested);
    EXPECT_FALSE(display.group.supportsGranularity);

    // An aggregate the user did not pin is the system's suggestion.
    ShelfLayout unpinned = chart->shelfLayout();
    unpinned.pinnedAggregates.clear();
    chart->setShelfLayout(unpinned);
    EXPECT_TRUE(shelvesDisplay(*chart, barChart("region", "SUM(price)"), typeOf, {}).axes.at(ExplorationShelfKey::left).isSuggested);
}

TEST(ShelvesDisplay, ATemporalGroupOffersItsGranularity)
{
    auto chart = DataChart::make(nullptr);
    ExplorationAggregateState state;
    state.groupingColumns = {"order_date"};
    state.groupingGranularities = {{"order_date", DateGroupGranularity::month}};
    state.shelfAggregates = {{"left", AggregationType::Average}};
    chart->setAggregateState(state);
    const ShelvesDisplay display = shelvesDisplay(*chart, barChart("order_date", "AVG(price)"), typeOf, {});
    EXPECT_TRUE(display.group.supportsGranularity);
    EXPECT_EQ(display.group.granularity, DateGroupGranularity::month);
    EXPECT_EQ(display.axes.at(ExplorationShelfKey::left).aggregate, AggregationType::Average);
}

TEST(ShelvesDisplay, TheSeriesHangsUnderTheAxisOfItsCategory)
{
    auto chart = aggregatedChart();
    ShelfLayout layout = chart->shelfLayout();
    layout.seriesColumn = "segment";
    layout.seriesLayout = SeriesLayout::stacked;
    chart->setShelfLayout(layout);

    ShelvesDisplay display = shelvesDisplay(*chart, barChart("region", "SUM(price)"), typeOf, {});
    EXPECT_EQ(display.seriesInsertionShelf, ExplorationShelfKey::bottom);
    EXPECT_EQ(display.seriesColumn, std::optional<std::string>("segment"));
    EXPECT_EQ(display.seriesLayout, SeriesLayout::stacked);
    EXPECT_EQ(display.markKind, MarkKind::bar);

    // Bars along x: the category is on the vertical axis.
    auto horizontal = DataChart::make(nullptr);
    horizontal->setShelfLayout(layout);
    display = shelvesDisplay(*horizontal, barChart("price", "region"), typeOf, {});
    EXPECT_EQ(display.seriesInsertionShelf, ExplorationShelfKey::left);

    // Points are never split: no series row, whatever the layout holds.
    display = shelvesDisplay(*chart, chartOf(PointMark("point", field("price"), field("region"))), typeOf, {});
    EXPECT_FALSE(display.seriesInsertionShelf);
    EXPECT_FALSE(display.seriesColumn);
    // Two numbers: no axis says where the series hangs.
    display = shelvesDisplay(*chart, barChart("price", "price"), typeOf, {});
    EXPECT_FALSE(display.seriesInsertionShelf);
    // No chart yet.
    EXPECT_FALSE(shelvesDisplay(*chart, std::nullopt, typeOf, {}).seriesColumn);
}

TEST(ShelvesDisplay, ColumnsTheSourceLostAreMarkedWhereTheyShow)
{
    auto chart = aggregatedChart();
    ShelfLayout layout = chart->shelfLayout();
    layout.seriesColumn = "segment";
    chart->setShelfLayout(layout);
    const ShelvesDisplay display = shelvesDisplay(*chart, barChart("region", "SUM(price)"), typeOf, {"region", "segment"});
    EXPECT_TRUE(display.axes.at(ExplorationShelfKey::bottom).isMissing);
    EXPECT_FALSE(display.axes.at(ExplorationShelfKey::left).isMissing);
    EXPECT_TRUE(display.group.isMissing);
    EXPECT_TRUE(display.seriesMissing);
}

TEST(ShelvesDisplay, AColumnOnTheTopShelfFillsTheTopSlotOnly)
{
    auto chart = DataChart::make(nullptr);
    ShelfLayout layout;
    layout.setBinding(std::string("region"), ItemOrigin::user, ExplorationShelfKey::top);
    chart->setShelfLayout(layout);
    const ShelvesDisplay display = shelvesDisplay(*chart, barChart("region", "price"), typeOf, {});
    EXPECT_FALSE(display.axes.at(ExplorationShelfKey::bottom).column);
    EXPECT_EQ(display.axes.at(ExplorationShelfKey::top).column, std::optional<std::string>("region"));
    EXPECT_EQ(display.axes.at(ExplorationShelfKey::left).column, std::optional<std::string>("price"));
    EXPECT_TRUE(display.axes.at(ExplorationShelfKey::left).isSuggested) << "nothing bound there: the system placed it";
}

// Lost columns come from the last load and, once the source's columns are
// known, from every shelf, filter and attribute naming one it lacks.
TEST(ShelvesDisplay, LostColumnsAreThoseTheSourceLacksWhereverTheyAreNamed)
{
    ShelfLayout layout;
    layout.setBinding(std::string("region"), ItemOrigin::user, ExplorationShelfKey::bottom);
    layout.setBinding(std::string("gone_axis"), ItemOrigin::user, ExplorationShelfKey::left);
    ExplorationFilterState filters;
    filters.addEntry("gone_filter");
    filters.addEntry("price");
    const std::vector<ExplorationEncodingAttribute> attributes {
        {"mark", EncodingChannel::color, "gone_colour"}, {"mark", EncodingChannel::size, "price"}};
    const SourceColumnFacts source({SchemaItem("region", CastableType(CastableTypeId::String), "VARCHAR"),
        SchemaItem("price", CastableType(CastableTypeId::Double), "DOUBLE")});

    EXPECT_EQ(lostShelfColumns({"from_load"}, source, layout, filters, attributes),
        (std::set<std::string> {"from_load", "gone_axis", "gone_colour", "gone_filter"}));
    EXPECT_EQ(lostShelfColumns({"from_load"}, SourceColumnFacts(), layout, filters, attributes),
        std::set<std::string> {"from_load"})
        << "before the source's columns are known nothing else counts as lost";
}

// The panel's whole picture for the shown states: an axis bound to a column
// the source no longer has is drawn as lost on its slot, as the filter and
// the attribute naming one are, and the offered columns keep the source's
// order.
TEST(ShelvesDisplay, ThePresentationMarksLostColumnsOnTheSlotsAsOnTheFilters)
{
    ExplorationChartStates shown;
    shown.shelfLayout.setBinding(std::string("region"), ItemOrigin::user, ExplorationShelfKey::bottom);
    shown.shelfLayout.setBinding(std::string("gone_axis"), ItemOrigin::user, ExplorationShelfKey::left);
    shown.filters.addEntry("gone_filter");
    const std::vector<ExplorationEncodingAttribute> attributes {{"mark", EncodingChannel::color, "gone_colour"}};
    const SourceColumnFacts source({SchemaItem("region", CastableType(CastableTypeId::String), "VARCHAR"),
        SchemaItem("price", CastableType(CastableTypeId::Double), "DOUBLE")});

    const ShelvesPresentation shownNow
        = shelvesPresentation(source, {"from_load"}, shown, barChart("region", "gone_axis"), attributes);
    EXPECT_EQ(shownNow.availableColumns, (std::vector<std::string> {"region", "price"}));
    EXPECT_EQ(shownNow.missing, (std::set<std::string> {"from_load", "gone_axis", "gone_colour", "gone_filter"}));
    EXPECT_FALSE(shownNow.shelves.axes.at(ExplorationShelfKey::bottom).isMissing);
    EXPECT_TRUE(shownNow.shelves.axes.at(ExplorationShelfKey::left).isMissing);
    EXPECT_EQ(shownNow.shelves.axes.at(ExplorationShelfKey::left).column, std::optional<std::string>("gone_axis"));
    EXPECT_EQ(shownNow.filters, filterShelfEntries(shown.filters));
    ASSERT_EQ(shownNow.filters.size(), 1u);
    EXPECT_EQ(shownNow.attributes, attributes);
}
