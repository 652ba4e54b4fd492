#pragma once
// Which leading steps of a frame over a remote table its service can compute
// (private to the engine): the filters and the sort among its first steps,
// and a group-by that may end them, as a plan on the table's own columns
// (Sql/RemotePlan.h).
//
// The run is read from the first step on. A filter or a sort joins the plan
// when every column it reads is a table column as the table holds it and
// every rule is one a plan can state exactly (no NULL operand of an
// ordering or a range, a known operator with its values; a date part, as
// in "day.year", is the plan's too); a step that
// keeps every row and reads each row alone (a value or text step, a cast, a
// rename, a new column, a choice or order of columns) stays in DuckDB but
// lets the run go on past it, since a filter or a sort gives the same rows
// before it as after it (its changed columns are then no table column). Any
// other step, a second sort, or a filter or sort that cannot join, ends the
// run. A group-by joins (and ends it) when it groups table columns without
// date buckets and counts, counts distinct values, sums, averages, or
// takes minima and maxima of table columns, after no sort (its own order replaces it) and
// no step left to DuckDB. Pure but for `connection`, which parses custom-column expressions.

#include "CVornCore/Duck/DuckDB.h"
#include "CVornCore/Records/CAnyTransform.h"
#include "RemotePlan.h"

#include <string>
#include <vector>

namespace cvorn::sqlcompile {

// The plan of the steps up to some point of the run, and those steps (their
// positions in the frame), which DuckDB then skips.
struct RemoteRun {
    RemotePlan plan;
    std::vector<size_t> steps;
};

// Every longer run the steps allow, shortest first: run k holds the first k
// plannable steps. `tableColumns` are the remote table's columns, in order.
[[nodiscard]] std::vector<RemoteRun> remoteRuns(const std::vector<CAnyTransform>& steps,
    const std::vector<std::string>& tableColumns, const DuckConnection& connection);

} // namespace cvorn::sqlcompile
