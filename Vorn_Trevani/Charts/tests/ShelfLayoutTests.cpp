// The stored shelf layout and shelf keys: reading older and damaged forms,
// writing, and the small edits the shelf controller makes.

#include "VornTrevani/Charts/ShelfLayout.h"

#include "VornCore/Foundation/Json.h"
#include <gtest/gtest.h>

using namespace vorn;

namespace {

// Only text that parses as JSON reaches the layout's own decoding, so the texts used with this
// helper are well-formed JSON and fail, if at all, on their content.
ShelfLayout read(const char* text) { return ShelfLayout::fromJson(Json::parse(text)); }

} // namespace

// Raw values are the strings used as keys in the stored layout, so matching is exact: "Bottom"
// with a capital finds nothing. The loop checks that every key survives the trip to text and back.
// The filter and group shelves sit on no axis and must answer no edge.
TEST(ExplorationShelfKey, RawValuesAreExactAndNameTheirEdges)
{
    EXPECT_EQ(explorationShelfKeyFromRawValue("horizontalCenter"), ExplorationShelfKey::horizontalCenter);
    EXPECT_EQ(explorationShelfKeyFromRawValue("Bottom"), std::nullopt);
    for (const ExplorationShelfKey key : allExplorationShelfKeys)
        EXPECT_EQ(explorationShelfKeyFromRawValue(rawValue(key)), key);
    EXPECT_EQ(axisEdge(ExplorationShelfKey::top), chart::AxisEdge::top);
    EXPECT_EQ(axisEdge(ExplorationShelfKey::verticalCenter), chart::AxisEdge::verticalCenter);
    EXPECT_EQ(axisEdge(ExplorationShelfKey::filter), std::nullopt);
    EXPECT_EQ(axisEdge(ExplorationShelfKey::group), std::nullopt);
}

// One stored text and the layout it must read as. The name becomes part of the generated test's
// name, so it must be unique in the suite and use only letters, digits and underscores.
struct LayoutReadCase {
    const char* name;
    const char* json;
    ShelfLayout expected;
};

class ShelfLayoutReading : public testing::TestWithParam<LayoutReadCase> {};

// The second check writes the layout and reads it again. It compares layouts rather than texts,
// because an older form is not written back as it was: a binding stored under "x1" comes back out
// under "bottom".
TEST_P(ShelfLayoutReading, ReadsAsExpectedAndWritesBackEqual)
{
    const ShelfLayout layout = read(GetParam().json);
    EXPECT_EQ(layout, GetParam().expected);
    EXPECT_EQ(ShelfLayout::fromJson(layout.toJson()), layout);
}

// The expected layouts differ from a default one in a single field. The shelf is given by its
// current key, even when the text under test uses an older one.
ShelfLayout withBinding(const char* shelf, const char* column, ItemOrigin origin = ItemOrigin::user)
{
    ShelfLayout layout;
    layout.bindingLists[shelf] = {ShelfBinding {column, origin}};
    return layout;
}

ShelfLayout withPinned(const char* shelf, AggregationType aggregate)
{
    ShelfLayout layout;
    layout.pinnedAggregates[shelf] = aggregate;
    return layout;
}

// The key here is a column name, not a shelf, so shelf key migration must not touch it.
ShelfLayout withGranularity(const char* column, DateGroupGranularity granularity)
{
    ShelfLayout layout;
    layout.granularities[column] = granularity;
    return layout;
}

// Gives every field a value other than its default, so a field lost in reading or writing makes
// the comparison fail. It must match the "everything" text below entry by entry; BI mode is off
// here because the default is on.
ShelfLayout everything()
{
    ShelfLayout layout;
    layout.bindingLists["bottom"] = {ShelfBinding {"region", ItemOrigin::user}, ShelfBinding {"later", ItemOrigin::system}};
    layout.bindingLists["left"] = {ShelfBinding {"price", ItemOrigin::system}};
    layout.pinnedAggregates["left"] = AggregationType::CountDistinct;
    layout.explicitGroupColumns = {"segment", "region"};
    layout.granularities["order_date"] = DateGroupGranularity::month;
    layout.isBIModeEnabled = false;
    layout.seriesColumn = "segment";
    layout.seriesLayout = SeriesLayout::split;
    return layout;
}

// The older shelf keys move to the current ones: "x1" reads as bottom and "y2" as right. Entries
// under an unknown shelf ("z9", "nowhere") are dropped without failing the rest. The granularity
// case uses a column that happens to be called "x1": it must stay "x1", and its stored 2 reads as
// month. Null fields read as their defaults.
INSTANTIATE_TEST_SUITE_P(Cases, ShelfLayoutReading,
    testing::Values(LayoutReadCase {"empty", "{}", ShelfLayout::defaultLayout()},
        LayoutReadCase {"nulls", R"({"bindings":null,"isBIModeEnabled":null,"seriesLayout":null})", ShelfLayout::defaultLayout()},
        LayoutReadCase {"legacySingle", R"({"bindings":{"x1":{"column":"A","origin":"user"}}})", withBinding("bottom", "A")},
        LayoutReadCase {"legacyList", R"({"bindings":{"y2":[{"column":"B","origin":"system"}]}})",
            withBinding("right", "B", ItemOrigin::system)},
        LayoutReadCase {"unknownShelfDropped", R"({"bindings":{"z9":[{"column":"A","origin":"user"}]}})", ShelfLayout::defaultLayout()},
        LayoutReadCase {"pinnedMigrated", R"({"pinnedAggregates":{"y2":"Sum","nowhere":"Max"}})", withPinned("right", AggregationType::Sum)},
        LayoutReadCase {"granularityKeysAreColumns", R"({"granularities":{"x1":2}})", withGranularity("x1", DateGroupGranularity::month)},
        LayoutReadCase {"unknownKeysIgnored", R"({"future":[1,2]})", ShelfLayout::defaultLayout()},
        LayoutReadCase {"everything", R"({"bindings":{"bottom":[{"column":"region","origin":"user"},{"column":"later","origin":"system"}],
            "left":[{"column":"price","origin":"system"}]},"pinnedAggregates":{"left":"Count Distinct"},
            "explicitGroupColumns":["segment","region"],"granularities":{"order_date":2},"isBIModeEnabled":false,
            "seriesColumn":"segment","seriesLayout":"split"})", everything()}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Unknown shelves and keys are tolerated, but a known field of the wrong shape or with an unknown
// value fails the whole read. A binding without its origin is such a case, in the list form and in
// the older single form alike.
TEST(ShelfLayout, DamagedFormsDoNotRead)
{
    for (const char* text : {R"({"bindings":{"bottom":[{"column":"A"}]}})", R"({"bindings":{"bottom":{"column":"A"}}})",
             R"({"bindings":{"bottom":{"column":"A","origin":"robot"}}})", R"({"bindings":[]})",
             R"({"pinnedAggregates":{"left":"Total"}})", R"({"granularities":{"d":8}})", R"({"isBIModeEnabled":"yes"})",
             R"({"seriesLayout":"Stacked"})", R"({"explicitGroupColumns":[1]})", R"({"seriesColumn":3})", "[]"}) {
        // All texts fail on the same line, so the trace is what tells which one did.
        SCOPED_TRACE(text);
        EXPECT_THROW((void)read(text), DecodingError);
    }
}

// The exact text is compared, so both the key order and the presence of empty collections are part
// of the stored form. An unset series column leaves its key out altogether instead of writing
// null.
TEST(ShelfLayout, WritesEveryKeyInOrderAndSeriesColumnOnlyWhenSet)
{
    const Json written = ShelfLayout::defaultLayout().toJson();
    EXPECT_EQ(written.dump(), R"({"bindings":{},"pinnedAggregates":{},"explicitGroupColumns":[],"granularities":{},)"
                              R"("isBIModeEnabled":true,"seriesLayout":"grouped"})");
    EXPECT_EQ(everything().toJson()["seriesColumn"], "segment");
}

// Replacing "price" by "cost" keeps the pinned Sum; clearing the shelf must drop the binding and
// the aggregate together, which the comparison with the default layout proves. Pinning none on a
// shelf removes its entry.
TEST(ShelfLayout, SettingNoColumnRemovesThePinnedAggregateButAColumnKeepsIt)
{
    ShelfLayout layout = withBinding("left", "price");
    layout.setPinnedAggregate(AggregationType::Sum, ExplorationShelfKey::left);
    layout.setBinding("cost", ItemOrigin::system, ExplorationShelfKey::left);
    EXPECT_EQ(layout.binding(ExplorationShelfKey::left), (ShelfBinding {"cost", ItemOrigin::system}));
    EXPECT_EQ(layout.pinnedAggregates.at("left"), AggregationType::Sum);
    layout.setBinding(std::nullopt, ItemOrigin::user, ExplorationShelfKey::left);
    EXPECT_EQ(layout, ShelfLayout::defaultLayout());
    layout.setPinnedAggregate(AggregationType::Max, ExplorationShelfKey::top);
    layout.setPinnedAggregate(std::nullopt, ExplorationShelfKey::top);
    EXPECT_TRUE(layout.pinnedAggregates.empty());
}

// True asks for the horizontal shelves, false for the vertical ones. With nothing bound the
// answers fall back to bottom and left.
TEST(ShelfLayout, FirstBoundShelfSkipsEmptyLists)
{
    ShelfLayout layout;
    EXPECT_EQ(layout.firstBoundShelf(true), ExplorationShelfKey::bottom);
    EXPECT_EQ(layout.firstBoundShelf(false), ExplorationShelfKey::left);
    // A list that is present but empty counts as unbound, so the search passes bottom and finds
    // top.
    layout.bindingLists["bottom"] = {};
    layout.bindingLists["top"] = {ShelfBinding {"a", ItemOrigin::user}};
    layout.bindingLists["right"] = {ShelfBinding {"b", ItemOrigin::user}};
    EXPECT_EQ(layout.firstBoundShelf(true), ExplorationShelfKey::top);
    EXPECT_EQ(layout.firstBoundShelf(false), ExplorationShelfKey::right);
    EXPECT_EQ(layout.binding(ExplorationShelfKey::bottom), std::nullopt);
    const auto primary = layout.primaryBindings();
    // Only top and right count: the empty bottom list yields no primary binding.
    EXPECT_EQ(primary.size(), 2u);
    EXPECT_EQ(ShelfLayout::bindingListsFromSingles(primary).at("top"), layout.bindingLists.at("top"));
}
