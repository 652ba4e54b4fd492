// The frame computation: schema first (on a worker; for a view, with the
// first screen of rows from the same request), then the preview (on from the
// schema's worker, while the main thread takes the schema), then
// shape (the one count of the frame's rows), value counts and charts in
// parallel, each result applied on the main thread while its process is
// current.

#include "FrameComputation.h"

#include "PipelineLogging.h"
#include "PipelineSupport.h"

#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/FrameConnectionSignals.h"
#include "VornTrevani/Pipeline/DocumentActivityCenterManager.h"
#include "VornTrevani/Pipeline/FramePipeline.h"
#include "VornTrevani/Pipeline/FrameRunner.h"
#include "VornTrevani/Platform/MainThread.h"

#include <VornCore/Analyses/DistributionChartData.h>
#include <VornCore/Analyses/DistributionReader.h>
#include <VornCore/Preview/ArrowPreviewData.h>

#include <QThreadPool>
#include <QVariantList>

namespace vorn {

namespace {

bool isRemoteDatabase(FlowSourceLocation location)
{
    switch (location) {
    case FlowSourceLocation::athena:
    case FlowSourceLocation::bigQuery:
    case FlowSourceLocation::clickhouse:
    case FlowSourceLocation::motherduck:
    case FlowSourceLocation::postgres:
        return true;
    default:
        return false;
    }
}

// Ends a run that stops before its stages: the task completes (it never
// shows when it ended within the delay) and the interval closes.
void endEarly(const ComputeRunPtr& run)
{
    if (run->registration)
        run->registration->cancel();
    run->task->complete();
    PerformanceTracker::end(PointOfInterest::computeFrame, run->signpost);
    QPointer<Document> document = run->document;
    postToMain([document] { pruneActivities(document.data()); });
}

// The schema job's engine read (throws).
Schema readSchema(const ComputeRunPtr& run)
{
    if (!run->owner.hasController)
        return run->engine->getSchema(*run->frame, run->credentials);
    // A view's first screen, schema and rows, from one request (one
    // detection of a new file's layout); the rest of the rows follow.
    const int32_t first = std::min(run->recordLimit, DataFrameController::firstScreenRows);
    FirstRowsPreview read = run->engine->getFirstRowsAsArrow(*run->firstScreenCall, run->credentials, first);
    run->firstRows = std::move(read.rows);
    run->firstRowsAreThePreview = first >= run->recordLimit;
    return std::move(read.schema);
}

// Tells the document's services, on the main thread, the column types read.
void trackSchemaTypes(const QPointer<Document>& document, const Schema& schema)
{
    QVariantList types;
    for (const SchemaItem& column : schema.columns)
        types.push_back(QString::fromStdString(column.type.stringTypeRepresentation()));
    postToMain([document, types] {
        if (document)
            document->services().track(QStringLiteral("Frame Schema Information"), {{QStringLiteral("types"), types}});
    });
}

// Runs on the preview's worker once the preview is read: whichever of it
// and the main thread's part of the schema ends second starts the stages.
std::function<void()> startStagesOnceReady(const std::shared_ptr<FrameComputation::PreviewHandoff>& handoff)
{
    return [handoff] {
        std::function<void()> stages;
        {
            const std::lock_guard lock(handoff->mutex);
            handoff->previewRead = true;
            if (!handoff->stagesReady)
                return;
            stages = std::move(handoff->stages);
        }
        if (stages)
            stages();
    };
}

} // namespace

bool isChartColumn(const CastableType& type)
{
    return type.isDate() || type.isNumeric();
}

void FrameComputation::applyIfCurrent(const ComputeRunPtr& run,
    std::function<void(DataFrameController*, DataFrame&)> apply)
{
    postToMain([run, apply = std::move(apply)] {
        const FrameJobOwner::Locked owner = run->owner.lock();
        if (owner.frame && run->isCurrent())
            apply(owner.controller.get(), *owner.frame);
    });
}

void FrameComputation::start(DataFrame& target, DataFrameController* controller, bool includeDistributions)
{
    DataFrame* frame = &target;
    if (frame->isHidden() && !frame->isInternal)
        return;
    Document* document = controller ? controller->document() : frame->document();

    auto run = std::make_shared<ComputeRun>();
    run->owner = FrameJobOwner(*frame, controller);
    run->document = document;
    FrameRunner& runner = frameRunner(*frame);
    run->processManager = controller ? controller->processManager() : runner.processManager();
    run->processId = run->processManager->beginProcess();
    run->signpost = PerformanceTracker::makeSignpostId();
    PerformanceTracker::begin(PointOfInterest::computeFrame, run->signpost);
    run->task = std::make_shared<PreviewActivityTask>(frame->flowDataFrame()->name());
    runner.replaceActivePreviewTask(run->task);
    QPointer<Document> weakDocument = document;
    postToMain([weakDocument] { pruneActivities(weakDocument.data()); });
    if (auto* centre = document ? activityCenterManager(*document) : nullptr)
        run->registration = centre->addTaskAfterDelay(run->task);

    // The snapshot: everything the workers read of the frame, taken here.
    run->recordLimit = frame->recordLimit;
    run->isHidden = frame->isHidden();
    run->includeDistributions = includeDistributions;
    run->granularities = frame->distributionChartsGranularity;
    run->remoteSource = isRemoteDatabase(frame->flowDataFrame()->source().flowSourceLocation());
    auto* engines = document ? documentEngines(*document) : nullptr;
    if (!engines) {
        endEarly(run);
        return;
    }
    run->engine = engines->engine();
    run->sharedCredentials = engines->sharedCredentials();
    try {
        run->frame = std::make_shared<const AnalysisFrame>(*frame->flowDataFrame());
        run->firstScreenCall = run->frame->underCallId();
    } catch (...) {
        // A frame the engine cannot read fails like its schema would.
        const VornError error = currentErrorAsVornError();
        run->task->setHasFailed(true);
        endEarly(run);
        schemaDidFail(run, error);
        return;
    }

    publishFrameState(controller, *frame, FrameChange::loading, [](FrameState& state) { state.isLoadingPreview = true; });

    // A user's cancel of the newest computation stops its engine work; a
    // superseded computation's cancel only drops its results, and stops its
    // first screen's request (its own: the newer computation makes another).
    std::weak_ptr<ComputeRun> weakRun = run;
    run->task->progress()->setCancellationHandler([weakRun] {
        const auto cancelled = weakRun.lock();
        if (!cancelled)
            return;
        cancelled->engine->cancelCall(*cancelled->firstScreenCall);
        if (cancelled->isCurrent())
            cancelled->engine->cancelTasks(*cancelled->frame);
    });

    auto item = WorkItem::create([run](const WorkItem&) { runSchemaJob(run); });
    // A job superseded before it started never runs: close its interval and
    // registration here.
    item->notify(nullptr, [run, item] {
        if (!run->schemaJobStarted)
            endEarly(run);
    });
    run->processManager->run(item);
}

void FrameComputation::runSchemaJob(const ComputeRunPtr& run)
{
    run->schemaJobStarted = true;
    if (!run->ownerAlive()) {
        endEarly(run);
        return;
    }
    run->credentials = run->sharedCredentials->reload();

    SignpostInterval interval(PointOfInterest::computeSchema);
    std::optional<Schema> schema;
    try {
        schema = readSchema(run);
    } catch (...) {
        const VornError error = currentErrorAsVornError();
        run->task->schemaProgress()->setCompletedUnitCount(1);
        interval.end();
        // A query stopped because the run was cancelled is no fault to report.
        if (!run->task->progress()->isCancelled())
            captureErrorLater(run->document, error);
        run->task->setHasFailed(true);
        endEarly(run);
        postToMain([run, error] { schemaDidFail(run, error); });
        return;
    }
    run->task->schemaProgress()->setCompletedUnitCount(1);
    interval.end();

    trackSchemaTypes(run->document, *schema);

    if (!run->isCurrent() || !run->ownerAlive()) {
        // Superseded: the newer computation owns the frame's flags and errors.
        endEarly(run);
        return;
    }
    // The group is held twice before the main thread hears of the schema:
    // once for its part (it leaves when the later stages are set up), once
    // until the preview entered, so it never drains before both did. The
    // schema is posted before the preview starts: its rows always come
    // after it on the main thread.
    auto group = WorkGroup::create();
    auto handoff = std::make_shared<PreviewHandoff>();
    group->enter();
    group->enter();
    postToMain([run, group, handoff, schema = std::move(*schema)] { schemaDidArrive(run, schema, group, handoff); });
    if (run->firstRows && !run->firstRowsAreThePreview) {
        try {
            showStreamedRows(run, run->firstRows, false);
        } catch (...) {
            // The preview stage reads the rows again and says what fails.
        }
    }
    computePreview(run, group, startStagesOnceReady(handoff));
    group->leave();
}

void FrameComputation::schemaDidFail(const ComputeRunPtr& run, const VornError& error)
{
    const FrameJobOwner::Locked owner = run->owner.lock();
    if (!owner.frame || !run->isCurrent())
        return;
    // A user's cancel is no error of the frame.
    if (run->task->progress()->isCancelled()) {
        publishFrameState(owner.controller.get(), *owner.frame, FrameChange::loading,
            [](FrameState& state) { state.isLoadingPreview = false; });
        return;
    }
    reportComputeError(*owner.frame, owner.controller.get(), error);
}

void FrameComputation::schemaDidArrive(const ComputeRunPtr& run, const Schema& schema, const WorkGroup::Ptr& group,
    const std::shared_ptr<PreviewHandoff>& handoff)
{
    const FrameJobOwner::Locked owner = run->owner.lock();
    DataFrame* frame = owner.frame;
    DataFrameController* controller = owner.controller.get();
    // The preview read is under way: a run that asks nothing more still
    // ends only after it, through finish (which tells a cancelled or
    // superseded run from the newest), so the task never shows as ended
    // while the engine still reads.
    const auto endAfterPreview = [&run, &group, &handoff] {
        {
            const std::lock_guard lock(handoff->mutex);
            handoff->stages = nullptr;
            handoff->stagesReady = true;
        }
        group->notify(nullptr, [run] { finish(run); });
        group->leave();
    };
    if (!frame || !run->isCurrent()) {
        endAfterPreview();
        return;
    }
    // Shown with the preview read from it.
    storeFrameState(controller, *frame, [&schema](FrameState& state) { state.schema = std::make_shared<const Schema>(schema); });
    if (run->task->progress()->isCancelled()) {
        // Cancelled between the schema and the stages: nothing more is asked.
        publishFrameState(controller, *frame, FrameChange::loading, [](FrameState& state) { state.isLoadingPreview = false; });
        endAfterPreview();
        return;
    }

    std::function<void()> distributionStages = prepareDistributionStages(run, group, schema, *frame, controller);
    // The first rows are what the user waits for: the other stages (the value
    // counts and charts keep every engine thread busy) start once the preview
    // is read, then run side by side.
    std::function<void()> stages = [run, group, distributionStages = std::move(distributionStages)] {
        // A computation the user cancelled (or a newer one superseded) asks
        // the engine nothing more.
        if (run->task->progress()->isCancelled() || !run->isCurrent())
            return;
        computeShape(run, group);
        computeUnreadLines(run, group);
        if (distributionStages)
            distributionStages();
    };
    bool previewRead = false;
    {
        const std::lock_guard lock(handoff->mutex);
        previewRead = handoff->previewRead;
        if (!previewRead) {
            handoff->stages = std::move(stages);
            handoff->stagesReady = true;
        }
    }
    // Read already: the stages start from here, entering the group before
    // this part leaves it.
    if (previewRead)
        stages();
    group->notify(nullptr, [run] { finish(run); });
    group->leave();
}

std::function<void()> FrameComputation::prepareDistributionStages(const ComputeRunPtr& run, const WorkGroup::Ptr& group,
    const Schema& schema, DataFrame& frame, DataFrameController* controller)
{
    if (!run->includeDistributions) {
        run->task->distributionsProgress()->setCompletedUnitCount(run->task->distributionsProgress()->totalUnitCount());
        run->task->chartsProgress()->setCompletedUnitCount(run->task->chartsProgress()->totalUnitCount());
        return {};
    }
    std::vector<std::string> names;
    for (const SchemaItem& column : schema.columns)
        names.push_back(column.name);
    const std::vector<std::string> order = frameRunner(frame).updateColumnsPriority(names);

    int64_t valid = 0;
    std::vector<std::pair<std::string, CastableType>> candidates;
    for (const SchemaItem& column : schema.columns) {
        valid += column.isUnsupportedType() ? 0 : 1;
        if (isChartColumn(column.type))
            candidates.emplace_back(column.name, column.type);
    }
    run->task->distributionsProgress()->setTotalUnitCount(std::max<int64_t>(valid, 1));
    run->task->chartsProgress()->setTotalUnitCount(std::max<int64_t>(int64_t(candidates.size()), 1));

    // The value counts start again; each shows as it arrives. A number or
    // date column counted before its chart's turn shows its chart as
    // coming, not as none (the last run's chart stays until then).
    std::vector<std::string> charted;
    if (!run->isHidden)
        for (const auto& candidate : candidates)
            charted.push_back(candidate.first);
    publishFrameState(controller, frame, FrameChange::loading, [&charted](FrameState& state) {
        state.isLoadingDistributions = true;
        FrameDistributions& distributions = state.distributions.edit();
        distributions.columns = std::vector<ValueCountsColumnPtr>();
        for (const std::string& name : charted)
            distributions.isLoadingChart[name] = true;
    });

    // Charts in the work order, among the numeric and temporal columns.
    std::vector<std::pair<std::string, CastableType>> ordered;
    for (const std::string& name : order)
        for (const auto& candidate : candidates)
            if (candidate.first == name)
                ordered.push_back(candidate);
    return [run, group, schema, order, ordered] {
        computeDistributions(run, group, schema, order);
        computeDistributionCharts(run, group, ordered);
    };
}

void FrameComputation::computePreview(const ComputeRunPtr& run, const WorkGroup::Ptr& group, std::function<void()> then)
{
    group->run([run, then = std::move(then)] {
        SignpostInterval interval(PointOfInterest::computePreview);
        // A run superseded since its schema reads nothing more.
        if (run->ownerAlive() && !run->task->progress()->isCancelled() && run->isCurrent()) {
            try {
                if (run->owner.hasController)
                    readStreamedPreview(run);
                else
                    readMaterializedPreview(run);
            } catch (...) {
                reportStageError(run, currentErrorAsVornError());
            }
        }
        interval.end();
        run->task->previewProgress()->setCompletedUnitCount(1);
        if (then)
            then(); // enters the group before this stage leaves it
    });
}

// The controller's preview: the rows streamed as Arrow; the views are told
// and the connected charts signalled. The rows never wait for a count of the
// frame's rows: the stream says how many it holds, and the shape stage asks
// for the count (once) after it.
void FrameComputation::readStreamedPreview(const ComputeRunPtr& run)
{
    showStreamedRows(run,
        run->firstRowsAreThePreview ? run->firstRows
                                    : run->engine->getPreviewAsArrow(*run->frame, run->credentials, run->recordLimit, true),
        true);
}

void FrameComputation::showStreamedRows(const ComputeRunPtr& run, std::shared_ptr<ArrowStreamResult> rows, bool complete)
{
    auto data = std::make_shared<ArrowPreviewData>(std::move(rows), run->recordLimit);
    applyIfCurrent(run, [run, data, complete](DataFrameController* controller, DataFrame&) {
        // A cancelled run's loading flag dropped already: its rows stay out.
        if (run->task->progress()->isCancelled())
            return;
        // The schema stored when it arrived shows with these rows.
        controller->update(FrameChangeSets::previewDidUpdate | FrameChange::previewType, [&data](FrameState& state) {
            state.arrowPreview = data;
            state.preview = nullptr;
            state.previewType = PreviewType::DataFrame;
        });
        if (complete)
            controller->notifyConnectedCharts();
    });
}

// The frame's own preview: materialized rows, only stored (the streamed
// preview a view may hold stays as it is).
void FrameComputation::readMaterializedPreview(const ComputeRunPtr& run)
{
    auto preview = run->engine->getPreview(*run->frame, run->credentials, run->recordLimit);
    applyIfCurrent(run, [run, preview](DataFrameController*, DataFrame& frame) {
        if (run->task->progress()->isCancelled())
            return;
        storeFrameState(nullptr, frame, [&preview](FrameState& state) {
            state.preview = preview;
            state.previewType = PreviewType::DataFrame;
        });
    });
}

void FrameComputation::computeShape(const ComputeRunPtr& run, const WorkGroup::Ptr& group)
{
    group->run([run] {
        SignpostInterval interval(PointOfInterest::computeShape);
        if (!run->ownerAlive() || run->task->progress()->isCancelled())
            return;
        try {
            const FrameShape shape = run->engine->getShape(*run->frame, run->credentials);
            QPointer<Document> document = run->document;
            postToMain([document, shape] {
                if (document)
                    document->services().track(QStringLiteral("Frame Shape Information"),
                        {{QStringLiteral("n_rows"), QVariant::fromValue<qulonglong>(shape.nRows)},
                            {QStringLiteral("n_columns"), QVariant::fromValue<qulonglong>(shape.nColumns)}});
            });
            applyIfCurrent(run, [shape](DataFrameController* controller, DataFrame& frame) {
                publishFrameState(controller, frame, FrameChange::shape, [shape](FrameState& state) { state.shape = shape; });
            });
        } catch (...) {
            reportStageError(run, currentErrorAsVornError());
        }
    });
}

void FrameComputation::computeUnreadLines(const ComputeRunPtr& run, const WorkGroup::Ptr& group)
{
    group->run([run] {
        if (!run->ownerAlive() || run->task->progress()->isCancelled())
            return;
        std::vector<UnreadLines> lines;
        try {
            lines = run->engine->getUnreadLines(*run->frame, run->credentials);
        } catch (...) {
            // A file that cannot be read fails the preview and the shape too,
            // which show it; this stage only tells crash reporting.
            captureErrorLater(run->document, currentErrorAsVornError());
            return;
        }
        applyIfCurrent(run, [run, lines = std::move(lines)](DataFrameController*, DataFrame& frame) {
            if (auto* advisories = frameAdvisories(run->document.data()))
                advisories->reportUnreadLines(frame, lines);
        });
    });
}

void FrameComputation::finish(const ComputeRunPtr& run)
{
    if (run->registration)
        run->registration->cancel();
    run->task->complete();
    PerformanceTracker::end(PointOfInterest::computeFrame, run->signpost);
    pruneActivities(run->document.data());

    const FrameJobOwner::Locked owner = run->owner.lock();
    DataFrame* frame = owner.frame;
    if (!frame || !run->isCurrent())
        return;
    // The newest computation ends every loading flag, whatever became of its
    // stages (an answer dropped or failed included), and also those an
    // earlier computation it replaced raised and never ended: a run without
    // distributions leaves no chart coming.
    publishFrameState(owner.controller.get(), *frame, FrameChange::loading, [](FrameState& state) {
        state.isLoadingPreview = false;
        state.isLoadingDistributions = false;
        const auto& flags = state.distributions->isLoadingChart;
        if (std::any_of(flags.begin(), flags.end(), [](const auto& flag) { return flag.second; }))
            for (auto& flag : state.distributions.edit().isLoadingChart)
                flag.second = false;
    });
    // A computation that succeeded clears the frame's compute error (and so
    // the error overlay); a filter error stays.
    if (run->failed || run->task->progress()->isCancelled())
        return;
    if (auto* advisories = frameAdvisories(run->document.data()))
        advisories->removeFrameError(frame->id(), ErrorSource::computeFrame);
    // The frame's own rows and shape replaced what was shown. Rules in the
    // open filter panel (set while these rows were read, or kept over the
    // steps that changed) are read again over them, last, so the grid never
    // ends on unfiltered rows under the panel's rules.
    if (frame->showFilters && !frame->filters().empty())
        FramePipeline::computeFilteredPreview(*frame);
}

void FrameComputation::reportStageError(const ComputeRunPtr& run, const VornError& error)
{
    if (!run->task->progress()->isCancelled())
        captureErrorLater(run->document, error);
    applyIfCurrent(run, [run, error](DataFrameController* controller, DataFrame& frame) {
        if (run->task->progress()->isCancelled())
            return;
        run->failed = true;
        reportComputeError(frame, controller, error);
    });
}

void FrameComputation::reportComputeError(DataFrame& frame, DataFrameController* controller, const VornError& error)
{
    publishFrameState(controller, frame, FrameChange::loading, [](FrameState& state) { state.isLoadingPreview = false; });
    Document* document = controller ? controller->document() : frame.document();
    if (controller) {
        // No data flowed: the frame's links stop showing a transfer.
        if (auto* connections = document ? document->manager<FrameConnectionSignals>() : nullptr)
            connections->stopTransferAnimations(frame.id());
    }
    qCInfo(lcPipeline).noquote() << "computation failed:" << QString::fromStdString(error.message());
    if (auto* advisories = frameAdvisories(document))
        advisories->reportFrameError(frame, error, ErrorSource::computeFrame);
}

} // namespace vorn
