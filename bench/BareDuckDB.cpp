#include "BareDuckDB.h"

#include <stdexcept>

namespace vornbench {

namespace {

// Owns one materialized result.
struct Result {
    duckdb_result result{};
    bool valid = false;
    ~Result()
    {
        if (valid)
            duckdb_destroy_result(&result);
    }
};

void query(duckdb_connection connection, const std::string& sql, Result& out)
{
    const duckdb_state state = duckdb_query(connection, sql.c_str(), &out.result);
    out.valid = true;
    if (state == DuckDBError)
        throw std::runtime_error(std::string("DuckDB: ") + duckdb_result_error(&out.result));
}

} // namespace

BareDuckDB::BareDuckDB()
{
    if (duckdb_open(nullptr, &m_database) == DuckDBError)
        throw std::runtime_error("DuckDB: cannot open an in-memory database");
    if (duckdb_connect(m_database, &m_connection) == DuckDBError) {
        duckdb_close(&m_database);
        throw std::runtime_error("DuckDB: cannot connect");
    }
}

BareDuckDB::~BareDuckDB()
{
    duckdb_disconnect(&m_connection);
    duckdb_close(&m_database);
}

uint64_t BareDuckDB::run(const std::string& sql) const
{
    Result result;
    query(m_connection, sql, result);
    uint64_t rows = 0;
    while (duckdb_data_chunk chunk = duckdb_fetch_chunk(result.result)) {
        rows += duckdb_data_chunk_get_size(chunk);
        duckdb_destroy_data_chunk(&chunk);
    }
    return rows;
}

std::string BareDuckDB::firstValue(const std::string& sql) const
{
    Result result;
    query(m_connection, sql, result);
    if (duckdb_row_count(&result.result) == 0 || duckdb_column_count(&result.result) == 0)
        return {};
    char* text = duckdb_value_varchar(&result.result, 0, 0);
    std::string out = text ? text : "";
    duckdb_free(text);
    return out;
}

std::string BareDuckDB::explainAnalyze(const std::string& sql) const
{
    Result result;
    query(m_connection, "EXPLAIN ANALYZE " + sql, result);
    std::string out;
    for (idx_t row = 0; row < duckdb_row_count(&result.result); ++row) {
        char* text = duckdb_value_varchar(&result.result, duckdb_column_count(&result.result) - 1, row);
        out += text ? text : "";
        out += '\n';
        duckdb_free(text);
    }
    return out;
}

std::string sqlLiteral(const std::string& text)
{
    std::string out = "'";
    for (const char c : text) {
        if (c == '\'')
            out += '\'';
        out += c;
    }
    return out + "'";
}

} // namespace vornbench
