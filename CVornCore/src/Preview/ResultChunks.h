#pragma once
// The rows of one finished query, kept in DuckDB's own chunks: the storage
// behind materialized frames and columns, Arrow streams and Arrow IPC bytes.
//
// Immutable once read and shared (std::shared_ptr<const ResultChunks>) by
// every result made from it, so a cached preview can be streamed again and
// again. Safe to read from several threads: the Arrow conversions, which
// DuckDB does not promise to be read-only, are serialised inside.

#include "CVornCore/Arrow/ArrowCData.h"
#include "CVornCore/Duck/DuckDB.h"
#include "CVornCore/Duck/DuckLogicalType.h"
#include "CVornCore/Records/CAnyDBValue.h"
#include "CVornCore/Records/CCastableType.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cvorn {

class ResultChunks {
public:
    // Fetches every chunk of `result` (which must have succeeded). The data
    // columns, their names and types are the result's own: all its columns,
    // or with `withText` the first half, the second half being the VARCHAR
    // text of each data column in order (SELECT *, COLUMNS(*)::VARCHAR …),
    // which text() reads. `expectedColumns` is how many data columns the
    // caller's query should make (a frame's columns as its compiler follows
    // them); a result of another shape is never read: it throws EngineFailure
    // (error.query.failed), as does a text column that is not VARCHAR.
    // `keepAlive` holds the connection (and its database) the result came
    // from: DuckDB's Arrow conversion reads that connection's context, so it
    // must outlive the rows. Throws EngineError when DuckDB reports a failure
    // while fetching.
    static std::shared_ptr<const ResultChunks> read(DuckResult& result, std::optional<uint64_t> expectedColumns,
        bool withText, std::shared_ptr<const void> keepAlive);

    [[nodiscard]] uint64_t columnCount() const noexcept { return m_names.size(); }
    [[nodiscard]] uint64_t rowCount() const noexcept { return m_rowCount; }
    [[nodiscard]] uint64_t chunkCount() const noexcept { return m_chunks.size(); }
    [[nodiscard]] const std::vector<std::string>& names() const noexcept { return m_names; }
    // Borrowed; valid as long as this object.
    [[nodiscard]] duckdb_logical_type type(uint64_t column) const noexcept { return m_types[column].handle(); }
    [[nodiscard]] const std::vector<CCastableType>& castableTypes() const noexcept { return m_castableTypes; }

    // DuckDB's text of a data cell; nothing for NULL, for a position out of
    // range, or when the result was read without texts.
    [[nodiscard]] std::optional<std::string_view> text(uint64_t column, uint64_t row) const;
    // The cell as an engine value of the column's engine type: integers,
    // floats, booleans and texts as they are; DATE as its days; timestamps
    // in their units (TIMESTAMP_TZ in microseconds); DECIMAL, and every type
    // without a plain engine value (TIME, lists, …), as DECIMAL or STRING
    // holding DuckDB's text (needs the texts). NULL for NULL or out of range.
    [[nodiscard]] CAnyDBValue value(uint64_t column, uint64_t row) const;

    // Chunk `index` with the data columns only (sharing their vectors).
    [[nodiscard]] DuckDataChunk dataChunk(uint64_t index) const;

    // The Arrow schema of the data columns (a struct), into `out`, owned by
    // the caller. Throws EngineError.
    void exportSchema(ArrowSchema* out) const;
    // Chunk `index` as an Arrow struct array of the data columns, into `out`,
    // owned by the caller. Throws EngineError.
    void exportChunk(uint64_t index, ArrowArray* out) const;

private:
    ResultChunks() = default;
    // (chunk index, row inside it), or nothing out of range.
    [[nodiscard]] std::optional<std::pair<size_t, uint64_t>> locate(uint64_t row) const;

    // First, so it is released last.
    std::shared_ptr<const void> m_keepAlive;
    std::vector<std::string> m_names;
    std::vector<DuckLogicalType> m_types;
    std::vector<CCastableType> m_castableTypes;
    std::vector<DuckDataChunk> m_chunks;
    std::vector<uint64_t> m_chunkStarts;
    uint64_t m_rowCount = 0;
    bool m_withText = false;
    DuckArrowOptions m_arrowOptions;
    mutable std::mutex m_arrowMutex;
};

using ResultChunksPtr = std::shared_ptr<const ResultChunks>;

// Throws EngineFailure (error.query.failed) when a query made `found` columns
// where its caller expected `expected`: the compiler followed the frame's
// columns differently from DuckDB, and no cell may then be read by position.
void requireColumnCount(uint64_t found, uint64_t expected);

} // namespace cvorn
