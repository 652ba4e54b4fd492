#pragma once
// The look the profile's charts give their axes: black lines at 40 % and
// texts at 60 %, tick labels of the given size and title 12 in the system
// font stack at weight 400, no axis line width and no tick marks, ticks
// anchored in the middle, the title centred and bottom-aligned; line, ticks
// and title visible (the defaults).

#include <ChartSpec/Items/AxisStyle.h>

namespace vorn {

inline chart::AxisStyle profileAxisStyle(double tickFontSize, chart::TickRotation rotation,
    chart::TickTruncation truncation, double tickMaxWidth)
{
    using namespace chart;
    AxisStyle style;
    style.axisColor = Color::srgb(0, 0, 0, 0.4);
    style.textColor = Color::srgb(0, 0, 0, 0.6);
    style.tickFontSize = tickFontSize;
    style.labelFontSize = 12;
    style.tickFontFamily = std::string(Font::defaultFamily);
    style.labelFontFamily = std::string(Font::defaultFamily);
    style.tickFontWeight = FontWeight::w400;
    style.labelFontWeight = FontWeight::w400;
    style.axisWidth = 0;
    style.tickLength = 0;
    style.tickTextAnchor = TickTextAnchor::middle;
    style.tickRotation = rotation;
    style.tickTruncation = truncation;
    style.tickMaxWidth = tickMaxWidth;
    style.labelAlignment = TextAlignment::center;
    style.labelVerticalAlignment = TextVerticalAlignment::bottom;
    return style;
}

} // namespace vorn
