#include "ParquetWriter.h"

#include "CVornCore/Duck/DuckTypeText.h"
#include "CVornCore/Sql/SqlQuoting.h"

#include "EngineState.h"

#include <filesystem>
#include <system_error>

namespace cvorn {

bool ParquetWriter::write(const ResultChunks& rows, const std::string& path)
{
    std::lock_guard lock(m_mutex);
    const std::string temporary = path + ".partial";
    std::error_code ignored;
    try {
        if (!m_database)
            m_database = std::make_unique<DuckDatabase>();
        DuckConnection connection(*m_database);
        const std::string table = "rows_" + std::to_string(++m_counter);

        std::string columns;
        for (uint64_t i = 0; i < rows.columnCount(); ++i) {
            if (i)
                columns += ", ";
            columns += quoteIdentifier(rows.names()[i]) + " " + duckTypeText(rows.type(i));
        }
        (void)connection.query("CREATE TABLE " + table + " (" + columns + ")");
        struct Dropper {
            const DuckConnection& connection;
            const std::string& table;
            ~Dropper()
            {
                try {
                    (void)connection.query("DROP TABLE IF EXISTS " + table);
                } catch (const EngineError&) {
                    // The database is private; a table left behind is only memory.
                }
            }
        } dropper{connection, table};

        AppenderOwner appender;
        if (duckdb_appender_create(connection.handle(), nullptr, table.c_str(), appender.out()) != DuckDBSuccess)
            return false;
        for (uint64_t i = 0; i < rows.chunkCount(); ++i) {
            DataChunkOwner chunk = rows.dataChunk(i);
            if (duckdb_append_data_chunk(appender.get(), chunk.get()) != DuckDBSuccess)
                return false;
        }
        if (duckdb_appender_close(appender.get()) != DuckDBSuccess)
            return false;
        appender.reset();

        (void)connection.query(
            "COPY " + table + " TO " + quoteLiteral(temporary) + " (FORMAT parquet, COMPRESSION zstd)");

        // The file must read back with the very same column types.
        PreparedOwner readBack;
        const std::string readSql = readParquetQuery(temporary);
        bool same = duckdb_prepare(connection.handle(), readSql.c_str(), readBack.out()) == DuckDBSuccess
            && duckdb_prepared_statement_column_count(readBack.get()) == rows.columnCount();
        for (uint64_t i = 0; same && i < rows.columnCount(); ++i) {
            DuckLogicalType type(duckdb_prepared_statement_column_logical_type(readBack.get(), i));
            same = duckTypeText(type.handle()) == duckTypeText(rows.type(i));
        }
        if (!same) {
            std::filesystem::remove(temporary, ignored);
            return false;
        }
        std::filesystem::rename(temporary, path);
        return true;
    } catch (const std::exception&) {
        std::filesystem::remove(temporary, ignored);
        return false;
    }
}

} // namespace cvorn
