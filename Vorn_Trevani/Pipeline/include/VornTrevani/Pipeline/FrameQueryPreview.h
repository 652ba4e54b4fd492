#pragma once
// A frame's SQL text run as a query preview and applied as the frame's
// source: which requests may run or apply, the flow a run computes, the
// findings of a check, restoring the frame's own rows, and replacing the
// frame by one that reads the query.
//
// The flow of a run reads value snapshots of the frames the query names,
// taken when the run starts: an edit of another frame while the preview
// runs or shows changes neither the preview nor what Apply installs.
//
// Main thread only, except fetchQueryDiagnostics (any thread).

#include "VornTrevani/Document/FrameState.h"

#include <VornCore/Frame/FlowDataFrame.h>
#include <VornCore/Language/EditorDiagnostics.h>
#include <VornCore/Preview/Schema.h>

#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

class DataFrame;
class Document;

// The query editor's own part of what its requests may do.
struct QueryRunGate {
    // The frame's query text when the shown query preview arrived.
    std::optional<std::string> lastQueryUsed;
    bool isRunningQuery = false;
    // The last check found an error.
    bool hasErrors = false;
};

// A run may start unless one runs, the last check found an error, filter
// results are previewed, the text is empty, or the text shown is the one
// previewed (compared untrimmed).
[[nodiscard]] bool canRunQuery(const std::string& query, PreviewType shown, const QueryRunGate& gate);
// Apply installs what is shown: a query preview of exactly this text.
[[nodiscard]] bool canApplyQuery(const std::string& query, PreviewType shown, const QueryRunGate& gate);

// The flow a run of `query` computes for `frame`: the frame's id and name
// over a query source that reads, per frame_reference of the text (repeats
// kept), a snapshot of the document frame with that id (compared as a UUID,
// as the engine binds it), or of the `overrides` flow for that id where it
// has one (the change history's editing frame reads the frame it edits as
// itself); a reference to no frame is left out, and the engine reports it.
[[nodiscard]] FlowDataFramePtr queryFlow(const Document& document, const DataFrame& frame, const std::string& query,
    const std::map<Uuid, FlowDataFramePtr>& overrides = {});

// Frame id text → schema, for every frame of the document whose schema is known.
[[nodiscard]] std::map<std::string, Schema> frameSchemaMap(const Document& document);
// The engine's findings about `query`; a check that could not run is one
// error over the first character with the engine's message.
[[nodiscard]] std::vector<EditorDiagnostic> fetchQueryDiagnostics(const std::string& query,
    const std::map<std::string, Schema>& schemas);

// What a failed run tells the user: the engine's whole message and, when it
// names a missing table that is a frame of the document by its plain name
// (a frame is read through its pill, not its name), how to refer to it.
[[nodiscard]] QString queryRunFailureText(const Document& document, const std::string& message);

// Starts the run of `flow` as the frame's query preview (latest wins):
// `finished` hears on the main thread how the newest run ended. False when
// the frame has no controller or the document no engine.
bool runQueryPreview(DataFrame& frame, const FlowDataFramePtr& flow,
    std::function<void(const std::optional<VornError>&)> finished);
// Shows the frame's own rows again (those kept when the preview arrived).
// False, and nothing changes, when no query preview is shown.
bool clearQueryPreview(DataFrame& frame);

// A query flow whose source reads the frame `selfId` (the frame the query
// is about to become the source of), with that frame moved to a fresh id in
// the text, the frames and their locations alike, so no id stands twice in
// one tree; `flow` itself when it reads no such frame.
[[nodiscard]] FlowDataFramePtr queryReadingItselfUnderNewId(const FlowDataFramePtr& flow, const Uuid& selfId);

// Replaces the frame item by a copy that keeps its id, place, name, tab and
// query text and whose flow is `flow` (the query's source alone), as one
// undo group. A reference to the frame itself reads the frame as it was,
// under an id of its own, so no id stands twice in the new frame's flow.
// Returns the new item (none without an items manager).
std::shared_ptr<DataFrame> applyQueryFlow(Document& document, DataFrame& frame, const FlowDataFramePtr& flow);

} // namespace vorn
