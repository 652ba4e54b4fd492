/*
 * Finds where a dragged frame meets another frame on the canvas and says how the two would
 * combine. findDragCollision tests a band around an edge of the dragged frame against the facing
 * band of a candidate, and combinationFor turns the edge that met into a union or a join. The JSON
 * functions share one name table, so writing and reading use the same words.
 */
#include "VornTrevani/Canvas/DragCollision.h"

#include "VornCore/Foundation/Json.h"
#include <array>
#include <string_view>
#include <utility>

namespace vorn {

namespace {

constexpr std::array<std::pair<CollitionType, std::string_view>, 2> collitionNames{{
    {CollitionType::frameToFrame, "frameToFrame"},
    {CollitionType::frameToChart, "frameToChart"},
}};

// A non-empty overlap: touching bands do not collide.
bool meets(const QRectF& a, const QRectF& b)
{
    return a.intersects(b);
}

} // namespace

Json toJson(CollitionType type)
{
    for (const auto& [value, name] : collitionNames)
        if (value == type)
            return json::caseObject(name);
    // A value outside the table is written under the first name, so the order of collitionNames
    // matters.
    return json::caseObject(collitionNames.front().second);
}

CollitionType collitionTypeFromJson(const Json& value)
{
    return json::onlyCase(value, "a collision type", collitionNames, [](const auto& entry) { return entry.second; })
        .first.first;
}

// The band is 16 thick, centred on the edge, and runs 8 past both ends. For a rectangle at (0, 0)
// of 100 by 50, the top band is (-8, -8, 116, 16).
QRectF edgeBand(const QRectF& rect, CanvasEdge edge)
{
    constexpr double half = 8;
    switch (edge) {
    case CanvasEdge::top: return {rect.left() - half, rect.top() - half, rect.width() + 2 * half, 2 * half};
    case CanvasEdge::trailing: return {rect.right() - half, rect.top() - half, 2 * half, rect.height() + 2 * half};
    case CanvasEdge::bottom: return {rect.left() - half, rect.bottom() - half, rect.width() + 2 * half, 2 * half};
    case CanvasEdge::leading: return {rect.left() - half, rect.top() - half, 2 * half, rect.height() + 2 * half};
    }
    return {};
}

std::optional<DragCollision> findDragCollision(
    const CollisionCandidate& dragged, const std::vector<CollisionCandidate>& candidates)
{
    if (!dragged.isFrame)
        return std::nullopt;
    constexpr std::array order{CanvasEdge::top, CanvasEdge::trailing, CanvasEdge::bottom, CanvasEdge::leading};
    // The first hit wins, not the nearest: candidate order decides, then the edge order above.
    for (const CollisionCandidate& candidate : candidates) {
        if (!candidate.isFrame)
            continue;
        for (const CanvasEdge edge : order) {
            const CanvasEdge facing = oppositeEdge(edge);
            // Both bands reach 8 out, so facing edges less than 16 apart collide.
            if (meets(edgeBand(dragged.frame, edge), edgeBand(candidate.frame, facing)))
                return DragCollision{CollitionType::frameToFrame, dragged.id, edge, candidate.id, facing};
        }
    }
    return std::nullopt;
}

std::optional<FrameCombination> combinationFor(const DragCollision& collision)
{
    if (collision.collitionType != CollitionType::frameToFrame)
        return std::nullopt;
    switch (collision.edge1) {
    case CanvasEdge::top:
    case CanvasEdge::bottom:
        return FrameCombination{FrameCombination::Kind::union_, collision.elementId1, collision.elementId2};
    case CanvasEdge::leading:
        // A dragged frame met at its leading edge lies after the other one, so the other comes
        // first in the join.
        return FrameCombination{FrameCombination::Kind::join, collision.elementId2, collision.elementId1};
    case CanvasEdge::trailing:
        return FrameCombination{FrameCombination::Kind::join, collision.elementId1, collision.elementId2};
    }
    return std::nullopt;
}

} // namespace vorn
