#pragma once
// Move-only owner of a DuckDB logical type (duckdb_logical_type).
//
// This header declares nothing of DuckDB but the handle's type, so
// the core can make the types it hands to the engine (a schema's column
// types) and keep the engine's (CSchemaItem::original_type) without seeing
// duckdb.h; the engine's own sources use handle() with the C API.
//
// The factories check what the C API would otherwise turn into a process
// abort or a null handle, and throw EngineError (Duck/DuckDB.h, a
// std::runtime_error) instead: a decimal wider than DuckDB supports raises an
// internal exception through the C boundary. Readers of an empty owner
// (default-constructed, moved-from or reset) throw EngineError as well. Not
// shared between threads while it is being moved.

#include "CVornCore/Duck/DuckHandleTypes.h"
#include "CVornCore/Duck/UniqueDuckHandle.h"
#include "CVornCore/Records/CCastableType.h"

#include <cstdint>
#include <string>

namespace cvorn {

// Releases a logical type (duckdb_destroy_logical_type).
void destroyDuckLogicalType(duckdb_logical_type* type) noexcept;

class DuckLogicalType {
public:
    using Handle = duckdb_logical_type;

    // DuckDB's decimal limits: 1 to 38 digits, scale at most the width.
    static constexpr uint8_t maximumDecimalWidth = 38;

    // An empty owner, holding no handle.
    DuckLogicalType() = default;
    // Takes ownership of `handle` (may be null).
    explicit DuckLogicalType(Handle handle) noexcept
        : m_type(handle)
    {
    }
    DuckLogicalType(DuckLogicalType&& other) noexcept = default;
    DuckLogicalType& operator=(DuckLogicalType&& other) noexcept = default;
    DuckLogicalType(const DuckLogicalType&) = delete;
    DuckLogicalType& operator=(const DuckLogicalType&) = delete;

    // DuckDB's type of a column kind without parameters (BOOL is BOOLEAN,
    // STRING is VARCHAR, TIMESTAMP_TZ is TIMESTAMP WITH TIME ZONE, …);
    // INVALID and the parameterised kinds (DECIMAL, ARRAY, LIST) give
    // DuckDB's INVALID type.
    static DuckLogicalType primitive(CCastableTypeId kind);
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
    [[nodiscard]] Handle handle() const noexcept { return m_type.get(); }
    // Hands the handle to the caller, who must destroy it; leaves this empty.
    [[nodiscard]] Handle release() noexcept { return m_type.release(); }
    void reset() noexcept { m_type.reset(); }

    // DuckDB's SQL spelling of the type ("INTEGER", "DECIMAL(10,2)",
    // "VARCHAR[]", "INTEGER[3]", …; see duckTypeText); "INVALID" when empty.
    [[nodiscard]] std::string text() const;
    // Decimal width and scale; 0 for other kinds, as DuckDB answers.
    [[nodiscard]] uint8_t decimalWidth() const;
    [[nodiscard]] uint8_t decimalScale() const;
    // The element type of a list or array.
    [[nodiscard]] DuckLogicalType childType() const;
    [[nodiscard]] uint64_t arraySize() const;

private:
    void requireValid() const;
    UniqueDuckHandle<Handle, destroyDuckLogicalType> m_type;
};

} // namespace cvorn
