/*
 * Supplies the default theme's margin and checks that given margins are finite, non-negative and
 * leave a minimum plot size.
 */
#include "VornTrevani/Exploration/PlotMargins.h"

#include <ChartSpec/Themes/ChartThemes.h>

#include <cmath>

namespace vorn {

const chart::EdgeInsets& defaultPlotMargin()
{
    static const chart::EdgeInsets margin = chart::defaultTheme().margin;
    return margin;
}

bool leavesPlotArea(const chart::EdgeInsets& insets, QSizeF chartSize)
{
    for (const double side : {insets.top, insets.right, insets.bottom, insets.left})
        if (!std::isfinite(side) || side < 0)
            return false;
    // Without a positive width and height there is nothing to measure against, so valid margins
    // pass.
    if (!(chartSize.width() > 0) || !(chartSize.height() > 0))
        return true;
    return chartSize.width() - insets.left - insets.right >= minimumPlotSide
        && chartSize.height() - insets.top - insets.bottom >= minimumPlotSide;
}

} // namespace vorn
