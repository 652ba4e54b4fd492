#pragma once
// Dragging a frame against another: while the dragged frame's edge is within
// 16 points of a facing edge of another frame, the two collide, and dropping
// offers to combine them (a union when one lies above the other, a join when
// they lie side by side). Only frames collide; charts and folders never do.
// Pure functions on canvas rectangles (y growing downward).

#include "VornTrevani/Canvas/CanvasEdge.h"

#include <VornCore/Foundation/JsonFwd.h>
#include <VornCore/Foundation/Uuid.h>

#include <QRectF>

#include <optional>
#include <vector>

namespace vorn {

// The kind of a collision. The canvas only produces `frameToFrame`. Written
// as {"caseName": {}}; the names keep the canvas's long-standing spelling.
enum class CollitionType { frameToFrame, frameToChart };

[[nodiscard]] Json toJson(CollitionType type);
// Exactly one recognised key, else DecodingError ("Invalid number of keys
// found, expected one.").
[[nodiscard]] CollitionType collitionTypeFromJson(const Json& value);

struct DragCollision {
    CollitionType collitionType = CollitionType::frameToFrame;
    Uuid elementId1; // the dragged frame (the one under the pointer)
    CanvasEdge edge1 = CanvasEdge::top;
    Uuid elementId2; // the frame it meets
    CanvasEdge edge2 = CanvasEdge::bottom; // always the opposite of edge1

    friend bool operator==(const DragCollision&, const DragCollision&) = default;
};

// An element as the collision test sees it.
struct CollisionCandidate {
    Uuid id;
    QRectF frame;
    bool isFrame = false;
};

// The band, 16 points thick, that straddles one edge of the rectangle and
// reaches 8 points beyond it on every side.
[[nodiscard]] QRectF edgeBand(const QRectF& rect, CanvasEdge edge);

// The first candidate (in order) whose facing band meets one of the dragged
// frame's bands, testing top, trailing, bottom, leading in that order; none
// when the dragged element is no frame. Candidates that are no frames are
// skipped. The caller leaves the other moved (selected) elements out.
[[nodiscard]] std::optional<DragCollision> findDragCollision(
    const CollisionCandidate& dragged, const std::vector<CollisionCandidate>& candidates);

// What dropping on a collision offers: the sheet and its frames A and B. A
// join names the left frame first; a union names the dragged frame first.
struct FrameCombination {
    enum class Kind { union_, join };
    Kind kind = Kind::union_;
    Uuid frameIdA;
    Uuid frameIdB;

    friend bool operator==(const FrameCombination&, const FrameCombination&) = default;
};

// None for a collision that is not frame to frame.
[[nodiscard]] std::optional<FrameCombination> combinationFor(const DragCollision& collision);

} // namespace vorn
