// The shelf edits without resolution: filling an empty layout, suggested
// content, making it permanent and the series layout of the first mark.

#include "VornTrevani/Exploration/ShelfLayoutEdits.h"

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::chart;

namespace {

// Runs the shelf edits on values built by hand, with no resolver involved. The chart of barChart
// puts D on x and S on y, and the state of sumOnLeftByRegion groups by R and sums S on the left
// shelf, so a column found in a result shows which input it came from. Edits hand back a changed
// copy, or an empty optional when they do not apply, and the tests check both outcomes.
ChannelBinding field(const char* name) { return ChannelBinding::field(name); }

// The column given to the BarMark constructor is its y channel; x is set separately. Series are
// left out by default, which the tests use as the case with nothing to lay out.
Chart barChart(std::vector<SeriesEncoding> series = {})
{
    BarMark bar("bar", field("S"));
    bar.x = field("D");
    bar.series = std::move(series);
    Chart chart;
    // The axis comes first, so the first mark is item 1 and not item 0. Code that took the first
    // item for the first mark would fail the tests below.
    chart.items = {AxisItem("axis", AxisEdge::left, ScaleType::linear), bar};
    chart.animation = ChartAnimation::milliseconds(300, ChartAnimation::Easing::easeInOut);
    return chart;
}

ShelfLayout bound(std::initializer_list<std::pair<ExplorationShelfKey, const char*>> bindings)
{
    ShelfLayout layout;
    for (const auto& [shelf, column] : bindings)
        layout.setBinding(std::string(column), ItemOrigin::user, shelf);
    return layout;
}

// The three fields describe one query, S summed by R, and the aggregate and its source must use
// the same key, left, to belong together.
ExplorationAggregateState sumOnLeftByRegion()
{
    ExplorationAggregateState state;
    state.groupingColumns = {"R"};
    state.shelfAggregates["left"] = AggregationType::Sum;
    state.measureSourceColumns["left"] = "S";
    return state;
}

} // namespace

// The mark's x column D lands on bottom and its y column S on left, both as user choices. A layout
// counts as filled as soon as anything is bound, so a lone filter binding is enough to leave it
// alone, and a chart without marks has nothing to offer.
TEST(ShelfLayoutEdits, AnEmptyLayoutIsFilledFromTheFirstMarkOnly)
{
    const auto filled = hydratedShelfLayout(ShelfLayout::defaultLayout(), barChart());
    ASSERT_TRUE(filled);
    EXPECT_EQ(filled->binding(ExplorationShelfKey::bottom), (ShelfBinding {"D", ItemOrigin::user}));
    EXPECT_EQ(filled->binding(ExplorationShelfKey::left), (ShelfBinding {"S", ItemOrigin::user}));
    // Exactly two, so filling touches no other axis shelf.
    EXPECT_EQ(filled->primaryBindings().size(), 2u);

    EXPECT_FALSE(hydratedShelfLayout(bound({{ExplorationShelfKey::filter, "F"}}), barChart()));
    EXPECT_FALSE(hydratedShelfLayout(ShelfLayout::defaultLayout(), Chart {}));
}

// A shelf counts as chosen when the user has settled all it shows. On left the column is the
// user's but the sum comes from the state, which is enough to make the shelf suggested.
TEST(ShelfLayoutEdits, SuggestedContentIsWhatTheUserDidNotChoose)
{
    const ExplorationAggregateState state = sumOnLeftByRegion();
    ShelfLayout layout = bound({{ExplorationShelfKey::bottom, "D"}, {ExplorationShelfKey::left, "S"}});
    EXPECT_FALSE(isShelfSuggested(layout, state, ExplorationShelfKey::bottom)) << "bound, not aggregated";
    EXPECT_TRUE(isShelfSuggested(layout, state, ExplorationShelfKey::left)) << "aggregate not pinned";
    EXPECT_TRUE(isShelfSuggested(layout, state, ExplorationShelfKey::right)) << "empty";
    // The state groups by R while the layout lists no explicit group columns. With an empty state,
    // two lines down, there is no group to suggest and the answer turns to false.
    EXPECT_TRUE(isShelfSuggested(layout, state, ExplorationShelfKey::group));
    EXPECT_FALSE(isShelfSuggested(layout, state, ExplorationShelfKey::filter));
    EXPECT_FALSE(isShelfSuggested(layout, ExplorationAggregateState::empty(), ExplorationShelfKey::group));

    // Pinning the same aggregate the state holds, and listing the same group column, turns both
    // earlier answers to false without any change to the state.
    layout.setPinnedAggregate(AggregationType::Sum, ExplorationShelfKey::left);
    layout.explicitGroupColumns = {"R"};
    EXPECT_FALSE(isShelfSuggested(layout, state, ExplorationShelfKey::left));
    EXPECT_FALSE(isShelfSuggested(layout, state, ExplorationShelfKey::group));
}

TEST(ShelfLayoutEdits, MakingContentPermanentPinsBindsAndGroupsOnce)
{
    const ExplorationAggregateState state = sumOnLeftByRegion();
    const ShelfLayout layout = bound({{ExplorationShelfKey::bottom, "D"}, {ExplorationShelfKey::left, "S"}});

    // The sum is copied from the state into the layout's pins, after which isShelfSuggested no
    // longer reports the shelf.
    const auto pinned = permanentShelfLayout(layout, state, barChart(), ExplorationShelfKey::left);
    ASSERT_TRUE(pinned);
    EXPECT_EQ(pinned->pinnedAggregates, (std::map<std::string, AggregationType> {{"left", AggregationType::Sum}}));
    EXPECT_FALSE(isShelfSuggested(*pinned, state, ExplorationShelfKey::left));

    const auto grouped = permanentShelfLayout(layout, state, barChart(), ExplorationShelfKey::group);
    ASSERT_TRUE(grouped);
    EXPECT_EQ(grouped->explicitGroupColumns, std::vector<std::string> {"R"});
    // R is already explicit in the layout from the step before, so a second request has nothing to
    // add and yields no layout. Bottom gives the same result for another reason: D is already
    // bound and has no aggregate to pin.
    EXPECT_FALSE(permanentShelfLayout(*grouped, state, barChart(), ExplorationShelfKey::group));
    EXPECT_FALSE(permanentShelfLayout(layout, state, barChart(), ExplorationShelfKey::bottom));

    // An empty shelf takes its measure source, else the chart's column of
    // its orientation, else stays empty with only its aggregate pinned.
    const auto fromSource = permanentShelfLayout(ShelfLayout {}, state, barChart(), ExplorationShelfKey::left);
    EXPECT_EQ(fromSource->binding(ExplorationShelfKey::left), (ShelfBinding {"S", ItemOrigin::user}));
    // The state says nothing about top, so the chart decides: top is a horizontal shelf and takes
    // the x column D, where a vertical one would look to y.
    const auto fromChart = permanentShelfLayout(ShelfLayout {}, state, barChart(), ExplorationShelfKey::top);
    EXPECT_EQ(fromChart->binding(ExplorationShelfKey::top), (ShelfBinding {"D", ItemOrigin::user}));
    // Clearing the sources and passing an empty chart closes both ways to a column. The sum on
    // left is still there to pin, so the edit returns a layout all the same.
    ExplorationAggregateState noSource = state;
    noSource.measureSourceColumns.clear();
    const auto bare = permanentShelfLayout(ShelfLayout {}, noSource, Chart {}, ExplorationShelfKey::left);
    EXPECT_FALSE(bare->binding(ExplorationShelfKey::left));
    EXPECT_EQ(bare->pinnedAggregates.at("left"), AggregationType::Sum);
}

TEST(ShelfLayoutEdits, EffectiveSeriesLayoutPerMarkKind)
{
    const ChartItem bar = BarMark("b", field("y"));
    const ChartItem line = LineMark("l", field("x"), field("y"));
    const ChartItem area = AreaMark("a", field("x"), field("y"));
    struct Row {
        SeriesLayout requested, bar, line, area;
    };
    // In these rows a bar turns split into grouped, a line is split whatever was asked for, and an
    // area keeps stacked but turns grouped into split.
    for (const Row& row : {Row {SeriesLayout::stacked, SeriesLayout::stacked, SeriesLayout::split, SeriesLayout::stacked},
             Row {SeriesLayout::grouped, SeriesLayout::grouped, SeriesLayout::split, SeriesLayout::split},
             Row {SeriesLayout::split, SeriesLayout::grouped, SeriesLayout::split, SeriesLayout::split}}) {
        SCOPED_TRACE(int(row.requested));
        EXPECT_EQ(effectiveSeriesLayout(bar, row.requested), row.bar);
        EXPECT_EQ(effectiveSeriesLayout(line, row.requested), row.line);
        EXPECT_EQ(effectiveSeriesLayout(area, row.requested), row.area);
    }
}

// Both series start out stacked and split is requested. The first becomes grouped, because that is
// what split means for a bar, and the second keeps stacked, which shows it was left alone. The
// animation of the source chart is dropped from the copy.
TEST(ShelfLayoutEdits, SeriesLayoutChangesOnlyTheFirstSeriesOfTheFirstMark)
{
    const Chart chart = barChart({{"R", SeriesLayout::stacked}, {"Q", SeriesLayout::stacked}});
    const auto relaid = chartWithSeriesLayout(chart, SeriesLayout::split);
    ASSERT_TRUE(relaid);
    const BarMark* bar = relaid->items[1].as<BarMark>();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->series[0].layout, SeriesLayout::grouped);
    EXPECT_EQ(bar->series[1].layout, SeriesLayout::stacked);
    EXPECT_FALSE(relaid->animation);

    EXPECT_FALSE(chartWithSeriesLayout(barChart(), SeriesLayout::grouped)) << "no series";
    Chart points;
    points.items = {PointMark("p", field("x"), field("y"))};
    // Points are turned down as well, so the caller must be ready for an empty result even when
    // the chart has a mark.
    EXPECT_FALSE(chartWithSeriesLayout(points, SeriesLayout::grouped));
}

TEST(ShelfLayoutEdits, AnActivatedColumnTakesTheFirstEmptyAxis)
{
    struct Case {
        const char* name;
        ShelfLayout layout;
        ExplorationShelfKey shelf;
    };
    // The choice hangs on bottom alone: while it is empty the column goes there, even if left or
    // top is taken, and once it is bound the column goes to left, even if that is already
    // occupied.
    const Case cases[] = {
        {"nothing bound: x", {}, ExplorationShelfKey::bottom},
        {"x bound: y", bound({{ExplorationShelfKey::bottom, "D"}}), ExplorationShelfKey::left},
        {"only y bound: x", bound({{ExplorationShelfKey::left, "S"}}), ExplorationShelfKey::bottom},
        {"both bound: y", bound({{ExplorationShelfKey::bottom, "D"}, {ExplorationShelfKey::left, "S"}}),
            ExplorationShelfKey::left},
        {"a column on top only: x", bound({{ExplorationShelfKey::top, "D"}}), ExplorationShelfKey::bottom},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shelfForActivatedColumn(c.layout), c.shelf) << c.name;
}
