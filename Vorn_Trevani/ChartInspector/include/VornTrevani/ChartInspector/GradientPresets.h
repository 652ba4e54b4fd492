#pragma once
// The built-in gradients the gradient popover offers as presets, in six
// collections: Sequential (6), Matplotlib (6), Seaborn (4), Diverging (6),
// Apple (5, of the system colours), Custom (4). Every call builds new
// values. The names "Sequential", "Diverging", "Apple" and "Custom" are
// translated; "Matplotlib", "Seaborn" and every preset name are shown as
// they stand (the category palettes look presets up by those names).
//
// Pure values; any thread (the names are translated on the calling thread).

#include "VornTrevani/ChartInspector/GradientStops.h"

#include <QString>

#include <optional>
#include <vector>

namespace vorn::inspector {

struct GradientPreset {
    QString name;
    ColorStops stops;
};

struct GradientPresetCollection {
    QString name;
    std::vector<GradientPreset> presets;

    [[nodiscard]] static std::vector<GradientPresetCollection> all();
};

// The stops of the first preset named exactly `name`, collection by
// collection in catalogue order.
[[nodiscard]] std::optional<ColorStops> gradientPresetStops(const QString& name);

} // namespace vorn::inspector
