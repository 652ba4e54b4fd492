// The frame's own computation: the controller's stages, on the frame's own
// runners, when no controller serves the frame.

#include "VornTrevani/Pipeline/FramePipeline.h"

#include "FrameComputation.h"
#include "FrameJobs.h"
#include "PipelineSupport.h"

#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentSourcesManager.h"
#include "VornTrevani/Pipeline/DocumentActivityCenterManager.h"
#include "VornTrevani/Pipeline/DocumentEngines.h"
#include "VornTrevani/Pipeline/FrameRunner.h"
#include "VornTrevani/Platform/MainThread.h"
#include "VornTrevani/Platform/BackgroundPool.h"

#include <VornCore/Preview/AnalysisFrame.h>
#include <VornCore/Preview/PreviewEngine.h>
#include <VornCore/Sources/LocalFlowSource.h>

#include <QPointer>
#include <QThreadPool>

#include <utility>

namespace vorn::FramePipeline {

namespace {

// The lookup gives null both for a frame outside a document and for one without a controller.
// Callers read null as the sign to do the work on the frame's own runner.
std::shared_ptr<DataFrameController> controllerOf(const DataFrame& frame)
{
    const Document* document = frame.document();
    return document ? DataFrameController::existing(*document, frame.id()) : nullptr;
}

// A failed checkpoint is reported like a failed stage of the frame's own
// computation: the frame's compute error.
void reportCheckpointError(DataFrame& frame, const VornError& error)
{
    if (auto* advisories = frameAdvisories(frame.document()))
        advisories->reportFrameError(frame, error, ErrorSource::computeFrame);
}

} // namespace

// Exactly one of the two paths runs per call. The local shared pointer keeps the controller alive
// until its method returns.
void computeFrame(DataFrame& frame)
{
    if (const auto controller = controllerOf(frame)) {
        controller->computeFrame(true);
        return;
    }
    FrameComputation::start(frame, nullptr, true);
}

// Unlike the controller's checkpoint, this one neither coalesces requests nor recomputes
// afterwards: two calls queue two jobs, and a caller that wants rows read on top of the checkpoint
// must start that computation itself.
void createCheckpoint(DataFrame& frame)
{
    Document* document = frame.document();
    auto* engines = document ? documentEngines(*document) : nullptr;
    if (!engines)
        return;
    // The copy is made on the calling thread, so the worker reads the snapshot and not the live
    // frame. It also comes before the activity task exists, so a failure here can return without a
    // task to end.
    std::shared_ptr<const AnalysisFrame> snapshot;
    try {
        snapshot = std::make_shared<const AnalysisFrame>(*frame.flowDataFrame());
    } catch (...) {
        reportCheckpointError(frame, currentErrorAsVornError());
        return;
    }
    auto task = std::make_shared<CheckpointActivityTask>(frame.flowDataFrame()->name());
    WorkItem::Ptr registration;
    if (auto* centre = activityCenterManager(*document))
        registration = centre->addTaskAfterDelay(task);

    QPointer<DataFrame> weakFrame = &frame;
    QPointer<Document> weakDocument = document;
    backgroundPool().start(
        [weakFrame, weakDocument, task, registration, snapshot, engine = engines->engine(),
            credentials = engines->sharedCredentials()] {
            // Empty means success. The one value carries the outcome to the task's failed flag and
            // then to the main-thread report.
            std::optional<VornError> failure;
            try {
                // The credentials currently held: a checkpoint reloads none.
                engine->createCheckpoint(*snapshot, credentials->copy());
            } catch (...) {
                failure = currentErrorAsVornError();
                // Cancelling only keeps the error from being captured; the task is still marked
                // failed and the frame still gets its compute error.
                if (!task->progress()->isCancelled())
                    captureErrorLater(weakDocument, *failure);
            }
            if (registration)
                registration->cancel();
            task->setHasFailed(failure.has_value());
            task->complete();
            // Posted after the task has completed, so that the pruning meets an ended task. The
            // pruning runs even when the frame is gone; only the error report needs the frame.
            postToMain([weakFrame, weakDocument, failure] {
                pruneActivities(weakDocument.data());
                if (failure && weakFrame)
                    reportCheckpointError(*weakFrame, *failure);
            });
        });
}

void computeFilteredPreview(DataFrame& frame)
{
    if (const auto controller = controllerOf(frame)) {
        controller->computeFilteredPreview();
        return;
    }
    if (!frame.showFilters)
        return;
    if (frame.filters().empty()) {
        frameRunner(frame).filterProcessManager()->beginProcess(); // supersedes a filter still reading
        computeFrame(frame);
        return;
    }
    // The null controller makes the job leave `arrowPreview` as it is when it publishes. The
    // manager is the one used for cleared filters above, so a clear and a run supersede each
    // other.
    startFilteredPreview(frame, nullptr, frameRunner(frame).filterProcessManager());
}

void applyImportOptions(DataFrame& frame, FlowDataFramePtr flow, UndoManager* undoManager)
{
    frame.replaceFlowDataFrame(std::move(flow), undoManager);
    // Old advisories go before the recomputation starts, so that errors the new flow raises are
    // not wiped with them.
    if (auto* advisories = frameAdvisories(frame.document()))
        advisories->removeAdvisories(frame.id());
    // A controller recomputes a replaced flow by itself (its checkpoint
    // included); asking it again would only start the work twice.
    if (!controllerOf(frame))
        computeFrame(frame);
}

// Returns false with nothing changed when the frame has no flow or its source is not a local file.
// Otherwise the new flow keeps the id, name, transforms and source option, and only the URL
// differs.
bool relinkLocalFile(DataFrame& frame, const FileUrl& url, UndoManager* undoManager)
{
    const FlowDataFramePtr old = frame.flowDataFrame();
    const LocalFlowSource* source = old ? old->source().as<LocalFlowSource>() : nullptr;
    if (!source)
        return false;
    const LocalFlowSource relinked(source->id(), url, source->sourceOption());
    auto replacement = FlowDataFrame::make(old->id(), old->name(), AnyFlowSource(relinked), old->transforms());
    Document* document = frame.document();
    // Invalidation must precede applyImportOptions, which can start reading at once and could
    // otherwise meet results held for the old file. Without a document or an engine this step is
    // skipped and the relink still goes ahead.
    if (DocumentEngines* engines = document ? documentEngines(*document) : nullptr)
        if (const auto& engine = engines->engine()) {
            engine->invalidateLocalSource(relinked);
            engine->invalidateFrame(*old);
        }
    applyImportOptions(frame, std::move(replacement), undoManager);
    if (DocumentSourcesManager* sources = document ? document->sourcesManager() : nullptr)
        sources->addUsedSource(AnyFlowSource(relinked));
    return true;
}

} // namespace vorn::FramePipeline
