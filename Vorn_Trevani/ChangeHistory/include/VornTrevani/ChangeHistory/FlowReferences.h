#pragma once
// The live flow with one frame of its tree replaced: what the change
// history writes when it changes a frame that the viewed frame's union,
// join or query source draws on. The profiles' replacingReferences does
// the work; a tree it refuses (a cycle, a path too deep: a crafted project
// file) gives nothing here, and the change is not written.
//
// Main thread only (the member frames are the document's).

#include <VornCore/Frame/FlowDataFrame.h>

namespace vorn {

[[nodiscard]] FlowDataFramePtr flowReplacingFrame(
    const FlowDataFramePtr& flow, const Uuid& targetId, const FlowDataFramePtr& replacement);

} // namespace vorn
