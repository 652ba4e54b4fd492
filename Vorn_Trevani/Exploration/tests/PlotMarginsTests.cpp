// Margins as the exploration takes them: finite, not negative, leaving a
// plot area on a chart of known size.

#include "VornTrevani/Exploration/PlotMargins.h"

#include <ChartSpec/Themes/ChartThemes.h>

#include <gtest/gtest.h>

#include <limits>

using namespace vorn;
using namespace vorn::chart;

TEST(PlotMargins, OnlyMarginsThatLeaveAPlotAreaAreTaken)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        EdgeInsets insets;
        QSizeF size;
        bool taken;
    } cases[] = {
        {{10, 20, 30, 40}, {600, 400}, true},
        {{0, 0, 0, 0}, {600, 400}, true},
        {{10, 290, 30, 290}, {600, 400}, true},   // 20 points across remain
        {{10, 291, 30, 290}, {600, 400}, false},  // 19
        {{190, 20, 190, 40}, {600, 400}, true},
        {{200, 20, 190, 40}, {600, 400}, false},
        {{5000, 0, 0, 0}, {600, 400}, false},
        {{-1, 0, 0, 0}, {600, 400}, false},
        {{nan, 0, 0, 0}, {600, 400}, false},
        {{0, inf, 0, 0}, {600, 400}, false},
        {{0, inf, 0, 0}, {}, false},               // unknown size: still finite
        {{5000, 0, 0, 0}, {}, true},              // unknown size: nothing to measure
        {{10, 10, 10, 10}, {0, 400}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(leavesPlotArea(c.insets, c.size), c.taken)
            << c.insets.top << " " << c.insets.right << " " << c.insets.bottom << " " << c.insets.left << " on "
            << c.size.width() << " x " << c.size.height();
}

TEST(PlotMargins, TheDefaultIsTheDefaultThemes)
{
    EXPECT_EQ(defaultPlotMargin(), defaultTheme().margin);
}
