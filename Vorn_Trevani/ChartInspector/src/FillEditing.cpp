#include "VornTrevani/ChartInspector/FillEditing.h"

#include "VornTrevani/ChartInspector/HexText.h"
#include "VornTrevani/Controls/SystemColors.h"

#include <algorithm>
#include <cmath>

namespace vorn::inspector {

FillControls fillControls(const FillValue& fill)
{
    FillControls controls;
    if (const chart::Color* color = fill.solidColor()) {
        controls.isGradient = false;
        controls.color = *color;
        controls.hex = fillHexText(*color);
        controls.opacityPercent = opacityPercent(*color);
        controls.wellStops = {ColorScaleStop {0, color->withAlpha(1)}, ColorScaleStop {1, color->withAlpha(0)}};
        controls.angle = 90;
        return controls;
    }
    const chart::GradientSpec& gradient = *fill.gradientSpec();
    controls.isGradient = true;
    controls.color = systemColors::black;
    controls.hex = fillHexText(systemColors::black);
    controls.opacityPercent = 100;
    for (const chart::GradientStop& stop : gradient.stops())
        controls.wellStops.push_back(ColorScaleStop {stop.offset(), stop.color()});
    controls.angle = gradient.angle();
    return controls;
}

chart::GradientSpec fillGradient(const ColorStops& wellStops, double angle)
{
    std::vector<chart::GradientStop> stops;
    for (const ColorScaleStop& stop : wellStops)
        stops.emplace_back(std::clamp(stop.position, 0.0, 1.0), stop.color);
    if (stops.size() < 2) {
        const chart::Color only = wellStops.empty() ? systemColors::black : wellStops.front().color;
        stops = {chart::GradientStop(0, only), chart::GradientStop(1, only)};
    }
    return chart::GradientSpec(chart::GradientType::linear, std::move(stops), angle,
        chart::GradientCoordinateSpace::objectBoundingBox);
}

std::optional<chart::Color> colorFromHexField(const QString& text, double percent)
{
    const std::optional<chart::Color> read = chart::Color::fromHexString(("#" + text).toStdString());
    if (!read)
        return std::nullopt;
    return colorWithOpacity(*read, percent);
}

chart::Color colorWithOpacity(const chart::Color& color, double percent) { return color.withAlpha(percent / 100); }

double opacityPercent(const chart::Color& color) { return std::round(color.alpha * 100); }

double flippedHorizontally(double angle) { return std::fmod(360 - angle, 360.0); }

double flippedVertically(double angle) { return std::fmod(540 - angle, 360.0); }

} // namespace vorn::inspector
