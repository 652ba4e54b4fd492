// The pin control's geometry and what a click picks from it.

#include "VornTrevani/ChartPanels/PositionPins.h"

#include <gtest/gtest.h>

namespace vorn::panels {
namespace {

TEST(PositionPins, GeometryAndClicks)
{
    // 232 × 76: frame 220 × 64 at (6, 6); box 34 × 22 around (116, 38).
    const PinGeometry geometry = pinGeometry(QRectF(0, 0, 232, 76));
    // A margin of 6 on each side leaves 232 − 12 = 220 and 76 − 12 = 64. The box is centred in
    // that frame: 116 − 17 = 99 and 38 − 11 = 27.
    EXPECT_EQ(geometry.frame, QRectF(6, 6, 220, 64));
    EXPECT_EQ(geometry.box, QRectF(99, 27, 34, 22));
    EXPECT_EQ(pinGeometry(QRectF(0, 0, 52, 36)).box.size(), QSizeF(12, 9.12)) << "a small frame shrinks the box";

    struct Case {
        const char* what;
        QPointF point;
        PinAxes current;
        PinAxes picked;
    };
    // Pins are horizontal, then vertical: 0 is left or top, 1 the middle, 2 right or bottom. An
    // axis level with the box keeps its current pin, unless the click hits the box.
    const Case cases[] {
        {"straight above the box keeps h", {116, 10}, {0, 1}, {0, 0}},
        {"in the box", {116, 38}, {0, 1}, {1, 1}},
        {"within 2 points of the box", {97.5, 25.5}, {2, 0}, {1, 1}},
        {"left and below", {20, 65}, {1, 1}, {0, 2}},
        {"right, level with the box keeps v", {200, 40}, {0, 0}, {2, 0}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        EXPECT_EQ(pinsForClick(geometry, each.point, each.current), each.picked);
    }
}

} // namespace
} // namespace vorn::panels
