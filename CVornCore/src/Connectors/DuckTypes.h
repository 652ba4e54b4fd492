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

// The type a column is written in by the services that keep DuckDB's
// scalar types much as they are (BigQuery, Snowflake): small unsigned
// integers widened to BIGINT, the widest integers as DECIMAL(38,0), and
// what has no scalar counterpart as text.
[[nodiscard]] inline DuckLogicalType scalarWritableType(duckdb_logical_type type)
{
    switch (duckdb_get_type_id(type)) {
    case DUCKDB_TYPE_UTINYINT:
    case DUCKDB_TYPE_USMALLINT:
    case DUCKDB_TYPE_UINTEGER:
        return duckType(DUCKDB_TYPE_BIGINT);
    case DUCKDB_TYPE_UBIGINT:
    case DUCKDB_TYPE_HUGEINT:
    case DUCKDB_TYPE_UHUGEINT:
        return DuckLogicalType(duckdb_create_decimal_type(38, 0));
    case DUCKDB_TYPE_DECIMAL:
        return DuckLogicalType(duckdb_create_decimal_type(duckdb_decimal_width(type), duckdb_decimal_scale(type)));
    case DUCKDB_TYPE_BOOLEAN:
    case DUCKDB_TYPE_TINYINT:
    case DUCKDB_TYPE_SMALLINT:
    case DUCKDB_TYPE_INTEGER:
    case DUCKDB_TYPE_BIGINT:
    case DUCKDB_TYPE_FLOAT:
    case DUCKDB_TYPE_DOUBLE:
    case DUCKDB_TYPE_VARCHAR:
    case DUCKDB_TYPE_BLOB:
    case DUCKDB_TYPE_DATE:
    case DUCKDB_TYPE_TIME:
    case DUCKDB_TYPE_TIMESTAMP:
    case DUCKDB_TYPE_TIMESTAMP_S:
    case DUCKDB_TYPE_TIMESTAMP_MS:
    case DUCKDB_TYPE_TIMESTAMP_NS:
    case DUCKDB_TYPE_TIMESTAMP_TZ:
        return duckType(duckdb_get_type_id(type));
    default:
        // Times with zones, intervals, UUIDs, enums, lists, structs, maps: as text.
        return duckType(DUCKDB_TYPE_VARCHAR);
    }
}

} // namespace cvorn
