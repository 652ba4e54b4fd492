#pragma once
// Writes decoded values into one DuckDB vector of a chunk that a remote
// scan fills. Wire decoders (PostgreSQL's binary COPY, ClickHouse's Native
// blocks) call it row by row; it knows nothing of their formats.
//
// Borrowed vector: valid while the chunk is. One thread at a time.

#include "Support/Int128.h"

#include <duckdb.h>

#include <cstdint>
#include <cstring>
#include <string_view>

namespace cvorn {

class ColumnWriter {
public:
    explicit ColumnWriter(duckdb_vector vector) noexcept
        : m_vector(vector)
    {
    }

    void setNull(idx_t row);
    // A value of the vector's physical width (int32_t for INTEGER and DATE,
    // duckdb_hugeint for a wide DECIMAL, …).
    template <class T>
    void set(idx_t row, const T& value)
    {
        std::memcpy(static_cast<char*>(duckdb_vector_get_data(m_vector)) + row * sizeof(T), &value, sizeof(T));
    }
    // A DECIMAL of `width` digits from its unscaled value, stored at the
    // width DuckDB keeps it in (16, 32, 64 or 128 bits).
    void setDecimal(idx_t row, uint8_t width, Int128 unscaled);
    // VARCHAR (the caller passes valid UTF-8) or BLOB bytes.
    void setBytes(idx_t row, std::string_view bytes);
    // VARCHAR from bytes that may not be UTF-8: ill-formed sequences become U+FFFD.
    void setText(idx_t row, std::string_view bytes);

    // A LIST vector: makes row `row` a list of `length` elements and returns
    // the position of its first element in the child vector (written through
    // elements()). Lists are appended in row order.
    idx_t beginList(idx_t row, idx_t length);
    [[nodiscard]] ColumnWriter elements() const noexcept { return ColumnWriter(duckdb_list_vector_get_child(m_vector)); }

private:
    duckdb_vector m_vector;
};

} // namespace cvorn
