/*
 * Gives access by column and row to the cells of an Arrow stream, pulling in batches only when a
 * requested row needs them. Cell reads go through locate, which loads up to the row and then finds
 * its batch by binary search. readNextBatch alone extends m_batches, m_batchRowOffsets and
 * m_consumedRows, which must stay in step, and once it sets m_streamExhausted nothing more is
 * read. Reading a cell can therefore change the object. Numbers and times are available singly or,
 * through appendNumericValues, a whole batch at a time.
 */
#include "VornCore/Preview/ArrowPreviewData.h"

#include "VornCore/Errors/VornError.h"

#include <cctype>
#include <charconv>
#include <limits>
#include <utility>

namespace vorn {

namespace {

bool startsWith(const std::string& text, std::string_view prefix)
{
    return text.size() >= prefix.size() && std::string_view(text).substr(0, prefix.size()) == prefix;
}

} // namespace

// Tries the whole format first, then the prefixes, and falls back to String. So "i" is an Integer,
// "d:38,2" a Decimal and "tsu:UTC" a Timestamp, while "tdm" and "w:16" match nothing and read as
// String.
CastableType ArrowPreviewData::castableType(const std::string& format)
{
    using Id = CastableTypeId;
    static const std::pair<std::string_view, Id> exact[] = {{"b", Id::Bool}, {"c", Id::TinyInt}, {"C", Id::UTinyInt},
        {"s", Id::SmallInt}, {"S", Id::USmallInt}, {"i", Id::Integer}, {"I", Id::UInteger}, {"l", Id::BigInt},
        {"L", Id::UBigInt}, {"f", Id::Float}, {"g", Id::Double}, {"u", Id::String}, {"U", Id::String},
        {"tdD", Id::Date}, {"+l", Id::List}, {"+s", Id::Invalid}, {"+m", Id::Invalid}};
    for (const auto& [text, id] : exact) {
        if (format == text)
            return CastableType(id);
    }
    // No entry is the beginning of another, so their order does not matter. "ti" covers all
    // interval formats.
    static const std::pair<std::string_view, Id> prefixes[] = {{"tss:", Id::TimestampS}, {"tsm:", Id::TimestampMS},
        {"tsu:", Id::Timestamp}, {"tsn:", Id::TimestampNS}, {"tts", Id::Time}, {"ttm", Id::Time}, {"ttu", Id::Time},
        {"ttn", Id::Time}, {"d:", Id::Decimal}, {"+w:", Id::Array}, {"ti", Id::Invalid}};
    for (const auto& [prefix, id] : prefixes) {
        if (startsWith(format, prefix))
            return CastableType(id);
    }
    return CastableType(Id::String);
}

// Reads the schema but no batch. The row count is the smaller of rowCount and limit, never below
// zero: 5000 rows with a limit of 1000 give 1000, and a negative limit gives 0.
ArrowPreviewData::ArrowPreviewData(std::shared_ptr<ArrowStreamResult> result, int64_t rowCount, int64_t limit)
    : m_result(std::move(result))
{
    if (!m_result)
        throw VornError("The engine returned no Arrow stream");
    const std::vector<ArrowStreamResult::ColumnDescriptor> descriptors = m_result->schema();
    for (const auto& descriptor : descriptors)
        m_columnFormats.push_back(descriptor.format);
    // The formats and schema nodes are kept because each nextBatch call needs them.
    // m_columnFormats and m_columns share the descriptors' order, so one column index serves both.
    m_columnSchemas = m_result->schemaNodes();
    for (const auto& descriptor : descriptors)
        m_columns.push_back({descriptor.name, descriptor.format, castableType(descriptor.format)});
    m_nRows = std::max<int64_t>(0, std::min(rowCount, limit));
}

// Delegates with a row count of 0 to set up the columns, then replaces it. If the stream does not
// know its length, the whole of it is read and kept whatever the limit, because the total is known
// only at the end.
ArrowPreviewData::ArrowPreviewData(std::shared_ptr<ArrowStreamResult> result, int64_t limit)
    : ArrowPreviewData(std::move(result), 0, limit)
{
    std::optional<int64_t> rows = m_result->rowCount();
    if (!rows) {
        loadAllBatches();
        rows = m_consumedRows;
    }
    m_nRows = std::max<int64_t>(0, std::min(*rows, limit));
}

std::vector<std::string> ArrowPreviewData::columnNames() const
{
    std::vector<std::string> names;
    for (const auto& column : m_columns)
        names.push_back(column.name);
    return names;
}

std::vector<CastableType> ArrowPreviewData::columnTypes() const
{
    std::vector<CastableType> types;
    for (const auto& column : m_columns)
        types.push_back(column.castableType);
    return types;
}

// Appends one batch, or marks the stream as ended and returns false. The end is final: later calls
// return at once without asking the stream again.
bool ArrowPreviewData::readNextBatch()
{
    if (m_streamExhausted)
        return false;
    std::shared_ptr<const ArrowStreamResult::RecordBatch> batch;
    try {
        batch = m_result->nextBatch(m_columnFormats, m_columnSchemas);
    } catch (const VornError&) {
        batch = nullptr; // a failing stream ends here; the rows read so far stay
    }
    // Compares by subtraction because the sum of the two counts is what could overflow.
    if (!batch || batch->rowCount() > std::numeric_limits<int64_t>::max() - m_consumedRows) {
        m_streamExhausted = true;
        return false;
    }
    // The batch's first row is the total before it is added. Batches of 1000, 1000 and 500 rows
    // get the offsets 0, 1000 and 2000 and leave a total of 2500.
    m_batchRowOffsets.push_back(m_consumedRows);
    m_consumedRows += batch->rowCount();
    // Moved last, since the row count above is still read through `batch`.
    m_batches.push_back(std::move(batch));
    return true;
}

void ArrowPreviewData::loadBatches(int64_t throughRow)
{
    // Row numbers start at 0, so a row equal to m_consumedRows is not loaded yet. An empty batch
    // leaves the total unchanged and the loop simply goes on.
    while (!m_streamExhausted && throughRow >= m_consumedRows) {
        if (!readNextBatch())
            return;
    }
}

void ArrowPreviewData::loadAllBatches()
{
    while (readNextBatch()) {
    }
}

// The returned Cell points into a batch owned by m_batches and holds the row relative to that
// batch.
std::optional<ArrowPreviewData::Cell> ArrowPreviewData::locate(int64_t row)
{
    if (row < 0 || row >= m_nRows)
        return std::nullopt;
    if (row >= m_consumedRows)
        loadBatches(row);
    // The stream can end or fail before the promised number of rows; such rows have no cell.
    if (row >= m_consumedRows || m_batches.empty())
        return std::nullopt;
    // Looks for the last batch that starts at or before the row. With offsets 0, 1000 and 2000,
    // row 1500 moves low to 1, then high to 1, and becomes row 500 of the second batch. An empty
    // batch shares its offset with the next one, and taking the last match skips it.
    size_t low = 0;
    size_t high = m_batchRowOffsets.size() - 1;
    while (low < high) {
        // Rounds up. With low 0 and high 1, rounding down would give 0 again, and `low = middle`
        // would never end the loop.
        const size_t middle = low + (high - low + 1) / 2;
        if (row < m_batchRowOffsets[middle])
            high = middle - 1;
        else
            low = middle;
    }
    return Cell{m_batches[low].get(), row - m_batchRowOffsets[low]};
}

// A position outside the data counts as null, as does a row the stream did not deliver.
bool ArrowPreviewData::isNull(int64_t column, int64_t row)
{
    if (column < 0 || column >= columnCount())
        return true;
    const auto cell = locate(row);
    return !cell || cell->batch->isNull(column, cell->row);
}

std::optional<std::string> ArrowPreviewData::stringValue(int64_t column, int64_t row)
{
    if (column < 0 || column >= columnCount())
        return std::nullopt;
    const auto cell = locate(row);
    if (!cell)
        return std::nullopt;
    return cell->batch->getText(column, cell->row);
}

// Gives dates and timestamps in milliseconds since the epoch and nullopt for other formats, times
// of day included. Day 1 of a "tdD" column is 86,400,000.
std::optional<double> ArrowPreviewData::temporalValue(int64_t column, int64_t row)
{
    if (column < 0 || column >= columnCount())
        return std::nullopt;
    const auto cell = locate(row);
    if (!cell || cell->batch->isNull(column, cell->row))
        return std::nullopt;
    const std::string& format = m_columnFormats[static_cast<size_t>(column)];
    if (format == "tdD") {
        const auto days = cell->batch->getRawDate32(column, cell->row);
        return days ? std::optional<double>(double(*days) * 86'400'000.0) : std::nullopt;
    }
    // The third character is the unit and the zone after the colon is not used. In "tsu:UTC" a raw
    // 1,500,000 microseconds becomes 1500; 'm' is already milliseconds and takes the default.
    if (startsWith(format, "ts") && format.size() >= 4) {
        const auto raw = cell->batch->getRawTimestamp(column, cell->row);
        if (!raw)
            return std::nullopt;
        switch (format[2]) {
        case 's': return double(*raw) * 1000.0;
        case 'u': return double(*raw) / 1000.0;
        case 'n': return double(*raw) / 1'000'000.0;
        default: return double(*raw);
        }
    }
    return std::nullopt;
}

// Parses the cell's text, so it also works for formats without a plain number buffer, such as
// decimals. The whole text must be a number: "1.5" is accepted, "12abc" and "+3" are not.
std::optional<double> ArrowPreviewData::numericValue(int64_t column, int64_t row)
{
    const auto text = stringValue(column, row);
    if (!text || text->empty() || std::isspace(static_cast<unsigned char>(text->front())))
        return std::nullopt;
    double value = 0;
    const char* begin = text->data();
    const char* end = begin + text->size();
    const auto [stop, error] = std::from_chars(begin, end, value);
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

namespace {

// Appends one entry per row, nullopt for a NULL, and returns false before touching `into` when the
// batch offers no such buffer.
template <class T>
bool appendBuffer(const ArrowStreamResult::RecordBatch& batch, int64_t column, std::optional<std::span<const T>> values,
    double factor, std::vector<std::optional<double>>& into)
{
    if (!values)
        return false;
    const auto validity = batch.validityBitmap(column);
    // The shorter of the two lengths bounds the loop, so neither the batch nor the span is read
    // past its end.
    const int64_t rows = std::min<int64_t>(batch.rowCount(), static_cast<int64_t>(values->size()));
    for (int64_t row = 0; row < rows; ++row) {
        if (validity && validity->bitmap) {
            // Validity bits are packed lowest bit first and need the array's offset: offset 3 and
            // row 7 give bit 10, which is bit 2 of byte 1. The values are indexed by row alone, so
            // their span must already begin at the batch's first row.
            const int64_t bit = validity->offset + row;
            if (!(validity->bitmap[bit / 8] & (1u << (bit % 8)))) {
                into.push_back(std::nullopt);
                continue;
            }
        }
        // Large 64-bit integers are rounded here, as a double is exact only up to 2^53.
        into.push_back(double((*values)[static_cast<size_t>(row)]) * factor);
    }
    return true;
}

} // namespace

// Adds to `into` without clearing it, so calls for successive batches build up one column. On
// false nothing was appended and the caller has to take the values another way. Dates and
// timestamps use the same millisecond scale as temporalValue.
bool ArrowPreviewData::appendNumericValues(const ArrowStreamResult::RecordBatch& batch, int64_t column,
    std::vector<std::optional<double>>& into) const
{
    if (column < 0 || column >= columnCount())
        return false;
    const std::string& format = m_columnFormats[static_cast<size_t>(column)];
    if (format == "g")
        return appendBuffer(batch, column, batch.getDoubleBuffer(column), 1.0, into);
    if (format == "f")
        return appendBuffer(batch, column, batch.getFloatBuffer(column), 1.0, into);
    if (format == "c")
        return appendBuffer(batch, column, batch.getInt8Buffer(column), 1.0, into);
    if (format == "C")
        return appendBuffer(batch, column, batch.getUInt8Buffer(column), 1.0, into);
    if (format == "s")
        return appendBuffer(batch, column, batch.getInt16Buffer(column), 1.0, into);
    if (format == "S")
        return appendBuffer(batch, column, batch.getUInt16Buffer(column), 1.0, into);
    if (format == "i")
        return appendBuffer(batch, column, batch.getInt32Buffer(column), 1.0, into);
    if (format == "I")
        return appendBuffer(batch, column, batch.getUInt32Buffer(column), 1.0, into);
    if (format == "l")
        return appendBuffer(batch, column, batch.getInt64Buffer(column), 1.0, into);
    if (format == "L")
        return appendBuffer(batch, column, batch.getUInt64Buffer(column), 1.0, into);
    // Dates are stored as 32-bit day counts, hence the integer buffer with the milliseconds of a
    // day as factor.
    if (format == "tdD")
        return appendBuffer(batch, column, batch.getInt32Buffer(column), 86'400'000.0, into);
    if (startsWith(format, "ts") && format.size() >= 4) {
        double factor = 1.0;
        switch (format[2]) {
        case 's': factor = 1000.0; break;
        case 'u': factor = 0.001; break;
        case 'n': factor = 0.000001; break;
        default: break;
        }
        return appendBuffer(batch, column, batch.getInt64Buffer(column), factor, into);
    }
    return false;
}

} // namespace vorn
