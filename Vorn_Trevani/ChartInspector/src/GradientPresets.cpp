#include "VornTrevani/ChartInspector/GradientPresets.h"

#include "VornTrevani/Controls/SystemColors.h"

#include <QCoreApplication>

#include <initializer_list>

namespace vorn::inspector {
namespace {

struct RgbStop {
    double position;
    double red;
    double green;
    double blue;
};

GradientPreset rgb(const char* name, std::initializer_list<RgbStop> stops)
{
    GradientPreset preset {QString::fromUtf8(name), {}};
    for (const RgbStop& stop : stops)
        preset.stops.push_back(ColorScaleStop {stop.position, chart::Color::srgb(stop.red, stop.green, stop.blue, 1)});
    return preset;
}

struct Rgb {
    double red;
    double green;
    double blue;
};

// Five colours at 0, 0.25, 0.5, 0.75 and 1.
GradientPreset quarters(const char* name, std::initializer_list<Rgb> colors)
{
    GradientPreset preset {QString::fromUtf8(name), {}};
    double position = 0;
    for (const Rgb& color : colors) {
        preset.stops.push_back(ColorScaleStop {position, chart::Color::srgb(color.red, color.green, color.blue, 1)});
        position += 0.25;
    }
    return preset;
}

GradientPreset named(const char* name, std::initializer_list<ColorScaleStop> stops)
{
    return GradientPreset {QString::fromUtf8(name), ColorStops(stops)};
}

GradientPresetCollection sequential()
{
    return {QCoreApplication::translate("GradientPresets", "Sequential"),
        {
            rgb("Blues", {{0, 0.94, 0.96, 1.00}, {1, 0.03, 0.19, 0.42}}),
            rgb("Greens", {{0, 0.94, 0.99, 0.94}, {1, 0.00, 0.27, 0.11}}),
            rgb("Oranges", {{0, 1.00, 0.96, 0.92}, {1, 0.50, 0.15, 0.02}}),
            rgb("Purples", {{0, 0.98, 0.96, 1.00}, {1, 0.25, 0.00, 0.29}}),
            rgb("Warm", {{0, 1.00, 0.98, 0.80}, {0.5, 0.99, 0.55, 0.24}, {1, 0.60, 0.04, 0.18}}),
            rgb("Cool", {{0, 0.43, 0.87, 0.98}, {0.5, 0.20, 0.39, 0.71}, {1, 0.15, 0.07, 0.35}}),
        }};
}

GradientPresetCollection matplotlib()
{
    return {QStringLiteral("Matplotlib"),
        {
            quarters("Viridis", {{0.267, 0.005, 0.329}, {0.161, 0.479, 0.558}, {0.478, 0.821, 0.318}, {0.856, 0.890, 0.096}, {0.993, 0.906, 0.144}}),
            quarters("Plasma", {{0.050, 0.030, 0.528}, {0.494, 0.012, 0.658}, {0.798, 0.280, 0.470}, {0.973, 0.585, 0.254}, {0.940, 0.975, 0.131}}),
            quarters("Inferno", {{0.001, 0.000, 0.014}, {0.420, 0.110, 0.497}, {0.835, 0.243, 0.310}, {0.986, 0.616, 0.026}, {0.988, 0.998, 0.645}}),
            quarters("Magma", {{0.001, 0.000, 0.014}, {0.416, 0.098, 0.496}, {0.816, 0.263, 0.408}, {0.982, 0.606, 0.472}, {0.987, 0.991, 0.750}}),
            quarters("Cividis", {{0.000, 0.126, 0.302}, {0.213, 0.278, 0.421}, {0.539, 0.525, 0.474}, {0.859, 0.782, 0.379}, {1.000, 0.902, 0.260}}),
            quarters("Turbo", {{0.188, 0.071, 0.231}, {0.108, 0.812, 0.831}, {0.643, 0.988, 0.424}, {0.996, 0.608, 0.176}, {0.478, 0.016, 0.008}}),
        }};
}

GradientPresetCollection seaborn()
{
    return {QStringLiteral("Seaborn"),
        {
            quarters("Rocket", {{0.012, 0.024, 0.114}, {0.420, 0.059, 0.322}, {0.835, 0.243, 0.310}, {0.980, 0.588, 0.404}, {0.976, 0.914, 0.843}}),
            quarters("Mako", {{0.043, 0.012, 0.106}, {0.141, 0.204, 0.459}, {0.224, 0.498, 0.557}, {0.478, 0.784, 0.725}, {0.871, 0.949, 0.847}}),
            quarters("Flare", {{0.929, 0.788, 0.682}, {0.906, 0.541, 0.467}, {0.816, 0.318, 0.373}, {0.576, 0.169, 0.369}, {0.294, 0.094, 0.298}}),
            quarters("Crest", {{0.718, 0.890, 0.765}, {0.447, 0.749, 0.655}, {0.271, 0.576, 0.584}, {0.188, 0.392, 0.502}, {0.153, 0.200, 0.376}}),
        }};
}

GradientPresetCollection diverging()
{
    return {QCoreApplication::translate("GradientPresets", "Diverging"),
        {
            rgb("Coolwarm", {{0, 0.231, 0.298, 0.753}, {0.25, 0.552, 0.690, 0.996}, {0.5, 0.865, 0.865, 0.865}, {0.75, 0.955, 0.647, 0.510}, {1, 0.706, 0.016, 0.149}}),
            rgb("RdYlGn", {{0, 0.647, 0.000, 0.149}, {0.25, 0.969, 0.427, 0.263}, {0.5, 1.000, 1.000, 0.749}, {0.75, 0.455, 0.769, 0.306}, {1, 0.000, 0.408, 0.216}}),
            rgb("Spectral", {{0, 0.620, 0.004, 0.259}, {0.25, 0.957, 0.427, 0.263}, {0.5, 1.000, 1.000, 0.749}, {0.75, 0.529, 0.808, 0.498}, {1, 0.369, 0.310, 0.635}}),
            rgb("Red\u2013Blue", {{0, 0.70, 0.09, 0.15}, {0.5, 0.97, 0.97, 0.97}, {1, 0.13, 0.30, 0.60}}),
            rgb("Brown\u2013Teal", {{0, 0.55, 0.32, 0.04}, {0.5, 0.96, 0.96, 0.96}, {1, 0.00, 0.47, 0.44}}),
            rgb("Purple\u2013Green", {{0, 0.44, 0.15, 0.53}, {0.5, 0.97, 0.97, 0.97}, {1, 0.00, 0.47, 0.16}}),
        }};
}

GradientPresetCollection systemColorPresets()
{
    using namespace systemColors;
    return {QCoreApplication::translate("GradientPresets", "Apple"),
        {
            named("Warm Rainbow", {{0, red}, {0.33, orange}, {0.67, yellow}, {1, green}}),
            named("Cool Blues", {{0, blue}, {0.33, cyan}, {0.67, teal}, {1, mint}}),
            named("Purple Haze", {{0, indigo}, {0.5, purple}, {1, pink}}),
            named("Full Spectrum", {{0, red}, {0.17, orange}, {0.33, yellow}, {0.5, green}, {0.67, blue}, {0.83, indigo}, {1, purple}}),
            named("Earth", {{0, brown}, {0.5, green}, {1, teal}}),
        }};
}

GradientPresetCollection custom()
{
    return {QCoreApplication::translate("GradientPresets", "Custom"),
        {
            rgb("Sunset", {{0, 0.98, 0.83, 0.25}, {0.5, 0.95, 0.40, 0.25}, {1, 0.55, 0.10, 0.40}}),
            rgb("Ocean", {{0, 0.00, 0.84, 0.78}, {0.5, 0.07, 0.42, 0.68}, {1, 0.08, 0.13, 0.37}}),
            rgb("Neon", {{0, 0.00, 1.00, 0.65}, {0.5, 0.00, 0.60, 1.00}, {1, 0.73, 0.00, 1.00}}),
            rgb("Grayscale", {{0, 0.1, 0.1, 0.1}, {1, 0.9, 0.9, 0.9}}),
        }};
}

} // namespace

std::vector<GradientPresetCollection> GradientPresetCollection::all()
{
    return {sequential(), matplotlib(), seaborn(), diverging(), systemColorPresets(), custom()};
}

std::optional<ColorStops> gradientPresetStops(const QString& name)
{
    for (const GradientPresetCollection& collection : GradientPresetCollection::all()) {
        for (const GradientPreset& preset : collection.presets) {
            if (preset.name == name)
                return preset.stops;
        }
    }
    return std::nullopt;
}

} // namespace vorn::inspector
