#pragma once
// When a preview's row limit may travel down into a remote table's query:
// only when the frame's first n rows are computed from exactly the first n
// rows its source delivers, so that asking the server for n rows gives the
// same answer as reading the whole table. Pure; safe on any thread.

#include <cstddef>
#include <vector>

namespace cvorn {

class CFlowDataFrame;

// True when the frame's source reads a table itself (not other frames) and
// every step keeps each row in its place and computes it from that row alone:
// casts, text cleaning, value replacement, column choice, order and names,
// and custom columns without aggregates, window functions or subqueries.
// Filters, sorts, groupings and duplicate removal answer false, but for the
// steps at `computedBySource` (positions in the pipeline), which the remote
// service computes before the limit (CompiledFrameQuery::remoteComputedSteps).
[[nodiscard]] bool firstRowsComeFromFirstSourceRows(
    const CFlowDataFrame& frame, const std::vector<size_t>& computedBySource = {});

} // namespace cvorn
