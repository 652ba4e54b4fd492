/*
 * Wraps DuckDB's C handles for a database, a connection and a result in move-only owners that
 * release them once. A DuckDatabase is opened first, a DuckConnection is made from it, and the
 * connection's query gives a materialized DuckResult whose cells are read by column and row.
 * Failures of opening, connecting and querying become EngineError with DuckDB's own message where
 * there is one.
 */
#include "CVornCore/DuckDB.h"

namespace cvorn {

DuckDatabase::DuckDatabase(const std::string& path)
{
    char* error = nullptr;
    // A null location is how DuckDB is asked for an in-memory database, so an empty path opens
    // one.
    const char* location = path.empty() ? nullptr : path.c_str();
    if (duckdb_open_ext(location, &m_db, nullptr, &error) != DuckDBSuccess) {
        // The text is copied before duckdb_free, since the error buffer is DuckDB's allocation and
        // the exception outlives it.
        std::string message = error ? error : "could not open the database";
        if (error)
            duckdb_free(error);
        m_db = nullptr;
        throw EngineError(message);
    }
}

DuckDatabase::~DuckDatabase() { reset(); }

DuckDatabase::DuckDatabase(DuckDatabase&& other) noexcept
    : m_db(std::exchange(other.m_db, nullptr))
{
}

DuckDatabase& DuckDatabase::operator=(DuckDatabase&& other) noexcept
{
    // Without this test a self-move would close the very handle it is about to keep.
    if (this != &other) {
        reset();
        m_db = std::exchange(other.m_db, nullptr);
    }
    return *this;
}

void DuckDatabase::reset() noexcept
{
    // Closing at most once: the handle is null afterwards, so the destructor may follow an
    // explicit reset, or a move, with nothing left to do.
    if (m_db)
        duckdb_close(&m_db);
    m_db = nullptr;
}

DuckConnection::DuckConnection(const DuckDatabase& database)
{
    if (!database.isOpen())
        throw EngineError("the database is closed");
    if (duckdb_connect(database.handle(), &m_conn) != DuckDBSuccess) {
        m_conn = nullptr;
        throw EngineError("could not connect to the database");
    }
}

DuckConnection::~DuckConnection() { reset(); }

DuckConnection::DuckConnection(DuckConnection&& other) noexcept
    : m_conn(std::exchange(other.m_conn, nullptr))
{
}

DuckConnection& DuckConnection::operator=(DuckConnection&& other) noexcept
{
    if (this != &other) {
        reset();
        m_conn = std::exchange(other.m_conn, nullptr);
    }
    return *this;
}

void DuckConnection::reset() noexcept
{
    if (m_conn)
        duckdb_disconnect(&m_conn);
    m_conn = nullptr;
}

DuckResult DuckConnection::query(const std::string& sql) const
{
    if (!m_conn)
        throw EngineError("the connection is closed");
    DuckResult result;
    const duckdb_state state = duckdb_query(m_conn, sql.c_str(), &result.m_result);
    // DuckDB fills the result also on failure; it must be destroyed either way.
    result.m_valid = true;
    if (state != DuckDBSuccess) {
        // The error text belongs to the result, so it is copied into `message` before reset
        // destroys it.
        const char* error = duckdb_result_error(&result.m_result);
        std::string message = error ? error : "query failed";
        result.reset();
        throw EngineError(message);
    }
    return result;
}

DuckResult::~DuckResult() { reset(); }

// duckdb_result is a plain struct, so copying it copies its inner pointers. Ownership moves with
// m_valid: the source's flag becomes false, and only one of the two ever destroys the result.
DuckResult::DuckResult(DuckResult&& other) noexcept
    : m_result(other.m_result)
    , m_valid(std::exchange(other.m_valid, false))
{
    other.m_result = {};
}

DuckResult& DuckResult::operator=(DuckResult&& other) noexcept
{
    if (this != &other) {
        reset();
        m_result = other.m_result;
        m_valid = std::exchange(other.m_valid, false);
        other.m_result = {};
    }
    return *this;
}

void DuckResult::reset() noexcept
{
    // m_valid, not the struct's contents, says whether there is something to destroy; a default or
    // moved-from result is skipped.
    if (m_valid)
        duckdb_destroy_result(&m_result);
    m_result = {};
    m_valid = false;
}

void DuckResult::requireValid() const
{
    if (!m_valid)
        throw EngineError("the result was released");
}

uint64_t DuckResult::columnCount() const
{
    requireValid();
    // The C API takes a non-const pointer even for reading, hence the cast here and in the other
    // readers.
    return duckdb_column_count(const_cast<duckdb_result*>(&m_result));
}

uint64_t DuckResult::rowCount() const
{
    requireValid();
    // The row count of a materialized result; deprecated in the C API but exact.
    return duckdb_row_count(const_cast<duckdb_result*>(&m_result));
}

std::string DuckResult::columnName(uint64_t column) const
{
    requireValid();
    const char* name = duckdb_column_name(const_cast<duckdb_result*>(&m_result), column);
    // DuckDB returns null for a column past the end, which is turned into an exception before a
    // std::string is built from it.
    if (!name)
        throw EngineError("column index out of range");
    return name;
}

duckdb_type DuckResult::columnType(uint64_t column) const
{
    requireValid();
    return duckdb_column_type(const_cast<duckdb_result*>(&m_result), column);
}

bool DuckResult::isNull(uint64_t column, uint64_t row) const
{
    requireValid();
    return duckdb_value_is_null(const_cast<duckdb_result*>(&m_result), column, row);
}

std::optional<std::string> DuckResult::text(uint64_t column, uint64_t row) const
{
    // isNull also checks that the result is still held, so this method needs no requireValid of
    // its own.
    if (isNull(column, row))
        return std::nullopt;
    char* value = duckdb_value_varchar(const_cast<duckdb_result*>(&m_result), column, row);
    if (!value)
        return std::nullopt;
    // The C string is allocated for the caller, so it is copied and then given back with
    // duckdb_free.
    std::string out(value);
    duckdb_free(value);
    return out;
}

// A NULL cell reads as 0 here; a caller that must tell the two apart asks isNull first.
int64_t DuckResult::int64(uint64_t column, uint64_t row) const
{
    requireValid();
    return duckdb_value_int64(const_cast<duckdb_result*>(&m_result), column, row);
}

} // namespace cvorn
