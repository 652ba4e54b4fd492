#pragma once
// Athena's column types (the Hive spellings its table metadata uses) as
// the engine reads them from result pages, and the Hive types a new table's
// columns get from DuckDB's. Pure.

#include "Connectors/TextCells.h"

#include <duckdb.h>

#include <optional>
#include <string>
#include <string_view>

namespace cvorn {

// "bigint", "decimal(10,2)", "varchar(20)", "array<string>", … Types the
// engine does not read as themselves (arrays, maps, structs, binary,
// intervals) are read as their text.
[[nodiscard]] TextColumnType athenaColumnType(std::string_view hiveType);

// The Hive type of a column written from DuckDB `type` (a type of
// athenaWritableType), e.g. "bigint", "decimal(18,3)", "string".
[[nodiscard]] std::string hiveTypeOf(duckdb_logical_type type);
// The DuckDB type a column is written as for an Athena table: its own when
// Athena has it, else text.
[[nodiscard]] DuckLogicalType athenaWritableType(duckdb_logical_type type);

} // namespace cvorn
