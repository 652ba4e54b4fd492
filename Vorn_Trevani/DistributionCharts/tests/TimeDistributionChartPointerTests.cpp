/*
 * Drives the pointer object with plain horizontal positions and checks what it writes into the
 * time chart model: the hovered bucket, the null flag, the selected range and the menu target.
 * Positions turn into bucket indexes through the model's own date scale, so loading data and
 * setting the chart size must come first.
 */
#include "ChartModelTestSupport.h"

#include "VornTrevani/DistributionCharts/TimeDistributionChartPointer.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

using C = DistributionChartChange;


// Days 10, 20 and 30 and a null bucket over a 100-point plot whose last 10
// points are the null bar's room: day 10 at 0, day 20 at 45, day 30 at 90,
// the bar drawn on (95, 100]; the null strip is (90, 106].
class TimePointer : public ::testing::Test {
protected:
    TimePointer()
    {
        model.update(std::make_shared<const DistributionChartData>(test::timeColumn({10, 20, 30, std::nullopt}, {1, 2, 3, 4})), {});
        model.setChartSize({100, 40});
    }
    TimeDistributionChartModel model {CastableType::Date(), [] { return Date {0}; }};
    // Declared after the model because members are built in declaration order and the pointer is
    // constructed from the model.
    TimeDistributionChartPointer pointer {model};
};

TEST_F(TimePointer, TheNearestBucketTiesKeepingTheFirst)
{
    EXPECT_EQ(pointer.bucketIndex(20), 0);
    EXPECT_EQ(pointer.bucketIndex(22.5), 0) << "halfway between days 10 and 20";
    EXPECT_EQ(pointer.bucketIndex(23), 1);
    // A position far past the plot still gives the last bucket.
    EXPECT_EQ(pointer.bucketIndex(500), 2);
    model.clearData();
    EXPECT_FALSE(pointer.bucketIndex(20));
}

TEST_F(TimePointer, HoverAnnouncesANewBucketOnceAndTheNullStripAlways)
{
    test::ChangeLog log(model, C::hoveredValue | C::isOverNulls);
    // Both positions are nearest to day 20 at 45, since the border with day 30 is at 67.5. The
    // bucket is therefore posted once, while the null flag is posted on both calls.
    pointer.hover(48);
    pointer.hover(52);
    EXPECT_EQ(model.hoveredValue(), DistributionChartTimeSelection {1});
    EXPECT_EQ(log.posted.count("hoveredValue"), 1);
    EXPECT_EQ(log.posted.count("isOverNulls"), 2);
    // Entering the strip also clears the hovered bucket, so a date and the nulls are not hovered
    // together.
    pointer.hover(97);
    EXPECT_TRUE(model.isOverNulls());
    EXPECT_FALSE(model.hoveredValue());
    pointer.endHover();
    EXPECT_FALSE(model.isOverNulls());
}

// The strip covers the bar's room past the last date and a little past the
// plot; the last date and what lies before it are buckets.
TEST_F(TimePointer, TheNullStripIsTheBarsRoomAndALittlePastThePlot)
{
    // The cases sit on both sides of each limit: 90 is day 30 itself and still a bucket, and 106
    // is the last position that counts.
    const std::vector<std::pair<double, bool>> cases {
        {89, false}, {90, false}, {90.5, true}, {97.5, true}, {100, true}, {106, true}, {106.5, false}};
    for (const auto& [x, over] : cases)
        EXPECT_EQ(pointer.isOverNullBar(x), over) << x;
    const auto bar = model.nullsBarDomain();
    ASSERT_TRUE(bar);
    EXPECT_NEAR(*model.xPosition(bar->first), 95, 1e-9) << "the bar is drawn on the strip";
    EXPECT_NEAR(*model.xPosition(bar->second), 100, 1e-9);
    model.setShowNulls(false);
    EXPECT_FALSE(pointer.isOverNullBar(97.5)) << "hidden nulls";
    EXPECT_EQ(pointer.bucketIndex(100), 2) << "the plot is the dates' again";
    EXPECT_NEAR(*model.xPosition(Date {30 * 86400}), 100, 1e-9);
}

TEST_F(TimePointer, ADragWithinOneBucketLeavesNoRange)
{
    // Positions 2 and 8 are both nearest to bucket 0, so the commit leaves neither end set.
    pointer.dragRange(2, 8);
    EXPECT_TRUE(pointer.isRangeDragging());
    pointer.hover(50);
    EXPECT_FALSE(model.hoveredValue()) << "no hover while dragging";
    pointer.commitRange();
    EXPECT_FALSE(model.rangeStartValue() || model.rangeEndValue());
    // Position 60 is 15 points from day 20 and 30 from day 30, so the drag ends on bucket 1.
    pointer.dragRange(2, 60);
    pointer.commitRange();
    EXPECT_EQ(model.rangeStartValue(), DistributionChartTimeSelection {0});
    EXPECT_EQ(model.rangeEndValue(), DistributionChartTimeSelection {1});
}

TEST_F(TimePointer, RightClicksOpenTheNullOrTheRangeMenuOnly)
{
    EXPECT_EQ(pointer.rightClick(98), TimeChartRightClick::nulls);
    EXPECT_EQ(model.menuTarget(), DistributionChartTimeMenuTarget(DistributionChartTimeNullsTarget {}));
    EXPECT_EQ(pointer.rightClick(30), TimeChartRightClick::nothing) << "no range yet";
    // The committed range runs from day 10 at 0 to day 20 at 45, so a click at 30 is inside it and
    // one at 80 is not.
    pointer.dragRange(2, 60);
    pointer.commitRange();
    EXPECT_EQ(pointer.rightClick(30), TimeChartRightClick::range);
    EXPECT_EQ(pointer.rightClick(80), TimeChartRightClick::nothing) << "right of the range";
}

} // namespace
} // namespace vorn
