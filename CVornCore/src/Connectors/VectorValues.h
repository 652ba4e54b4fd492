#pragma once
// Reads values out of the flat vectors of a DuckDB result chunk, for the
// writers that encode them in a service's own format, over the engine's cell
// readers (Duck/VectorCells.h). Borrowed vectors; valid while their chunk is.

#include "Connectors/DuckTypes.h"

#include "CVornCore/Duck/DuckLogicalType.h"
#include "Duck/VectorCells.h"
#include "Support/Int128.h"

#include <duckdb.h>

#include <cstring>
#include <string_view>

namespace cvorn::vectorvalues {

// A DECIMAL's unscaled value, whatever its storage width.
[[nodiscard]] inline Int128 decimalAt(duckdb_vector vector, duckdb_logical_type type, idx_t row)
{
    switch (duckdb_decimal_internal_type(type)) {
    case DUCKDB_TYPE_SMALLINT: return fixedCell<int16_t>(vector, row);
    case DUCKDB_TYPE_INTEGER: return fixedCell<int32_t>(vector, row);
    case DUCKDB_TYPE_BIGINT: return fixedCell<int64_t>(vector, row);
    default: {
        const auto value = fixedCell<duckdb_hugeint>(vector, row);
        return (static_cast<Int128>(value.upper) << 64) | static_cast<Int128>(value.lower);
    }
    }
}

// The elements of row `row` of a LIST or ARRAY vector: their vector, the
// first one's position in it, and their number.
struct ListElements {
    duckdb_vector vector;
    idx_t offset;
    idx_t length;
};
[[nodiscard]] inline ListElements listAt(duckdb_vector vector, duckdb_logical_type type, idx_t row)
{
    if (duckdb_get_type_id(type) == DUCKDB_TYPE_ARRAY) {
        const idx_t size = duckdb_array_type_array_size(type);
        return {duckdb_array_vector_get_child(vector), row * size, size};
    }
    const auto entry = fixedCell<duckdb_list_entry>(vector, row);
    return {duckdb_list_vector_get_child(vector), entry.offset, entry.length};
}

// The element type of a LIST or ARRAY type.
[[nodiscard]] inline DuckLogicalType elementTypeOf(duckdb_logical_type type)
{
    return DuckLogicalType(duckdb_get_type_id(type) == DUCKDB_TYPE_ARRAY ? duckdb_array_type_child_type(type)
                                                                         : duckdb_list_type_child_type(type));
}

[[nodiscard]] inline bool isList(duckdb_logical_type type)
{
    const duckdb_type id = duckdb_get_type_id(type);
    return id == DUCKDB_TYPE_LIST || id == DUCKDB_TYPE_ARRAY;
}

// The type a column is written from, for a service that stores lists of
// scalars as one-dimensional arrays: a list of `scalar`'s choice for its
// element, a list of lists as text, any other type as `scalar` chooses.
template <class Scalar>
[[nodiscard]] DuckLogicalType writableWithLists(duckdb_logical_type type, Scalar&& scalar)
{
    if (!isList(type))
        return scalar(type);
    const DuckLogicalType element = elementTypeOf(type);
    if (isList(element.handle()))
        return duckType(DUCKDB_TYPE_VARCHAR);
    return DuckLogicalType::list(scalar(element.handle()));
}

} // namespace cvorn::vectorvalues
