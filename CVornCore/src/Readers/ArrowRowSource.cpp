#include "ArrowRowSource.h"

#include "CVornCore/Readers/ArrowIPCReader.h"

#include "Support/DistinctNames.h"

#include <algorithm>

namespace cvorn {

namespace {

void throwOnError(duckdb_error_data error, const std::string& path)
{
    try {
        throwOnErrorData(error);
    } catch (const EngineError& failure) {
        // Our reader hands DuckDB only data it checked; should DuckDB still
        // fail inside, the file is what it could not take, never a fault to
        // show as one.
        const std::string sentence = failure.errorType() == DUCKDB_ERROR_INTERNAL
            ? "The Arrow file \"" + path + "\" is damaged: its values cannot be converted."
            : "The Arrow file \"" + path + "\" cannot be converted: " + engineTextSummary(failure.what());
        throw EngineFailure(errorcode::fileParseFailed, sentence + "\n\n" + failure.what(), {{"path", path}});
    }
}

class ArrowRowSource final : public RowSource {
public:
    ArrowRowSource(std::shared_ptr<const IPCBytes> bytes, std::string path, int64_t window = ArrowIPCReader::windowBytes)
        : m_path(std::move(path))
        , m_reader(std::move(bytes), window)
    {
        m_reader.exportSchema(m_schema.resetAndGet());
    }

    void useConnection(const DuckConnection& connection) override { m_connection = connection.handle(); }

    std::vector<Column> columns() override
    {
        // A table has a column at least (DuckDB counts one without as its own fault).
        if (m_schema->n_children == 0)
            throw EngineFailure(errorcode::fileParseFailed, "The Arrow file \"" + m_path + "\" holds no columns",
                {{"path", m_path}});
        throwOnError(duckdb_schema_from_arrow(m_connection, m_schema.get(), m_converted.out()), m_path);
        ArrowArrayOwner empty;
        m_reader.exportEmptyBatch(empty.resetAndGet());
        DuckDataChunk chunk = convert(empty);
        std::vector<Column> columns;
        DistinctNames taken;
        for (int64_t i = 0; i < m_schema->n_children; ++i) {
            std::string name = m_schema->children[i]->name ? m_schema->children[i]->name : "";
            if (name.empty())
                name = "column" + std::to_string(i + 1);
            // DuckDB needs distinct names: a repeated one gets "_1", "_2", …
            duckdb_vector vector = duckdb_data_chunk_get_vector(chunk.get(), idx_t(i));
            columns.push_back({taken.add(std::move(name)), DuckLogicalType(duckdb_vector_get_column_type(vector))});
        }
        return columns;
    }

    uint64_t fill(duckdb_data_chunk output) override
    {
        while (!m_batch || m_offset >= m_batch->get()->length) {
            auto next = std::make_shared<ArrowArrayOwner>();
            if (!m_reader.next(next->resetAndGet())) {
                duckdb_data_chunk_set_size(output, 0);
                return 0;
            }
            m_batch = std::move(next);
            m_offset = 0;
        }
        const int64_t length = std::min<int64_t>(int64_t(duckdb_vector_size()), m_batch->get()->length - m_offset);
        // A piece of the window the size of DuckDB's chunk, each
        // dictionary-coded column with a dictionary of its own rows' values.
        ArrowArrayOwner slice;
        m_reader.exportRows(m_batch, m_offset, length, slice.resetAndGet());
        m_offset += length;
        DuckDataChunk chunk = convert(slice);
        const idx_t count = duckdb_data_chunk_get_column_count(output);
        for (idx_t i = 0; i < count; ++i)
            duckdb_vector_reference_vector(
                duckdb_data_chunk_get_vector(output, i), duckdb_data_chunk_get_vector(chunk.get(), i));
        duckdb_data_chunk_set_size(output, idx_t(length));
        return uint64_t(length);
    }

private:
    DuckDataChunk convert(ArrowArrayOwner& array)
    {
        DuckDataChunk chunk;
        // DuckDB takes the array over (and releases it) whether or not it succeeds.
        ArrowArray moved = *array.get();
        array.get()->release = nullptr;
        throwOnError(duckdb_data_chunk_from_arrow(m_connection, &moved, m_converted.get(), chunk.out()), m_path);
        return chunk;
    }

    std::string m_path;
    ArrowIPCReader m_reader;
    ArrowSchemaOwner m_schema;
    DuckArrowConvertedSchema m_converted;
    duckdb_connection m_connection = nullptr;
    std::shared_ptr<ArrowArrayOwner> m_batch;
    int64_t m_offset = 0;
};

} // namespace

std::unique_ptr<RowSource> openArrowRowSource(const std::string& path)
{
    return std::make_unique<ArrowRowSource>(IPCBytes::openFile(path), path);
}

std::unique_ptr<RowSource> openArrowRowSource(std::shared_ptr<const IPCBytes> bytes, const std::string& name, int64_t window)
{
    return std::make_unique<ArrowRowSource>(std::move(bytes), name, window);
}

} // namespace cvorn
