// Repairing a lost column: which columns the chart's query misses in its
// source, and one column swapped for another everywhere the exploration
// names it.

#include "ExplorationMarkTestSupport.h"
#include "VornTrevani/Exploration/ColumnReplacement.h"

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::chart;
using namespace vorn::test;

TEST(ColumnReplacement, MissingColumnsAreTheSourceColumnsTheQueryReads)
{
    const std::vector<std::string> source {"region", "revenue", "order_date"};
    const ShelfColumns shelves {{ExplorationShelfKey::bottom, "region"}, {ExplorationShelfKey::left, "price"}};
    const std::vector<RequestColumn> raw {{"region", "region"}, {"price", "price"}, {"qty", "qty"}};
    // With an empty aggregate state the raw request counts: region is in the source, price and qty
    // are not. The qty column is on no shelf and is still reported.
    EXPECT_EQ(missingChartColumns({}, shelves, raw, source), (std::set<std::string> {"price", "qty"}));
    EXPECT_TRUE(missingChartColumns({}, shelves, raw, {}).empty()) << "unknown source columns: nothing is judged";

    // Aggregated: the grouping columns and the measures' sources.
    ExplorationAggregateState aggregate;
    // Now the raw list no longer counts, so qty drops out. The left shelf still says price, but
    // its measure reads revenue, which the source has.
    aggregate.groupingColumns = {"region"};
    aggregate.shelfAggregates = {{"left", AggregationType::Sum}};
    aggregate.measureSourceColumns = {{"left", "revenue"}};
    EXPECT_TRUE(missingChartColumns(aggregate, shelves, raw, source).empty()) << "SUM(revenue) reads revenue";
    // Without a recorded source the measure falls back to the column on its shelf, the missing
    // price.
    aggregate.measureSourceColumns.clear();
    EXPECT_EQ(missingChartColumns(aggregate, shelves, raw, source), (std::set<std::string> {"price"}));

    // The order is by code point, not by language: B (0x42), a (0x61), b (0x62), then é (0xE9).
    EXPECT_EQ(sortedColumnNames({"b", "B", "a", "\u00e9"}),
        (QStringList {QStringLiteral("B"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("\u00e9")}));
    EXPECT_EQ(sortedColumnNames({"e\u0301"}), QStringList {QStringLiteral("\u00e9")}) << "normalised first";
}

TEST(ColumnReplacement, TheNewNameTakesTheOldOnesPlaceEverywhere)
{
    ShelfLayout layout;
    // The column to replace sits on two shelves with different origins, so the result shows that
    // each binding keeps its own origin.
    layout.bindingLists = {{"bottom", {{"price", ItemOrigin::user}, {"region", ItemOrigin::system}}},
        {"left", {{"price", ItemOrigin::system}}}};
    layout.explicitGroupColumns = {"price", "price"};
    // Both the old and the new name have a granularity, which makes the two collide when price
    // becomes revenue.
    layout.granularities = {{"price", DateGroupGranularity::month}, {"revenue", DateGroupGranularity::year}};
    layout.seriesColumn = "price";
    ExplorationFilterState filters;
    // The first entry also carries a rule that names the column itself; entry and rule have to
    // change together.
    filters.entries = {{"price", {FilterRule {"price", ComparisonOperator::GREATER_THAN, {}}}}, {"price", {}}};
    BarMark bar("bar", field("region"));
    // The same column is bound to a position and to the fill, to tell apart the binding that is
    // left alone from the one that is renamed.
    bar.x = field("price");
    bar.fill = ColorBinding::field("price", ColorScaleSpec(ColorScaleKind::ordinal, {Color::srgb(1, 0, 0), Color::srgb(0, 0, 1)}));
    Chart chart;
    chart.items = {bar};
    // Set only so that its removal can be seen in the result.
    chart.animation = ChartAnimation {};

    const ColumnReplacement out = replacingColumn(layout, filters, chart, "price", "revenue");
    ASSERT_TRUE(out.changed);
    EXPECT_EQ(out.layout.bindingLists.at("bottom"),
        (std::vector<ShelfBinding> {{"revenue", ItemOrigin::user}, {"region", ItemOrigin::system}}));
    EXPECT_EQ(out.layout.bindingLists.at("left"), (std::vector<ShelfBinding> {{"revenue", ItemOrigin::system}}));
    EXPECT_EQ(out.layout.explicitGroupColumns, (std::vector<std::string> {"revenue", "price"})) << "the first only";
    // The month of price moves to revenue and displaces the year that revenue had, leaving one
    // entry.
    EXPECT_EQ(out.layout.granularities,
        (std::map<std::string, DateGroupGranularity> {{"revenue", DateGroupGranularity::month}}));
    EXPECT_EQ(out.layout.seriesColumn, std::optional<std::string>("revenue"));
    EXPECT_EQ(out.filters.entries[0].column, "revenue");
    EXPECT_EQ(out.filters.entries[0].rules.front().column, "revenue");
    EXPECT_EQ(out.filters.entries[1].column, "price") << "the first entry only";
    const auto& replaced = as<BarMark>(out.chart->items.front());
    EXPECT_EQ(*replaced.fill.fieldName(), "revenue");
    EXPECT_EQ(*replaced.x->fieldName(), "price") << "positions follow the shelves, not this";
    EXPECT_FALSE(out.chart->animation);

    // Replacing a column by itself, or one that nothing names, reports no change.
    EXPECT_FALSE(replacingColumn(layout, filters, chart, "price", "price").changed);
    EXPECT_FALSE(replacingColumn(layout, filters, chart, "absent", "revenue").changed);
    // A group column without a granularity clears the new name's.
    ShelfLayout plain;
    // The new name takes over the old one's state even where that is "none": a has no granularity,
    // so the day stored for b goes. The call also works without a chart.
    plain.explicitGroupColumns = {"a"};
    plain.granularities = {{"b", DateGroupGranularity::day}};
    EXPECT_TRUE(replacingColumn(plain, {}, std::nullopt, "a", "b").layout.granularities.empty());
}
