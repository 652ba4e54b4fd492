#pragma once
// The engine's preview functions: every result the application computes
// about a frame (previews as materialized tables, Arrow streams and Arrow IPC
// bytes, row windows, schemas, shapes, custom-column previews), with the
// engine's caches, checkpoints and running-task registry.
//
// Error policy: every call that can fail answers with a COutcome; a failure
// carries the engine's error record (code "error.<category>.<detail>",
// domain "CVornCore", DuckDB's text as the message, details such as "path").
// Nothing throws for a failed request; calls documented as reporting no
// failure swallow theirs. Programmer errors (reading the value of a failed
// outcome) throw std::logic_error.
//
// Threads: every call runs synchronously on the caller's thread, and any
// number may run at once on one engine; each request gets its own DuckDB
// connection. Cancellation (CancelAllTasks, CancelTasksForFrame) may come
// from any thread: it interrupts the running queries of the tasks it names,
// which then fail with "error.task.cancelled".
//
// Value semantics: CPreviewEngine is a handle; copies share one engine state
// (databases, caches, checkpoints, tasks), which lives as long as any copy.
//
// Caches:
// - Checkpoints (the checkpoints folder): a frame's result, or its source's
//   rows, streamed into Parquet by a COPY (never held in memory) by
//   createLocalCheckpoint / autoCreateCheckpoints and named after the content
//   of the frame (its record hash and the size
//   and modification time of every local file it reads). A later request for
//   the same frame, or for a frame that adds steps to it, reads the Parquet
//   file instead of recomputing. Files that changed are never matched.
// - Previews asked for with cachePreview are kept in memory (the newest few)
//   and, while disk caching is on, also in the prefetch-cache folder.
// - A cached result whose Parquet form would change a column's type is not
//   kept on disk.
// - Source copies (the checkpoints folder too): Excel sheets and Arrow files
//   as Parquet, CSV files in other encodings as UTF-8 (SourceCopies).
// The folders are created by the caller (mode 0700); the engine only writes
// files inside them and removes only the files it wrote.

#include "CVornCore/Records/CExternalCredentials.h"
#include "CVornCore/Records/CFlowDataFrame.h"
#include "CVornCore/Records/CLocalFlowSource.h"
#include "CVornCore/Preview/CArrowIPCResult.h"
#include "CVornCore/Preview/CArrowStreamResult.h"
#include "CVornCore/Preview/CFrameShape.h"
#include "CVornCore/Preview/CMaterializedColumn.h"
#include "CVornCore/Preview/CMaterializedFrame.h"
#include "CVornCore/Preview/CFrameWrite.h"
#include "CVornCore/Preview/COutcome.h"
#include "CVornCore/Preview/CSchema.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace cvorn {

// A query given as SQL rather than as a frame: the engine's own analyses and
// tests run these through the same tasks, databases and result types.
struct CQueryRequest {
    // The task's frame, as CancelTasksForFrame names it (may be empty).
    std::string frameId;
    // One SELECT (or WITH … SELECT) statement.
    std::string sql;
    // The only local files the query may read; the query runs on a database
    // that can reach nothing else.
    std::vector<std::string> files;
};

class CPreviewEngine {
public:
    // The two folders must exist (or be creatable by the caller); the
    // engine creates nothing here.
    CPreviewEngine(std::string prefetchCacheFolder, std::string checkpointsFolder);

    [[nodiscard]] const std::string& prefetchCacheFolder() const noexcept;
    [[nodiscard]] const std::string& checkpointsFolder() const noexcept;

    // Keeps cached previews in the prefetch-cache folder too (on by default).
    void SetDiskCaching(bool on);
    [[nodiscard]] bool diskCaching() const;

    // --- Frames. The record is only read; credentials are those of the
    // remote services the frame reads.

    // At most `limit` rows (a negative limit gives none), materialized.
    [[nodiscard]] COutcome<std::shared_ptr<CMaterializedFrame>> previewFrame(const CFlowDataFrame& frame, int32_t limit,
        const CExternalCredentials& credentials) const;
    // At most `limit` rows as an Arrow stream; with `cachePreview` the rows
    // are kept for the next request of the same frame and limit.
    [[nodiscard]] COutcome<CArrowStreamResultHandle> previewFrameAsArrow(const CFlowDataFrame& frame, int32_t limit,
        const CExternalCredentials& credentials, bool cachePreview) const;
    // The same rows as Arrow IPC stream bytes.
    [[nodiscard]] COutcome<CArrowIPCResultHandle> previewFrameAsArrowIPC(const CFlowDataFrame& frame, int32_t limit,
        const CExternalCredentials& credentials, bool cachePreview) const;
    // Rows [offset, offset + limit) of the frame (negative values count as 0).
    [[nodiscard]] COutcome<CArrowStreamResultHandle> previewFrameAsStreamingArrow(const CFlowDataFrame& frame,
        int64_t offset, int64_t limit, const CExternalCredentials& credentials) const;
    // Rows [fromRow, fromRow + limit) of a local Parquet file, read directly.
    [[nodiscard]] COutcome<CArrowStreamResultHandle> previewLocalParquetAsArrowStream(const std::string& path,
        int64_t fromRow, int64_t limit) const;
    // The values of a custom-column expression (the frame's expression
    // language) named `name`, over the frame's first `limit` rows, for rows
    // [startIndex, endIndex) of those.
    [[nodiscard]] COutcome<std::shared_ptr<CMaterializedColumn>> previewCustomColumnResults(const CFlowDataFrame& frame,
        const std::string& expression, const std::string& name, int32_t limit, int32_t startIndex,
        int32_t endIndex) const;
    // The result's columns, learnt by preparing the query: nothing runs.
    [[nodiscard]] COutcome<std::shared_ptr<const CSchema>> getSchema(const CFlowDataFrame& frame,
        const CExternalCredentials& credentials) const;
    // Row count (the rows are counted, not fetched) and column count.
    [[nodiscard]] COutcome<CFrameShape> getFrameShape(const CFlowDataFrame& frame,
        const CExternalCredentials& credentials) const;

    // Writes the frame's result as a checkpoint. Reports no failure.
    void createLocalCheckpoint(const CFlowDataFrame& frame, const CExternalCredentials& credentials) const;
    // Writes the checkpoints the engine finds worth keeping: the frame's
    // result and, for a frame with steps over a source that is not already a
    // Parquet file, the source's rows. Reports no failure.
    void autoCreateCheckpoints(const CFlowDataFrame& frame, const CExternalCredentials& credentials) const;

    // The worksheet names of an Excel workbook (.xlsx), in workbook order;
    // empty when the file cannot be read. Reports no failure.
    [[nodiscard]] std::vector<std::string> getExcelSheets(const std::string& path) const;

    // --- Writing a frame's rows to a file: the export engine's and the
    // checkpoints' one path.
    // Runs `write` with the frame's rows (CFrameWrite) as an export task of
    // the frame, on a database that can read the frame's files and write
    // only inside `folder` (which the caller made and removes). What `write`
    // throws becomes the outcome's failure; CancelExportsForFrame and
    // CancelAllTasks end it with error.task.cancelled.
    [[nodiscard]] COutcome<bool> writeFrame(const CFlowDataFrame& frame, const std::string& folder,
        const std::function<void(const CFrameWrite&)>& write) const;
    // Cancels the running writes (exports) of the frame; previews go on.
    void CancelExportsForFrame(const std::string& frameId) const;

    // --- Tasks.
    [[nodiscard]] int64_t GetActiveTaskCount() const;
    void CancelAllTasks() const;
    // Cancels the running previews made for the frame whose id text is
    // `frameId` (not its exports).
    void CancelTasksForFrame(const std::string& frameId) const;

    // --- Invalidation. Drops cached previews and checkpoints.
    // Everything read from that file.
    void invalidateLocalSource(const CLocalFlowSource& source) const;
    // Everything cached for this frame (by id or content) and for the
    // prefixes of its pipeline.
    void invalidateFrame(const CFlowDataFrame& frame) const;
    void invalidateAllCaches() const;

    // --- Queries given as SQL (see CQueryRequest).
    [[nodiscard]] COutcome<std::shared_ptr<CMaterializedFrame>> previewQuery(const CQueryRequest& request,
        int32_t limit) const;
    [[nodiscard]] COutcome<CArrowStreamResultHandle> previewQueryAsArrow(const CQueryRequest& request, int64_t offset,
        int64_t limit) const;
    [[nodiscard]] COutcome<CArrowIPCResultHandle> previewQueryAsArrowIPC(const CQueryRequest& request,
        int64_t limit) const;
    [[nodiscard]] COutcome<std::shared_ptr<const CSchema>> getQuerySchema(const CQueryRequest& request) const;
    [[nodiscard]] COutcome<CFrameShape> getQueryShape(const CQueryRequest& request) const;

    struct State;

private:
    std::shared_ptr<State> m_state;
};

} // namespace cvorn
