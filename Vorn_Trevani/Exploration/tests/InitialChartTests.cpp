// The first chart a column bound to an empty exploration starts, and the
// shelf-layout half of binding a column.

#include "VornTrevani/Exploration/InitialChart.h"

#include <ChartSpec/Themes/ChartThemes.h>

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::chart;

namespace {

using Shelf = ExplorationShelfKey;

// Finds an axis by id, so the tests do not depend on where the axes stand among the items. The
// reference points into the chart and is valid only while that chart lives and its items are not
// changed. A missing axis throws instead of returning null.
const AxisItem& axisNamed(const Chart& chart, const std::string& id)
{
    for (const ChartItem& item : chart.items)
        if (const auto* axis = item.as<AxisItem>(); axis && axis->id() == id)
            return *axis;
    throw std::runtime_error("no axis " + id);
}

// Turns a binding into text, so that one string comparison covers both a column and a constant. A
// binding without a field name gives "<constant>".
std::string fieldOf(const ChannelBinding& binding)
{
    const std::string* name = binding.fieldName();
    return name ? *name : std::string("<constant>");
}

} // namespace

struct InitialChartCase {
    const char* name;
    Shelf shelf;
    DataKind kind;
    ExplorationChartType chartType;
    ChartItemKind markKind;
    ScaleType xScale;
    ScaleType yScale;
    std::string xField;
    std::string yField;
};

class InitialChart : public testing::TestWithParam<InitialChartCase> {};

TEST_P(InitialChart, BindsTheColumnToItsAxisWithTheThemesMark)
{
    const InitialChartCase& c = GetParam();
    const ChartTheme theme = ChartThemeRegistry::theme("");
    // The spaces around the title are deliberate: the title item at the end must hold "Sales"
    // without them.
    const auto chart = makeInitialChart(c.shelf, "col", c.kind, c.chartType, theme, "  Sales  ");
    ASSERT_TRUE(chart);
    // Two axes, the mark and the title. The count is asserted first because the mark is then read
    // at index 2 and the title at index 3.
    ASSERT_EQ(chart->items.size(), 4u);
    const ChartItem& mark = chart->items[2];
    EXPECT_EQ(mark.kind(), c.markKind);
    EXPECT_EQ(mark.id(), "mark");
    EXPECT_EQ(axisNamed(*chart, "x-axis").scaleType, c.xScale);
    EXPECT_EQ(axisNamed(*chart, "y-axis").scaleType, c.yScale);
    // Bottom and top both stand for the x axis. The axis of the bound shelf is labelled with the
    // column's name, and the other axis must have no label, not an empty one.
    const bool onX = c.shelf == Shelf::bottom || c.shelf == Shelf::top;
    EXPECT_EQ(axisNamed(*chart, onX ? "x-axis" : "y-axis").label, std::optional<std::string>("col"));
    EXPECT_EQ(axisNamed(*chart, onX ? "y-axis" : "x-axis").label, std::nullopt);
    // At most one of these three blocks runs for a row. The kind was already compared above, so a
    // wrong kind cannot slip through by skipping them all.
    if (const auto* bar = mark.as<BarMark>()) {
        EXPECT_EQ(bar->x ? fieldOf(*bar->x) : std::string("<none>"), c.xField);
        EXPECT_EQ(fieldOf(bar->y), c.yField);
        EXPECT_TRUE(bar->x0);
    }
    if (const auto* line = mark.as<LineMark>()) {
        EXPECT_EQ(fieldOf(line->x), c.xField);
        EXPECT_EQ(fieldOf(line->y), c.yField);
        EXPECT_TRUE(line->ordered);
    }
    if (const auto* point = mark.as<PointMark>()) {
        EXPECT_EQ(fieldOf(point->x), c.xField);
        // A point takes its size from the theme passed in, as a constant, so the size channel
        // starts without a column.
        EXPECT_EQ(point->markerSize, NumberBinding::constant(theme.marks.pointSize));
    }
    const auto* title = chart->items[3].as<TextItem>();
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text, "Sales");
    // The chart starts with one column of data, which has the kind that was passed in. The kind is
    // what a later reader of the chart can rely on.
    ASSERT_EQ(chart->data.columns().size(), 1u);
    EXPECT_EQ(chart->data.columns()[0].kind(), c.kind);
}

// The rows show how the kind of data picks the mark when the type is automatic: categorical and
// numeric give a bar, temporal a line. Choosing scatter overrides this. The scale across from the
// column varies too: a numeric column on the left gives a bar without x over a linear x scale,
// while a scatter with its column at the bottom gets a band scale on y.
INSTANTIATE_TEST_SUITE_P(Cases, InitialChart,
    testing::Values(
        InitialChartCase {"categoricalOnBottom", Shelf::bottom, DataKind::categorical, ExplorationChartType::automatic,
            ChartItemKind::bar, ScaleType::band, ScaleType::band, "col", "<constant>"},
        InitialChartCase {"temporalOnLeft", Shelf::left, DataKind::temporal, ExplorationChartType::automatic,
            ChartItemKind::line, ScaleType::linear, ScaleType::time, "<constant>", "col"},
        InitialChartCase {"numericOnBottomAsScatter", Shelf::bottom, DataKind::numeric, ExplorationChartType::scatter,
            ChartItemKind::point, ScaleType::linear, ScaleType::band, "col", "<constant>"},
        InitialChartCase {"numericOnLeft", Shelf::left, DataKind::numeric, ExplorationChartType::automatic,
            ChartItemKind::bar, ScaleType::linear, ScaleType::linear, "<none>", "col"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(InitialChart, CategoricalOnBottomShowsTheFirstTwentyCategories)
{
    const auto chart = makeInitialChart(Shelf::bottom, "region", DataKind::categorical, ExplorationChartType::automatic,
        ChartThemeRegistry::theme(""), "Chart");
    ASSERT_TRUE(chart);
    const AxisItem& x = axisNamed(*chart, "x-axis");
    EXPECT_EQ(x.axisEdge, AxisEdge::bottom);
    EXPECT_DOUBLE_EQ(x.bandPadding, 0.15);
    // Asserted before it is dereferenced for the count. The y axis has a band scale in this case
    // as well, and it is expected to have a window too.
    ASSERT_TRUE(x.visibleWindow);
    EXPECT_EQ(x.visibleWindow->count, 20);
    ASSERT_TRUE(axisNamed(*chart, "y-axis").visibleWindow);
}

TEST(InitialChart, AnUnknownColumnOrANonAxisShelfStartsNoChart)
{
    const ChartTheme theme = ChartThemeRegistry::theme("");
    // A missing kind stands for a column that is not known. It stops the chart even on an axis
    // shelf; the next line has a known kind but a shelf that is not an axis.
    EXPECT_FALSE(makeInitialChart(Shelf::bottom, "gone", std::nullopt, ExplorationChartType::automatic, theme, "c"));
    EXPECT_FALSE(makeInitialChart(Shelf::filter, "x", DataKind::numeric, ExplorationChartType::automatic, theme, "c"));
    // Text that consists of white space alone is empty after trimming, and an empty title falls
    // back to "Title".
    EXPECT_EQ(chartTitleText(" \n\t "), "Title");
}

TEST(InitialChart, BindingTakesThePartnerShelfsPlaceAndClearing)
{
    ShelfLayout layout;
    // The two bindings have different origins and lie on different axes, so the test can tell the
    // replaced shelf from the untouched one.
    layout.setBinding("a", ItemOrigin::user, Shelf::bottom);
    layout.setBinding("p", ItemOrigin::system, Shelf::left);
    // Top and bottom are partners on the x axis, and only one of them may be bound. Binding "b" to
    // the top therefore removes "a" from the bottom, while "p" on the left stays. The new binding
    // counts as the user's.
    ShelfLayout onTop = layoutBindingColumn(layout, Shelf::top, "b");
    EXPECT_FALSE(onTop.binding(Shelf::bottom));
    ASSERT_TRUE(onTop.binding(Shelf::top));
    EXPECT_EQ(onTop.binding(Shelf::top)->column, "b");
    EXPECT_EQ(onTop.binding(Shelf::top)->origin, ItemOrigin::user);
    ASSERT_TRUE(onTop.binding(Shelf::left));
    // No column means clear the shelf. Only the left one is emptied; the top keeps its binding.
    const ShelfLayout cleared = layoutBindingColumn(onTop, Shelf::left, std::nullopt);
    EXPECT_FALSE(cleared.binding(Shelf::left));
    EXPECT_TRUE(cleared.binding(Shelf::top));
}
