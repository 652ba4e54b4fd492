// Asking the shelf resolver what a layout means, and using its answer.

#include "VornTrevani/Exploration/ShelfResolution.h"

#include <gtest/gtest.h>

using namespace vorn;
using chart::AdvisorAggregateFunction;
using chart::DataKind;
using chart::ResolvedAggregate;
using chart::ResolvedGrouping;
using chart::ShelfKey;

namespace {

using Shelf = ExplorationShelfKey;

// Checks the two conversions around the resolver, which itself does not run here: a layout and
// column facts become a query, and the groupings and aggregates of a reply become the parts of the
// aggregate state. Shelves change form on the way, from ExplorationShelfKey in the layout to
// ShelfKey in query and reply, and to strings such as left in the finished parts. The last tests
// cover the mapping of functions and the tokens that mark a reply as outdated.
ShelfStatisticsMap facts()
{
    // An entry holds the kind, the distinct count and the integer flag. day has neither of the
    // last two, and a name left out, such as gone, stands for a column nothing is known about.
    return {{"region", {DataKind::categorical, 4, std::nullopt}}, {"price", {DataKind::numeric, 900, false}},
        {"day", {DataKind::temporal, std::nullopt, std::nullopt}}};
}

// Only three fields are filled in; the others keep the defaults of ResolvedAggregate.
ResolvedAggregate aggregateOn(std::optional<ShelfKey> shelf, std::string column, AdvisorAggregateFunction function)
{
    ResolvedAggregate out;
    out.shelf = shelf;
    out.column = std::move(column);
    out.function = function;
    return out;
}

} // namespace

TEST(ShelfResolution, TheQueryHasOneSlotPerBoundAxisShelfWithFacts)
{
    ShelfLayout layout;
    layout.setBinding("region", ItemOrigin::user, Shelf::filter);
    layout.setBinding("region", ItemOrigin::user, Shelf::group);
    // region does have facts, so the empty list is due to the shelves and not to the column.
    EXPECT_TRUE(buildResolveShelvesQuery(10, facts(), layout).shelfSlots.empty()) << "filter and group are no slots";

    layout.setBinding("region", ItemOrigin::system, Shelf::bottom);
    // An aggregate without a counterpart is left out of the slot, but the slot itself remains and
    // still carries region.
    layout.setPinnedAggregate(AggregationType::GeoAverage, Shelf::bottom);
    layout.setBinding("price", ItemOrigin::user, Shelf::left);
    layout.setPinnedAggregate(AggregationType::Sum, Shelf::left);
    layout.setBinding("gone", ItemOrigin::user, Shelf::right);
    layout.explicitGroupColumns = {"day"};
    const auto query = buildResolveShelvesQuery(1000, facts(), layout);
    // Three axis shelves are bound by now: region on bottom, price on left and gone on right. The
    // last has no facts, which leaves two slots in shelf order.
    ASSERT_EQ(query.shelfSlots.size(), 2u) << "a column without facts gets no slot";
    const auto& bottom = query.shelfSlots[0];
    EXPECT_EQ(bottom.shelf, ShelfKey::bottom);
    EXPECT_EQ(bottom.origin, ItemOrigin::system);
    EXPECT_EQ(bottom.userAggregate, std::nullopt) << "GeoAverage is unknown to the resolver";
    EXPECT_EQ(bottom.distinctCount, 4);
    EXPECT_EQ(query.shelfSlots[1].userAggregate, AdvisorAggregateFunction::sum);
    EXPECT_EQ(query.shelfSlots[1].isInteger, false);
    EXPECT_EQ(query.explicitGroupColumns, (std::vector<std::string> {"day"}));
    EXPECT_EQ(query.rowCount, 1000);
    EXPECT_TRUE(query.biMode);
    // The fourth argument reports missing source columns. It switches BI mode off in the query
    // while the layout, checked on the next line, keeps its own setting.
    EXPECT_FALSE(buildResolveShelvesQuery(1000, facts(), layout, true).biMode) << "missing source columns";
    EXPECT_TRUE(layout.isBIModeEnabled);
    layout.explicitGroupColumns.clear();
    // No explicit groups are sent as nullopt and not as an empty list, so the two must not be
    // confused when the query is read. An unknown row count stays nullopt too.
    EXPECT_EQ(buildResolveShelvesQuery(std::nullopt, {}, layout).explicitGroupColumns, std::nullopt);
    EXPECT_EQ(buildResolveShelvesQuery(std::nullopt, {}, layout).rowCount, std::nullopt);
}

TEST(ShelfResolution, ColumnFactsFollowTheType)
{
    struct Case {
        CastableType type;
        DataKind kind;
        std::optional<bool> isInteger;
    };
    // The integer flag is set for numeric kinds only and stays empty for the rest. A Bool counts
    // as categorical and a Time as temporal, and the distinct count of 7 is passed through
    // whatever the type.
    for (const Case& row : {Case {CastableType::Double(), DataKind::numeric, true},
             Case {CastableType(CastableTypeId::Decimal), DataKind::numeric, false},
             Case {CastableType::UBigInt(), DataKind::numeric, true},
             Case {CastableType::String(), DataKind::categorical, std::nullopt},
             Case {CastableType::Bool(), DataKind::categorical, std::nullopt},
             Case {CastableType::TimestampTZ(), DataKind::temporal, std::nullopt},
             Case {CastableType::Time(), DataKind::temporal, std::nullopt}}) {
        SCOPED_TRACE(static_cast<int>(row.type.id));
        const auto stats = shelfColumnStatistics(row.type, 7);
        EXPECT_EQ(stats.kind, row.kind);
        EXPECT_EQ(stats.isInteger, row.isInteger);
        EXPECT_EQ(stats.distinctCount, 7);
    }
}

// On left the pinned Sum replaces the mean from the reply. On top the reply counts rows, so the
// pinned Max is ignored, Count stays, and its source becomes region, the first of the two groups.
// The max of cost names no shelf and so adds no shelf aggregate.
TEST(ShelfResolution, PinnedAggregatesWinAndTheRowCountCountsTheFirstGroup)
{
    // These bindings also end up as measure sources, which is why bottom and right appear in the
    // expected map although no aggregate of the reply names them.
    const std::map<std::string, ShelfBinding> bound {{"bottom", {"region", ItemOrigin::user}},
        {"left", {"price", ItemOrigin::user}}, {"right", {"cost", ItemOrigin::user}}};
    const std::vector<ResolvedGrouping> grouped {{"region", ItemOrigin::system}, {"segment", ItemOrigin::user}};
    const auto parts = resolvedAggregateParts(grouped,
        {aggregateOn(ShelfKey::left, "price", AdvisorAggregateFunction::mean),
            aggregateOn(ShelfKey::top, "*", AdvisorAggregateFunction::count),
            aggregateOn(std::nullopt, "cost", AdvisorAggregateFunction::max)},
        bound, {{"left", AggregationType::Sum}, {"top", AggregationType::Max}});
    EXPECT_EQ(parts.groupingColumns, (std::vector<std::string> {"region", "segment"}));
    EXPECT_EQ(parts.shelfAggregates,
        (std::map<std::string, AggregationType> {{"left", AggregationType::Sum}, {"top", AggregationType::Count}}))
        << "a pinned aggregate does not apply to the row count";
    EXPECT_EQ(parts.measureSourceColumns, (std::map<std::string, std::string> {{"bottom", "region"}, {"left", "price"},
                                              {"right", "cost"}, {"top", "region"}}));

    // With no group there is no column for the row count to count. The aggregate is skipped, and
    // left keeps price, the source it had from its binding.
    const auto ungrouped = resolvedAggregateParts({}, {aggregateOn(ShelfKey::left, "*", AdvisorAggregateFunction::count)},
        bound, {});
    EXPECT_TRUE(ungrouped.shelfAggregates.empty());
    EXPECT_EQ(ungrouped.measureSourceColumns.at("left"), "price");

    // Two aggregates name left, and no bindings or pins interfere. The second replaces both the
    // function and the source, so the order of the reply matters.
    const auto later = resolvedAggregateParts(grouped,
        {aggregateOn(ShelfKey::left, "price", AdvisorAggregateFunction::median),
            aggregateOn(ShelfKey::left, "qty", AdvisorAggregateFunction::countDistinct)},
        {}, {});
    EXPECT_EQ(later.shelfAggregates.at("left"), AggregationType::CountDistinct) << "a later aggregate overwrites";
    EXPECT_EQ(later.measureSourceColumns.at("left"), "qty");
}

TEST(ShelfResolution, FunctionsMapBothWays)
{
    for (const AggregationType type : allAggregationTypes) {
        // Types without a counterpart are passed over, so the round trip is claimed only for those
        // the resolver knows. Mode, checked below, is one that has none.
        if (const auto function = advisorFunction(type)) {
            EXPECT_EQ(aggregationType(*function), type);
        }
    }
    EXPECT_EQ(advisorFunction(AggregationType::Mode), std::nullopt);
    EXPECT_EQ(advisorFunction(AggregationType::Average), AdvisorAggregateFunction::mean);
    // The fallback asks for no grouping and no aggregate, so a layout resolved with it shows plain
    // columns.
    const auto fallback = fallbackResolvedLayout();
    EXPECT_TRUE(fallback.grouping.empty());
    EXPECT_TRUE(fallback.aggregates.empty());
}

// Each begin returns a token and makes the one before it outdated. Calling invalidate outdates the
// current token as well, without starting a new request.
TEST(ShelfResolution, OnlyTheNewestRequestApplies)
{
    ShelfResolutionRequests requests;
    const auto first = requests.begin();
    const auto second = requests.begin();
    EXPECT_FALSE(requests.isNewest(first)) << "answered after a newer request: dropped";
    EXPECT_TRUE(requests.isNewest(second));
    requests.invalidate();
    EXPECT_FALSE(requests.isNewest(second));
}
