/*
 * Searches a DuckDB type tree depth first, asking `matches` about each type before the types
 * nested in it, and stops at the first one accepted.
 */
#include "Duck/LogicalTypeWalk.h"

#include "CVornCore/Duck/DuckLogicalType.h"

namespace cvorn {

bool holdsTypeOf(duckdb_logical_type type, const std::function<bool(duckdb_type)>& matches)
{
    const duckdb_type id = duckdb_get_type_id(type);
    if (matches(id))
        return true;
    // DuckDB hands out each nested type as a new handle that the caller must destroy; `owned` does
    // so on every way out, also when `matches` throws.
    const auto holds = [&](duckdb_logical_type nested) {
        const DuckLogicalType owned(nested);
        return holdsTypeOf(owned.handle(), matches);
    };
    switch (id) {
    case DUCKDB_TYPE_LIST:
        return holds(duckdb_list_type_child_type(type));
    case DUCKDB_TYPE_ARRAY:
        return holds(duckdb_array_type_child_type(type));
    case DUCKDB_TYPE_MAP:
        return holds(duckdb_map_type_key_type(type)) || holds(duckdb_map_type_value_type(type));
    case DUCKDB_TYPE_STRUCT:
        // For STRUCT(a INTEGER, b HUGEINT[]) and a test for HUGEINT, field a fails, then b's list
        // leads to its element, which matches.
        for (idx_t i = 0; i < duckdb_struct_type_child_count(type); ++i) {
            if (holds(duckdb_struct_type_child_type(type, i)))
                return true;
        }
        return false;
    case DUCKDB_TYPE_UNION:
        for (idx_t i = 0; i < duckdb_union_type_member_count(type); ++i) {
            if (holds(duckdb_union_type_member_type(type, i)))
                return true;
        }
        return false;
    default:
        return false;
    }
}

} // namespace cvorn
