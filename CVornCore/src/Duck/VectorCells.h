#pragma once
// Reading the cells of a flat DuckDB vector (of a result or argument chunk),
// the one way the engine and the connectors read them (private to the
// engine). Borrowed vectors; what a cell gives is valid while its chunk is.

#include <duckdb.h>

#include <cstring>
#include <string_view>

namespace cvorn {

// Whether the cell at `row` holds a value (not NULL).
[[nodiscard]] inline bool isValidCell(duckdb_vector vector, idx_t row)
{
    uint64_t* validity = duckdb_vector_get_validity(vector);
    return !validity || duckdb_validity_row_is_valid(validity, row);
}

// A fixed-width cell, as `T` of the vector's physical type (copied out, so
// the data need not be aligned for T).
template <class T>
[[nodiscard]] T fixedCell(duckdb_vector vector, idx_t row)
{
    T value;
    std::memcpy(&value, static_cast<const char*>(duckdb_vector_get_data(vector)) + row * sizeof(T), sizeof(T));
    return value;
}

// The bytes of a VARCHAR or BLOB cell.
[[nodiscard]] inline std::string_view textCell(duckdb_vector vector, idx_t row)
{
    auto* cell = static_cast<duckdb_string_t*>(duckdb_vector_get_data(vector)) + row;
    return {duckdb_string_t_data(cell), duckdb_string_t_length(*cell)};
}

} // namespace cvorn
