#pragma once
// The zoom levels the canvas steps through, in percent, and where a step in
// or out goes from any level: in to the smallest preset above the level, out
// to the largest preset below it. So from a level between presets each step
// lands on the neighbouring preset (from 110 %: in 125 %, out 100 %), and out
// from 30 % reaches 25 %. Pure functions.

#include <array>
#include <optional>

namespace vorn {

inline constexpr std::array zoomPresets{25, 50, 75, 100, 125, 150, 200, 300, 400};

// None when there is no preset above (at or beyond 400 %).
[[nodiscard]] std::optional<int> zoomInLevel(int level);
// None when there is no preset below (at or below 25 %).
[[nodiscard]] std::optional<int> zoomOutLevel(int level);

} // namespace vorn
