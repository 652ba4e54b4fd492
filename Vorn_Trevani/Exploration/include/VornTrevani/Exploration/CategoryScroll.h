#pragma once
// Paging a chart's category axis with the wheel: the first mark's
// categorical column lies on a category axis whose visible window (20
// categories unless stored) moves one category per 30 points of scrolling.
// The distance below a whole step waits in the caller's accumulator.
//
// Pure values; any thread.

#include <ChartSpec/Chart/Chart.h>

#include <QPointF>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace vorn {

inline constexpr int64_t defaultCategoryWindow = 20;
inline constexpr double categoryScrollStep = 30;

struct CategoryScroll {
    // False: the event is not for the categories (let it scroll as usual).
    bool used = false;
    // The chart with the moved window, when it moved.
    std::optional<chart::Chart> chart;
};

// The points a wheel event scrolls towards later categories: a precise
// scroll's pixels, else the wheel's angle as points (a notch, 120 eighths
// of a degree, is one step of 30); the stronger direction counts, and down
// and right go to later ones.
[[nodiscard]] double categoryScrollDistance(QPointF pixelDelta, QPointF angleDelta);
// `delta`: points towards later categories (negative: earlier).
// `categoryCount` answers the number of categories of a column, if known.
[[nodiscard]] CategoryScroll scrollingCategoryWindow(const chart::Chart& chart,
    const std::function<std::optional<int64_t>(const std::string& column)>& categoryCount, double& accumulator,
    double delta);

// The chart as it is edited: every band, ordinal or point axis without a
// visible window shows the first 20 categories. A chart in which an axis
// changed loses its animation (the axes are not to move on opening).
[[nodiscard]] chart::Chart withDefaultVisibleWindows(chart::Chart chart);

} // namespace vorn
