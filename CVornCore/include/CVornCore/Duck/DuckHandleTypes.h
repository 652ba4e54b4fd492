#pragma once
// DuckDB's handle types, declared exactly as duckdb.h declares them (each a
// pointer to an opaque struct), for the engine's public headers that the
// core reaches: they may name a handle without bringing duckdb.h along. Only
// the engine's own sources, which include duckdb.h, do anything with one.

typedef struct _duckdb_connection* duckdb_connection;
typedef struct _duckdb_logical_type* duckdb_logical_type;
typedef struct _duckdb_data_chunk* duckdb_data_chunk;
typedef struct _duckdb_arrow_options* duckdb_arrow_options;
