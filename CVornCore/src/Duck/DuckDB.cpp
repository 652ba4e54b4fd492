/*
 * Runs SQL through DuckDB's C API behind owning C++ objects and turns its failure states into
 * EngineError. A database yields connections, and a connection runs text directly, prepares it,
 * splits it into statements or feeds an appender. Prepared statements run at once or through a
 * pending result, and both ways end in a DuckResult read by cell or by chunk. Wherever a call
 * fails, the reason lives inside the very handle that failed, so the code copies text and class
 * out first, destroys the handle next and throws last.
 */
#include "CVornCore/Duck/DuckDB.h"

#include <chrono>
#include <thread>

namespace cvorn {

namespace {

// The class of a DuckDB error, read from the "<Class> Error: " prefix of its
// message. The prepare API reports the text only; results report the class too.
duckdb_error_type errorTypeFromMessage(std::string_view message)
{
    struct Prefix {
        std::string_view text;
        duckdb_error_type type;
    };
    // Each text includes the colon and the blank, so the whole class name has to match. No entry
    // is the beginning of another, so their order does not matter.
    static constexpr Prefix prefixes[] = {
        {"Parser Error: ", DUCKDB_ERROR_PARSER},
        {"Syntax Error: ", DUCKDB_ERROR_SYNTAX},
        {"Binder Error: ", DUCKDB_ERROR_BINDER},
        {"Catalog Error: ", DUCKDB_ERROR_CATALOG},
        {"IO Error: ", DUCKDB_ERROR_IO},
        {"Permission Error: ", DUCKDB_ERROR_PERMISSION},
        {"Invalid Input Error: ", DUCKDB_ERROR_INVALID_INPUT},
        {"Conversion Error: ", DUCKDB_ERROR_CONVERSION},
        {"Out of Range Error: ", DUCKDB_ERROR_OUT_OF_RANGE},
        {"Out of Memory Error: ", DUCKDB_ERROR_OUT_OF_MEMORY},
        {"INTERRUPT Error: ", DUCKDB_ERROR_INTERRUPT},
        {"Not implemented Error: ", DUCKDB_ERROR_NOT_IMPLEMENTED},
        {"Missing Extension Error: ", DUCKDB_ERROR_MISSING_EXTENSION},
        {"INTERNAL Error: ", DUCKDB_ERROR_INTERNAL},
    };
    for (const auto& prefix : prefixes) {
        // "Binder Error: no such column" gives DUCKDB_ERROR_BINDER; the same words later in a
        // message do not count.
        if (message.starts_with(prefix.text))
            return prefix.type;
    }
    // Reached by texts without a known prefix, among them the fallback texts the callers put in
    // when DuckDB gives no message.
    return DUCKDB_ERROR_INVALID;
}

// The failure `error` reports (DuckDB's text and class), or `fallback` when
// it reports none; releases `error`.
EngineError errorOf(duckdb_error_data error, const std::string& fallback)
{
    // Taking ownership first frees the error data on every way out, also when building the
    // EngineError throws.
    UniqueDuckHandle<duckdb_error_data, duckdb_destroy_error_data> owned(error);
    if (!owned || !duckdb_error_data_has_error(owned.get()))
        return EngineError(fallback);
    // The text belongs to the error data. The conditional below yields a std::string, so it is
    // copied before the handle is destroyed.
    const char* message = duckdb_error_data_message(owned.get());
    return EngineError(message ? message : fallback, duckdb_error_data_error_type(owned.get()));
}

} // namespace

// Takes ownership of the error data in every case: a handle without an error is freed and the call
// returns, and null is accepted as no error.
void throwOnErrorData(duckdb_error_data error)
{
    UniqueDuckHandle<duckdb_error_data, duckdb_destroy_error_data> owned(error);
    // Ownership moves on to errorOf through release(), otherwise both wrappers would destroy the
    // same handle.
    if (owned && duckdb_error_data_has_error(owned.get()))
        throw errorOf(owned.release(), "DuckDB reported a failure without a message");
}

DuckDatabase::DuckDatabase(const std::string& path)
    : DuckDatabase(path, {})
{
}

DuckDatabase::DuckDatabase(const std::string& path, const std::vector<std::pair<std::string, std::string>>& options)
{
    // Stays null when there are no options, and DuckDB then opens with its default configuration.
    duckdb_config config = nullptr;
    if (!options.empty()) {
        if (duckdb_create_config(&config) != DuckDBSuccess)
            throw EngineError("could not create a database configuration");
        for (const auto& [name, value] : options) {
            if (duckdb_set_config(config, name.c_str(), value.c_str()) != DuckDBSuccess) {
                // The configuration is a raw handle with no owner, so it must be destroyed by hand
                // before the throw.
                duckdb_destroy_config(&config);
                throw EngineError("DuckDB refuses the option " + name + " = " + value, DUCKDB_INVALID_CONFIGURATION);
            }
        }
    }
    char* error = nullptr;
    // DuckDB takes a null path as a request for an in-memory database, so an empty path opens one.
    const char* location = path.empty() ? nullptr : path.c_str();
    const duckdb_state state = duckdb_open_ext(location, m_db.out(), config, &error);
    // Needed during the open call alone, so it is destroyed here for success and failure alike,
    // before the throw below can skip it.
    if (config)
        duckdb_destroy_config(&config);
    if (state != DuckDBSuccess) {
        // Copied because the C string is DuckDB's allocation and is freed before the throw.
        std::string message = error ? error : "could not open the database";
        if (error)
            duckdb_free(error);
        (void)m_db.release();
        throw EngineError(message);
    }
}

DuckConnection::DuckConnection(const DuckDatabase& database)
{
    if (!database.isOpen())
        throw EngineError("the database is closed");
    // On failure the handle is given up with release() instead of being destroyed, as in the
    // database constructor.
    if (duckdb_connect(database.handle(), m_conn.out()) != DuckDBSuccess) {
        (void)m_conn.release();
        throw EngineError("could not connect to the database");
    }
}

DuckResult DuckConnection::query(const std::string& sql) const
{
    if (!m_conn.get())
        throw EngineError("the connection is closed");
    DuckResult result;
    // The argument is evaluated first: out() marks the result as owned, DuckDB fills it, and then
    // throwOnFailure can read the error from it and destroy it.
    result.throwOnFailure(duckdb_query(m_conn.get(), sql.c_str(), result.out()));
    return result;
}

DuckArrowOptions DuckConnection::arrowOptions() const
{
    if (!m_conn.get())
        throw EngineError("the connection is closed");
    DuckArrowOptions options;
    // The call returns no state, so there is nothing to check here; the returned wrapper owns the
    // options.
    duckdb_connection_get_arrow_options(m_conn.get(), options.out());
    return options;
}

// The name serves the error message alone; DuckDB registers the function under the name already
// set in the function object.
void DuckConnection::registerScalarFunction(const DuckScalarFunction& function, const std::string& name) const
{
    if (!m_conn.get())
        throw EngineError("the connection is closed");
    if (duckdb_register_scalar_function(m_conn.get(), function.get()) != DuckDBSuccess)
        throw EngineError("DuckDB refused the function " + name);
}

// As with scalar functions, the name is used just for the error text and does not rename the
// function.
void DuckConnection::registerTableFunction(const DuckTableFunction& function, const std::string& name) const
{
    if (!m_conn.get())
        throw EngineError("the connection is closed");
    if (duckdb_register_table_function(m_conn.get(), function.get()) != DuckDBSuccess)
        throw EngineError("The table function " + name + " could not be registered");
}

// Meant to be callable while another thread is running a query on this connection. Being noexcept,
// it does nothing on a closed connection where the other methods throw.
void DuckConnection::interrupt() const noexcept
{
    if (m_conn.get())
        duckdb_interrupt(m_conn.get());
}

DuckResult::~DuckResult() { reset(); }

// Emptying the source leaves one owner, so its destructor finds m_valid false and destroys
// nothing.
DuckResult::DuckResult(DuckResult&& other) noexcept
    : m_result(std::exchange(other.m_result, {}))
    , m_valid(std::exchange(other.m_valid, false))
{
}

DuckResult& DuckResult::operator=(DuckResult&& other) noexcept
{
    // Without this test a self-move would destroy the result in reset() and then keep nothing.
    if (this != &other) {
        reset();
        m_result = std::exchange(other.m_result, {});
        m_valid = std::exchange(other.m_valid, false);
    }
    return *this;
}

// The C result is a plain struct without a null state, so m_valid alone tells whether there is
// something to destroy. Clearing both members makes a second call harmless.
void DuckResult::reset() noexcept
{
    if (m_valid)
        duckdb_destroy_result(&m_result);
    m_result = {};
    m_valid = false;
}

// Hands the struct to a C call that fills it. It counts as valid even before that call, because
// DuckDB also stores a failed query's error in the result, and that needs destroying too.
duckdb_result* DuckResult::out() noexcept
{
    reset();
    m_valid = true;
    return &m_result;
}

// Passes success through. On failure it empties the result before throwing, so the object holds
// nothing afterwards.
void DuckResult::throwOnFailure(duckdb_state state)
{
    if (state == DuckDBSuccess)
        return;
    const char* error = duckdb_result_error(&m_result);
    // The error text is owned by the result, so it must be copied, and the class read, before
    // reset().
    std::string message = error ? error : "query failed";
    const duckdb_error_type type = duckdb_result_error_type(&m_result);
    reset();
    throw EngineError(message, type);
}

// Guards the readers below against a result that was moved away, reset or emptied by a failure.
void DuckResult::requireValid() const
{
    if (!m_valid)
        throw EngineError("the result was released");
}

uint64_t DuckResult::columnCount() const
{
    requireValid();
    // The C API takes a non-const pointer even for reading, hence the cast in this and the other
    // const readers.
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
    // DuckDB answers null for a column that does not exist, so no separate range check is needed.
    const char* name = duckdb_column_name(const_cast<duckdb_result*>(&m_result), column);
    if (!name)
        throw EngineError("column index out of range");
    return name;
}

duckdb_type DuckResult::columnType(uint64_t column) const
{
    requireValid();
    // There is no range check of its own: a column out of range gives DUCKDB_TYPE_INVALID instead
    // of an exception.
    return duckdb_column_type(const_cast<duckdb_result*>(&m_result), column);
}

bool DuckResult::isNull(uint64_t column, uint64_t row) const
{
    requireValid();
    return duckdb_value_is_null(const_cast<duckdb_result*>(&m_result), column, row);
}

std::optional<std::string> DuckResult::text(uint64_t column, uint64_t row) const
{
    // isNull also checks that the result is still valid, so requireValid is not repeated.
    if (isNull(column, row))
        return std::nullopt;
    char* value = duckdb_value_varchar(const_cast<duckdb_result*>(&m_result), column, row);
    // DuckDB gives null when it cannot deliver the value as text, so an empty optional does not
    // prove that the cell is SQL NULL.
    if (!value)
        return std::nullopt;
    // The caller owns the C string, so it is copied and then returned to DuckDB's allocator.
    std::string out(value);
    duckdb_free(value);
    return out;
}

int64_t DuckResult::int64(uint64_t column, uint64_t row) const
{
    requireValid();
    // DuckDB converts the value and gives 0 for NULL or for what it cannot convert. Ask isNull to
    // tell such a 0 from a real one.
    return duckdb_value_int64(const_cast<duckdb_result*>(&m_result), column, row);
}

DuckLogicalType DuckResult::columnLogicalType(uint64_t column) const
{
    requireValid();
    // Columns count from 0: with three columns, 0 to 2 pass and 3 throws.
    if (column >= columnCount())
        throw EngineError("column index out of range");
    return DuckLogicalType(duckdb_column_logical_type(const_cast<duckdb_result*>(&m_result), column));
}

DuckArrowOptions DuckResult::arrowOptions() const
{
    requireValid();
    return DuckArrowOptions(duckdb_result_get_arrow_options(const_cast<duckdb_result*>(&m_result)));
}

// Each call takes the next chunk out of the result, so a caller loops until the returned chunk is
// empty. An empty chunk means the regular end, since a failure throws.
DuckDataChunk DuckResult::fetchChunk()
{
    requireValid();
    DuckDataChunk chunk(duckdb_fetch_chunk(m_result));
    // No chunk is the end, or a failure while fetching, which the result tells.
    if (!chunk) {
        if (const char* error = duckdb_result_error(&m_result))
            throw EngineError(error, duckdb_result_error_type(&m_result));
    }
    return chunk;
}

uint64_t DuckResult::chunkCount() const
{
    requireValid();
    // A streaming result produces its rows while they are fetched, so neither a count nor access
    // by index is possible.
    if (duckdb_result_is_streaming(m_result))
        throw EngineError("a streaming result has no chunks to read in place");
    return duckdb_result_chunk_count(m_result);
}

DuckDataChunk DuckResult::chunk(uint64_t index) const
{
    requireValid();
    if (duckdb_result_is_streaming(m_result))
        throw EngineError("a streaming result has no chunks to read in place");
    // Deprecated in the C API in favour of fetching, which consumes the
    // result; for a materialized one it copies the chunk out of the
    // result's storage and is exact.
    return DuckDataChunk(duckdb_result_get_chunk(m_result, index));
}

DuckPreparedStatement::DuckPreparedStatement(const DuckConnection& connection, const std::string& sql)
{
    if (!connection.isOpen())
        throw EngineError("the connection is closed");
    // A failed prepare still leaves a statement behind that carries the error text, which
    // throwPrepareFailure reads and then destroys.
    if (duckdb_prepare(connection.handle(), sql.c_str(), m_statement.out()) != DuckDBSuccess)
        throwPrepareFailure();
}

// Shared by the constructor and DuckExtractedStatements::prepare. The statement has to be the one
// the failed call filled, and it is empty afterwards.
void DuckPreparedStatement::throwPrepareFailure()
{
    const char* error = duckdb_prepare_error(m_statement.get());
    std::string message = error ? error : "could not prepare the statement";
    // The class comes from the text's prefix: "Parser Error: ..." becomes DUCKDB_ERROR_PARSER,
    // while the fallback text becomes DUCKDB_ERROR_INVALID.
    const duckdb_error_type type = errorTypeFromMessage(message);
    reset();
    throw EngineError(message, type);
}

void DuckPreparedStatement::requireValid() const
{
    if (!m_statement.get())
        throw EngineError("the prepared statement was released");
}

duckdb_statement_type DuckPreparedStatement::statementType() const
{
    requireValid();
    return duckdb_prepared_statement_type(m_statement.get());
}

uint64_t DuckPreparedStatement::parameterCount() const
{
    requireValid();
    return duckdb_nparams(m_statement.get());
}

uint64_t DuckPreparedStatement::columnCount() const
{
    requireValid();
    return duckdb_prepared_statement_column_count(m_statement.get());
}

std::string DuckPreparedStatement::columnName(uint64_t column) const
{
    requireValid();
    // Checked here so that a bad index ends in an EngineError; the null test below covers the case
    // that DuckDB has no name to give.
    if (column >= columnCount())
        throw EngineError("column index out of range");
    const char* name = duckdb_prepared_statement_column_name(m_statement.get(), column);
    if (!name)
        throw EngineError("column index out of range");
    std::string out(name);
    // The C API hands the caller a copy of the name.
    duckdb_free(const_cast<char*>(name));
    return out;
}

duckdb_type DuckPreparedStatement::columnType(uint64_t column) const
{
    requireValid();
    if (column >= columnCount())
        throw EngineError("column index out of range");
    return duckdb_prepared_statement_column_type(m_statement.get(), column);
}

DuckLogicalType DuckPreparedStatement::columnLogicalType(uint64_t column) const
{
    requireValid();
    if (column >= columnCount())
        throw EngineError("column index out of range");
    return DuckLogicalType(duckdb_prepared_statement_column_logical_type(m_statement.get(), column));
}

// Parameters count from 1 in DuckDB, unlike columns. An empty DuckValue binds SQL NULL.
void DuckPreparedStatement::bind(uint64_t index, const DuckValue& value) const
{
    requireValid();
    const duckdb_state state = value.isValid() ? duckdb_bind_value(m_statement.get(), index, value.handle())
                                               : duckdb_bind_null(m_statement.get(), index);
    if (state != DuckDBSuccess) {
        const char* error = duckdb_prepare_error(m_statement.get());
        // The number is appended to the fallback alone, since + binds tighter than the
        // conditional. The class is fixed and not read from the text.
        throw EngineError(error ? error : "could not bind parameter " + std::to_string(index), DUCKDB_ERROR_INVALID_INPUT);
    }
}

DuckResult DuckPreparedStatement::execute() const
{
    requireValid();
    DuckResult result;
    // The statement stays prepared, so it can be bound and executed again.
    result.throwOnFailure(duckdb_execute_prepared(m_statement.get(), result.out()));
    return result;
}

DuckPendingResult::DuckPendingResult(const DuckPreparedStatement& statement, bool streaming)
{
    if (!statement.isValid())
        throw EngineError("the prepared statement was released");
    // Starting does not yet deliver a result; execute() or executeSleeping() does. The flag
    // decides whether that result is streamed or materialized.
    const duckdb_state started = streaming ? duckdb_pending_prepared_streaming(statement.handle(), m_pending.out())
                                           : duckdb_pending_prepared(statement.handle(), m_pending.out());
    if (started != DuckDBSuccess) {
        // The error belongs to the pending result, so it is copied before the reset below.
        const char* error = duckdb_pending_error(m_pending.get());
        std::string message = error ? error : "could not start the statement";
        const duckdb_error_type type = errorTypeFromMessage(message);
        m_pending.reset();
        throw EngineError(message, type);
    }
}

DuckResult DuckPendingResult::execute() const
{
    if (!m_pending)
        throw EngineError("the pending result was released");
    DuckResult result;
    result.throwOnFailure(duckdb_execute_pending(m_pending.get(), result.out()));
    return result;
}

// Drives the query task by task on the calling thread, and sleeps while there is no task to take.
DuckResult DuckPendingResult::executeSleeping() const
{
    if (!m_pending)
        throw EngineError("the pending result was released");
    for (;;) {
        const duckdb_pending_state state = duckdb_pending_execute_task(m_pending.get());
        // An error leaves the loop as well, because execute() then reports it like any other
        // failed result.
        if (state == DUCKDB_PENDING_RESULT_READY || state == DUCKDB_PENDING_ERROR)
            break;
        // No task is available while other threads hold the remaining work, so a pause of 50
        // microseconds avoids spinning. In the other unfinished states the next task is taken at
        // once.
        if (state == DUCKDB_PENDING_NO_TASKS_AVAILABLE)
            std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    return execute();
}

// The state is dropped because a destroy function cannot report. Call close() to learn whether the
// last rows were written.
void destroyDuckAppender(duckdb_appender* appender) noexcept { (void)duckdb_appender_destroy(appender); }

DuckAppender::DuckAppender(const DuckConnection& connection, const std::string& table)
{
    if (!connection.isOpen())
        throw EngineError("the connection is closed");
    // The null schema lets DuckDB look the table up in the default schema.
    if (duckdb_appender_create(connection.handle(), nullptr, table.c_str(), m_appender.out()) != DuckDBSuccess)
        throwFailure("could not append to " + table);
}

void DuckAppender::throwFailure(const std::string& fallback)
{
    // A failed appender, also one that could not be made, holds the reason
    // until it is destroyed.
    const duckdb_error_data error = m_appender ? duckdb_appender_error_data(m_appender.get()) : nullptr;
    // errorOf frees the error data and accepts null. The exception is built before the reset, as
    // the appender holds the reason.
    EngineError failure = errorOf(error, fallback);
    m_appender.reset();
    throw failure;
}

// The chunk stays the caller's and is not destroyed here. After a failure the appender is gone,
// and a further append throws that it was closed.
void DuckAppender::append(duckdb_data_chunk chunk)
{
    if (!m_appender)
        throw EngineError("the appender was closed");
    if (duckdb_append_data_chunk(m_appender.get(), chunk) != DuckDBSuccess)
        throwFailure("could not append the rows");
}

// Writes out the buffered rows and reports a failure to do so. A second call throws, since the
// first leaves no appender in either case.
void DuckAppender::close()
{
    if (!m_appender)
        throw EngineError("the appender was closed");
    if (duckdb_appender_close(m_appender.get()) != DuckDBSuccess)
        throwFailure("could not write the appended rows");
    m_appender.reset();
}

// Keeps the connection as a raw handle for prepare(), so the connection must stay open for as long
// as statements are prepared from here.
DuckExtractedStatements::DuckExtractedStatements(const DuckConnection& connection, const std::string& sql)
    : m_connection(connection.handle())
{
    if (!m_connection)
        throw EngineError("the connection is closed");
    m_count = duckdb_extract_statements(m_connection, sql.c_str(), m_statements.out());
    if (m_count == 0) {
        // Also the answer for a text that does not parse; the error tells.
        const char* error = duckdb_extract_statements_error(m_statements.get());
        // Without an error text, a count of 0 means a text with no statement in it; the object is
        // then usable, but each index is out of range.
        if (error && *error) {
            std::string message = error;
            m_statements.reset();
            throw EngineError(message, DUCKDB_ERROR_PARSER);
        }
    }
}

DuckPreparedStatement DuckExtractedStatements::prepare(uint64_t index) const
{
    // Statements count from 0: for a text with two of them, 0 and 1 are accepted.
    if (!m_statements.get() || index >= m_count)
        throw EngineError("statement index out of range");
    DuckPreparedStatement prepared;
    // The call fills the new object's own handle, so a failure takes the same path as a failed
    // direct prepare.
    if (duckdb_prepare_extracted_statement(m_connection, m_statements.get(), index, prepared.m_statement.out()) != DuckDBSuccess)
        prepared.throwPrepareFailure();
    return prepared;
}

} // namespace cvorn
