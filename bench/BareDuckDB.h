#pragma once
// DuckDB through its C API and nothing else: the hand-written side of the
// comparisons, and the generator of the benchmark data.

#include <duckdb.h>

#include <cstdint>
#include <string>

namespace vornbench {

class BareDuckDB {
public:
    // An in-memory database with DuckDB's default settings.
    BareDuckDB();
    ~BareDuckDB();
    BareDuckDB(const BareDuckDB&) = delete;
    BareDuckDB& operator=(const BareDuckDB&) = delete;

    // Runs `sql`, reads every chunk of its result and returns the row count.
    // Throws std::runtime_error with DuckDB's message.
    uint64_t run(const std::string& sql) const;
    // The text of the first column of the first row, empty when there is none.
    std::string firstValue(const std::string& sql) const;
    // EXPLAIN ANALYZE of `sql`, as DuckDB prints it.
    std::string explainAnalyze(const std::string& sql) const;

private:
    duckdb_database m_database = nullptr;
    duckdb_connection m_connection = nullptr;
};

// `text` as an SQL string literal.
std::string sqlLiteral(const std::string& text);

} // namespace vornbench
