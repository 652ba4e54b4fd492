#pragma once
// What a description run of a frame is made of, copied out of the frame on
// the main thread: its name, row count and schema, and for each column a few
// distinct texts of the frame's own preview (its first thousand rows; a
// filter or query preview shown in its place is not the frame's data) and
// its neighbours' names.
//
// Main thread (the frame's state is read).

#include "VornTrevani/DictionaryDiscovery/DiscoveryRequests.h"

#include <optional>
#include <string>

namespace vorn {

class DataFrame;

// Every missing description of the frame; none without a schema.
[[nodiscard]] std::optional<DiscoveryPlan> discoveryPlan(const DataFrame& frame);
// The request of one column; none without a schema or that column.
[[nodiscard]] std::optional<ColumnDiscoveryTask> columnDiscoveryTask(const DataFrame& frame, const std::string& column);

} // namespace vorn
