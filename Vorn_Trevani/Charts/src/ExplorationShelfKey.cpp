/*
 * Converts shelf keys to and from their raw names and relates them to chart axes. The raw names
 * serve as map keys in the layout and aggregate states and in their JSON, so changing one cuts off
 * entries stored under it.
 */
#include "VornTrevani/Charts/ExplorationShelfKey.h"

namespace vorn {

std::string_view rawValue(ExplorationShelfKey key)
{
    switch (key) {
    case ExplorationShelfKey::bottom: return "bottom";
    case ExplorationShelfKey::top: return "top";
    case ExplorationShelfKey::left: return "left";
    case ExplorationShelfKey::right: return "right";
    case ExplorationShelfKey::filter: return "filter";
    case ExplorationShelfKey::group: return "group";
    case ExplorationShelfKey::horizontalCenter: return "horizontalCenter";
    case ExplorationShelfKey::verticalCenter: return "verticalCenter";
    }
    return {};
}

std::optional<ExplorationShelfKey> explorationShelfKeyFromRawValue(std::string_view text)
{
    // Parsing compares against rawValue, so both directions share one set of names. A key also has
    // to be in allExplorationShelfKeys to be found.
    for (const ExplorationShelfKey key : allExplorationShelfKeys) {
        if (rawValue(key) == text)
            return key;
    }
    return std::nullopt;
}

std::optional<chart::AxisEdge> axisEdge(ExplorationShelfKey key)
{
    using chart::AxisEdge;
    switch (key) {
    case ExplorationShelfKey::bottom: return AxisEdge::bottom;
    case ExplorationShelfKey::top: return AxisEdge::top;
    case ExplorationShelfKey::left: return AxisEdge::left;
    case ExplorationShelfKey::right: return AxisEdge::right;
    case ExplorationShelfKey::horizontalCenter: return AxisEdge::horizontalCenter;
    case ExplorationShelfKey::verticalCenter: return AxisEdge::verticalCenter;
    // These two shelves have no axis, so callers must handle an empty result.
    case ExplorationShelfKey::filter:
    case ExplorationShelfKey::group: return std::nullopt;
    }
    return std::nullopt;
}

// False covers the filter and group shelves as well as the vertical ones.
bool isHorizontalShelf(ExplorationShelfKey key)
{
    return key == ExplorationShelfKey::bottom || key == ExplorationShelfKey::top
        || key == ExplorationShelfKey::horizontalCenter;
}

} // namespace vorn
