#pragma once
// What a query-backed frame gives the chart surfaces: its result's columns
// and its first rows, read together from one run of the engine.
//
// The rows and the total row count come from the same execution: the query
// is wrapped once so that every row also carries the count of all rows (a
// window over the whole result) as one extra, trailing column. The schema
// leaves that column out; the preview keeps it at the end, so a table shows
// `columnCount()` columns of it (the count never reaches a user's view).
//
// Runs only user-query sources over frames the document has: the same
// sandboxed path the frame's own query editor takes. Any thread for the run;
// the flows are made on the main thread.

#include <VornCore/Credentials/ExternalCredentials.h>
#include <VornCore/Frame/FlowDataFrame.h>
#include <VornCore/Preview/AnalysisFrame.h>
#include <VornCore/Preview/ArrowPreviewData.h>
#include <VornCore/Preview/Schema.h>

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vorn {

class Document;
class DynamicFrameRecord;
class PreviewEngine;

struct DynamicFrameContent {
    Schema schema;
    // The first rows, fully read, with the row count as a trailing column;
    // none when the rows could not be read.
    std::shared_ptr<ArrowPreviewData> preview;
    int64_t rowCount = 0;

    [[nodiscard]] int64_t columnCount() const { return static_cast<int64_t>(schema.columns.size()); }
};

// A blank text (only spaces and line breaks) is never run.
[[nodiscard]] bool isBlankQuery(const QString& text);

// The user's query as a frame (a fresh id, the given name) over the
// document's frames it names, each read as it is now (a value copy under its
// own id, so later edits do not reach a running query). A reference to no
// frame of the document is left out; the engine reports what follows.
// Main thread.
[[nodiscard]] FlowDataFramePtr userQueryFlow(const Document& document, const std::string& name, const std::string& query);

// The dynamic frame's flow as the frame model builds it over the document's
// frames. Throws VornError when a frame it reads is missing. Main thread.
[[nodiscard]] FlowDataFramePtr dynamicFrameFlow(const DynamicFrameRecord& record);

// The frame's first `limit` rows and the count of all its rows, from one
// run of its query, synchronously. Throws the engine's VornError (a
// cancelled run: "error.task.cancelled").
[[nodiscard]] DynamicFrameContent readCountedPreview(const PreviewEngine& engine, const AnalysisFrame& frame,
    const ExternalCredentials& credentials, int limit);

// readCountedPreview on the background pool; `done` gets the content, or
// the failure's message, on the main thread. `credentials` is asked on the
// worker, just before the run.
using CountedPreviewDone = std::function<void(std::optional<DynamicFrameContent> content, std::optional<QString> failure)>;
void startCountedPreviewRead(std::shared_ptr<PreviewEngine> engine, std::shared_ptr<const AnalysisFrame> frame,
    std::function<ExternalCredentials()> credentials, int limit, CountedPreviewDone done);

} // namespace vorn
