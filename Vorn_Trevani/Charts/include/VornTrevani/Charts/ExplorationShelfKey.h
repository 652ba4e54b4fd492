#pragma once
// The eight shelves of an exploration. The raw value (the case name) is the
// key of every shelf-keyed map a chart stores, so it never changes.
//
// Pure; any thread.

#include <ChartSpec/Items/AxisStyle.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace vorn {

enum class ExplorationShelfKey { bottom, top, left, right, filter, group, horizontalCenter, verticalCenter };

inline constexpr std::array<ExplorationShelfKey, 8> allExplorationShelfKeys {ExplorationShelfKey::bottom,
    ExplorationShelfKey::top, ExplorationShelfKey::left, ExplorationShelfKey::right, ExplorationShelfKey::filter,
    ExplorationShelfKey::group, ExplorationShelfKey::horizontalCenter, ExplorationShelfKey::verticalCenter};

// The four axis shelves, horizontal first.
inline constexpr std::array<ExplorationShelfKey, 4> axisShelves {ExplorationShelfKey::bottom, ExplorationShelfKey::top,
    ExplorationShelfKey::left, ExplorationShelfKey::right};

[[nodiscard]] std::string_view rawValue(ExplorationShelfKey key);
// The case whose raw value is exactly `text` (case counts).
[[nodiscard]] std::optional<ExplorationShelfKey> explorationShelfKeyFromRawValue(std::string_view text);
// The chart edge of the same name; none for filter and group.
[[nodiscard]] std::optional<chart::AxisEdge> axisEdge(ExplorationShelfKey key);
// Bottom, top and horizontalCenter place a column on x; every other shelf on y.
[[nodiscard]] bool isHorizontalShelf(ExplorationShelfKey key);

// Shelves ordered by their raw values compared as text (how the shelves
// after the axis shelves are listed).
struct ShelfKeyRawOrder {
    bool operator()(ExplorationShelfKey a, ExplorationShelfKey b) const { return rawValue(a) < rawValue(b); }
};

} // namespace vorn
