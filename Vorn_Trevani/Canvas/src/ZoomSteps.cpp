/*
 * Steps from any zoom level, preset or not, to the next preset up or down, relying on ascending
 * presets.
 */
#include "VornTrevani/Canvas/ZoomSteps.h"

#include <algorithm>

namespace vorn {

std::optional<int> zoomInLevel(int level)
{
    // Strictly above, so a level that is itself a preset moves on.
    const auto above = std::upper_bound(zoomPresets.begin(), zoomPresets.end(), level);
    if (above == zoomPresets.end())
        return std::nullopt;
    return *above;
}

std::optional<int> zoomOutLevel(int level)
{
    const auto atOrAbove = std::lower_bound(zoomPresets.begin(), zoomPresets.end(), level);
    if (atOrAbove == zoomPresets.begin())
        return std::nullopt;
    return *std::prev(atOrAbove);
}

} // namespace vorn
