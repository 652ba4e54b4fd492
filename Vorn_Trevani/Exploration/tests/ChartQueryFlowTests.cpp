// The flow an exploration's chart data is read from: which steps it gets,
// and, on DuckDB, that its grouped rows are DuckDB's own GROUP BY.

#include "VornTrevani/Exploration/ChartQueryFlow.h"

#include <VornCore/Preview/EngineCacheFolders.h>
#include <VornCore/Preview/MaterializedFrame.h>
#include <VornCore/Preview/PreviewEngine.h>
#include <VornCore/Sources/UserProvidedQueryFlowSource.h>

#include <gtest/gtest.h>

#include <algorithm>

using namespace vorn;

namespace {

using Shelf = ExplorationShelfKey;
using Names = std::optional<std::vector<std::string>>;

// Seven rows with a NULL once each in price, region and date, so that filtering and grouping both
// meet missing values.
constexpr const char* ordersQuery =
    "SELECT * FROM (VALUES ('North', DATE '2024-01-03', 10.5, 'a'), ('North', DATE '2024-01-28', 4.5, 'b'),"
    " ('South', DATE '2024-01-15', 7.0, 'a'), ('North', DATE '2024-02-01', 1.0, 'a'), ('South', DATE '2024-03-09', NULL, 'b'),"
    " (NULL, DATE '2024-03-10', 2.0, 'b'), ('South', NULL, 3.0, 'a')) t(region, order_date, price, segment)";

// Each call makes a frame with a new random id and no steps, so a step found later was added by
// the code under test.
FlowDataFramePtr queryFrame(const std::string& sql)
{
    return FlowDataFrame::make(Uuid::random(), "orders", AnyFlowSource(UserProvidedQueryFlowSource(sql, {}, {})));
}

// Reads only the kinds of the steps, in order; what the steps do is checked by running them on
// DuckDB.
std::vector<TransformType> stepsOf(const ChartQueryFlow& query)
{
    std::vector<TransformType> out;
    for (const AnyTransform& step : query.flow->transforms())
        out.push_back(step.transformType());
    return out;
}

// A strict comparison: a price of exactly 2 is dropped, and so is a NULL one, because in SQL a
// comparison with NULL is not true.
FilterRule priceAbove(double value)
{
    FilterRule rule;
    rule.column = "price";
    rule.comparisonOperator = ComparisonOperator::GREATER_THAN;
    rule.values = {OptionalDatabaseValue(AnyDatabaseValue(value))};
    return rule;
}

// Aggregates are keyed by shelf name, not by column: "left" says that whatever lies on that shelf
// is summed. The series column is not listed for grouping, yet it has to split the groups as the
// date does.
ExplorationAggregateState sumByMonth()
{
    ExplorationAggregateState state;
    state.groupingColumns = {"order_date"};
    state.groupingGranularities["order_date"] = DateGroupGranularity::month;
    state.shelfAggregates["left"] = AggregationType::Sum;
    state.seriesColumn = "region";
    return state;
}

const ShelfColumns dateAndPrice {{Shelf::bottom, "order_date"}, {Shelf::left, "price"}};

// Makes two results comparable as text. Without an ORDER BY the engine may return groups in any
// order, so the rows are sorted; NULL is spelled out so that it differs from an empty string.
std::vector<std::string> sortedRows(const MaterializedFrame& rows)
{
    std::vector<std::string> out;
    for (int64_t row = 0; row < rows.nRows(); ++row) {
        std::string line;
        // The column comes first in getStringAt, the reverse of the usual row and column order.
        for (int64_t column = 0; column < rows.nColumns(); ++column)
            line += (column ? "|" : "") + rows.getStringAt(column, row).second.value_or("NULL");
        out.push_back(line);
    }
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

TEST(ChartQueryFlow, AddsFilterThenGroupByOrKeepsOnlyTheRequestedColumns)
{
    const auto source = queryFrame(ordersQuery);
    const Names available = std::vector<std::string> {"region", "order_date", "price", "segment"};
    ExplorationFilterState filters;
    // One column has a rule, while "segment" below is only an entry with no rule set.
    filters.setRules({priceAbove(2)}, "price");
    filters.addEntry("segment");

    const auto both = chartQueryFlow(source, available, filters, sumByMonth(), dateAndPrice, {});
    EXPECT_TRUE(both.isAggregated);
    // The filter must come before the grouping, as it tests single prices and not sums. The rename
    // comes last, since it gives the grouped columns their shown names, such as "SUM(price)".
    EXPECT_EQ(stepsOf(both), (std::vector<TransformType> {TransformType::filter, TransformType::groupBy,
                                 TransformType::renameColumn}));
    // The derived flow gets its own id, so its results cannot be mistaken for those of the source
    // frame.
    EXPECT_NE(both.flow->id(), source->id());
    EXPECT_TRUE(source->transforms().empty()) << "the document's frame is never changed";

    const auto filtered = chartQueryFlow(source, available, filters, ExplorationAggregateState::empty(), dateAndPrice,
        {"order_date", "price"});
    EXPECT_FALSE(filtered.isAggregated);
    // Two of four columns are requested, but with a filter present no step to narrow the columns
    // is added.
    EXPECT_EQ(stepsOf(filtered), std::vector<TransformType> {TransformType::filter});

    const auto raw = chartQueryFlow(source, available, {}, ExplorationAggregateState::empty(), dateAndPrice,
        {"order_date", "price"});
    EXPECT_EQ(stepsOf(raw), std::vector<TransformType> {TransformType::keepColumns});
    // Requesting every column needs no step at all, so the flow reads the source as it is.
    EXPECT_TRUE(stepsOf(chartQueryFlow(source, available, {}, {}, dateAndPrice, *available)).empty());
    // A missing source is passed on as a missing flow, which callers must check before reading the
    // steps.
    EXPECT_EQ(chartQueryFlow(nullptr, available, filters, sumByMonth(), dateAndPrice, {}).flow, nullptr);
}

TEST(ChartQueryFlow, KeptColumnNames)
{
    using V = std::vector<std::string>;
    // Repeats are kept in the result and counted: three requested names are fewer than four source
    // columns.
    EXPECT_EQ(keptColumnNames(V {"a", "b", "a"}, V {"a", "b", "c", "d"}), (V {"a", "b", "a"}));
    // Only two different names are requested, but the list has three entries, as many as the
    // source, so no narrowing takes place.
    EXPECT_EQ(keptColumnNames(V {"a", "b", "a"}, V {"a", "b", "c"}), std::nullopt) << "not fewer than the source";
    EXPECT_EQ(keptColumnNames(V {"a", "b", "c"}, V {"a", "b", "c"}), std::nullopt);
    // An unknown name, an empty request and a missing list on either side all mean that nothing is
    // narrowed.
    EXPECT_EQ(keptColumnNames(V {"x"}, V {"a"}), std::nullopt);
    EXPECT_EQ(keptColumnNames(V {}, V {"a"}), std::nullopt);
    EXPECT_EQ(keptColumnNames(std::nullopt, V {"a"}), std::nullopt);
    EXPECT_EQ(keptColumnNames(V {"a"}, std::nullopt), std::nullopt);
}

TEST(ChartQueryFlow, OnDuckDBGroupsAsDuckDBsOwnGroupBy)
{
    // Static, so the engine is built once, when the test is first run, and then kept for the whole
    // process.
    static PreviewEngine engine(EngineCacheFolders {"", ""});
    ExplorationFilterState filters;
    filters.setRules({priceAbove(2)}, "price");
    ExplorationAggregateState state = sumByMonth();
    state.shelfAggregates["right"] = AggregationType::Sum; // the same measure twice is one column
    const ShelfColumns shelves {{Shelf::bottom, "order_date"}, {Shelf::left, "price"}, {Shelf::right, "price"}};
    // The available columns are not known here, and the grouping must work without them.
    const auto query = chartQueryFlow(queryFrame(ordersQuery), std::nullopt, filters, state, shelves, {});
    ASSERT_TRUE(query.isAggregated);
    const auto ours = engine.getPreview(*query.flow, ExternalCredentials {}, 1000);

    // The same question written by hand. GROUP BY ALL groups by every selected column that is not
    // an aggregate, here the month and the region.
    const std::string expectedSql = std::string("WITH orders AS (") + ordersQuery
        + ") SELECT date_trunc('month', order_date) AS \"MONTH(order_date)\", region, SUM(price) AS \"SUM(price)\""
          " FROM orders WHERE price > 2 GROUP BY ALL";
    const auto duck = engine.getPreview(*queryFrame(expectedSql), ExternalCredentials {}, 1000);
    // Checked apart from the rows, because sortedRows compares the values only. The second sum of
    // price adds no fourth column.
    EXPECT_EQ(ours->columnNames(), (std::vector<std::string> {"MONTH(order_date)", "region", "SUM(price)"}));
    EXPECT_EQ(sortedRows(*ours), sortedRows(*duck));
    // The filter leaves 10.5, 4.5, 7.0 and 3.0. The first two share January and North and sum to
    // 15, the others stay alone, and the NULL date forms a group of its own: three rows.
    EXPECT_EQ(ours->nRows(), 3) << "Jan North, Jan South, the NULL date's South";
}

TEST(ResolveChartQuery, TheLoadedDataKeepsTheFirstOfRepeatedNamesAndCarriesTheIntent)
{
    // The animation is set only so that the test can see it removed from the query's chart.
    chart::Chart chart;
    chart.animation = chart::ChartAnimation::milliseconds(200, chart::ChartAnimation::Easing::linear);
    ExplorationAggregateState aggregate;
    aggregate.seriesColumn = "region";
    ShelfLayout layout;
    layout.seriesLayout = SeriesLayout::split;
    const auto query = resolveChartQuery(chart,
        {chart::DataColumn::numeric("a", {1.0}), chart::DataColumn::categorical("b", {"x"}),
            chart::DataColumn::numeric("a", {2.0})},
        aggregate, layout, std::string("dark"));
    // Three columns come in and two stay. A fatal check, since the next line reads the first
    // column.
    ASSERT_EQ(query.chart.data.columns().size(), 2u);
    // The values tell the two columns named "a" apart: 1.0 is the first one's, 2.0 the dropped
    // one's.
    EXPECT_EQ(query.chart.data.columns()[0], chart::DataColumn::numeric("a", {1.0}));
    EXPECT_FALSE(query.chart.animation);
    // The intent is joined from two sources, the series column from the aggregate state and its
    // layout from the shelf layout.
    EXPECT_EQ(query.options.series, (chart::ResolveChartSeriesIntent {"region", SeriesLayout::split}));
    EXPECT_EQ(query.options.theme, "dark");
}
