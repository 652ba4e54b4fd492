#pragma once
// The plot area's margins as the exploration takes them. Margins come from
// the page (a drag of the plot area's edges) and from the inspector; the
// page's are outside input, so every side is checked before it is stored:
// finite, not negative, and leaving a plot area between them.
//
// Pure; any thread.

#include "ChartSpec/Values/Geometry.h"

#include <QSizeF>

namespace vorn {

// The narrowest plot area margins may leave, across and down, in points.
inline constexpr double minimumPlotSide = 20;

// The default theme's margins (what "Reset Plot Area" puts back).
[[nodiscard]] const chart::EdgeInsets& defaultPlotMargin();

// True when every side is finite and at least 0 and, on a chart of known
// size (both sides above 0), at least minimumPlotSide points remain between
// left and right and between top and bottom.
[[nodiscard]] bool leavesPlotArea(const chart::EdgeInsets& insets, QSizeF chartSize);

} // namespace vorn
