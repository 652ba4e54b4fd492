#pragma once
// When a preview's row limit may travel down into a remote table's query:
// only when the frame's first n rows are computed from exactly the first n
// rows its source delivers, so that asking the server for n rows gives the
// same answer as reading the whole table. Pure; safe on any thread.

#include <cstddef>
#include <vector>

namespace cvorn {

class CFlowDataFrame;
class CAnyTransform;

// True when the frame's source reads a table itself (not other frames) and
// every step keeps each row in its place and computes it from that row alone:
// casts, text cleaning, value replacement, column choice, order and names,
// and custom columns without aggregates, window functions or subqueries.
// Filters, sorts, groupings and duplicate removal answer false, but for the
// steps at `computedBySource` (positions in the pipeline), which the remote
// service computes before the limit (CompiledFrameQuery::remoteComputedSteps).
[[nodiscard]] bool firstRowsComeFromFirstSourceRows(
    const CFlowDataFrame& frame, const std::vector<size_t>& computedBySource = {});

// True when the frame's rows are the same whatever order its source delivers
// its rows in, so the source may read them on several threads at once: past
// the steps at `computedBySource`, the steps that keep each row in place and
// the filters lead to a group-by whose aggregates take no row order (not
// first, last or mode, whose ties go to the first row met). Its groups come
// in their keys' order. A sort is not enough: its ties keep the order they
// came in, and a preview's first rows must not change between refreshes.
// Sums and averages of floating-point columns may then differ in their last
// digits from run to run, as over a file DuckDB reads in parallel.
[[nodiscard]] bool resultIgnoresSourceOrder(
    const std::vector<CAnyTransform>& steps, const std::vector<size_t>& computedBySource = {});

} // namespace cvorn
