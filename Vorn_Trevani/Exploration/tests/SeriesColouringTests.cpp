// The chart rewrites of a series: the first bar, line or area coloured by
// the series column with its legend, taken off again, the mark's axis kinds,
// the category axis's default sort and axis titles.

#include "ExplorationMarkTestSupport.h"

#include "VornTrevani/Exploration/SeriesColouring.h"

#include <ChartSpec/Themes/ChartThemes.h>

#include <gtest/gtest.h>

#include <algorithm>

using namespace vorn;
using namespace vorn::chart;
using vorn::test::as;
using vorn::test::field;

namespace {

// The tests hand this theme to the code and read the expected colours from it again, so the
// expectations follow the theme's palette instead of repeating its values.
ChartTheme theme()
{
    return ChartThemeRegistry::theme("");
}

// A state that differs from the default one in its series column alone; a default-constructed
// state stands for "no series" in the removal checks.
ExplorationAggregateState seriesBy(const char* column)
{
    ExplorationAggregateState state;
    state.seriesColumn = column;
    return state;
}

ShelfLayout layoutWith(SeriesLayout seriesLayout)
{
    ShelfLayout layout;
    layout.seriesLayout = seriesLayout;
    return layout;
}

// Each chart starts with an animation set. An empty animation in the result therefore shows that a
// function rebuilt the chart, and an equal chart shows that it came back untouched.
Chart chartOf(std::vector<ChartItem> items)
{
    Chart chart;
    chart.items = std::move(items);
    chart.animation = ChartAnimation::milliseconds(300, ChartAnimation::Easing::easeInOut);
    return chart;
}

// Counts by the reserved id and not by item type, so a legend under another id is left out and a
// duplicate of the series legend shows up as 2.
size_t legendCount(const Chart& chart)
{
    return static_cast<size_t>(std::count_if(chart.items.begin(), chart.items.end(),
        [](const ChartItem& item) { return item.id() == seriesLegendId; }));
}

// Throws instead of using an ASSERT macro, because those need a function returning void;
// GoogleTest reports the exception as a failure of the running test. The returned reference points
// into the binding, so it must not be kept longer than the binding itself.
const ColorBinding::Field& fieldOf(const ColorBinding& binding)
{
    const auto* found = std::get_if<ColorBinding::Field>(&binding.binding);
    if (!found)
        throw std::runtime_error("not a field-bound colour");
    return *found;
}

} // namespace

// The requested and expected layouts are separate because a mark may not take the layout as asked:
// a bar turns split into grouped, an area turns grouped into split, and a line turns stacked into
// split.
struct SeriesMarkCase {
    const char* name;
    size_t index; // into everyMark()
    SeriesLayout requested;
    SeriesLayout expected;
};

class SeriesColouringOfMark : public ::testing::TestWithParam<SeriesMarkCase> {};

// Runs one mark through the whole cycle: series applied, applied again to its own result, then
// removed from that result. The later steps start from `out`, so they also cover a chart that
// already carries a series and a legend.
TEST_P(SeriesColouringOfMark, ColoursTheMarkThroughThePaletteAndAddsOneLegend)
{
    const SeriesMarkCase& c = GetParam();
    Chart chart = chartOf({test::everyMark()[c.index]});
    // Four rows give three series values: the second Retail is dropped, the missing value becomes
    // the text NULL, and the order is that of first appearance, hence Retail, NULL, Online.
    chart.data = DataTable({DataColumn::categorical("segment", {"Retail", std::nullopt, "Online", "Retail"})});
    const Chart out = chartApplyingSeriesColumn(chart, seriesBy("segment"), layoutWith(c.requested), theme());

    EXPECT_FALSE(out.animation);
    ASSERT_EQ(legendCount(out), 1u);
    // The legend is expected as the last item, behind the mark, which keeps index 0. The checks
    // below rely on both positions.
    const auto* legend = out.items.back().as<LegendItem>();
    ASSERT_TRUE(legend);
    // The legend finds its mark by id, so this id has to match the mark's own or the legend would
    // describe nothing in the chart.
    EXPECT_EQ(legend->source.markId, chart.items[0].id());
    EXPECT_EQ(legend->source.channel, LegendChannel::color);
    EXPECT_EQ(legend->zIndex, 110);

    const std::vector<LiteralValue> domain {LiteralValue::string("Retail"), LiteralValue::string("NULL"),
        LiteralValue::string("Online")};
    const std::vector<std::string> values {"Retail", "NULL", "Online"};
    // The series encoding holds its values as plain strings while the colour scale holds them as
    // literals. Both lists need the same order, or a bar's place and its colour would speak of
    // different values.
    const SeriesEncoding expectedSeries {"segment", c.expected, values, 0.1};
    const ChartItem& mark = out.items[0];
    if (const auto* bar = mark.as<BarMark>()) {
        EXPECT_EQ(fieldOf(bar->fill).name, "segment");
        EXPECT_EQ(fieldOf(bar->fill).scale.domain, domain);
        // The range is the palette as a whole, whatever its length, and not a list cut to the
        // three domain values.
        EXPECT_EQ(fieldOf(bar->fill).scale.range, theme().palette.categorical);
        EXPECT_EQ(bar->series, std::vector<SeriesEncoding> {expectedSeries});
    } else if (const auto* line = mark.as<LineMark>()) {
        EXPECT_EQ(fieldOf(line->stroke).name, "segment");
        EXPECT_EQ(line->series, std::vector<SeriesEncoding> {expectedSeries});
    } else {
        // An area is coloured twice, in its fill and in its outline, and both follow the series
        // column. Its y0 is bound to the literal 0 and x0 stays empty, so the area is filled from
        // zero along y.
        const auto area = as<AreaMark>(mark);
        EXPECT_EQ(fieldOf(area.fill).name, "segment");
        ASSERT_TRUE(area.stroke);
        EXPECT_EQ(fieldOf(*area.stroke).name, "segment");
        EXPECT_EQ(area.strokeWidth, theme().marks.lineWidth);
        EXPECT_EQ(area.y0, ChannelBinding::value(0.0));
        EXPECT_FALSE(area.x0);
        EXPECT_EQ(area.series, std::vector<SeriesEncoding> {expectedSeries});
    }

    const Chart twice = chartApplyingSeriesColumn(out, seriesBy("segment"), layoutWith(c.requested), theme());
    EXPECT_EQ(legendCount(twice), 1u) << "applying the series again keeps one legend";

    // A state without a series column is the request to remove one. The mark then takes the
    // default colour of the theme passed in, so removal does not depend on a remembered earlier
    // fill.
    const Chart removed = chartApplyingSeriesColumn(out, ExplorationAggregateState {}, layoutWith(c.requested), theme());
    EXPECT_EQ(legendCount(removed), 0u);
    const ChartItem& plain = removed.items[0];
    const ColorBinding constant = ColorBinding::constant(theme().palette.defaultMark);
    if (const auto* bar = plain.as<BarMark>()) {
        EXPECT_EQ(bar->fill, constant);
        EXPECT_TRUE(bar->series.empty());
    } else if (const auto* line = plain.as<LineMark>()) {
        EXPECT_EQ(line->stroke, constant);
        EXPECT_TRUE(line->series.empty());
    } else {
        // For an area, removal also has to take back the outline that the series added: the stroke
        // is empty again and its width is 0.
        const auto area = as<AreaMark>(plain);
        EXPECT_EQ(area.fill, constant);
        EXPECT_FALSE(area.stroke);
        EXPECT_EQ(area.strokeWidth, 0);
        EXPECT_TRUE(area.series.empty());
    }
}

// The index picks a mark from everyMark() by position: 0 is the bar, 1 the line and 2 the area.
// The checks branch on the type they find, so a new order in that list would pair the layouts here
// with the wrong mark. The names become part of the test names and must be unique, with letters,
// digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Marks, SeriesColouringOfMark,
    ::testing::Values(SeriesMarkCase {"BarGrouped", 0, SeriesLayout::split, SeriesLayout::grouped},
        SeriesMarkCase {"BarStacked", 0, SeriesLayout::stacked, SeriesLayout::stacked},
        SeriesMarkCase {"LineAlwaysApart", 1, SeriesLayout::stacked, SeriesLayout::split},
        SeriesMarkCase {"AreaStacked", 2, SeriesLayout::stacked, SeriesLayout::stacked},
        SeriesMarkCase {"AreaOverlaid", 2, SeriesLayout::grouped, SeriesLayout::split}),
    [](const ::testing::TestParamInfo<SeriesMarkCase>& info) { return std::string(info.param.name); });

// A series column is requested, yet both marks must come back equal to what went in. The legend is
// planted first, as one left over from an earlier mark that did have a series.
TEST(SeriesColouring, PointsAndCellsAreNeverSplitAndLoseAStaleLegend)
{
    Chart chart = chartOf({test::everyMark()[3], test::everyMark()[4]});
    chart = chartWithSeriesLegend("point", chart);
    ASSERT_EQ(legendCount(chart), 1u);
    const Chart out = chartApplyingSeriesColumn(chart, seriesBy("segment"), layoutWith(SeriesLayout::grouped), theme());
    EXPECT_EQ(legendCount(out), 0u);
    EXPECT_EQ(out.items[0], chart.items[0]);
    EXPECT_EQ(out.items[1], chart.items[1]);
}

// Three ways to have no values for the column: no such column, a numeric column, and a categorical
// column without rows. In each the bar is still bound to the series, but the domain stays empty
// instead of becoming an empty list.
TEST(SeriesColouring, ValuesTheChartDoesNotHoldAreLeftToThePage)
{
    for (const DataTable& data : {DataTable(), DataTable({DataColumn::numeric("segment", {1.0, 2.0})}),
             DataTable({DataColumn::categorical("segment", {})})}) {
        Chart chart = chartOf({test::everyMark()[0]});
        chart.data = data;
        const Chart out = chartApplyingSeriesColumn(chart, seriesBy("segment"), layoutWith(SeriesLayout::grouped), theme());
        const auto bar = as<BarMark>(out.items[0]);
        EXPECT_FALSE(fieldOf(bar.fill).scale.domain);
        // Asserted and not merely expected, since the next line reads the first element and would
        // be out of range on an empty list.
        ASSERT_EQ(bar.series.size(), 1u);
        EXPECT_FALSE(bar.series[0].domain);
    }
}

// One colour could not tell two series apart by cycling through the palette. The range then
// becomes the default mark colour twice, and the palette's single red does not appear in it.
TEST(SeriesColouring, AThemeWithOneCategoricalColourGivesItsMarkColourTwice)
{
    ChartTheme single = theme();
    single.palette.categorical = {Color::srgb(1, 0, 0, 1)};
    const Chart out = chartApplyingSeriesColumn(chartOf({test::everyMark()[0]}), seriesBy("segment"),
        layoutWith(SeriesLayout::grouped), single);
    EXPECT_EQ(fieldOf(as<BarMark>(out.items[0]).fill).scale.range,
        (std::vector<Color> {single.palette.defaultMark, single.palette.defaultMark}));
}

TEST(SeriesColouring, NoSeriesOnABarWithoutOneLeavesTheChartAsItWas)
{
    BarMark bar("bar", field("b"));
    // A colour of the bar's own makes the comparison below meaningful: had the code reset the fill
    // to the theme's default, the charts would differ.
    bar.fill = ColorBinding::constant(Color::srgb(0.1, 0.2, 0.3, 1));
    const Chart chart = chartOf({bar});
    EXPECT_EQ(chartApplyingSeriesColumn(chart, ExplorationAggregateState {}, ShelfLayout {}, theme()), chart);
    // An empty result means there was nothing to take off, which lets a caller tell "unchanged"
    // from a mark that was rewritten.
    EXPECT_FALSE(markWithoutSeries(chart.items[0], theme()));
    EXPECT_FALSE(markWithoutSeries(test::everyMark()[3], theme())) << "a point has no series";
}

// Two items carry the series legend's id and both must go. The item called "other" has the same
// mark and channel as its source but survives, so the id decides and not what the legend
// describes.
TEST(SeriesColouring, TheLegendGoesWithEveryItemOfItsId)
{
    Chart chart = chartOf({test::everyMark()[0]});
    chart = chartWithSeriesLegend("bar", chart);
    chart.items.push_back(LegendItem(std::string(seriesLegendId), LegendSource {"bar", LegendChannel::color}));
    chart.items.push_back(LegendItem("other", LegendSource {"bar", LegendChannel::color}));
    const Chart out = chartWithoutSeriesLegend(chart);
    ASSERT_EQ(out.items.size(), 2u);
    EXPECT_EQ(out.items[0].id(), "bar");
    EXPECT_EQ(out.items[1].id(), "other");
    const Chart plain = chartOf({test::everyMark()[0]});
    EXPECT_EQ(chartWithoutSeriesLegend(plain), plain) << "nothing to remove keeps the animation";
}

TEST(MarkAxisFieldKinds, ReadTheFirstColumnOfEachNameAndNothingForLiterals)
{
    // Two columns share the name "a". The first is categorical and wins, so the numeric one after
    // it has no effect on the result.
    const std::vector<DataColumn> columns {DataColumn::categorical("a", {"x"}), DataColumn::numeric("a", {1.0}),
        DataColumn::temporal("b", {0.0})};
    EXPECT_EQ(markAxisFieldKinds(test::mark(test::everyMark()[1]), columns),
        (MarkAxisFields {"a", DataKind::categorical, "b", DataKind::temporal}));
    // A channel bound to a literal names no column, so neither a field nor a kind is reported for
    // it.
    const BarMark unbound("bar", ChannelBinding::value(0.0));
    EXPECT_EQ(markAxisFieldKinds(test::mark(unbound), columns), MarkAxisFields {});
    // Without columns the field names are still read from the mark, and just their kinds are
    // unknown.
    EXPECT_EQ(markAxisFieldKinds(test::mark(test::everyMark()[1]), {}), (MarkAxisFields {"a", std::nullopt, "b", std::nullopt}));
}

// Kinds of the fields on x and y, and which edge gets the sort. In the cases below the left edge
// is chosen when x is numeric and y is categorical or temporal; otherwise, also with unknown
// kinds, it is the bottom edge.
struct CategorySortCase {
    const char* name;
    std::optional<DataKind> x;
    std::optional<DataKind> y;
    bool sortsLeft;
};

class DefaultCategorySort : public ::testing::TestWithParam<CategorySortCase> {};

TEST_P(DefaultCategorySort, SortsTheCategoryEdgeAndKeepsAnExistingSort)
{
    AxisItem bottom("x-axis", AxisEdge::bottom, ScaleType::band);
    AxisItem left("y-axis", AxisEdge::left, ScaleType::band);
    AxisItem sortedLeft("y2", AxisEdge::left, ScaleType::band);
    sortedLeft.sort = AxisSort::byCategory(AxisSortOrder::desc);
    // The third axis shares the left edge but is already sorted descending. It must keep that
    // order even in the cases where the left edge receives the ascending default.
    const Chart chart = chartOf({bottom, left, sortedLeft});
    const Chart out = chartWithDefaultCategorySort(chart, GetParam().x, GetParam().y);
    EXPECT_FALSE(out.animation) << "rebuilt even when nothing changed";
    // Held as an optional so that the conditional expressions below can choose between it and
    // std::nullopt with one common type.
    const auto ascending = std::optional<AxisSort>(AxisSort::byCategory(AxisSortOrder::asc));
    EXPECT_EQ(as<AxisItem>(out.items[0]).sort, GetParam().sortsLeft ? std::nullopt : ascending);
    EXPECT_EQ(as<AxisItem>(out.items[1]).sort, GetParam().sortsLeft ? ascending : std::nullopt);
    EXPECT_EQ(as<AxisItem>(out.items[2]).sort, sortedLeft.sort);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DefaultCategorySort,
    ::testing::Values(CategorySortCase {"CategoryByNumber", DataKind::categorical, DataKind::numeric, false},
        CategorySortCase {"NumberByCategory", DataKind::numeric, DataKind::categorical, true},
        CategorySortCase {"NumberByTime", DataKind::numeric, DataKind::temporal, true},
        CategorySortCase {"TimeByCategory", DataKind::temporal, DataKind::categorical, false},
        CategorySortCase {"TwoCategories", DataKind::categorical, DataKind::categorical, false},
        CategorySortCase {"Unknown", std::nullopt, std::nullopt, false}),
    [](const ::testing::TestParamInfo<CategorySortCase>& info) { return std::string(info.param.name); });

// `ordered` is expected of the lines and areas, `sortsBottom` of the bottom axis. They are
// separate because a line over time or numbers is ordered without its axis being given a category
// sort.
struct OrderingCase {
    const char* name;
    size_t mark; // into everyMark(), placed before a second line
    MarkAxisFields fields;
    bool ordered;
    bool sortsBottom;
};

class ChartTypeOrdering : public ::testing::TestWithParam<OrderingCase> {};

TEST_P(ChartTypeOrdering, LinesRunInOrderAlongACategoryFieldWhoseAxisIsSorted)
{
    LineMark later("later", field("a"), field("b"));
    // Starts as the opposite of the expected value, so the check passes only if the function
    // really wrote it. With `ordered` expected true, this line begins as false.
    later.ordered = !GetParam().ordered;
    AxisItem sorted("x2", AxisEdge::bottom, ScaleType::band);
    sorted.sort = AxisSort::byCategory(AxisSortOrder::desc);
    // The positions matter to the checks: axes at 0 to 2, the mark of the case at 3 and the extra
    // line at 4.
    const Chart chart = chartOf({AxisItem("x", AxisEdge::bottom, ScaleType::band), sorted,
        AxisItem("y", AxisEdge::left, ScaleType::band), test::everyMark()[GetParam().mark], later});
    const Chart out = chartOrderedForChartType(chart, GetParam().fields);
    EXPECT_FALSE(out.animation);
    // Bars and points match neither branch. In those cases the extra line at index 4 carries the
    // proof that lines are switched off when another kind of mark comes first.
    if (const auto* line = out.items[3].as<LineMark>())
        EXPECT_EQ(line->ordered, GetParam().ordered);
    if (const auto* area = out.items[3].as<AreaMark>())
        EXPECT_EQ(area->ordered, GetParam().ordered);
    EXPECT_EQ(as<LineMark>(out.items[4]).ordered, GetParam().ordered) << "every line layer follows";
    const auto ascending = std::optional<AxisSort>(AxisSort::byCategory(AxisSortOrder::asc));
    EXPECT_EQ(as<AxisItem>(out.items[0]).sort, GetParam().sortsBottom ? ascending : std::nullopt);
    EXPECT_EQ(as<AxisItem>(out.items[1]).sort, sorted.sort) << "a sort of its own stays";
    EXPECT_FALSE(as<AxisItem>(out.items[2]).sort);
}

// Ordering needs a line or area as the first mark and a field on x; the bottom axis is sorted only
// if that field is categorical too. LineOverNumbers is thus ordered but unsorted, and
// LineWithoutACategoryField is neither, although y has a field.
INSTANTIATE_TEST_SUITE_P(Marks, ChartTypeOrdering,
    ::testing::Values(
        OrderingCase {"LineOverCategories", 1, {"a", DataKind::categorical, "b", DataKind::numeric}, true, true},
        OrderingCase {"AreaOverCategories", 2, {"a", DataKind::categorical, "b", DataKind::numeric}, true, true},
        OrderingCase {"LineOverTime", 1, {"a", DataKind::temporal, "b", DataKind::numeric}, true, false},
        OrderingCase {"LineOverNumbers", 1, {"a", DataKind::numeric, "b", DataKind::numeric}, true, false},
        OrderingCase {"LineWithoutACategoryField", 1, {std::nullopt, std::nullopt, "b", DataKind::numeric}, false, false},
        OrderingCase {"BarsTurnLinesOff", 0, {"a", DataKind::categorical, "b", DataKind::numeric}, false, false},
        OrderingCase {"PointsTurnLinesOff", 3, {"a", DataKind::categorical, "b", DataKind::numeric}, false, false}),
    [](const ::testing::TestParamInfo<OrderingCase>& info) { return std::string(info.param.name); });

// The flag after each title means "keep what is there". Top and bottom axes take the x title,
// while left and vertical centre take the y title, so one title can reach several axes.
TEST(AxisTitles, EachSideIsTitledUnlessKept)
{
    AxisItem top("t", AxisEdge::top, ScaleType::band);
    AxisItem bottom("b", AxisEdge::bottom, ScaleType::band);
    AxisItem left("l", AxisEdge::left, ScaleType::linear);
    AxisItem centre("c", AxisEdge::verticalCenter, ScaleType::linear);
    // An existing label lets the test see all three outcomes on one axis: kept, replaced by "Y",
    // and removed.
    left.label = "old";
    const Chart chart = chartOf({top, bottom, left, centre});
    EXPECT_EQ(chartApplyingAxisTitles("X", true, "Y", true, chart), chart);

    const Chart yOnly = chartApplyingAxisTitles("X", true, "Y", false, chart);
    EXPECT_FALSE(as<AxisItem>(yOnly.items[0]).label);
    EXPECT_FALSE(as<AxisItem>(yOnly.items[1]).label);
    EXPECT_EQ(as<AxisItem>(yOnly.items[2]).label, std::optional<std::string>("Y"));
    EXPECT_EQ(as<AxisItem>(yOnly.items[3]).label, std::optional<std::string>("Y"));

    // A missing title with its keep flag off is an instruction to clear, so "old" disappears and
    // is not left standing.
    const Chart cleared = chartApplyingAxisTitles("X", false, std::nullopt, false, chart);
    EXPECT_EQ(as<AxisItem>(cleared.items[0]).label, std::optional<std::string>("X"));
    EXPECT_EQ(as<AxisItem>(cleared.items[1]).label, std::optional<std::string>("X"));
    EXPECT_FALSE(as<AxisItem>(cleared.items[2]).label) << "no title removes it";
}

// A chart drawn on the canvas after the page resolved it for its rows shows
// the titles its tab shows: each side of the stored chart gives its title,
// a removed one stays removed, and a side without a stored axis is left as
// the resolved chart has it.
TEST(AxisTitles, ACanvasChartKeepsTheTitlesItsStoredChartGives)
{
    AxisItem bottom("b", AxisEdge::bottom, ScaleType::band);
    AxisItem left("l", AxisEdge::left, ScaleType::linear);
    bottom.label = "region";
    const Chart stored = chartOf({bottom, left});
    // The resolved axes are copies of the stored ones with other labels. The stored left axis has
    // none, so its resolved "SUM(price)" must be dropped again.
    AxisItem resolvedBottom = bottom;
    AxisItem resolvedLeft = left;
    resolvedBottom.label = "region_1";
    resolvedLeft.label = "SUM(price)";
    const Chart retitled = chartWithAxisTitlesOf(stored, chartOf({resolvedBottom, resolvedLeft}));
    EXPECT_EQ(as<AxisItem>(retitled.items[0]).label, std::optional<std::string>("region"));
    EXPECT_FALSE(as<AxisItem>(retitled.items[1]).label) << "the title the user removed stays removed";

    // Here the stored chart has no left axis at all, which differs from a left axis without a
    // label: nothing is known about that side, so the resolved title stands.
    const Chart bottomOnly = chartOf({bottom});
    const Chart keptLeft = chartWithAxisTitlesOf(bottomOnly, chartOf({resolvedBottom, resolvedLeft}));
    EXPECT_EQ(as<AxisItem>(keptLeft.items[1]).label, std::optional<std::string>("SUM(price)"));
    EXPECT_EQ(chartWithAxisTitlesOf(stored, stored), stored) << "agreeing titles leave the chart as it came";
}

TEST(SeriesColouring, AColourGivenToAValueStaysWithItWhenTheSeriesIsAppliedAgain)
{
    const Color red = Color::srgb(1, 0, 0, 1);
    const Color blue = Color::srgb(0, 0, 1, 1);
    BarMark bar("bar", field("b"));
    // Colours pair with values by position: Tools with red, Toys with blue. The rows below name
    // Toys first, so carrying the colours over by position would swap the two.
    bar.fill = ColorBinding::field("product",
        ColorScaleSpec(ColorScaleKind::ordinal, {red, blue},
            std::vector<LiteralValue> {LiteralValue::string("Tools"), LiteralValue::string("Toys")}));
    Chart chart = chartOf({bar});
    chart.data = DataTable({DataColumn::categorical("product", {"Toys", "Tools", "Books", "Toys"})});

    const Chart out = chartApplyingSeriesColumn(chart, seriesBy("product"), layoutWith(SeriesLayout::grouped), theme());
    // Copied out of the binding, because the reference from fieldOf must not outlive the mark it
    // was read from.
    const ColorScaleSpec scale = fieldOf(as<BarMark>(out.items[0]).fill).scale;
    EXPECT_EQ(scale.domain, (std::vector<LiteralValue> {LiteralValue::string("Toys"), LiteralValue::string("Tools"),
                                LiteralValue::string("Books")}));
    // The domain follows the rows while each known value looks up its old colour. Books has none
    // and stands at index 2, so it takes the palette's third colour; the theme needs at least
    // three for this line.
    EXPECT_EQ(scale.range, (std::vector<Color> {blue, red, theme().palette.categorical[2]}))
        << "Tools stays red, Toys blue, the new Books takes the palette's colour of its place";

    // The fill was bound to "product", so its colours mean nothing for "segment", and the range is
    // the plain palette again.
    const Chart bySegment = chartApplyingSeriesColumn(chart, seriesBy("segment"), layoutWith(SeriesLayout::grouped), theme());
    EXPECT_EQ(fieldOf(as<BarMark>(bySegment.items[0]).fill).scale.range, theme().palette.categorical)
        << "colours of another column are not carried over";

    // This chart has the same bar but no data. The whole scale is compared, so the domain keeps
    // its old order, Tools before Toys, along with both colours.
    const Chart kept = chartApplyingSeriesColumn(chartOf({bar}), seriesBy("product"), layoutWith(SeriesLayout::grouped), theme());
    EXPECT_EQ(fieldOf(as<BarMark>(kept.items[0]).fill).scale, fieldOf(bar.fill).scale)
        << "without rows to name the values, the scale the chart holds stays";
}
