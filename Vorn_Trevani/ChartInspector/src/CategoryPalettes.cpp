/*
 * Builds the palettes offered for colouring categories and turns a chosen one into a colour per
 * entry. A palette is either a discrete list, which is repeated when there are more entries than
 * colours, or a ramp of stops, which is sampled at even distances.
 */
#include "VornTrevani/ChartInspector/CategoryPalettes.h"

#include "VornTrevani/ChartInspector/GradientPresets.h"
#include "VornTrevani/Controls/SystemColors.h"
#include "VornTrevani/Distributions/HexColor.h"

#include <QCoreApplication>

#include <algorithm>
#include <initializer_list>

namespace vorn::inspector {
namespace {

CategoryColorPalette::Discrete hexColors(std::initializer_list<std::string_view> texts)
{
    CategoryColorPalette::Discrete colors;
    // Text that does not parse becomes gray and is not dropped, so the later colours keep their
    // positions.
    for (const std::string_view text : texts)
        colors.push_back(colorFromHex(text).value_or(systemColors::gray));
    return colors;
}

CategoryColorPalette ramp(const char* name)
{
    // The name is both the title and the key for the preset lookup, so translating it here would
    // break the lookup. A name without a preset falls back to blue to red.
    const QString title = QString::fromLatin1(name);
    ColorStops stops = gradientPresetStops(title).value_or(
        ColorStops {ColorScaleStop {0, systemColors::blue}, ColorScaleStop {1, systemColors::red}});
    return CategoryColorPalette {title, std::move(stops)};
}

} // namespace

std::vector<CategoryColorPalette> CategoryColorPalette::all()
{
    using namespace systemColors;
    return {
        {QCoreApplication::translate("CategoryColorPalette", "Category"),
            hexColors({"#1f77b4", "#ff7f0e", "#2ca02c", "#d62728", "#9467bd", "#8c564b", "#e377c2", "#7f7f7f", "#bcbd22", "#17becf"})},
        {QCoreApplication::translate("CategoryColorPalette", "Bold"),
            hexColors({"#e41a1c", "#377eb8", "#4daf4a", "#984ea3", "#ff7f00", "#ffd92f", "#a65628", "#f781bf", "#999999"})},
        {QCoreApplication::translate("CategoryColorPalette", "Pastel"),
            hexColors({"#fbb4ae", "#b3cde3", "#ccebc5", "#decbe4", "#fed9a6", "#ffffcc", "#e5d8bd", "#fddaec", "#f2f2f2"})},
        {QCoreApplication::translate("CategoryColorPalette", "System"),
            Discrete {blue, green, orange, purple, red, teal, yellow, pink, indigo, brown}},
        ramp("Blues"),
        ramp("Greens"),
        ramp("Oranges"),
        ramp("Purples"),
        ramp("Viridis"),
        ramp("Plasma"),
        ramp("Magma"),
        ramp("Turbo"),
        ramp("Coolwarm"),
        ramp("Spectral"),
    };
}

std::vector<chart::Color> categoryColors(const CategoryColorPalette& palette, int entryCount)
{
    // Zero or negative counts are treated as one entry.
    const int n = std::max(1, entryCount);
    std::vector<chart::Color> colors;
    if (const auto* discrete = std::get_if<CategoryColorPalette::Discrete>(&palette.source)) {
        if (discrete->empty())
            return colors;
        // With 10 colours and 12 entries, entries 10 and 11 repeat colours 0 and 1. The empty test
        // above keeps the remainder from dividing by zero.
        for (int i = 0; i < n; ++i)
            colors.push_back((*discrete)[size_t(i) % discrete->size()]);
        return colors;
    }
    const auto& stops = std::get<CategoryColorPalette::Ramp>(palette.source);
    // A single entry takes the middle of the ramp; the division by n - 1 below would be by zero.
    if (n == 1)
        return {sampleStops(stops, 0.5, systemColors::gray)};
    // Both ends are included: 5 entries sample 0, 0.25, 0.5, 0.75 and 1.
    for (int i = 0; i < n; ++i)
        colors.push_back(sampleStops(stops, double(i) / (n - 1), systemColors::gray));
    return colors;
}

bool categoryMatchesSearch(const QString& title, const QString& query)
{
    // An empty query matches every title; spaces in the query count as text.
    const QString needle = query.toLower();
    return needle.isEmpty() || title.toLower().contains(needle);
}

} // namespace vorn::inspector
