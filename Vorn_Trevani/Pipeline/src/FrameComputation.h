#pragma once
// One computation of a frame, from the request on the main thread to the end
// of its last stage: the snapshot the workers read, the process that must
// still be current for a result to apply, the activity task and its pending
// registration. Shared by the main thread and the stage workers; the fields
// set at creation never change, the rest is noted per field.
//
// Two owners run the same stages: a frame's controller (results announced to
// the views, a streamed preview, connected charts told) and the frame itself
// when no controller serves it (results only stored, a materialized preview).

#include "FrameJobOwner.h"

#include "VornTrevani/Pipeline/DataFrameController.h"
#include "VornTrevani/Pipeline/DocumentEngines.h"
#include "VornTrevani/Platform/ActivityTask.h"
#include "VornTrevani/Platform/PerformanceTracker.h"
#include "VornTrevani/Platform/ProcessManager.h"
#include "VornTrevani/Platform/WorkGroup.h"

#include <VornCore/Preview/AnalysisFrame.h>
#include <VornCore/Preview/PreviewEngine.h>

#include <atomic>
#include <map>
#include <functional>
#include <mutex>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace vorn {

struct ComputeRun {
    FrameJobOwner owner;
    QPointer<Document> document;
    std::shared_ptr<ProcessManager> processManager;
    Uuid processId;
    std::shared_ptr<PreviewEngine> engine;
    std::shared_ptr<SharedCredentials> sharedCredentials;
    // The frame as the engine reads it, taken on the main thread.
    std::shared_ptr<const AnalysisFrame> frame;
    // The same under an id of its own, for the first screen's request: it
    // is this run's alone, and stops when the run is superseded too.
    std::shared_ptr<const AnalysisFrame> firstScreenCall;
    int32_t recordLimit = 0;
    bool isHidden = false;
    bool includeDistributions = true;
    std::map<std::string, TimeBucketGranularity> granularities;
    // A remote database source: value counts of all columns in one call.
    bool remoteSource = false;
    std::shared_ptr<PreviewActivityTask> task;
    WorkItem::Ptr registration;
    PerformanceTracker::SignpostId signpost = 0;

    std::atomic<bool> schemaJobStarted{false};
    // Written by the schema job before the stages start; read-only after.
    ExternalCredentials credentials;
    // A controller's first screen: its rows, read by the schema job with the
    // schema in one request, and whether they are all the preview holds (the
    // preview stage then reads nothing more).
    std::shared_ptr<ArrowStreamResult> firstRows;
    bool firstRowsAreThePreview = false;
    // Set by any stage that failed (main thread).
    bool failed = false;

    [[nodiscard]] bool isCurrent() const { return processManager->isCurrent(processId); }
    // The owner (controller, or the frame itself) and the document still exist.
    [[nodiscard]] bool ownerAlive() const { return owner.alive() && !document.isNull(); }
};

using ComputeRunPtr = std::shared_ptr<ComputeRun>;

// The stages of a computation, as steps of the controller.
class FrameComputation {
public:
    // Main thread: make the run and start the schema job. With a controller
    // the run is the controller's; without one it is the frame's own (on the
    // frame's FrameRunner, results stored and never announced).
    static void start(DataFrame& frame, DataFrameController* controller, bool includeDistributions);

    // Worker: the schema (for a controller, with the first screen of rows,
    // shown at once); hands it to the main thread and goes on to the preview
    // at once (the rows are what the user waits for: they never wait for the
    // main thread's turn).
    static void runSchemaJob(const ComputeRunPtr& run);
    // Between the preview a schema job started and the main thread's part
    // of the schema (the stages after the preview): whichever ends second
    // starts those stages.
    struct PreviewHandoff {
        std::mutex mutex;
        bool previewRead = false;
        bool stagesReady = false;
        std::function<void()> stages;
    };
    // Main thread: the schema arrived while `group` reads the preview (the
    // group is held for this call, which leaves it); start the other stages
    // once the preview is read.
    static void schemaDidArrive(const ComputeRunPtr& run, const Schema& schema, const WorkGroup::Ptr& group,
        const std::shared_ptr<PreviewHandoff>& handoff);
    // Main thread, for schemaDidArrive: the value counts and charts start
    // again (shown as coming); returns their stages, or none when the run
    // asks for no distributions (their progress then completes).
    static std::function<void()> prepareDistributionStages(const ComputeRunPtr& run, const WorkGroup::Ptr& group,
        const Schema& schema, DataFrame& frame, DataFrameController* controller);
    static void schemaDidFail(const ComputeRunPtr& run, const VornError& error);
    // Main thread: every stage ended.
    static void finish(const ComputeRunPtr& run);

    // Workers of the stages; each leaves `group` when done.
    // `then` runs on the preview's worker once the preview is read (or
    // failed), before the preview stage leaves the group.
    static void computePreview(const ComputeRunPtr& run, const WorkGroup::Ptr& group, std::function<void()> then = {});
    static void computeShape(const ComputeRunPtr& run, const WorkGroup::Ptr& group);
    // The lines of its CSV files the frame leaves out, as its advisory; a
    // failure is the other stages' to report.
    static void computeUnreadLines(const ComputeRunPtr& run, const WorkGroup::Ptr& group);
    // The preview stage's engine work for each owner (throws).
    static void readStreamedPreview(const ComputeRunPtr& run);
    // Worker: `rows` shown as the controller's preview once the main thread
    // has them; the connected charts are told of the `complete` preview only.
    static void showStreamedRows(const ComputeRunPtr& run, std::shared_ptr<ArrowStreamResult> rows, bool complete);
    static void readMaterializedPreview(const ComputeRunPtr& run);
    static void computeDistributions(const ComputeRunPtr& run, const WorkGroup::Ptr& group, const Schema& schema,
        const std::vector<std::string>& order);
    static void computeDistributionCharts(const ComputeRunPtr& run, const WorkGroup::Ptr& group,
        const std::vector<std::pair<std::string, CastableType>>& candidates);

    // Worker: a stage's failure goes to crash reporting and, while the run
    // is current and not cancelled by the user, becomes the frame's error.
    static void reportStageError(const ComputeRunPtr& run, const VornError& error);
    // Main thread: a failed stage becomes the frame's compute error; with a
    // controller the loading change is announced and the frame's canvas
    // connections end their data-transfer animation.
    static void reportComputeError(DataFrame& frame, DataFrameController* controller, const VornError& error);
    // Main thread: stores value counts and the bar charts built from them.
    static void applyValueCounts(DataFrameController* controller, DataFrame& frame, const ValueCountsColumnPtr& column);
    // Main thread: the boolean or text chart of a column from its value
    // counts, built on a worker (none for a hidden frame or another type);
    // announced when it arrives for a controller's computation.
    static void updateChartDataFromValueCounts(DataFrameController* controller, DataFrame& frame,
        const ValueCountsColumnPtr& column);

    // Posts `apply` to the main thread; it runs only while the run is current
    // and its owner alive. The controller is null for the frame's own run.
    static void applyIfCurrent(const ComputeRunPtr& run, std::function<void(DataFrameController*, DataFrame&)> apply);
};

// Whether a column gets a chart from the engine, and which.
[[nodiscard]] bool isChartColumn(const CastableType& type);

} // namespace vorn
