#pragma once
// The one walk over a frame and every frame it reads (the two sides of a
// join or union, the frames a user query names): what needs the whole tree
// (its files, its content) visits it through this.

#include <functional>

namespace cvorn {

class CFlowDataFrame;

// Calls `visit` on `frame` and then, depth first in the order its source
// names them, on every frame it reads. Each frame object is visited once
// (a frame read twice is not walked again); frames nested deeper than
// FrameQueryCompiler::maximumFrameDepth are not visited. Pure: reads no file.
void walkFrameTree(const CFlowDataFrame& frame, const std::function<void(const CFlowDataFrame&)>& visit);

} // namespace cvorn
