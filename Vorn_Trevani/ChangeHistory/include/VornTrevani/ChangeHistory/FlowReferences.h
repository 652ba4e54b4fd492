#pragma once
// Rewriting a frame tree with one of its frames replaced: what the change
// history writes when it changes a frame that the viewed frame's union,
// join or query source draws on.
//
// Main thread only (the member frames are the document's).

#include <VornCore/Frame/FlowDataFrame.h>

namespace vorn {

// `flow` with every reference to the frame `targetId` replaced by
// `replacement`: the replacement itself when `flow` is that frame;
// otherwise, when the target lies in `flow`'s source tree, a new frame with
// `flow`'s id, name and steps over a copy of its source whose member frames
// are rewritten the same way (source ids kept); `flow` itself when the
// target is not in its tree. Frames outside the path are shared, not copied.
[[nodiscard]] FlowDataFramePtr replacingReferences(
    const FlowDataFramePtr& flow, const Uuid& targetId, const FlowDataFramePtr& replacement);

} // namespace vorn
