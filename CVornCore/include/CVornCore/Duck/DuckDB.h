#pragma once
// Move-only owners of the DuckDB C handles, and the one place where a
// duckdb_state (or a duckdb_error_data) becomes a C++ error: no code outside
// Duck/ checks a DuckDB status.
//
// Error policy of the engine: a failure that ends a request throws
// cvorn::EngineError carrying DuckDB's own text (copied before the handle is
// destroyed); expected outcomes (no rows, a NULL cell) are returned values;
// assertions guard programmer errors only and never user input.

#include "CVornCore/Duck/DuckLogicalType.h"
#include "CVornCore/Duck/UniqueDuckHandle.h"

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
    explicit EngineError(const std::string& message, duckdb_error_type type = DUCKDB_ERROR_INVALID)
        : std::runtime_error(message)
        , m_type(type)
    {
    }

    // DuckDB's class of the failure (DUCKDB_ERROR_IO, DUCKDB_ERROR_INTERRUPT,
    // …); DUCKDB_ERROR_INVALID when it did not come from DuckDB.
    [[nodiscard]] duckdb_error_type errorType() const noexcept { return m_type; }

private:
    duckdb_error_type m_type;
};

// Owners of the handles that need nothing beyond release.
using DuckDataChunk = UniqueDuckHandle<duckdb_data_chunk, duckdb_destroy_data_chunk>;
using DuckArrowOptions = UniqueDuckHandle<duckdb_arrow_options, duckdb_destroy_arrow_options>;
using DuckArrowConvertedSchema = UniqueDuckHandle<duckdb_arrow_converted_schema, duckdb_destroy_arrow_converted_schema>;
using DuckScalarFunction = UniqueDuckHandle<duckdb_scalar_function, duckdb_destroy_scalar_function>;
using DuckTableFunction = UniqueDuckHandle<duckdb_table_function, duckdb_destroy_table_function>;

// Takes `error` (may be null), releases it, and throws EngineError with
// DuckDB's text and class when it reports a failure.
void throwOnErrorData(duckdb_error_data error);

// Owns a duckdb_database. Thread-safe as DuckDB's database is; connections are not.
class DuckDatabase {
public:
    // Opens `path`, or an in-memory database when `path` is empty.
    explicit DuckDatabase(const std::string& path = {});
    // The same with DuckDB configuration options (name, value) set before
    // the database opens; throws EngineError naming an option DuckDB refuses.
    DuckDatabase(const std::string& path, const std::vector<std::pair<std::string, std::string>>& options);
    DuckDatabase(DuckDatabase&& other) noexcept = default;
    DuckDatabase& operator=(DuckDatabase&& other) noexcept = default;
    DuckDatabase(const DuckDatabase&) = delete;
    DuckDatabase& operator=(const DuckDatabase&) = delete;

    [[nodiscard]] duckdb_database handle() const noexcept { return m_db.get(); }
    [[nodiscard]] bool isOpen() const noexcept { return m_db.get() != nullptr; }
    void reset() noexcept { m_db.reset(); }

private:
    UniqueDuckHandle<duckdb_database, duckdb_close> m_db;
};

class DuckResult;

// Owns a duckdb_connection; one thread at a time.
class DuckConnection {
public:
    explicit DuckConnection(const DuckDatabase& database);
    DuckConnection(DuckConnection&& other) noexcept = default;
    DuckConnection& operator=(DuckConnection&& other) noexcept = default;
    DuckConnection(const DuckConnection&) = delete;
    DuckConnection& operator=(const DuckConnection&) = delete;

    [[nodiscard]] duckdb_connection handle() const noexcept { return m_conn.get(); }
    [[nodiscard]] bool isOpen() const noexcept { return m_conn.get() != nullptr; }
    void reset() noexcept { m_conn.reset(); }

    // Runs one query text; throws EngineError with DuckDB's message on failure.
    [[nodiscard]] DuckResult query(const std::string& sql) const;

    // The options of DuckDB's Arrow conversions on this connection.
    [[nodiscard]] DuckArrowOptions arrowOptions() const;

    // Makes `function` callable on this connection's database; throws
    // EngineError naming `name` when DuckDB refuses it (DuckDB tells no
    // reason).
    void registerScalarFunction(const DuckScalarFunction& function, const std::string& name) const;
    // The same for a table function.
    void registerTableFunction(const DuckTableFunction& function, const std::string& name) const;

    // Asks the query running on this connection to stop; it then fails with
    // DUCKDB_ERROR_INTERRUPT. The one call that may come from another thread.
    void interrupt() const noexcept;

private:
    UniqueDuckHandle<duckdb_connection, duckdb_disconnect> m_conn;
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
    // DuckDB's type of the column, owned by the caller.
    [[nodiscard]] DuckLogicalType columnLogicalType(uint64_t column) const;
    // The options DuckDB's Arrow conversion of these rows needs.
    [[nodiscard]] DuckArrowOptions arrowOptions() const;
    // The next chunk of rows, or an empty owner after the last one; throws
    // EngineError with DuckDB's message when fetching fails.
    [[nodiscard]] DuckDataChunk fetchChunk();
    // A materialized result's rows stay in DuckDB's own storage, where these
    // read them in any order: how many chunks it holds, and a copy of chunk
    // `index` (an empty owner past the last). Reading chunks this way leaves
    // the result as it is (fetchChunk consumes it); both throw EngineError
    // for a streaming result. chunk() may be called on several threads at
    // once: DuckDB's copy of a chunk only reads the result's storage
    // (pinning its blocks through the buffer manager, which locks), and the
    // one mark it sets on the result is the same at every call. Nothing
    // else here is for several threads.
    [[nodiscard]] uint64_t chunkCount() const;
    [[nodiscard]] DuckDataChunk chunk(uint64_t index) const;
    void reset() noexcept;

private:
    friend class DuckConnection;
    friend class DuckPreparedStatement;
    friend class DuckPendingResult;
    // For a C function that fills the result: releases the old one, and owns
    // what is filled, as DuckDB fills the result also when it fails.
    [[nodiscard]] duckdb_result* out() noexcept;
    // When `state` is a failure: releases the result and throws EngineError
    // with DuckDB's message and class of the failure.
    void throwOnFailure(duckdb_state state);
    void requireValid() const;
    duckdb_result m_result{};
    // Whether m_result holds a result DuckDB filled (a zeroed one is not).
    bool m_valid = false;
};

// Owns a duckdb_value (a parameter value).
class DuckValue {
public:
    DuckValue() = default;
    // Takes ownership of `value` (may be null).
    explicit DuckValue(duckdb_value value) noexcept
        : m_value(value)
    {
    }
    DuckValue(DuckValue&& other) noexcept = default;
    DuckValue& operator=(DuckValue&& other) noexcept = default;
    DuckValue(const DuckValue&) = delete;
    DuckValue& operator=(const DuckValue&) = delete;

    [[nodiscard]] duckdb_value handle() const noexcept { return m_value.get(); }
    [[nodiscard]] bool isValid() const noexcept { return m_value.get() != nullptr; }
    void reset() noexcept { m_value.reset(); }

private:
    UniqueDuckHandle<duckdb_value, duckdb_destroy_value> m_value;
};

// Owns a duckdb_prepared_statement; used on its connection's thread.
class DuckPreparedStatement {
public:
    DuckPreparedStatement() = default;
    // Prepares `sql`, which must hold one statement; throws EngineError with
    // DuckDB's message (DuckDB refuses a text of several statements).
    DuckPreparedStatement(const DuckConnection& connection, const std::string& sql);
    DuckPreparedStatement(DuckPreparedStatement&& other) noexcept = default;
    DuckPreparedStatement& operator=(DuckPreparedStatement&& other) noexcept = default;
    DuckPreparedStatement(const DuckPreparedStatement&) = delete;
    DuckPreparedStatement& operator=(const DuckPreparedStatement&) = delete;

    [[nodiscard]] duckdb_prepared_statement handle() const noexcept { return m_statement.get(); }
    [[nodiscard]] bool isValid() const noexcept { return m_statement.get() != nullptr; }
    void reset() noexcept { m_statement.reset(); }

    [[nodiscard]] duckdb_statement_type statementType() const;
    [[nodiscard]] uint64_t parameterCount() const;
    // The result's columns, known once prepared (nothing has run).
    [[nodiscard]] uint64_t columnCount() const;
    [[nodiscard]] std::string columnName(uint64_t column) const;
    [[nodiscard]] duckdb_type columnType(uint64_t column) const;
    // DuckDB's type of the result's column, owned by the caller.
    [[nodiscard]] DuckLogicalType columnLogicalType(uint64_t column) const;
    // Binds parameter `index` (1-based) to `value`, or to NULL when `value`
    // is empty; throws EngineError when DuckDB refuses it.
    void bind(uint64_t index, const DuckValue& value) const;
    // Runs the statement to a materialized result; throws EngineError.
    [[nodiscard]] DuckResult execute() const;

private:
    friend class DuckExtractedStatements;
    // After a failed prepare: the statement holds DuckDB's message and must
    // be destroyed either way; throws EngineError with that message.
    [[noreturn]] void throwPrepareFailure();
    void requireValid() const;
    UniqueDuckHandle<duckdb_prepared_statement, duckdb_destroy_prepare> m_statement;
};

// A prepared statement that has been started but not run yet
// (duckdb_pending_prepared). DuckDB forgets an interrupt that comes before
// its query starts; between making this and execute() a cancel can be
// passed on (DuckConnection::interrupt). Used on the statement's thread.
class DuckPendingResult {
public:
    // Throws EngineError with DuckDB's message. A `streaming` result fetches
    // its chunks as the query makes them instead of all at once.
    explicit DuckPendingResult(const DuckPreparedStatement& statement, bool streaming = false);
    DuckPendingResult(DuckPendingResult&& other) noexcept = default;
    DuckPendingResult& operator=(DuckPendingResult&& other) noexcept = default;
    DuckPendingResult(const DuckPendingResult&) = delete;
    DuckPendingResult& operator=(const DuckPendingResult&) = delete;

    // Runs the statement to its end, into a materialized result; throws
    // EngineError with DuckDB's message (an interrupted query fails with
    // DUCKDB_ERROR_INTERRUPT).
    [[nodiscard]] DuckResult execute() const;
    // The same, the calling thread sleeping while DuckDB's own threads have
    // the query's tasks (execute() spins then, taking a core from them): for
    // a query that runs on one thread, at the cost of up to a tenth of a
    // millisecond after its last task.
    [[nodiscard]] DuckResult executeSleeping() const;

private:
    UniqueDuckHandle<duckdb_pending_result, duckdb_destroy_pending> m_pending;
};

// Releases an appender (flushing what it still holds; a failure then goes
// unreported: DuckAppender::close() is the call that reports).
void destroyDuckAppender(duckdb_appender* appender) noexcept;

// Appends whole chunks of rows to one table (duckdb_appender). Used on its
// connection's thread; the connection must outlive it.
class DuckAppender {
public:
    // Throws EngineError with DuckDB's message (a table that does not exist).
    DuckAppender(const DuckConnection& connection, const std::string& table);
    DuckAppender(DuckAppender&& other) noexcept = default;
    DuckAppender& operator=(DuckAppender&& other) noexcept = default;
    DuckAppender(const DuckAppender&) = delete;
    DuckAppender& operator=(const DuckAppender&) = delete;

    // Appends the rows of `chunk`, whose columns must be the table's; throws
    // EngineError with the appender's message. After a failure the appender
    // takes nothing more.
    void append(duckdb_data_chunk chunk);
    // Writes what is still buffered and ends appending; throws EngineError
    // with the appender's message.
    void close();

private:
    [[noreturn]] void throwFailure(const std::string& fallback);
    UniqueDuckHandle<duckdb_appender, destroyDuckAppender> m_appender;
};

// The statements DuckDB's parser finds in a text (duckdb_extract_statements).
// Parsing binds nothing and runs nothing.
class DuckExtractedStatements {
public:
    // Throws EngineError with the parser's message when the text does not parse.
    DuckExtractedStatements(const DuckConnection& connection, const std::string& sql);
    DuckExtractedStatements(DuckExtractedStatements&& other) noexcept = default;
    DuckExtractedStatements& operator=(DuckExtractedStatements&& other) noexcept = default;
    DuckExtractedStatements(const DuckExtractedStatements&) = delete;
    DuckExtractedStatements& operator=(const DuckExtractedStatements&) = delete;

    [[nodiscard]] uint64_t count() const noexcept { return m_count; }
    // Prepares statement `index` (0-based); throws EngineError.
    [[nodiscard]] DuckPreparedStatement prepare(uint64_t index) const;

private:
    duckdb_connection m_connection = nullptr;
    UniqueDuckHandle<duckdb_extracted_statements, duckdb_destroy_extracted> m_statements;
    uint64_t m_count = 0;
};

} // namespace cvorn
