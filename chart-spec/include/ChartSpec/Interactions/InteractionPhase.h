#pragma once
// The phase of a range or rectangle-selection event: still dragging, the
// selection committed, or the selection removed. Its raw text (the case
// name) is its JSON form.

#include "ChartSpec/Codec/CodecFwd.h"

namespace vorn::chart {

enum class InteractionPhase { drag, commit, cleared };

template <>
struct EnumText<InteractionPhase> {
    static constexpr std::string_view typeName = "InteractionPhase";
    static constexpr std::array<std::pair<InteractionPhase, std::string_view>, 3> cases {{
        {InteractionPhase::drag, "drag"},
        {InteractionPhase::commit, "commit"},
        {InteractionPhase::cleared, "cleared"},
    }};
};

// rawValue(phase) gives "drag", "commit" or "cleared";
// fromRawValue<InteractionPhase>(text) matches exactly (case-sensitive,
// untrimmed) and gives nothing for any other text.

} // namespace vorn::chart
