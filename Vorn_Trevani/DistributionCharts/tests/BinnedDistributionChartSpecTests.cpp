/*
 * Builds chart specs from a histogram model and checks their items, data columns, interactions and
 * margins without drawing anything. The fixture holds a column with a gap and nulls, and each test
 * changes one part of the model's state, builds a spec and looks items up by id. A spec is a
 * snapshot: after a change to the model it must be built again. Several expected numbers depend on
 * the fixture's size and domain, so changing either means working them out anew.
 */
#include "ChartModelTestSupport.h"

#include "VornTrevani/DistributionCharts/BinnedDistributionChartModel.h"
#include "VornTrevani/DistributionCharts/BinnedDistributionChartSpec.h"

#include <ChartSpec/Items/AnnotationItem.h>
#include <ChartSpec/Items/AxisItem.h>
#include <ChartSpec/Items/BarMark.h>
#include <ChartSpec/Items/FunctionPlotMark.h>
#include <ChartSpec/Items/LineMark.h>

#include <gtest/gtest.h>

namespace vorn {
namespace {

using namespace chart;
using test::binnedColumn;
using test::chartData;

class HistogramSpec : public ::testing::Test {
protected:
    HistogramSpec()
    {
        // A gap between 10 and 20, and three nulls.
        model.update(chartData(binnedColumn({{0, 0, 10, 4}, {1, 20, 30, 6}}, 3, 0, 30)), {});
        // With nulls shown, an inset of 10 is taken from the width of 110, which leaves 100 points
        // for the 30 units of the domain.
        model.setChartSize({110, 60});
    }
    // The empty last option means that no overlay formula is supplied; the overlay test passes its
    // own options instead.
    [[nodiscard]] Chart spec(bool expanded) const { return binnedDistributionChartSpec(model, {expanded, false, {}}); }
    static std::vector<std::string> ids(const Chart& chart)
    {
        std::vector<std::string> out;
        for (const ChartItem& item : chart.items)
            out.push_back(item.id());
        return out;
    }
    // Gives nullptr when no item has the id, which the tests for absent items rely on. The result
    // points into the chart's items, so it must not be used after the chart is gone.
    template <class Kind>
    static const Kind* item(const Chart& chart, const std::string& id)
    {
        for (const ChartItem& candidate : chart.items)
            if (candidate.id() == id)
                return candidate.as<Kind>();
        return nullptr;
    }

    BinnedDistributionChartModel model {CastableType::Double()};
};

TEST_F(HistogramSpec, WithoutBinsTheChartIsEmptyButKeepsItsMargin)
{
    // Only the data is cleared and the size stays, so it is the lack of bins that empties the
    // chart.
    model.clearData();
    const Chart chart = spec(true);
    EXPECT_TRUE(chart.items.empty());
    EXPECT_TRUE(chart.interactions.empty());
    EXPECT_EQ(chart.data, DataTable());
    EXPECT_EQ(chart.margin, (EdgeInsets {4, 36, 16, 4}));
}

TEST_F(HistogramSpec, DrawsTheGapAsAZeroStepAndSnapsToItsEdges)
{
    const Chart chart = spec(false);
    // Comparing the whole list fixes the order of the items as well as their presence. The mean
    // line appears although no guideline was set, as it is on by default.
    EXPECT_EQ(ids(chart), (std::vector<std::string> {"y-axis", "x-axis", "hist-area", "guideline-Mean", "null-bar"}));
    ASSERT_TRUE(chart.data.column("hist-x"));
    // Each y holds from its own x up to the next: 4 from 0 to 10, 0 across the gap, 6 from 20 to
    // 30. The last 0 closes the area at the right edge.
    EXPECT_EQ(*chart.data.column("hist-x"), DataColumn::numeric("hist-x", {0.0, 10.0, 20.0, 30.0}));
    EXPECT_EQ(*chart.data.column("hist-y"), DataColumn::numeric("hist-y", {4.0, 0.0, 6.0, 0.0}));
    ASSERT_EQ(chart.interactions.size(), 2u);
    EXPECT_EQ(chart.interactions[0].id(), "binned-hover");
    EXPECT_EQ(chart.interactions[1].id(), "binned-range");
    EXPECT_EQ(chart.margin, (EdgeInsets {2, 4, 2, 4}));
}

TEST_F(HistogramSpec, CompactFormHidesAxesAndInformationLines)
{
    // The same hover goes into both forms, so the missing line in the compact one comes from the
    // form and not from the model. The line runs from Q1 at 4 to Q3 at 12.
    model.setHoveredOption(DistributionChartInfo::iqr);
    const Chart compact = spec(false);
    EXPECT_FALSE(item<AxisItem>(compact, "x-axis")->visible);
    EXPECT_FALSE(item<AxisItem>(compact, "y-axis")->grid);
    EXPECT_FALSE(item<LineMark>(compact, "ann-iqr"));
    const Chart expanded = spec(true);
    EXPECT_TRUE(item<AxisItem>(expanded, "x-axis")->visible);
    EXPECT_TRUE(item<AxisItem>(expanded, "y-axis")->grid);
    ASSERT_TRUE(item<LineMark>(expanded, "ann-iqr"));
    // The two-value columns are padded to the area's length.
    EXPECT_EQ(*expanded.data.column("ann-iqr-x"), DataColumn::numeric("ann-iqr-x", {4.0, 12.0, 12.0, 12.0}));
}

TEST_F(HistogramSpec, NullsGiveTheXAxisAnInsetAndABarBeyondTheDomain)
{
    // The bar is placed in domain units although its size is fixed in points: 30 units over 100
    // points make 0.3 units per point, so 5 points are 1.5 units. It starts at 30 + 1.5 = 31.5 and
    // ends at 33, and its height is the null count, 3.
    Chart chart = spec(true);
    EXPECT_EQ(item<AxisItem>(chart, "x-axis")->inset.right, 10);
    const BarMark* bar = item<BarMark>(chart, "null-bar");
    ASSERT_TRUE(bar);
    // 5 points right of 30 and 5 wide, on a plot of 100 points for 30 units.
    EXPECT_EQ(bar->x0, ChannelBinding::value(31.5));
    EXPECT_EQ(bar->x1, ChannelBinding::value(33.0));
    EXPECT_EQ(bar->y, ChannelBinding::value(3.0));
    // Opaque grey: a bar this narrow must stand out from the card.
    EXPECT_EQ(bar->fill, ColorBinding::constant(Color::srgb(142 / 255.0, 142 / 255.0, 147 / 255.0, 1.0)));
    // Hiding the nulls must remove the inset together with the bar, which gives the domain the
    // full width back.
    model.setShowNulls(false);
    chart = spec(true);
    EXPECT_EQ(item<AxisItem>(chart, "x-axis")->inset.right, 0);
    EXPECT_FALSE(item<BarMark>(chart, "null-bar"));
}

TEST_F(HistogramSpec, HoveredOptionsPreviewGuidelinesButNotHiddenPercentiles)
{
    // The median is not switched on; hovering its option is enough to draw it, dashed and at 0.85
    // opacity, while the mean line drops to 0.35.
    model.setHoveredOption(DistributionChartGuidelineType::median);
    // The value 27 lies inside the domain of 0 to 30, so this line is missing because it is hidden
    // and not because it is out of range. Percentile items are named by the option's id, not by
    // its percentile.
    auto hidden = std::make_shared<PercentilOption>(90, false, 27.0);
    auto shown = std::make_shared<PercentilOption>(10, true, 2.0);
    model.setPercentiles({hidden, shown});
    const Chart chart = spec(true);
    const auto* median = item<AnnotationItem>(chart, "guideline-Median");
    ASSERT_TRUE(median);
    EXPECT_EQ(median->primaryLine().stroke, Color::srgb(0, 0, 0, 0.85));
    EXPECT_EQ(median->primaryLine().dashArray, (std::vector<double> {4, 2}));
    EXPECT_EQ(item<AnnotationItem>(chart, "guideline-Mean")->primaryLine().stroke, Color::srgb(0, 0, 0, 0.35));
    EXPECT_FALSE(item<AnnotationItem>(chart, "percentile-" + hidden->id().toString()));
    EXPECT_TRUE(item<AnnotationItem>(chart, "percentile-" + shown->id().toString()));
}

TEST_F(HistogramSpec, TheMenusLineIsDrawnInTheAccent)
{
    model.setMenuTarget(DistributionChartSelection(DistributionChartGuidelineSelection {DistributionChartGuidelineType::mean}));
    // The temporary chart lives until the end of the full expression, so the item may be read here
    // but its pointer must not be stored.
    EXPECT_EQ(item<AnnotationItem>(spec(true), "guideline-Mean")->primaryLine().stroke,
        Color::srgb(88 / 255.0, 86 / 255.0, 214 / 255.0, 1.0));
    // The model has one menu target, so this replaces the mean line and the accent moves to the
    // null bar.
    model.setMenuTarget(DistributionChartNullsTarget {});
    EXPECT_EQ(item<BarMark>(spec(true), "null-bar")->fill, ColorBinding::constant(Color::srgb(88 / 255.0, 86 / 255.0, 214 / 255.0, 1.0)));
}

TEST_F(HistogramSpec, OverlaysNeedTheirFormula)
{
    model.setOverlayCurves({{ProfileDistributionOverlay::normal, {}}, {ProfileDistributionOverlay::uniform, {}}});
    // The callback supplies the formula for a kind of curve. Both curves are requested, but the
    // normal one gets no formula and so is left out without an error.
    BinnedDistributionChartSpecOptions options {true, false, [](const BinnedDistributionColumn&, ProfileDistributionOverlay kind) {
        return kind == ProfileDistributionOverlay::uniform ? std::optional<std::string>("1") : std::nullopt;
    }};
    const Chart chart = binnedDistributionChartSpec(model, options);
    EXPECT_FALSE(item<FunctionPlotMark>(chart, "overlay-normal"));
    const auto* uniform = item<FunctionPlotMark>(chart, "overlay-uniform");
    ASSERT_TRUE(uniform);
    EXPECT_EQ(uniform->dashArray, (std::vector<double> {8, 3}));
    // The curve spans the column's range from 0 to 30 and does not reach into the strip of the
    // null bar.
    EXPECT_EQ(uniform->domain, (std::vector<double> {0, 30}));
    EXPECT_NO_THROW((void)chart.jsonString());
}

} // namespace
} // namespace vorn
