/*
 * Runs a query typed for a frame as a preview over its rows, and can turn that query into the
 * frame's own flow. queryFlow resolves the frames named in the text into copies, and
 * runQueryPreview hands the resulting flow to the shared preview job, which needs an existing
 * controller. The job sets the frame's own rows aside in the original fields of its state;
 * clearQueryPreview puts them back, while applyQueryFlow swaps in a replacement frame that carries
 * the query. Runs and clears go through the same process manager, so the latest one wins.
 */
#include "VornTrevani/Pipeline/FrameQueryPreview.h"

#include "FrameJobs.h"
#include "PipelineSupport.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentItemsManager.h"
#include "VornTrevani/Pipeline/DataFrameController.h"

#include <VornCore/Errors/VornError.h>
#include <VornCore/Language/UserProvidedVornSQL.h>
#include <VornCore/Preview/ArrowPreviewData.h>
#include <VornCore/Preview/MaterializedFrame.h>
#include <VornCore/Sources/UserProvidedQueryFlowSource.h>

#include <QCoreApplication>

namespace vorn {

// The comparison is exact: with "SELECT 1" shown and last used, "SELECT 1" is refused, while
// "SELECT 2" or the same text with a trailing space may run. Once the preview is cleared, the
// shown type is no longer Query and the same text may run again.
bool canRunQuery(const std::string& query, PreviewType shown, const QueryRunGate& gate)
{
    if (gate.isRunningQuery || gate.hasErrors || shown == PreviewType::Filters || query.empty())
        return false;
    return !(shown == PreviewType::Query && gate.lastQueryUsed && *gate.lastQueryUsed == query);
}

// This is the very condition that canRunQuery refuses last, so the two are never both true for the
// same arguments. It ties applying to the text whose rows are on screen: one edited character
// turns it off until the query runs again.
bool canApplyQuery(const std::string& query, PreviewType shown, const QueryRunGate& gate)
{
    return shown == PreviewType::Query && gate.lastQueryUsed && *gate.lastQueryUsed == query;
}

namespace {

// A value copy of a frame's flow under its own id: later edits of the
// document's frame do not reach it.
FlowDataFramePtr snapshotOf(const FlowDataFrame& flow, const Uuid& id)
{
    return FlowDataFrame::make(id, flow.name(), flow.source(), flow.transforms());
}

} // namespace

FlowDataFramePtr queryFlow(
    const Document& document, const DataFrame& frame, const std::string& query, const std::map<Uuid, FlowDataFramePtr>& overrides)
{
    std::vector<FrameReferenceLocation> locations = UserProvidedVornSQL::referencedFrames(query);
    std::vector<FlowDataFramePtr> referenced;
    // The list of referenced flows still follows the text, repeats included: a query naming A, B,
    // A yields three entries but two snapshots, the first and third being the same pointer.
    std::map<Uuid, FlowDataFramePtr> taken; // one snapshot per frame, however often it is named
    for (const FrameReferenceLocation& location : locations) {
        const std::optional<Uuid> id = Uuid::fromString(location.frameId());
        if (!id)
            continue;
        if (const auto found = taken.find(*id); found != taken.end()) {
            referenced.push_back(found->second);
            continue;
        }
        // A frame this editor reads under another definition (the change
        // history's editing frame reads the frame it edits as itself).
        if (const auto overridden = overrides.find(*id); overridden != overrides.end() && overridden->second) {
            // An override wins over the document's frame of the same id; one with a null flow does
            // not get here and falls through to the document's frame.
            const FlowDataFramePtr snapshot = snapshotOf(*overridden->second, *id);
            taken.emplace(*id, snapshot);
            referenced.push_back(snapshot);
            continue;
        }
        for (const std::shared_ptr<DataFrame>& candidate : document.frames()) {
            if (candidate->id() == *id && candidate->flowDataFrame()) {
                // The engine binds the reference by the id written in the text.
                const FlowDataFramePtr snapshot = snapshotOf(*candidate->flowDataFrame(), *id);
                taken.emplace(*id, snapshot);
                referenced.push_back(snapshot);
                break;
            }
        }
    }
    // Both vectors are moved only here, after the loop that walks the locations. A reference that
    // resolved to no frame has no entry among the flows, but its location is kept.
    return FlowDataFrame::make(frame.id(), frame.name(),
        AnyFlowSource(UserProvidedQueryFlowSource(query, std::move(referenced), std::move(locations))));
}

std::map<std::string, Schema> frameSchemaMap(const Document& document)
{
    std::map<std::string, Schema> schemas;
    for (const std::shared_ptr<DataFrame>& frame : document.frames()) {
        // The local pointer keeps this state alive while `schema` below refers into it.
        const FrameStatePtr state = frame->state();
        // The frame's own columns, also while it previews other rows.
        const auto& schema = state->previewType == PreviewType::DataFrame || !state->originalSchema
            ? state->schema : state->originalSchema;
        if (schema && frame->flowDataFrame())
            schemas.emplace(frame->flowDataFrame()->id().toString(), *schema);
    }
    return schemas;
}

// A parser failure becomes a single error diagnostic with range {0, 1}, so callers can show it
// like an ordinary finding. Exceptions of other types pass through.
std::vector<EditorDiagnostic> fetchQueryDiagnostics(const std::string& query, const std::map<std::string, Schema>& schemas)
{
    try {
        return VornEditorDiagnostics::fetchDiagnostics(query, schemas);
    } catch (const VornError& error) {
        return {EditorDiagnostic(DiagnosticRange {0, 1}, DiagnosticSeverity::error, DiagnosticCode::none, error.message())};
    } catch (const std::exception& error) {
        return {EditorDiagnostic(DiagnosticRange {0, 1}, DiagnosticSeverity::error, DiagnosticCode::none, error.what())};
    }
}

// Adds a hint when the failure names a visible frame as if it were a table: with a frame called
// Sales, a message containing "with name sales does not exist" matches, quoted or not. The first
// matching frame decides, and a message worded differently comes back unchanged.
QString queryRunFailureText(const Document& document, const std::string& message)
{
    QString text = QString::fromStdString(message);
    for (const auto& frame : document.frames()) {
        if (frame->isHidden() || frame->isInternal)
            continue;
        const QString name = QString::fromStdString(frame->name());
        for (const QString& spelled : {name, QLatin1Char('"') + name + QLatin1Char('"')})
            if (text.contains(QStringLiteral("with name %1 does not exist").arg(spelled), Qt::CaseInsensitive))
                return text + QLatin1Char('\n')
                    + QCoreApplication::translate("vorn::FrameQueryPreview",
                        "\u201C%1\u201D is a frame of this project: type its name and choose it from the completions, so "
                        "that the query reads the frame.")
                          .arg(name);
    }
    return text;
}

// False means nothing was started and `finished` will not be called. True means only that the job
// was handed over; success or failure arrives through `finished` on the main thread, and a run
// superseded by a newer one or by a clear does not call it.
bool runQueryPreview(DataFrame& frame, const FlowDataFramePtr& flow,
    std::function<void(const std::optional<VornError>&)> finished)
{
    Document* document = frame.document();
    const auto controller = document ? DataFrameController::existing(*document, frame.id()) : nullptr;
    if (!controller || !flow)
        return false;
    PreviewJob job;
    job.snapshot = std::make_shared<const AnalysisFrame>(*flow);
    job.type = PreviewType::Query;
    job.taskTitle = QCoreApplication::translate("vorn::ActivityTask", "Running query | %1")
                        .arg(QString::fromStdString(frame.name()))
                        .toStdString();
    job.finished = [finished = std::move(finished)](DataFrame&, const std::optional<VornError>& error) {
        if (finished)
            finished(error);
    };
    startPreviewJob(frame, controller.get(), controller->queryProcessManager(), std::move(job));
    return true;
}

bool clearQueryPreview(DataFrame& frame)
{
    if (frame.state()->previewType != PreviewType::Query)
        return false;
    Document* document = frame.document();
    const auto controller = document ? DataFrameController::existing(*document, frame.id()) : nullptr;
    // A run still under way would bring its rows back after the clear.
    if (controller)
        controller->queryProcessManager()->beginProcess();
    // Undoes what publishing a preview saved. The original fields are emptied afterwards so the
    // rows are not held twice; the next preview fills them again because the type is back to
    // DataFrame.
    const auto restore = [](FrameState& state) {
        state.preview = state.originalPreview;
        state.arrowPreview = state.originalArrowPreview;
        state.shape = state.originalShape;
        // Unlike the rows and shape, the schema is replaced only if one was saved, so restoring
        // cannot leave the frame without a schema it had.
        if (state.originalSchema)
            state.schema = state.originalSchema;
        state.originalPreview = nullptr;
        state.originalArrowPreview = nullptr;
        state.originalShape.reset();
        state.originalSchema = nullptr;
        state.previewType = PreviewType::DataFrame;
        // A run superseded above returns before it touches the state, so its loading flag has to
        // be ended here.
        state.isLoadingPreview = false;
    };
    publishFrameState(controller.get(), frame,
        FrameChangeSets::previewDidUpdate | FrameChange::previewType | FrameChange::loading, restore);
    return true;
}

// Returns the same pointer, not an equal copy, when there is nothing to rewrite; applyQueryFlow
// relies on that to tell the two cases apart.
FlowDataFramePtr queryReadingItselfUnderNewId(const FlowDataFramePtr& flow, const Uuid& selfId)
{
    const auto* source = flow ? flow->source().as<UserProvidedQueryFlowSource>() : nullptr;
    if (!source)
        return flow;
    // The frame as it was, read by its new self under an id of its own: the
    // text names that id instead (a UUID's text, the same length, so every
    // other reference keeps its place).
    UserProvidedQueryFlowSource rewritten = *source;
    std::string query = source->query();
    std::vector<FlowDataFramePtr> frames = source->referencedFrames();
    const Uuid selfCopyId = Uuid::random();
    const std::string selfCopyText = selfCopyId.toString();
    bool readsItself = false;
    for (FlowDataFramePtr& referenced : frames) {
        if (referenced->id() == selfId) {
            // The self-reference becomes a copy of the flow the query was built on, so the applied
            // frame reads its former definition and not itself.
            referenced = snapshotOf(*referenced, selfCopyId);
            readsItself = true;
        }
    }
    if (!readsItself)
        return flow;
    std::vector<FrameReferenceLocation> locations;
    for (const FrameReferenceLocation& location : source->frameReferenceLocations()) {
        const std::optional<Uuid> id = Uuid::fromString(location.frameId());
        if (id && *id == selfId && location.frameId().size() == selfCopyText.size()) {
            // The position where the id's text is expected. The bounds test comes first because
            // std::string::compare throws when the start lies past the end, and the text is
            // replaced only where the old id really stands.
            const auto at = static_cast<size_t>(location.index()) + (FrameReferenceLocation::fixedReferenceLength - 2);
            if (at + selfCopyText.size() <= query.size() && query.compare(at, selfCopyText.size(), location.frameId()) == 0)
                query.replace(at, selfCopyText.size(), selfCopyText);
            locations.emplace_back(selfCopyText, location.index());
        } else {
            locations.push_back(location);
        }
    }
    // Text, flows and locations must change together, since the locations name ids that have to be
    // found both in the text and among the flows.
    rewritten.setQuery(query);
    rewritten.setReferencedFrames(std::move(frames));
    rewritten.setFrameReferenceLocations(std::move(locations));
    return FlowDataFrame::make(flow->id(), flow->name(), AnyFlowSource(rewritten), flow->transforms());
}

// Returns null with the document untouched when the flow is not a query or the frame is not one of
// the document's items. On success the caller should go on with the returned frame, because
// `frame` is no longer the document's item.
std::shared_ptr<DataFrame> applyQueryFlow(Document& document, DataFrame& frame, const FlowDataFramePtr& flow)
{
    DocumentItemsManager* items = document.itemsManager();
    const auto* source = flow ? flow->source().as<UserProvidedQueryFlowSource>() : nullptr;
    if (!items || !source)
        return nullptr;
    const std::shared_ptr<DataFrame> old = std::dynamic_pointer_cast<DataFrame>(document.item(frame.id()));
    if (!old)
        return nullptr;
    const FlowDataFramePtr renamed = queryReadingItselfUnderNewId(flow, frame.id());
    // A rewritten flow is rebuilt under the frame's id, so that other frames' references to it
    // still resolve.
    const FlowDataFramePtr installed = renamed == flow
        ? flow : FlowDataFrame::make(frame.id(), renamed->name(), renamed->source(), renamed->transforms());

    std::shared_ptr<DataFrame> replacement = DataFrame::copying(*old, &document, old->id());
    // The flow is set before the swap, so that whatever reacts to the new item already finds the
    // query in it.
    replacement->setFlowDataFrame(installed);
    items->replaceItem(old, replacement);
    return replacement;
}

} // namespace vorn
