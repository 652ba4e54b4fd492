#pragma once
// A document with the real engine and the pipeline's managers, and one frame
// over a source, for the benchmarks that time what a user meets in the
// application (a frame computation, a filter panel): the main loop runs as
// the application's does, asleep until an event comes.
//
// Main thread only; the application object must outlive the scene.

#include "VornTrevani/Dictionary/DocumentAdvisoryCenterManager.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentItemsManager.h"
#include "VornTrevani/Pipeline/DataFrameController.h"
#include "VornTrevani/Pipeline/DocumentActivityCenterManager.h"
#include "VornTrevani/Pipeline/DocumentAutoRefreshCoordinator.h"
#include "VornTrevani/Pipeline/DocumentCoreEngineManager.h"
#include "VornTrevani/Pipeline/FrameRunner.h"

#include "VornCore/Frame/FlowDataFrame.h"
#include "VornCore/Preview/EngineCacheFolders.h"
#include "VornCore/Preview/PreviewEngine.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>

namespace vornbench {

struct DocumentScene {
    QTemporaryDir cache;
    std::unique_ptr<vorn::Document> document;
    std::shared_ptr<vorn::DataFrame> frame;
    std::shared_ptr<vorn::DataFrameController> controller;

    // `inDocument`: the frame is one of the document's items, as a frame the
    // user opened is (its controller the document's own); otherwise it is
    // not, and nothing computes it until asked.
    // `extraManagers` join the pipeline's (a profile controller, say).
    explicit DocumentScene(vorn::AnyFlowSource source, bool inDocument = false,
        std::vector<vorn::DocumentManagerType> extraManagers = {})
    {
        using namespace vorn;
        DocumentServices services;
        services.makeFrameController = DataFrameController::maker();
        const std::string folder = cache.path().toStdString();
        DocumentFeatures features{{},
            {DocumentCoreEngineManager::managerType(
                 [folder] { return std::make_shared<PreviewEngine>(EngineCacheFolders{folder + "/p", folder + "/c"}); }),
                DocumentActivityCenterManager::managerType(), DocumentAutoRefreshCoordinator::managerType(),
                DocumentAdvisoryCenterManager::managerType()}};
        for (auto& manager : extraManagers)
            features.managers.push_back(std::move(manager));
        document = std::make_unique<Document>(services, features);
        frame = DataFrame::make(document.get(), FlowDataFrame::make(Uuid::random(), "bench", std::move(source)),
            QRectF(0, 0, 100, 100));
        if (inDocument) {
            document->itemsManager()->addItem({frame}, false);
            controller = std::dynamic_pointer_cast<DataFrameController>(document->frameController(*frame));
        } else {
            controller = DataFrameController::make(*frame, document.get());
        }
    }

    [[nodiscard]] vorn::PreviewEngine& engine() const { return *vorn::coreEngineManager(*document)->engine(); }

    void invalidate() const { engine().invalidateFrame(*frame->flowDataFrame()); }

    // Runs the main loop as the application's runs, asleep until an event
    // comes (a loop that spins takes a core from the engine's threads); a
    // tick every millisecond checks what no event announces (the engine's
    // tasks).
    bool runUntil(const std::function<bool()>& done, int timeoutMs = 600000) const
    {
        using Clock = std::chrono::steady_clock;
        const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        QTimer wake;
        wake.start(1);
        while (!done()) {
            if (Clock::now() > deadline)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        }
        return true;
    }

    // The computation and everything it started have ended.
    bool waitForIdle() const
    {
        return runUntil([&] {
            const auto task = frameRunner(*frame).activePreviewTask();
            return (!task || task->hasEnded()) && !frame->state()->isLoadingPreview && !frame->state()->isLoadingDistributions
                && !engine().hasActiveTasks();
        });
    }
};

} // namespace vornbench
