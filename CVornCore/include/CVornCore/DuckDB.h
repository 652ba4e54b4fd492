#pragma once
// Move-only owners of the DuckDB C handles, and the one place where a
// duckdb_state becomes a C++ error.
//
// Error policy of the engine: a failure that ends a request throws
// cvorn::EngineError carrying DuckDB's own text (copied before the handle is
// destroyed); expected outcomes (no rows, a NULL cell) are returned values;
// assertions guard programmer errors only and never user input.

#include <duckdb.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cvorn {

class EngineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Owns a duckdb_database. Thread-safe as DuckDB's database is; connections are not.
class DuckDatabase {
public:
    // Opens `path`, or an in-memory database when `path` is empty.
    explicit DuckDatabase(const std::string& path = {});
    ~DuckDatabase();
    DuckDatabase(DuckDatabase&& other) noexcept;
    DuckDatabase& operator=(DuckDatabase&& other) noexcept;
    DuckDatabase(const DuckDatabase&) = delete;
    DuckDatabase& operator=(const DuckDatabase&) = delete;

    [[nodiscard]] duckdb_database handle() const noexcept { return m_db; }
    [[nodiscard]] bool isOpen() const noexcept { return m_db != nullptr; }
    void reset() noexcept;

private:
    duckdb_database m_db = nullptr;
};

class DuckResult;

// Owns a duckdb_connection; one thread at a time.
class DuckConnection {
public:
    explicit DuckConnection(const DuckDatabase& database);
    ~DuckConnection();
    DuckConnection(DuckConnection&& other) noexcept;
    DuckConnection& operator=(DuckConnection&& other) noexcept;
    DuckConnection(const DuckConnection&) = delete;
    DuckConnection& operator=(const DuckConnection&) = delete;

    [[nodiscard]] duckdb_connection handle() const noexcept { return m_conn; }
    [[nodiscard]] bool isOpen() const noexcept { return m_conn != nullptr; }
    void reset() noexcept;

    // Runs one query text; throws EngineError with DuckDB's message on failure.
    [[nodiscard]] DuckResult query(const std::string& sql) const;

private:
    duckdb_connection m_conn = nullptr;
};

// Owns a materialized duckdb_result.
class DuckResult {
public:
    DuckResult() = default;
    ~DuckResult();
    DuckResult(DuckResult&& other) noexcept;
    DuckResult& operator=(DuckResult&& other) noexcept;
    DuckResult(const DuckResult&) = delete;
    DuckResult& operator=(const DuckResult&) = delete;

    [[nodiscard]] bool isValid() const noexcept { return m_valid; }
    [[nodiscard]] uint64_t columnCount() const;
    [[nodiscard]] uint64_t rowCount() const;
    [[nodiscard]] std::string columnName(uint64_t column) const;
    [[nodiscard]] duckdb_type columnType(uint64_t column) const;
    [[nodiscard]] bool isNull(uint64_t column, uint64_t row) const;
    // The cell as text (DuckDB's cast to VARCHAR), or nothing for NULL.
    [[nodiscard]] std::optional<std::string> text(uint64_t column, uint64_t row) const;
    [[nodiscard]] int64_t int64(uint64_t column, uint64_t row) const;
    void reset() noexcept;

private:
    friend class DuckConnection;
    void requireValid() const;
    duckdb_result m_result{};
    bool m_valid = false;
};

} // namespace cvorn
