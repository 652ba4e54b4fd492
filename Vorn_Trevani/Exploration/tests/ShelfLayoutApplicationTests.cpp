// The resolver's answer applied: the new aggregate state, the mark the
// shelves call for, the axes that follow it.

#include "VornTrevani/Exploration/ShelfLayoutApplication.h"

#include <ChartSpec/Themes/ChartThemes.h>

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::chart;

namespace {

using Shelf = ExplorationShelfKey;

// Runs applyResolvedLayout on a small chart and checks the aggregate state, mark and axes it
// returns. A test describes the shelves with bound and the resolver's reply with answer, then
// passes both to apply, which adds a fixed old state and, unless told otherwise, the chart of
// axesAndBar. In that chart items 0, 1 and 2 are the horizontal axis, the vertical axis and the
// mark, and the checks find them by position. Column kinds come from this lookup, which knows
// three names and answers nullopt for others.
std::optional<DataKind> sourceKinds(const std::string& column)
{
    if (column == "order_date")
        return DataKind::temporal;
    if (column == "price")
        return DataKind::numeric;
    if (column == "region")
        return DataKind::categorical;
    return std::nullopt;
}

// The order of the pushes is relied on: axisAt reads items 0 and 1, the mark is read from item 2,
// and the test without marks drops the bar with pop_back because it is last.
Chart axesAndBar()
{
    Chart chart;
    chart.items.push_back(AxisItem("x-axis", AxisEdge::bottom, ScaleType::band));
    chart.items.push_back(AxisItem("y-axis", AxisEdge::left, ScaleType::linear));
    // The bar starts on a constant and not on a field, so a field binding found on the mark
    // afterwards was put there by the apply step.
    BarMark bar("the-mark", ChannelBinding::value(0.0));
    // A fill unlikely to be a default, so that the carry-over of the old mark's style can be
    // checked.
    bar.fill = ColorBinding::constant(Color::srgb(0.2, 0.4, 0.6));
    chart.items.push_back(bar);
    // Set so that the nullopt expected after a rebuild shows the animation was removed and not
    // merely absent from the start.
    chart.animation = ChartAnimation::milliseconds(250, ChartAnimation::Easing::easeOut);
    return chart;
}

// Passing nullopt leaves that shelf without a binding, which differs from binding an empty name.
// Bindings made here count as the user's own.
ShelfLayout bound(std::optional<const char*> bottom, std::optional<const char*> left)
{
    ShelfLayout layout;
    if (bottom)
        layout.setBinding(std::string(*bottom), ItemOrigin::user, Shelf::bottom);
    if (left)
        layout.setBinding(std::string(*left), ItemOrigin::user, Shelf::left);
    return layout;
}

// Without a shelf the reply has no aggregate at all, and column and function are ignored. The
// shelf is the resolver's ShelfKey, while layouts are bound by ExplorationShelfKey, the Shelf
// alias above.
ResolvedLayout answer(std::vector<std::string> grouping, std::optional<ShelfKey> shelf = std::nullopt,
    std::string column = {}, AdvisorAggregateFunction function = AdvisorAggregateFunction::sum)
{
    ResolvedLayout out;
    for (std::string& group : grouping)
        out.grouping.push_back({std::move(group), ItemOrigin::system});
    if (shelf)
        out.aggregates.push_back({shelf, std::move(column), function, ItemOrigin::system, false});
    return out;
}

AppliedShelfLayout apply(const ResolvedLayout& resolved, const ShelfLayout& layout,
    ExplorationChartType type = ExplorationChartType::automatic, const Chart& chart = axesAndBar())
{
    ExplorationAggregateState current;
    // Old values are planted so that tests can tell cleared from untouched: the line test expects
    // the stale source to be gone, and the test without marks expects old-series to survive.
    current.measureSourceColumns["left"] = "stale";
    current.seriesColumn = "old-series";
    return applyResolvedLayout(resolved, layout, current, chart, type, sourceKinds, ChartThemeRegistry::theme("default"));
}

// The index must be that of an axis, 0 or 1 for the charts here, since the result of as is
// dereferenced without a check.
const AxisItem& axisAt(const AppliedShelfLayout& applied, size_t index) { return *applied.chart.items[index].as<AxisItem>(); }

} // namespace

// One row of the mark table. The name becomes part of the test's name, so it has to be unique and
// made of letters, digits or underscores, as GoogleTest requires.
struct MarkCase {
    const char* name;
    ShelfLayout layout;
    ResolvedLayout resolved;
    ExplorationChartType type;
    ChartItemKind expected;
};

class ResolvedLayoutMark : public testing::TestWithParam<MarkCase> {};

TEST_P(ResolvedLayoutMark, IsTheKindTheShelvesCallFor)
{
    const auto applied = apply(GetParam().resolved, GetParam().layout, GetParam().type);
    // The checks below speak of a rebuilt mark, so a result without one ends the test here.
    ASSERT_TRUE(applied.rebuiltMark);
    const ChartItem& mark = applied.chart.items[2];
    EXPECT_EQ(mark.kind(), GetParam().expected);
    // A new kind of mark keeps the id of the one it replaces, here the id given to the bar in
    // axesAndBar.
    EXPECT_EQ(mark.id(), "the-mark");
    EXPECT_EQ(applied.chart.animation, std::nullopt);
}

// The first two rows have the same shelves and reply: automatic turns a date and a summed number
// into a line, while a chosen scatter gives points, so the chosen type outranks the column kinds.
// The last row binds two names without a known kind and ends in a cell, as the row with text on
// both shelves does.
INSTANTIATE_TEST_SUITE_P(Cases, ResolvedLayoutMark,
    testing::Values(MarkCase {"dateAndSumIsALine", bound("order_date", "price"), answer({"order_date"}, ShelfKey::left, "price"),
                        ExplorationChartType::automatic, ChartItemKind::line},
        MarkCase {"chosenScatterStays", bound("order_date", "price"), answer({"order_date"}, ShelfKey::left, "price"),
            ExplorationChartType::scatter, ChartItemKind::point},
        MarkCase {"textAndMaxOfTextIsACell", bound("region", "region"),
            answer({"region"}, ShelfKey::left, "region", AdvisorAggregateFunction::max), ExplorationChartType::automatic,
            ChartItemKind::cell},
        MarkCase {"onlyANumberIsABar", bound(std::nullopt, "price"), answer({}), ExplorationChartType::automatic,
            ChartItemKind::bar},
        MarkCase {"unknownColumnsAreCategorical", bound("mystery", "enigma"), answer({}), ExplorationChartType::automatic,
            ChartItemKind::cell}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Follows one layout through the whole result: the grouping, sum, granularity, series and BI
// switch reach the state, the axes take their scales from the column kinds, and the request gets
// one expression per column used.
TEST(ResolvedLayoutApplication, WritesTheStateAndTunesTheAxesOfALineBySum)
{
    ShelfLayout layout = bound("order_date", "price");
    layout.seriesColumn = "region";
    layout.granularities["order_date"] = DateGroupGranularity::month;
    layout.isBIModeEnabled = false;
    const auto applied = apply(answer({"order_date"}, ShelfKey::left, "price"), layout);
    const auto& state = applied.aggregateState;
    EXPECT_EQ(state.groupingColumns, std::vector<std::string> {"order_date"});
    EXPECT_EQ(state.shelfAggregates, (std::map<std::string, AggregationType> {{"left", AggregationType::Sum}}));
    // The stale entry planted under left is gone, and the sum of price leaves no source entry of
    // its own.
    EXPECT_TRUE(state.measureSourceColumns.empty());
    EXPECT_EQ(state.groupingGranularities, layout.granularities);
    EXPECT_FALSE(state.isBIModeEnabled);
    EXPECT_EQ(state.seriesColumn, "region") << "a line takes series";
    // The axis came in as a band scale; the temporal kind of order_date turns it into a time
    // scale.
    EXPECT_EQ(axisAt(applied, 0).scaleType, ScaleType::time);
    EXPECT_EQ(axisAt(applied, 0).label, "order_date");
    EXPECT_EQ(axisAt(applied, 1).scaleType, ScaleType::linear);
    EXPECT_EQ(axisAt(applied, 1).domain, DomainSpec::nice());
    const auto* line = applied.chart.items[2].as<LineMark>();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->x, ChannelBinding::field("order_date"));
    EXPECT_EQ(line->y, ChannelBinding::field("price"));
    // The first string is the name the mark binds to, the second the expression behind it. The
    // month granularity wraps order_date, the sum wraps price, and the series column passes
    // through as it is, after x and y.
    EXPECT_EQ(applied.requestColumns, (std::vector<RequestColumn> {{"order_date", "MONTH(order_date)"},
                                          {"price", "SUM(price)"}, {"region", "region"}}));

    // The same layout still asks for region as its series, but as points the state ends with none:
    // neither region nor the planted old-series remains.
    EXPECT_EQ(apply(answer({"order_date"}, ShelfKey::left, "price"), layout, ExplorationChartType::scatter)
                  .aggregateState.seriesColumn,
        std::nullopt)
        << "points take no series";
}

TEST(ResolvedLayoutApplication, AnEmptyHorizontalShelfGetsAPlainLinearAxis)
{
    Chart chart = axesAndBar();
    AxisItem x = *chart.items[0].as<AxisItem>();
    // A window and a sort belong to the old band axis. They are set here so that their removal
    // from the plain axis can be seen.
    x.visibleWindow = AxisVisibleWindow {3, 5};
    x.sort = AxisSort {};
    chart.items[0] = x;
    const auto applied = apply(answer({}), bound(std::nullopt, "price"), ExplorationChartType::automatic, chart);
    const AxisItem& axis = axisAt(applied, 0);
    EXPECT_EQ(axis.scaleType, ScaleType::linear);
    EXPECT_EQ(axis.domain, DomainSpec::nice());
    EXPECT_EQ(axis.bandPadding, 0.1);
    EXPECT_EQ(axis.label, std::nullopt);
    EXPECT_EQ(axis.visibleWindow, std::nullopt);
    EXPECT_EQ(axis.sort, std::nullopt);
    EXPECT_EQ(applied.chart.items[2].as<BarMark>()->fill, ColorBinding::constant(Color::srgb(0.2, 0.4, 0.6)))
        << "the old mark's style is carried over";
}

// On the first run the axis has no window and gets {0, 20}. On the second it brings {40, 10},
// which must come through unchanged, or a rebuild would lose the window already set.
TEST(ResolvedLayoutApplication, ACategoricalAxisGetsAWindowOnlyWhenItHasNone)
{
    const auto fresh = apply(answer({"region"}, ShelfKey::left, "price"), bound("region", "price"));
    EXPECT_EQ(axisAt(fresh, 0).visibleWindow, (AxisVisibleWindow {0, 20}));
    Chart chart = axesAndBar();
    AxisItem x = *chart.items[0].as<AxisItem>();
    x.visibleWindow = AxisVisibleWindow {40, 10};
    chart.items[0] = x;
    const auto kept = apply(answer({"region"}, ShelfKey::left, "price"), bound("region", "price"),
        ExplorationChartType::automatic, chart);
    EXPECT_EQ(axisAt(kept, 0).visibleWindow, (AxisVisibleWindow {40, 10}));
}

// A count of * names no column, and nothing is bound to left. The group column fills the gap:
// region becomes the source for left, replacing the stale entry, and the shelf column becomes
// COUNT(region).
TEST(ResolvedLayoutApplication, ACountOfTheGroupIsReconciled)
{
    const auto applied = apply(answer({"region"}, ShelfKey::left, "*", AdvisorAggregateFunction::count), bound("region", std::nullopt));
    EXPECT_EQ(applied.aggregateState.measureSourceColumns, (std::map<std::string, std::string> {{"left", "region"}}));
    EXPECT_EQ(applied.shelfColumns.at(Shelf::left), "COUNT(region)");
    // A count is requested under its own expression, so both strings are equal, unlike the sum of
    // price above, which keeps the name price.
    EXPECT_EQ(applied.requestColumns,
        (std::vector<RequestColumn> {{"region", "region"}, {"COUNT(region)", "COUNT(region)"}}));
}

TEST(ResolvedLayoutApplication, AChartWithoutMarksIsCommittedUnchangedWithTheNewState)
{
    Chart chart = axesAndBar();
    chart.items.pop_back();
    const auto applied = apply(answer({"region"}, ShelfKey::left, "price"), bound("region", "price"),
        ExplorationChartType::automatic, chart);
    EXPECT_FALSE(applied.rebuiltMark);
    EXPECT_EQ(applied.chart, chart);
    // The state moves on even though the chart does not: the grouping is the new one and the stale
    // source is cleared. Only the series column waits for a mark, so old-series stays although the
    // layout names no series.
    EXPECT_EQ(applied.aggregateState.groupingColumns, std::vector<std::string> {"region"});
    EXPECT_TRUE(applied.aggregateState.measureSourceColumns.empty());
    EXPECT_EQ(applied.aggregateState.seriesColumn, "old-series") << "untouched without a mark";
}
