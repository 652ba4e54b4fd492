#pragma once
// What the union, join and user-query sources share about the frames they
// read: checking them, comparing them and writing them whole.

#include "VornCore/Frame/FlowDataFrame.h"

#include <string_view>

namespace vorn::detail {

// The frame itself; a null frame is a programmer error reported as
// std::invalid_argument naming `what`.
FlowDataFramePtr requireFrame(FlowDataFramePtr frame, std::string_view what);

// Frame equality (source and steps), short-cut when both are one object.
bool sameFrames(const FlowDataFramePtr& a, const FlowDataFramePtr& b);

// The frame's own JSON. A frame graph that leads back to a frame already
// being written cannot be written as a tree: that throws VornError instead
// of recursing without end.
Json memberFrameToJson(const FlowDataFrame& frame);

// An empty JSON object with room for `members` members. An ordered object
// copies (not moves) its members when it grows, so an object that receives
// whole frames is sized up front: otherwise writing nested sources would
// copy each subtree once per level above it.
Json objectWithRoom(size_t members);

} // namespace vorn::detail
