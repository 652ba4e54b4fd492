#pragma once
// A document's handle on the engine's preview functions: schema and shape,
// previews (materialized, as an Arrow stream, as Arrow IPC bytes, row
// windows, a local Parquet file streamed directly), custom-column previews,
// checkpoints, Excel sheet names, task counting and cancellation, and cache
// invalidation.
//
// Every method converts its arguments anew (the frame through
// FlowDataFrame::toCFlowDataFrame, the credentials through
// toCExternalCredentials), calls the engine synchronously on the caller's
// thread and turns a failed outcome into a thrown VornError carrying the
// engine's code ("error.file.not_found", "error.task.cancelled", …). The
// frame conversion runs on the caller's thread, which must be allowed to
// read the frame (the main thread, or a snapshot's owner).
//
// Shared by its holders (std::shared_ptr) and called from several threads at
// once; the core adds no lock: the engine serialises what it must. Cancels
// may come from any thread while other calls run.
//
// The results and the rarer arguments are only declared here
// (PreviewResultsFwd.h): a caller includes the header of what it reads.

#include "VornCore/Credentials/ExternalCredentials.h"
#include "VornCore/Frame/FlowDataFrame.h"
#include "VornCore/Preview/AnalysisFrame.h"
#include "VornCore/Preview/PreviewResultsFwd.h"
#include "VornCore/Preview/Schema.h"

#include "CVornCore/Preview/CPreviewEngine.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

// A frame's first rows and how many rows it has in all.
struct CountedArrowPreview {
    std::shared_ptr<ArrowStreamResult> rows;
    int64_t rowCount = 0;
};

// A frame's first rows and its columns, from one run of its query.
struct FirstRowsPreview {
    Schema schema;
    std::shared_ptr<ArrowStreamResult> rows;
};

class PreviewEngine {
public:
    // The engine over the user's cache folders (EngineCacheFolders::locate).
    PreviewEngine();
    // The engine over the given folders.
    explicit PreviewEngine(const EngineCacheFolders& folders);

    // The engine value; the rest of the core may call it directly (the
    // dynamic frame does; the export engine copies it).
    cvorn::CPreviewEngine engine;

    void setDiskCaching(bool on);

    [[nodiscard]] std::shared_ptr<MaterializedFrame> getPreview(const FlowDataFrame& frame,
        const ExternalCredentials& externalCredentials, int32_t limit) const;
    // The preview of a copy of the frame (new id) ending in one filter step
    // with `filters` in order; with no filters, the copy as it is.
    [[nodiscard]] std::shared_ptr<MaterializedFrame> getPreviewWithFilters(const FlowDataFrame& frame,
        const std::vector<FilterRule>& filters, const ExternalCredentials& externalCredentials, int32_t limit) const;
    [[nodiscard]] AnyMaterializedColumnPtr getPreviewCustomColumn(const FlowDataFrame& frame,
        const std::string& expression, const std::string& name, int32_t limit, int32_t startIndex,
        int32_t endIndex) const;
    [[nodiscard]] std::shared_ptr<OldMaterializedFrame> buildOldMaterializedFrame(
        std::vector<AnyMaterializedColumnPtr> columns) const;

    [[nodiscard]] Schema getSchema(const FlowDataFrame& frame, const ExternalCredentials& externalCredentials) const;
    [[nodiscard]] FrameShape getShape(const FlowDataFrame& frame, const ExternalCredentials& externalCredentials) const;
    [[nodiscard]] Schema getSchemaWithFilters(const FlowDataFrame& frame, const std::vector<FilterRule>& filters,
        const ExternalCredentials& externalCredentials) const;
    [[nodiscard]] FrameShape getShapeWithFilters(const FlowDataFrame& frame, const std::vector<FilterRule>& filters,
        const ExternalCredentials& externalCredentials) const;

    [[nodiscard]] std::shared_ptr<ArrowStreamResult> getPreviewAsArrow(const FlowDataFrame& frame,
        const ExternalCredentials& externalCredentials, int32_t limit, bool cachePreview) const;
    [[nodiscard]] std::shared_ptr<ArrowIPCResult> getPreviewAsArrowIPC(const FlowDataFrame& frame,
        const ExternalCredentials& externalCredentials, int32_t limit, bool cachePreview) const;
    [[nodiscard]] std::shared_ptr<ArrowStreamResult> getStreamingPreviewAsArrow(const FlowDataFrame& frame,
        const ExternalCredentials& externalCredentials, int64_t offset, int64_t limit) const;
    [[nodiscard]] std::shared_ptr<ArrowStreamResult> getStreamingPreviewForLocalParquet(const std::string& path,
        int64_t fromRow, int64_t limit) const;

    // Report no failure (an engine failure is dropped).
    void createCheckpoint(const FlowDataFrame& frame, const ExternalCredentials& externalCredentials) const;
    void autoCreateCheckpoints(const FlowDataFrame& frame, const ExternalCredentials& externalCredentials) const;

    // The sheet names of an ".xlsx" or ".xlsm" workbook, in any letter case
    // (isXlsxWorkbookName); empty for any other file, without asking the engine.
    [[nodiscard]] std::vector<std::string> getExcelSheets(const FileUrl& url) const;
    // For each of `sheets` of the workbook at `url`, whether its first row
    // names its columns, judged as CSV discovery judges a CSV file's first
    // line (every column text, or a value of the row that does not read as
    // its column's type); true for a sheet that cannot be read and for a
    // file that is no workbook. Reports no failure.
    [[nodiscard]] std::vector<bool> detectExcelHeaders(const FileUrl& url, const std::vector<std::string>& sheets) const;

    // --- Analyses, over every row of the frame (see the engine's
    // CPreviewEngine for what each computes). Failures are VornErrors with
    // the engine's codes; a distribution the engine answers with nothing
    // fails with "Could not fetch binned distributions for column: <name>".
    [[nodiscard]] std::shared_ptr<MaterializedFrame> executeProfileCase(const FlowDataFrame& frame,
        const ProfileCase& profileCase, const ExternalCredentials& externalCredentials) const;
    [[nodiscard]] std::shared_ptr<MaterializedFrame> executeProfileCase(const AnalysisFrame& frame,
        const ProfileCase& profileCase, const ExternalCredentials& externalCredentials) const;
    [[nodiscard]] BinnedDistributionColumn getBinnedDistribution(const FlowDataFrame& frame, const std::string& column,
        const ExternalCredentials& externalCredentials) const;
    [[nodiscard]] BinnedDistributionColumn getBinnedDistribution(const AnalysisFrame& frame, const std::string& column,
        const ExternalCredentials& externalCredentials) const;
    // `binCount` must be 1…100000 (error.query.invalid_argument otherwise).
    [[nodiscard]] BinnedDistributionColumn getBinnedDistributionWithBinCount(const FlowDataFrame& frame,
        const std::string& column, int64_t binCount, const ExternalCredentials& externalCredentials) const;
    [[nodiscard]] BinnedDistributionColumn getBinnedDistributionWithBinCount(const AnalysisFrame& frame,
        const std::string& column, int64_t binCount, const ExternalCredentials& externalCredentials) const;
    // The values at each percentile of `percentiles` (0…100) of a numeric
    // column, none where it has no finite value; throws the engine's error.
    [[nodiscard]] std::vector<std::optional<double>> getPercentiles(const FlowDataFrame& frame, const std::string& column,
        const std::vector<double>& percentiles, const ExternalCredentials& externalCredentials) const;
    [[nodiscard]] TimeValueCountsColumn getTimeDistribution(const FlowDataFrame& frame, const std::string& column,
        TimeBucketGranularity granularity, const ExternalCredentials& externalCredentials) const;
    [[nodiscard]] TimeValueCountsColumn getTimeDistribution(const AnalysisFrame& frame, const std::string& column,
        TimeBucketGranularity granularity, const ExternalCredentials& externalCredentials) const;
    // At most `limit` values, the most frequent first (a negative limit: all).
    [[nodiscard]] ValueCountsColumnPtr getValueCounts(const FlowDataFrame& frame, const std::string& column,
        const ExternalCredentials& externalCredentials, int32_t limit) const;
    [[nodiscard]] ValueCountsColumnPtr getValueCounts(const AnalysisFrame& frame, const std::string& column,
        const ExternalCredentials& externalCredentials, int32_t limit) const;
    [[nodiscard]] std::vector<ValueCountsColumnPtr> getAllValueCounts(const FlowDataFrame& frame,
        const ExternalCredentials& externalCredentials, int32_t limit) const;
    [[nodiscard]] std::vector<ValueCountsColumnPtr> getAllValueCounts(const AnalysisFrame& frame,
        const ExternalCredentials& externalCredentials, int32_t limit) const;
    // The findings about one column, each with at most `limit` sample values.
    [[nodiscard]] std::vector<Advisory> getAdvisories(const FlowDataFrame& frame, const std::string& column,
        int32_t limit) const;
    [[nodiscard]] std::vector<Advisory> getAdvisories(const AnalysisFrame& frame, const std::string& column,
        int32_t limit) const;
    [[nodiscard]] std::vector<UnionColumnMatchSuggestion> getUnionColumnMappingSuggestions(const FlowDataFrame& frame1,
        const FlowDataFrame& frame2, const ExternalCredentials& externalCredentials) const;
    [[nodiscard]] CastableType getFinalUnionType(const FlowDataFrame& frame1, const FlowDataFrame& frame2,
        const std::string& column1, const std::string& column2, const ExternalCredentials& externalCredentials) const;
    // The same over snapshots, for the union sheet's worker.
    [[nodiscard]] std::vector<UnionColumnMatchSuggestion> getUnionColumnMappingSuggestions(const AnalysisFrame& frame1,
        const AnalysisFrame& frame2, const ExternalCredentials& externalCredentials) const;
    [[nodiscard]] CastableType getFinalUnionType(const AnalysisFrame& frame1, const AnalysisFrame& frame2,
        const std::string& column1, const std::string& column2, const ExternalCredentials& externalCredentials) const;

    // --- The same previews over a snapshot taken on the frame's thread
    // (AnalysisFrame), for jobs that run on a worker and must not read the
    // live frame there.
    [[nodiscard]] Schema getSchema(const AnalysisFrame& frame, const ExternalCredentials& externalCredentials) const;
    [[nodiscard]] FrameShape getShape(const AnalysisFrame& frame, const ExternalCredentials& externalCredentials) const;
    // The lines of the CSV files the frame reads that it leaves out (they do
    // not fit the columns the rest of their file has), one entry per such
    // file; empty when every file reads whole.
    [[nodiscard]] std::vector<UnreadLines> getUnreadLines(const AnalysisFrame& frame,
        const ExternalCredentials& externalCredentials) const;
    [[nodiscard]] std::shared_ptr<MaterializedFrame> getPreview(const AnalysisFrame& frame,
        const ExternalCredentials& externalCredentials, int32_t limit) const;
    [[nodiscard]] std::shared_ptr<ArrowStreamResult> getPreviewAsArrow(const AnalysisFrame& frame,
        const ExternalCredentials& externalCredentials, int32_t limit, bool cachePreview) const;
    [[nodiscard]] std::shared_ptr<ArrowIPCResult> getPreviewAsArrowIPC(const AnalysisFrame& frame,
        const ExternalCredentials& externalCredentials, int32_t limit, bool cachePreview) const;
    // At most `limit` of the frame's first rows and its schema (getSchema's),
    // from one run of its query: a first screen's one request (the engine's
    // previewFrameFirstRows; a new CSV file's layout is detected first and
    // kept for the requests after; the rows are kept as a cached preview's).
    [[nodiscard]] FirstRowsPreview getFirstRowsAsArrow(const AnalysisFrame& frame,
        const ExternalCredentials& externalCredentials, int32_t limit) const;
    // At most `limit` rows and the count of all the frame's rows, from one
    // run of its query (the engine's previewFrameCounted).
    [[nodiscard]] CountedArrowPreview getCountedPreviewAsArrow(const AnalysisFrame& frame,
        const ExternalCredentials& externalCredentials, int32_t limit) const;
    [[nodiscard]] AnyMaterializedColumnPtr getPreviewCustomColumn(const AnalysisFrame& frame,
        const std::string& expression, const std::string& name, int32_t limit, int32_t startIndex,
        int32_t endIndex) const;
    void createCheckpoint(const AnalysisFrame& frame, const ExternalCredentials& externalCredentials) const;
    void autoCreateCheckpoints(const AnalysisFrame& frame, const ExternalCredentials& externalCredentials) const;
    void cancelTasks(const AnalysisFrame& frame) const;
    // Cancels a one-off call made on `call` (a snapshot under an id of its
    // own), also when the call reaches the engine only after this.
    void cancelCall(const AnalysisFrame& call) const;
    // The frame's rows written into the Parquet file `path` (in a folder
    // of its own, made and removed by the caller), at most `maxRows` of them
    // and `maxBytes` of file: whether they were all written or a budget
    // stopped the copy (the engine's copyFrameRows). A write: cancelCopy()
    // stops it.
    [[nodiscard]] cvorn::CRowsCopyEnd copyRows(const AnalysisFrame& frame,
        const ExternalCredentials& externalCredentials, const std::string& path, int64_t maxRows, uint64_t maxBytes) const;
    void cancelCopy(const AnalysisFrame& frame) const;

    [[nodiscard]] bool hasActiveTasks() const;
    [[nodiscard]] int64_t totalActiveTasks() const;
    void cancelAllTasks() const;
    void cancelTasks(const FlowDataFrame& frame) const;

    // Report no failure: a source or frame that does not convert for the
    // engine has nothing cached there.
    void invalidateLocalSource(const LocalFlowSource& source) const;
    void invalidateFrame(const FlowDataFrame& frame) const;
    void invalidateAllCaches() const;

    // The frame the filtered operations hand the engine (see getPreviewWithFilters).
    [[nodiscard]] static FlowDataFramePtr filteredCopy(const FlowDataFrame& frame, const std::vector<FilterRule>& filters);
};

} // namespace vorn
