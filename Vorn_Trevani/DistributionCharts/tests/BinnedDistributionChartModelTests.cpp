/*
 * Checks the histogram model: its starting state, which assignments it announces, and the values
 * it derives from bins and chart size. Tests feed the model through update() and then read results
 * back, while a ChangeLog records the posted changes picked by its filter. Parameterised fixtures
 * extend the same base to run tables of named cases for domains, bin lookup and range bounds.
 */
#include "ChartModelTestSupport.h"

#include "VornTrevani/DistributionCharts/BinnedDistributionChartModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vorn {
namespace {

using C = DistributionChartChange;

using test::binnedColumn;
using test::chartData;

// Each bin is its index, start, end and count. Many expectations below rest on the width of 10,
// the last end at 20 and the highest count of 7.
const std::vector<BinnedDistributionPoint> twoBins = {{0, 0, 10, 4}, {1, 10, 20, 7}};

class BinnedModel : public ::testing::Test {
protected:
    BinnedDistributionChartModel model {CastableType::Double()};
};

TEST_F(BinnedModel, StartsWithTheMeanLineNullsShownAndNoSelection)
{
    EXPECT_EQ(model.guidelines(), (std::map<DistributionChartGuidelineType, bool> {{DistributionChartGuidelineType::mean, true}}));
    EXPECT_TRUE(model.showNulls());
    EXPECT_TRUE(model.isSticky());
    EXPECT_FALSE(model.hoveredValue() || model.rangeStartValue() || model.rangeEndValue() || model.menuTarget());
    EXPECT_TRUE(model.percentiles().empty());
    EXPECT_TRUE(model.overlayCurves().empty());
    // The size starts at one point and not zero. The geometry test below relies on this when it
    // writes the same size and expects silence.
    EXPECT_EQ(model.chartSize().width, 1);
    EXPECT_EQ(model.chartSize().height, 1);
    EXPECT_FALSE(model.isGuidelineShown(DistributionChartGuidelineType::median));
}

TEST_F(BinnedModel, WithoutDataEveryDerivedValueIsDefined)
{
    EXPECT_EQ(model.domainX(), (ClosedRange<double> {0, 1}));
    EXPECT_EQ(model.countDomainUpperBound(), 0);
    EXPECT_FALSE(model.nullsBarDomain());
    EXPECT_FALSE(model.binIndex(3));
    // Both ends are set, yet guidelines have no value to refer to without data, so there are still
    // no bounds.
    model.setRangeStartValue(DistributionChartGuidelineSelection {DistributionChartGuidelineType::max});
    model.setRangeEndValue(DistributionChartGuidelineSelection {DistributionChartGuidelineType::min});
    EXPECT_FALSE(model.rangeBounds());
}

TEST_F(BinnedModel, UpdateTakesOnlyHistogramDataAndAnnouncesEitherWay)
{
    test::ChangeLog log(model, C::data);
    int willChange = 0;
    QObject::connect(&model, &DistributionChartModel::objectWillChange, [&] { ++willChange; });

    model.update(chartData(binnedColumn(twoBins)), {});
    ASSERT_TRUE(model.data());
    // String data is a chart kind this model does not take, and it must clear the histogram rather
    // than leave the old one showing.
    auto other = std::make_shared<const DistributionChartData>(std::make_shared<const StringDistributionChartData>());
    model.update(other, {});
    EXPECT_FALSE(model.data());
    model.update(chartData(binnedColumn(twoBins)), {});
    model.clearData();
    EXPECT_FALSE(model.data());
    // Two histogram updates, the refused one and clearData() make four. Each also gives exactly
    // one objectWillChange, so an extra emission would fail the test.
    EXPECT_EQ(log.posted.size(), 4);
    EXPECT_EQ(willChange, 4);
}

TEST_F(BinnedModel, PostsOnEveryAssignmentAndOnlyFromItself)
{
    BinnedDistributionChartModel other(CastableType::Double());
    test::ChangeLog log(model, C::hoveredValue | C::range);
    const DistributionChartSelection mean = DistributionChartGuidelineSelection {DistributionChartGuidelineType::mean};
    // Assigning an equal value again still posts, while the same assignment on the other model
    // must not reach this log.
    model.setHoveredValue(mean);
    model.setHoveredValue(mean);
    other.setHoveredValue(mean);
    // Clears start and end separately, hence two range posts although neither was set.
    model.clearRange();
    EXPECT_EQ(log.posted,
        (QStringList {"hoveredValue", "hoveredValue",
            "range", "range"}));
}

TEST_F(BinnedModel, GeometryAnnouncesOnlyAChangeAndStickinessEveryAssignment)
{
    test::ChangeLog log(model, ~DistributionChartChanges());
    // These equal the starting origin and size, so nothing may be posted.
    model.setChartOrigin({0, 0});
    model.setChartSize({1, 1});
    EXPECT_TRUE(log.posted.empty()) << "the layout wrote what was there";
    model.setChartOrigin({10, 0});
    model.setChartSize({200, 50});
    model.setChartSize({200, 50});
    // Sticky starts as true, so the first call changes it and the second does not, yet both post.
    // The repeated chart size above posts once.
    model.setIsSticky(false);
    model.setIsSticky(false);
    EXPECT_EQ(log.posted, (QStringList {"geometry", "geometry", "sticky", "sticky"}));
    EXPECT_EQ(model.chartOrigin().x, 10);
    EXPECT_EQ(model.chartSize().width, 200);
    EXPECT_FALSE(model.isSticky());
}

TEST_F(BinnedModel, DomainOverridesPostOnlyWhenTheyChange)
{
    test::ChangeLog log(model, C::domainOverrides);
    model.setDomainOverrides(std::nullopt, std::nullopt);
    EXPECT_TRUE(log.posted.empty());
    // The first of the two equal calls changes the count override and posts, and the second is
    // silent.
    model.setDomainOverrides(std::nullopt, ClosedRange<int64_t> {0, 50});
    model.setDomainOverrides(std::nullopt, ClosedRange<int64_t> {0, 50});
    EXPECT_EQ(log.posted.size(), 1);
    model.update(chartData(binnedColumn(twoBins)), {});
    // The override wins over the counts in the data, which alone would end the axis at 7.
    EXPECT_EQ(model.domainY(), (ClosedRange<int64_t> {0, 50}));
    // Only the horizontal override differs from the last call, and that is enough for one more
    // post.
    model.setDomainOverrides(ClosedRange<double> {-5, 5}, ClosedRange<int64_t> {0, 50});
    EXPECT_EQ(model.domainX(), (ClosedRange<double> {-5, 5}));
    EXPECT_EQ(log.posted.size(), 2);
}

// The minimum and maximum are given apart from the bins, so a case can make them disagree.
struct DomainCase {
    const char* name;
    std::vector<BinnedDistributionPoint> bins;
    double minValue;
    double maxValue;
    ClosedRange<double> expected;
};

class BinnedDomain : public BinnedModel, public ::testing::WithParamInterface<DomainCase> {};

TEST_P(BinnedDomain, RunsFromTheMinimumToTheLastBinsEnd)
{
    const DomainCase& c = GetParam();
    model.update(chartData(binnedColumn(c.bins, 0, c.minValue, c.maxValue)), {});
    EXPECT_EQ(model.domainX(), c.expected);
}

const double nan = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();

// With bins, the domain ends at the last bin's end, so a maximum of 19 still gives 20, and without
// bins the maximum is used. A minimum of 25 against an end of 20 would run backwards, so it gives
// 0 to 1, as do ends that are not finite numbers.
INSTANTIATE_TEST_SUITE_P(Cases, BinnedDomain,
    ::testing::Values(DomainCase {"lastBinsEnd", twoBins, 0, 19, {0, 20}},
        DomainCase {"maximumWithoutBins", {}, 3, 9, {3, 9}},
        DomainCase {"minimumPastTheLastBinFallsBack", twoBins, 25, 30, {0, 1}},
        DomainCase {"notANumberFallsBack", {}, nan, 9, {0, 1}},
        DomainCase {"infiniteEndFallsBack", {{0, 0, inf, 1}}, 0, inf, {0, 1}}),
    [](const auto& row) { return std::string(row.param.name); });

struct BinIndexCase {
    const char* name;
    double x;
    std::optional<int64_t> expected;
};

class BinnedBinIndex : public BinnedModel, public ::testing::WithParamInterface<BinIndexCase> {};

TEST_P(BinnedBinIndex, TruncatesTowardZeroFromTheMinimum)
{
    model.update(chartData(binnedColumn(twoBins)), {});
    EXPECT_EQ(model.binIndex(GetParam().x), GetParam().expected);
}

// The index is the distance from the minimum divided by the bin width, cut toward zero. So -5
// gives -0.5 and bin 0, -10 gives -1 and no bin, and 25 gives 2 although the bins stop at 1, which
// leaves the upper bound to the caller. 1e300 must be refused before conversion, as it fits no
// 64-bit integer.
INSTANTIATE_TEST_SUITE_P(Cases, BinnedBinIndex,
    ::testing::Values(BinIndexCase {"secondBin", 15, 1}, BinIndexCase {"justLeftTruncatesToTheFirst", -5, 0},
        BinIndexCase {"aWholeBinLeftIsNone", -10, std::nullopt}, BinIndexCase {"pastTheLastIsNotBounded", 25, 2},
        BinIndexCase {"notANumber", nan, std::nullopt}, BinIndexCase {"tooLargeForAnIndex", 1e300, std::nullopt}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(BinnedModel, NoBinWidthMeansNoBin)
{
    // A bin from 5 to 5 has zero width, and the lookup would otherwise divide by it.
    model.update(chartData(binnedColumn({{0, 5, 5, 3}})), {});
    EXPECT_FALSE(model.binIndex(5));
}

TEST_F(BinnedModel, CountAxisCoversTheShownNullBar)
{
    // The first bin has no count and must be skipped. The 9 nulls are taller than the highest bin
    // of 7 while shown, so hiding them brings the axis down to 7.
    model.update(chartData(binnedColumn({{0, 0, 10, std::nullopt}, {1, 10, 20, 7}}, 9)), {});
    EXPECT_EQ(model.countDomainUpperBound(), 9);
    model.setShowNulls(false);
    EXPECT_EQ(model.countDomainUpperBound(), 7);
    EXPECT_EQ(model.domainY(), (ClosedRange<int64_t> {0, 7}));
}

TEST_F(BinnedModel, NullBarSitsFivePointsRightOfTheDomain)
{
    model.update(chartData(binnedColumn({{0, 0, 50, 1}, {1, 50, 100, 1}}, 3)), {});
    // With 10 points kept for the bar, 100 remain for a domain of 100, so one point is one unit.
    // The bar starts 5 past the end at 100 and is 5 wide.
    model.setChartSize({110, 50});
    EXPECT_EQ(model.nullsBarDomain(), (ClosedRange<double> {105, 110}));
    // A width of 10 is used up by the bar's room and leaves no plot to measure against.
    model.setChartSize({10, 50});
    EXPECT_FALSE(model.nullsBarDomain());
    model.setChartSize({110, 50});
    model.setShowNulls(false);
    EXPECT_FALSE(model.nullsBarDomain());
}

TEST_F(BinnedModel, CountValueMapsTheTopEdgeToTheAxisTop)
{
    model.update(chartData(binnedColumn(twoBins)), {});
    model.setChartOrigin({0, 10});
    model.setChartSize({100, 40});
    EXPECT_EQ(model.countValue(std::nullopt), std::nullopt);
    // Pixels grow downward from the origin at 10 over a height of 40. The top edge at 10 gives the
    // full count of 7, the bottom at 50 gives 0, and 30 is halfway at 3.5.
    EXPECT_DOUBLE_EQ(*model.countValue(10), 7);
    EXPECT_DOUBLE_EQ(*model.countValue(50), 0);
    EXPECT_DOUBLE_EQ(*model.countValue(30), 3.5);
}

struct RangeCase {
    const char* name;
    DistributionChartSelection start;
    DistributionChartSelection end;
    double lower;
    QString lowerLabel;
    double upper;
    QString upperLabel;
};

class BinnedRange : public BinnedModel, public ::testing::WithParamInterface<RangeCase> {};

// The start may lie right of the end, and the bounds must still come out in rising order with each
// label staying with its own value.
TEST_P(BinnedRange, OrdersItsEndsAndLabelsThem)
{
    const RangeCase& c = GetParam();
    model.update(chartData(binnedColumn(twoBins)), {});
    model.setRangeStartValue(c.start);
    model.setRangeEndValue(c.end);
    const auto bounds = model.rangeBounds();
    ASSERT_TRUE(bounds);
    EXPECT_EQ(bounds->lowerValue, c.lower);
    EXPECT_EQ(bounds->lowerLabel, c.lowerLabel);
    EXPECT_EQ(bounds->upperValue, c.upper);
    EXPECT_EQ(bounds->upperLabel, c.upperLabel);
}

// The trailing 5 and 15 are positions inside the bins. The expected bounds are bin edges, so these
// numbers must not show up in the results.
const DistributionChartSelection firstBin = DistributionChartBinSelection {{0, 0, 10, 4}, 5};
const DistributionChartSelection secondBin = DistributionChartBinSelection {{1, 10, 20, 7}, 15};

// A bin gives its left edge when it is the lower end and its right edge when it is the upper one,
// so the second bin alone runs from 10 to 20. Guidelines and percentiles give their own value, and
// their name replaces the number in the label.
INSTANTIATE_TEST_SUITE_P(Cases, BinnedRange,
    ::testing::Values(RangeCase {"maxGuidelineToABin", DistributionChartGuidelineSelection {DistributionChartGuidelineType::max},
                          firstBin, 0, "0", 20, "Max"},
        RangeCase {"binsDraggedLeftward", secondBin, firstBin, 0, "0", 20, "20"},
        RangeCase {"oneBinRunsEdgeToEdge", secondBin, secondBin, 10, "10", 20, "20"},
        RangeCase {"percentileLabelKeepsItsFraction", DistributionChartPercentileSelection {25, 4.5}, secondBin, 4.5,
            "P25.0", 20, "20"}),
    [](const auto& row) { return std::string(row.param.name); });

// Whole percentiles are padded to two digits and fractional ones get two decimals. This differs
// from the range label above, where 25 reads P25.0.
TEST(PercentilOptionLabel, PadsToTwoDigitsAndKeepsFractions)
{
    for (const auto& [index, label] : std::vector<std::pair<double, QString>> {
             {50, "P50"}, {5, "P05"}, {99, "P99"}, {12.5, "P12.50"}, {2.5, "P2.50"}, {99.9, "P99.90"}}) {
        PercentilOption option(index, true, std::nullopt);
        EXPECT_EQ(option.label(), label) << index;
    }
    PercentilOption known(25, true, 3.5);
    EXPECT_EQ(known.value(), 3.5);
    // Equal contents still get separate ids, so an id identifies one option and not its
    // percentile.
    EXPECT_FALSE(known.id() == PercentilOption(25, true, 3.5).id());
}

TEST(GuidelineTypes, ReadOnlyTheirOwnRawValues)
{
    for (DistributionChartGuidelineType type : allDistributionChartGuidelineTypes)
        EXPECT_EQ(distributionChartGuidelineTypeFromRawValue(rawValue(type)), type);
    // Raw values are matched exactly, case included. The enumerator's own name is not accepted for
    // a guideline, while the info type does use the lower-case iqr.
    EXPECT_FALSE(distributionChartGuidelineTypeFromRawValue("mean"));
    EXPECT_EQ(rawValue(DistributionChartGuidelineType::stddevLeft), "Std Dev L");
    EXPECT_EQ(distributionChartInfoFromRawValue("iqr"), DistributionChartInfo::iqr);
    EXPECT_FALSE(distributionChartInfoFromRawValue("IQR"));
}

} // namespace
} // namespace vorn
