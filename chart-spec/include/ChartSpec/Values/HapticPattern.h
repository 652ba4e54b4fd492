#pragma once
// Haptic feedback the chart page may ask for (an annotation snapping, an
// interaction committing); JSON: the case name as text.

#include "ChartSpec/Codec/CodecFwd.h"

#include <tuple>

namespace vorn::chart {

enum class HapticPattern { none, alignment, generic, levelChange };

template <>
struct EnumText<HapticPattern> {
    static constexpr std::string_view typeName = "HapticPattern";
    static constexpr std::array<std::pair<HapticPattern, std::string_view>, 4> cases {{
        {HapticPattern::none, "none"},
        {HapticPattern::alignment, "alignment"},
        {HapticPattern::generic, "generic"},
        {HapticPattern::levelChange, "levelChange"},
    }};
};

// The patterns an interaction asks for when the pointer snaps, crosses a
// threshold and commits. JSON {"snap", "threshold", "commit"}, all written;
// a missing or null key is "none".
struct HapticConfig {
    HapticPattern snap = HapticPattern::none;
    HapticPattern threshold = HapticPattern::none;
    HapticPattern commit = HapticPattern::none;

    // All three none.
    static constexpr HapticConfig none() { return {}; }

    friend bool operator==(const HapticConfig&, const HapticConfig&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(snap, threshold, commit); }
};

template <>
struct Codec<HapticConfig> {
    static HapticConfig decode(const Json& value, std::string_view what);
    static Json encode(const HapticConfig& config);
};

} // namespace vorn::chart
