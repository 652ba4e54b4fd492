// Which items a user places by hand, and where a new frame goes beside
// another on the canvas.

#include "VornTrevani/ChartPanels/ItemPlacement.h"

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::chart;

namespace {
const QSizeF canvas(10000, 10000);
} // namespace

TEST(ItemPlacement, ChartItemsAreTextRectangleImageAndAnnotation)
{
    EXPECT_TRUE(isChartItem(TextItem("t", ItemPosition::absolute(0, 0), "Hi", Font {})));
    EXPECT_TRUE(isChartItem(AnnotationItem::line("n", AnnotationAxis::x, AnnotationAnchorValue::number(1))));
    EXPECT_TRUE(isChartItem(ImageItem("i", ItemPosition::absolute(0, 0), "asset", 10, 10)));
    EXPECT_FALSE(isChartItem(AxisItem("x", AxisEdge::bottom, ScaleType::linear)));
    EXPECT_FALSE(isChartItem(LegendItem("l", LegendSource {"bar"})));
}

TEST(ItemPlacement, CandidatesRingTheAnchorInTheirOrder)
{
    const auto candidates = candidateFrames(QSizeF(100, 50), QRectF(1000, 1000, 200, 100));
    ASSERT_EQ(candidates.size(), 32u);
    EXPECT_EQ(candidates[0], QRectF(1240, 1000, 100, 50)); // right
    EXPECT_EQ(candidates[1], QRectF(1000, 1140, 100, 50)); // below
    EXPECT_EQ(candidates[2], QRectF(860, 1000, 100, 50));  // left
    EXPECT_EQ(candidates[3], QRectF(1000, 910, 100, 50));  // above
    EXPECT_EQ(candidates[7], QRectF(860, 910, 100, 50));   // left and above
    EXPECT_EQ(candidates[8], QRectF(1380, 1000, 100, 50)); // right, second ring
}

TEST(ItemPlacement, FreeFrameSkipsBlockedAndOutsideCandidates)
{
    const QRectF anchor(100, 100, 1400, 900);
    const QSizeF size(1400, 900);
    EXPECT_EQ(findFreeFrame({}, size, anchor, canvas), QRectF(1540, 100, 1400, 900));

    // 10 points from the right candidate blocks it (grown by 20); 25 does not.
    const QRectF near(2950, 100, 100, 100);
    EXPECT_EQ(findFreeFrame({near}, size, anchor, canvas), QRectF(100, 1040, 1400, 900));
    const QRectF far(2965, 100, 100, 100);
    EXPECT_EQ(findFreeFrame({far}, size, anchor, canvas), QRectF(1540, 100, 1400, 900));
    // An empty rectangle blocks nothing.
    EXPECT_EQ(findFreeFrame({QRectF(1600, 200, 0, 0)}, size, anchor, canvas), QRectF(1540, 100, 1400, 900));

    // At the canvas's left edge the left candidates are outside.
    const QRectF atEdge(0, 5000, 100, 100);
    const auto placed = findFreeFrame({QRectF(140, 5000, 100, 100), QRectF(0, 5140, 100, 100)}, QSizeF(100, 100),
        atEdge, canvas);
    EXPECT_EQ(placed, QRectF(0, 4860, 100, 100)); // right and below taken, left outside: above
}

TEST(ItemPlacement, WithoutAFreeCandidateGoesRightOfTheRightmostFrame)
{
    // A canvas as small as the anchor leaves no candidate inside it.
    const QRectF anchor(0, 0, 100, 100);
    EXPECT_EQ(findFreeFrame({QRectF(0, 0, 100, 100), QRectF(50, 0, 10, 10), QRectF(0, 0, 0, 0)}, QSizeF(100, 100),
                  anchor, QSizeF(150, 150)),
        QRectF(50, 0, 100, 100)); // min(150 − 100, 100 + 40)
    EXPECT_EQ(findFreeFrame({}, QSizeF(50, 50), QRectF(10, -30, 100, 100), QSizeF(120, 120)),
        QRectF(70, 0, 50, 50));
}

TEST(ItemPlacement, EveryRingHoldsTheEightPlacesInOrder)
{
    // The anchor spans 1000…1200 × 1000…1100; the new frame is 100 × 50.
    const auto candidates = candidateFrames(QSizeF(100, 50), QRectF(1000, 1000, 200, 100));
    ASSERT_EQ(candidates.size(), 32u);
    for (int ring = 0; ring < 4; ++ring) {
        const double right = 1240 + 140 * ring;
        const double below = 1140 + 90 * ring;
        const double left = 860 - 140 * ring;
        const double above = 910 - 90 * ring;
        const QPointF expected[8] = {{right, 1000}, {1000, below}, {left, 1000}, {1000, above}, {right, below},
            {left, below}, {right, above}, {left, above}};
        for (int order = 0; order < 8; ++order)
            EXPECT_EQ(candidates[size_t(ring * 8 + order)], QRectF(expected[order], QSizeF(100, 50)))
                << "ring " << ring << ", place " << order + 1;
    }
}

TEST(ItemPlacement, RectanglesAreChartItemsAndMarksAreNot)
{
    EXPECT_TRUE(isChartItem(RectItem("r", ItemPosition::absolute(0, 0),
        MarkStyle(FillStyle::none(), std::nullopt, CornerRadii::zero(), std::nullopt, 1))));
    EXPECT_FALSE(isChartItem(BarMark("b", ChannelBinding::field("x"))));
    EXPECT_FALSE(isChartItem(PointMark("p", ChannelBinding::field("x"), ChannelBinding::field("y"))));
}
