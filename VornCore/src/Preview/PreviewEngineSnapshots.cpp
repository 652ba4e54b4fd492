// The preview operations of PreviewEngine over a frame snapshot
// (AnalysisFrame): the record was made on the frame's thread, so these run
// on any thread.

#include "VornCore/Preview/PreviewEngine.h"

#include "VornCore/Errors/VornError.h"
#include "VornCore/Preview/UnreadLines.h"

#include "Preview/EngineOutcome.h"

namespace vorn {

using detail::valueOf;

// Uses the snapshot's ready record and never touches the live frame. The credentials are still
// converted on each call, and a failure there throws to the caller.
Schema PreviewEngine::getSchema(const AnalysisFrame& frame, const ExternalCredentials& externalCredentials) const
{
    return detail::schemaOf(engine.getSchema(frame.record, externalCredentials.toCExternalCredentials()),
        "Could not fetch schema");
}

FrameShape PreviewEngine::getShape(const AnalysisFrame& frame, const ExternalCredentials& externalCredentials) const
{
    return detail::shapeOf(engine.getFrameShape(frame.record, externalCredentials.toCExternalCredentials()),
        "The engine reported a negative row or column count");
}

// No unread lines is an ordinary result and gives an empty vector; only a failed outcome throws.
std::vector<UnreadLines> PreviewEngine::getUnreadLines(const AnalysisFrame& frame,
    const ExternalCredentials& externalCredentials) const
{
    std::vector<UnreadLines> lines;
    // valueOf returns by value, which lets the range-for keep the list alive for the whole loop. A
    // reference into its outcome parameter would dangle here.
    for (const cvorn::CUnreadLines& record :
        valueOf(engine.getUnreadLines(frame.record, externalCredentials.toCExternalCredentials())))
        lines.push_back(UnreadLines::fromCUnreadLines(record));
    return lines;
}

// Takes the same path as the FlowDataFrame overload once that one has made its record, so the two
// should keep the same checks and messages.
std::shared_ptr<MaterializedFrame> PreviewEngine::getPreview(const AnalysisFrame& frame,
    const ExternalCredentials& externalCredentials, int32_t limit) const
{
    return detail::previewOf(engine.previewFrame(frame.record, limit, externalCredentials.toCExternalCredentials()),
        "The engine returned no preview");
}

std::shared_ptr<ArrowStreamResult> PreviewEngine::getPreviewAsArrow(const AnalysisFrame& frame,
    const ExternalCredentials& externalCredentials, int32_t limit, bool cachePreview) const
{
    return detail::streamOf(
        engine.previewFrameAsArrow(frame.record, limit, externalCredentials.toCExternalCredentials(), cachePreview),
        "The engine returned no Arrow stream");
}

// Schema and rows come from one engine call, so the caller needs no separate getSchema request.
FirstRowsPreview PreviewEngine::getFirstRowsAsArrow(const AnalysisFrame& frame,
    const ExternalCredentials& externalCredentials, int32_t limit) const
{
    cvorn::CFirstRows first
        = valueOf(engine.previewFrameFirstRows(frame.record, limit, externalCredentials.toCExternalCredentials()));
    // Tested before the dereference below; a result without a schema throws even if it has rows.
    if (!first.schema)
        throw VornError("Could not fetch schema");
    // Braced initialisers are evaluated from left to right: the schema is built first, then the
    // rows are moved out of first into the stream result.
    return {Schema(*first.schema), detail::streamOf(std::move(first.rows), "The engine returned no Arrow stream")};
}

CountedArrowPreview PreviewEngine::getCountedPreviewAsArrow(const AnalysisFrame& frame,
    const ExternalCredentials& externalCredentials, int32_t limit) const
{
    cvorn::CCountedPreview counted
        = valueOf(engine.previewFrameCounted(frame.record, limit, externalCredentials.toCExternalCredentials()));
    // Moving rows out leaves totalRows untouched, so it can still be read afterwards. If there is
    // no stream, the throw discards the count as well.
    return {detail::streamOf(std::move(counted.rows), "The engine returned no Arrow stream"), counted.totalRows};
}

AnyMaterializedColumnPtr PreviewEngine::getPreviewCustomColumn(const AnalysisFrame& frame,
    const std::string& expression, const std::string& name, int32_t limit, int32_t startIndex, int32_t endIndex) const
{
    const std::shared_ptr<cvorn::CMaterializedColumn> column
        = valueOf(engine.previewCustomColumnResults(frame.record, expression, name, limit, startIndex, endIndex));
    // Guards the dereference below against a success that carries a null column.
    if (!column)
        throw VornError("The engine returned no column");
    return std::make_shared<const AnyMaterializedColumn>(*column);
}

// Checkpoints are an optimisation: credentials that do not convert simply
// get none.
void PreviewEngine::createCheckpoint(const AnalysisFrame& frame, const ExternalCredentials& externalCredentials) const
{
    try {
        // The record is ready, so the credentials are the only conversion that can throw here.
        engine.createLocalCheckpoint(frame.record, externalCredentials.toCExternalCredentials());
    } catch (const VornError&) {
    }
}

void PreviewEngine::autoCreateCheckpoints(const AnalysisFrame& frame,
    const ExternalCredentials& externalCredentials) const
{
    try {
        engine.autoCreateCheckpoints(frame.record, externalCredentials.toCExternalCredentials());
    } catch (const VornError&) {
    }
}

// This, cancelCall and cancelCopy each pass a snapshot's id as text but reach different engine
// calls, so the choice of method decides what is cancelled.
void PreviewEngine::cancelTasks(const AnalysisFrame& frame) const { engine.CancelTasksForFrame(frame.id.toString()); }

// The id passed is that of the snapshot given as call, so it must be the one the call was started
// with.
void PreviewEngine::cancelCall(const AnalysisFrame& call) const { engine.CancelCall(call.id.toString()); }

// Here the credentials come before the path and the limits, unlike the previews, where the limit
// precedes them. Both limits are integers, so swapping them would compile. A failed outcome
// throws; otherwise the engine's own end record is returned unchanged.
cvorn::CRowsCopyEnd PreviewEngine::copyRows(const AnalysisFrame& frame, const ExternalCredentials& externalCredentials,
    const std::string& path, int64_t maxRows, uint64_t maxBytes) const
{
    return valueOf(engine.copyFrameRows(frame.record, externalCredentials.toCExternalCredentials(), path, maxRows, maxBytes));
}

// Addresses the engine's exports for this frame id rather than its tasks, which are left to
// cancelTasks.
void PreviewEngine::cancelCopy(const AnalysisFrame& frame) const { engine.CancelExportsForFrame(frame.id.toString()); }

} // namespace vorn
