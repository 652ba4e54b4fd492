/*
 * Exercises the time, boolean and string chart models without drawing anything, then the option
 * rows and unit choice built on the time model. Data goes in through update, which also sets the
 * time unit, and the tests read back derived counts, dates and positions. A change log attached to
 * a model records the names of the watched changes in the order they are posted, so several tests
 * check notifications as well as state. The time models take a clock function, which makes their
 * fallback dates predictable.
 */
#include "ChartModelTestSupport.h"
#include "DocumentTestSupport.h"

#include "VornTrevani/DistributionCharts/BooleanDistributionChartModel.h"
#include "VornTrevani/DistributionCharts/StringDistributionChartModel.h"
#include "VornTrevani/DistributionCharts/TimeDistributionChartModel.h"
#include "VornTrevani/DistributionCharts/TimeDistributionChartOptions.h"
#include "VornTrevani/Document/DataFrame.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

using C = DistributionChartChange;

using test::timeColumn;

// A fixed time that none of the bucket dates below equals, so a result equal to it must have come
// from the clock.
const Date clockTime {1000};

class TimeModel : public ::testing::Test {
protected:
    DistributionChartDataPtr timeData(std::vector<std::optional<double>> days, std::vector<std::optional<int64_t>> counts)
    {
        return std::make_shared<const DistributionChartData>(timeColumn(std::move(days), std::move(counts)));
    }

    // The clock is passed in as a function, so the model's fallback date can be compared exactly.
    TimeDistributionChartModel model {CastableType::Date(), [] { return clockTime; }};
};

TEST_F(TimeModel, UpdateSetsTheGranularityBeforeTheData)
{
    // The log must be attached before the update it observes. Posting the unit first means that
    // whoever reacts to the data change can already read the matching unit.
    test::ChangeLog log(model, C::granularity | C::data);
    model.update(timeData({1, 2}, {3, 5}), {TimeBucketGranularity::month});
    EXPECT_EQ(model.granularity(), TimeBucketGranularity::month);
    EXPECT_EQ(log.posted, (QStringList {"granularity", "data"}));
    // Options without a unit mean day. They don't keep the month set by the previous update.
    model.update(timeData({1, 2}, {3, 5}), {});
    EXPECT_EQ(model.granularity(), TimeBucketGranularity::day);
}

TEST_F(TimeModel, UpdateWithoutTimeDataKeepsGranularityAndDerivedFields)
{
    model.update(timeData({1, 2}, {3, 5}), {TimeBucketGranularity::year});
    // Attached after the first update, so the log holds only what the null update posts. Clearing
    // this way drops the data but leaves the year unit and the old maximum of 5 in place, and
    // posts no granularity change.
    test::ChangeLog log(model, C::granularity | C::data);
    model.update(nullptr, {});
    EXPECT_FALSE(model.data());
    EXPECT_EQ(model.granularity(), TimeBucketGranularity::year);
    EXPECT_EQ(model.maxCount(), 5);
    EXPECT_EQ(log.posted, (QStringList {"data"}));
}

// One column of buckets, days and counts paired by position, with the totals expected from it. A
// missing day marks the null bucket, and a missing count adds nothing.
struct TimeDerivedCase {
    const char* name;
    std::vector<std::optional<double>> days;
    std::vector<std::optional<int64_t>> counts;
    int64_t nullsCount;
    int64_t maxCount;
    int64_t sumFreq;
};

// Joins the TimeModel fixture with a parameter, so each case starts with a fresh model.
class TimeDerived : public TimeModel, public ::testing::WithParamInterface<TimeDerivedCase> {};

TEST_P(TimeDerived, CountsTheNullBucketApart)
{
    const TimeDerivedCase& c = GetParam();
    model.update(timeData(c.days, c.counts), {});
    EXPECT_EQ(model.nullsCount(), c.nullsCount);
    EXPECT_EQ(model.maxCount(), c.maxCount);
    EXPECT_EQ(model.sumFreq(), c.sumFreq);
}

// The null bucket counts towards the sum but not the maximum. In the first case the sum is 3 + 5 +
// 2 = 10 while the maximum is 5, and in the third the null bucket's 8 is the largest count, yet
// the maximum is 1. With nulls only, the maximum falls to 0.
INSTANTIATE_TEST_SUITE_P(Cases, TimeDerived,
    ::testing::Values(TimeDerivedCase {"nullBucketOfTwo", {1, 2, std::nullopt}, {3, 5, 2}, 2, 5, 10},
        TimeDerivedCase {"noNullBucket", {1, 2, 3}, {3, 9, 2}, 0, 9, 14},
        TimeDerivedCase {"largestIsTheNullBucket", {std::nullopt, 4}, {8, 1}, 8, 1, 9},
        TimeDerivedCase {"missingCountsAreSkipped", {1, 2}, {std::nullopt, 4}, 0, 4, 4},
        TimeDerivedCase {"onlyNulls", {std::nullopt}, {6}, 6, 0, 6}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(TimeModel, MapsDatesAndPositionsAcrossThePlot)
{
    model.update(timeData({10, 20, std::nullopt}, {1, 1, 4}), {});
    // A left offset of 5 shows that positions include the chart's origin and are not measured from
    // the plot's own edge.
    model.setChartOrigin({5, 0});
    model.setChartSize({100, 40});
    EXPECT_EQ(model.minValue(), Date {10 * 86400.0});
    EXPECT_EQ(model.maxValue(), Date {20 * 86400.0});
    // The dates span the plot less the null bar's 10 points at its end; the
    // bar stands in the last 5 of them.
    EXPECT_EQ(model.plotWidth(), 90);
    // Day 15 is halfway between days 10 and 20, so it lands at 5 + 90 / 2 = 50. The last date sits
    // at 5 + 90 = 95, which the next line maps back.
    EXPECT_DOUBLE_EQ(*model.xPosition(Date {15 * 86400.0}), 50);
    EXPECT_EQ(*model.date(std::optional<double>(95)), Date {20 * 86400.0});
    EXPECT_FALSE(model.xPosition(std::nullopt));
    const auto bar = model.nullsBarDomain();
    ASSERT_TRUE(bar);
    // The bar's ends are dates extrapolated past the maximum on the same scale. Ten days over 90
    // points is 9600 seconds a point, so the bar starts 5 points or 48000 seconds after day 20 and
    // ends 10 points or 96000 seconds after it.
    EXPECT_DOUBLE_EQ(bar->first.timeIntervalSinceReferenceDate, 20 * 86400.0 + 10 * 86400.0 / 90 * 5);
    EXPECT_DOUBLE_EQ(bar->second.timeIntervalSinceReferenceDate, 20 * 86400.0 + 2 * 10 * 86400.0 / 90 * 5);
    EXPECT_DOUBLE_EQ(*model.xPosition(bar->first), 100);
    EXPECT_DOUBLE_EQ(*model.xPosition(bar->second), 105);
    // Hidden nulls keep no room: the dates span the whole plot.
    model.setShowNulls(false);
    EXPECT_FALSE(model.nullsBarDomain());
    // With all 100 points given to the dates, the midpoint moves to 5 + 100 / 2 = 55.
    EXPECT_DOUBLE_EQ(*model.xPosition(Date {15 * 86400.0}), 55);
    EXPECT_EQ(*model.date(std::optional<double>(105)), Date {20 * 86400.0});
}

TEST_F(TimeModel, RangeIsOrderedAndOutsidePositionsReadTheClock)
{
    model.update(timeData({10, 20, std::nullopt}, {1, 1, 4}), {});
    // Selections hold bucket indexes. The start is set to the later bucket on purpose: a single
    // end gives no range, and both ends give the earlier date first.
    model.setRangeStartValue(DistributionChartTimeSelection {1});
    EXPECT_FALSE(model.dateRange());
    model.setRangeEndValue(DistributionChartTimeSelection {0});
    EXPECT_EQ(model.dateRange(), std::pair(Date {10 * 86400.0}, Date {20 * 86400.0}));
    // The int64_t cast picks the overload that takes a bucket index, where an optional double is a
    // horizontal position. Index 2 is the null bucket and 9 is past the end, so neither has a date
    // and both give the clock's.
    EXPECT_EQ(model.date(int64_t(2)), clockTime);
    EXPECT_EQ(model.date(int64_t(9)), clockTime);
}

TEST_F(TimeModel, AColumnWithoutDatesHasNoPositions)
{
    model.update(timeData({std::nullopt}, {3}), {});
    // Both limits fall back to the clock, but that is no real span, so positions and dates can't
    // be converted into each other.
    EXPECT_EQ(model.minValue(), clockTime);
    EXPECT_EQ(model.maxValue(), clockTime);
    EXPECT_FALSE(model.xPosition(clockTime));
    EXPECT_FALSE(model.date(std::optional<double>(3)));
}

TEST(TimeInfo, ReadsOnlyItsRawValues)
{
    EXPECT_EQ(distributionChartTimeInfoFromRawValue("nulls"), DistributionChartTimeInfo::nulls);
    // Case matters: a capitalised name gives no value.
    EXPECT_FALSE(distributionChartTimeInfoFromRawValue("Min"));
}

TEST(BooleanModel, TakesOnlyBooleanDataAndAnnouncesEitherWay)
{
    BooleanDistributionChartModel model("paid");
    EXPECT_EQ(model.columnType(), CastableType::Bool());
    test::ChangeLog log(model, C::data);
    // Data of another kind is taken as no data, yet it is still posted. That is why the log ends
    // with two entries, one for each update.
    model.update(std::make_shared<const DistributionChartData>(std::make_shared<const StringDistributionChartData>()), {});
    EXPECT_FALSE(model.data());
    // Filled while mutable, then handed over as a pointer to const, which is the form the chart
    // data takes.
    auto counts = std::make_shared<BooleanDistributionChartData>();
    counts->trueCount = 3;
    model.update(std::make_shared<const DistributionChartData>(std::shared_ptr<const BooleanDistributionChartData>(counts)), {});
    ASSERT_TRUE(model.data());
    EXPECT_EQ(model.data()->trueCount, 3);
    EXPECT_EQ(log.posted.size(), 2);
}

TEST(BooleanModel, HoveredValuesReadOnlyLowerCaseRawValues)
{
    EXPECT_EQ(booleanHoveredValueFromRawValue("null"), BooleanDistributionChartHoveredValueType::Null);
    EXPECT_EQ(booleanHoveredValueFromRawValue("true"), BooleanDistributionChartHoveredValueType::True);
    EXPECT_FALSE(booleanHoveredValueFromRawValue("NULL"));
}

TEST(StringModel, MenuTargetAnnouncesBeforeAndHoverOnlyAfter)
{
    StringDistributionChartModel model("city");
    EXPECT_EQ(model.columnType(), CastableType::String());
    test::ChangeLog log(model, C::hoveredValue | C::menuTarget | C::data);
    int willChange = 0;
    // Counts only the announcement made through objectWillChange. The menu target raises it, while
    // the hover leaves the count at 1 and shows up in the log alone.
    QObject::connect(&model, &DistributionChartModel::objectWillChange, [&] { ++willChange; });
    model.setMenuTarget(StringDistributionChartHoveredNull {});
    EXPECT_EQ(willChange, 1);
    model.setHoveredValue(StringDistributionChartHoveredValue {0, {"Oslo", 3}});
    EXPECT_EQ(willChange, 1);
    EXPECT_EQ(log.posted, (QStringList {"menuTarget", "hoveredValue"}));
}

TEST(ChartModelProtocol, ShowNullsAnnouncesAndPostsThroughTheBase)
{
    StringDistributionChartModel model("city");
    DistributionChartModel& base = model;
    test::ChangeLog log(model, C::showNulls);
    base.setShowNulls(false);
    // Setting the same value again is not filtered out, so two calls post twice.
    base.setShowNulls(false);
    EXPECT_FALSE(base.showNulls());
    EXPECT_EQ(log.posted.size(), 2);
}

} // namespace
} // namespace vorn

// --- The time histogram's options

namespace vorn {
namespace {

TEST(TimeChartOptions, OfferHourOnlyWhereTheColumnHasATimeOfDay)
{
    // Plain dates offer one unit fewer than the two timestamp types, and the list starts with year
    // for all three.
    const struct {
        CastableType type;
        size_t units;
    } cases[] = {{CastableType::Date(), 4}, {CastableType::Timestamp(), 5}, {CastableType::TimestampTZ(), 5}};
    for (const auto& c : cases) {
        const auto units = timeChartGranularities(c.type);
        EXPECT_EQ(units.size(), c.units) << c.type.description();
        EXPECT_EQ(units.front(), TimeBucketGranularity::year);
    }
    EXPECT_EQ(timeChartGranularityLabel(TimeBucketGranularity::quarter), "Quarter");
}

TEST(TimeChartOptions, InfoRowsShowTheRangeAndNullsAndAUnitIsKeptOnlyWithData)
{
    TimeDistributionChartModel model {CastableType::Date(), [] { return Date {0}; }};
    auto frame = DataFrame::make(nullptr, test::flowFrame("orders"));

    for (const TimeChartOptionRow& row : timeChartOptionRows(model)) {
        EXPECT_EQ(row.text, "-") << row.label.toStdString() << ": no data, a dash";
        EXPECT_FALSE(row.copyText);
    }
    // The return value tells whether the choice was kept on the frame, not whether the model
    // changed: without data it is false although the model now uses month.
    EXPECT_FALSE(chooseTimeChartGranularity(model, *frame, TimeBucketGranularity::month));
    EXPECT_EQ(model.granularity(), TimeBucketGranularity::month) << "the chart takes it at once";
    EXPECT_TRUE(frame->distributionChartsGranularity.empty()) << "nothing kept without data";

    // 2001-01-11 … 2001-01-31 (days since the reference date), one NULL.
    model.update(std::make_shared<const DistributionChartData>(test::timeColumn({10, 20, 30, std::nullopt}, {1, 2, 3, 4})), {});
    const auto rows = timeChartOptionRows(model);
    // Stops the test before the rows are indexed if there aren't three.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].label, "Min Value");
    EXPECT_EQ(rows[0].item, DistributionOptionTimeItem::min);
    EXPECT_EQ(rows[0].text.toStdString(), formatDate(model.granularity(), model.minValue()));
    EXPECT_EQ(rows[1].text.toStdString(), formatDate(model.granularity(), model.maxValue()));
    EXPECT_NE(rows[0].text, rows[1].text);
    ASSERT_TRUE(rows[0].copyText);
    EXPECT_EQ(rows[0].copyText->toStdString(), model.minValue().description()) << "a copy is the unformatted value";
    EXPECT_EQ(rows[2].text, "4");

    EXPECT_TRUE(chooseTimeChartGranularity(model, *frame, TimeBucketGranularity::year));
    // The key "day" is the name of the test column, not the time unit, which is the mapped value
    // year.
    EXPECT_EQ(frame->distributionChartsGranularity.at("day"), TimeBucketGranularity::year) << "kept under the data's column";
}

} // namespace
} // namespace vorn
