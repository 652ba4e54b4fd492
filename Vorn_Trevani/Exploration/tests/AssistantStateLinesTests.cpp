// The exploration's intent as the assistant reads it after the page's
// outline, and the chart's revisions and data-mount signal that guard the
// assistant's edits against the user's changes in between.

#include "VornTrevani/Exploration/AssistantStateLines.h"
#include "VornTrevani/Exploration/ChartRevisionTracker.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace {

// Columns are appended in the order given, so the first one listed becomes the shelf's first
// binding.
ShelfLayout layoutWith(std::map<std::string, std::vector<std::string>> shelves)
{
    ShelfLayout layout;
    for (auto& [shelf, columns] : shelves)
        for (auto& column : columns)
            layout.bindingLists[shelf].push_back({column});
    return layout;
}

// The rule's own column is region throughout, even inside entries for price or code. The expected
// lines name the entry's column, so the text must not be taken from the rule.
FilterRule rule(ComparisonOperator comparison, std::vector<OptionalDatabaseValue> values)
{
    FilterRule made;
    made.column = "region";
    made.comparisonOperator = comparison;
    made.values = std::move(values);
    return made;
}

} // namespace

TEST(AssistantStateLines, DescribeShelvesGroupingSeriesAndFilters)
{
    ShelfLayout layout = layoutWith({{"bottom", {"order_date"}}, {"left", {"revenue", "cost"}}});
    layout.seriesColumn = "region";
    layout.seriesLayout = SeriesLayout::stacked;
    ExplorationAggregateState aggregates;
    aggregates.shelfAggregates["left"] = AggregationType::Sum;
    aggregates.groupingColumns = {"order_date"};
    aggregates.groupingGranularities["order_date"] = DateGroupGranularity::month;
    ExplorationFilterState filters;
    filters.entries.push_back({"region",
        {rule(ComparisonOperator::IS_IN, {AnyDatabaseValue(std::string("East")), AnyDatabaseValue(std::string("West"))})}});

    // The order of the lines is part of the result: bottom before left, then grouping and series,
    // and the filters last under their own heading. Cost, the second binding on the left shelf,
    // does not appear.
    EXPECT_EQ(assistantStateLines(layout, aggregates, filters),
        (std::vector<std::string> {"shelves:", "- bottom: order_date (no aggregate \u2014 raw values)",
            "- left: revenue (aggregate: Sum, chosen automatically)", "- grouping: order_date (granularity: Month)",
            "- series: region (layout: stacked)", "chart filters (these narrow the chart's rows, not the dataset):",
            "- region: is_in East, West"}))
        << "a shelf with two bindings lists its first";

    // Left has both a pin and an aggregate in effect, so its wording changes from chosen
    // automatically to pinned. Bottom has only the pin, because aggregates holds nothing for it.
    layout.pinnedAggregates["left"] = AggregationType::Sum;
    layout.pinnedAggregates["bottom"] = AggregationType::Count;
    EXPECT_EQ(assistantShelfLine(layout, ExplorationShelfKey::left, aggregates),
        std::optional<std::string>("- left: revenue (aggregate: Sum, pinned)"));
    EXPECT_EQ(assistantShelfLine(layout, ExplorationShelfKey::bottom, aggregates),
        std::optional<std::string>("- bottom: order_date (no aggregate \u2014 raw values)"))
        << "a stored pin without an aggregate in effect reads raw";
    // A granularity of none drops the whole bracket rather than writing it out.
    aggregates.groupingGranularities["order_date"] = DateGroupGranularity::none;
    EXPECT_EQ(assistantGroupingLine(layout, aggregates), std::optional<std::string>("- grouping: order_date"));
    // Explicit group columns take the place of the aggregate state's list, which still holds
    // order_date alone, and they keep their own order.
    layout.explicitGroupColumns = {"region", "order_date"};
    EXPECT_EQ(assistantGroupingLine(layout, aggregates), std::optional<std::string>("- grouping: region, order_date"));
}

TEST(AssistantStateLines, EmptySettingsGiveNoLinesAndASeriesAloneStillHasItsHeading)
{
    EXPECT_TRUE(assistantStateLines({}, {}, {}).empty());
    ShelfLayout series;
    series.seriesColumn = "kind";
    // The layout was never set here, so grouped is how the default reads.
    EXPECT_EQ(assistantStateLines(series, {}, {}),
        (std::vector<std::string> {"shelves:", "- series: kind (layout: grouped)"}));
    // Bindings outside the four edges do not even bring out the shelves heading.
    ShelfLayout center = layoutWith({{"horizontalCenter", {"x"}}, {"filter", {"y"}}});
    EXPECT_TRUE(assistantStateLines(center, {}, {}).empty()) << "only the four edges are listed";
}

TEST(AssistantStateLines, FilterEntriesWriteEveryRuleAndNull)
{
    struct Case {
        ExplorationFilterState::Entry entry;
        std::string line;
    };
    // Values are joined with commas and rules with AND. A null value is written as NULL, a rule
    // without values leaves just its operator, and an entry without rules says so in words.
    const std::vector<Case> cases = {
        {{"price", {rule(ComparisonOperator::BETWEEN, {AnyDatabaseValue(int64_t(1)), AnyDatabaseValue(int64_t(5))})}},
            "- price: between 1, 5"},
        {{"price", {rule(ComparisonOperator::LESS_THAN_OR_EQUALS, {})}}, "- price: less_than_or_equals"},
        {{"code", {rule(ComparisonOperator::IS_NOT_IN, {std::nullopt, AnyDatabaseValue(std::string("A"))}),
                      rule(ComparisonOperator::NOT_EQUALS, {AnyDatabaseValue(std::string("B"))})}},
            "- code: is_not_in NULL, A AND not_equals B"},
        {{"region", {}}, "- region: no rules set, filtering nothing"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(assistantFilterLine(c.entry), c.line);
}

TEST(IntelligenceChartRevisionTracker, TheAssistantsOwnEditsKeepItsReadingUsableAndOthersDoNot)
{
    // The first number is the current revision, the second the oldest one still accepted. Two
    // edits by the assistant move 5, 5 to 7, 5, so a reading of revision 5 remains usable.
    IntelligenceChartRevisionTracker tracker {5, 5};
    tracker.advance(true);
    tracker.advance(true);
    EXPECT_EQ(tracker, (IntelligenceChartRevisionTracker {7, 5}));
    EXPECT_TRUE(tracker.accepts(5)) << "a third edit still naming revision 5";
    EXPECT_TRUE(tracker.accepts(40)) << "a revision above the current one passes";

    // Another's edit moves both numbers, 5, 5 to 6, 6. Revision 5 now lies below the accepted
    // minimum and is refused.
    IntelligenceChartRevisionTracker user {5, 5};
    user.advance(false);
    EXPECT_EQ(user, (IntelligenceChartRevisionTracker {6, 6}));
    EXPECT_FALSE(user.accepts(5));
}

TEST(ChartDataMountSignal, ReleasesEveryWaiterInOrderOnceMounted)
{
    ChartDataMountSignal signal;
    std::vector<int> released;
    // With nothing pending the callback runs inside wait itself, before the next line.
    signal.wait([&] { released.push_back(0); });
    EXPECT_EQ(released, std::vector<int> {0}) << "nothing pending: no wait";
    signal.markPending();
    signal.wait([&] { released.push_back(1); });
    signal.wait([&] { released.push_back(2); });
    // Only the immediate callback has run; the two waiters are held until markMounted, which then
    // runs them in the order they were added.
    EXPECT_EQ(released.size(), 1u);
    signal.markMounted();
    EXPECT_EQ(released, (std::vector<int> {0, 1, 2}));
    EXPECT_FALSE(signal.isPending());
    // The waiters were let go by the first call, so mounting again must not run them a second
    // time.
    signal.markMounted();
    EXPECT_EQ(released.size(), 3u) << "each waiter runs once";
}
