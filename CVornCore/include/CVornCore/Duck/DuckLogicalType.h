#pragma once
// Move-only owner of a DuckDB logical type (duckdb_logical_type).
//
// The factories check what the C API would otherwise turn into a process
// abort or a null handle, and throw EngineError instead: a decimal wider than
// DuckDB supports raises an internal exception through the C boundary.
// Readers of an empty owner (default-constructed, moved-from or reset) throw
// EngineError as well. Not shared between threads while it is being moved.

#include "CVornCore/Duck/DuckDB.h"

#include <duckdb.h>

#include <cstdint>

namespace cvorn {

class DuckLogicalType {
public:
    // DuckDB's decimal limits: 1 to 38 digits, scale at most the width.
    static constexpr uint8_t maximumDecimalWidth = 38;

    // An empty owner, holding no handle.
    DuckLogicalType() = default;
    // Takes ownership of `handle` (may be null).
    explicit DuckLogicalType(duckdb_logical_type handle) noexcept
        : m_type(handle)
    {
    }
    DuckLogicalType(DuckLogicalType&& other) noexcept = default;
    DuckLogicalType& operator=(DuckLogicalType&& other) noexcept = default;
    DuckLogicalType(const DuckLogicalType&) = delete;
    DuckLogicalType& operator=(const DuckLogicalType&) = delete;

    // A type without parameters (BOOLEAN, VARCHAR, TIMESTAMP_TZ, …);
    // DUCKDB_TYPE_INVALID and the parameterised kinds give DuckDB's INVALID type.
    static DuckLogicalType primitive(duckdb_type type);
    static DuckLogicalType invalid();
    // Throws EngineError unless 1 <= width <= 38 and scale <= width.
    static DuckLogicalType decimal(uint8_t width, uint8_t scale);
    // Throws EngineError when `element` is empty.
    static DuckLogicalType list(const DuckLogicalType& element);
    // Throws EngineError when `element` is empty or DuckDB refuses the size
    // (it takes fewer than 100000 elements).
    static DuckLogicalType array(const DuckLogicalType& element, uint64_t size);

    [[nodiscard]] bool isValid() const noexcept { return m_type.get() != nullptr; }
    // Borrowed; stays owned by this object.
    [[nodiscard]] duckdb_logical_type handle() const noexcept { return m_type.get(); }
    // Hands the handle to the caller, who must destroy it; leaves this empty.
    [[nodiscard]] duckdb_logical_type release() noexcept { return m_type.release(); }
    void reset() noexcept { m_type.reset(); }

    [[nodiscard]] duckdb_type typeId() const;
    // Decimal width and scale; 0 for other kinds, as DuckDB answers.
    [[nodiscard]] uint8_t decimalWidth() const;
    [[nodiscard]] uint8_t decimalScale() const;
    // The element type of a list or array.
    [[nodiscard]] DuckLogicalType childType() const;
    [[nodiscard]] uint64_t arraySize() const;

private:
    void requireValid() const;
    UniqueDuckHandle<duckdb_logical_type, duckdb_destroy_logical_type> m_type;
};

} // namespace cvorn
