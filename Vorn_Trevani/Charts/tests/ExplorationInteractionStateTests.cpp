// Which interactions an exploration's chart shows: the switching rules, the
// stored form and the chart the chart view is handed.

#include "VornTrevani/Charts/ExplorationInteractionState.h"

#include "VornCore/Foundation/Json.h"

#include <ChartSpec/Chart/Chart.h>

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::chart;

namespace {

using I = ExplorationChartInteraction;
using O = ExplorationInteractionOrientation;

// An exploration's interaction state is switched, stored as JSON and applied to a chart
// specification. Range, box and value selection exclude one another when switched on, while the
// line goes with each of them. Applying the state replaces the chart's interactions with
// configured ones and takes the readout's strip out of the right margin when the orientation is
// horizontal. The helpers build states and a chart with four axes, so that the tests can check
// both what changes and what has to stay.
ExplorationInteractionState state(std::set<I> enabled, std::optional<O> orientation = std::nullopt)
{
    return {std::move(enabled), orientation};
}

// The axes are added before the mark, so finding the first mark means passing over them. A kind
// other than bar or line yields a chart with axes only.
Chart chartWithMark(ChartItemKind kind)
{
    Chart chart;
    chart.items.emplace_back(AxisItem("x-axis", AxisEdge::bottom, ScaleType::linear));
    chart.items.emplace_back(AxisItem("y-axis", AxisEdge::left, ScaleType::linear));
    chart.items.emplace_back(AxisItem("y2-axis", AxisEdge::right, ScaleType::linear));
    chart.items.emplace_back(AxisItem("top-axis", AxisEdge::top, ScaleType::linear));
    if (kind == ChartItemKind::bar)
        chart.items.emplace_back(BarMark(ChartItemFields("bars")));
    else if (kind == ChartItemKind::line)
        chart.items.emplace_back(LineMark(ChartItemFields("line")));
    return chart;
}

// The reference points into the given chart, which therefore has to outlive it.
const AxisItem& axis(const Chart& chart, const std::string& id)
{
    for (const ChartItem& item : chart.items)
        if (item.id() == id)
            return *item.as<AxisItem>();
    throw std::runtime_error("no axis " + id);
}

} // namespace

TEST(ExplorationInteractionState, ASelectionReplacesTheOtherSelectionsAndTheLineCombines)
{
    struct Case {
        ExplorationInteractionState before;
        I toggled;
        std::set<I> after;
    };
    // In the first case, line and box with range toggled give line and range: box gives way and
    // the line stays. Toggling something already on only removes it, so the set can become empty.
    const std::vector<Case> cases {
        {state({I::line, I::boxSelection}), I::rangeSelection, {I::line, I::rangeSelection}},
        {state({I::line, I::rangeSelection}), I::rangeSelection, {I::line}},
        {state({I::rangeSelection}), I::line, {I::line, I::rangeSelection}},
        {state({I::valueSelection}), I::boxSelection, {I::boxSelection}},
        {state({I::line}), I::line, {}},
        {state({}), I::valueSelection, {I::valueSelection}},
    };
    for (const Case& c : cases) {
        const ExplorationInteractionState toggled = c.before.toggling(c.toggled);
        EXPECT_EQ(toggled.enabled, c.after) << rawValue(c.toggled);
    }
    const auto oriented = state({I::line}, O::horizontal).setting(I::boxSelection, true);
    EXPECT_EQ(oriented.orientation, O::horizontal) << "switching keeps the orientation";
    EXPECT_EQ(state({I::line}).setting(I::rangeSelection, false).enabled, std::set<I> {I::line})
        << "disabling what is off changes nothing";
}

TEST(ExplorationInteractionState, WritesSortedNamesAndReadsLeniently)
{
    // The names are written in alphabetical order, so boxSelection comes before line below
    // whatever order the set was given in. The orientation key is left out when none is set.
    EXPECT_EQ(state({I::line, I::valueSelection}).toJson().dump(), R"({"enabled":["line","valueSelection"]})");
    EXPECT_EQ(state({I::line, I::boxSelection}, O::horizontal).toJson().dump(),
        R"({"enabled":["boxSelection","line"],"orientation":"horizontal"})");

    struct Case {
        const char* json;
        ExplorationInteractionState read;
    };
    // Names that are not known, such as lasso and diagonal, are skipped and the rest is kept.
    // Repeated names collapse in the set, and a null orientation reads as none.
    const std::vector<Case> readable {
        {R"({"enabled":["line","lasso"],"orientation":"diagonal"})", state({I::line})},
        {R"({"enabled":["line","line","rangeSelection"],"orientation":null})", state({I::line, I::rangeSelection})},
        {R"({"enabled":[],"orientation":"vertical"})", state({}, O::vertical)},
        {R"({"enabled":["boxSelection"],"orientation":"horizontal","later":1})", state({I::boxSelection}, O::horizontal)},
    };
    for (const Case& c : readable)
        EXPECT_EQ(ExplorationInteractionState::fromJson(Json::parse(c.json)), c.read) << c.json;
    // Leniency ends at the type: the enabled list must be present and hold only text, though that
    // text may be unknown.
    for (const char* unreadable : {R"({})", R"({"enabled":null})", R"({"enabled":"line"})", R"({"enabled":[1]})",
             R"({"enabled":[],"orientation":3})", R"([])"})
        EXPECT_THROW(ExplorationInteractionState::fromJson(Json::parse(unreadable)), DecodingError) << unreadable;

    // Three selections at once cannot come about by switching, but reading does not enforce that
    // rule and returns the stored set as it is.
    const auto all = state({I::line, I::rangeSelection, I::boxSelection, I::valueSelection}, O::vertical);
    EXPECT_EQ(ExplorationInteractionState::fromJson(all.toJson()), all);
}

TEST(ExplorationInteractionState, TheOrientationFollowsTheFirstMark)
{
    EXPECT_EQ(inferredInteractionOrientation(chartWithMark(ChartItemKind::bar)), O::horizontal);
    EXPECT_EQ(inferredInteractionOrientation(chartWithMark(ChartItemKind::line)), O::vertical);
    // With axes only, the orientation falls back to vertical, the same as for a line.
    EXPECT_EQ(inferredInteractionOrientation(chartWithMark(ChartItemKind::axis)), O::vertical) << "no mark";
    // The inset depends on both arguments: nothing enabled gives 0, and otherwise the orientation
    // decides between 96 and 28.
    EXPECT_EQ(interactionGutterInset(state({}), O::horizontal), 0);
    EXPECT_EQ(interactionGutterInset(state({I::line}), O::horizontal), 96);
    EXPECT_EQ(interactionGutterInset(state({I::valueSelection}), O::vertical), 28);
}

TEST(ExplorationInteractionState, TheChartViewGetsTheEnabledConfigurationsAndKeepsItsAxes)
{
    const Color accent = Color::srgb(0.1, 0.4, 0.9);
    Chart stored = chartWithMark(ChartItemKind::line);
    stored.margin = EdgeInsets::all(70); // the default theme's
    // An interaction already in the stored chart shows that applying replaces the list and does
    // not append to it.
    PointSelectInteraction leftOver;
    leftOver.id = "stale";
    stored.interactions.emplace_back(leftOver);

    const Chart none = chartApplyingInteractions(state({}), O::vertical, stored, accent);
    EXPECT_TRUE(none.interactions.empty()) << "nothing enabled replaces what the stored chart had";
    EXPECT_EQ(axis(none, "y-axis").inset, EdgeInsets {});

    const Chart vertical = chartApplyingInteractions(state({I::line, I::rangeSelection}), O::vertical, stored, accent);
    ASSERT_EQ(vertical.interactions.size(), 2u);
    // The hover comes first in both charts with two interactions, although the horizontal case
    // names the box before the line.
    const auto* hover = vertical.interactions[0].as<PointHoverInteraction>();
    ASSERT_TRUE(hover);
    EXPECT_EQ(hover->id, "exploration-line");
    EXPECT_EQ(hover->radiusPx, 9999);
    // A vertical orientation reads along x, for the hover and for the range below; the horizontal
    // chart further down uses y.
    EXPECT_EQ(hover->mode, PointHoverMode::x);
    EXPECT_EQ(hover->indicatorStyle, PointHoverIndicatorStyle::rule);
    EXPECT_EQ(hover->indicatorColor, accent);
    EXPECT_FALSE(hover->hoverChrome);
    const auto* range = vertical.interactions[1].as<RangeInteraction>();
    ASSERT_TRUE(range);
    EXPECT_EQ(range->id, "exploration-range-selection");
    EXPECT_EQ(range->orientation, RangeOrientation::x);
    EXPECT_TRUE(range->suppressPeerChrome);
    EXPECT_EQ(range->edgeStroke, accent);
    EXPECT_EQ(range->edgeStrokeWidth, 2);
    EXPECT_EQ(range->dragThresholdPx, 3) << "the other fields keep their defaults";
    // The readout's strip lies beside the chart view: no axis makes room for it.
    for (const char* id : {"y-axis", "y2-axis", "x-axis", "top-axis"})
        EXPECT_EQ(axis(vertical, id).inset, axis(stored, id).inset) << id;

    const Chart horizontal = chartApplyingInteractions(state({I::boxSelection, I::line}), O::horizontal, stored, accent);
    ASSERT_EQ(horizontal.interactions.size(), 2u);
    EXPECT_EQ(horizontal.interactions[0].as<PointHoverInteraction>()->mode, PointHoverMode::y);
    // The box takes no orientation, so only its id, dimming and edge are checked.
    const auto* box = horizontal.interactions[1].as<RectSelectInteraction>();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->id, "exploration-box-selection");
    EXPECT_EQ(box->dimOpacity, 0.3);
    EXPECT_EQ(box->edgeStrokeWidth, 2);
    for (const char* id : {"y-axis", "y2-axis", "x-axis", "top-axis"})
        EXPECT_EQ(axis(horizontal, id).inset, axis(stored, id).inset) << id;
    // The strip on the right stands where the right margin was: the plot
    // keeps no empty margin beside it. Above the plot the title keeps its room.
    EXPECT_EQ(none.margin, stored.margin);
    EXPECT_EQ(vertical.margin, stored.margin);
    // The strip's 96 is taken off the right margin, but never below zero: 70 - 96 gives 0. The
    // other three margins are untouched.
    EXPECT_EQ(horizontal.margin.right, 0);
    EXPECT_EQ(horizontal.margin.left, stored.margin.left);
    EXPECT_EQ(horizontal.margin.top, stored.margin.top);
    EXPECT_EQ(horizontal.margin.bottom, stored.margin.bottom);
    Chart wide = stored;
    wide.margin.right = 120;
    // A margin wider than the strip keeps the remainder: 120 - 96 = 24.
    EXPECT_EQ(chartApplyingInteractions(state({I::line}), O::horizontal, wide, accent).margin.right, 24);
    EXPECT_EQ(chartApplyingInteractions(state({}), O::horizontal, wide, accent).margin.right, 120) << "no strip, no change";

    // A value selection alone gives a single interaction, with no hover added for it.
    const Chart value = chartApplyingInteractions(state({I::valueSelection}), O::horizontal, stored, accent);
    ASSERT_EQ(value.interactions.size(), 1u);
    const auto* select = value.interactions[0].as<PointSelectInteraction>();
    ASSERT_TRUE(select);
    EXPECT_EQ(select->id, "exploration-value-selection");
    EXPECT_EQ(select->radiusPx, 16);
    EXPECT_EQ(select->haptics, HapticConfig::none());
}
