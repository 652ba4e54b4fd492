#pragma once
// Runs a CompiledFrameQuery, and turns DuckDB's failures into EngineFailure.
//
// prepareFrameQuery is the one gate every compiled query passes: the text
// must hold exactly one statement, that statement must be a SELECT, and the
// number of its parameters must match. Run it on a connection of a
// RestrictedDatabase.

#include "CVornCore/Duck/DuckDB.h"
#include "CVornCore/Sql/CompiledFrameQuery.h"
#include "CVornCore/Sql/EngineFailure.h"

namespace cvorn {

// Checks, prepares and binds. The statement belongs to `connection`'s thread.
[[nodiscard]] DuckPreparedStatement prepareFrameQuery(const DuckConnection& connection, const CompiledFrameQuery& query);

// prepareFrameQuery, then a materialized execution.
[[nodiscard]] DuckResult runFrameQuery(const DuckConnection& connection, const CompiledFrameQuery& query);

// The typed failure for a DuckDB error met while preparing or running
// `query` (or a query wrapped around it): cancelled, a file of the query that
// is missing or does not parse, access outside the allowed files, a failed
// conversion, or a plain query failure. Use it where a query runs outside
// runFrameQuery (streamed or Arrow results).
[[nodiscard]] EngineFailure engineFailureFrom(const EngineError& error, const CompiledFrameQuery& query);

} // namespace cvorn
