#pragma once
// Rows that our own readers produce (an Excel sheet, an Arrow file), handed
// to DuckDB chunk by chunk through a table function (private to the engine).
//
// A row source is read once, front to back, on one thread at a time: DuckDB
// calls columns() while it binds the function and fill() until it answers 0.
// Failures are thrown as EngineFailure and reach the statement that reads the
// function as its error.

#include "CVornCore/Duck/DuckDB.h"
#include "CVornCore/Duck/DuckLogicalType.h"
#include "CVornCore/Sql/EngineFailure.h"

#include <duckdb.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace cvorn {

class RowSource {
public:
    virtual ~RowSource() = default;

    struct Column {
        std::string name;
        DuckLogicalType type;
        // False for a column that holds no value in any row: fill() writes
        // nothing for it, the table function leaves it out, and whoever
        // reads the rows back adds it as NULL (a sheet's empty columns,
        // which would otherwise cost a cell each in every row).
        bool stored = true;
    };
    // A connection of the database that reads this source, on which no
    // statement runs (some conversions read its settings); given before
    // columns(). Borrowed.
    virtual void useConnection(const DuckConnection&) { }
    // The result columns; called before fill(), perhaps more than once (the
    // same columns each time).
    [[nodiscard]] virtual std::vector<Column> columns() = 0;
    // Writes the next rows into `output` (whose vectors are the stored
    // columns', in order, with room for duckdb_vector_size() rows), sets its
    // size and returns it; 0 once every row was written.
    virtual uint64_t fill(duckdb_data_chunk output) = 0;

    // The failure the source threw inside DuckDB, kept with its code and
    // details (DuckDB passes on only its text).
    [[nodiscard]] const std::optional<EngineFailure>& failure() const noexcept { return m_failure; }
    void setFailure(EngineFailure failure) { m_failure = std::move(failure); }

private:
    std::optional<EngineFailure> m_failure;
};

// Registers `name` on `connection` as a table function without parameters
// that reads `source` (its stored columns). `source` is borrowed: it must outlive every statement
// that reads the function. Throws EngineError when DuckDB refuses it.
void registerRowSource(const DuckConnection& connection, const std::string& name, RowSource& source);

} // namespace cvorn
