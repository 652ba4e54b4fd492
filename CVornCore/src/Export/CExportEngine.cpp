/*
 * Sends an export either to the preview engine's remote table writer or, for a local destination,
 * through a private folder on its way to the path the user named. A local export first resolves
 * the destination and gets a scratch folder, then writes the whole output there in the chosen
 * format, and hands it to the destination only when the writing has succeeded. Failures on the way
 * are reworded to name the destination or the column at fault rather than the scratch file.
 */
#include "CVornCore/Export/CExportEngine.h"

#include "CVornCore/Sql/EngineFailure.h"

#include "ArrowFileExport.h"
#include "ExactColumns.h"
#include "ExcelFileExport.h"
#include "ExportDestination.h"
#include "ExportScratch.h"
#include "ExportStaging.h"
#include "WritebackAhead.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>

namespace cvorn {

namespace {

// A failure of the writing itself, which names the file in the private
// folder: said again of the destination the user named. DuckDB's COPY says
// `Could not write file "<path>": <the system's words>`.
std::optional<EngineFailure> asDestinationFailure(const EngineFailure& failure, const std::string& scratch,
    const ExportDestination& destination)
{
    const std::string& message = failure.error().message;
    // A file write failure carries its path and reason as separate details, so no text needs to be
    // taken apart.
    if (failure.code() == errorcode::fileWriteFailed && failure.detail("path").starts_with(scratch))
        return destination.writeFailure(failure.detail("reason"));
    // Other messages are recognized by the scratch path in them; one without it is not about the
    // output file, and the caller keeps the original failure.
    const size_t at = message.find(scratch);
    if (at == std::string::npos)
        return std::nullopt;
    // From `Could not write file "<scratch>/export": No space left on device`, the search finds
    // the closing quote, colon and space, and skipping those 3 characters leaves `No space left on
    // device`. Without that pattern the whole message serves, and either way only its first line
    // is kept.
    const size_t quote = message.find("\": ", at);
    std::string reason = quote == std::string::npos ? message : message.substr(quote + 3);
    reason = reason.substr(0, reason.find('\n'));
    // The system's words for a full disk or a used-up quota are matched back to their error
    // number, so that writeFailureReason words them as it does for a direct write.
    for (const int errorNumber : {ENOSPC, EDQUOT}) {
        if (reason == std::strerror(errorNumber))
            reason = writeFailureReason(errorNumber);
    }
    return destination.writeFailure(reason);
}

// Only a partitioned Parquet export makes a folder of files; the destination must know this before
// anything is written.
bool writesFolder(const CAnyFormatConfig& format)
{
    const auto* parquet = format.as<ParquetFormatConfig>();
    return parquet && !parquet->partitionColumns.empty();
}

std::string exportTypeName(CExportType type)
{
    switch (type) {
    case CExportType::athena:
        return "Athena";
    case CExportType::bigQuery:
        return "BigQuery";
    case CExportType::clickHouse:
        return "ClickHouse";
    case CExportType::motherDuck:
        return "MotherDuck";
    case CExportType::postgres:
        return "PostgreSQL";
    case CExportType::snowflake:
        return "Snowflake";
    case CExportType::local:
        break;
    }
    return "this destination";
}

} // namespace

// The preview engine is borrowed: it is used at once, so it must not be null, and it must outlive
// this object.
CExportEngine::CExportEngine(const CPreviewEngine* previewEngine)
    : m_previewEngine(previewEngine)
    , m_staging(std::make_unique<ExportStaging>())
{
    m_previewEngine->ExpectExports();
}

CExportEngine::~CExportEngine() = default;

COutcome<bool> CExportEngine::exportFrame(CFlowDataFrame frame, CAnyExportConfig config,
    const CExternalCredentials& credentials) const
{
    switch (config.exportType()) {
    case CExportType::local:
        break;
    case CExportType::athena:
    case CExportType::bigQuery:
    case CExportType::postgres:
    case CExportType::clickHouse:
    case CExportType::snowflake:
    case CExportType::motherDuck:
        // A new table written by the service's connector.
        return m_previewEngine->exportFrameToRemoteTable(frame, config, credentials);
    default:
        return COutcome<bool>::failure(EngineFailure(errorcode::exportUnsupportedDestination,
            "Exporting to " + exportTypeName(config.exportType()) + " is not available yet.")
                                           .error());
    }
    const auto* local = config.as<CLocalExportConfig>();
    if (!local)
        return COutcome<bool>::failure(
            EngineFailure(errorcode::exportUnsupportedDestination, "The destination is not a file.").error());
    const CAnyFormatConfig& format = local->format;
    std::unique_ptr<ExportDestination> destination;
    std::unique_ptr<ExportScratch> scratch;
    // Both steps run before any row is read, so an unusable destination or scratch folder is
    // returned as a failure without starting the query.
    try {
        destination = std::make_unique<ExportDestination>(local->path, writesFolder(format));
        scratch = m_staging->scratchFor(destination->folder(), m_previewEngine->checkpointsFolder());
    } catch (const EngineFailure& failure) {
        return COutcome<bool>::failure(failure.error());
    }
    const std::string written = scratch->path() + "/export";
    // The lambda takes everything by reference, so destination, scratch and format must live until
    // writeFrame returns, as these locals do.
    return m_previewEngine->writeFrame(frame, credentials, scratch->path(), [&](const CFrameWrite& rows) {
        try {
            // Its scope is the try block, so it is destroyed before the output is handed over
            // below, and also when the write throws.
            const WritebackAhead writeback(written);
            switch (format.formatType()) {
            case CExportFormatType::parquet:
                // Parquet gets a select list with casts, because some DuckDB types would otherwise
                // be written inexactly. CSV and JSON Lines below are copied without one.
                rows.copyTo(written, format.copyOptions(), exactSelect(*rows.schema(), ExactFile::parquet));
                break;
            case CExportFormatType::csv:
            case CExportFormatType::jsonLines:
                rows.copyTo(written, format.copyOptions());
                break;
            case CExportFormatType::excel: {
                const auto* excel = format.as<ExcelFormatConfig>();
                writeExcelFile(rows, written, excel ? excel->header : true, frame.name());
                break;
            }
            case CExportFormatType::arrowIPC:
                writeArrowFile(rows, written);
                break;
            }
        } catch (const EngineFailure& failure) {
            // The destination's wording is tried first; only a failure that does not name the
            // scratch folder is then examined for an integer too wide for the file.
            if (std::optional<EngineFailure> said = asDestinationFailure(failure, scratch->path(), *destination))
                throw *said;
            const CExportFormatType type = format.formatType();
            if (type == CExportFormatType::parquet || type == CExportFormatType::arrowIPC) {
                const ExactFile file = type == CExportFormatType::parquet ? ExactFile::parquet : ExactFile::arrow;
                if (std::optional<EngineFailure> said = explainedWriteFailure(failure, *rows.schema(), file))
                    throw *said;
            }
            // Neither rewording applied, for example when exactSelect refused a column and its
            // message is already meant for the user, so the failure goes on unchanged.
            throw;
        }
        // The last check for a cancelled export comes before takeOutput, while the destination has
        // not yet been given the new output.
        rows.checkCancelled();
        destination->takeOutput(written);
    });
}

void CExportEngine::CancelExportForFrame(const std::string& frameId) const
{
    m_previewEngine->CancelExportsForFrame(frameId);
}

size_t CExportEngine::removeAbandonedExports(const std::string& checkpointsFolder)
{
    return cvorn::removeAbandonedExports(checkpointsFolder);
}

} // namespace cvorn
