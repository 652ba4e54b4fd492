#pragma once
// The kind of a join of two frames.

#include "VornCore/Foundation/JsonFwd.h"

#include <array>
#include <optional>
#include <string_view>

namespace vorn {

enum class FrameJoinType {
    inner,
    outer,
    left,
    right,
    leftAnti,
    rightAnti,
    outerExclusive,
};

inline constexpr std::array<FrameJoinType, 7> allFrameJoinTypes = {
    FrameJoinType::inner,
    FrameJoinType::outer,
    FrameJoinType::left,
    FrameJoinType::right,
    FrameJoinType::leftAnti,
    FrameJoinType::rightAnti,
    FrameJoinType::outerExclusive,
};

// "inner", "leftAnti", …
std::string_view caseName(FrameJoinType type);
std::optional<FrameJoinType> frameJoinTypeFromCaseName(std::string_view text);

// {"leftAnti": {}}
Json toJson(FrameJoinType type);
// Exactly one of the object's keys must name a case, and its value must be
// an object (its content is ignored); keys naming no case are ignored.
FrameJoinType frameJoinTypeFromJson(const Json& value);

} // namespace vorn
