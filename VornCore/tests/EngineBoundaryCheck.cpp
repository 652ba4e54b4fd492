// The core sees the engine through its records only: DuckDB's C API stays
// inside CVornCore, so no code of the core or above can reach duckdb.h. The
// build checks it here, in a translation unit of the core's tests, which has
// every include path the core and its users have.

#if __has_include(<duckdb.h>)
#error "duckdb.h must stay inside CVornCore: the core and everything above it may not reach it"
#endif
