#pragma once
// How a DuckDB column is written into a new PostgreSQL table: the DuckDB
// type the engine casts it to first (so the encoder knows few types), the
// PostgreSQL type of the new column, and each value in binary COPY format.
//
//   BOOLEAN, SMALLINT, INTEGER, BIGINT       boolean, smallint, integer, bigint
//   TINYINT, UTINYINT / USMALLINT / UINTEGER smallint / integer / bigint (widened)
//   UBIGINT, HUGEINT, UHUGEINT               numeric(20,0) / numeric(38,0)
//   FLOAT, DOUBLE, DECIMAL(p, s)             real, double precision, numeric(p, s)
//   VARCHAR, BLOB, UUID                      text, bytea, uuid
//   DATE, TIME, TIME WITH TIME ZONE          date, time, time with time zone
//   TIMESTAMP (any unit), … WITH TIME ZONE   timestamp, timestamp with time zone
//   INTERVAL                                 interval
//   LIST or ARRAY of any of these            a one-dimensional array
//   anything else (STRUCT, MAP, ENUM, BIT…)  text (DuckDB's text of the value)
//
// Pure; safe on any thread.

#include "CVornCore/Duck/DuckLogicalType.h"

#include <duckdb.h>

#include <string>

namespace cvorn {

// The type a column of `type` is cast to before it is written.
[[nodiscard]] DuckLogicalType pgWritableType(duckdb_logical_type type);

// PostgreSQL's spelling of the column type for a writable type.
[[nodiscard]] std::string pgColumnTypeOf(duckdb_logical_type writable);

// Appends the binary COPY field (length and bytes, or -1 for NULL) of row
// `row` of `vector`, whose type is the writable `type`.
void appendPgField(duckdb_vector vector, duckdb_logical_type type, idx_t row, std::string& out);

} // namespace cvorn
