#pragma once
// Where the data of several frames lives together: the location of a union,
// join or user-query source, which has no place of its own.

#include "VornCore/Sources/FlowSource.h"

#include <vector>

namespace vorn {

// `local` for no frames or only local ones; `mixedLocation` when local meets
// remote; `mixedInformation` when several services meet, or when tables of one
// service differ in their connection. Terminates on cyclic frame graphs: a
// frame that is already being located contributes nothing again.
FlowSourceLocation combinedFlowSourceLocation(const std::vector<FlowDataFramePtr>& frames);

} // namespace vorn
