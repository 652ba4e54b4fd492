// The aggregation an exploration's data goes through: reading and writing
// it, when it is active, the group-by step and the request columns it makes.

#include "VornTrevani/Charts/ExplorationAggregateState.h"

#include "VornCore/Foundation/Json.h"
#include <gtest/gtest.h>

using namespace vorn;

namespace {

using Shelf = ExplorationShelfKey;

// An aggregate state is read from JSON, checked for being active, and turned into a group-by step,
// request columns and a shelf layout. Being active decides the rest: an inactive state gives no
// group-by step and requests plain columns, an active one requests aggregated columns under the
// chart's field names. The helpers build small states that the tests complete field by field, and
// the expected values show how shelves, measure sources and the series column combine.
ExplorationAggregateState state(std::vector<std::string> grouping, std::map<std::string, AggregationType> aggregates)
{
    ExplorationAggregateState out;
    out.groupingColumns = std::move(grouping);
    out.shelfAggregates = std::move(aggregates);
    return out;
}

} // namespace

TEST(ExplorationAggregateState, ReadsMissingKeysAsTheEmptyStateAndMigratesShelfKeys)
{
    EXPECT_EQ(ExplorationAggregateState::fromJson(Json::parse("{}")), ExplorationAggregateState::empty());
    // The flag is on by default, so data without the key must read as true and not as a plain
    // false.
    EXPECT_TRUE(ExplorationAggregateState::empty().isBIModeEnabled);
    const auto read = ExplorationAggregateState::fromJson(Json::parse(
        R"({"shelfAggregates":{"y1":"Sum","size":"Max"},"measureSourceColumns":{"x2":"region","other":"x"},
            "groupingGranularities":{"y1":4},"seriesColumn":"segment","isBIModeEnabled":false,"unknown":1})"));
    // The old key y1 becomes left, while size names no shelf that can be aggregated and is dropped
    // without an error. In the same way x2 becomes top and other disappears.
    EXPECT_EQ(read.shelfAggregates, (std::map<std::string, AggregationType> {{"left", AggregationType::Sum}}));
    EXPECT_EQ(read.measureSourceColumns, (std::map<std::string, std::string> {{"top", "region"}}));
    // Granularities are keyed by column name, not by shelf, so y1 is left as it is here; the
    // stored number 4 reads as day.
    EXPECT_EQ(read.groupingGranularities.at("y1"), DateGroupGranularity::day);
    EXPECT_EQ(read.seriesColumn, "segment");
    EXPECT_FALSE(read.isBIModeEnabled);
    // Writing uses the migrated keys, so a second reading has to give the same state.
    EXPECT_EQ(ExplorationAggregateState::fromJson(read.toJson()), read);
}

TEST(ExplorationAggregateState, WritesKeysInOrderAndRefusesWrongTypes)
{
    ExplorationAggregateState written = state({"region"}, {{"left", AggregationType::StdDevPop}});
    // Empty maps are still written, but an unset series column leaves its key out. The aggregation
    // is stored by its raw value, which is therefore part of the file format.
    EXPECT_EQ(written.toJson().dump(), R"({"groupingColumns":["region"],"shelfAggregates":{"left":"Population Std Dev."},)"
                                       R"("groupingGranularities":{},"isBIModeEnabled":true,"measureSourceColumns":{}})");
    // Reading is lenient about unknown keys but not about values: an unknown aggregation name on a
    // known shelf, a negative granularity or a 1 in place of a boolean throws.
    for (const char* text : {R"({"groupingColumns":"region"})", R"({"shelfAggregates":{"left":"Total"}})",
             R"({"groupingGranularities":{"d":-2}})", R"({"isBIModeEnabled":1})", R"({"measureSourceColumns":{"left":3}})",
             R"({"seriesColumn":false})"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW((void)ExplorationAggregateState::fromJson(Json::parse(text)), DecodingError);
    }
}

TEST(ExplorationAggregateState, IsActiveOnlyWithAGroupAndAnAggregate)
{
    EXPECT_FALSE(state({"region"}, {}).isActive());
    EXPECT_FALSE(state({}, {{"left", AggregationType::Sum}}).isActive());
    ExplorationAggregateState bySeries = state({}, {{"left", AggregationType::Sum}});
    bySeries.seriesColumn = "";
    EXPECT_FALSE(bySeries.isActive()) << "an empty series column is none";
    bySeries.seriesColumn = "segment";
    EXPECT_TRUE(bySeries.isActive());
    // The series column is also a grouping column here, and it must be grouped by once, not twice.
    ExplorationAggregateState twice = state({"segment"}, {});
    twice.seriesColumn = "segment";
    EXPECT_EQ(twice.effectiveGroupingColumns(), std::vector<std::string> {"segment"});
    const auto inactive = state({"region"}, {});
    // An inactive state answers a null pointer, not an empty step, so callers have to test for it.
    EXPECT_EQ(inactive.groupByTransform({{Shelf::left, "price"}}), nullptr);
    // Without aggregation each field is requested under its own name and the extra columns follow
    // the shelf columns.
    EXPECT_EQ(inactive.requestColumns({{Shelf::left, "price"}}, {"extra"}),
        (std::vector<RequestColumn> {{"price", "price"}, {"extra", "extra"}}));
}

// Each expected pair holds the chart's field first and the query column it is read from second.
struct RequestCase {
    const char* name;
    ExplorationAggregateState state;
    ShelfColumns shelves;
    std::vector<RequestColumn> expected;
};

class RequestColumns : public testing::TestWithParam<RequestCase> {};

TEST_P(RequestColumns, PairEachChartFieldWithItsQueryColumn)
{
    // The extra column is handed to every case and expected in none: an active state leaves out
    // columns that are neither on a shelf nor grouped by.
    EXPECT_EQ(GetParam().state.requestColumns(GetParam().shelves, {"ignored"}), GetParam().expected);
}

ExplorationAggregateState monthly()
{
    ExplorationAggregateState out = state({"order_date"}, {{"left", AggregationType::Sum}});
    out.groupingGranularities["order_date"] = DateGroupGranularity::month;
    return out;
}

// The left shelf counts the very column that is grouped by. The measure source names that column,
// because the shelf itself already holds the aggregated name COUNT(region).
ExplorationAggregateState countOfGroup()
{
    ExplorationAggregateState out = state({"region"}, {{"left", AggregationType::Count}});
    out.measureSourceColumns["left"] = "region";
    return out;
}

// In sumByRegion, price is requested as SUM(price), order_date passes through unchanged, and
// region, which is on no shelf, is added at the end. In countOfGroupingColumn the shelf's field is
// already COUNT(region) and must not be wrapped a second time. The shelves in
// axisShelvesFirstThenByName are given out of order, yet bottom and right come before group and
// verticalCenter. In eachFieldOnce, column a is on two shelves and is the group too, but is
// requested once.
INSTANTIATE_TEST_SUITE_P(Cases, RequestColumns,
    testing::Values(RequestCase {"sumByRegion", state({"region"}, {{"left", AggregationType::Sum}}),
                        {{Shelf::bottom, "order_date"}, {Shelf::left, "price"}},
                        {{"order_date", "order_date"}, {"price", "SUM(price)"}, {"region", "region"}}},
        RequestCase {"byMonth", monthly(), {{Shelf::bottom, "order_date"}, {Shelf::left, "price"}},
            {{"order_date", "MONTH(order_date)"}, {"price", "SUM(price)"}}},
        RequestCase {"countOfGroupingColumn", countOfGroup(), {{Shelf::bottom, "region"}, {Shelf::left, "COUNT(region)"}},
            {{"region", "region"}, {"COUNT(region)", "COUNT(region)"}}},
        RequestCase {"axisShelvesFirstThenByName", state({"a"}, {{"verticalCenter", AggregationType::Max}}),
            {{Shelf::verticalCenter, "v"}, {Shelf::group, "g"}, {Shelf::right, "r"}, {Shelf::bottom, "a"}},
            {{"a", "a"}, {"r", "r"}, {"g", "g"}, {"v", "MAX(v)"}}},
        RequestCase {"eachFieldOnce", state({"a"}, {{"left", AggregationType::Sum}}), {{Shelf::bottom, "a"}, {Shelf::top, "a"}},
            {{"a", "a"}}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(ExplorationAggregateState, GroupByTransformTakesMeasureSourcesAndSkipsUnboundShelves)
{
    ExplorationAggregateState grouped = monthly();
    // The right shelf has no column in the call below, so its Count must come from the measure
    // source order_id.
    grouped.shelfAggregates["right"] = AggregationType::Count;
    grouped.shelfAggregates["top"] = AggregationType::Max;
    grouped.measureSourceColumns["right"] = "order_id";
    // Bottom repeats what left does, Sum over price, to show that equal aggregates are merged.
    grouped.shelfAggregates["bottom"] = AggregationType::Sum;
    grouped.seriesColumn = "segment";
    const auto step = grouped.groupByTransform({{Shelf::left, "price"}, {Shelf::bottom, "price"}});
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->groupingColumns, (std::vector<std::string> {"order_date", "segment"}));
    // The two lists run in parallel: order_date pairs with month, and the series column, which has
    // no granularity, with none.
    EXPECT_EQ(step->groupingGranularities, (std::vector<DateGroupGranularity> {DateGroupGranularity::month, DateGroupGranularity::none}));
    ASSERT_EQ(step->groupingAggregates.size(), 2u) << "top has neither a measure source nor a column; SUM(price) once";
    // The map makes the comparison independent of order. It would also hide a repeated column,
    // which is why the size is checked first.
    std::map<std::string, AggregationType> items;
    for (const auto& item : step->groupingAggregates)
        items.emplace(item.column, item.aggregation);
    EXPECT_EQ(items, (std::map<std::string, AggregationType> {{"price", AggregationType::Sum}, {"order_id", AggregationType::Count}}));
    EXPECT_EQ(state({"a"}, {{"left", AggregationType::Sum}}).groupByTransform({}), nullptr)
        << "active, but no aggregate has a column";
}

TEST(ExplorationAggregateState, TitlesDifferOnlyWhereTheMenusAbbreviate)
{
    for (const AggregationType type : allAggregationTypes) {
        SCOPED_TRACE(std::string(rawValue(type)));
        const bool abbreviated = type == AggregationType::StdDev || type == AggregationType::StdDevPop
            || type == AggregationType::Variance;
        EXPECT_EQ(menuTitle(type) != shelfTitle(type), abbreviated);
    }
    EXPECT_EQ(menuTitle(AggregationType::Variance), "VAR");
    // The column name goes between the brackets as it is, space included, without quoting.
    EXPECT_EQ(aggregatedColumnName(AggregationType::CountDistinct, "order id"), "COUNT_DISTINCT(order id)");
    EXPECT_EQ(aggregatedColumnName(AggregationType::FirstValue, "x"), "FIRST(x)");
}

TEST(ExplorationAggregateState, ALayoutBuiltFromItHasNoBindingsNorSeries)
{
    ExplorationAggregateState stored = monthly();
    // An explicit none means the same as no entry, so it must not reach the layout's
    // granularities.
    stored.groupingGranularities["raw"] = DateGroupGranularity::none;
    stored.seriesColumn = "segment";
    stored.isBIModeEnabled = false;
    const ShelfLayout layout = shelfLayoutFromAggregateState(stored);
    EXPECT_TRUE(layout.bindingLists.empty());
    // The state does have a series column, but the layout does not take it over; the grouping
    // columns and aggregates are carried across.
    EXPECT_EQ(layout.seriesColumn, std::nullopt);
    EXPECT_EQ(layout.seriesLayout, SeriesLayout::grouped);
    EXPECT_EQ(layout.pinnedAggregates, stored.shelfAggregates);
    EXPECT_EQ(layout.explicitGroupColumns, stored.groupingColumns);
    EXPECT_EQ(layout.granularities, (std::map<std::string, DateGroupGranularity> {{"order_date", DateGroupGranularity::month}}));
    EXPECT_FALSE(layout.isBIModeEnabled);
}
