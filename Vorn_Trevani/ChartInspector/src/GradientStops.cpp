#include "VornTrevani/ChartInspector/GradientStops.h"

#include "VornTrevani/Controls/SharedDefaults.h"

#include <algorithm>

namespace vorn::inspector {

ColorStops defaultColorStops()
{
    ColorStops stops;
    for (const auto& [position, color] : sharedDefaults::defaultColorScale)
        stops.push_back(ColorScaleStop {position, color});
    return stops;
}

ColorStops orderedStops(ColorStops stops)
{
    std::stable_sort(stops.begin(), stops.end(),
        [](const ColorScaleStop& a, const ColorScaleStop& b) { return a.position < b.position; });
    return stops;
}

chart::Color mixColors(const chart::Color& a, const chart::Color& b, double t)
{
    // Written so that t = 0 gives exactly a and t = 1 exactly b.
    const auto mix = [t](double from, double to) { return from * (1 - t) + to * t; };
    return chart::Color::srgb(mix(a.red, b.red), mix(a.green, b.green), mix(a.blue, b.blue), mix(a.alpha, b.alpha));
}

chart::Color sampleStops(const ColorStops& unordered, double t, const chart::Color& empty)
{
    const ColorStops stops = orderedStops(unordered);
    if (stops.empty())
        return empty;
    if (t <= stops.front().position)
        return stops.front().color;
    if (t >= stops.back().position || stops.size() == 1)
        return stops.back().color;
    for (size_t i = 0; i + 1 < stops.size(); ++i) {
        const ColorScaleStop& a = stops[i];
        const ColorScaleStop& b = stops[i + 1];
        if (a.position <= t && t <= b.position) {
            const double span = b.position - a.position;
            return mixColors(a.color, b.color, span == 0 ? 0 : (t - a.position) / span);
        }
    }
    return stops.back().color;
}

std::vector<StepBand> stepBands(const ColorStops& unordered)
{
    const ColorStops stops = orderedStops(unordered);
    std::vector<StepBand> bands;
    for (size_t i = 0; i < stops.size(); ++i) {
        const double to = i + 1 < stops.size() ? stops[i + 1].position : 1;
        bands.push_back(StepBand {stops[i].position, to, stops[i].color});
    }
    return bands;
}

} // namespace vorn::inspector
