#include "ResultChunks.h"

#include "CVornCore/Duck/DuckTypeText.h"
#include "CVornCore/Sql/EngineFailure.h"

#include <algorithm>
#include <cstring>

namespace cvorn {

namespace {

std::string_view stringAt(duckdb_vector vector, uint64_t row)
{
    auto* strings = static_cast<duckdb_string_t*>(duckdb_vector_get_data(vector));
    duckdb_string_t* cell = strings + row;
    return {duckdb_string_t_data(cell), duckdb_string_t_length(*cell)};
}

template <class T>
T fixedAt(duckdb_vector vector, uint64_t row)
{
    T value;
    std::memcpy(&value, static_cast<const char*>(duckdb_vector_get_data(vector)) + row * sizeof(T), sizeof(T));
    return value;
}

} // namespace

void requireColumnCount(uint64_t found, uint64_t expected)
{
    if (found != expected)
        throw EngineFailure(errorcode::queryFailed,
            "The query made " + std::to_string(found) + " columns where the frame has " + std::to_string(expected)
                + ": a step makes columns it does not name (a custom column such as * or COLUMNS(*) expands into several)");
}

std::shared_ptr<const ResultChunks> ResultChunks::read(DuckResult& result, std::optional<uint64_t> expectedColumns,
    bool withText, std::shared_ptr<const void> keepAlive)
{
    std::shared_ptr<ResultChunks> chunks(new ResultChunks());
    chunks->m_keepAlive = std::move(keepAlive);
    chunks->m_withText = withText;
    const uint64_t total = result.columnCount();
    if (withText && total % 2 != 0)
        throw EngineFailure(errorcode::queryFailed,
            "The result has " + std::to_string(total) + " columns, which are no columns with their texts");
    const uint64_t values = withText ? total / 2 : total;
    if (expectedColumns)
        requireColumnCount(values, *expectedColumns);
    for (uint64_t i = values; withText && i < total; ++i) {
        if (result.columnType(i) != DUCKDB_TYPE_VARCHAR)
            throw EngineFailure(errorcode::queryFailed, "The text of the result's column " + std::to_string(i - values + 1)
                    + " (\"" + result.columnName(i - values) + "\") is not text");
    }
    for (uint64_t i = 0; i < values; ++i) {
        chunks->m_names.push_back(result.columnName(i));
        chunks->m_types.push_back(result.columnLogicalType(i));
        chunks->m_castableTypes.push_back(castableTypeOf(chunks->m_types.back().handle()));
    }
    chunks->m_arrowOptions = result.arrowOptions();
    for (;;) {
        DuckDataChunk chunk = result.fetchChunk();
        if (!chunk)
            break;
        const uint64_t size = duckdb_data_chunk_get_size(chunk.get());
        if (size == 0)
            continue;
        chunks->m_chunkStarts.push_back(chunks->m_rowCount);
        chunks->m_rowCount += size;
        chunks->m_chunks.push_back(std::move(chunk));
    }
    return chunks;
}

std::optional<std::pair<size_t, uint64_t>> ResultChunks::locate(uint64_t row) const
{
    if (row >= m_rowCount)
        return std::nullopt;
    const auto after = std::upper_bound(m_chunkStarts.begin(), m_chunkStarts.end(), row);
    const auto index = static_cast<size_t>(after - m_chunkStarts.begin()) - 1;
    return std::pair{index, row - m_chunkStarts[index]};
}

std::optional<std::string_view> ResultChunks::text(uint64_t column, uint64_t row) const
{
    if (!m_withText || column >= columnCount())
        return std::nullopt;
    const auto place = locate(row);
    if (!place)
        return std::nullopt;
    duckdb_vector vector = duckdb_data_chunk_get_vector(m_chunks[place->first].get(), columnCount() + column);
    if (!duckdb_validity_row_is_valid(duckdb_vector_get_validity(vector), place->second))
        return std::nullopt;
    return stringAt(vector, place->second);
}

CAnyDBValue ResultChunks::value(uint64_t column, uint64_t row) const
{
    if (column >= columnCount())
        return {};
    const auto place = locate(row);
    if (!place)
        return {};
    const auto [chunk, at] = *place;
    duckdb_vector vector = duckdb_data_chunk_get_vector(m_chunks[chunk].get(), column);
    if (!duckdb_validity_row_is_valid(duckdb_vector_get_validity(vector), at))
        return {};
    auto asText = [&]() -> std::string {
        const auto cell = text(column, row);
        return cell ? std::string(*cell) : std::string();
    };
    switch (duckdb_get_type_id(m_types[column].handle())) {
    case DUCKDB_TYPE_BOOLEAN:
        return CAnyDBValue(fixedAt<bool>(vector, at));
    case DUCKDB_TYPE_TINYINT:
        return CAnyDBValue(fixedAt<int8_t>(vector, at));
    case DUCKDB_TYPE_SMALLINT:
        return CAnyDBValue(fixedAt<int16_t>(vector, at));
    case DUCKDB_TYPE_INTEGER:
        return CAnyDBValue(fixedAt<int32_t>(vector, at));
    case DUCKDB_TYPE_BIGINT:
        return CAnyDBValue(fixedAt<int64_t>(vector, at));
    case DUCKDB_TYPE_UTINYINT:
        return CAnyDBValue(fixedAt<uint8_t>(vector, at));
    case DUCKDB_TYPE_USMALLINT:
        return CAnyDBValue(fixedAt<uint16_t>(vector, at));
    case DUCKDB_TYPE_UINTEGER:
        return CAnyDBValue(fixedAt<uint32_t>(vector, at));
    case DUCKDB_TYPE_UBIGINT:
        return CAnyDBValue(fixedAt<uint64_t>(vector, at));
    case DUCKDB_TYPE_FLOAT:
        return CAnyDBValue(fixedAt<float>(vector, at));
    case DUCKDB_TYPE_DOUBLE:
        return CAnyDBValue(fixedAt<double>(vector, at));
    case DUCKDB_TYPE_VARCHAR:
        return CAnyDBValue(std::string(stringAt(vector, at)));
    case DUCKDB_TYPE_DATE:
        return CAnyDBValue::DATE(fixedAt<int32_t>(vector, at));
    case DUCKDB_TYPE_TIMESTAMP:
        return CAnyDBValue::TIMESTAMP(fixedAt<int64_t>(vector, at));
    case DUCKDB_TYPE_TIMESTAMP_S:
        return CAnyDBValue::TIMESTAMP_S(fixedAt<int64_t>(vector, at));
    case DUCKDB_TYPE_TIMESTAMP_MS:
        return CAnyDBValue::TIMESTAMP_MS(fixedAt<int64_t>(vector, at));
    case DUCKDB_TYPE_TIMESTAMP_NS:
        return CAnyDBValue::TIMESTAMP_NS(fixedAt<int64_t>(vector, at));
    case DUCKDB_TYPE_TIMESTAMP_TZ:
        return CAnyDBValue::TIMESTAMP_TZ(fixedAt<int64_t>(vector, at));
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
    std::lock_guard lock(m_arrowMutex);
    throwOnErrorData(duckdb_to_arrow_schema(m_arrowOptions.get(), types.data(), names.data(), types.size(), out));
}

DuckDataChunk ResultChunks::dataChunk(uint64_t index) const
{
    if (index >= m_chunks.size())
        throw EngineError("chunk index out of range");
    duckdb_data_chunk source = m_chunks[index].get();
    std::vector<duckdb_logical_type> types;
    for (const DuckLogicalType& type : m_types)
        types.push_back(type.handle());
    DuckDataChunk data(duckdb_create_data_chunk(types.data(), types.size()));
    for (uint64_t i = 0; i < types.size(); ++i)
        duckdb_vector_reference_vector(duckdb_data_chunk_get_vector(data.get(), i), duckdb_data_chunk_get_vector(source, i));
    duckdb_data_chunk_set_size(data.get(), duckdb_data_chunk_get_size(source));
    return data;
}

void ResultChunks::exportChunk(uint64_t index, ArrowArray* out) const
{
    std::lock_guard lock(m_arrowMutex);
    DuckDataChunk data = dataChunk(index);
    throwOnErrorData(duckdb_data_chunk_to_arrow(m_arrowOptions.get(), data.get(), out));
}

} // namespace cvorn
