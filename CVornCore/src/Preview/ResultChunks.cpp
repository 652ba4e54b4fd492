#include "ResultChunks.h"

#include "CVornCore/Duck/DuckTypeText.h"
#include "Duck/VectorCells.h"
#include "CVornCore/Sql/EngineFailure.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>
#include <system_error>
#include <thread>

namespace cvorn {

namespace {

// Chunks kept for reading cells: a grid reads a screenful of rows at a time,
// which lies in one or two chunks.
constexpr size_t recentChunkCount = 4;

// A result of up to this many times the rows kept of it is kept whole.
// Copying its first rows out costs more than holding it: about 3 ms for
// 50,000 rows of seven columns, before a row is shown, where held the rows
// are copied a chunk at a time as they are read. Holding a larger one would
// hold many more rows than are shown.
constexpr uint64_t keptWholeUpTo = 4;

// Threads that copy a result's first chunks at once, and the chunks of the
// result each of them is given at least.
constexpr uint64_t copyThreads = 4;
constexpr uint64_t chunksPerCopyThread = 8;

// Copies of the chunks of `result` (a finished materialized result) that
// hold its first `rows` rows, in order, the last cut to size. Chunks of a filter's result hold
// anything from a row to a vector's worth, so how many are needed is known
// only as they are read. Copying is most of the work of keeping a large
// first part (about 4 ms for 50,000 rows of seven columns, much of it the
// memory of the copies being touched for the first time, which threads of
// their own find ready far more often): a few threads copy chunks by
// ascending index, and take no more once the chunks copied without a gap
// from the first hold enough rows. At most a chunk per thread is copied
// beyond the last one kept, and dropped.
std::vector<DuckDataChunk> firstChunksOf(const DuckResult& result, uint64_t rows)
{
    const uint64_t count = result.chunkCount();
    // The calling thread copies too; a result of few chunks has it alone.
    const uint64_t threads = std::min<uint64_t>(copyThreads, count / chunksPerCopyThread);
    // Empty until copied: every chunk below the count is there to copy.
    std::vector<DuckDataChunk> chunks(count);
    std::mutex mutex;
    uint64_t inOrder = 0; // chunks copied without a gap from the first
    uint64_t rowsInOrder = 0;
    std::atomic<uint64_t> next{0};
    std::atomic<bool> enough{false};
    std::exception_ptr failure;
    const auto copy = [&] {
        try {
            for (uint64_t index; !enough.load() && (index = next++) < count;) {
                DuckDataChunk chunk = result.chunk(index);
                std::lock_guard lock(mutex);
                chunks[index] = std::move(chunk);
                for (; inOrder < count && chunks[inOrder]; ++inOrder)
                    rowsInOrder += duckdb_data_chunk_get_size(chunks[inOrder].get());
                if (rowsInOrder >= rows)
                    enough = true;
            }
        } catch (...) {
            std::lock_guard lock(mutex);
            failure = std::current_exception();
            enough = true;
        }
    };
    {
        std::vector<std::jthread> helpers;
        try {
            for (uint64_t i = 1; i < threads; ++i)
                helpers.emplace_back(copy);
        } catch (const std::system_error&) {
            // No thread to be had: fewer copy.
        }
        copy();
    }
    if (failure)
        std::rethrow_exception(failure);
    uint64_t kept = 0;
    uint64_t used = 0;
    for (; used < count && kept < rows && chunks[used]; ++used) {
        const uint64_t size = duckdb_data_chunk_get_size(chunks[used].get());
        if (size > rows - kept)
            duckdb_data_chunk_set_size(chunks[used].get(), rows - kept);
        kept += std::min(size, rows - kept);
    }
    chunks.resize(used);
    return chunks;
}

} // namespace

void requireColumnCount(uint64_t found, uint64_t expected)
{
    if (found != expected)
        throw EngineFailure(errorcode::queryFailed,
            "The query made " + std::to_string(found) + " columns where the frame has " + std::to_string(expected)
                + ": a step makes columns it does not name (a custom column such as * or COLUMNS(*) expands into several)");
}

std::shared_ptr<const ResultChunks> ResultChunks::keep(DuckResult result, DuckCellText texts,
    std::shared_ptr<const void> keepAlive)
{
    const uint64_t rows = result.rowCount();
    return kept(std::move(result), rows, std::move(texts), std::move(keepAlive));
}

std::shared_ptr<ResultChunks> ResultChunks::kept(DuckResult result, uint64_t rows, DuckCellText texts,
    std::shared_ptr<const void> keepAlive)
{
    std::shared_ptr<ResultChunks> chunks(new ResultChunks());
    chunks->m_keepAlive = std::move(keepAlive);
    chunks->m_texts = std::move(texts);
    for (uint64_t i = 0; i < result.columnCount(); ++i) {
        chunks->m_names.push_back(result.columnName(i));
        chunks->m_types.push_back(result.columnLogicalType(i));
        chunks->m_castableTypes.push_back(castableTypeOf(chunks->m_types.back().handle()));
    }
    chunks->m_schema = schemaOfColumns(result);
    chunks->m_arrowOptions = result.arrowOptions();
    chunks->m_rowCount = std::min(rows, result.rowCount());
    chunks->m_chunkCount = result.chunkCount();
    chunks->m_result = std::move(result);
    return chunks;
}

std::shared_ptr<const ResultChunks> ResultChunks::keepFirst(DuckResult result, uint64_t rows, DuckCellText texts,
    std::shared_ptr<const void> keepAlive)
{
    if (result.rowCount() / keptWholeUpTo <= rows)
        return kept(std::move(result), rows, std::move(texts), std::move(keepAlive));
    std::vector<std::string> names;
    std::vector<DuckLogicalType> types;
    for (uint64_t i = 0; i < result.columnCount(); ++i) {
        names.push_back(result.columnName(i));
        types.push_back(result.columnLogicalType(i));
    }
    std::shared_ptr<ResultChunks> first = fetched(std::move(names), std::move(types), result.arrowOptions(),
        firstChunksOf(result, rows), std::move(texts), std::move(keepAlive));
    first->m_schema = schemaOfColumns(result);
    return first;
}

std::shared_ptr<const ResultChunks> ResultChunks::keepFetched(std::vector<std::string> names,
    std::vector<DuckLogicalType> types, DuckArrowOptions arrowOptions, std::vector<DuckDataChunk> chunks,
    DuckCellText texts, std::shared_ptr<const void> keepAlive)
{
    return fetched(std::move(names), std::move(types), std::move(arrowOptions), std::move(chunks), std::move(texts),
        std::move(keepAlive));
}

std::shared_ptr<ResultChunks> ResultChunks::fetched(std::vector<std::string> names, std::vector<DuckLogicalType> types,
    DuckArrowOptions arrowOptions, std::vector<DuckDataChunk> chunks, DuckCellText texts,
    std::shared_ptr<const void> keepAlive)
{
    std::shared_ptr<ResultChunks> kept(new ResultChunks());
    kept->m_streamed = true;
    kept->m_keepAlive = std::move(keepAlive);
    kept->m_texts = std::move(texts);
    kept->m_names = std::move(names);
    kept->m_types = std::move(types);
    for (const DuckLogicalType& type : kept->m_types)
        kept->m_castableTypes.push_back(castableTypeOf(type.handle()));
    kept->m_arrowOptions = std::move(arrowOptions);
    for (DuckDataChunk& chunk : chunks) {
        kept->m_rowCount += duckdb_data_chunk_get_size(chunk.get());
        kept->m_fetched.push_back(std::make_shared<const DuckDataChunk>(std::move(chunk)));
    }
    kept->m_chunkCount = kept->m_fetched.size();
    return kept;
}

const std::shared_ptr<const DuckDataChunk>& ResultChunks::fetchedChunk(uint64_t index) const
{
    if (index >= m_fetched.size())
        throw EngineError("chunk index out of range");
    return m_fetched[index];
}

void ResultChunks::learnChunkSize(uint64_t size) const
{
    m_chunkStarts.push_back(m_rowsLocated);
    m_rowsLocated += size;
}

void ResultChunks::learnNextChunk() const
{
    learnChunkSize(duckdb_data_chunk_get_size(cachedChunk(m_chunkStarts.size())->get()));
}

uint64_t ResultChunks::startOfChunk(uint64_t index) const
{
    while (m_chunkStarts.size() < index && m_chunkStarts.size() < m_chunkCount && m_rowsLocated < m_rowCount)
        learnNextChunk();
    return index < m_chunkStarts.size() ? m_chunkStarts[index] : m_rowsLocated;
}

std::shared_ptr<const DuckDataChunk> ResultChunks::cachedChunk(uint64_t index) const
{
    if (m_streamed)
        return fetchedChunk(index);
    for (auto it = m_recentChunks.begin(); it != m_recentChunks.end(); ++it) {
        if (it->first == index) {
            m_recentChunks.splice(m_recentChunks.begin(), m_recentChunks, it);
            return it->second;
        }
    }
    auto chunk = std::make_shared<const DuckDataChunk>(m_result.chunk(index));
    if (!*chunk)
        throw EngineError("chunk index out of range");
    m_recentChunks.emplace_front(index, chunk);
    if (m_recentChunks.size() > recentChunkCount)
        m_recentChunks.pop_back();
    return chunk;
}

std::optional<ResultChunks::Place> ResultChunks::locate(uint64_t row) const
{
    if (row >= m_rowCount)
        return std::nullopt;
    std::lock_guard lock(m_mutex);
    // Chunk sizes are known only by reading the chunks: learn them in order
    // until `row` is covered, keeping the chunks just read.
    while (m_rowsLocated <= row && m_chunkStarts.size() < m_chunkCount)
        learnNextChunk();
    if (row >= m_rowsLocated)
        return std::nullopt;
    const auto after = std::upper_bound(m_chunkStarts.begin(), m_chunkStarts.end(), row);
    const auto index = static_cast<uint64_t>(after - m_chunkStarts.begin()) - 1;
    return Place{cachedChunk(index), row - m_chunkStarts[index]};
}

std::optional<std::string> ResultChunks::text(uint64_t column, uint64_t row) const
{
    if (column >= columnCount())
        return std::nullopt;
    const auto place = locate(row);
    if (!place)
        return std::nullopt;
    return m_texts.text(duckdb_data_chunk_get_vector(place->chunk->get(), column), m_types[column].handle(), place->row);
}

CAnyDBValue ResultChunks::value(uint64_t column, uint64_t row) const
{
    if (column >= columnCount())
        return {};
    const auto place = locate(row);
    if (!place)
        return {};
    duckdb_vector vector = duckdb_data_chunk_get_vector(place->chunk->get(), column);
    const uint64_t at = place->row;
    if (!isValidCell(vector, at))
        return {};
    auto asText = [&] { return m_texts.text(vector, m_types[column].handle(), at).value_or(std::string()); };
    switch (duckdb_get_type_id(m_types[column].handle())) {
    case DUCKDB_TYPE_BOOLEAN:
        return CAnyDBValue(fixedCell<bool>(vector, at));
    case DUCKDB_TYPE_TINYINT:
        return CAnyDBValue(fixedCell<int8_t>(vector, at));
    case DUCKDB_TYPE_SMALLINT:
        return CAnyDBValue(fixedCell<int16_t>(vector, at));
    case DUCKDB_TYPE_INTEGER:
        return CAnyDBValue(fixedCell<int32_t>(vector, at));
    case DUCKDB_TYPE_BIGINT:
        return CAnyDBValue(fixedCell<int64_t>(vector, at));
    case DUCKDB_TYPE_UTINYINT:
        return CAnyDBValue(fixedCell<uint8_t>(vector, at));
    case DUCKDB_TYPE_USMALLINT:
        return CAnyDBValue(fixedCell<uint16_t>(vector, at));
    case DUCKDB_TYPE_UINTEGER:
        return CAnyDBValue(fixedCell<uint32_t>(vector, at));
    case DUCKDB_TYPE_UBIGINT:
        return CAnyDBValue(fixedCell<uint64_t>(vector, at));
    case DUCKDB_TYPE_FLOAT:
        return CAnyDBValue(fixedCell<float>(vector, at));
    case DUCKDB_TYPE_DOUBLE:
        return CAnyDBValue(fixedCell<double>(vector, at));
    case DUCKDB_TYPE_VARCHAR:
        return CAnyDBValue(std::string(textCell(vector, at)));
    case DUCKDB_TYPE_DATE:
        return CAnyDBValue::DATE(fixedCell<int32_t>(vector, at));
    case DUCKDB_TYPE_TIMESTAMP:
        return CAnyDBValue::TIMESTAMP(fixedCell<int64_t>(vector, at));
    case DUCKDB_TYPE_TIMESTAMP_S:
        return CAnyDBValue::TIMESTAMP_S(fixedCell<int64_t>(vector, at));
    case DUCKDB_TYPE_TIMESTAMP_MS:
        return CAnyDBValue::TIMESTAMP_MS(fixedCell<int64_t>(vector, at));
    case DUCKDB_TYPE_TIMESTAMP_NS:
        return CAnyDBValue::TIMESTAMP_NS(fixedCell<int64_t>(vector, at));
    case DUCKDB_TYPE_TIMESTAMP_TZ:
        return CAnyDBValue::TIMESTAMP_TZ(fixedCell<int64_t>(vector, at));
    case DUCKDB_TYPE_DECIMAL:
        return CAnyDBValue::DECIMAL(asText());
    default:
        return CAnyDBValue(asText());
    }
}

void ResultChunks::exportSchema(ArrowSchema* out) const
{
    std::vector<duckdb_logical_type> types;
    std::vector<const char*> names;
    for (size_t i = 0; i < m_names.size(); ++i) {
        types.push_back(m_types[i].handle());
        names.push_back(m_names[i].c_str());
    }
    std::lock_guard lock(m_mutex);
    throwOnErrorData(duckdb_to_arrow_schema(m_arrowOptions.get(), types.data(), names.data(), types.size(), out));
}

std::shared_ptr<const DuckDataChunk> ResultChunks::dataChunk(uint64_t index) const
{
    if (m_streamed)
        return index < m_fetched.size() ? m_fetched[index] : nullptr;
    std::lock_guard lock(m_mutex);
    // A reader from the first chunk on has learnt where this one starts
    // from the chunks it read before.
    const uint64_t start = index < m_chunkCount ? startOfChunk(index) : m_rowCount;
    if (start >= m_rowCount)
        return nullptr;
    DuckDataChunk chunk = m_result.chunk(index);
    if (!chunk)
        throw EngineError("chunk index out of range");
    const uint64_t size = duckdb_data_chunk_get_size(chunk.get());
    if (index == m_chunkStarts.size())
        learnChunkSize(size);
    if (size > m_rowCount - start)
        duckdb_data_chunk_set_size(chunk.get(), m_rowCount - start);
    return std::make_shared<const DuckDataChunk>(std::move(chunk));
}

bool ResultChunks::exportChunk(uint64_t index, ArrowArray* out) const
{
    // Copied out of DuckDB's storage, converted, and dropped again: a stream
    // read from start to end holds one chunk at a time.
    const std::shared_ptr<const DuckDataChunk> chunk = dataChunk(index);
    if (!chunk)
        return false;
    std::lock_guard lock(m_mutex);
    throwOnErrorData(duckdb_data_chunk_to_arrow(m_arrowOptions.get(), chunk->get(), out));
    return true;
}

} // namespace cvorn
