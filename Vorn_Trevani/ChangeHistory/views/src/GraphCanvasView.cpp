#include "VornTrevani/ChangeHistoryViews/GraphCanvasView.h"

#include "VornTrevani/ChangeHistoryViews/ChangeHistoryNodeItem.h"
#include "VornTrevani/ChangeHistoryViews/NodeImpactPopoverView.h"

#include <VornTrevani/CanvasViews/DotGridBackground.h>

#include <QEvent>
#include <QFrame>
#include <QScreen>
#include <QVBoxLayout>
#include <QGraphicsPathItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QPainterPath>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace vorn {

namespace {

constexpr double portalNodeStride = 100; // one inserted node and its gap
constexpr double portalMargin = 20;

QPainterPath arrow(QPointF from, QPointF to)
{
    QPainterPath path(from);
    if (qFuzzyCompare(from.y(), to.y())) {
        path.lineTo(to);
    } else {
        const double middle = (from.x() + to.x()) / 2;
        path.cubicTo(QPointF(middle, from.y()), QPointF(middle, to.y()), to);
    }
    path.moveTo(to);
    path.lineTo(to + QPointF(-6, -4));
    path.moveTo(to);
    path.lineTo(to + QPointF(-6, 4));
    return path;
}

} // namespace

GraphCanvasView::GraphCanvasView(ChangeHistoryEditor& editor, QWidget* parent)
    : QGraphicsView(parent)
    , m_editor(editor)
{
    setScene(new QGraphicsScene(this));
    setRenderHint(QPainter::Antialiasing);
    setBackgroundBrush(dotGridBackground(palette()));
    setCacheMode(QGraphicsView::CacheBackground);
    setDragMode(QGraphicsView::ScrollHandDrag);
    setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    setAccessibleName(tr("Change history graph"));
    rebuild();
}

void GraphCanvasView::rebuild()
{
    closeImpactPopover();
    scene()->clear();
    m_items.clear();
    m_portalNodes.clear();
    const auto& session = m_editor.timelineEdit();
    if (session) {
        // The steps being inserted take room in the portal: lay out with it.
        const size_t shown = session->replacementSource ? 1 : session->insertedTransforms.size();
        TimelineEditLayoutInfo info;
        info.insertionNodeId = session->insertionNode ? session->insertionNode->id() : Uuid();
        info.insertedTransformCount = static_cast<int>(shown);
        for (size_t i = 0; i < shown; ++i) {
            auto node = session->replacementSource
                ? std::make_shared<GraphNode>(session->replacementSource->name(), session->replacementSource->source().flowSourceType())
                : std::make_shared<GraphNode>(session->insertedTransforms[i].title(), session->insertedTransforms[i].transformType());
            info.insertedNodeIds.insert(node->id());
            m_portalNodes.push_back(node);
        }
        info.portalWidth = std::max(180.0, static_cast<double>(shown) * portalNodeStride + 2 * portalMargin);
        m_editor.relayout(info);
    } else {
        m_editor.relayout();
    }
    const LayoutResult& layout = m_editor.layout();
    scene()->setSceneRect(QRectF(QPointF(0, 0), layout.canvasSize));
    for (const GraphNodePtr& node : m_editor.graph().nodes()) {
        auto* item = new ChangeHistoryNodeItem(node);
        item->setPos(node->position);
        item->setZValue(1);
        item->setSelectedNode(m_selected && node->reference == m_selected->reference);
        if (item->isSelectedNode())
            m_selected = node;
        scene()->addItem(item);
        m_items[node->id()] = item;
        connect(item, &ChangeHistoryNodeItem::pressed, this, [this](ChangeHistoryNodeItem* pressed) { emit nodeClicked(pressed->node()); });
        connect(item, &ChangeHistoryNodeItem::menuRequested, this,
            [this](ChangeHistoryNodeItem* pressed, const QPoint& at) { emit nodeMenuRequested(pressed->node(), at); });
        connect(item, &ChangeHistoryNodeItem::dragRequested, this,
            [this](ChangeHistoryNodeItem* pressed) { emit nodeDragRequested(pressed->node()); });
        connect(item, &ChangeHistoryNodeItem::impactPopoverRequested, this, &GraphCanvasView::showImpactPopover);
    }
    addEdges();
    addPortal();
    applyMarks();
}

void GraphCanvasView::addEdges()
{
    const LayoutResult& layout = m_editor.layout();
    QPen pen(palette().color(QPalette::Mid), 2);
    for (const GraphEdgePtr& edge : m_editor.graph().edges()) {
        const GraphNodePtr source = edge->sourceNode.lock();
        const GraphNodePtr target = edge->targetNode.lock();
        const auto shown = layout.edgeVisibility.find(edge->id());
        if (!source || !target || (shown != layout.edgeVisibility.end() && shown->second < 0.5))
            continue;
        QPen edgePen = pen;
        if (layout.dashedEdgeIds.count(edge->id()))
            edgePen.setDashPattern({3, 2});
        auto* line = scene()->addPath(arrow(source->position + QPointF(source->size.width(), nodeEdgeLineOffset),
                                          target->position + QPointF(0, nodeEdgeLineOffset)),
            edgePen);
        line->setZValue(0);
    }
}

void GraphCanvasView::addPortal()
{
    const auto& geometry = m_editor.layout().portalGeometry;
    if (!geometry || !m_editor.timelineEdit())
        return;
    const double left = geometry->sourceOutputX + 10;
    const double width = std::max(60.0, geometry->width - 20);
    QColor accent = palette().color(QPalette::Highlight);
    QColor fill = accent;
    fill.setAlphaF(0.08);
    QPen border(accent, 1.5, Qt::DashLine);
    auto* portal = scene()->addRect(QRectF(left, geometry->edgeY - 60, width, 125), border, fill);
    portal->setZValue(0.5);
    portal->setToolTip(tr("Steps inserted here"));
    QPen stub(palette().color(QPalette::Mid), 2);
    scene()->addPath(arrow(QPointF(geometry->sourceOutputX, geometry->edgeY), QPointF(left, geometry->edgeY)), stub);
    scene()->addPath(arrow(QPointF(left + width, geometry->edgeY), QPointF(geometry->targetInputX, geometry->edgeY)), stub);
    if (m_portalNodes.empty()) {
        auto* hint = scene()->addSimpleText(tr("Add steps below"));
        hint->setBrush(palette().color(QPalette::PlaceholderText));
        hint->setPos(left + (width - hint->boundingRect().width()) / 2, geometry->edgeY - 8);
        return;
    }
    double x = left + portalMargin - 10;
    for (const GraphNodePtr& node : m_portalNodes) {
        auto* item = new ChangeHistoryNodeItem(node);
        NodeMark inert;
        inert.interactive = false;
        item->setMark(inert);
        item->setPos(x, geometry->edgeY - nodeEdgeLineOffset);
        item->setZValue(1);
        scene()->addItem(item);
        x += portalNodeStride;
    }
}

void GraphCanvasView::applyMarks()
{
    bool popoverStands = false;
    for (const auto& [id, mark] : m_editor.nodeMarks()) {
        if (ChangeHistoryNodeItem* item = itemFor(id)) {
            item->setOpacity(1);
            item->setMark(mark);
            if (m_popoverNode && item->node()->reference == m_popoverNode && !mark.closesPopover
                && mark.impactState == NodeImpactState::impacted)
                popoverStands = true;
        }
    }
    // Back to normal, or the node's problem mended: its popover goes.
    if (!popoverStands)
        closeImpactPopover();
}

void GraphCanvasView::showImpactPopover(ChangeHistoryNodeItem* item)
{
    closeImpactPopover();
    if (!item || !item->mark().impact)
        return;
    const NodeImpact impact = *item->mark().impact;
    const bool fixable = item->mark().offersFix && impact.errorCategory() == ImpactErrorCategory::missingColumn;
    auto* frame = new QFrame(this, Qt::Popup);
    frame->setObjectName(QStringLiteral("NodeImpactPopoverWindow"));
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* content = new NodeImpactPopoverView(impact, fixable, frame);
    layout->addWidget(content);
    connect(content, &NodeImpactPopoverView::fixRequested, this, [this, impact] {
        closeImpactPopover();
        emit fixImpactRequested(impact);
    });
    frame->adjustSize();
    // Above the icon box, or below it where the screen has no room above.
    const QRectF boxInScene = item->mapRectToScene(ChangeHistoryNodeItem::iconBox());
    const QRect boxInView = mapFromScene(boxInScene).boundingRect();
    const QPoint top = viewport()->mapToGlobal(QPoint(boxInView.center().x(), boxInView.top()));
    QPoint at(top.x() - frame->width() / 2, top.y() - frame->height() - 6);
    if (const QScreen* shown = screen(); shown && at.y() < shown->availableGeometry().top())
        at.setY(viewport()->mapToGlobal(boxInView.bottomLeft()).y() + 6);
    frame->move(at);
    m_popover = frame;
    m_popoverNode = item->node()->reference;
    frame->show();
}

void GraphCanvasView::closeImpactPopover()
{
    m_popoverNode.reset();
    if (QWidget* open = m_popover.data()) {
        m_popover.clear();
        open->close();
    }
}

NodeImpactPopoverView* GraphCanvasView::impactPopover() const
{
    return m_popover ? m_popover->findChild<NodeImpactPopoverView*>() : nullptr;
}

ChangeHistoryNodeItem* GraphCanvasView::itemFor(const Uuid& nodeId) const
{
    const auto found = m_items.find(nodeId);
    return found == m_items.end() ? nullptr : found->second;
}

void GraphCanvasView::setSelectedNode(const GraphNodePtr& node)
{
    if (m_selected)
        if (ChangeHistoryNodeItem* item = itemFor(m_selected->id()))
            item->setSelectedNode(false);
    m_selected = node;
    if (node)
        if (ChangeHistoryNodeItem* item = itemFor(node->id()))
            item->setSelectedNode(true);
}

void GraphCanvasView::scrollToNode(const GraphNodePtr& node)
{
    if (node)
        centerOn(node->position + QPointF(node->size.width() / 2, node->size.height() / 2));
}

void GraphCanvasView::centreGraph()
{
    QRectF bounds;
    for (const auto& [id, item] : m_items)
        bounds = bounds.united(item->sceneBoundingRect());
    if (bounds.isEmpty())
        return;
    const QRectF visible = mapToScene(viewport()->rect()).boundingRect();
    // A graph wider than the view starts at its sources.
    if (bounds.width() + 40 > visible.width())
        centerOn(QPointF(bounds.left() - 20 + visible.width() / 2, bounds.center().y()));
    else
        centerOn(bounds.center());
}

void GraphCanvasView::wheelEvent(QWheelEvent* event)
{
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
        // Alt turns a vertical wheel into a horizontal one on some systems.
        const int delta = event->angleDelta().y() != 0 ? event->angleDelta().y() : event->angleDelta().x();
        const double factor = delta > 0 ? 1.15 : 1 / 1.15;
        const double scale = transform().m11() * factor;
        if (scale > 0.2 && scale < 3)
            this->scale(factor, factor);
        event->accept();
        return;
    }
    QGraphicsView::wheelEvent(event);
}

void GraphCanvasView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange)
        setBackgroundBrush(dotGridBackground(palette()));
    if (event->type() == QEvent::ActivationChange)
        viewport()->update(); // the selection's blue or grey
    QGraphicsView::changeEvent(event);
}

} // namespace vorn
