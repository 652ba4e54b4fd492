#pragma once
// A frame's source tree with every reference to one frame id replaced by
// another frame: what the change history asks for after it edited a copy
// of a frame that lies upstream (inside a union, a join or a query's
// referenced frames). Pure: nothing is changed in place, new frames and
// sources are made only along the paths to a replaced frame, and every
// part that did not change is the very object it was (identity, not
// content, tells a change).
//
// The tree comes from a project file, so it is outside input: a path deeper
// than maxFrameReferenceDepth, or one that meets a frame it is already
// inside (a cycle), is refused with FrameReferenceError instead of
// recursing without end. Any thread that may read the frames.

#include <VornCore/Foundation/Uuid.h>
#include <VornCore/Frame/FlowDataFrame.h>

#include <optional>
#include <stdexcept>

namespace vorn {

inline constexpr int maxFrameReferenceDepth = 64;

class FrameReferenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// `frame` itself when nothing below it refers to `id`; `replacement` when
// `frame` is that frame.
[[nodiscard]] FlowDataFramePtr replacingReferences(
    const FlowDataFramePtr& frame, const Uuid& id, const FlowDataFramePtr& replacement);
// A new source, or nothing when no reference below `source` changed.
[[nodiscard]] std::optional<AnyFlowSource> replacingReferences(
    const AnyFlowSource& source, const Uuid& id, const FlowDataFramePtr& replacement);

} // namespace vorn
