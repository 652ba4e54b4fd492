#pragma once
// A document with the pipeline's managers over the real engine, frames over
// generated files, and waits for a frame's computation to end.

#include "DocumentTestSupport.h"
#include "VornTrevani/Document/DocumentItemsManager.h"
#include "VornTrevani/Platform/BackgroundPool.h"

#include "VornTrevani/Dictionary/DocumentAdvisoryCenterManager.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Pipeline/DataFrameController.h"
#include "VornTrevani/Pipeline/DocumentActivityCenterManager.h"
#include "VornTrevani/Pipeline/DocumentAutoRefreshCoordinator.h"
#include "VornTrevani/Pipeline/DocumentCoreEngineManager.h"
#include "VornTrevani/Pipeline/DocumentLocalSourceMonitor.h"
#include "VornTrevani/Pipeline/FrameRunner.h"

#include <QThreadPool>
#include <VornCore/Sources/LocalFlowSource.h>
#include <VornCore/Sources/UserProvidedQueryFlowSource.h>

#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <string>

namespace vorn::test {

inline DocumentFeatures pipelineFeatures()
{
    return {{},
        {DocumentCoreEngineManager::managerType(), DocumentActivityCenterManager::managerType(),
            DocumentAutoRefreshCoordinator::managerType(), DocumentAdvisoryCenterManager::managerType(),
            DocumentLocalSourceMonitor::managerType()}};
}

// A CSV of `rows` rows: id (integer), name (text, 7 distinct), flag (boolean),
// day (date), amount (double, id × 1.5 written in full so that no two
// amounts tie).
inline QByteArray generatedCsv(int rows, int firstId = 1)
{
    QByteArray text = "id,name,flag,day,amount\n";
    for (int i = 0; i < rows; ++i) {
        const int id = firstId + i;
        text += QByteArray::number(id) + ",name" + QByteArray::number(id % 7) + ","
            + (id % 3 == 0 ? "true" : "false") + ",2024-01-" + QByteArray::number(1 + id % 28).rightJustified(2, '0')
            + "," + QByteArray::number(id * 1.5, 'g', 10) + "\n";
    }
    return text;
}

class PipelineDocument {
public:
    // Without controllers the frames get ones that do nothing (the frame's
    // own computation then runs); `features` replaces the pipeline's.
    explicit PipelineDocument(bool withControllers = true, DocumentFeatures features = pipelineFeatures())
    {
        DocumentServices services = environment.services();
        if (withControllers)
            services.makeFrameController = DataFrameController::maker();
        document = std::make_unique<Document>(services, std::move(features));
        changes = std::make_unique<FrameChangeRecorder>(*document);
    }

    QString writeFile(const QString& name, const QByteArray& content) const
    {
        return writeTestFile(folder, name, content);
    }

    // A frame over a file, placed on the canvas, with its controller (bound
    // later by the document, which starts its first computation).
    std::shared_ptr<DataFrame> addFrame(FlowDataFramePtr flow)
    {
        auto frame = DataFrame::make(document.get(), std::move(flow), QRectF(0, 0, 300, 200));
        document->itemsManager()->addItem({frame}, false);
        return frame;
    }
    std::shared_ptr<DataFrame> addFileFrame(const QString& path, const std::string& name = "sales")
    {
        return addFrame(FlowDataFrame::make(Uuid::random(), name, AnyFlowSource(LocalFlowSource(FileUrl(path.toStdString())))));
    }
    std::shared_ptr<DataFrame> addQueryFrame(const std::string& query, const std::string& name = "query")
    {
        return addFrame(FlowDataFrame::make(Uuid::random(), name, AnyFlowSource(UserProvidedQueryFlowSource(query, {}, {}))));
    }

    std::shared_ptr<DataFrameController> controller(DataFrame& frame)
    {
        return std::dynamic_pointer_cast<DataFrameController>(document->frameController(frame));
    }

    DocumentActivityCenterManager& activities() { return *activityCenterManager(*document); }
    DocumentAdvisoryCenterManager& advisories() { return *document->manager<DocumentAdvisoryCenterManager>(); }
    // The advisories of failures (every computed frame also has one that
    // says its descriptions are missing).
    std::vector<Advisory> errorAdvisories()
    {
        std::vector<Advisory> errors;
        for (const Advisory& advisory : advisories().advisories())
            if (advisory.isError())
                errors.push_back(advisory);
        return errors;
    }
    DocumentAutoRefreshCoordinator& autoRefresh() { return *autoRefreshCoordinator(*document); }
    DocumentLocalSourceMonitor& monitor() { return *localSourceMonitor(*document); }

    QTemporaryDir folder;
    RecordingEnvironment environment;
    std::unique_ptr<Document> document;
    // Every announcement of the document's frame controllers.
    std::unique_ptr<FrameChangeRecorder> changes;
};

// The frame's newest computation and everything it started have ended (its
// task is released once the activity centre pruned it).
inline bool waitForComputation(const DataFrame& frame, int timeoutMs = 30000)
{
    return processEventsUntil(
        [&] {
            const FrameRunner* runner = existingFrameRunner(frame);
            const auto task = runner ? runner->activePreviewTask() : nullptr;
            return (!task || task->hasEnded()) && !frame.state()->isLoadingPreview && !frame.state()->isLoadingDistributions;
        },
        timeoutMs)
        && (drainEvents(), true);
}

// A frame just added has been computed, checkpointed and recomputed, and
// the stages of those computations have returned: a task counts as ended
// once its last unit is done, a moment before its stage finishes unwinding
// on the pool, so the pool is waited for too (a test that records what the
// next computation does hears nothing of this one).
inline bool settleFrame(PipelineDocument& fixture, DataFrame& frame)
{
    const auto controller = fixture.controller(frame);
    return processEventsUntil([&] { return frame.state()->shape.has_value() || frame.state()->isLoadingPreview; }, 10000)
        && processEventsUntil([&] { return !controller->isCheckpointing(); }, 30000) && waitForComputation(frame)
        && backgroundPool().waitForDone(30000) && (drainEvents(), true);
}

// Every task of the document's engines has ended: closing the document then
// asks nobody whether to stop them (under load, a frame's analyses can still
// be running when a road goes on to close its project).
inline bool waitForDocumentTasks(const Document& document, int timeoutMs = 30000)
{
    const DocumentCoreEngineManager* engines = coreEngineManager(document);
    return processEventsUntil([&] { return !engines || !engines->hasActiveTasks(); }, timeoutMs);
}

} // namespace vorn::test
