#include "CVornCore/Export/CExportEngine.h"

#include "CVornCore/Sql/EngineFailure.h"

#include "ArrowFileExport.h"
#include "ExcelFileExport.h"
#include "Support/PrivateFolder.h"

#include <filesystem>

namespace cvorn {

namespace {

namespace fs = std::filesystem;

// Moves the finished output onto the destination. A file replaces a file in
// one step; a folder of partitions replaces whatever was there.
void moveIntoPlace(const std::string& written, const std::string& destination)
{
    std::error_code error;
    if (fs::is_directory(written, error)) {
        if (fs::exists(destination, error))
            fs::remove_all(destination, error);
    } else if (fs::is_directory(destination, error)) {
        throw EngineFailure(errorcode::fileWriteFailed, "\"" + destination + "\" is a folder", {{"path", destination}});
    }
    fs::rename(written, destination, error);
    if (error)
        throw EngineFailure(errorcode::fileWriteFailed,
            "The file \"" + destination + "\" cannot be written: " + error.message(), {{"path", destination}});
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
    const std::string& destination = local->path;
    const fs::path parent = fs::path(destination).parent_path();
    std::error_code error;
    if (destination.empty() || !fs::is_directory(parent, error))
        return COutcome<bool>::failure(EngineFailure(errorcode::fileWriteFailed,
            "The folder of \"" + destination + "\" does not exist", {{"path", destination}})
                                           .error());
    std::unique_ptr<PrivateFolder> scratch;
    try {
        scratch = std::make_unique<PrivateFolder>(parent.string(), "." + fs::path(destination).filename().string() + ".");
    } catch (const EngineFailure& failure) {
        return COutcome<bool>::failure(failure.error());
    }
    const std::string written = scratch->path() + "/export";
    const CAnyFormatConfig& format = local->format;
    COutcome<bool> outcome = m_previewEngine->writeFrame(frame, credentials, scratch->path(), [&](const CFrameWrite& rows) {
        switch (format.formatType()) {
        case CExportFormatType::parquet:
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
        rows.checkCancelled();
        moveIntoPlace(written, destination);
    });
    return outcome;
}

void CExportEngine::CancelExportForFrame(const std::string& frameId) const
{
    m_previewEngine->CancelExportsForFrame(frameId);
}

} // namespace cvorn
