#pragma once
// The typed failure of a frame query: a CError the application can branch on.
//
// Error policy of the SQL layer: everything that ends a frame request (a
// missing file, a file that does not parse, a step the compiler cannot
// execute, a user query that is not one SELECT, a DuckDB failure while the
// query runs, a cancellation) is thrown as EngineFailure carrying a CError
// whose code reads "error.<category>.<detail>". DuckDB's own text is kept as
// the message; the details name what failed ("path", "column", "frame_id",
// "step"). Programmer errors (a null handle) stay std::logic_error.

#include "CVornCore/Records/CError.h"

#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cvorn {

// Every code the engine produces, each once: X(name of its constant, code).
// The category (second word) is one the core knows: file, csv, query, type,
// task, connection, credentials, postgres, export, internal, and for the
// preview engine's stages (learning the columns, fetching the rows, turning
// them into Arrow) schema, materialization and arrow. The remote services'
// failures carry the details "service", "host", "port" and "reason" (the
// server's or driver's own words), and "table" or "database" where one is
// named. A new code goes here, and its English text
// into the core's error texts (VornCore/resources/ErrorTexts.json); a test
// of the core checks that every code listed here has one.
#define CVORN_ENGINE_ERROR_CODES(X)                                              \
    X(fileNotFound, "error.file.not_found")                                      \
    X(fileUnreadable, "error.file.unreadable")                                   \
    X(fileAccessDenied, "error.file.access_denied")                              \
    X(fileUnsupportedFormat, "error.file.unsupported_format")                    \
    X(fileParseFailed, "error.file.parse_failed")                                \
    X(fileUnsupportedColumn, "error.file.unsupported_column")                    \
    X(fileReadFailed, "error.file.read_failed")                                  \
    X(fileWriteFailed, "error.file.write_failed")                                \
    X(fileTooLarge, "error.file.too_large")                                      \
    X(fileEmpty, "error.file.empty")                                             \
    X(csvParseFailed, "error.csv.parse_failed")                                  \
    X(csvUnsupportedEncoding, "error.csv.unsupported_encoding")                  \
    X(csvDiscoveryFailed, "error.csv.discovery_failed")                          \
    X(queryFailed, "error.query.failed")                                         \
    X(querySyntaxError, "error.query.syntax_error")                              \
    X(queryNotASelect, "error.query.not_a_select")                               \
    X(queryUnknownFrameReference, "error.query.unknown_frame_reference")         \
    X(queryInvalidExpression, "error.query.invalid_expression")                  \
    X(queryColumnNotFound, "error.query.column_not_found")                       \
    X(queryDuplicateColumn, "error.query.duplicate_column")                      \
    X(queryInvalidStep, "error.query.invalid_step")                              \
    X(queryInvalidSource, "error.query.invalid_source")                          \
    X(queryTooDeep, "error.query.too_deep")                                      \
    X(queryTooLarge, "error.query.too_large")                                    \
    X(queryOutOfMemory, "error.query.out_of_memory")                             \
    X(queryRefusedFunction, "error.query.refused_function")                      \
    X(typeConversionFailed, "error.type.conversion_failed")                      \
    X(typeUnsupportedColumn, "error.type.unsupported_column")                    \
    X(queryInvalidArgument, "error.query.invalid_argument")                      \
    X(taskCancelled, "error.task.cancelled")                                     \
    X(connectionRemoteTableMissing, "error.connection.remote_table_missing")     \
    X(connectionFailed, "error.connection.failed")                               \
    X(connectionLost, "error.connection.lost")                                   \
    X(connectionTableLocked, "error.connection.table_locked")                    \
    X(connectionInvalidSslMode, "error.connection.invalid_ssl_mode")             \
    X(connectionQueryFailed, "error.connection.query_failed")                    \
    X(connectionProtocolError, "error.connection.protocol_error")                \
    X(connectionTableNotFound, "error.connection.table_not_found")               \
    X(connectionServiceUnsupported, "error.connection.service_unsupported")      \
    X(connectionMotherDuckUnsupported, "error.connection.motherduck_unsupported") \
    X(credentialsMissing, "error.credentials.missing")                           \
    X(credentialsRejected, "error.credentials.rejected")                         \
    X(credentialsAccountMissing, "error.credentials.account_missing")            \
    X(credentialsKeysRejected, "error.credentials.keys_rejected")                \
    X(credentialsAccessDenied, "error.credentials.access_denied")                \
    X(credentialsUnsupported, "error.credentials.unsupported")                   \
    X(connectionObjectNotFound, "error.connection.object_not_found")             \
    X(postgresDatabaseNotFound, "error.postgres.database_not_found")             \
    X(exportTableExists, "error.export.table_exists")                            \
    X(internalError, "error.internal.failed")                                    \
    X(schemaFetchFailed, "error.schema.fetch_failed")                            \
    X(materializationFailed, "error.materialization.failed")                     \
    X(arrowConversionFailed, "error.arrow.conversion_failed")                    \
    X(exportUnsupportedDestination, "error.export.unsupported_destination")     \
    X(exportTooManyRows, "error.export.too_many_rows")                           \
    X(exportTooManyColumns, "error.export.too_many_columns")                     \
    X(exportValueTooLong, "error.export.value_too_long")                         \
    X(exportFailed, "error.export.failed")                                       \
    X(exportLocationNotEmpty, "error.export.location_not_empty")                 \
    X(exportCleanupFailed, "error.export.cleanup_failed")                        \
    X(exportUnsupportedColumn, "error.export.unsupported_column")                \
    X(exportIntegerTooWide, "error.export.integer_too_wide")

namespace errorcode {
#define CVORN_ERROR_CODE_CONSTANT(name, code) inline constexpr std::string_view name = code;
CVORN_ENGINE_ERROR_CODES(CVORN_ERROR_CODE_CONSTANT)
#undef CVORN_ERROR_CODE_CONSTANT

// Every code above, in the order listed.
inline constexpr std::string_view all[] = {
#define CVORN_ERROR_CODE_ENTRY(name, code) code,
    CVORN_ENGINE_ERROR_CODES(CVORN_ERROR_CODE_ENTRY)
#undef CVORN_ERROR_CODE_ENTRY
};
} // namespace errorcode

// The domain of every error this layer makes.
inline constexpr std::string_view engineErrorDomain = "CVornCore";

// One sentence of `engineText` that a user can read: DuckDB's exception
// JSON unwrapped, its kind ("Invalid Input Error: ") dropped, only the first
// line (never the query DuckDB quotes with its caret, its "Possible fixes"
// or the settings it read with), a CSV reader's error as what is wrong with
// which line ("Line 3 has 4 fields where 3 were expected.") or, for a file in
// another encoding, "The file is not UTF-8 text; Auto Discover Import Options
// can read its encoding.", and a file DuckDB cannot read as fileProblemSummary
// says. Ends with "." (or the "!" or "?" it ended with); empty for an empty
// text.
[[nodiscard]] std::string engineTextSummary(std::string_view engineText);
// What is wrong with a file DuckDB fails to read, in a user's words where
// DuckDB says it in its own (a setting no user can type, its Thrift
// library's exception, its decoders' words for damaged pages): "This
// Parquet file is encrypted; encrypted files can't be opened.", "This file
// uses LZ4 compression, which can't be read; save it with another codec.",
// "A column of this file is a struct without fields, which can't be read.",
// the BYTE_STREAM_SPLIT encoding of values other than floating-point
// numbers, a map column not laid out as one, "This file is damaged.";
// nothing for any other text.
[[nodiscard]] std::optional<std::string> fileProblemSummary(std::string_view engineText);
// Two of those summaries, which the mapping of DuckDB's failures compares
// and replaces (a damaged file whose footer says it is encrypted).
inline constexpr std::string_view damagedFileSummary = "This file is damaged.";
inline constexpr std::string_view encryptedParquetSummary = "This Parquet file is encrypted; encrypted files can't be opened.";

class EngineFailure : public std::exception {
public:
    // `details` are (key, value) pairs, in order. A `message` that is more
    // than one plain sentence (DuckDB's text) is kept whole, and its summary
    // (engineTextSummary) joins the details as "message", the text the
    // error's translation shows, unless the details name one already.
    EngineFailure(std::string_view code, std::string message,
        std::vector<std::pair<std::string, std::string>> details = {});
    explicit EngineFailure(CError error);

    [[nodiscard]] const CError& error() const noexcept { return m_error; }
    [[nodiscard]] const std::string& code() const noexcept { return m_error.code; }
    // The value of detail `key`, or empty when there is none.
    [[nodiscard]] std::string detail(std::string_view key) const;
    // The same failure with each of `details` whose key it does not hold yet.
    [[nodiscard]] EngineFailure withDetails(std::vector<std::pair<std::string, std::string>> details) const;
    // The message.
    [[nodiscard]] const char* what() const noexcept override { return m_error.message.c_str(); }

private:
    CError m_error;
};

// error.file.not_found naming the first of `files` that is gone, or nothing
// when all are there. A file deleted while its query ran explains whatever
// DuckDB reported (a restricted database reports it as an access error).
[[nodiscard]] std::optional<EngineFailure> missingFileFailure(const std::vector<std::string>& files,
    const std::string& message);

} // namespace cvorn
