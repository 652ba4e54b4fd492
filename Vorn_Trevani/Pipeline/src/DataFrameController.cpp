/*
 * Keeps one frame's results in step with its flow and filters. Once observing starts, a change of
 * the steps announces the flow and recomputes, a rename updates the advisories, and a filter
 * change recomputes the filtered preview. Most reactions are posted to the main loop and hold the
 * controller weakly, so one that arrives after its destruction does nothing.
 */
#include "VornTrevani/Pipeline/DataFrameController.h"

#include "FrameComputation.h"
#include "PipelineSupport.h"

#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/FrameConnectionSignals.h"
#include "VornTrevani/Pipeline/DocumentAutoRefreshCoordinator.h"
#include "VornTrevani/Pipeline/DocumentLocalSourceMonitor.h"
#include "VornTrevani/Platform/MainThread.h"

#include <utility>

namespace vorn {

DataFrameController::DataFrameController(DataFrame& frame, Document* document)
    : FrameController(frame)
    , m_document(document)
{
}

DataFrameController::~DataFrameController() = default;

std::shared_ptr<DataFrameController> DataFrameController::make(DataFrame& frame, Document* document)
{
    return std::make_shared<DataFrameController>(frame, document);
}

std::function<FrameControllerPtr(DataFrame&, Document&)> DataFrameController::maker()
{
    return [](DataFrame& frame, Document& document) -> FrameControllerPtr { return make(frame, &document); };
}

std::shared_ptr<DataFrameController> DataFrameController::existing(const Document& document, const Uuid& frameId)
{
    return std::dynamic_pointer_cast<DataFrameController>(document.existingFrameController(frameId));
}

// Must follow construction: weak_from_this() yields an empty pointer until a shared_ptr owns the
// controller, and every callback here would then do nothing.
void DataFrameController::startObserving()
{
    DataFrame* frame = dataFrame();
    if (!frame)
        return;
    std::weak_ptr<DataFrameController> weak = weak_from_this();
    // Runs once now and again whenever the frame gets another flow, because the subscriptions
    // belong to the flow object, not the frame. The monitor is refreshed too, as the new flow may
    // read other local files.
    const auto followFlow = [weak] {
        const auto self = weak.lock();
        if (!self || !self->dataFrame())
            return;
        self->observeTransforms(self->dataFrame()->flowDataFrame());
        if (Document* owner = self->document())
            if (auto* monitor = localSourceMonitor(*owner))
                monitor->refresh();
    };
    followFlow();
    connect(frame, &DataFrame::flowDataFrameChanged, this, followFlow);
    connect(frame, &DataFrame::filtersChanged, this, [weak] {
        postToMain([weak] {
            if (const auto self = weak.lock())
                self->computeFilteredPreview();
        });
    });
}

// Drops the old flow's subscriptions before the null check, so a frame left without a flow no
// longer reacts to its former one.
void DataFrameController::observeTransforms(const FlowDataFramePtr& flow)
{
    m_transformsConnection.reset();
    m_nameConnection.reset();
    if (!flow)
        return;
    std::weak_ptr<DataFrameController> weak = weak_from_this();
    // The list is announced before it is stored: the recomputation runs on
    // the next turn of the loop and reads the stored steps.
    m_transformsConnection = flow->subscribeTransforms([weak](const std::vector<AnyTransform>&) {
        const auto self = weak.lock();
        if (!self)
            return;
        self->scheduleFlowPost();
        postToMain([weak] {
            if (const auto later = weak.lock())
                later->recompute();
        });
    });
    m_nameConnection = flow->subscribeName([weak](const std::string&) {
        postToMain([weak] {
            const auto self = weak.lock();
            if (!self || !self->document() || !self->dataFrame())
                return;
            if (auto* advisories = frameAdvisories(self->document()))
                advisories->updateFrameName(*self->dataFrame());
            self->announce(FrameChange::name);
        });
    });
}

// Merges announcements within a loop turn, but not recomputations: three step changes in a row,
// with nothing suppressed, give one flow announcement and three recompute() calls.
void DataFrameController::scheduleFlowPost()
{
    // The first notification in the controller's life is not announced, though its recomputation
    // still runs. The flag stays set when the flow is replaced.
    if (!m_hasConsumedInitialBindReplay) {
        m_hasConsumedInitialBindReplay = true;
        return;
    }
    // Skips one announcement, then resets itself.
    if (m_suppressNextFlowPost) {
        m_suppressNextFlowPost = false;
        return;
    }
    if (m_flowPostPending)
        return;
    m_flowPostPending = true;
    std::weak_ptr<DataFrameController> weak = weak_from_this();
    postToMain([weak] {
        if (const auto self = weak.lock()) {
            // Cleared before announcing, so a change made by a listener can queue another
            // announcement.
            self->m_flowPostPending = false;
            self->announce(FrameChange::flow);
        }
    });
}

void DataFrameController::recompute()
{
    DataFrame* frame = dataFrame();
    if (!frame)
        return;
    // While auto refresh is suspended for this frame, its id is recorded as pending and it is
    // computed without distributions; otherwise the work goes through createCheckpoint().
    if (auto* coordinator = document() ? autoRefreshCoordinator(*document()) : nullptr;
        coordinator && coordinator->isSuspended(frame->id())) {
        coordinator->pendingFrameIds.insert(frame->id());
        computeFrame(false);
        return;
    }
    createCheckpoint();
}

void DataFrameController::computeFrame(bool includeDistributions)
{
    if (DataFrame* frame = dataFrame())
        FrameComputation::start(*frame, this, includeDistributions);
}

void DataFrameController::notifyConnectedCharts()
{
    DataFrame* frame = dataFrame();
    Document* owner = document();
    if (!frame || !owner)
        return;
    // Taken and emptied together, so the exclusions apply to this update only. The early return
    // above leaves them in place for the next one.
    const std::set<Uuid> unanimated = std::exchange(chartAnimationExclusions, {});
    if (auto* connections = owner->manager<FrameConnectionSignals>()) {
        // Running transfer animations stop before the update is signalled; the reverse order could
        // stop those the signal starts.
        connections->stopTransferAnimations(frame->id());
        connections->signalFrameDataUpdate(frame->id(), unanimated);
    }
}

void DataFrameController::setView(FrameView view)
{
    if (DataFrame* frame = dataFrame())
        frame->view = view;
    announce(FrameChange::view);
}

void DataFrameController::setShowFilters(bool show)
{
    if (DataFrame* frame = dataFrame())
        frame->showFilters = show;
    announce(FrameChange::showFilters);
}

void DataFrameController::setPreviewType(PreviewType type)
{
    update(FrameChange::previewType, [type](FrameState& state) { state.previewType = type; });
}

} // namespace vorn
