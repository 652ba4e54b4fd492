/*
 * Names the join types by position in a table and reads or writes them as single-case JSON
 * objects, with no raw string form.
 */
#include "VornCore/Sources/FrameJoinType.h"

#include "VornCore/Foundation/Json.h"
namespace vorn {

namespace {

// Indexed by the enumerator's number, so the order here must follow the enumeration: index 4 is
// "leftAnti".
constexpr std::array<std::string_view, 7> caseNames = {
    "inner",
    "outer",
    "left",
    "right",
    "leftAnti",
    "rightAnti",
    "outerExclusive",
};

} // namespace

std::string_view caseName(FrameJoinType type)
{
    const auto index = static_cast<size_t>(type);
    return index < caseNames.size() ? caseNames[index] : std::string_view {};
}

std::optional<FrameJoinType> frameJoinTypeFromCaseName(std::string_view text)
{
    for (const FrameJoinType type : allFrameJoinTypes)
        if (caseName(type) == text)
            return type;
    return std::nullopt;
}

Json toJson(FrameJoinType type) { return json::caseObject(caseName(type)); }

FrameJoinType frameJoinTypeFromJson(const Json& value)
{
    const auto [found, payload] = json::onlyCase(value, "FrameJoinType", allFrameJoinTypes,
        [](FrameJoinType type) { return caseName(type); });
    // The payload must be an object, but its members are not looked at.
    json::requireObject(*payload, "FrameJoinType." + std::string(caseName(found)));
    return found;
}

} // namespace vorn
