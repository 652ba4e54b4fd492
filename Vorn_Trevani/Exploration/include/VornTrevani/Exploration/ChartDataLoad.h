#pragma once
// One load of an exploration chart's rows, as the worker runs it: for raw
// rows the row count first (a raw frame above the point limit is not read;
// an aggregate or a load asked to plot every point is not counted), then the
// rows as Arrow IPC bytes while another worker reads the schema, with the
// columns the chart asked for matched by their query names. A raised cancel
// flag is honoured between engine calls.
//
// runChartDataLoad is synchronous and runs on a worker: it reads only the
// frame snapshot it is given, never a live frame.

#include "VornTrevani/Charts/ExplorationAggregateState.h"

#include <ChartSpec/Values/DataTable.h>
#include <VornCore/Credentials/ExternalCredentials.h>
#include <VornCore/Preview/AnalysisFrame.h>
#include <VornCore/Preview/Schema.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vorn {

class ArrowPreviewData;
class PreviewEngine;

// Raw frames with more rows are not plotted until the user asks.
inline constexpr int64_t chartPointLimit = 1'000'000;

struct ChartData {
    std::vector<uint8_t> arrowData;
    // One per matched request column, in request order, under the chart's
    // name, with a kind but no values.
    std::vector<chart::DataColumn> columns;
    // Query name → chart name, for every pair whose names differ.
    std::map<std::string, std::string> columnRenames;
    // The series column's values in the rows, when the input names one and
    // its rows are texts (see seriesValuesOfArrowIPC); none otherwise.
    std::optional<std::vector<std::string>> seriesValues;
};

struct ChartDataTooManyPoints {
    int64_t rowCount = 0;
};

// An engine call failed or no requested column exists; `reason` is for the
// debug log and names no value. `engineText` is the engine's own message for
// the user (empty when there is none); it may quote the user's data, so it is
// shown, never logged.
struct ChartDataUnavailable {
    std::string reason;
    std::string engineText;
};

using ChartDataOutcome = std::variant<ChartData, ChartDataTooManyPoints, ChartDataUnavailable>;

struct ChartDataLoadInput {
    std::shared_ptr<const PreviewEngine> engine;
    // Taken on the main thread from the request's frame.
    std::shared_ptr<const AnalysisFrame> frame;
    ExternalCredentials credentials;
    std::vector<RequestColumn> columns;
    bool isAggregated = false;
    bool plotsAllPoints = false;
    // The column the chart's series is split by, as the chart names it.
    std::optional<std::string> seriesColumn;
};

[[nodiscard]] ChartDataOutcome runChartDataLoad(const ChartDataLoadInput& input, const std::atomic<bool>& cancelled);

// The schema of a load's frame, read on another worker while the rows are
// read (a prepare compiles the whole pipeline, about as long as running a
// small query). Whoever claims it first reads it: a load whose pool has no
// free worker reads it itself, so it never waits for a task that has not
// started. A load that ends without it abandons it: no read starts then,
// and one under way is waited for (it reads the load's input).
class ChartSchemaRead {
public:
    using Result = std::variant<Schema, ChartDataUnavailable>;
    explicit ChartSchemaRead(std::function<Result()> read);

    // Reads the schema unless another call already claimed it.
    void run();
    // The schema or its failure, once read (by this thread if no other took it).
    [[nodiscard]] Result take();
    // Claims it without reading if no one has; else waits for the read.
    void abandon();

private:
    void wait();

    std::function<Result()> m_read;
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_claimed = false;
    bool m_finished = false;
    std::optional<Result> m_result;
};

// The request columns found in the schema (first exact name match), each as
// a value-less column of the schema type's kind, named as the chart names it.
[[nodiscard]] std::vector<chart::DataColumn> matchChartDataColumns(const std::vector<RequestColumn>& columns,
    const std::vector<SchemaItem>& schema);
// One column of an already loaded preview as a chart column of its kind,
// with exactly one value per preview row (missing where a row could not be
// read). Numeric and temporal columns of a fully read preview go through the
// bulk reader; everything else, row by row, pulling further batches as
// needed. Nothing for a column the preview lacks or once `cancelled` is
// raised. Runs on the caller's thread, which owns the preview meanwhile.
[[nodiscard]] std::optional<chart::DataColumn> dataFromPreview(const std::string& column, ArrowPreviewData& preview,
    const std::atomic<bool>* cancelled = nullptr);
[[nodiscard]] std::map<std::string, std::string> chartColumnRenames(const std::vector<RequestColumn>& columns);

// At most this many series values are named to the chart; a column with more
// is left to the page, which colours its values in the order it meets them.
inline constexpr size_t seriesValueLimit = 1000;

// The distinct texts of the column named `column` in the Arrow IPC stream
// `bytes`, in the order the rows first give them, a missing value counted as
// "NULL" (the chart's own series values, as a table of the rows would give
// them). None when the stream has no such text column (or a dictionary of
// texts), cannot be read, has more than `limit` values, or once `cancelled`
// is raised.
[[nodiscard]] std::optional<std::vector<std::string>> seriesValuesOfArrowIPC(const std::vector<uint8_t>& bytes,
    const std::string& column, size_t limit = seriesValueLimit, const std::atomic<bool>* cancelled = nullptr);

} // namespace vorn
