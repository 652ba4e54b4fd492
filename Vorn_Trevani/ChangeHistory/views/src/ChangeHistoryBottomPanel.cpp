#include "VornTrevani/ChangeHistoryViews/ChangeHistoryBottomPanel.h"
#include "VornTrevani/ChangeHistoryViews/ChangeSummaryList.h"

#include <VornCore/Preview/ArrowPreviewData.h>
#include <VornCore/Preview/MaterializedFrame.h>

#include <VornTrevani/ChangeHistory/ChangeHistoryLogging.h>
#include <VornTrevani/ChangeHistory/StepDiffLoader.h>
#include <VornTrevani/Document/DataFrame.h>
#include <VornTrevani/Document/Document.h>
#include <VornTrevani/Document/FrameAdvisories.h>
#include <VornTrevani/Document/FrameController.h>
#include <VornTrevani/Pipeline/FrameRunner.h>
#include <VornTrevani/Platform/MainThread.h>
#include <VornTrevani/FrameViewViews/DataFrameBody.h>
#include <VornTrevani/FrameViewViews/DataFrameCollapsableArea.h>
#include <VornTrevani/FrameViewViews/DataFrameFooterView.h>
#include <VornTrevani/FrameViewViews/DataFrameView.h>
#include <VornTrevani/TableGrid/TableDiffAnnotation.h>
#include <VornTrevani/StepDetailsViews/ChangeHistoryDetailView.h>
#include <VornTrevani/ControlsViews/AccessoryBarButtons.h>
#include <VornTrevani/ControlsViews/DecorativeViews.h>
#include <VornTrevani/ControlsViews/SystemQColors.h>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace vorn {

ChangeHistoryBottomPanel::ChangeHistoryBottomPanel(Document* document, UndoManager* pageUndo, QWidget* parent)
    : QWidget(parent)
    , m_document(document)
    , m_pageUndo(pageUndo)
    , m_diffLoader(new StepDiffLoader(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(this);
    layout->addWidget(m_stack);
    // Left the node's step editor (or the steps up to it), right the frame
    // as it stood there.
    m_split = new QSplitter(Qt::Horizontal, this);
    auto* right = new QWidget(m_split);
    m_previewHost = new QWidget(m_split);
    new QVBoxLayout(m_previewHost);
    m_previewHost->layout()->setContentsMargins(0, 0, 0, 0);
    m_empty = new QLabel(tr("Select a node to view data"), m_previewHost);
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setForegroundRole(QPalette::PlaceholderText);
    m_previewHost->layout()->addWidget(m_empty);
    // The step pane: the editor (or the steps), the edit bar under it while
    // editing, and the edit's dashed border over both.
    auto* paneLayout = new QGridLayout(right);
    paneLayout->setContentsMargins(0, 0, 0, 0);
    auto* paneContent = new QWidget(right);
    auto* rightLayout = new QVBoxLayout(paneContent);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(0);
    m_editBar = new QWidget(paneContent);
    m_editBar->setObjectName(QStringLiteral("ChangeHistoryEditBar"));
    m_editBar->setFixedHeight(28);
    m_editBar->setAutoFillBackground(true);
    auto* editColumn = new QVBoxLayout(m_editBar);
    editColumn->setContentsMargins(0, 0, 0, 0);
    editColumn->setSpacing(0);
    editColumn->addWidget(new HorizontalDivider(m_editBar));
    auto* editLayout = new QHBoxLayout;
    editLayout->setContentsMargins(8, 0, 8, 0);
    m_editCancel = new AccessoryBarTextButton(tr("Cancel"), m_editBar);
    m_editSave = new AccessoryBarTextButton(tr("Save"), m_editBar);
    QPalette blue = m_editSave->palette();
    blue.setColor(QPalette::ButtonText, paintColor(systemColors::blue));
    m_editSave->setPalette(blue);
    editLayout->addWidget(m_editCancel, 0, Qt::AlignVCenter);
    editLayout->addStretch(1);
    editLayout->addWidget(m_editSave, 0, Qt::AlignVCenter);
    editColumn->addLayout(editLayout, 1);
    m_editBar->hide();
    m_detailHost = new QWidget(paneContent);
    new QVBoxLayout(m_detailHost);
    m_detailHost->layout()->setContentsMargins(0, 0, 0, 0);
    m_changeSummary = new ChangeSummaryList(paneContent);
    rightLayout->addWidget(m_detailHost, 1);
    rightLayout->addWidget(m_changeSummary, 1);
    rightLayout->addWidget(m_editBar);
    m_detailHost->hide();
    m_editBorder = new DashedBorder(paintColor(systemColors::blue), false, 2, right);
    m_editBorder->setObjectName(QStringLiteral("ChangeHistoryEditBorder"));
    m_editBorder->showDashedBorder = true;
    m_editBorder->hide();
    paneLayout->addWidget(paneContent, 0, 0);
    paneLayout->addWidget(m_editBorder, 0, 0);
    m_split->setStretchFactor(0, 1);
    m_split->setStretchFactor(1, 3);
    m_split->setChildrenCollapsible(false);
    right->setMinimumWidth(minimumSummaryWidth);
    m_previewHost->setMinimumWidth(minimumDetailWidth);
    m_stack->addWidget(m_split);
    connect(m_editCancel, &QPushButton::clicked, this, [this] {
        // Configuring again shows the stored settings: the edit is dropped.
        if (m_detail) {
            m_detail->setEditing(false);
            configureDetail(true);
        }
        endEdit();
        emit editFinished();
    });
    connect(m_editSave, &QPushButton::clicked, this, [this] {
        if (!m_detail)
            return;
        const std::optional<NodeReplacement> replacement = m_detail->editedReplacement();
        if (!replacement || !replacement->transform()) {
            qCInfo(lcChangeHistory) << "[SaveEdit] BAIL: the detail view handed back no edited step — cancelling";
            m_detail->setEditing(false);
            configureDetail(true);
            endEdit();
            emit editFinished();
            return;
        }
        m_detail->setEditing(false);
        endEdit();
        emit editSaved(*replacement->transform());
        emit editFinished();
    });
    clear();
}

ChangeHistoryBottomPanel::~ChangeHistoryBottomPanel()
{
    retirePreview(true);
    dropFrame(m_editingFrame, m_editingView);
}

std::shared_ptr<DataFrame> ChangeHistoryBottomPanel::makeInternalFrame(const FlowDataFramePtr& flow, bool bind)
{
    auto frame = DataFrame::make(m_document, flow, std::nullopt);
    frame->isInternal = true;
    if (m_document && bind)
        m_document->bindFrameController(*frame);
    else if (m_document)
        m_document->frameController(*frame);
    return frame;
}

void ChangeHistoryBottomPanel::keepShownPreview()
{
    if (!m_previewFrame || !m_shownNodeId)
        return;
    // Only a whole preview is kept: a node left before its rows and counts
    // came, or whose computation failed, computes again when shown again.
    const FrameStatePtr& state = m_previewFrame->state();
    if (state && state->schema && state->shape && (state->arrowPreview || state->preview) && !state->isLoadingPreview
        && !state->error)
        m_previewCache[*m_shownNodeId] = state;
}

void ChangeHistoryBottomPanel::forgetPreviews()
{
    m_previewCache.clear();
    // The node shown now is of the old graph too: its preview is not kept.
    m_shownNodeId.reset();
}

void ChangeHistoryBottomPanel::dropFrame(std::shared_ptr<DataFrame>& frame, QWidget*& view)
{
    delete view;
    view = nullptr;
    releaseFrame(frame);
    frame.reset();
}

void ChangeHistoryBottomPanel::releaseFrame(const std::shared_ptr<DataFrame>& frame)
{
    if (!frame || !m_document)
        return;
    m_document->removeFrameController(frame->id());
    // Its id is never shown again: an error it met goes with it.
    if (auto* advisories = m_document->manager<FrameAdvisories>())
        advisories->removeAdvisories(frame->id());
}

void ChangeHistoryBottomPanel::retirePreview(bool now)
{
    disconnect(m_previewShown);
    keepShownPreview();
    if (m_previewFrame) {
        // What the frame still reads of the engine (its count, its value
        // counts) would only compete with the next node's rows.
        if (const FrameRunner* runner = existingFrameRunner(*m_previewFrame))
            if (const auto task = runner->activePreviewTask())
                task->progress()->cancel();
        if (m_previewView)
            m_previewView->hide();
        // Its controller goes now, so a computation its binding posted finds
        // nothing to start when the node is left within the same turn; only
        // the table's deletion waits.
        releaseFrame(m_previewFrame);
        m_retired.emplace_back(std::move(m_previewFrame), std::exchange(m_previewView, nullptr));
        m_previewFrame.reset();
    }
    if (now)
        dropRetiredPreviews();
}

void ChangeHistoryBottomPanel::dropRetiredPreviews()
{
    // Their controllers went when they were retired.
    for (auto& retired : std::exchange(m_retired, {}))
        delete retired.second;
}

void ChangeHistoryBottomPanel::makePreviewView()
{
    // Deleting the last node's table and making this one's take longer
    // than the engine needs to start: done after the computation went to
    // its worker, they overlap its schema instead of holding it back.
    dropRetiredPreviews();
    if (!m_previewFrame || m_previewView)
        return;
    m_previewView = new DataFrameView(
        *m_previewFrame, ContainerType::ChangeHistoryDetail, PreviewTableFeature::none(), false, m_previewHost, m_pageUndo);
    m_previewHost->layout()->addWidget(m_previewView);
    refreshDiffOverlay();
}

void ChangeHistoryBottomPanel::showNode(const GraphNode& node, const FlowDataFramePtr& state, std::optional<size_t> index)
{
    endEdit();
    m_state = state;
    m_index = index;
    retirePreview(false);
    // The preview is a frame of its own: a fresh id, so its controller and
    // its cache never stand in for the page's frame. Bound, it posts its
    // computation; its table is made on the turn after that.
    const auto kept = m_previewCache.find(node.id());
    const bool cached = kept != m_previewCache.end();
    m_previewFrame = makeInternalFrame(
        FlowDataFrame::make(Uuid::random(), state->name(), state->source(), state->transforms()), !cached);
    m_shownNodeId = node.id();
    if (cached) {
        // The rows, schema and counts the node's frame showed before, as they were.
        if (const FrameControllerPtr controller = m_document ? m_document->existingFrameController(m_previewFrame->id()) : nullptr)
            controller->update(FrameChange::schema | FrameChange::shape | FrameChange::preview | FrameChange::loading,
                [&](FrameState& shown) {
                    shown = *kept->second;
                    // What was still on its way when the node was left stays away.
                    shown.isLoadingPreview = false;
                    shown.isLoadingDistributions = false;
                });
    }
    postToMain(this, [this, frame = std::weak_ptr<DataFrame>(m_previewFrame)] {
        if (frame.lock() == m_previewFrame)
            makePreviewView();
    });
    m_detail.reset();
    if (node.reference && !node.reference->isSource() && index)
        m_detail = ChangeHistoryDetailView::make(state->transforms()[*index].transformType(), m_detailHost);
    else
        m_detail = ChangeHistoryDetailView::makeForSource(state->source().flowSourceType(), m_detailHost);
    m_empty->hide();
    // A node without a step editor shows the steps up to it.
    m_changeSummary->showSteps(state);
    m_changeSummary->setVisible(!m_detail);
    m_detailHost->setVisible(m_detail != nullptr);
    if (m_detail) {
        m_detailHost->layout()->addWidget(m_detail.get());
        // A step's settings show at once; the columns a rename or a custom
        // column checks against are read once the rows show, so the two
        // engine reads never compete.
        if (node.reference && !node.reference->isSource() && index) {
            configureDetail(false);
            configureDetailWhenPreviewShows();
        } else {
            configureDetail(true);
        }
    }
    if (m_stack->currentWidget() != m_split)
        m_stack->setCurrentWidget(m_split);
    refreshDiffOverlay();
}

void ChangeHistoryBottomPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The first size the panel gets: the steps a quarter, the rows the rest;
    // afterwards the divider stays where the user leaves it.
    if (!m_placedDivider && width() > 0 && height() > 0) {
        m_placedDivider = true;
        const int summary = std::max(minimumSummaryWidth, width() / 4);
        m_split->setSizes({summary, std::max(0, width() - summary)});
    }
}

void ChangeHistoryBottomPanel::configureDetail(bool readsEngine)
{
    if (!m_detail)
        return;
    m_detailReadsEngine = readsEngine;
    m_detail->configure(m_state, m_index ? std::optional<long>(static_cast<long>(*m_index)) : std::nullopt,
        readsEngine ? m_document : nullptr);
}

void ChangeHistoryBottomPanel::configureDetailWhenPreviewShows()
{
    disconnect(m_previewShown);
    const auto shown = [this] {
        const FrameStatePtr state = m_previewFrame ? m_previewFrame->state() : nullptr;
        return !state || state->arrowPreview || state->preview || state->error;
    };
    if (!m_document || shown())
        return configureDetail(true);
    m_previewShown = connect(m_document, &Document::frameStateChanged, this, [this, shown](const Uuid& frameId) {
        if (!m_previewFrame || frameId != m_previewFrame->id() || !shown())
            return;
        disconnect(m_previewShown);
        // The document hears the rows before the table does: the detail's
        // read (its own snapshot of the steps) waits for the next turn, so
        // the rows go to the table first.
        postToMain(this, [this, frame = std::weak_ptr<DataFrame>(m_previewFrame)] {
            if (frame.lock() == m_previewFrame && !m_detailReadsEngine)
                configureDetail(true);
        });
    });
}

void ChangeHistoryBottomPanel::setDiffOverlayShown(bool shown)
{
    m_diffShown = shown;
    refreshDiffOverlay();
}

void ChangeHistoryBottomPanel::refreshDiffOverlay()
{
    if (!m_diffShown || !m_previewView || !m_state || m_state->transforms().empty())
        return showDiff(std::nullopt);
    QPointer<QWidget> shownOn(m_previewView);
    // Computed on a worker; an answer for a preview that went is dropped.
    m_diffLoader->load(m_document, m_state, [this, shownOn](std::optional<TableDiff> diff) {
        if (shownOn && shownOn == m_previewView && m_diffShown)
            showDiff(std::move(diff));
    });
}

void ChangeHistoryBottomPanel::showDiff(std::optional<TableDiff> diff)
{
    if (!diff)
        m_diffLoader->cancel();
    m_diff = std::move(diff);
    if (auto* view = qobject_cast<DataFrameView*>(m_previewView)) {
        if (view->body())
            view->body()->showDiffAnnotation(m_diff ? std::make_shared<const TableDiffAnnotation>(*m_diff) : nullptr);
        std::optional<int64_t> delta;
        if (m_diff && m_diff->rowCountBefore && m_diff->rowCountAfter)
            delta = static_cast<int64_t>(*m_diff->rowCountAfter) - static_cast<int64_t>(*m_diff->rowCountBefore);
        if (view->footer() && view->footer()->footerText()) {
            view->footer()->footerText()->setRowDelta(delta);
            view->footer()->footerText()->refresh();
        }
    }
    emit diffOverlayChanged();
}

void ChangeHistoryBottomPanel::clear()
{
    endEdit();
    m_diffLoader->cancel();
    m_diff.reset();
    retirePreview(true);
    m_detail.reset();
    m_state.reset();
    m_detailHost->hide();
    m_changeSummary->showSteps(nullptr);
    m_changeSummary->show();
    m_empty->show();
    m_stack->setCurrentWidget(m_editingView ? m_editingView : static_cast<QWidget*>(m_split));
}

void ChangeHistoryBottomPanel::showTimelineEditFrame(const FlowDataFramePtr& editingFlow)
{
    if (m_editingFrame && editingFlow && m_editingFrame->flowDataFrame() == editingFlow)
        return;
    dropFrame(m_editingFrame, m_editingView);
    if (!editingFlow) {
        m_stack->setCurrentWidget(m_split);
        return;
    }
    m_editingFrame = makeInternalFrame(editingFlow);
    // The steps its column menus add belong to the edit, and so to the page's
    // undo stack, never to the document's.
    m_editingView = new DataFrameView(
        *m_editingFrame, ContainerType::TimelineEdit, PreviewTableFeature::allFeatures(), false, m_stack, m_pageUndo);
    m_stack->addWidget(m_editingView);
    m_stack->setCurrentWidget(m_editingView);
    connect(m_editingFrame.get(), &DataFrame::flowDataFrameChanged, this, [this, frame = std::weak_ptr<DataFrame>(m_editingFrame)] {
        if (auto shown = frame.lock())
            emit editingFlowReplaced(shown->flowDataFrame());
    });
}

void ChangeHistoryBottomPanel::setTimelineEditQueryHooks(
    std::map<Uuid, FlowDataFramePtr> overrides, std::function<bool(const FlowDataFramePtr& queryFlow)> apply)
{
    auto* view = qobject_cast<DataFrameView*>(m_editingView);
    if (!view)
        return;
    // The view makes its query editor when the person opens it.
    view->setEditorBodySetup([overrides = std::move(overrides), apply = std::move(apply)](DataFrameEditorBody& body) {
        body.setFrameResolutionOverrides(overrides);
        body.setQueryApplyHandler(apply);
    });
}

bool ChangeHistoryBottomPanel::canEdit() const { return m_detail && m_detail->supportsEditing(); }

void ChangeHistoryBottomPanel::beginEdit()
{
    if (!canEdit())
        return;
    // An edit before the rows showed checks the typed name all the same.
    if (!m_detailReadsEngine) {
        disconnect(m_previewShown);
        configureDetail(true);
    }
    m_detail->setEditing(true);
    m_editBar->show();
    m_editBorder->show();
    m_editBorder->raise();
    // The editor was made after the bar, its rows as it was configured and
    // the rows' table after it: its last Tab stop leads to Cancel, then
    // Save, and only then to the table, whose grid keeps Tab for its cells.
    QWidget* last = nullptr;
    QWidget* start = window();
    QWidget* each = start;
    do {
        if (m_detail->isAncestorOf(each) && (each->focusPolicy() & Qt::TabFocus))
            last = each;
        each = each->nextInFocusChain();
    } while (each && each != start);
    if (last) {
        QWidget::setTabOrder(last, m_editCancel);
        QWidget::setTabOrder(m_editCancel, m_editSave);
    }
}

void ChangeHistoryBottomPanel::endEdit()
{
    m_editBar->hide();
    m_editBorder->hide();
}

} // namespace vorn
