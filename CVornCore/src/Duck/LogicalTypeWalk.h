#pragma once
// Questions about a DuckDB type and the types nested in it (private to the
// engine).

#include <duckdb.h>

#include <functional>

namespace cvorn {

// Whether `type`, or a type nested in it (a list's or array's elements, a
// map's keys and values, a struct's fields, a union's members), is of a
// kind `matches` accepts.
[[nodiscard]] bool holdsTypeOf(duckdb_logical_type type, const std::function<bool(duckdb_type)>& matches);

} // namespace cvorn
