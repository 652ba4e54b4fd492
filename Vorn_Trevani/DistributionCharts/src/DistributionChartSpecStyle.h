#pragma once
// The colours and axis look the distribution chart specifications share.

#include <ChartSpec/Items/AxisItem.h>
#include <ChartSpec/Values/Color.h>

namespace vorn::distributionchartstyle {

using chart::AxisStyle;
using chart::Color;

inline const Color accent = Color::srgb(88 / 255.0, 86 / 255.0, 214 / 255.0, 1.0);
inline Color accentAt(double alpha) { return Color::srgb(88 / 255.0, 86 / 255.0, 214 / 255.0, alpha); }
inline const Color nullGrey = Color::srgb(142 / 255.0, 142 / 255.0, 147 / 255.0, 0.6);
inline Color guideBlack(bool emphasised) { return Color::srgb(0, 0, 0, emphasised ? 0.85 : 0.35); }
inline const Color overlayGrey = Color::srgb(0.5, 0.5, 0.5, 0.45);
inline const Color axisBlack = Color::srgb(0, 0, 0, 0.4);

inline Color foreground(bool dark, double alpha) { return dark ? Color::srgb(1, 1, 1, alpha) : Color::srgb(0, 0, 0, alpha); }

inline AxisStyle axisStyle(bool dark)
{
    AxisStyle style;
    style.axisColor = axisBlack;
    style.textColor = foreground(dark, 0.6);
    style.tickFontSize = 11;
    style.labelFontSize = 12;
    style.axisWidth = 0;
    style.tickLength = 0;
    style.tickTextAnchor = chart::TickTextAnchor::middle;
    style.tickRotation = chart::TickRotation::automatic();
    style.tickTruncation = chart::TickTruncation::none;
    style.tickMaxWidth = 0;
    return style;
}

// The count axis on the right: shown, with its grid, only when expanded;
// a nice domain and compact SI ticks.
inline chart::AxisItem countAxis(bool expanded, bool dark)
{
    chart::AxisItem axis("y-axis", chart::AxisEdge::right, chart::ScaleType::linear);
    axis.zIndex = 50;
    axis.visible = expanded;
    axis.domain = chart::DomainSpec::nice();
    axis.tickFormat = chart::TickFormat::siCompact(true);
    if (expanded)
        axis.grid = chart::Grid {foreground(dark, 0.08), 1, {}, chart::EdgeInsets::zero()};
    axis.style = axisStyle(dark);
    return axis;
}

} // namespace vorn::distributionchartstyle
