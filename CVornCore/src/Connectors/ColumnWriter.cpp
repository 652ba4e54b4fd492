/*
 * Writes values straight into the memory of one DuckDB vector, looking up its data pointer on each
 * call instead of keeping it.
 */
#include "ColumnWriter.h"

#include "Support/Utf8.h"

#include "CVornCore/Duck/DuckDB.h"

#include <string>

namespace cvorn {

void ColumnWriter::setNull(idx_t row)
{
    // A vector may have no validity mask until one is requested, so this must come before the mask
    // is fetched; otherwise the pointer could be null.
    duckdb_vector_ensure_validity_writable(m_vector);
    duckdb_validity_set_row_invalid(duckdb_vector_get_validity(m_vector), row);
}

void ColumnWriter::setDecimal(idx_t row, uint8_t width, Int128 unscaled)
{
    // The unscaled value 12345 of a DECIMAL(9,2) is stored as int32_t; at width 10 the same number
    // takes int64_t.
    if (width <= 4)
        set(row, static_cast<int16_t>(unscaled));
    else if (width <= 9)
        set(row, static_cast<int32_t>(unscaled));
    else if (width <= 18)
        set(row, static_cast<int64_t>(unscaled));
    else
        set(row, duckdb_hugeint{static_cast<uint64_t>(unscaled), static_cast<int64_t>(unscaled >> 64)});
}

void ColumnWriter::setBytes(idx_t row, std::string_view bytes)
{
    duckdb_vector_assign_string_element_len(m_vector, row, bytes.data(), bytes.size());
}

void ColumnWriter::setText(idx_t row, std::string_view bytes)
{
    if (utf8::isValid(bytes)) {
        setBytes(row, bytes);
    } else {
        const std::string repaired = utf8::repaired(bytes);
        setBytes(row, repaired);
    }
}

idx_t ColumnWriter::beginList(idx_t row, idx_t length)
{
    // Rows share one child vector: if it holds 5 elements, a row of 3 gets the entry {5, 3} and
    // the child grows to 8.
    const idx_t first = duckdb_list_vector_get_size(m_vector);
    if (duckdb_list_vector_reserve(m_vector, first + length) != DuckDBSuccess
        || duckdb_list_vector_set_size(m_vector, first + length) != DuckDBSuccess)
        throw EngineError("A list of " + std::to_string(length) + " elements does not fit in memory");
    auto* entries = static_cast<duckdb_list_entry*>(duckdb_vector_get_data(m_vector));
    entries[row] = duckdb_list_entry{first, length};
    return first;
}

} // namespace cvorn
