#pragma once
// DuckDB types by DuckDB's own type ids: the connectors map each service's
// types onto DuckDB's directly (UUID, BLOB, INTERVAL, unsigned integers…),
// not onto the engine's column kinds.

#include "CVornCore/Duck/DuckLogicalType.h"

#include <duckdb.h>

namespace cvorn {

// The type of `id`, which takes no parameters (not DECIMAL, LIST, …).
[[nodiscard]] inline DuckLogicalType duckType(duckdb_type id)
{
    return DuckLogicalType(duckdb_create_logical_type(id));
}

} // namespace cvorn
