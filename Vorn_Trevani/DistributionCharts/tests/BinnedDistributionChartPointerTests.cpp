/*
 * Feeds x positions in points to a pointer object and checks what it finds there and what it
 * writes to the chart model. The fixture gives the model data and a size, and the pointer works on
 * that same model, so the tests act through the pointer and read the result from the model.
 * Hovering sets the hovered value or the null flag, dragging sets a range once it is committed,
 * and a right click sets the menu target. Googletest builds a new fixture for each test, so no
 * hover, range or target carries over.
 */
#include "ChartModelTestSupport.h"

#include "VornTrevani/DistributionCharts/BinnedDistributionChartPointer.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

using C = DistributionChartChange;

using G = DistributionChartGuidelineType;

// Bins 0–10 and 10–20 over a 100-point plot: 5 points per unit. Mean 8 is
// at 40, median 7 at 35, Q3 12 at 60.
class HistogramPointer : public ::testing::Test {
protected:
    HistogramPointer()
    {
        model.update(test::chartData(test::binnedColumn({{0, 0, 10, 4}, {1, 10, 20, 6}}, 2)), {});
        model.setChartSize({100, 50});
    }
    // The model must stay declared before the pointer, because members are initialised in
    // declaration order and the pointer is built from the model.
    BinnedDistributionChartModel model {CastableType::Double()};
    BinnedDistributionChartPointer pointer {model};
};

struct MarkerCase {
    const char* name;
    std::vector<G> shown;
    double x;
    std::optional<G> expected;
};

class HistogramMarker : public HistogramPointer, public ::testing::WithParamInterface<MarkerCase> {};

TEST_P(HistogramMarker, TheNearestShownLineWithinFivePoints)
{
    // The map sorts by enum value, so the order in which a case lists its lines is lost. The
    // winner of a tie does not depend on that list.
    std::map<G, bool> guidelines;
    for (G type : GetParam().shown)
        guidelines[type] = true;
    model.setGuidelines(guidelines);
    const auto marker = pointer.markerSelection(GetParam().x);
    if (!GetParam().expected) {
        EXPECT_FALSE(marker);
        return;
    }
    // Stops the test before the next line dereferences an empty optional.
    ASSERT_TRUE(marker);
    EXPECT_EQ(*marker, DistributionChartSelection(DistributionChartGuidelineSelection {*GetParam().expected}));
}

// With the mean at 40 and the median at 35, 36.5 is 3.5 from one and 1.5 from the other, while
// 37.5 is 2.5 from both. The limit is inclusive: 45 is exactly 5 from the mean and still hits. In
// the last case 34 is 1 from the median, but that line is not shown and the mean is 6 away.
INSTANTIATE_TEST_SUITE_P(Cases, HistogramMarker,
    ::testing::Values(MarkerCase {"nearerWins", {G::mean, G::median}, 36.5, G::median},
        MarkerCase {"tieKeepsTheEarlier", {G::mean, G::median}, 37.5, G::mean},
        MarkerCase {"fivePointsStillCount", {G::mean}, 45, G::mean},
        MarkerCase {"beyondFivePoints", {G::mean}, 45.5, std::nullopt},
        MarkerCase {"aHiddenLineIsNeverHovered", {G::mean}, 34, std::nullopt}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(HistogramPointer, PercentileLinesCountOnlyWhenShownAndKnown)
{
    // Takes away the guidelines, the mean line being on by default, so that just the percentiles
    // can be hit. The value 18 lies at 90, one point from 91, and the value 2 lies exactly at 10
    // but is hidden.
    model.setGuidelines({});
    auto shown = std::make_shared<PercentilOption>(90, true, 18.0);
    auto hidden = std::make_shared<PercentilOption>(10, false, 2.0);
    model.setPercentiles({shown, hidden});
    EXPECT_EQ(pointer.markerSelection(91), DistributionChartSelection(DistributionChartPercentileSelection {90, 18}));
    EXPECT_FALSE(pointer.markerSelection(10));
}

TEST_F(HistogramPointer, HoveringOneBinAnnouncesItOnce)
{
    // The log keeps one string per emission, with the flags joined by "|". The counts below
    // therefore match just the emissions that carry that single flag.
    test::ChangeLog log(model, C::hoveredValue | C::isOverNulls);
    // At 5 points per unit, 70 and 72 are the values 14 and 14.4, both in bin 10–20. The selection
    // holds 15, the bin's middle, and not the pointer's value, so the second hover gives an equal
    // selection and posts no change, while isOverNulls is posted on both hovers.
    pointer.hover(70);
    pointer.hover(72);
    EXPECT_EQ(log.posted.count("hoveredValue"), 1);
    EXPECT_EQ(log.posted.count("isOverNulls"), 2);
    EXPECT_EQ(model.hoveredValue(), DistributionChartSelection(DistributionChartBinSelection {{1, 10, 20, 6}, 15}));
    pointer.hover(98);
    EXPECT_TRUE(model.isOverNulls());
    EXPECT_FALSE(model.hoveredValue());
    pointer.endHover();
    EXPECT_FALSE(model.isOverNulls());
}

struct NullBarCase {
    const char* name;
    double x;
    bool over;
};

class HistogramNullBar : public HistogramPointer, public ::testing::WithParamInterface<NullBarCase> {};

// The plot is 100 points wide: the domain ends at 90, the bar is drawn from
// 95 to 100, and the pointer finds it from 90 to 106.
TEST_P(HistogramNullBar, IsFoundOnAStripWiderThanTheBar)
{
    model.setGuidelines({});
    EXPECT_EQ(pointer.isOverNullBar(GetParam().x), GetParam().over);
    pointer.hover(GetParam().x);
    EXPECT_EQ(model.isOverNulls(), GetParam().over);
    // For a position off the strip this demands just that the answer is not nulls; which other
    // answer comes back is left open.
    EXPECT_EQ(pointer.rightClick(GetParam().x) == BinnedChartRightClick::nulls, GetParam().over);
}

// The strip leaves out its left end and includes its right one: 90 misses and 90.5 hits, 106 hits
// and 106.5 misses.
INSTANTIATE_TEST_SUITE_P(Cases, HistogramNullBar,
    ::testing::Values(NullBarCase {"theLastBinBeforeTheDomainsEnd", 89.5, false}, NullBarCase {"theDomainsEnd", 90, false},
        NullBarCase {"justPastTheDomain", 90.5, true}, NullBarCase {"theBarItself", 97, true},
        NullBarCase {"thePlotsEnd", 100, true}, NullBarCase {"justPastThePlot", 106, true},
        NullBarCase {"overTheCountLabels", 106.5, false}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(HistogramPointer, TheNullBarIsNotFoundWhileNullsAreHiddenOrThereAreNone)
{
    model.setShowNulls(false);
    EXPECT_FALSE(pointer.isOverNullBar(97));
    // Shows nulls again, so that the count of zero is the sole reason for the second miss.
    model.setShowNulls(true);
    model.update(test::chartData(test::binnedColumn({{0, 0, 10, 4}, {1, 10, 20, 6}}, 0)), {});
    EXPECT_FALSE(pointer.isOverNullBar(97));
}

TEST_F(HistogramPointer, AGapOrBeyondTheLastBinHoversAnEmptyBin)
{
    // Without nulls the 100 points cover 0 to 30, so 50 is the value 15, 90 is 27 and 110 is 33.
    // An empty bin is numbered by its distance from the first one in bin widths: 30 / 10 gives 3.
    // The gap's bin thus gets index 1, which the stored bin 20–30 also has, so an index alone does
    // not identify a bin.
    model.update(test::chartData(test::binnedColumn({{0, 0, 10, 4}, {1, 20, 30, 6}}, 0, 0, 30)), {});
    EXPECT_EQ(pointer.bin(50), (BinnedDistributionPoint {1, 10, 20, 0}));
    EXPECT_EQ(pointer.bin(90), (BinnedDistributionPoint {1, 20, 30, 6}));
    EXPECT_EQ(pointer.bin(110), (BinnedDistributionPoint {3, 30, 40, 0}));
    EXPECT_FALSE(pointer.bin(-40)) << "left of the first bin";
}

TEST_F(HistogramPointer, AClickWithoutExtentLeavesNoRange)
{
    model.setGuidelines({});
    // A drag of no width already counts as dragging; it is the commit that discards it.
    pointer.dragRange(20, 20);
    EXPECT_TRUE(pointer.isRangeDragging());
    pointer.commitRange();
    EXPECT_FALSE(pointer.isRangeDragging());
    EXPECT_FALSE(model.rangeStartValue() || model.rangeEndValue());

    // The positions stand for 4 and 14, and the committed range grows outwards to the edges of the
    // bins they fall in, 0 and 20.
    pointer.dragRange(20, 70);
    pointer.commitRange();
    ASSERT_TRUE(model.rangeBounds());
    EXPECT_EQ(model.rangeBounds()->lowerValue, 0);
    EXPECT_EQ(model.rangeBounds()->upperValue, 20);
}

TEST_F(HistogramPointer, RightClicksPickTheirMenu)
{
    model.setGuidelines({{G::q3, true}});
    pointer.dragRange(20, 90);
    pointer.commitRange();

    // This click has to come first, while no target has been set; after the click on the line the
    // target would hold Q3. The position 30 is far from Q3 at 60, so no line competes with the
    // range.
    EXPECT_EQ(pointer.rightClick(30), BinnedChartRightClick::range);
    EXPECT_FALSE(model.menuTarget()) << "the range menu leaves the target alone";

    EXPECT_EQ(pointer.rightClick(62), BinnedChartRightClick::selection) << "a line inside the range wins";
    EXPECT_EQ(model.menuTarget(), DistributionChartMenuTarget(DistributionChartSelection(DistributionChartGuidelineSelection {G::q3})));

    EXPECT_EQ(pointer.rightClick(98), BinnedChartRightClick::nulls);
    EXPECT_EQ(model.menuTarget(), DistributionChartMenuTarget(DistributionChartNullsTarget {}));

    // A click that hits nothing also clears the target left by the click before it.
    EXPECT_EQ(pointer.rightClick(-60), BinnedChartRightClick::nothing);
    EXPECT_FALSE(model.menuTarget());
}

} // namespace
} // namespace vorn
