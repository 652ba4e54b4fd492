#pragma once
// A small result table kept in the engine: the materialized preview of a
// frame, read cell by cell as text.
//
// A value that shares its immutable rows between copies: copying is cheap,
// the rows are freed with the last copy, and every operation may be called
// from any thread.

#include "CVornCore/Records/CCastableType.h"
#include "CVornCore/Preview/CArrowStreamResult.h"
#include "CVornCore/Preview/COutcome.h"

#include <atomic>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace cvorn {

class ResultChunks;

// Set to true by whoever wants a running request to stop; shared between
// the requester and the engine. An empty token never cancels.
using CCancellationToken = std::shared_ptr<std::atomic<bool>>;

class CMaterializedFrame {
public:
    // Over rows already read by the engine.
    explicit CMaterializedFrame(std::shared_ptr<const ResultChunks> rows);

    [[nodiscard]] const std::vector<std::string>& columnNames() const noexcept;
    [[nodiscard]] const std::vector<CCastableType>& columnTypes() const noexcept;
    [[nodiscard]] int64_t rowCount() const noexcept;

    // DuckDB's text of the cell at (column, row). True with *out set to a new
    // NUL-terminated copy, which the caller hands back with ReleaseString;
    // true with *out null for NULL; false (and *out untouched) for a position
    // outside the table.
    [[nodiscard]] bool GetStringValueAt(int64_t column, int64_t row, char** out) const;
    // The same with the text's length in bytes in *length: a text that holds
    // a NUL byte is whole, where the NUL-terminated copy alone would read
    // only as far as the NUL.
    [[nodiscard]] bool GetStringValueAt(int64_t column, int64_t row, char** out, size_t* length) const;
    // Frees a text given out by GetStringValueAt; null is ignored.
    static void ReleaseString(char* text) noexcept;

    // Prints the table to standard output as a text box of at most
    // `maxRows` rows and `maxColumns` columns (the first and last ones, with
    // "…" between when there are more).
    void ToBox(int64_t maxRows, int64_t maxColumns) const;
    void ToBox(std::ostream& out, int64_t maxRows, int64_t maxColumns) const;

    // The rows as a new Arrow stream, batch by batch. Fails only when
    // `cancellation` is already set (error.task.cancelled) or the rows cannot
    // be converted.
    [[nodiscard]] COutcome<CArrowStreamResultHandle> ToArrowStream(const CCancellationToken& cancellation) const;

private:
    std::shared_ptr<const ResultChunks> m_rows;
};

} // namespace cvorn
