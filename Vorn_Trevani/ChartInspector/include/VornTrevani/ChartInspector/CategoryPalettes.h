#pragma once
// The named palettes that recolour every category of a colour channel bound
// to a categorical column at once: fixed lists used in order and repeated
// ("Category", "Bold", "Pastel", "System", translated), or a continuous ramp
// sampled once per category (the gradient presets "Blues" … "Spectral",
// looked up by name; blue to red when a name has no preset).
//
// Pure; any thread (names are translated on the calling thread).

#include "VornTrevani/ChartInspector/GradientStops.h"

#include <QString>

#include <variant>
#include <vector>

namespace vorn::inspector {

struct CategoryColorPalette {
    using Ramp = ColorStops;
    using Discrete = std::vector<chart::Color>;

    QString name;
    std::variant<Ramp, Discrete> source;

    // In menu order: Category, Bold, Pastel, System, Blues, Greens, Oranges,
    // Purples, Viridis, Plasma, Magma, Turbo, Coolwarm, Spectral.
    [[nodiscard]] static std::vector<CategoryColorPalette> all();
};

// One colour per category for `entryCount` categories (at least 1): a
// discrete palette repeated in order (none when it is empty), a ramp sampled
// at i / (n − 1), or once at 0.5 for a single category.
[[nodiscard]] std::vector<chart::Color> categoryColors(const CategoryColorPalette& palette, int entryCount);

// A category row stays visible for a search: an empty query shows every row;
// otherwise the lower-cased title must contain the lower-cased query.
[[nodiscard]] bool categoryMatchesSearch(const QString& title, const QString& query);

} // namespace vorn::inspector
