#pragma once
// What the engine says about a DuckDB column type: its SQL spelling and its
// counterpart among the engine's column types.

#include "CVornCore/Records/CCastableType.h"

#include <duckdb.h>

#include <string>

namespace cvorn {

// DuckDB's SQL spelling of `type` ("INTEGER", "DECIMAL(10,2)", "VARCHAR[]",
// "INTEGER[3]", "STRUCT(\"a\" INTEGER)", "MAP(VARCHAR, BIGINT)",
// "TIMESTAMP WITH TIME ZONE", "ENUM('x', 'y')"), usable in a CREATE TABLE.
// Field names and enum members are quoted. A null handle gives "INVALID".
[[nodiscard]] std::string duckTypeText(duckdb_logical_type type);

// The engine's column type of `type`: the 23 kinds by their DuckDB type,
// with the decimal's width and scale, an array's element and size and a
// list's element; INVALID for every other DuckDB type (HUGEINT, UUID, BLOB,
// INTERVAL, STRUCT, MAP, ENUM, UNION, …) and for a null handle.
[[nodiscard]] CCastableType castableTypeOf(duckdb_logical_type type);

} // namespace cvorn
