#include "VornTrevani/ChangeHistoryViews/ChangeHistoryView.h"

#include "VornTrevani/ChangeHistoryViews/ChangeHistoryBars.h"
#include "VornTrevani/ChangeHistoryViews/ChangeHistoryBottomPanel.h"
#include "VornTrevani/ChangeHistoryViews/ChangeHistoryNodeItem.h"
#include <VornTrevani/ChangeHistory/ChangeHistoryAnalytics.h>
#include <VornTrevani/ControlsViews/MenuAccelerators.h>
#include <VornTrevani/ChangeHistory/ChangeHistoryLogging.h>
#include <VornTrevani/ChangeHistory/ChangeHistoryNodeDrag.h>
#include "VornTrevani/ChangeHistoryViews/GraphCanvasView.h"
#include <VornTrevani/ControlsViews/CollapsibleSplitView.h>
#include <VornTrevani/ControlsViews/DecorativeViews.h>
#include <VornTrevani/ControlsViews/SystemQColors.h>
#include "VornTrevani/ChangeHistoryViews/TransientNoticeView.h"

#include <VornTrevani/Document/DataFrame.h>
#include <VornTrevani/Document/Document.h>
#include <VornTrevani/Document/DocumentItemsManager.h>
#include <VornTrevani/Document/DocumentSelectionManager.h>
#include <VornTrevani/Document/FrameController.h>
#include <VornTrevani/Tabs/DocumentTabBarAdapter.h>
#include <VornTrevani/Tabs/DocumentTabBarItem.h>
#include <VornTrevani/Tabs/DocumentTabBarManager.h>

#include <QApplication>
#include <cmath>
#include <QDrag>
#include <QInputDialog>
#include <QLineEdit>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace vorn {

ChangeHistoryView::ChangeHistoryView(std::shared_ptr<DataFrame> frame, QWidget* parent)
    : QWidget(parent)
    , m_frame(std::move(frame))
{
    setAccessibleName(tr("Change History"));
    m_editor = std::make_unique<ChangeHistoryEditor>(static_cast<ChangeHistoryHost&>(*this));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_canvas = new GraphCanvasView(*m_editor, this);
    // The bars between the graph and the panel are the split's divider: a
    // drag on them moves it, and a drag to the bottom collapses the panel
    // (the bar stays).
    m_bars = new QStackedWidget(this);
    m_actionBar = new ChangeHistoryActionBar(m_bars);
    m_timelineBar = new TimelineEditBar(m_bars);
    m_conflictBar = new ConflictResolutionBar(m_bars);
    for (QWidget* bar : {static_cast<QWidget*>(m_actionBar), static_cast<QWidget*>(m_timelineBar), static_cast<QWidget*>(m_conflictBar)})
        m_bars->addWidget(bar);
    m_bottom = new ChangeHistoryBottomPanel(m_frame->document(), &m_editor->undoManager(), this);
    CollapsibleSplitViewOptions options;
    options.id = QString::fromStdString(m_frame->id().toString()) + QStringLiteral("-changeHistory");
    options.side = CollapsableSide::bottom;
    options.dividerSize = dividerHeight;
    options.minimumMainThickness = minimumCanvasHeight;
    options.minimumCollapsibleThickness = minimumBottomPanelHeight;
    options.canCollapseDragging = true;
    options.showDividerOnCollapse = true;
    // The graph takes six tenths at first, the panel the rest.
    options.defaultHeightRatio = 1 - canvasHeightRatio;
    options.onCollapse = [](bool isCollapsed) {
        qCInfo(lcChangeHistory).noquote() << "Bottom panel collapsed:" << (isCollapsed ? "true" : "false");
    };
    QPointer<ChangeHistoryView> page(this);
    options.onResize = [page](int change) {
        if (page)
            page->adjustCanvasScroll(change);
    };
    m_split = new CollapsibleSplitView(std::move(options), m_canvas, m_bottom, m_bars, this);
    layout->addWidget(m_split);

    // The page hears its own frame only, from the start: a new flow at once,
    // and steps or a source changed in place (a column menu, an undo in the
    // frame's tab) when the frame's controller announces them.
    connect(m_frame.get(), &DataFrame::flowDataFrameChanged, this, [this] { m_editor->flowChanged(); });
    if (Document* owner = m_frame->document())
        if (const FrameControllerPtr controller = owner->frameController(*m_frame))
            connect(controller.get(), &FrameController::stateChanged, this, [this](FrameChanges changes) {
                if (changes & FrameChange::flow)
                    m_editor->flowChanged();
            });

    connect(m_editor.get(), &ChangeHistoryEditor::graphRebuilt, this, [this] {
        // Every node has a new id now: the previews kept for the old ones
        // are never shown again.
        m_bottom->forgetPreviews();
        m_canvas->rebuild();
        refreshBars();
        refreshSelection();
    });
    connect(m_editor.get(), &ChangeHistoryEditor::marksChanged, this, [this] {
        m_canvas->applyMarks();
        refreshBars();
    });
    connect(m_editor.get(), &ChangeHistoryEditor::conflictChanged, this, [this] {
        m_canvas->applyMarks();
        refreshBars();
    });
    connect(m_editor.get(), &ChangeHistoryEditor::timelineEditChanged, this, [this] {
        const auto& session = m_editor->timelineEdit();
        if (!session && m_bottom->timelineEditFrame()) {
            // Edits made in the editing frame go with it.
            m_editor->undoManager().removeAllActions(m_bottom->timelineEditFrame().get());
            m_editor->undoManager().removeAllActions(m_bottom->timelineEditFrame()->flowDataFrame().get());
        }
        m_bottom->showTimelineEditFrame(session && !m_editor->pendingConflict() ? session->editingFlow : nullptr);
        // A query typed in the editing frame reads the frame it edits as
        // the editing flow, and its Apply goes into the edit.
        QPointer<ChangeHistoryView> self(this);
        m_bottom->setTimelineEditQueryHooks(m_editor->frameResolutionOverrides(),
            [self](const FlowDataFramePtr& query) { return self && self->m_editor->applyTimelineEditQuery(query); });
        m_canvas->rebuild();
        refreshBars();
    });
    connect(&m_editor->checker(), &ImpactChecker::checkingChanged, this, [this] { refreshBars(); });
    connect(m_editor.get(), &ChangeHistoryEditor::notice, this, &ChangeHistoryView::showNotice);
    connect(m_editor.get(), &ChangeHistoryEditor::nodesRemoving, m_canvas, &GraphCanvasView::poof);
    connect(m_editor.get(), &ChangeHistoryEditor::selectionRequested, this, [this](const GraphNodePtr& node) { selectNode(node, true); });

    connect(m_canvas, &GraphCanvasView::nodeClicked, this, [this](const GraphNodePtr& node) { selectNode(node, false); });
    connect(m_canvas, &GraphCanvasView::nodeMenuRequested, this, &ChangeHistoryView::showNodeMenu);
    connect(m_canvas, &GraphCanvasView::nodeDragRequested, this, &ChangeHistoryView::startNodeDrag);
    connect(m_canvas, &GraphCanvasView::fixImpactRequested, this, [this](const NodeImpact& impact) { m_editor->applyQuickFix({impact}); });

    // The node buttons act on the selected node, and do nothing without one.
    connect(m_actionBar, &ChangeHistoryActionBar::deleteRequested, this, [this] {
        if (const GraphNodePtr node = m_canvas->selectedNode())
            m_editor->deleteNode(node);
    });
    connect(m_actionBar, &ChangeHistoryActionBar::rollbackRequested, this, [this] { m_editor->rollback(m_canvas->selectedNode()); });
    connect(m_actionBar, &ChangeHistoryActionBar::createFrameRequested, this, [this] {
        if (const GraphNodePtr node = m_canvas->selectedNode())
            createFrame(node);
    });
    connect(m_actionBar, &ChangeHistoryActionBar::previousRequested, this, [this] { selectAdjacentChange(-1); });
    connect(m_actionBar, &ChangeHistoryActionBar::nextRequested, this, [this] { selectAdjacentChange(+1); });
    connect(m_actionBar, &ChangeHistoryActionBar::editRequested, this, [this] { m_bottom->beginEdit(); });
    connect(m_actionBar, &ChangeHistoryActionBar::diffToggled, this, [this](bool active) {
        m_editor->track(ChangeHistoryEvents::diffOverlayToggled, nullptr, {{"is_active", active}});
        m_bottom->setDiffOverlayShown(active);
    });
    connect(m_actionBar, &ChangeHistoryActionBar::timelineEditRequested, this,
        [this] { m_editor->beginTimelineEdit(m_canvas->selectedNode()); });
    connect(m_timelineBar, &TimelineEditBar::doneRequested, this, [this] { m_editor->commitTimelineEdit(); });
    connect(m_timelineBar, &TimelineEditBar::cancelRequested, this, [this] { m_editor->cancelTimelineEdit(); });
    connect(m_conflictBar, &ConflictResolutionBar::saveRequested, this, [this] { m_editor->commitConflictResolution(); });
    connect(m_conflictBar, &ConflictResolutionBar::cancelRequested, this, [this] { m_editor->cancelConflictResolution(); });
    connect(m_conflictBar, &ConflictResolutionBar::fixRequested, this, [this](const std::vector<NodeImpact>& impacts) { m_editor->applyQuickFix(impacts); });
    connect(m_conflictBar, &ConflictResolutionBar::jumpRequested, this, [this](const GraphNodePtr& node) { selectNode(node, true); });
    connect(m_bottom, &ChangeHistoryBottomPanel::editSaved, this,
        [this](const AnyTransform& replacement) { m_editor->saveEdit(m_canvas->selectedNode(), replacement); });
    // The edit's bar went with the keyboard on it: the graph takes it back,
    // whence Tab reaches a conflict's bar.
    connect(m_bottom, &ChangeHistoryBottomPanel::editFinished, this, [this] {
        QWidget* holder = QApplication::focusWidget();
        if (!holder || !holder->isVisible() || m_bottom->isAncestorOf(holder))
            m_canvas->setFocus(Qt::OtherFocusReason);
    });
    connect(m_bottom, &ChangeHistoryBottomPanel::editingFlowReplaced, this,
        [this](const FlowDataFramePtr& flow) { m_editor->setEditingFlow(flow); });

    connect(m_canvas, &GraphCanvasView::insertRequested, this, [this](const GraphNodePtr& node) { m_editor->beginTimelineEdit(node); });

    m_canvas->rebuild();
    // The page opens on the frame as it stands: its last node selected.
    if (const GraphNodePtr last = m_editor->lastNode())
        selectNode(last, false);
    else
        refreshBars();
}

ChangeHistoryView::~ChangeHistoryView()
{
    // The editor goes before the widgets that read it.
    disconnect(m_frame.get(), nullptr, this, nullptr);
    m_editor->disconnect(this);
}

void ChangeHistoryView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The page takes the keyboard when it shows, unless it already has it
    // (a field being edited in it): its graph, where the arrows walk the
    // nodes and the Menu key opens a node's commands.
    if (QWidget* holder = QApplication::focusWidget(); !holder || !isAncestorOf(holder))
        m_canvas->setFocus(Qt::OtherFocusReason);
    if (!m_framed) {
        // Once the page has its size the graph starts framed: whole when it
        // fits, else with the selected node (the frame's last) in view and
        // the steps before it filling the rest.
        m_framed = true;
        QTimer::singleShot(0, this, [this] { m_canvas->frameGraph(); });
    }
}

void ChangeHistoryView::adjustCanvasScroll(int panelChange)
{
    // The graph keeps its middle in the middle as the panel grows or
    // shrinks under it.
    QScrollBar* vertical = m_canvas->verticalScrollBar();
    vertical->setValue(std::max(0, vertical->value() + static_cast<int>(std::lround(panelChange * 0.5))));
}

FlowDataFramePtr ChangeHistoryView::liveFlow() const { return m_frame->flowDataFrame(); }

void ChangeHistoryView::writeFlow(const FlowDataFramePtr& flow) { m_frame->setFlowDataFrame(flow); }

Document* ChangeHistoryView::document() const { return m_frame->document(); }

bool ChangeHistoryView::confirmUnverifiedImpacts()
{
    QMessageBox box(QMessageBox::Warning, tr("Can't Verify Downstream Impacts"),
        tr("The source schema couldn't be loaded, so this change can't be checked for downstream breakage."), QMessageBox::NoButton, this);
    QPushButton* cancel = box.addButton(tr("Cancel"), QMessageBox::RejectRole);
    QPushButton* proceed = box.addButton(tr("Continue Anyway"), QMessageBox::AcceptRole);
    box.setDefaultButton(cancel);
    box.exec();
    return box.clickedButton() == static_cast<QAbstractButton*>(proceed);
}

void ChangeHistoryView::playCommitAnimation(std::function<void()> done)
{
    // The portal's bump; the editor's completion checks that it still lives.
    m_canvas->playCommitAnimation(std::move(done));
}

std::shared_ptr<DataFrame> ChangeHistoryView::timelineEditFrame() const
{
    return m_bottom->timelineEditFrame();
}

void ChangeHistoryView::refreshBars()
{
    // A bar that goes with the keyboard on it (Save or Cancel of a conflict
    // or a timeline edit) hands it back to the graph.
    const QWidget* before = m_bars->currentWidget();
    QWidget* holder = QApplication::focusWidget();
    const bool barHadKeyboard = holder && before && before->isAncestorOf(holder);
    showCurrentBar();
    if (barHadKeyboard && m_bars->currentWidget() != before)
        m_canvas->setFocus(Qt::OtherFocusReason);
}

void ChangeHistoryView::showCurrentBar()
{
    const auto& pending = m_editor->pendingConflict();
    const auto& session = m_editor->timelineEdit();
    showConflictBorder(pending.has_value(), pending && pending->remainingImpacts.empty());
    if (pending) {
        std::vector<std::pair<GraphNodePtr, NodeImpact>> affected;
        if (FlowDataFramePtr flow = liveFlow())
            for (const NodeImpact& impact : pending->remainingImpacts)
                if (GraphNodePtr node = nodeForIdentifier(m_editor->graph(), *flow, impact.nodeIdentifier().frameId(), impact.nodeIdentifier().transformIndex()))
                    affected.emplace_back(node, impact);
        m_conflictBar->update(*pending, affected);
        m_bars->setCurrentWidget(m_conflictBar);
        return;
    }
    if (session) {
        m_timelineBar->update(*session, m_editor->checker().isChecking());
        m_bars->setCurrentWidget(m_timelineBar);
        return;
    }
    const auto [sources, changes] = m_editor->sourceAndChangeCounts();
    m_actionBar->setSummary(sources, changes);
    const GraphNodePtr node = m_canvas->selectedNode();
    const bool resolves = node && m_editor->frameState(*node);
    const bool isStep = resolves && node->reference && !node->reference->isSource();
    // Rollback needs a later change to take back, as a timeline edit needs
    // a place between two nodes; without a selection there is neither.
    m_actionBar->setButtonStates(!resolves || !m_editor->canRollback(*node) || node->children.empty(),
        isStep && m_bottom->canEdit());
    const FlowDataFramePtr state = resolves ? m_editor->frameState(*node) : nullptr;
    // The overlay compares a step with the state before it: a source has none.
    m_actionBar->setDiffAvailable(state && !state->transforms().empty());
    m_bars->setCurrentWidget(m_actionBar);
}

void ChangeHistoryView::showConflictBorder(bool shown, bool resolved)
{
    if (!shown) {
        if (m_conflictBorder) {
            m_conflictBorder->showDashedBorder = false;
            m_conflictBorder->hide();
        }
        return;
    }
    if (!m_conflictBorder) {
        // Around the graph, above it and clear of the divider; clicks go through.
        m_conflictBorder = new DashedBorder(paintColor(systemColors::orange), false, 2, this);
        m_conflictBorder->setObjectName(QStringLiteral("ConflictDashedBorder"));
        m_canvas->installEventFilter(this);
    }
    // Orange while problems remain, green once every one is fixed.
    m_conflictBorder->setColor(paintColor(resolved ? systemColors::green : systemColors::orange));
    m_conflictBorder->showDashedBorder = true;
    placeConflictBorder();
    m_conflictBorder->show();
    m_conflictBorder->raise();
    m_conflictBorder->update();
}

void ChangeHistoryView::placeConflictBorder()
{
    if (m_conflictBorder)
        m_conflictBorder->setGeometry(QRect(m_canvas->mapTo(this, QPoint(0, 0)), m_canvas->size()));
}

bool ChangeHistoryView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_canvas && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        placeConflictBorder();
    return QWidget::eventFilter(watched, event);
}

void ChangeHistoryView::selectAdjacentChange(int step)
{
    const GraphNodePtr selected = m_canvas->selectedNode();
    GraphNodePtr target;
    if (!selected) {
        // Nothing selected yet: the frame as it stands now, its last change.
        target = m_editor->lastNode();
    } else if (step < 0) {
        target = selected->parent.lock();
    } else if (!selected->children.empty()) {
        target = selected->children.front();
    }
    if (target)
        selectNode(target, true);
    else
        QApplication::beep();
}

void ChangeHistoryView::refreshSelection()
{
    const GraphNodePtr node = m_canvas->selectedNode();
    if (node && m_editor->graph().node(node->id()))
        selectNode(node, false);
    else if (node)
        m_bottom->clear();
}

void ChangeHistoryView::selectNode(const GraphNodePtr& node, bool scroll)
{
    if (!node)
        return;
    m_canvas->setSelectedNode(node);
    const FlowDataFramePtr live = liveFlow();
    const auto at = node->reference && live ? node->reference->resolve(*live) : std::nullopt;
    if (at && !m_editor->timelineEdit())
        m_bottom->showNode(*node, truncated(*at->frame, at->transformIndex), at->transformIndex);
    if (scroll)
        m_canvas->scrollToNode(node, true);
    refreshBars();
}

void ChangeHistoryView::showNodeMenu(const GraphNodePtr& node, const QPoint& at)
{
    selectNode(node, false);
    // Popped up, not run in a loop of its own: the page goes on while it
    // shows, and its entries carry letters for the keyboard.
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const bool isStep = node->reference && !node->reference->isSource();
    // Editing first, then what makes a new frame, then what takes steps
    // away; a source cannot be deleted, so its Delete is disabled.
    menu->addAction(tr("Edit"), this, [this] { m_bottom->beginEdit(); })->setEnabled(isStep && m_bottom->canEdit());
    menu->addAction(tr("Edit Timeline"), this, [this, node] { m_editor->beginTimelineEdit(node); })->setEnabled(!node->children.empty());
    menu->addSeparator();
    menu->addAction(tr("Create New Frame"), this, [this, node] { createFrame(node); });
    menu->addSeparator();
    menu->addAction(tr("Rollback to Here"), this, [this, node] { m_editor->rollback(node); })->setEnabled(m_editor->canRollback(*node));
    menu->addAction(tr("Delete"), this, [this, node] { m_editor->deleteNode(node); })->setEnabled(isStep);
    keepAcceleratorLetters(*menu);
    menu->popup(at);
}

void ChangeHistoryView::createFrame(const GraphNodePtr& node)
{
    Document* owner = document();
    if (!node || !owner || !owner->itemsManager())
        return;
    const QString proposed = owner->itemsManager()->uniqueName(tr("Frame from %1").arg(QString::fromStdString(node->title)).toStdString()).c_str();
    // A sheet wide enough for its title and a long name.
    auto* dialog = new QInputDialog(this);
    dialog->setObjectName(QStringLiteral("CreateNewFrameDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(tr("Create New Frame"));
    dialog->setLabelText(tr("Enter a name for the new frame:"));
    dialog->setTextValue(proposed);
    dialog->setOkButtonText(tr("Create"));
    dialog->setCancelButtonText(tr("Cancel"));
    // The dialog's layout fixes its size to what its children ask for: the
    // field asks for the room of an alert (a field of 260 leaves the
    // dialog narrower than its title).
    if (auto* field = dialog->findChild<QLineEdit*>()) {
        field->setMinimumWidth(400);
        field->setPlaceholderText(tr("Frame name"));
    }
    connect(dialog, &QInputDialog::textValueSelected, this, [this, node](const QString& name) { makeFrameFrom(node, name); });
    dialog->open();
}

void ChangeHistoryView::makeFrameFrom(const GraphNodePtr& node, const QString& name)
{
    Document* owner = document();
    if (!node || !owner || !owner->itemsManager())
        return;
    FlowDataFramePtr flow = m_editor->flowForNewFrame(node, name.toStdString());
    if (!flow)
        return;
    // A copy of the page's frame (its settings and view) that holds the
    // node's state under its own id, set off so that it hides no frame.
    auto item = DataFrame::copying(*m_frame, owner, flow->id());
    item->setFlowDataFrame(flow);
    if (!m_frame->rect().isEmpty())
        item->setRect(m_frame->rect().translated(40, 40));
    owner->itemsManager()->addItem({item}, true);
    if (DocumentTabBarManager* tabs = tabBarManager(*owner))
        tabs->openTab(DocumentTabBarItem::frame(*item), false);
    m_editor->track(ChangeHistoryEvents::frameCreatedFromNode, node.get());
}

void ChangeHistoryView::startNodeDrag(const GraphNodePtr& node)
{
    const FlowDataFramePtr state = node ? m_editor->frameState(*node) : nullptr;
    if (!state)
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(ChangeHistoryNodeDrag::mimeData(node->id(), *state).release());
    // The node itself travels with the pointer, faded.
    if (const auto image = m_canvas->dragImage(node)) {
        drag->setPixmap(image->pixmap);
        drag->setHotSpot(image->hotSpot);
    }
    drag->exec(Qt::CopyAction);
}

void ChangeHistoryView::showNotice(const QString& message) { TransientNoticeView::show(message, m_canvas); }

bool ChangeHistoryView::respondsTo(EditCommand command) const
{
    return command == EditCommand::duplicate;
}

bool ChangeHistoryView::canPerform(EditCommand command) const
{
    return respondsTo(command) && m_frame->document() && m_frame->document()->item(m_frame->id());
}

void ChangeHistoryView::perform(EditCommand command)
{
    Document* document = m_frame->document();
    if (!canPerform(command))
        return;
    // The chosen items; with none (a page's tab chooses nothing), the
    // frame the page shows.
    std::set<Uuid> ids = document->selectionManager().selectedItemIds();
    if (ids.empty())
        ids = {m_frame->id()};
    document->duplicateItems(ids, true);
}

} // namespace vorn
