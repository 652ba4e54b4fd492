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

#include "CVornCore/CError.h"

#include <exception>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cvorn {

// The codes this layer produces. The category (second word) is one the core
// knows: file, csv, query, type, task, connection, export, internal.
namespace errorcode {
inline constexpr std::string_view fileNotFound = "error.file.not_found";
inline constexpr std::string_view fileUnreadable = "error.file.unreadable";
inline constexpr std::string_view fileAccessDenied = "error.file.access_denied";
inline constexpr std::string_view fileUnsupportedFormat = "error.file.unsupported_format";
inline constexpr std::string_view fileParseFailed = "error.file.parse_failed";
inline constexpr std::string_view fileReadFailed = "error.file.read_failed";
inline constexpr std::string_view fileWriteFailed = "error.file.write_failed";
inline constexpr std::string_view fileTooLarge = "error.file.too_large";
inline constexpr std::string_view csvParseFailed = "error.csv.parse_failed";
inline constexpr std::string_view csvUnsupportedEncoding = "error.csv.unsupported_encoding";
inline constexpr std::string_view csvDiscoveryFailed = "error.csv.discovery_failed";
inline constexpr std::string_view queryFailed = "error.query.failed";
inline constexpr std::string_view querySyntaxError = "error.query.syntax_error";
inline constexpr std::string_view queryNotASelect = "error.query.not_a_select";
inline constexpr std::string_view queryUnknownFrameReference = "error.query.unknown_frame_reference";
inline constexpr std::string_view queryInvalidExpression = "error.query.invalid_expression";
inline constexpr std::string_view queryColumnNotFound = "error.query.column_not_found";
inline constexpr std::string_view queryDuplicateColumn = "error.query.duplicate_column";
inline constexpr std::string_view queryInvalidStep = "error.query.invalid_step";
inline constexpr std::string_view queryInvalidSource = "error.query.invalid_source";
inline constexpr std::string_view queryTooDeep = "error.query.too_deep";
inline constexpr std::string_view queryOutOfMemory = "error.query.out_of_memory";
inline constexpr std::string_view typeConversionFailed = "error.type.conversion_failed";
inline constexpr std::string_view taskCancelled = "error.task.cancelled";
inline constexpr std::string_view connectionRemoteTableMissing = "error.connection.remote_table_missing";
inline constexpr std::string_view internalError = "error.internal.failed";
// The preview engine's stages: learning the columns, fetching the rows,
// turning them into Arrow.
inline constexpr std::string_view schemaFetchFailed = "error.schema.fetch_failed";
inline constexpr std::string_view materializationFailed = "error.materialization.failed";
inline constexpr std::string_view arrowConversionFailed = "error.arrow.conversion_failed";
// Exports: a destination this engine cannot write yet, a sheet over Excel's
// row or column limits, a value the format cannot hold.
inline constexpr std::string_view exportUnsupportedDestination = "error.export.unsupported_destination";
inline constexpr std::string_view exportTooManyRows = "error.export.too_many_rows";
inline constexpr std::string_view exportTooManyColumns = "error.export.too_many_columns";
inline constexpr std::string_view exportValueTooLong = "error.export.value_too_long";
inline constexpr std::string_view exportFailed = "error.export.failed";
} // namespace errorcode

// The domain of every error this layer makes.
inline constexpr std::string_view engineErrorDomain = "CVornCore";

class EngineFailure : public std::exception {
public:
    // `details` are (key, value) pairs, in order.
    EngineFailure(std::string_view code, std::string message,
        std::vector<std::pair<std::string, std::string>> details = {});
    explicit EngineFailure(CError error);

    [[nodiscard]] const CError& error() const noexcept { return m_error; }
    [[nodiscard]] const std::string& code() const noexcept { return m_error.code; }
    // The value of detail `key`, or empty when there is none.
    [[nodiscard]] std::string detail(std::string_view key) const;
    // The message.
    [[nodiscard]] const char* what() const noexcept override { return m_error.message.c_str(); }

private:
    CError m_error;
};

} // namespace cvorn
