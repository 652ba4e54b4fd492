#pragma once
// The colours and axis look the distribution chart specifications share.

#include <ChartSpec/Interactions/ChartInteraction.h>
#include <ChartSpec/Items/AxisItem.h>
#include <ChartSpec/Items/AreaMark.h>
#include <ChartSpec/Items/BarMark.h>
#include <ChartSpec/Values/Color.h>

#include <string>
#include <utility>
#include <vector>

namespace vorn::distributionchartstyle {

using chart::AxisStyle;
using chart::Color;

inline const Color accent = Color::srgb(88 / 255.0, 86 / 255.0, 214 / 255.0, 1.0);
inline Color accentAt(double alpha) { return Color::srgb(88 / 255.0, 86 / 255.0, 214 / 255.0, alpha); }
inline const Color nullGrey = Color::srgb(142 / 255.0, 142 / 255.0, 147 / 255.0, 0.6);
// The grey of a null bar drawn beside the values (a value-count chart's, a
// histogram's 5 points past its domain): opaque, it stands out from the card
// at 3 to 1, where at 0.6 it was under 2 to 1.
inline const Color nullBarGrey = Color::srgb(142 / 255.0, 142 / 255.0, 147 / 255.0, 1.0);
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

// The hover every distribution chart answers: the nearest point along x,
// anywhere over the plot, with a leave event when the pointer goes. Callers
// add their indicator.
inline chart::PointHoverInteraction pointHover(std::string id)
{
    chart::PointHoverInteraction hover;
    hover.id = std::move(id);
    hover.radiusPx = 9999;
    hover.emitLeave = true;
    hover.mode = chart::PointHoverMode::x;
    hover.showIndicator = false;
    return hover;
}

// A range dragged over bins that snaps to their edges, filled and edged in
// the chart's accent (`accentAt` gives it at an opacity).
inline chart::RangeInteraction binRange(std::string id, std::vector<double> edges, Color (*accentAt)(double))
{
    chart::RangeInteraction range;
    range.id = std::move(id);
    range.binEdges = std::move(edges);
    range.suppressPeerChrome = true;
    range.selectionFill = accentAt(1);
    range.edgeStroke = accentAt(0.95);
    range.edgeStrokeWidth = 2;
    return range;
}

// The histograms' area over the x and y fields: the accent fading from 65 %
// at the top to nothing, outlined in the accent.
inline chart::AreaMark accentArea(std::string id, std::string xField, std::string yField, Color (*accentAt)(double))
{
    chart::AreaMark area(std::move(id), chart::ChannelBinding::field(std::move(xField)), chart::ChannelBinding::field(std::move(yField)));
    area.zIndex = 10;
    area.fill = chart::ColorBinding::gradient(chart::GradientSpec(chart::GradientType::linear,
        {chart::GradientStop(0, accentAt(0.65)), chart::GradientStop(1, accentAt(0))}, 90,
        chart::GradientCoordinateSpace::plotArea));
    area.stroke = chart::ColorBinding::constant(accentAt(1));
    area.strokeWidth = 1;
    return area;
}

// The value-count charts' category axis: bands, not drawn.
inline chart::AxisItem categoryAxis()
{
    chart::AxisItem axis("x-axis", chart::AxisEdge::bottom, chart::ScaleType::band);
    axis.zIndex = 50;
    axis.visible = false;
    axis.bandPadding = 0.2;
    return axis;
}

// One bar per row of the "value" and "count" columns, coloured by `fill`,
// with rounded tops.
inline chart::BarMark categoryBars(chart::ColorBinding fill, double cornerRadius)
{
    chart::BarMark bars("bars", chart::ChannelBinding::field("count"));
    bars.x = chart::ChannelBinding::field("value");
    bars.zIndex = 10;
    bars.fill = std::move(fill);
    bars.cornerRadius.topLeft = cornerRadius;
    bars.cornerRadius.topRight = cornerRadius;
    return bars;
}

} // namespace vorn::distributionchartstyle
