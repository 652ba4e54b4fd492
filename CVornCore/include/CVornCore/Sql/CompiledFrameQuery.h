#pragma once
// One frame's record tree compiled into one DuckDB SELECT.
//
// A plain value, immutable once made and safe to hand to another thread.
// `sql` is a single statement (no trailing semicolon) shaped as
//   WITH "<frame 1 source>" AS (…), "<frame 1 step 1>" AS (…), …,
//        "<frame N source>" AS (…), …, "<frame N step k>" AS (…)
//   SELECT * FROM "<frame N step k>"
// with one CTE for each source and each step, every nested frame (of a union,
// a join or a user query) compiled once as its own chain before the frames
// that read it. It can be wrapped as a subquery: SELECT … FROM (<sql>) AS t.
//
// Cell values from steps and filter rules are never in the text: they are the
// positional parameters $1…$n, whose values are `parameters` in order (bind
// them with prepareFrameQuery). Identifiers are quoted and file paths are
// quoted literals; user SQL (user-query sources, custom-column expressions)
// is the only text taken from the frame, and it runs on a RestrictedDatabase.

#include "CVornCore/Sql/CUnreadLines.h"
#include "CVornCore/Records/CAnyDBValue.h"

#include <string>
#include <vector>

namespace cvorn {

struct CompiledFrameQuery {
    std::string sql;
    // The values of $1…$n, in order.
    std::vector<CAnyDBValue> parameters;
    // Every local file the query reads, each once, in the order first met:
    // exactly what a RestrictedDatabase running it must allow.
    std::vector<std::string> sourcePaths;
    // The remote tables the query reads (their InternalTableName), each once;
    // whoever runs the query attaches them to its connection first.
    std::vector<std::string> remoteTables;
    // The names of the result's columns, in order; none when they were
    // left to the run (columnsFromRun, FrameQueryCompiler::setColumnsFromRun).
    std::vector<std::string> columns;
    bool columnsFromRun = false;
    // The CSV files the query reads past lines that do not fit their
    // columns (CsvLayoutRepair), each once, in the order first met.
    std::vector<CUnreadLines> unreadLines;
    // Whether `sql` is one file's reader alone (SELECT * FROM read_…(…) and
    // nothing after it), which a LIMIT may follow as it stands.
    bool readerAlone = false;
    // Whether the query runs SQL a user wrote (a user query source, a
    // custom column's expression), which may itself ask for any memory.
    bool runsUserSql = false;
    // The steps of the frame (positions in its pipeline) that the service
    // of its remote source computes before the rows come, which the query
    // leaves out (FrameQueryCompiler::setRemotePlanner).
    std::vector<size_t> remoteComputedSteps;
};

} // namespace cvorn
