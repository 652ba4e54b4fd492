/*
 * Loads small hand-made columns into the chart models, sets what the pointer is over, and checks
 * the header's two lines of text and where they are centred. The fixtures build on one that fixes
 * the number format, then add a model with known counts, so the expected strings can be worked out
 * by hand. A test sets the hover, the range or the null-bar state on its model and then asks a
 * free function for the text, which depends on the model's state at that call. The last test
 * covers the arithmetic that places a label of known width.
 */
#include "ChartModelTestSupport.h"

#include "VornTrevani/DistributionCharts/BinnedDistributionChartModel.h"
#include "VornTrevani/DistributionCharts/BooleanDistributionChartModel.h"
#include "VornTrevani/DistributionCharts/DistributionChartHeaderTexts.h"
#include "VornTrevani/DistributionCharts/StringDistributionChartModel.h"
#include "VornTrevani/DistributionCharts/TimeDistributionChartModel.h"

#include <unicode/locid.h>

#include <gtest/gtest.h>

namespace vorn {
namespace {

using test::binnedColumn;
using test::chartData;

// Counts and numbers read as in the United States, whatever the machine's.
class UnitedStatesNumbers : public ::testing::Test {
protected:
    // ICU's default locale is process-wide. It is set in the base constructor, before a derived
    // fixture builds its model, or "1.2K" and the point in "25.00%" would depend on the machine.
    UnitedStatesNumbers()
    {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(icu::Locale("en_US"), status);
    }
};

// A plain TEST has no fixture, so it sets the locale itself. 1234 / 9995 is about 0.12346, which
// rounds to 12.35%. A total of 0 gives 0.00% rather than a division by zero.
TEST(CountShareText, AbbreviatesTheCountAndRoundsTheShare)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(icu::Locale("en_US"), status);
    EXPECT_EQ(distributionCountShareText(1234, 9995), "1.2K (12.35%)");
    EXPECT_EQ(distributionCountShareText(50, 200), "50 (25.00%)");
    EXPECT_EQ(distributionCountShareText(7, 0), "7 (0.00%)");
}

class BinnedHeader : public UnitedStatesNumbers {
protected:
    // These numbers fix where a value lands: without a null bar the data's 0 to 20 spans 200
    // points from x = 10, so x = 10 + value × 10.
    BinnedHeader()
    {
        model.setChartSize({200, 50});
        model.setChartOrigin({10, 0});
    }
    void loadTwoBins(int64_t nulls = 0)
    {
        model.update(chartData(binnedColumn({{0, 0, 10, 150}, {1, 10, 20, 50}}, nulls)), {});
    }
    BinnedDistributionChartModel model {CastableType::Double()};
};

// The model gets no update here, while a hover and a whole range are set, so the empty text comes
// from the lack of data.
TEST_F(BinnedHeader, WithoutDataShowsNothingWhateverIsHovered)
{
    model.setHoveredValue(DistributionChartBinSelection {{0, 0, 10, 150}, 5});
    model.setRangeStartValue(DistributionChartBinSelection {{0, 0, 10, 150}, 5});
    model.setRangeEndValue(DistributionChartBinSelection {{1, 10, 20, 50}, 15});
    EXPECT_TRUE(binnedChartHeaderText(model).isEmpty());
}

// The share is 50 nulls over the 200 rows that have a value, 25%; over all 250 rows it would read
// 20%. The time, text and boolean headers include nulls in their total.
TEST_F(BinnedHeader, NullBarSharesNullsAgainstTheOtherRows)
{
    loadTwoBins(50);
    model.setIsOverNulls(true);
    const auto text = binnedChartHeaderText(model);
    EXPECT_EQ(text.primary, "Null Values");
    EXPECT_EQ(text.secondary, "50 (25.00%)");
    EXPECT_EQ(text.centerX, 197.5);
}

// The name becomes part of the test's name, so it must be unique in the list and hold only
// letters, digits or underscores.
struct BinnedHoverCase {
    const char* name;
    DistributionChartSelection selection;
    QString primary;
    QString secondary;
    double centerX;
};

class BinnedHover : public BinnedHeader, public ::testing::WithParamInterface<BinnedHoverCase> {};

// centerX is optional and is dereferenced here, so a row fits this test only if its selection has
// a position.
TEST_P(BinnedHover, DescribesTheSelectionAtItsValue)
{
    loadTwoBins();
    model.setHoveredValue(GetParam().selection);
    const auto text = binnedChartHeaderText(model);
    EXPECT_EQ(text.primary, GetParam().primary);
    EXPECT_EQ(text.secondary, GetParam().secondary);
    EXPECT_DOUBLE_EQ(*text.centerX, GetParam().centerX);
}

using G = DistributionChartGuidelineType;
// The bin rows are centred on the bin's middle, 15, which gives 160; the hovered 12 would give
// 130. Lines sit at their own value: mean 8 at 90, and a deviation of 3 to either side gives 5 at
// 60 and 11 at 120. A bin with no count keeps its name and leaves the second line empty.
INSTANTIATE_TEST_SUITE_P(Cases, BinnedHover,
    ::testing::Values(BinnedHoverCase {"bin", DistributionChartBinSelection {{1, 10, 20, 50}, 12}, "10 to 20", "50 (25.00%)", 160},
        BinnedHoverCase {"binWithoutCount", DistributionChartBinSelection {{1, 10, 20, std::nullopt}, 12}, "10 to 20", "", 160},
        BinnedHoverCase {"mean", DistributionChartGuidelineSelection {G::mean}, "Mean: 8", "", 90},
        BinnedHoverCase {"stddevLeft", DistributionChartGuidelineSelection {G::stddevLeft}, "Std Dev: 5", "", 60},
        BinnedHoverCase {"stddevRight", DistributionChartGuidelineSelection {G::stddevRight}, "Std Dev: 11", "", 120},
        BinnedHoverCase {"q3", DistributionChartGuidelineSelection {G::q3}, "Q3: 12", "", 130},
        BinnedHoverCase {"percentile", DistributionChartPercentileSelection {25, 4.5}, "P25.0: 4.5", "", 55}),
    [](const auto& row) { return std::string(row.param.name); });

// A start with no end is described like a single selection, and it hides the hover on the other
// bin.
TEST_F(BinnedHeader, RangeStartWinsOverTheHoveredValue)
{
    loadTwoBins();
    model.setHoveredValue(DistributionChartBinSelection {{1, 10, 20, 50}, 12});
    model.setRangeStartValue(DistributionChartBinSelection {{0, 0, 10, 150}, 3});
    EXPECT_EQ(binnedChartHeaderText(model).primary, "0 to 10");
}

// The drag runs leftward, from 15 back to 5, yet the text reads from the low edge. The range
// widens to the outer edges of its bins, 0 and 20, so the counts add up to 200 and the centre is
// 10 + 10 × 10 = 110.
TEST_F(BinnedHeader, RangeCountsItsBinsBetweenItsEdges)
{
    loadTwoBins();
    model.setRangeStartValue(DistributionChartBinSelection {{1, 10, 20, 50}, 15});
    model.setRangeEndValue(DistributionChartBinSelection {{0, 0, 10, 150}, 5});
    auto text = binnedChartHeaderText(model);
    EXPECT_EQ(text.primary, "0         20");
    EXPECT_EQ(text.secondary, "200 (100.00%)");
    EXPECT_DOUBLE_EQ(*text.centerX, 110);

    // One bin: its right edge indexes the next bin, so only it counts.
    model.setRangeEndValue(DistributionChartBinSelection {{1, 10, 20, 50}, 15});
    text = binnedChartHeaderText(model);
    EXPECT_EQ(text.primary, "10         20");
    EXPECT_EQ(text.secondary, "50 (25.00%)");
}

// 12 and 13 both fall in the bin from 10 to 20, so the low and high index are the same. That bin
// still counts, 50 of 200, instead of the range coming out empty.
TEST_F(BinnedHeader, ARangeWhoseHighIndexIsNotAboveItsLowCountsTheLowBin)
{
    loadTwoBins();
    model.setRangeStartValue(DistributionChartPercentileSelection {10, 12});
    model.setRangeEndValue(DistributionChartPercentileSelection {11, 13});
    EXPECT_EQ(binnedChartHeaderText(model).secondary, "50 (25.00%)");
}

TEST_F(BinnedHeader, BooleanHistogramsNameTheirBins)
{
    BinnedDistributionChartModel flags(CastableType::Bool());
    flags.update(chartData(binnedColumn({{0, 0, 1, 3}, {1, 1, 2, 4}})), {});
    flags.setHoveredValue(DistributionChartBinSelection {{0, 0, 1, 3}, 0.5});
    EXPECT_EQ(binnedChartHeaderText(flags).primary, "FALSE");
    flags.setHoveredValue(DistributionChartBinSelection {{1, 1, 2, 4}, 1.5});
    EXPECT_EQ(binnedChartHeaderText(flags).primary, "TRUE");
}

class TimeHeader : public UnitedStatesNumbers {
protected:
    // There are 20 rows, 10 of them null, and shares are taken over all 20. Indices 0 to 2 are
    // days 10, 20 and 30; index 3 is the bucket without a date.
    TimeHeader()
    {
        model.update(std::make_shared<const DistributionChartData>(test::timeColumn({10, 20, 30, std::nullopt}, {2, 3, 5, 10})),
            {TimeBucketGranularity::month});
        model.setChartSize({100, 40});
    }
    // Shows the granularity and the day number it was given, so a test sees which date was chosen
    // without relying on a date format.
    static QString label(TimeBucketGranularity granularity, const Date& date)
    {
        return QStringLiteral("%1@%2").arg(QString::fromUtf8(rawValue(granularity))).arg(date.timeIntervalSinceReferenceDate / 86400);
    }
    DistributionChartHeaderText text() const { return timeChartHeaderText(model, &TimeHeader::label); }
    TimeDistributionChartModel model {CastableType::Date(), [] { return Date {0}; }};
};

// Both end buckets count: 2 + 3 + 5 = 10 of 20 rows.
TEST_F(TimeHeader, RangeDraggedLeftwardReadsEarlierFirstAndCountsBothEnds)
{
    model.setRangeStartValue(DistributionChartTimeSelection {2});
    model.setRangeEndValue(DistributionChartTimeSelection {0});
    const auto t = text();
    EXPECT_EQ(t.primary, "Month@10         Month@30");
    EXPECT_EQ(t.secondary, "10 (50.00%)");
    // Day 20, halfway across the 90 points the dates span beside the null bar.
    EXPECT_DOUBLE_EQ(*t.centerX, 45);
}

// The hover stays set when the start is added, so the change from day 10 to day 20 shows which one
// wins.
TEST_F(TimeHeader, DescribesTheRangeStartBeforeTheHoveredBucket)
{
    model.setHoveredValue(DistributionChartTimeSelection {0});
    EXPECT_EQ(text().primary, "Month@10");
    EXPECT_EQ(text().secondary, "2 (10.00%)");
    model.setRangeStartValue(DistributionChartTimeSelection {1});
    EXPECT_EQ(text().primary, "Month@20");
    EXPECT_DOUBLE_EQ(*text().centerX, 45);
}

TEST_F(TimeHeader, NullBarAndTheNullBucket)
{
    model.setIsOverNulls(true);
    EXPECT_EQ(text().primary, "Null Values");
    EXPECT_EQ(text().secondary, "10 (50.00%)");
    EXPECT_EQ(text().centerX, 110);
    model.setIsOverNulls(false);
    model.setHoveredValue(DistributionChartTimeSelection {3});
    // The null bucket has no date: a position at the clock's "now" and no label.
    EXPECT_EQ(text().primary, "");
}

class StringHeader : public UnitedStatesNumbers {
protected:
    // 30 + 10 + 60 nulls make 100 rows, so counts and percentages agree. The values are 15 and 16
    // characters long, one on either side of where shortening begins.
    StringHeader()
    {
        auto data = std::make_shared<StringDistributionChartData>();
        data->values = {{"abcdefghijklmno", 30}, {"abcdefghijklmnop", 10}};
        data->nullsCount = 60;
        model.update(std::make_shared<const DistributionChartData>(std::shared_ptr<const StringDistributionChartData>(data)), {});
    }
    StringDistributionChartModel model {"city"};
};

// A value of 16 characters keeps its first 15 and gains an ellipsis. The centre is the hovered
// pixel, so there is none until one is set. This header writes "Null values" with a small v,
// unlike the others.
TEST_F(StringHeader, ShortensValuesFromSixteenCharacters)
{
    EXPECT_TRUE(stringChartHeaderText(model).isEmpty());
    model.setHoveredValue(StringDistributionChartHoveredValue {0, {"abcdefghijklmno", 30}});
    EXPECT_EQ(stringChartHeaderText(model).primary, "abcdefghijklmno");
    EXPECT_EQ(stringChartHeaderText(model).secondary, "30 (30.00%)");
    EXPECT_FALSE(stringChartHeaderText(model).centerX);
    model.setHoveredPixelX(40);
    model.setHoveredValue(StringDistributionChartHoveredValue {1, {"abcdefghijklmnop", 10}});
    EXPECT_EQ(stringChartHeaderText(model).primary, "abcdefghijklmno…");
    EXPECT_EQ(stringChartHeaderText(model).centerX, 40);
    model.setHoveredValue(StringDistributionChartHoveredNull {});
    EXPECT_EQ(stringChartHeaderText(model).primary, "Null values");
    EXPECT_EQ(stringChartHeaderText(model).secondary, "60 (60.00%)");
}

struct BooleanHeaderCase {
    const char* name;
    int64_t trueCount;
    int64_t falseCount;
    int64_t nullsCount;
    BooleanDistributionChartHoveredValueType hovered;
    QString primary;
    QString secondary;
};

class BooleanHeader : public UnitedStatesNumbers, public ::testing::WithParamInterface<BooleanHeaderCase> {};

// The hover is set before the data and survives the update, so the same hover gives an empty text
// first and a full one afterwards.
TEST_P(BooleanHeader, NamesTheBarWithItsShareOfAllRows)
{
    const BooleanHeaderCase& c = GetParam();
    BooleanDistributionChartModel model("paid");
    auto data = std::make_shared<BooleanDistributionChartData>();
    data->trueCount = c.trueCount;
    data->falseCount = c.falseCount;
    data->nullsCount = c.nullsCount;
    model.setHoveredValue(c.hovered);
    EXPECT_TRUE(booleanChartHeaderText(model).isEmpty()) << "no data yet";
    model.update(std::make_shared<const DistributionChartData>(std::shared_ptr<const BooleanDistributionChartData>(data)), {});
    const auto text = booleanChartHeaderText(model);
    EXPECT_EQ(text.primary, c.primary);
    EXPECT_EQ(text.secondary, c.secondary);
    model.setHoveredValue(std::nullopt);
    EXPECT_TRUE(booleanChartHeaderText(model).isEmpty());
}

using BV = BooleanDistributionChartHoveredValueType;
// The total is all three counts: 4 nulls of 3 + 1 + 4 rows is 50%. With every count at 0 the share
// must read 0.00%.
INSTANTIATE_TEST_SUITE_P(Cases, BooleanHeader,
    ::testing::Values(BooleanHeaderCase {"trueBar", 3, 1, 0, BV::True, "True", "3 (75.00%)"},
        BooleanHeaderCase {"nullBar", 3, 1, 4, BV::Null, "Null Values", "4 (50.00%)"},
        BooleanHeaderCase {"allZero", 0, 0, 0, BV::False, "False", "0 (0.00%)"},
        BooleanHeaderCase {"millions", 1234567, 0, 0, BV::True, "True", "1.2M (100.00%)"}),
    [](const auto& row) { return std::string(row.param.name); });

// The arguments are centre, label width and room. The start is centre − width / 2, raised to 0,
// then limited to room − width: 95 − 10 = 85 becomes 80. For a width of 120 in 100 that limit is
// −20, which centredLabelX returns and clampedLabelX raises to 0.
TEST(HeaderLabelPlacement, TimeAndHistogramMayStartLeftOfZeroTextNever)
{
    EXPECT_EQ(centredLabelX(50, 20, 100), 40);
    EXPECT_EQ(centredLabelX(5, 20, 100), 0);
    EXPECT_EQ(centredLabelX(95, 20, 100), 80);
    // Wider than the room: centred right of 0, then pulled left past it.
    EXPECT_EQ(centredLabelX(60, 120, 100), -20);
    EXPECT_EQ(clampedLabelX(60, 120, 100), 0);
    EXPECT_EQ(clampedLabelX(95, 20, 100), 80);
}

} // namespace
} // namespace vorn
