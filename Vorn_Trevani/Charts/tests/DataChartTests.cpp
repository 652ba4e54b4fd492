// The stored record of a chart item and the conversion of older files'
// canvas charts.

#include "VornTrevani/Charts/DataChart.h"

#include "VornCore/Foundation/Json.h"
#include <gtest/gtest.h>

using namespace vorn;

namespace {

// Pins the JSON record of a chart item: what is read, kept, rejected and written back, and how
// canvas charts of older files are merged into it. The tests read a chart from literal JSON or
// make a new one, change it, and compare what it writes or what a second reading gives. keysOf
// lists the keys as the object yields them, so that their order can be checked apart from the
// values. The last group covers the four exploration states, which are written even at their
// defaults and are kept as stored when they cannot be read.
std::vector<std::string> keysOf(const Json& object)
{
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.items())
        keys.push_back(key);
    return keys;
}

} // namespace

TEST(DataChart, KeepsEveryMemberItDoesNotInterpret)
{
    // The record says version 7 but is written back as version 3. Links are treated by type: the
    // web link keeps its member "n", while the canvas link is interpreted and written anew, so its
    // "extra" is gone.
    const Json stored = Json::parse(R"({"schemaVersion":7,"id":"33333333-3333-4333-8333-333333333333","name":"Sales",
        "datasetFrameId":"AAAAAAAA-AAAA-4AAA-8AAA-AAAAAAAAAAAA","chartSpecJSON":"{\"items\":[]}","themeId":"dark",
        "viewState":{"biMode":true,"nested":[1,{"x":null}]},"plotsAllPoints":true,"isHidden":false,
        "links":[{"type":"web","url":"https://example.com","n":1},{"type":"canvas","id":"44444444-4444-4444-8444-444444444444","rect":[[1,2],[3,4]],"zOrder":2,"extra":1}],
        "futureMember":{"a":[true,false]}})");
    const auto chart = DataChart::fromJson(stored);
    // A rectangle is stored as position and size: [[1,2],[3,4]] is x 1, y 2, width 3 and height 4.
    EXPECT_EQ(chart->rect(), QRectF(1, 2, 3, 4));
    EXPECT_EQ(chart->zOrder(), 2);
    // The interpreted members in their fixed order, the states always, then
    // the members of a later version as stored, then the links.
    const Json expected = Json::parse(R"({"schemaVersion":3,"id":"33333333-3333-4333-8333-333333333333","name":"Sales",
        "datasetFrameId":"AAAAAAAA-AAAA-4AAA-8AAA-AAAAAAAAAAAA","chartSpecJSON":"{\"items\":[]}","themeId":"dark",
        "aggregateState":null,"shelfLayout":null,"filterState":null,"interactionState":null,
        "plotsAllPoints":true,"isHidden":false,
        "viewState":{"biMode":true,"nested":[1,{"x":null}]},"futureMember":{"a":[true,false]},
        "links":[{"type":"web","url":"https://example.com","n":1},{"type":"canvas","id":"44444444-4444-4444-8444-444444444444","rect":[[1,2],[3,4]],"zOrder":2}]})");
    // The nulls in the expected record hold the places of the four states. Filling them in leaves
    // each key where it stands, which the comparison of the key order below depends on.
    Json withStates = expected;
    withStates["aggregateState"] = ExplorationAggregateState::empty().toJson();
    withStates["shelfLayout"] = ShelfLayout::defaultLayout().toJson();
    withStates["filterState"] = ExplorationFilterState::empty().toJson();
    withStates["interactionState"] = ExplorationInteractionState::empty().toJson();
    const Json written = chart->toJson();
    EXPECT_EQ(written, withStates);
    EXPECT_EQ(keysOf(written), keysOf(withStates));
}

// Export settings stored after the chart was made are written at their own
// place, not where they were added to the record.
TEST(DataChart, WritesItsMembersInAFixedOrder)
{
    auto chart = DataChart::make(nullptr, "C", Uuid::random());
    chart->updateChartExportSettings(ChartExportSettings {});
    chart->setCanvasLink(CanvasChartLink {Uuid::random(), QRectF(0, 0, 10, 10), 1});
    // A member without a value, such as chartSpecJSON here, is left out, while the four states are
    // written although none was set.
    EXPECT_EQ(keysOf(chart->toJson()), (std::vector<std::string> {"schemaVersion", "id", "name", "datasetFrameId", "themeId", "aggregateState",
                        "shelfLayout", "filterState", "interactionState", "plotsAllPoints", "chartExportSettings",
                        "isHidden", "links"}));
}

// The link section lists every link by its stored type, a later version's
// too, in the order the chart writes them; removing the canvas link leaves
// the others.
TEST(DataChart, ListsTheTypesOfItsLinksInOrder)
{
    auto chart = DataChart::fromJson(Json::parse(R"({"id":"33333333-3333-4333-8333-333333333333","name":"C",
        "links":[{"type":"portal","to":"x"},{"type":"canvas","id":"44444444-4444-4444-8444-444444444444","rect":[[1,2],[3,4]],"zOrder":2}]})"));
    EXPECT_EQ(chart->linkTypes(), (std::vector<std::string> {"portal", "canvas"}));
    chart->setCanvasLink(std::nullopt);
    EXPECT_EQ(chart->linkTypes(), (std::vector<std::string> {"portal"}));
    EXPECT_TRUE(DataChart::make(nullptr, "New")->linkTypes().empty());
}

TEST(DataChart, MovingOnTheCanvasUpdatesItsCanvasLinkOnly)
{
    auto chart = DataChart::fromJson(Json::parse(R"({"id":"33333333-3333-4333-8333-333333333333","name":"C"})"));
    chart->setRect(QRectF(5, 5, 5, 5));
    EXPECT_EQ(chart->rect(), QRectF()) << "no canvas link: nothing to move";
    // A chart without links writes no "links" member at all, not an empty list.
    EXPECT_FALSE(chart->toJson().contains("links"));
    chart->setCanvasLink(CanvasChartLink{Uuid::random(), QRectF(0, 0, 10, 10), 1});
    chart->setRect(QRectF(5, 5, 5, 5));
    // Read back from the written record, so this shows that the move reached the stored link and
    // left its order of 1 alone.
    const auto read = DataChart::fromJson(chart->toJson());
    EXPECT_EQ(read->rect(), QRectF(5, 5, 5, 5));
    EXPECT_EQ(read->zOrder(), 1);
}

// Paste and duplicate start from a copy: everything the chart shows and
// reads, under a fresh id, with no place anywhere and visible.
TEST(DataChart, ACopyKeepsWhatItShowsAndDropsItsLinksAndHiddenFlag)
{
    // The source carries both frame ids, a hidden flag, export settings, a member the chart does
    // not know and a canvas link, so the copy has something to keep or drop in each respect.
    const auto source = DataChart::fromJson(Json::parse(R"({"id":"33333333-3333-4333-8333-333333333333","name":"Sales",
        "datasetFrameId":"AAAAAAAA-AAAA-4AAA-8AAA-AAAAAAAAAAAA","dynamicFrameId":"BBBBBBBB-BBBB-4BBB-8BBB-BBBBBBBBBBBB",
        "chartSpecJSON":"{\"items\":[]}","themeId":"dark","plotsAllPoints":true,"isHidden":true,
        "chartExportSettings":{"width":800},"futureMember":1,
        "links":[{"type":"canvas","id":"44444444-4444-4444-8444-444444444444","rect":[[1,2],[3,4]],"zOrder":2}]})"));
    const auto copy = DataChart::copying(nullptr, *source);
    EXPECT_NE(copy->id(), source->id());
    EXPECT_FALSE(copy->isHidden());
    EXPECT_FALSE(copy->canvasLink());
    EXPECT_EQ(copy->rect(), QRectF());
    // The expected copy is the source's record with three differences: the id, the hidden flag and
    // the links. A member set here that copying forgets would show up in this comparison.
    Json expected = source->toJson();
    expected["id"] = toJson(copy->id());
    expected["isHidden"] = false;
    expected.erase("links");
    EXPECT_EQ(copy->toJson(), expected) << "name, data, spec, theme, states, export settings and unknown members";

    // A chart on the canvas is duplicated at its place with a link of its own.
    const auto placed = std::dynamic_pointer_cast<DataChart>(source->canvasCopy());
    ASSERT_TRUE(placed);
    ASSERT_TRUE(placed->canvasLink());
    EXPECT_NE(placed->canvasLink()->id, source->canvasLink()->id);
    EXPECT_EQ(placed->rect(), source->rect());
}

TEST(DataChart, RejectsWhatItInterpretsWhenMalformed)
{
    // In turn: no id, no name, a version stored as a string, a link without a type, a canvas link
    // without its rectangle and order, and a frame id that is a number. Each fails the whole
    // chart, unlike an unreadable state, which is replaced by its default.
    for (const char* text : {R"({"name":"C"})", R"({"id":"33333333-3333-4333-8333-333333333333"})",
             R"({"id":"33333333-3333-4333-8333-333333333333","name":"C","schemaVersion":"3"})",
             R"({"id":"33333333-3333-4333-8333-333333333333","name":"C","links":[{"id":"x"}]})",
             R"({"id":"33333333-3333-4333-8333-333333333333","name":"C","links":[{"type":"canvas","id":"44444444-4444-4444-8444-444444444444"}]})",
             R"({"id":"33333333-3333-4333-8333-333333333333","name":"C","datasetFrameId":5})"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW((void)DataChart::fromJson(Json::parse(text)), DecodingError);
    }
}

TEST(LegacyCanvasCharts, MergeIntoTheChartTheyNameOnceAndDropTheRest)
{
    const auto e1 = DataChart::fromJson(Json::parse(R"({"id":"33333333-3333-4333-8333-333333333333","name":"E1","chartSpecJSON":"spec1","themeId":"dark"})"));
    const auto e2 = DataChart::fromJson(Json::parse(R"({"id":"55555555-5555-4555-8555-555555555555","name":"E2"})"));
    // Builds an older file's canvas chart that names another chart by its explorationId. The
    // hidden flag is written only when set, so the others test its absence.
    auto legacy = [](const char* id, const char* exploration, bool hidden) {
        return LegacyCanvasChart::fromJson(Json::parse(std::string(R"({"id":")") + id + R"(","name":"On canvas","explorationId":")"
            + exploration + R"(","rect":[[10,20],[300,200]],"zOrder":4)" + (hidden ? R"(,"isHidden":true)" : "") + "}"));
    };
    const auto first = legacy("66666666-6666-4666-8666-666666666666", "33333333-3333-4333-8333-333333333333", true);
    const auto second = legacy("77777777-7777-4777-8777-777777777777", "33333333-3333-4333-8333-333333333333", false);
    const auto orphan = legacy("88888888-8888-4888-8888-888888888888", "99999999-9999-4999-8999-999999999999", false);

    // The first names E1 and takes its position in the result, with its own id, name, hidden flag,
    // rectangle and order but E1's specification and theme. The second names E1 again and the
    // orphan names no chart given here, so both are dropped. E2 is named by none and stays, which
    // leaves two charts.
    const auto charts = convertLegacyCanvasCharts({e1, e2}, {first, second, orphan});
    ASSERT_EQ(charts.size(), 2u);
    EXPECT_EQ(charts[0]->id(), first.id);
    EXPECT_EQ(charts[0]->name(), "On canvas");
    EXPECT_TRUE(charts[0]->isHidden());
    EXPECT_EQ(charts[0]->chartSpecJSON(), std::optional<std::string>("spec1"));
    EXPECT_EQ(charts[0]->toJson()["themeId"], "dark");
    ASSERT_TRUE(charts[0]->canvasLink());
    // The new canvas link takes the older chart's id as well, so chart and link share it.
    EXPECT_EQ(charts[0]->canvasLink()->id, first.id);
    EXPECT_EQ(charts[0]->rect(), QRectF(10, 20, 300, 200));
    EXPECT_EQ(charts[0]->zOrder(), 4);
    // Compares the pointers: a chart that no canvas chart names is handed back as the same object,
    // not as a copy.
    EXPECT_EQ(charts[1], e2);
    EXPECT_EQ(convertLegacyCanvasCharts({e1}, {}).front(), e1);
}

namespace {

// Leaves the object open. Whatever is appended must start with a comma or be empty, and chartWith
// adds the closing brace.
const char* const chartHead = R"({"id":"33333333-3333-4333-8333-333333333333","name":"C")";

DataChartPtr chartWith(const std::string& members) { return DataChart::fromJson(Json::parse(chartHead + members + "}")); }

} // namespace

TEST(DataChartStates, ANewChartStartsFromTheDefaultsAndWritesThem)
{
    const auto chart = DataChart::make(nullptr);
    EXPECT_EQ(chart->shelfLayout(), ShelfLayout::defaultLayout());
    EXPECT_EQ(chart->aggregateState(), ExplorationAggregateState::empty());
    EXPECT_EQ(chart->filterState(), ExplorationFilterState::empty());
    // Writing the default layout matters for the next reading, because a record without a layout
    // gets one derived from its aggregate state.
    const Json written = chart->toJson();
    EXPECT_EQ(written["shelfLayout"], ShelfLayout::defaultLayout().toJson());
    EXPECT_EQ(written["filterState"].dump(), R"({"entries":[]})");
    EXPECT_EQ(chart->interactionState(), ExplorationInteractionState::empty());
    EXPECT_EQ(written["interactionState"], ExplorationInteractionState::empty().toJson()) << "every state is written";
}

TEST(DataChartStates, StatesSurviveSaveAndOpen)
{
    auto chart = DataChart::make(nullptr);
    // Each state is given content of its own, so one that is lost in saving or replaced by its
    // default fails the comparison below.
    ShelfLayout layout;
    layout.setBinding("region", ItemOrigin::user, ExplorationShelfKey::bottom);
    layout.seriesColumn = "segment";
    ExplorationAggregateState aggregate;
    aggregate.groupingColumns = {"region"};
    aggregate.shelfAggregates["left"] = AggregationType::Sum;
    ExplorationFilterState filters;
    filters.addEntry("price");
    const ExplorationInteractionState interactions {{ExplorationChartInteraction::line, ExplorationChartInteraction::boxSelection},
        ExplorationInteractionOrientation::horizontal};
    chart->setInteractionState(interactions);
    chart->setShelfLayout(layout);
    chart->setAggregateState(aggregate);
    chart->setFilterState(filters);
    const auto read = DataChart::fromJson(chart->toJson());
    EXPECT_EQ(read->shelfLayout(), layout);
    EXPECT_EQ(read->aggregateState(), aggregate);
    EXPECT_EQ(read->filterState(), filters);
    EXPECT_EQ(read->interactionState(), interactions);
    EXPECT_EQ(DataChart::copying(nullptr, *chart)->interactionState(), interactions) << "a copy shows the same interactions";
    // What the chart wrote itself must never come back as unreadable.
    EXPECT_FALSE(read->hasUnreadableState());
}

TEST(DataChartStates, AChartWithoutALayoutDerivesItFromItsAggregateState)
{
    // The record has no shelfLayout, so the layout is worked out from the aggregate state: the
    // "Sum" stored under "y1" becomes the pinned aggregate of "left". The series column "segment"
    // is not carried over.
    const auto chart = chartWith(R"(,"aggregateState":{"groupingColumns":["region"],"shelfAggregates":{"y1":"Sum"},"seriesColumn":"segment"})");
    EXPECT_EQ(chart->shelfLayout(), shelfLayoutFromAggregateState(chart->aggregateState()));
    EXPECT_EQ(chart->shelfLayout().pinnedAggregates.at("left"), AggregationType::Sum);
    EXPECT_EQ(chart->shelfLayout().seriesColumn, std::nullopt);
}

struct UnreadableCase {
    const char* name;
    const char* members;
    // The keys expected to be reported. The order counts, because the list is compared as a whole.
    std::vector<std::string> unreadable;
};

class DataChartUnreadableState : public testing::TestWithParam<UnreadableCase> {};

// An unreadable state used to fail the chart and with it the whole project.
TEST_P(DataChartUnreadableState, GetsTheDefaultIsReportedAndIsKeptUntilReplaced)
{
    const auto chart = chartWith(GetParam().members);
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->unreadableStates(), GetParam().unreadable);
    // The same text parsed on its own gives the values as they were stored, to compare with what
    // the chart writes.
    const Json stored = Json::parse(chartHead + std::string(GetParam().members) + "}");
    const Json written = chart->toJson();
    // The chart answers with a default but writes the stored value, so opening and saving a
    // project does not lose a state that could not be read.
    for (const std::string& key : GetParam().unreadable)
        EXPECT_EQ(written[key], stored[key]) << key << " is written back as it was stored";
    // Only the states a case names are compared with their defaults; the others may hold what was
    // read or derived from the record.
    if (std::ranges::count(GetParam().unreadable, "shelfLayout")) {
        EXPECT_EQ(chart->shelfLayout(), ShelfLayout::defaultLayout());
    }
    if (std::ranges::count(GetParam().unreadable, "aggregateState")) {
        EXPECT_EQ(chart->aggregateState(), ExplorationAggregateState::empty());
    }
    if (std::ranges::count(GetParam().unreadable, "filterState")) {
        EXPECT_EQ(chart->filterState(), ExplorationFilterState::empty());
    }
    if (std::ranges::count(GetParam().unreadable, "interactionState")) {
        EXPECT_EQ(chart->interactionState(), ExplorationInteractionState::empty());
    }

    // These set the same defaults the chart already answers with for an unreadable state. A setter
    // that returned early on an equal value would leave the stored one in place and the state
    // still reported.
    chart->setShelfLayout(ShelfLayout::defaultLayout());
    chart->setAggregateState(ExplorationAggregateState::empty());
    chart->setFilterState(ExplorationFilterState::empty());
    chart->setInteractionState(ExplorationInteractionState::empty());
    EXPECT_FALSE(chart->hasUnreadableState());
    EXPECT_EQ(chart->toJson()["shelfLayout"], ShelfLayout::defaultLayout().toJson()) << "an edit replaces the stored value";
}

// One bad part makes its whole state unreadable, such as the 3 among the names in "enabled". The
// other states are judged separately: in the "aggregate" case the empty layout object reads well
// and is not reported. In "aggregateWithoutLayout" the missing layout is not reported either, only
// the aggregate state it would be derived from.
INSTANTIATE_TEST_SUITE_P(Cases, DataChartUnreadableState,
    testing::Values(UnreadableCase {"layout", R"(,"shelfLayout":{"bindings":{"bottom":[{"column":"a"}]}})", {"shelfLayout"}},
        UnreadableCase {"aggregate", R"(,"aggregateState":{"shelfAggregates":{"left":"Total"}},"shelfLayout":{})", {"aggregateState"}},
        UnreadableCase {"aggregateWithoutLayout", R"(,"aggregateState":[1])", {"aggregateState"}},
        UnreadableCase {"filters", R"(,"filterState":{"entries":[{"column":"a"}]})", {"filterState"}},
        UnreadableCase {"interactionsWithoutEnabled", R"(,"interactionState":{"orientation":"vertical"})", {"interactionState"}},
        UnreadableCase {"interactionsNotStrings", R"(,"interactionState":{"enabled":["line",3]})", {"interactionState"}},
        UnreadableCase {"all", R"(,"aggregateState":5,"shelfLayout":"x","filterState":{"entries":3})",
            {"aggregateState", "shelfLayout", "filterState"}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });
