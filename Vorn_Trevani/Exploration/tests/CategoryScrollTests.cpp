// Paging a category axis with the wheel: whole steps of 30 points, the
// window kept within the categories, and events passed on when nothing moves.

#include "VornTrevani/Exploration/CategoryScroll.h"

#include "ExplorationMarkTestSupport.h"

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::chart;
using vorn::test::field;

namespace {

// The columns hold no rows because the number of categories comes from a callback, not from the
// data. The x axis is item 0, which is where windowOf looks.
Chart bars(std::optional<AxisVisibleWindow> window, ScaleType scale = ScaleType::band)
{
    Chart chart;
    chart.data = DataTable({DataColumn::categorical("region", {}), DataColumn::numeric("price", {})});
    AxisItem x("x-axis", AxisEdge::bottom, scale);
    x.visibleWindow = window;
    chart.items = {x, AxisItem("y-axis", AxisEdge::left, ScaleType::linear)};
    BarMark bar("bar", field("price"));
    bar.x = field("region");
    chart.items.push_back(bar);
    return chart;
}

std::optional<AxisVisibleWindow> windowOf(const Chart& chart)
{
    return chart.items[0].as<AxisItem>()->visibleWindow;
}

// Deltas are applied one after another to the same chart and accumulator, with one expected entry
// for each of them.
struct ScrollCase {
    const char* name;
    int64_t categories;
    std::optional<AxisVisibleWindow> window;
    std::vector<double> deltas;
    // Per event: used, and the window start after it (none: unchanged).
    std::vector<std::pair<bool, std::optional<int64_t>>> expected;
    // What is left in the accumulator after the last event. It is less than a step and keeps its
    // sign.
    double remainder;
};

class CategoryScrolling : public testing::TestWithParam<ScrollCase> {};

} // namespace

TEST_P(CategoryScrolling, MovesTheWindowByWholeSteps)
{
    Chart chart = bars(GetParam().window);
    const int64_t categories = GetParam().categories;
    // Lives outside the scrolling call and is passed to each event, so that a part step from one
    // wheel event counts towards the next.
    double accumulator = 0;
    for (size_t event = 0; event < GetParam().deltas.size(); ++event) {
        const CategoryScroll result = scrollingCategoryWindow(
            chart, [&](const std::string& column) -> std::optional<int64_t> {
                // Answers for region alone, so a row passes only if the scroll asks about the
                // category column.
                return column == "region" ? std::optional<int64_t>(categories) : std::nullopt;
            },
            accumulator, GetParam().deltas[event]);
        const auto& [used, start] = GetParam().expected[event];
        EXPECT_EQ(result.used, used) << "event " << event;
        // An event can be used without giving a chart: the distance was taken into the accumulator
        // but did not yet fill a step.
        EXPECT_EQ(result.chart.has_value(), start.has_value()) << "event " << event;
        if (result.chart) {
            EXPECT_EQ(windowOf(*result.chart), (AxisVisibleWindow {*start, 20})) << "event " << event;
            // The next event starts from the moved window, as it would on screen.
            chart = *result.chart;
        }
    }
    EXPECT_DOUBLE_EQ(accumulator, GetParam().remainder);
}

// A step is 30 and a missing window counts as 20 categories from 0. From start 25, 300 asks for
// ten steps to 35 but stops at 50 - 20 = 30, and the next 30 cannot move and is passed on. Deltas
// 10 and 25 add up to 35: one step, 5 left over. From 10, -95 goes back three steps to 7 and
// leaves -5. Fifteen categories fit in 20, so nothing scrolls.
INSTANTIATE_TEST_SUITE_P(Cases, CategoryScrolling,
    testing::Values(ScrollCase {"allFit", 15, std::nullopt, {90}, {{false, std::nullopt}}, 0},
        ScrollCase {"twoStepsFromNoWindow", 50, std::nullopt, {60}, {{true, 2}}, 0},
        ScrollCase {"stopsAtTheLastWindow", 50, AxisVisibleWindow {25, 20}, {300, 30},
            {{true, 30}, {false, std::nullopt}}, 0},
        ScrollCase {"aPartStepWaits", 50, std::nullopt, {10, 25}, {{true, std::nullopt}, {true, 1}}, 5},
        ScrollCase {"backwardsAtTheStartIsPassedOn", 50, std::nullopt, {-30}, {{false, std::nullopt}}, 0},
        ScrollCase {"backwards", 50, AxisVisibleWindow {10, 20}, {-95}, {{true, 7}}, -5}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(CategoryScrolling, NothingScrollsWithoutACategoryAxisOrACount)
{
    // Shared by all three refusals and still 0 at the end: an event that is passed on must not
    // leave distance behind for a later scroll.
    double accumulator = 0;
    const auto fifty = [](const std::string&) -> std::optional<int64_t> { return 50; };
    EXPECT_FALSE(scrollingCategoryWindow(bars(std::nullopt), {}, accumulator, 60).used) << "no count";
    EXPECT_FALSE(scrollingCategoryWindow(bars(std::nullopt, ScaleType::linear), fifty, accumulator, 60).used);
    Chart numbers = bars(std::nullopt);
    // The axis is still a band, but region is now numeric, and the column's kind is enough to stop
    // the scrolling.
    numbers.data = DataTable({DataColumn::numeric("region", {}), DataColumn::numeric("price", {})});
    EXPECT_FALSE(scrollingCategoryWindow(numbers, fifty, accumulator, 60).used) << "no categorical column";
    EXPECT_DOUBLE_EQ(accumulator, 0);
}

TEST(CategoryWindows, AStoredChartOpensWithTwentyCategoriesOnEachCategoryAxis)
{
    Chart stored = bars(std::nullopt);
    // Lands at index 3, after the two axes and the bar.
    stored.items.push_back(AxisItem("y-points", AxisEdge::right, ScaleType::point));
    stored.animation = ChartAnimation::milliseconds(300, ChartAnimation::Easing::easeInOut);
    const Chart opened = withDefaultVisibleWindows(stored);
    EXPECT_EQ(windowOf(opened), (AxisVisibleWindow {0, 20}));
    EXPECT_EQ(opened.items[3].as<AxisItem>()->visibleWindow, (AxisVisibleWindow {0, 20})) << "a point axis too";
    EXPECT_FALSE(opened.items[1].as<AxisItem>()->visibleWindow) << "a linear axis has no window";
    EXPECT_FALSE(opened.animation) << "the axes do not move on opening";

    // A chart whose windows stand already is left as it is, animation and all.
    EXPECT_EQ(withDefaultVisibleWindows(opened), opened);
    // A window of 8 is narrower than the default 20 but counts as standing, so it is neither
    // widened nor moved to the start.
    Chart windowed = bars(AxisVisibleWindow {5, 8});
    windowed.animation = stored.animation;
    EXPECT_EQ(withDefaultVisibleWindows(windowed), windowed);
}

namespace {

struct AxisChoiceCase {
    const char* name;
    // The category axes in item order (a linear y axis at the left follows).
    std::vector<AxisEdge> bandAxes;
    // Makes the y column, segment, categorical too, so that both directions would have categories
    // to page.
    bool yCategorical;
    // The index of the paged axis; none: nothing pages.
    std::optional<size_t> paged;
};

class CategoryAxisChoice : public testing::TestWithParam<AxisChoiceCase> {};

} // namespace

// The usual edge is paged before the opposite one, whatever their order;
// a categorical x column never hands the paging to the y axis.
TEST_P(CategoryAxisChoice, PagesTheAxisAtTheUsualEdgeFirst)
{
    const AxisChoiceCase& row = GetParam();
    Chart chart;
    chart.data = DataTable({DataColumn::categorical("region", {}),
        row.yCategorical ? DataColumn::categorical("segment", {}) : DataColumn::numeric("segment", {})});
    // The band axes go in first, so an axis has the same index in the chart as in bandAxes. The
    // check at the end of the test relies on this.
    for (const AxisEdge edge : row.bandAxes)
        chart.items.push_back(AxisItem("axis-" + std::to_string(chart.items.size()), edge, ScaleType::band));
    chart.items.push_back(AxisItem("linear", AxisEdge::left, ScaleType::linear));
    BarMark bar("bar", field("segment"));
    bar.x = field("region");
    chart.items.push_back(bar);
    double accumulator = 0;
    const auto fifty = [](const std::string&) -> std::optional<int64_t> { return 50; };
    // Exactly one step, so the paged axis ends up with a window starting at 1.
    const CategoryScroll scroll = scrollingCategoryWindow(chart, fifty, accumulator, 30);
    ASSERT_EQ(scroll.used, row.paged.has_value());
    // Rows that expect no paging end here, before the chart they do not have is read.
    if (!row.paged)
        return;
    ASSERT_TRUE(scroll.chart);
    for (size_t index = 0; index < row.bandAxes.size(); ++index) {
        const auto& window = scroll.chart->items[index].as<AxisItem>()->visibleWindow;
        // Holds in both directions: the expected axis must have moved, and no other band axis may
        // have.
        EXPECT_EQ(window.has_value() && window->startIndex == 1, index == *row.paged) << "axis " << index;
    }
}

// Bottom wins although top is listed first, and top serves when it stands alone. A centre axis is
// on no side and is not paged. In the last row only the right axis could page, but x is
// categorical and claims the paging without having an axis, so nothing moves.
INSTANTIATE_TEST_SUITE_P(Cases, CategoryAxisChoice,
    testing::Values(AxisChoiceCase {"bottomAfterTop", {AxisEdge::top, AxisEdge::bottom}, false, 1},
        AxisChoiceCase {"topWhenNoBottom", {AxisEdge::top}, false, 0},
        AxisChoiceCase {"centreIsNoSide", {AxisEdge::horizontalCenter}, false, std::nullopt},
        AxisChoiceCase {"xBeforeYEvenWhenOnlyYCanPage", {AxisEdge::right}, true, std::nullopt}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(CategoryScroll, AWheelEventScrollsByItsStrongerDirectionDownAndRightLater)
{
    struct Case {
        const char* name;
        QPointF pixels;
        QPointF angle;
        double points;
    };
    // Qt reports a scroll down or right as negative, and the result turns the sign so that
    // positive means later categories. One notch is 120 angle units and gives one step. Pixels win
    // over the angle when there are any: 45 and not the three steps of -360. Of -50 sideways and
    // 10 vertical the larger size counts, giving 50.
    const Case cases[] = {
        {"a notch down: one step later", {}, {0, -120}, categoryScrollStep},
        {"a notch up: one step earlier", {}, {0, 120}, -categoryScrollStep},
        {"a precise scroll counts its pixels", {0, -45}, {0, -360}, 45},
        {"sideways beats a smaller vertical part", {-50, 10}, {}, 50},
        {"nothing scrolled", {}, {}, 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(categoryScrollDistance(c.pixels, c.angle), c.points) << c.name;
}
