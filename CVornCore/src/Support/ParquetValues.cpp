/*
 * Answers whether a DuckDB type, however deeply nested, is free of HUGEINT, UHUGEINT, TIME_TZ and
 * INTERVAL, the four types refused here. Containers are answered by recursion into their parts, so
 * one refused leaf refuses the whole type: a STRUCT with a LIST of INTERVAL gives false.
 */
#include "Support/ParquetValues.h"

#include "CVornCore/Duck/DuckLogicalType.h"

namespace cvorn {

bool parquetKeepsValues(duckdb_logical_type type)
{
    switch (duckdb_get_type_id(type)) {
    case DUCKDB_TYPE_HUGEINT:
    case DUCKDB_TYPE_UHUGEINT:
    case DUCKDB_TYPE_TIME_TZ:
    case DUCKDB_TYPE_INTERVAL:
        return false;
    case DUCKDB_TYPE_LIST: {
        // DuckDB hands out child types as new handles the caller owns, so each sits in a named
        // DuckLogicalType that lives through the recursive call.
        const DuckLogicalType child(duckdb_list_type_child_type(type));
        return parquetKeepsValues(child.handle());
    }
    case DUCKDB_TYPE_ARRAY: {
        const DuckLogicalType child(duckdb_array_type_child_type(type));
        return parquetKeepsValues(child.handle());
    }
    case DUCKDB_TYPE_MAP: {
        const DuckLogicalType key(duckdb_map_type_key_type(type));
        const DuckLogicalType value(duckdb_map_type_value_type(type));
        return parquetKeepsValues(key.handle()) && parquetKeepsValues(value.handle());
    }
    case DUCKDB_TYPE_STRUCT:
        for (idx_t i = 0; i < duckdb_struct_type_child_count(type); ++i) {
            const DuckLogicalType child(duckdb_struct_type_child_type(type, i));
            if (!parquetKeepsValues(child.handle()))
                return false;
        }
        return true;
    case DUCKDB_TYPE_UNION:
        for (idx_t i = 0; i < duckdb_union_type_member_count(type); ++i) {
            const DuckLogicalType member(duckdb_union_type_member_type(type, i));
            if (!parquetKeepsValues(member.handle()))
                return false;
        }
        return true;
    // Any type not named above counts as kept, so another refused type must join the first group.
    default:
        return true;
    }
}

} // namespace cvorn
