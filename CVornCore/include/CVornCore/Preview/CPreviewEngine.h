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

#include "CVornCore/Preview/CAdvisory.h"
#include "CVornCore/Preview/CBinnedDistributionColumn.h"
#include "CVornCore/Preview/CColumnMatchResult.h"
#include "CVornCore/Preview/CProfileCase.h"
#include "CVornCore/Sql/CUnreadLines.h"
#include "CVornCore/Preview/CValueCountsColumn.h"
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

// The remote connectors the engine is made with (Connectors/ServiceConnectors.h).
class RemoteConnectors;
// An export's destination (Export/CExportConfig.h, above the engine), which
// the engine hands to the connectors.
class CAnyExportConfig;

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

// A frame's first rows and how many rows it has in all (previewFrameCounted).
struct CCountedPreview {
    CArrowStreamResultHandle rows;
    int64_t totalRows = 0;
};

// How copyFrameRows ended: with every row of the frame, or at a budget
// (then the file is incomplete and is not to be read).
enum class CRowsCopyEnd { whole, moreRows, moreBytes };

// A frame's first rows and its columns, from one run of its query
// (previewFrameFirstRows).
struct CFirstRows {
    CArrowStreamResultHandle rows;
    std::shared_ptr<const CSchema> schema;
};

class CPreviewEngine {
public:
    // The two folders must exist (or be creatable by the caller); the
    // engine creates nothing here. `connectors` reach the remote services
    // (serviceConnectors()); an engine made without them reads local files
    // only: a frame that reads a remote table fails, naming the table, and
    // an export to a remote table fails with error.internal.failed.
    CPreviewEngine(std::string prefetchCacheFolder, std::string checkpointsFolder,
        std::shared_ptr<const RemoteConnectors> connectors = nullptr);

    [[nodiscard]] const std::string& prefetchCacheFolder() const noexcept;
    [[nodiscard]] const std::string& checkpointsFolder() const noexcept;

    // Keeps cached previews in the prefetch-cache folder too (on by default).
    void SetDiskCaching(bool on);
    // The memory_limit of the databases this engine's queries run in from
    // now on (0: DuckDB's default, most of the machine's memory); an
    // engine that runs queries someone else wrote keeps one of its own.
    void SetQueryMemoryLimit(uint64_t bytes);
    // What those databases' queries may spill to their private folders
    // from now on (0: DuckDB's default, 90 % of that disk's free space).
    void SetQuerySpillLimit(uint64_t bytes);
    // Where the engine learns how many cores are idle (by default the
    // machine's: its cores less the threads ready to run). A preview that
    // races two plans starts the second beside the first only while a core
    // is idle, so that on a busy machine the two do not share the cores the
    // first needs; an empty function gives the machine's count again.
    void SetIdleCores(std::function<int64_t()> count);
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
    // At most `limit` of the frame's first rows as an Arrow stream, and its
    // columns (as getSchema gives them), from one run of its query: what a
    // first screen needs before it draws. The layout of a CSV file not seen
    // yet is detected first and kept, so every request after this one reads
    // the file as known. The rows are kept in memory, as a cached preview's
    // (a prefetch of them serves the first screen), never on disk.
    [[nodiscard]] COutcome<CFirstRows> previewFrameFirstRows(const CFlowDataFrame& frame, int32_t limit,
        const CExternalCredentials& credentials) const;
    // At most `limit` rows as an Arrow stream, and how many rows the frame
    // has, from one run of its query: the rows past the first are counted as
    // they stream by, never kept. Nothing is cached.
    [[nodiscard]] COutcome<CCountedPreview> previewFrameCounted(const CFlowDataFrame& frame, int32_t limit,
        const CExternalCredentials& credentials) const;
    // Rows [offset, offset + limit) of the frame (negative values count as 0).
    [[nodiscard]] COutcome<CArrowStreamResultHandle> previewFrameAsStreamingArrow(const CFlowDataFrame& frame,
        int64_t offset, int64_t limit, const CExternalCredentials& credentials) const;
    // Rows [fromRow, fromRow + limit) of a local Parquet file, read directly.
    [[nodiscard]] COutcome<CArrowStreamResultHandle> previewLocalParquetAsArrowStream(const std::string& path,
        int64_t fromRow, int64_t limit) const;
    // The values of a custom-column expression (the frame's expression
    // language) named `name`, over the frame's first `limit` rows, for rows
    // [startIndex, endIndex) of those. No credentials come with this call: a
    // frame that reads a remote table fails with error.credentials.missing.
    [[nodiscard]] COutcome<std::shared_ptr<CMaterializedColumn>> previewCustomColumnResults(const CFlowDataFrame& frame,
        const std::string& expression, const std::string& name, int32_t limit, int32_t startIndex,
        int32_t endIndex) const;
    // The result's columns, learnt by preparing the query: nothing runs.
    [[nodiscard]] COutcome<std::shared_ptr<const CSchema>> getSchema(const CFlowDataFrame& frame,
        const CExternalCredentials& credentials) const;
    // Row count (the rows are counted, not fetched) and column count.
    [[nodiscard]] COutcome<CFrameShape> getFrameShape(const CFlowDataFrame& frame,
        const CExternalCredentials& credentials) const;
    // The lines of the CSV files the frame reads (its source's and those of
    // the frames it reads) that it leaves out: where DuckDB detects one text
    // column in a file whose header and most lines share a delimiter, the
    // frame reads those columns and skips the lines that do not fit them.
    // One entry per such file, in the order first met; empty when every
    // file reads whole. Detects the layout of a file not seen yet (as
    // getSchema does, cached per version of the file); reads no rows.
    [[nodiscard]] COutcome<std::vector<CUnreadLines>> getUnreadLines(const CFlowDataFrame& frame,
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
    // For each of `sheets` of the workbook at `path`, whether its first row
    // names its columns (XlsxSheetReader::firstRowIsHeader); true for a
    // sheet that cannot be read (as a workbook opened without options reads
    // its first row). Reports no failure.
    [[nodiscard]] std::vector<bool> detectExcelHeaders(const std::string& path, const std::vector<std::string>& sheets) const;

    // --- Writing a frame's rows to a file: the export engine's and the
    // checkpoints' one path.
    // Runs `write` with the frame's rows (CFrameWrite) as an export task of
    // the frame, on a database that can read the frame's files (and remote
    // tables, with `credentials`) and write only inside `folder` (which the
    // caller made and removes; a caller writing there again reuses the
    // database, which is kept for the last two such folders and files).
    // What `write` throws becomes the outcome's
    // failure; CancelExportsForFrame and CancelAllTasks end it with
    // error.task.cancelled.
    [[nodiscard]] COutcome<bool> writeFrame(const CFlowDataFrame& frame, const CExternalCredentials& credentials,
        const std::string& folder, const std::function<void(const CFrameWrite&)>& write) const;
    // Cancels the running writes (exports) of the frame; previews go on.
    void CancelExportsForFrame(const std::string& frameId) const;
    // Exports will come (an export engine is made over this engine): once a
    // request has read a frame's rows, and after each write, the database
    // of the next write into a folder the engine keeps none for is opened
    // on a thread of its own, so that the start of DuckDB's threads (a
    // third of a second after a large query) is over before the user asks.
    // Its threads take the priority of the engine's requests: the export
    // runs on them. Any thread.
    void ExpectExports() const;
    // Whether that database is open or opening (for tests and benchmarks).
    [[nodiscard]] bool HasExportDatabaseAhead() const;

    // Copies the frame's rows into the Parquet file `path`, in a folder the
    // caller made (and removes) that holds nothing else the engine reads,
    // streamed by a COPY (never held in memory), as a write task of the
    // frame (CancelExportsForFrame ends it with error.task.cancelled).
    // Within budgets: a frame of more than `maxRows` rows is read only that
    // far (a remote table's query carries the limit), and the copy stops
    // once the file passes `maxBytes`; either ends it with that budget
    // named (the file is then incomplete). Columns take the types Parquet
    // gives them (DuckDB writes HUGEINT as DOUBLE, an interval to the
    // millisecond).
    [[nodiscard]] COutcome<CRowsCopyEnd> copyFrameRows(const CFlowDataFrame& frame,
        const CExternalCredentials& credentials, const std::string& path, int64_t maxRows, uint64_t maxBytes) const;

    // Writes the frame's rows into a new table at `destination`, with the
    // credentials filed under its server, as an export task of the frame.
    // The table appears whole or not at all: a failure, or a cancellation
    // (CancelExportsForFrame, CancelAllTasks), leaves no table behind. A
    // table of that name that exists already fails the export
    // (error.export.table_exists). The value is always true.
    // (`destination`: a PostgreSQL, ClickHouse, Athena, BigQuery or MotherDuck
    // record; MotherDuck fails with error.connection.motherduck_unsupported.
    // Athena and BigQuery take files: they are written in a private folder
    // below the checkpoints folder, then uploaded to S3 and declared as the
    // table, or staged in Cloud Storage and loaded by a load job.)
    [[nodiscard]] COutcome<bool> exportFrameToRemoteTable(const CFlowDataFrame& frame,
        const CAnyExportConfig& destination, const CExternalCredentials& credentials) const;

    // --- Analyses. Each runs over every row of the frame, through the same
    // compiled query, checkpoints and tasks as the previews (cancelled by
    // frame alike). Columns are named exactly; a missing one fails with
    // error.query.column_not_found, one whose type does not suit the
    // analysis with error.type.unsupported_column, a bad number with
    // error.query.invalid_argument (details in Sql/EngineFailure.h).

    // The distinct values of `column` with their row counts, the most
    // frequent first; at most `limit` of them (a negative limit: all), the
    // result's `truncated` telling whether there were more.
    [[nodiscard]] COutcome<std::shared_ptr<CValueCountsColumn>> previewValueCounts(const CFlowDataFrame& frame,
        const std::string& column, int32_t limit, const CExternalCredentials& credentials) const;
    // The same for every column, in the frame's column order.
    [[nodiscard]] COutcome<std::vector<std::shared_ptr<CValueCountsColumn>>> previewAllValueCounts(
        const CFlowDataFrame& frame, int32_t limit, const CExternalCredentials& credentials) const;
    // Histogram and statistics of a numeric column, with a bin count of the
    // engine's choosing (whole-number edges for integer columns).
    [[nodiscard]] COutcome<std::shared_ptr<const CBinnedDistributionColumn>> getBinnedDistribution(
        const CFlowDataFrame& frame, const std::string& column, const CExternalCredentials& credentials) const;
    // The same with `binCount` equal-width bins from the minimum to the
    // maximum (1…100000).
    [[nodiscard]] COutcome<std::shared_ptr<const CBinnedDistributionColumn>> getBinnedDistributionWithBinCount(
        const CFlowDataFrame& frame, const std::string& column, int32_t binCount,
        const CExternalCredentials& credentials) const;
    // The values of a numeric column at each of `fractions` (0…1; another
    // fails with error.query.invalid_argument), interpolated between rows as
    // quantile_cont does, over its finite values; none where it has none.
    [[nodiscard]] COutcome<std::vector<std::optional<double>>> getPercentiles(const CFlowDataFrame& frame,
        const std::string& column, const std::vector<double>& fractions, const CExternalCredentials& credentials) const;
    // Rows of a date or timestamp column per calendar bucket (0 year,
    // 1 quarter, 2 month, 3 day, 4 hour), cut in the engine's time zone
    // (see SetTimeZone). Values are the buckets' first instants
    // (TIMESTAMP WITH TIME ZONE), in time order; the NULLs, if any, are
    // one bucket of their own with a NULL value, last.
    [[nodiscard]] COutcome<std::shared_ptr<const CValueCountsColumn>> getTimeBucketedDistribution(
        const CFlowDataFrame& frame, const std::string& column, int32_t granularity,
        const CExternalCredentials& credentials) const;
    // One profiling check as a small result table (see ProfileCaseKind).
    [[nodiscard]] COutcome<std::shared_ptr<CMaterializedFrame>> executeProfileCase(const CFlowDataFrame& frame,
        const CProfileCase& profileCase, const CExternalCredentials& credentials) const;
    // The findings about one column (see CAdvisory), each with at most
    // `limit` sample values.
    [[nodiscard]] COutcome<CColumnAdvisoryResult> getAdvisories(const CFlowDataFrame& frame, const std::string& column,
        int32_t limit) const;
    // Suggested pairings of the columns of two frames for a union: the same
    // name first, then the same name ignoring case, blanks and punctuation;
    // unpaired columns of the first frame, then of the second, alone.
    [[nodiscard]] COutcome<std::vector<ColumnMatchResult>> getUnionColumnMappingSuggestions(
        const CFlowDataFrame& frame1, const CFlowDataFrame& frame2, const CExternalCredentials& credentials) const;
    // The type a union gives `column1` of frame1 stacked over `column2` of frame2.
    [[nodiscard]] COutcome<CCastableType> getFinalUnionType(const CFlowDataFrame& frame1,
        const CFlowDataFrame& frame2, const std::string& column1, const std::string& column2,
        const CExternalCredentials& credentials) const;

    // The IANA time zone in which time buckets are cut ("Europe/Paris");
    // the process's local zone (TZ, else /etc/localtime, else UTC) until set.
    // A name DuckDB does not know fails the time distributions with
    // error.query.invalid_argument.
    void SetTimeZone(std::string zone);
    [[nodiscard]] std::string timeZone() const;

    // --- Tasks.
    [[nodiscard]] int64_t GetActiveTaskCount() const;
    void CancelAllTasks() const;
    // Cancels the running previews made for the frame whose id text is
    // `frameId` (not its exports).
    void CancelTasksForFrame(const std::string& frameId) const;
    // Cancels a one-off call made under an id of its own (a profile case's),
    // whether it runs already or is still on its way: a call that starts
    // after this is cancelled from its start.
    void CancelCall(const std::string& callId) const;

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
