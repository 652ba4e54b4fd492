#pragma once
// The rows of one finished query, left where DuckDB built them: the storage
// behind materialized frames and columns, Arrow streams and Arrow IPC bytes.
//
// Most are DuckDB's materialized result, its rows in DuckDB's own compact
// storage (which DuckDB may also spill to disk); chunks are copied out one at
// a time where they are read and dropped again, so holding the rows costs
// what DuckDB's result costs, never a second copy beside it. The first rows
// of a streamed query are the chunks it streamed, kept as they came.
// Cells are read as their typed values, and their texts are written from
// those values when asked for (DuckCellText), never computed by the query.
//
// Immutable once made and shared (std::shared_ptr<const ResultChunks>) by
// every result made from it, so a cached preview can be streamed again and
// again. Safe to read from several threads: reads of DuckDB's result and
// the Arrow conversions, which DuckDB does not promise to be thread-safe,
// are serialised inside.

#include "CVornCore/Arrow/ArrowCData.h"
#include "CVornCore/Duck/DuckCellText.h"
#include "CVornCore/Duck/DuckDB.h"
#include "CVornCore/Duck/DuckLogicalType.h"
#include "CVornCore/Duck/DuckTypeText.h"
#include "CVornCore/Preview/CSchema.h"
#include "CVornCore/Records/CAnyDBValue.h"
#include "CVornCore/Records/CCastableType.h"

#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace cvorn {

class ResultChunks {
public:
    // Keeps `result`, which must be a finished materialized result.
    // `texts` writes the texts of its cells (in the time zone of the session
    // that ran the query). `keepAlive` holds the connection (and its
    // database) the result came from: the result's storage is the
    // database's, and DuckDB's Arrow conversion reads that connection's
    // context, so both must outlive the rows.
    static std::shared_ptr<const ResultChunks> keep(DuckResult result, DuckCellText texts,
        std::shared_ptr<const void> keepAlive);
    // The first `rows` rows of `result` (a finished materialized result), as
    // keep() holds them. A result of up to a few times as many rows is kept
    // whole, its rows past the first unread; a larger one gives copies of its
    // first chunks (copied on a few threads when there are many), the last
    // cut to size, and goes. Throws EngineError.
    static std::shared_ptr<const ResultChunks> keepFirst(DuckResult result, uint64_t rows, DuckCellText texts,
        std::shared_ptr<const void> keepAlive);
    // Keeps `chunks`, fetched in order from a streaming result whose columns
    // are `names` and `types` and whose Arrow options are `arrowOptions`;
    // `texts` and `keepAlive` as for keep().
    static std::shared_ptr<const ResultChunks> keepFetched(std::vector<std::string> names,
        std::vector<DuckLogicalType> types, DuckArrowOptions arrowOptions, std::vector<DuckDataChunk> chunks,
        DuckCellText texts, std::shared_ptr<const void> keepAlive);

    [[nodiscard]] uint64_t columnCount() const noexcept { return m_names.size(); }
    [[nodiscard]] uint64_t rowCount() const noexcept { return m_rowCount; }
    [[nodiscard]] const std::vector<std::string>& names() const noexcept { return m_names; }
    // Borrowed; valid as long as this object.
    [[nodiscard]] duckdb_logical_type type(uint64_t column) const noexcept { return m_types[column].handle(); }
    [[nodiscard]] const std::vector<CCastableType>& castableTypes() const noexcept { return m_castableTypes; }
    // The columns as a schema, DuckDB's names and types (the schema of the
    // query the rows came from): for rows kept from a materialized result
    // (keep, keepFirst); null for streamed ones.
    [[nodiscard]] const std::shared_ptr<const CSchema>& schema() const noexcept { return m_schema; }

    // DuckDB's text of a cell (its cast to VARCHAR); nothing for NULL or
    // for a position out of range.
    [[nodiscard]] std::optional<std::string> text(uint64_t column, uint64_t row) const;
    // The cell as an engine value of the column's engine type: integers,
    // floats, booleans and texts as they are; DATE as its days; timestamps
    // in their units (TIMESTAMP_TZ in microseconds); DECIMAL, and every type
    // without a plain engine value (TIME, lists, …), as DECIMAL or STRING
    // holding DuckDB's text. NULL for NULL or out of range.
    [[nodiscard]] CAnyDBValue value(uint64_t column, uint64_t row) const;

    // Chunk `index`, to be read only: a copy out of DuckDB's result (the
    // last cut to the rows kept), or the chunk kept; null past the last.
    // Readers go from chunk 0 up until null: how many chunks hold the rows
    // kept of a result is known only once its chunks are read. Throws
    // EngineError.
    [[nodiscard]] std::shared_ptr<const DuckDataChunk> dataChunk(uint64_t index) const;

    // The Arrow schema of the columns (a struct), into `out`, owned by the
    // caller. Throws EngineError.
    void exportSchema(ArrowSchema* out) const;
    // Chunk `index` (as dataChunk() numbers them) as an Arrow struct array,
    // into `out`, owned by the caller; false, `out` untouched, past the last
    // chunk. Throws EngineError.
    [[nodiscard]] bool exportChunk(uint64_t index, ArrowArray* out) const;

private:
    ResultChunks() = default;
    // keep()'s rows, of which only the first `rows` are read.
    static std::shared_ptr<ResultChunks> kept(DuckResult result, uint64_t rows, DuckCellText texts,
        std::shared_ptr<const void> keepAlive);
    // keepFetched's rows, to be completed by the caller.
    static std::shared_ptr<ResultChunks> fetched(std::vector<std::string> names, std::vector<DuckLogicalType> types,
        DuckArrowOptions arrowOptions, std::vector<DuckDataChunk> chunks, DuckCellText texts,
        std::shared_ptr<const void> keepAlive);

    // A chunk read for its cells, and the row inside it.
    struct Place {
        std::shared_ptr<const DuckDataChunk> chunk;
        uint64_t row = 0;
    };
    // Where `row` lies (a chunk of the small cache of recently read ones),
    // or nothing out of range. Learns where chunks start only as far as
    // `row`: most reads look at the first rows.
    [[nodiscard]] std::optional<Place> locate(uint64_t row) const;
    [[nodiscard]] std::shared_ptr<const DuckDataChunk> cachedChunk(uint64_t index) const; // with m_mutex held
    // With m_mutex held, the sizes of chunks learnt in order. The next chunk
    // whose size is not known yet has `size` rows:
    void learnChunkSize(uint64_t size) const;
    // That chunk's size, read from the chunk:
    void learnNextChunk() const;
    // The row chunk `index` starts at, learning the sizes before it (the
    // row after the last row kept, or beyond, past them):
    [[nodiscard]] uint64_t startOfChunk(uint64_t index) const;
    // Kept chunk `index` of streamed rows; throws EngineError past the last.
    [[nodiscard]] const std::shared_ptr<const DuckDataChunk>& fetchedChunk(uint64_t index) const;

    // First, so it is released last.
    std::shared_ptr<const void> m_keepAlive;
    DuckResult m_result;
    // Whether the rows are a streamed query's chunks (keepFetched), kept
    // here, rather than m_result's.
    bool m_streamed = false;
    std::vector<std::shared_ptr<const DuckDataChunk>> m_fetched;
    DuckCellText m_texts;
    std::vector<std::string> m_names;
    std::vector<DuckLogicalType> m_types;
    std::vector<CCastableType> m_castableTypes;
    std::shared_ptr<const CSchema> m_schema;
    // The rows kept: of m_result, its first m_rowCount rows, in the first of
    // its m_chunkCount chunks.
    uint64_t m_rowCount = 0;
    uint64_t m_chunkCount = 0;
    DuckArrowOptions m_arrowOptions;

    mutable std::mutex m_mutex;
    // The first row of every chunk learnt so far, and the row after them.
    mutable std::vector<uint64_t> m_chunkStarts;
    mutable uint64_t m_rowsLocated = 0;
    mutable std::list<std::pair<uint64_t, std::shared_ptr<const DuckDataChunk>>> m_recentChunks;
};

using ResultChunksPtr = std::shared_ptr<const ResultChunks>;

// The columns of `source` (a prepared statement or a result: whatever names
// its columns and gives their types) as a schema.
template <class Columns>
[[nodiscard]] std::shared_ptr<const CSchema> schemaOfColumns(const Columns& source)
{
    std::vector<CSchemaItem> items;
    for (uint64_t i = 0; i < source.columnCount(); ++i) {
        CSchemaItem item;
        item.column = source.columnName(i);
        item.original_type = source.columnLogicalType(i);
        item.type = castableTypeOf(item.original_type.handle());
        items.push_back(std::move(item));
    }
    return std::make_shared<const CSchema>(std::move(items));
}

// Throws EngineFailure (error.query.failed) when a query made `found` columns
// where its caller expected `expected`: the compiler followed the frame's
// columns differently from DuckDB, and no cell may then be read by position.
void requireColumnCount(uint64_t found, uint64_t expected);

} // namespace cvorn
