#include "VornTrevani/Pipeline/DataFrameController.h"

#include "FrameComputation.h"
#include "PipelineSupport.h"

#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/FrameConnectionSignals.h"
#include "VornTrevani/Pipeline/DocumentAutoRefreshCoordinator.h"
#include "VornTrevani/Pipeline/DocumentLocalSourceMonitor.h"
#include "VornTrevani/Platform/MainThread.h"
#include "VornTrevani/Platform/NotificationCenter.h"

#include <utility>

namespace vorn {

namespace N = FrameControllerNotifications;

namespace {

template <class T>
QVariant optionalVariant(const std::optional<T>& value)
{
    return value ? QVariant::fromValue(*value) : QVariant();
}

} // namespace

DataFrameController::DataFrameController(DataFrame& frame, Document* document)
    : m_frame(&frame)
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

void DataFrameController::bind()
{
    DataFrame* frame = dataFrame();
    if (m_bound || !frame)
        return;
    m_bound = true;
    std::weak_ptr<DataFrameController> weak = weak_from_this();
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
            self->postNameDidChange();
        });
    });
}

void DataFrameController::scheduleFlowPost()
{
    if (!m_hasConsumedInitialBindReplay) {
        m_hasConsumedInitialBindReplay = true;
        return;
    }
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
            self->m_flowPostPending = false;
            self->postFlowDidChange();
        }
    });
}

void DataFrameController::recompute()
{
    DataFrame* frame = dataFrame();
    if (!frame)
        return;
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
    const std::set<Uuid> unanimated = std::exchange(chartAnimationExclusions, {});
    if (auto* connections = owner->manager<FrameConnectionSignals>()) {
        connections->stopTransferAnimations(frame->id());
        connections->signalFrameDataUpdate(frame->id(), unanimated);
    }
}

void DataFrameController::setView(FrameView view)
{
    if (DataFrame* frame = dataFrame())
        frame->view = view;
    postViewStateDidChange(QStringLiteral("view"), QVariant::fromValue(view));
}

void DataFrameController::setShowFilters(bool show)
{
    if (DataFrame* frame = dataFrame())
        frame->showFilters = show;
    postViewStateDidChange(QStringLiteral("showFilters"), show);
}

void DataFrameController::setPreviewType(PreviewType type)
{
    if (DataFrame* frame = dataFrame())
        frame->setPreviewType(type);
    postViewStateDidChange(QStringLiteral("previewType"), QVariant::fromValue(type));
}

void DataFrameController::postPreviewTypeDidChange()
{
    if (DataFrame* frame = dataFrame())
        postViewStateDidChange(QStringLiteral("previewType"), QVariant::fromValue(frame->previewType()));
}

void DataFrameController::postViewStateDidChange(const QString& key, const QVariant& value)
{
    NotificationCenter::shared().post(N::dataFrameViewStateDidChange(), this, {{key, value}});
}

void DataFrameController::postPreviewDidUpdate()
{
    DataFrame* frame = dataFrame();
    if (!frame)
        return;
    NotificationCenter::shared().post(N::dataFramePreviewDidUpdate(), this,
        {{QStringLiteral("preview"), frame->preview ? QVariant::fromValue(frame->preview) : QVariant()},
            {QStringLiteral("schema"), optionalVariant(frame->schema)},
            {QStringLiteral("shape"), optionalVariant(frame->shape)}});
}

void DataFrameController::postDistributionsDidUpdate()
{
    DataFrame* frame = dataFrame();
    if (!frame)
        return;
    NotificationCenter::shared().post(N::dataFrameDistributionsDidUpdate(), this,
        {{QStringLiteral("distributions"), optionalVariant(frame->distributions)},
            {QStringLiteral("distributionReaders"), QVariant::fromValue(frame->distributionReaders)}});
}

void DataFrameController::postLoadingDidChange()
{
    DataFrame* frame = dataFrame();
    if (!frame)
        return;
    NotificationCenter::shared().post(N::dataFrameLoadingDidChange(), this,
        {{QStringLiteral("isLoadingPreview"), frame->isLoadingPreview},
            {QStringLiteral("isLoadingDistributions"), frame->isLoadingDistributions},
            {QStringLiteral("frameId"), QString::fromStdString(frame->id().toString())}});
}

void DataFrameController::postCustomColumnDidChange()
{
    DataFrame* frame = dataFrame();
    if (!frame)
        return;
    NotificationCenter::shared().post(N::dataFrameCustomColumnDidChange(), this,
        {{QStringLiteral("customColumnIndex"),
             frame->customColumnIndex ? QVariant::fromValue<qlonglong>(*frame->customColumnIndex) : QVariant()},
            {QStringLiteral("customColumnName"), QString::fromStdString(frame->customColumnName)},
            {QStringLiteral("customColumnExpression"), QString::fromStdString(frame->customColumnExpression())},
            {QStringLiteral("customColumnOutcome"), optionalVariant(frame->customColumnOutcome)},
            {QStringLiteral("customColumnResults"), QVariant::fromValue(frame->customColumnResults)},
            {QStringLiteral("customColumnHasAggregates"), frame->customColumnHasAggregates},
            {QStringLiteral("customColumnError"), optionalVariant(frame->customColumnError)}});
}

void DataFrameController::postFlowDidChange()
{
    DataFrame* frame = dataFrame();
    if (!frame)
        return;
    NotificationCenter::shared().post(N::dataFrameFlowDidChange(), this,
        {{QStringLiteral("flowData"), QVariant::fromValue(frame->flowDataFrame())}});
}

void DataFrameController::postNameDidChange()
{
    DataFrame* frame = dataFrame();
    if (!frame)
        return;
    NotificationCenter::shared().post(N::dataFrameNameDidChange(), this,
        {{QStringLiteral("name"), QString::fromStdString(frame->flowDataFrame()->name())}});
}

} // namespace vorn
