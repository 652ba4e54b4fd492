#pragma once
// How soon a frame's first rows come out of its compiled query: what decides
// how a preview asks DuckDB for the first n of them.
//
// - early: rows come in the order their sources are read, one for each
//   source row (no step drops rows): a LIMIT ends the reading after n rows.
// - sorted: the query ends in an ORDER BY (a sort, a group-by or a
//   drop-duplicates step, or a join, followed only by steps that keep every
//   row): a LIMIT makes DuckDB keep only the top n while it sorts.
// - filteredInOrder: a filter may keep few rows of rows that otherwise come
//   early: a LIMIT may have to read everything, on one thread, but it reads
//   the rows as they come and ends as soon as it has n.
// - late: a step (a filter after a sort, say) or a source (a user query, a
//   union of such frames) may keep few rows, which may lie anywhere, and a
//   LIMIT may first have to make every row of what comes before.
//
// Pure: reads the record tree only.

#include "CVornCore/Records/CFlowDataFrame.h"

namespace cvorn {

enum class RowArrival { early, sorted, filteredInOrder, late };

[[nodiscard]] RowArrival frameRowArrival(const CFlowDataFrame& frame);

} // namespace cvorn
