#pragma once
// Writes a frame's rows to a destination: a local file in one of five
// formats (Parquet, CSV, JSON Lines, Excel workbook, Arrow IPC file).
//
// The frame's one compiled query runs as an export task of the frame
// (CPreviewEngine::writeFrame) on a database that can read the frame's files
// and write only inside a private folder made next to the destination
// (".vorn-export-XXXXXX", made again under the same name by the next export
// into the same folder, which so reuses the database: ExportStaging):
// Parquet, CSV and JSON Lines by one DuckDB COPY of the frame's query with
// the format record's options, Excel and Arrow by our own writers fed chunk
// by chunk. The file is renamed onto the destination only when it is
// complete, so a cancelled or failed export leaves the destination as it was
// and no partial file. A destination that is a link is followed to the file
// it names, which keeps its permissions when it is replaced; a partitioned
// Parquet export takes the place of nothing or of an empty folder only, and
// refuses a folder that holds files (error.export.location_not_empty). A
// failure to write (a full disk, a file size limit) is error.file.write_failed
// naming the destination and the reason. An Arrow file holds every value
// exactly: HUGEINT and UHUGEINT as 38-digit decimals (a longer value fails
// the export), and a column of a type Arrow has no exact form for (TIME WITH
// TIME ZONE, BIT, BIGNUM, UNION) is refused (error.export.unsupported_column).
// A sheet is limited to 1,048,576 rows and 16,384 columns: a frame over
// that fails (error.export.too_many_rows, …) before anything is written.
//
// PostgreSQL, ClickHouse, Athena, BigQuery and Snowflake tables are written
// by their connectors (CPreviewEngine::exportFrameToRemoteTable): the table
// appears whole or not at all. MotherDuck fails with
// error.connection.motherduck_unsupported.
//
// Threads: exports of several frames may run at once; CancelExportForFrame
// may come from any thread while an export runs.

#include "CVornCore/Records/CExternalCredentials.h"
#include "CVornCore/Records/CFlowDataFrame.h"
#include "CVornCore/Export/CExportConfig.h"
#include "CVornCore/Preview/COutcome.h"
#include "CVornCore/Preview/CPreviewEngine.h"

#include <memory>
#include <string>

namespace cvorn {

class ExportStaging;

class CExportEngine {
public:
    static constexpr int64_t maximumSheetRows = 1048576;
    static constexpr int64_t maximumSheetColumns = 16384;

    // `previewEngine` is borrowed: the export engine's owner keeps it (a
    // copy sharing the preview engine's state) alive as long as this.
    explicit CExportEngine(const CPreviewEngine* previewEngine);
    ~CExportEngine();
    CExportEngine(const CExportEngine&) = delete;
    CExportEngine& operator=(const CExportEngine&) = delete;

    // Success carries true. Failure: the frame's own failures, the writers'
    // (error.export.*, error.file.write_failed), error.task.cancelled.
    [[nodiscard]] COutcome<bool> exportFrame(CFlowDataFrame frame, CAnyExportConfig config,
        const CExternalCredentials& credentials) const;
    // Stops the running export of the frame whose id text is `frameId`.
    void CancelExportForFrame(const std::string& frameId) const;

    // Removes the private folders that exports killed before they ended left
    // beside their destinations, as recorded in `checkpointsFolder` (the
    // engine's, CPreviewEngine::checkpointsFolder()); the folders of running
    // exports stay. Returns how many were removed. For when the application
    // starts; never throws.
    static size_t removeAbandonedExports(const std::string& checkpointsFolder);

private:
    const CPreviewEngine* m_previewEngine;
    // The names of the private folders of the last exports (never null).
    std::unique_ptr<ExportStaging> m_staging;
};

} // namespace cvorn
