/*
 * Stores result rows as a Parquet file by way of a private DuckDB database, created on the first
 * write and kept for later ones. Rows go into a table, then to a ".partial" file beside the
 * target, which takes the final name only once its column types have been read back and matched. A
 * mutex runs writes one at a time, and standard exceptions become a false return.
 */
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
        // A fresh number for each write keeps a table that failed to drop from clashing with the
        // next.
        const std::string table = "rows_" + std::to_string(++m_counter);

        std::string columns;
        for (uint64_t i = 0; i < rows.columnCount(); ++i) {
            if (i)
                columns += ", ";
            columns += quoteIdentifier(rows.names()[i]) + " " + duckTypeText(rows.type(i));
        }
        (void)connection.query("CREATE TABLE " + table + " (" + columns + ")");
        // Declared after the connection and before the appender, so on every exit the appender
        // goes first and the drop still has a live connection.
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

        DuckAppender appender(connection, table);
        for (uint64_t i = 0; const auto chunk = rows.dataChunk(i); ++i)
            appender.append(chunk->get());
        // Flushes buffered rows, which COPY would otherwise miss.
        appender.close();

        (void)connection.query(
            "COPY " + table + " TO " + quoteLiteral(temporary) + " (FORMAT parquet, COMPRESSION zstd)");

        // The file must read back with the very same column types.
        const DuckPreparedStatement readBack(connection, readParquetQuery(temporary));
        bool same = readBack.columnCount() == rows.columnCount();
        for (uint64_t i = 0; same && i < rows.columnCount(); ++i)
            same = readBack.columnLogicalType(i).text() == duckTypeText(rows.type(i));
        if (!same) {
            std::filesystem::remove(temporary, ignored);
            return false;
        }
        std::filesystem::rename(temporary, path);
        return true;
    } catch (const std::exception&) {
        // The error code keeps a failed cleanup from throwing out of the handler.
        std::filesystem::remove(temporary, ignored);
        return false;
    }
}

} // namespace cvorn
