#include "DuckErrorMapping.h"

#include "ParquetFooter.h"
#include "Sql/RemoteTableSql.h"

#include <charconv>
#include <cstdio>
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

// The bytes of the one allocation an out-of-memory error names: "Failed to
// allocate block of 2147483648 bytes", "failed to allocate data of size
// 2.0 GiB", "could not allocate block of size 256.0 KiB".
std::optional<double> allocationOf(std::string_view message)
{
    for (const std::string_view lead : {"allocate block of size ", "allocate data of size ", "allocate block of "}) {
        const size_t at = message.find(lead);
        if (at == std::string_view::npos)
            continue;
        const std::string_view rest = message.substr(at + lead.size());
        double amount = 0;
        const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), amount);
        if (error != std::errc())
            continue;
        const std::string_view unit = rest.substr(size_t(end - rest.data()));
        const std::pair<std::string_view, double> units[] = {{" bytes", 1.0}, {" KiB", 0x1p10}, {" MiB", 0x1p20},
            {" GiB", 0x1p30}, {" TiB", 0x1p40}, {" KB", 1e3}, {" MB", 1e6}, {" GB", 1e9}, {" TB", 1e12}};
        for (const auto& [name, scale] : units) {
            if (unit.starts_with(name))
                return amount * scale;
        }
    }
    return std::nullopt;
}

// What DuckDB's operators ask for at once stays far below this (blocks of
// 256 KiB, vectors, partitions); a single piece this large is what a file
// declared (a page, a value), which a damaged file may declare at will.
constexpr double fileSizedAllocation = 0x1p30;

std::string gibibytes(double bytes)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f GiB", bytes / 0x1p30);
    return text;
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
    const std::string file = path.empty() && context.paths.size() == 1 ? context.paths.front() : path;
    if (const std::optional<std::string> problem = fileProblemSummary(message); problem && !file.empty()) {
        // An encrypted file whose footer is plaintext reads until its
        // encrypted pages, which read as damage: its footer says what it is.
        if (*problem == damagedFileSummary && parquetFooterNamesEncryption(file))
            return EngineFailure(
                errorcode::fileParseFailed, message, {{"path", file}, {"message", std::string(encryptedParquetSummary)}});
        return EngineFailure(errorcode::fileParseFailed, message, {{"path", file}});
    }
    // Memory asked for in one piece of a gigabyte or more, while one file
    // is read and no user's SQL runs, is what the file declared: it is the
    // file that cannot be read, and the engine's sentence is no headline.
    // A user's repeat() or list of a billion items asks for as much itself.
    if (error.errorType() == DUCKDB_ERROR_OUT_OF_MEMORY && !file.empty() && !context.runsUserSql) {
        if (const std::optional<double> bytes = allocationOf(message); bytes && *bytes >= fileSizedAllocation)
            return EngineFailure(errorcode::fileParseFailed, message,
                {{"path", file},
                    {"message",
                        "Reading it takes " + gibibytes(*bytes)
                            + " of memory in one piece, more than can be had; a file that asks for that much at once "
                              "is likely damaged."}});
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
