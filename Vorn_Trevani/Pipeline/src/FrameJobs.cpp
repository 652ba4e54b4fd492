// The smaller jobs of a frame: checkpoints, custom-column pages and the
// filtered preview.

#include "VornTrevani/Pipeline/DataFrameController.h"

#include "FrameJobOwner.h"
#include "FrameJobs.h"
#include "PipelineSupport.h"

#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Pipeline/DocumentActivityCenterManager.h"
#include "VornTrevani/Pipeline/DocumentEngines.h"
#include "VornTrevani/Platform/MainThread.h"
#include "VornTrevani/Platform/BackgroundPool.h"

#include <VornCore/Preview/AnalysisFrame.h>
#include <VornCore/Language/VornColumnExpression.h>
#include <VornCore/Preview/ArrowPreviewData.h>
#include <VornCore/Preview/MaterializedFrame.h>
#include <VornCore/Preview/PreviewEngine.h>

#include <QCoreApplication>
#include <QThreadPool>
#include <QVariantList>

#include <limits>

namespace vorn {

namespace {

// The rows [first, end) of one custom-column page, clipped to the row limit.
struct PageRows {
    int32_t first = 0;
    int32_t end = 0;
};

// Pages whose rows do not fit the engine's 32-bit indexes are never asked.
std::optional<PageRows> customColumnPageRows(int64_t page, int64_t pageSize, int32_t limit)
{
    const int64_t start = page * pageSize;
    if (page < 0 || pageSize <= 0 || page > std::numeric_limits<int32_t>::max() / pageSize
        || start > std::numeric_limits<int32_t>::max() - pageSize)
        return std::nullopt;
    PageRows rows;
    rows.first = static_cast<int32_t>(std::min<int64_t>(limit, start));
    rows.end = static_cast<int32_t>(std::min<int64_t>(limit, int64_t(rows.first) + pageSize));
    return rows;
}

// Posts `step` to the main thread; it runs only while the controller and
// its frame exist and `processId` is the newest of `manager`.
void postWhileCurrent(const std::weak_ptr<DataFrameController>& weak, const std::shared_ptr<ProcessManager>& manager,
    const Uuid& processId, std::function<void(DataFrameController&, DataFrame&)> step)
{
    postToMain([weak, manager, processId, step = std::move(step)] {
        const auto self = weak.lock();
        DataFrame* target = self ? self->dataFrame() : nullptr;
        if (target && manager->isCurrent(processId))
            step(*self, *target);
    });
}

// What a preview job reads on the pool.
struct PreviewResults {
    Schema schema;
    FrameShape shape;
    std::shared_ptr<MaterializedFrame> preview;
};

// Reads the schema, the rows and the shape of `snapshot`.
PreviewResults readPreview(const PreviewEngine& engine, const AnalysisFrame& snapshot, const ExternalCredentials& current,
    int32_t limit)
{
    PreviewResults results;
    results.schema = engine.getSchema(snapshot, current);
    results.preview = engine.getPreview(snapshot, current, limit);
    // A preview shorter than its limit holds every row, so it is the
    // count: a selective filter then reads its source once, not twice.
    if (results.preview && limit > 0 && results.preview->nRows() < limit)
        results.shape = FrameShape(uint64_t(results.preview->nRows()), uint64_t(results.schema.columns.size()));
    else
        results.shape = engine.getShape(snapshot, current);
    return results;
}

// Main thread: the previewed rows become the frame's preview, schema and shape.
void publishPreviewResults(DataFrameController* self, DataFrame& target, const PreviewResults& results, PreviewType type)
{
    publishFrameState(self, target, FrameChangeSets::previewDidUpdate | FrameChange::previewType | FrameChange::loading,
        [&results, type, streamed = self != nullptr](FrameState& state) {
            // The frame's own rows are kept once, whatever was
            // previewed over them since.
            if (state.previewType == PreviewType::DataFrame) {
                state.originalPreview = state.preview;
                state.originalArrowPreview = state.arrowPreview;
                state.originalShape = state.shape;
                state.originalSchema = state.schema;
            }
            state.schema = std::make_shared<const Schema>(results.schema);
            state.shape = results.shape;
            state.preview = results.preview;
            state.previewType = type;
            state.isLoadingPreview = false;
            // The views read the previewed rows from `preview`; the
            // frame's own computation keeps its streamed preview.
            if (streamed)
                state.arrowPreview = nullptr;
        });
}

QVariantList columnTypeNames(const Schema& schema)
{
    QVariantList types;
    for (const SchemaItem& column : schema.columns)
        types.push_back(QString::fromStdString(column.type.stringTypeRepresentation()));
    return types;
}

// Tells the document's services, on the main thread, the shape and column
// types of a preview.
void trackPreviewShape(const QPointer<Document>& weakDocument, const QVariantList& types, FrameShape shape)
{
    postToMain([weakDocument, types, shape] {
        if (!weakDocument)
            return;
        weakDocument->services().track(QStringLiteral("Frame Shape Information"),
            {{QStringLiteral("n_rows"), QVariant::fromValue<qulonglong>(shape.nRows)},
                {QStringLiteral("n_columns"), QVariant::fromValue<qulonglong>(shape.nColumns)}});
        weakDocument->services().track(QStringLiteral("Frame Schema Information"), {{QStringLiteral("types"), types}});
    });
}

// A request superseded before it started still ends its task.
void endTaskWhenSuperseded(const WorkItem::Ptr& item, const std::shared_ptr<ActivityTask>& task,
    const WorkItem::Ptr& registration, const QPointer<Document>& weakDocument)
{
    item->notify(nullptr, [item, task, registration, weakDocument] {
        if (!item->isCancelled() || task->hasEnded())
            return;
        if (registration)
            registration->cancel();
        task->complete();
        pruneActivities(weakDocument.data());
    });
}

} // namespace

// --- Checkpoints: one job at a time per frame; requests while one runs are
// coalesced into one more job after it.

void DataFrameController::createCheckpoint()
{
    DataFrame* frame = dataFrame();
    if (!frame || (frame->isHidden() && !frame->isInternal))
        return;
    computeFrame(true);
    // The change history's own frames (a node's rows, a step being edited)
    // last one selection: a checkpoint of them would only compete with the
    // rows the person is waiting for.
    if (frame->isInternal)
        return;
    if (m_isCheckpointing) {
        m_checkpointPending = true;
        return;
    }
    Document* owner = document();
    auto* engines = owner ? documentEngines(*owner) : nullptr;
    std::shared_ptr<const AnalysisFrame> snapshot;
    try {
        snapshot = std::make_shared<const AnalysisFrame>(*frame->flowDataFrame());
    } catch (...) {
        return; // a frame the engine cannot read has no checkpoint; its computation reports why
    }
    m_isCheckpointing = true;
    auto task = std::make_shared<CheckpointActivityTask>(frame->flowDataFrame()->name());
    WorkItem::Ptr registration;
    if (auto* centre = owner ? activityCenterManager(*owner) : nullptr)
        registration = centre->addTaskAfterDelay(task);

    std::weak_ptr<DataFrameController> weak = weak_from_this();
    std::shared_ptr<PreviewEngine> engine = engines ? engines->engine() : nullptr;
    std::shared_ptr<SharedCredentials> credentials = engines ? engines->sharedCredentials() : nullptr;
    backgroundPool().start([weak, task, registration, snapshot, engine, credentials] {
        if (weak.expired()) {
            if (registration)
                registration->cancel();
            return;
        }
        // The engine reports no checkpoint failure (a checkpoint is an
        // optimisation); the job always succeeds when it runs.
        if (engine)
            engine->autoCreateCheckpoints(*snapshot, credentials->copy());
        if (registration)
            registration->cancel();
        task->complete();
        postToMain([weak] {
            if (const auto self = weak.lock())
                self->finishCheckpoint(true);
        });
    });
}

void DataFrameController::finishCheckpoint(bool succeeded)
{
    pruneActivities(document());
    m_isCheckpointing = false;
    if (m_checkpointPending) {
        m_checkpointPending = false;
        createCheckpoint();
        return;
    }
    // Recompute on top of the new checkpoints.
    if (succeeded)
        computeFrame(true);
}

// --- Custom-column pages.

void DataFrameController::loadCustomColumnPage(int64_t page, int64_t pageSize)
{
    DataFrame* frame = dataFrame();
    Document* owner = document();
    auto* engines = owner ? documentEngines(*owner) : nullptr;
    const FrameStatePtr current = state();
    if (!frame || current->customColumnResults.count(page) || !current->customColumnIndex || !engines || !current->schema)
        return;
    const int32_t limit = frame->recordLimit;
    const std::optional<PageRows> rows = customColumnPageRows(page, pageSize, limit);
    if (!rows)
        return;
    std::shared_ptr<const AnalysisFrame> snapshot;
    try {
        snapshot = std::make_shared<const AnalysisFrame>(*frame->flowDataFrame());
    } catch (...) {
        update(FrameChange::customColumn, [](FrameState& state) { state.customColumnError = currentErrorAsVornError(); });
        return;
    }
    const int32_t startIndex = rows->first;
    const int32_t endIndex = rows->end;

    const auto manager = m_customColumnProcessManager;
    const Uuid processId = manager->beginProcess();
    std::weak_ptr<DataFrameController> weak = weak_from_this();
    QPointer<Document> weakDocument = owner;
    // Every main-thread step applies only while this request is the newest.
    const auto apply = [weak, manager, processId](std::function<void(DataFrameController&, DataFrame&)> step) {
        postWhileCurrent(weak, manager, processId, std::move(step));
    };
    auto item = WorkItem::create([=, schema = current->schema, expression = current->customColumnExpression,
                                     name = current->customColumnName, engine = engines->engine()](const WorkItem&) {
        if (weak.expired() || !manager->isCurrent(processId))
            return;
        const VornParserOutcome outcome = VornColumnExpression::validateExpression(expression, *schema);
        if (!manager->isCurrent(processId))
            return;
        if (!outcome.isValid) {
            apply([outcome](DataFrameController& self, DataFrame&) {
                self.update(FrameChange::customColumn, [&outcome](FrameState& state) {
                    state.customColumnResults.clear();
                    state.customColumnOutcome = outcome;
                    state.customColumnError.reset();
                });
            });
            return;
        }
        // Shown with the page.
        apply([outcome, page](DataFrameController& self, DataFrame&) {
            self.store([&](FrameState& state) {
                state.customColumnPagesInProgress.insert(page);
                state.customColumnOutcome = outcome;
            });
        });
        if (!manager->isCurrent(processId))
            return;
        try {
            auto column = engine->getPreviewCustomColumn(*snapshot, expression, name, limit, startIndex, endIndex);
            apply([column, page](DataFrameController& self, DataFrame&) {
                self.update(FrameChange::customColumn, [&](FrameState& state) {
                    state.customColumnResults[page] = column;
                    state.customColumnPagesInProgress.erase(page);
                    state.customColumnError.reset();
                });
            });
        } catch (...) {
            const VornError error = currentErrorAsVornError();
            captureErrorLater(weakDocument, error);
            apply([error, page](DataFrameController& self, DataFrame&) {
                self.update(FrameChange::customColumn, [&](FrameState& state) {
                    state.customColumnPagesInProgress.erase(page);
                    state.customColumnError = error;
                });
            });
        }
    });
    manager->run(item);
}

// --- The filtered preview: latest-wins on its own runner, so a stale
// filter result never replaces a newer one, and its loading flag always ends.

void DataFrameController::computeFilteredPreview()
{
    DataFrame* frame = dataFrame();
    if (!frame || !frame->showFilters)
        return;
    if (frame->filters().empty()) {
        // A filtered preview still reading would show the cleared filter's
        // rows over the frame's own once it ends.
        m_filterProcessManager->beginProcess();
        computeFrame(true);
        return;
    }
    startFilteredPreview(*frame, this, m_filterProcessManager);
}

void startFilteredPreview(DataFrame& frame, DataFrameController* controller, const std::shared_ptr<ProcessManager>& manager)
{
    Document* owner = frame.document();
    if (!owner || !documentEngines(*owner))
        return;
    std::shared_ptr<const AnalysisFrame> snapshot;
    try {
        snapshot = std::make_shared<const AnalysisFrame>(*PreviewEngine::filteredCopy(*frame.flowDataFrame(), frame.filters()));
    } catch (...) {
        if (auto* advisories = frameAdvisories(owner))
            advisories->reportFrameError(frame, currentErrorAsVornError(), ErrorSource::computeFilters);
        return;
    }
    PreviewJob job;
    job.snapshot = std::move(snapshot);
    job.type = PreviewType::Filters;
    job.taskTitle = QCoreApplication::translate("vorn::ActivityTask", "Filtering | %1")
                        .arg(QString::fromStdString(frame.flowDataFrame()->name()))
                        .toStdString();
    job.finished = [document = QPointer<Document>(owner)](DataFrame& target, const std::optional<VornError>& error) {
        auto* advisories = frameAdvisories(document.data());
        if (!advisories)
            return;
        if (error)
            advisories->reportFrameError(target, *error, ErrorSource::computeFilters);
        else
            advisories->removeFrameError(target.id(), ErrorSource::computeFilters);
    };
    startPreviewJob(frame, controller, manager, std::move(job));
}

void startPreviewJob(DataFrame& frame, DataFrameController* controller, const std::shared_ptr<ProcessManager>& manager,
    PreviewJob job)
{
    Document* owner = frame.document();
    auto* engines = owner ? documentEngines(*owner) : nullptr;
    if (!engines)
        return;
    publishFrameState(controller, frame, FrameChange::loading, [](FrameState& state) { state.isLoadingPreview = true; });

    auto task = std::make_shared<ActivityTask>(job.taskTitle, 1, false);
    WorkItem::Ptr registration;
    if (auto* centre = activityCenterManager(*owner))
        registration = centre->addTaskAfterDelay(task);

    const Uuid processId = manager->beginProcess();
    const FrameJobOwner jobOwner(frame, controller);
    QPointer<Document> weakDocument = owner;
    // Ends the job on the main thread: the newest request owns the frame's
    // flag and preview; a superseded one only closes its task.
    const auto end = [jobOwner, weakDocument, manager, processId, type = job.type, finished = job.finished](
                         std::optional<PreviewResults> results, std::optional<VornError> error) {
        postToMain([=] {
            pruneActivities(weakDocument.data());
            const FrameJobOwner::Locked locked = jobOwner.lock();
            DataFrame* target = locked.frame;
            DataFrameController* self = locked.controller.get();
            if (!target || !manager->isCurrent(processId))
                return;
            if (error) {
                storeFrameState(self, *target, [](FrameState& state) { state.isLoadingPreview = false; });
                if (self)
                    self->announce(FrameChange::loading);
                if (finished)
                    finished(*target, error);
                return;
            }
            publishPreviewResults(self, *target, *results, type);
            if (finished)
                finished(*target, std::nullopt);
        });
    };
    auto item = WorkItem::create([=, snapshot = job.snapshot, limit = frame.recordLimit, engine = engines->engine(),
                                     credentials = engines->sharedCredentials()](const WorkItem&) {
        const auto finishTask = [&](bool failed) {
            if (registration)
                registration->cancel();
            task->setHasFailed(failed);
            task->complete();
        };
        if (!jobOwner.alive()) {
            finishTask(false);
            return;
        }
        const ExternalCredentials current = credentials->reload();
        try {
            PreviewResults results = readPreview(*engine, *snapshot, current, limit);
            finishTask(false);
            const QVariantList types = columnTypeNames(results.schema);
            const FrameShape shape = results.shape;
            end(std::move(results), std::nullopt);
            trackPreviewShape(weakDocument, types, shape);
        } catch (...) {
            const VornError error = currentErrorAsVornError();
            // A query stopped because its task was cancelled is no fault to report.
            if (!task->progress()->isCancelled())
                captureErrorLater(weakDocument, error);
            finishTask(true);
            end(std::nullopt, error);
        }
    });
    endTaskWhenSuperseded(item, task, registration, weakDocument);
    manager->run(item);
}

} // namespace vorn
