#include "DuckErrorMapping.h"

#include "Sql/RemoteTableSql.h"

#include <string_view>

namespace cvorn::sqlcompile {

namespace {

using Details = std::vector<std::pair<std::string, std::string>>;

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// The file of `context` that the message names; the probed file otherwise.
std::string failingPath(std::string_view message, const FailureContext& context)
{
    std::string best;
    for (const auto& path : context.paths) {
        if (!path.empty() && contains(message, path) && path.size() > best.size())
            best = path;
    }
    return best.empty() ? context.probedPath : best;
}

bool looksLikeCsvError(std::string_view message)
{
    return contains(message, "CSV") || contains(message, "sniff") || contains(message, "csv");
}

bool looksLikeFileFormatError(std::string_view message)
{
    return contains(message, "Parquet") || contains(message, "parquet") || contains(message, "magic bytes")
        || contains(message, "JSON") || contains(message, "json");
}

} // namespace

EngineFailure failureFromDuckError(const EngineError& error, const FailureContext& context)
{
    const std::string message = error.what();
    const std::string path = failingPath(message, context);
    Details details;
    if (!path.empty())
        details.emplace_back("path", path);

    // The remote table function refuses a table its connection was not
    // given, and a database without the function does not know its name.
    if (!context.remoteTables.empty() && contains(message, remoteTableFunctionName)) {
        std::string table = context.remoteTables.front();
        for (const auto& each : context.remoteTables) {
            if (contains(message, each))
                table = each;
        }
        return EngineFailure(errorcode::connectionRemoteTableMissing, "The remote table is not available to this query",
            {{"table", table}});
    }

    if (error.errorType() == DUCKDB_ERROR_INTERRUPT)
        return EngineFailure(errorcode::taskCancelled, "The query was cancelled");
    if (std::optional<EngineFailure> missing = missingFileFailure(context.paths, message))
        return *missing;
    // A file that is encrypted, damaged or holds what DuckDB cannot read,
    // whatever kind of error DuckDB calls it ("Invalid Error" of its Thrift
    // library, an IO error for a file shorter than its metadata says), and
    // whether or not its text names the file: of a query that reads one
    // file, it is that one.
    if (fileProblemSummary(message)) {
        const std::string file = path.empty() && context.paths.size() == 1 ? context.paths.front() : path;
        if (!file.empty())
            return EngineFailure(errorcode::fileParseFailed, message, {{"path", file}});
    }
    switch (error.errorType()) {
    case DUCKDB_ERROR_PERMISSION:
        return EngineFailure(errorcode::fileAccessDenied, message, details);
    case DUCKDB_ERROR_IO:
        if (contains(message, "No files found") || contains(message, "No such file"))
            return EngineFailure(errorcode::fileNotFound, message, details);
        return EngineFailure(errorcode::fileReadFailed, message, details);
    case DUCKDB_ERROR_CONVERSION:
        return EngineFailure(errorcode::typeConversionFailed, message, details);
    case DUCKDB_ERROR_OUT_OF_MEMORY:
        return EngineFailure(errorcode::queryOutOfMemory, message);
    case DUCKDB_ERROR_PARSER:
    case DUCKDB_ERROR_SYNTAX:
        return EngineFailure(errorcode::querySyntaxError, message);
    case DUCKDB_ERROR_INVALID_INPUT:
    case DUCKDB_ERROR_BINDER:
        if (!path.empty() && (context.probedIsCsv || looksLikeCsvError(message)) && !looksLikeFileFormatError(message))
            return EngineFailure(errorcode::csvParseFailed, message, details);
        if (!path.empty() && looksLikeFileFormatError(message))
            return EngineFailure(errorcode::fileParseFailed, message, details);
        if (contains(message, "CSV"))
            return EngineFailure(errorcode::csvParseFailed, message, details);
        break;
    default:
        break;
    }
    return EngineFailure(errorcode::queryFailed, message, details);
}

} // namespace cvorn::sqlcompile
