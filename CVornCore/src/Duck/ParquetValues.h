#pragma once
// Which values a Parquet file, as DuckDB writes it, gives back changed
// (private to the engine). The engine's own Parquet files (checkpoints, the
// copies of Excel and Arrow sources) must read back exactly as their rows
// were.

#include <duckdb.h>

namespace cvorn {

// False for the types whose values Parquet changes, and the nested types
// that hold one: HUGEINT and UHUGEINT (written as DOUBLE), TIME WITH TIME
// ZONE (moved to UTC), INTERVAL (cut to milliseconds) and UNION (written as
// an unnamed struct of its tag and members). Other types may come back as
// another type (an ENUM as VARCHAR) with the same values.
[[nodiscard]] bool parquetKeepsValues(duckdb_logical_type type);

} // namespace cvorn
