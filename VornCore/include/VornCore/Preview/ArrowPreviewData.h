#pragma once
// A frame's preview as the engine streams it (Arrow C stream), read lazily:
// record batches are pulled only when a row beyond those read is asked for,
// so a table showing the first screen of a large preview reads one batch.
// Turns cells into display text, chart numbers and chart times.
//
// Not synchronised: the cell readers pull batches and so change the object.
// One thread reads an instance at a time (the main thread for tables and
// charts). Errors while reading a batch end the stream quietly: later rows
// read as null with no text.

#include "VornCore/Preview/ArrowStreamResult.h"
#include "VornCore/Types/CastableType.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

class ArrowPreviewData {
public:
    struct Column {
        std::string name;
        // The Arrow C data interface format of the column.
        std::string format;
        CastableType castableType;
    };

    // Reads the stream's columns (no batch yet); throws the stream's
    // VornError when its schema cannot be read. Presents min(rowCount, limit)
    // rows.
    ArrowPreviewData(std::shared_ptr<ArrowStreamResult> result, int64_t rowCount, int64_t limit);
    // Presents the stream's own rows, at most `limit`: no count of the
    // frame's rows is needed. A stream that does not tell how many rows it
    // holds is read to its end here (on the caller's thread).
    ArrowPreviewData(std::shared_ptr<ArrowStreamResult> result, int64_t limit);

    // The column type of an Arrow format (the type id alone; a timestamp's
    // zone does not change it).
    [[nodiscard]] static CastableType castableType(const std::string& format);

    [[nodiscard]] int64_t columnCount() const noexcept { return static_cast<int64_t>(m_columns.size()); }
    [[nodiscard]] const std::vector<Column>& columns() const noexcept { return m_columns; }
    [[nodiscard]] std::vector<std::string> columnNames() const;
    [[nodiscard]] std::vector<CastableType> columnTypes() const;
    [[nodiscard]] int64_t nRows() const noexcept { return m_nRows; }
    [[nodiscard]] int64_t rowCount() const noexcept { return m_nRows; }

    // Display text, the engine's own text of the value (RecordBatch::getText);
    // none outside the preview, past the columns or for null.
    [[nodiscard]] std::optional<std::string> stringValue(int64_t column, int64_t row);
    // True outside the preview and past the columns.
    [[nodiscard]] bool isNull(int64_t column, int64_t row);
    // Milliseconds since 1970-01-01 UTC of a date or timestamp cell.
    [[nodiscard]] std::optional<double> temporalValue(int64_t column, int64_t row);
    // The display text read as a number (the whole text, C locale).
    [[nodiscard]] std::optional<double> numericValue(int64_t column, int64_t row);

    // Reads batches until `row` is read or the stream ends.
    void loadBatches(int64_t throughRow);
    void loadAllBatches();
    [[nodiscard]] const std::vector<std::shared_ptr<const ArrowStreamResult::RecordBatch>>& batches() const noexcept
    {
        return m_batches;
    }
    [[nodiscard]] const std::vector<int64_t>& batchRowOffsets() const noexcept { return m_batchRowOffsets; }
    [[nodiscard]] int64_t consumedRows() const noexcept { return m_consumedRows; }
    [[nodiscard]] bool streamExhausted() const noexcept { return m_streamExhausted; }

    // Appends one value per row of `batch` for a numeric or temporal column
    // (null rows as none); false, appending nothing, for a column out of
    // range, a format not handled or a batch without values for it.
    bool appendNumericValues(const ArrowStreamResult::RecordBatch& batch, int64_t column,
        std::vector<std::optional<double>>& into) const;

private:
    struct Cell {
        const ArrowStreamResult::RecordBatch* batch;
        int64_t row;
    };
    // Pulls the next batch; false once the stream ended or failed.
    bool readNextBatch();
    [[nodiscard]] std::optional<Cell> locate(int64_t row);

    std::shared_ptr<ArrowStreamResult> m_result;
    std::vector<Column> m_columns;
    std::vector<std::string> m_columnFormats;
    std::vector<ArrowStreamResult::SchemaNode> m_columnSchemas;
    std::vector<std::shared_ptr<const ArrowStreamResult::RecordBatch>> m_batches;
    std::vector<int64_t> m_batchRowOffsets;
    int64_t m_consumedRows = 0;
    bool m_streamExhausted = false;
    int64_t m_nRows = 0;
};

using ArrowPreviewDataPtr = std::shared_ptr<ArrowPreviewData>;

} // namespace vorn
