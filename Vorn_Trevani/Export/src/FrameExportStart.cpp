#include "VornTrevani/Export/FrameExportStart.h"

#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentSheetsManager.h"
#include "VornTrevani/Pipeline/DocumentActivityCenterManager.h"
#include "VornTrevani/Pipeline/DocumentCoreEngineManager.h"
#include "VornTrevani/Platform/ActivityTask.h"
#include "VornTrevani/Platform/Logging.h"
#include "VornTrevani/Platform/MainThread.h"
#include "VornTrevani/Platform/BackgroundPool.h"

#include <VornCore/Errors/VornError.h>
#include <VornCore/Export/ExportEngine.h>
#include <VornCore/Preview/AnalysisFrame.h>

#include <QPointer>
#include <QThreadPool>

#include <mutex>

namespace vorn {

namespace {

VORN_LOGGING_CATEGORY(lcExport, "Export")

std::mutex& refreshMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::function<void()>& refreshAfterSuccess()
{
    static std::function<void()> refresh;
    return refresh;
}

void pruneTasks(Document* document)
{
    if (document)
        if (auto* centre = activityCenterManager(*document))
            centre->pruneFinishedTasks();
}

// `frame` is held weakly by the worker (a frame is released on the main
// thread only); a frame deleted meanwhile gets its error without "Retry".
void presentFailure(QPointer<Document> document, const VornError& error, const std::weak_ptr<FlowDataFrame>& weakFrame,
    const Uuid& frameId, const DestinationExportConfigPtr& destination)
{
    pruneTasks(document);
    if (!document)
        return;
    // The crash-reporting client hears of every failed export (scrubbed of
    // paths and secrets by the services), as well as the user.
    document->services().capture(QStringLiteral("Export failed: ") + QString::fromStdString(error.errorDescription()));
    SheetErrorItem item;
    item.dataFrameId = frameId;
    // The error as it came: the sheet describes it (a described message
    // would be described a second time, its paragraph said twice).
    item.error = {error.errorCode(), error.domain(), error.message(), error.userInfo()};
    item.source = ErrorSource::exportToFile;
    if (const FlowDataFramePtr frame = weakFrame.lock())
        item.retry = [document, frame, destination] {
            if (document)
                startFrameExport(frame, destination, *document);
        };
    document->sheetsManager()->request(std::move(item));
}

} // namespace

void setAfterSuccessfulExport(std::function<void()> refresh)
{
    const std::lock_guard lock(refreshMutex());
    refreshAfterSuccess() = std::move(refresh);
}

std::shared_ptr<ActivityTask> startFrameExport(const FlowDataFramePtr& frame, DestinationExportConfigPtr destination,
    Document& document)
{
    DocumentCoreEngineManager* engines = coreEngineManager(document);
    if (!frame || !destination || !engines || !engines->exportEngine()) {
        qCWarning(lcExport) << "An export was asked of a project without engines; nothing is exported";
        return nullptr;
    }
    auto task = std::make_shared<ActivityTask>("Exporting " + frame->name(), 1, true);
    const std::shared_ptr<const ExportEngine> engine = engines->exportEngine();
    const Uuid frameId = frame->id();
    // The engine's cancel is safe from any thread: the handler calls it where
    // the user's cancel comes from.
    task->progress()->setCancellationHandler([engine, frameId] { engine->cancelExport(frameId); });
    if (auto* centre = activityCenterManager(document))
        centre->addTask(task);

    const std::shared_ptr<SharedCredentials> credentials = engines->sharedCredentials();
    credentials->reload();
    QPointer<Document> owner(&document);

    std::shared_ptr<const AnalysisFrame> snapshot;
    try {
        snapshot = std::make_shared<const AnalysisFrame>(*frame);
    } catch (const VornError& error) {
        task->setHasFailed(true);
        task->complete();
        postToMain([owner, error, weak = std::weak_ptr<FlowDataFrame>(frame), frameId, destination] {
            presentFailure(owner, error, weak, frameId, destination);
        });
        return task;
    }

    backgroundPool().start([task, engine, snapshot, credentials, owner,
                                             weak = std::weak_ptr<FlowDataFrame>(frame), frameId, destination] {
        if (task->progress()->isCancelled())
            return;
        try {
            engine->exportFrame(*snapshot, *destination, credentials->copy());
        } catch (const std::exception& thrown) {
            if (task->progress()->isCancelled()) {
                // The user stopped it: the engine left the destination as it
                // was, and there is nothing to retry or explain.
                postToMain([owner] { pruneTasks(owner); });
                return;
            }
            const auto* vornError = dynamic_cast<const VornError*>(&thrown);
            const VornError error = vornError ? *vornError : VornError(std::string("Export failed: ") + thrown.what());
            qCInfo(lcExport).noquote() << "An export failed:" << QString::fromStdString(error.errorDescription());
            task->setHasFailed(true);
            task->complete();
            postToMain([owner, error, weak, frameId, destination] { presentFailure(owner, error, weak, frameId, destination); });
            return;
        }
        task->complete();
        postToMain([owner] { pruneTasks(owner); });
        std::function<void()> refresh;
        {
            const std::lock_guard lock(refreshMutex());
            refresh = refreshAfterSuccess();
        }
        if (refresh)
            refresh();
    });
    return task;
}

} // namespace vorn
