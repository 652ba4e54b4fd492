#include "VornTrevani/ChangeHistoryViews/GraphCanvasView.h"

#include "VornTrevani/ControlsViews/KeyboardHelp.h"

#include "VornTrevani/ChangeHistoryViews/ChangeHistoryNodeItem.h"
#include "VornTrevani/ChangeHistoryViews/NodeImpactPopoverView.h"
#include "VornTrevani/ChangeHistoryViews/PoofEffect.h"
#include "VornTrevani/ChangeHistoryViews/TimelineEditPortalView.h"

#include "PopupFrame.h"

#include <VornTrevani/Canvas/CanvasZoomController.h>
#include <VornTrevani/CanvasViews/DotGridBackground.h>
#include <VornTrevani/CanvasViews/ZoomControls.h>

#include <QEvent>
#include <QKeyEvent>
#include <QFrame>
#include <QScreen>
#include <QVBoxLayout>
#include <QGraphicsPathItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QPainterPath>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

constexpr double portalMargin = TimelineEditPortalView::contentMargin;

// The inserted steps stand in a row inside the portal, half the graph's
// horizontal spacing apart (so their captions never meet).
double portalNodeSpacing(const GraphLayoutConfiguration& configuration) { return configuration.horizontalSpacing / 2; }

// The open portal's width: its row of steps and a margin each side, at
// least its least width.
double portalWidthFor(size_t steps, double nodeWidth, const GraphLayoutConfiguration& configuration)
{
    const double row = steps == 0 ? 0 : static_cast<double>(steps) * nodeWidth + static_cast<double>(steps - 1) * portalNodeSpacing(configuration);
    return std::max(TimelineEditPortalView::minimumWidth, row + 2 * portalMargin);
}

// The graph's ground: round dots of 1.5-point radius every 20 points, in
// the secondary text colour at 40 %, on the window's colour.
QBrush graphGround(const QPalette& palette)
{
    DotGridTile tile;
    tile.spacing = 20;
    tile.dotSize = 3;
    tile.round = true;
    tile.ground = palette.color(QPalette::Window);
    tile.dot = palette.color(QPalette::PlaceholderText);
    tile.dot.setAlphaF(tile.dot.alphaF() * 0.4);
    return dotGridBackground(tile);
}

QPainterPath arrow(QPointF from, QPointF to)
{
    // Square steps, turning at half the run: the graph reads as columns.
    QPainterPath path(from);
    const double middle = (from.x() + to.x()) / 2;
    path.lineTo(middle, from.y());
    path.lineTo(middle, to.y());
    path.lineTo(to);
    path.moveTo(to);
    path.lineTo(to + QPointF(-6, -4));
    path.moveTo(to);
    path.lineTo(to + QPointF(-6, 4));
    return path;
}

// Every arrow of the graph: grey, 2 wide, rounded at its ends and turns.
QPen edgePen(const QPalette& palette) { return QPen(palette.color(QPalette::Mid), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

} // namespace

GraphCanvasView::GraphCanvasView(ChangeHistoryEditor& editor, QWidget* parent)
    : QGraphicsView(parent)
    , m_editor(editor)
{
    setScene(new QGraphicsScene(this));
    setRenderHint(QPainter::Antialiasing);
    setBackgroundBrush(graphGround(palette()));
    setCacheMode(QGraphicsView::CacheBackground);
    // Panning is the view's own: the closed hand shows only while the ground
    // is dragged, the arrow otherwise.
    setDragMode(QGraphicsView::NoDrag);
    viewport()->setMouseTracking(true);
    m_edgeHoverTimer = new QTimer(this);
    m_edgeHoverTimer->setSingleShot(true);
    m_edgeHoverTimer->setInterval(edgeHoverDelayMs);
    setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    enableSceneAccessibility(*this, QAccessible::List, tr("Change history graph"));
    setAccessibleDescription(tr("The arrow keys move between the nodes; the Menu key opens the selected node's menu."));
    m_zoom = new CanvasZoomController(this);
    m_zoomControls = new ZoomControls(*m_zoom, this);
    connect(m_zoomControls, &ZoomControls::fitRequested, this, &GraphCanvasView::fitGraph);
    connect(m_zoom, &CanvasZoomController::zoomLevelChanged, this, [this] {
        const double scale = m_zoom->zoomLevel() / 100.0;
        setTransform(QTransform::fromScale(scale, scale));
        placeEdgeHoverButton();
    });
    rebuild();
}

GraphCanvasView::~GraphCanvasView()
{
    // Held completions run once, also when the canvas goes mid-animation.
    stopStage();
    if (m_relayoutAnimation)
        m_relayoutAnimation->stop();
    deletePortalItems();
    flushCompletions();
    flushRelayoutCompletions();
}

void GraphCanvasView::rebuild()
{
    closeImpactPopover();
    // The edges it stood on are gone.
    hideEdgeHoverButton();
    // What stands on screen now: steps added while the portal is open move
    // the graph from here, and a re-layout under way goes on from here.
    std::unordered_map<Uuid, QPointF> standing;
    for (const auto& [id, item] : m_items)
        standing.emplace(id, item->pos());
    std::vector<std::string> shownBefore;
    for (const GraphNodePtr& node : m_portalNodes)
        shownBefore.push_back(node->title);
    const int relayoutLeftMs = isRelayouting()
        ? std::max(1, m_relayoutAnimation->duration() - m_relayoutAnimation->currentTime())
        : 0;
    // The portal lives across the rebuilds of one edit.
    if (m_portal) {
        m_portal->removeAllHostedNodes();
        scene()->removeItem(m_portal);
    }
    scene()->clear();
    m_items.clear();
    m_edges.clear();
    m_leftStub = nullptr;
    m_rightStub = nullptr;
    m_portalNodes.clear();
    const auto& session = m_editor.timelineEdit();
    prepareTimelineEditLayout(session);
    addNodeItems();
    addEdges();
    if (m_portal) {
        scene()->addItem(m_portal);
        ensureStubs();
    }
    std::vector<std::string> shownNow;
    for (const GraphNodePtr& node : m_portalNodes)
        shownNow.push_back(node->title);
    const bool portalOpen = session && m_portal && m_phase == PortalPhase::open;
    const int relayoutMs = !portalOpen ? 0 : shownNow != shownBefore ? relayoutDurationMs : relayoutLeftMs;
    if (relayoutMs > 0) {
        m_carriedPositions = std::move(standing);
        // The re-layout's last step places the items, the panel and its
        // stubs at the new layout: nothing is left to lay out after it.
        animateTimelineEditLayout(relayoutMs);
    } else {
        applyLayout(false);
    }
    refreshPortal();
    applyMarks();

    const bool opening = m_phase == PortalPhase::widening || m_phase == PortalPhase::growingHeight
        || m_phase == PortalPhase::growingWidth || m_phase == PortalPhase::open;
    if (session && !opening)
        startTimelineEditPortal();
    else if (!session && opening)
        closeTimelineEditPortal(closeDurationMs);
    keepGraphInView();
}

void GraphCanvasView::prepareTimelineEditLayout(const std::optional<TimelineEditSession>& session)
{
    if (session) {
        // The steps being inserted take room in the portal: lay out with it.
        const size_t shown = session->replacementSource ? 1 : session->insertedTransforms.size();
        TimelineEditLayoutInfo info;
        info.insertionNodeId = session->insertionNode ? session->insertionNode->id() : Uuid();
        info.insertedTransformCount = static_cast<int>(shown);
        for (size_t i = 0; i < shown; ++i) {
            auto node = session->replacementSource
                ? std::make_shared<GraphNode>(session->replacementSource->name(), session->replacementSource->source().flowSourceType())
                : std::make_shared<GraphNode>(session->insertedTransforms[i].displayTitle(), session->insertedTransforms[i].transformType());
            info.insertedNodeIds.insert(node->id());
            m_portalNodes.push_back(node);
        }
        info.portalWidth = portalWidthFor(shown, m_portalNodes.empty() ? 80 : m_portalNodes.front()->size.width(), m_editor.layoutConfiguration());
        info.canvasHeight = height();
        m_timelineInfo = info;
    } else if (m_phase == PortalPhase::closed) {
        m_timelineInfo.reset();
    }
}

void GraphCanvasView::addNodeItems()
{
    for (const GraphNodePtr& node : m_editor.graph().nodes()) {
        auto* item = new ChangeHistoryNodeItem(node);
        item->setZValue(1);
        item->setSelectedNode(m_selected && node->reference == m_selected->reference);
        if (item->isSelectedNode())
            m_selected = node;
        scene()->addItem(item);
        m_items[node->id()] = item;
        connect(item, &ChangeHistoryNodeItem::clicked, this, [this](ChangeHistoryNodeItem* clicked) {
            const GraphNodePtr node = clicked->node();
            emit nodeClicked(node);
            scrollToNode(node, true);
        });
        connect(item, &ChangeHistoryNodeItem::menuRequested, this,
            [this](ChangeHistoryNodeItem* pressed, const QPoint& at) { emit nodeMenuRequested(pressed->node(), at); });
        connect(item, &ChangeHistoryNodeItem::dragRequested, this,
            [this](ChangeHistoryNodeItem* pressed) { emit nodeDragRequested(pressed->node()); });
        connect(item, &ChangeHistoryNodeItem::impactPopoverRequested, this, &GraphCanvasView::showImpactPopover);
    }
}

void GraphCanvasView::keepGraphInView()
{
    // A change that took away every node in view (a rollback, a deletion)
    // leaves the graph where the person can see it.
    const QRectF visible = mapToScene(viewport()->rect()).boundingRect();
    const bool anyShown = std::any_of(m_items.begin(), m_items.end(),
        [&](const auto& entry) { return visible.intersects(entry.second->sceneBoundingRect()); });
    if (!m_items.empty() && !anyShown && viewport()->width() > 1)
        frameGraph();
    // A graph that changed length (a step deleted or added) stays framed: the
    // view does not go past its new ends. A puff marks where its node went on
    // screen, so the re-framing does not carry it along.
    else if (!m_items.empty() && viewport()->width() > 1 && !isScrollAnimating()) {
        const QPoint before(horizontalScrollBar()->value(), verticalScrollBar()->value());
        centerOn(clampedCentre(mapToScene(viewport()->rect().center())));
        const QPoint moved = QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value()) - before;
        if (!moved.isNull())
            for (PoofEffect* puff : viewport()->findChildren<PoofEffect*>(Qt::FindDirectChildrenOnly))
                puff->move(puff->pos() + moved);
    }
}

void GraphCanvasView::applyLayout(bool animated)
{
    runAnimatedLayout(animated ? relayoutDurationMs : 0);
}

void GraphCanvasView::animateTimelineEditLayout(int durationMs, std::function<void()> completion)
{
    if (!m_portal || !m_timelineInfo) {
        m_carriedPositions.clear();
        return;
    }
    if (completion)
        m_relayoutCompletions.push_back(std::move(completion));
    runAnimatedLayout(durationMs);
}

bool GraphCanvasView::isRelayouting() const
{
    return m_relayoutAnimation && m_relayoutAnimation->state() != QAbstractAnimation::Stopped;
}

void GraphCanvasView::flushRelayoutCompletions()
{
    for (auto& completion : std::exchange(m_relayoutCompletions, {}))
        if (completion)
            completion();
}

// Without a duration the items go to the layout at once, and a re-layout
// under way ends there.
void GraphCanvasView::runAnimatedLayout(int durationMs)
{
    const bool animated = durationMs > 0;
    m_relayoutFrom.clear();
    if (m_relayoutAnimation)
        m_relayoutAnimation->stop();
    if (animated) {
        // Items made by a rebuild start where their nodes stood before it
        // (new nodes stand at their place at once).
        if (!m_carriedPositions.empty())
            m_relayoutFrom = m_carriedPositions;
        else
            for (const auto& [id, item] : m_items)
                m_relayoutFrom[id] = item->pos();
        m_relayoutPortalWidthFrom = m_portal ? std::optional(m_portal->panelSize().width()) : std::nullopt;
    } else {
        m_relayoutPortalWidthFrom.reset();
    }
    m_carriedPositions.clear();
    // Where every node stands without the gap, then with it.
    m_editor.relayout();
    m_closedPositions = m_editor.layout().nodePositions;
    if (m_timelineInfo) {
        m_editor.relayout(m_timelineInfo);
        m_openPositions = m_editor.layout().nodePositions;
    } else {
        m_openPositions = m_closedPositions;
    }
    const LayoutResult& layout = m_editor.layout();
    scene()->setSceneRect(QRectF(QPointF(0, 0), layout.canvasSize));
    for (EdgeItem& edge : m_edges) {
        QPen pen = edge.item->pen();
        pen.setStyle(Qt::SolidLine);
        if (layout.dashedEdgeIds.count(edge.id))
            pen.setDashPattern({3, 2});
        edge.item->setPen(pen);
        const auto shown = layout.edgeVisibility.find(edge.id);
        edge.shownWithPortal = shown == layout.edgeVisibility.end() || shown->second >= 0.5;
    }
    m_relayoutProgress = animated ? 0 : 1;
    placeItems();
    if (!animated) {
        flushRelayoutCompletions();
        return;
    }
    auto* animation = new QVariantAnimation(this);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setDuration(durationMs);
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_relayoutProgress = value.toDouble();
        placeItems();
    });
    connect(animation, &QVariantAnimation::finished, this, [this] {
        m_relayoutProgress = 1;
        m_relayoutFrom.clear();
        m_relayoutPortalWidthFrom.reset();
        placeItems();
        flushRelayoutCompletions();
    });
    m_relayoutAnimation = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void GraphCanvasView::addEdges()
{
    const QPen pen = edgePen(palette());
    for (const GraphEdgePtr& edge : m_editor.graph().edges()) {
        const GraphNodePtr source = edge->sourceNode.lock();
        const GraphNodePtr target = edge->targetNode.lock();
        if (!source || !target)
            continue;
        auto* line = scene()->addPath(QPainterPath(), pen);
        line->setZValue(0);
        m_edges.push_back({line, edge->id(), source->id(), target->id(), true});
    }
}

void GraphCanvasView::placeItems()
{
    for (const auto& [id, item] : m_items) {
        const auto closed = m_closedPositions.find(id);
        const auto open = m_openPositions.find(id);
        QPointF at = item->node()->position;
        if (closed != m_closedPositions.end() && open != m_openPositions.end())
            at = closed->second + (open->second - closed->second) * m_gap;
        if (const auto from = m_relayoutFrom.find(id); from != m_relayoutFrom.end() && m_relayoutProgress < 1)
            at = from->second + (at - from->second) * m_relayoutProgress;
        item->setPos(at);
    }
    if (m_portal) {
        if (const QRectF target = portalTargetRect(); !target.isEmpty())
            m_portalRect = target;
        m_portal->setPos(m_portalRect.center());
        m_portal->setPanelSize(QSizeF(1 + (m_portalRect.width() - 1) * m_portalWidth, m_portalRect.height() * m_portalHeight));
    }
    updateEdgePaths();
}

void GraphCanvasView::updateEdgePaths()
{
    // Until the panel shows, the edges stand as without the portal.
    const bool portalShown = m_portal && m_portalHeight > 0;
    for (const EdgeItem& edge : m_edges) {
        ChangeHistoryNodeItem* source = itemFor(edge.source);
        ChangeHistoryNodeItem* target = itemFor(edge.target);
        const bool shown = source && target && (!portalShown || edge.shownWithPortal);
        edge.item->setVisible(shown);
        if (shown)
            edge.item->setPath(arrow(source->pos() + QPointF(source->node()->size.width(), nodeEdgeLineOffset),
                target->pos() + QPointF(0, nodeEdgeLineOffset)));
    }
    if (!m_leftStub || !m_rightStub)
        return;
    ChangeHistoryNodeItem* insertion = m_timelineInfo ? itemFor(m_timelineInfo->insertionNodeId) : nullptr;
    m_leftStub->setVisible(portalShown && insertion);
    m_rightStub->setVisible(portalShown && insertion);
    if (!portalShown || !insertion)
        return;
    const double edgeY = insertion->pos().y() + nodeEdgeLineOffset;
    const double left = m_portal->pos().x() - m_portal->panelSize().width() / 2;
    const double right = m_portal->pos().x() + m_portal->panelSize().width() / 2;
    double targetInputX = right + m_editor.layoutConfiguration().horizontalSpacing;
    const GraphNode& node = *insertion->node();
    if (!node.children.empty())
        if (ChangeHistoryNodeItem* next = itemFor(node.children.front()->id()))
            targetInputX = next->pos().x();
    m_leftStub->setPath(arrow(QPointF(insertion->pos().x() + node.size.width(), edgeY), QPointF(left, edgeY)));
    m_rightStub->setPath(arrow(QPointF(right, edgeY), QPointF(targetInputX, edgeY)));
}

void GraphCanvasView::ensureStubs()
{
    if (m_leftStub)
        return;
    // The arrows into and out of the portal are the portal's own: thinner
    // than the graph's edges.
    QPen stub = edgePen(palette());
    stub.setWidthF(1.5);
    m_leftStub = scene()->addPath(QPainterPath(), stub);
    m_rightStub = scene()->addPath(QPainterPath(), stub);
}

void GraphCanvasView::refreshPortal()
{
    if (!m_portal)
        return;
    m_portal->removeAllHostedNodes();
    const QRectF target = portalTargetRect();
    if (target.isEmpty() || m_portalNodes.empty())
        return;
    // The inserted steps sit centred in the panel, a stride apart.
    const QPointF centre = target.center();
    const double nodeWidth = m_portalNodes.front()->size.width();
    const double stride = nodeWidth + portalNodeSpacing(m_editor.layoutConfiguration());
    double x = centre.x() - (static_cast<double>(m_portalNodes.size() - 1) * stride + nodeWidth) / 2;
    for (const GraphNodePtr& node : m_portalNodes) {
        auto* item = new ChangeHistoryNodeItem(node);
        NodeMark inert;
        inert.interactive = false;
        item->setMark(inert);
        m_portal->hostNodeItem(item, QPointF(x, target.top() + 60 - nodeEdgeLineOffset) - centre);
        x += stride;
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
    QFrame* frame = makePopupFrame(this, QStringLiteral("NodeImpactPopoverWindow"));
    auto* content = new NodeImpactPopoverView(impact, fixable, frame);
    frame->layout()->addWidget(content);
    connect(content, &NodeImpactPopoverView::fixRequested, this, [this, impact] {
        closeImpactPopover();
        emit fixImpactRequested(impact);
    });
    frame->adjustSize();
    m_popover = frame;
    m_popoverNode = item->node()->reference;
    m_popoverItem = item->node()->id();
    placeImpactPopover();
    frame->show();
}

void GraphCanvasView::placeImpactPopover()
{
    QWidget* frame = m_popover.data();
    ChangeHistoryNodeItem* item = frame ? itemFor(m_popoverItem) : nullptr;
    if (!item)
        return;
    // Above the icon box, or below it where the screen has no room above;
    // it follows the node as the view scrolls.
    const QRectF boxInScene = item->mapRectToScene(ChangeHistoryNodeItem::iconBox());
    const QRect boxInView = mapFromScene(boxInScene).boundingRect();
    const QPoint top = viewport()->mapToGlobal(QPoint(boxInView.center().x(), boxInView.top()));
    QPoint at(top.x() - frame->width() / 2, top.y() - frame->height() - 6);
    if (const QScreen* shown = screen(); shown && at.y() < shown->availableGeometry().top())
        at.setY(viewport()->mapToGlobal(boxInView.bottomLeft()).y() + 6);
    frame->move(at);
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

void GraphCanvasView::scrollToNode(const GraphNodePtr& node, bool animated)
{
    if (!node)
        return;
    // Where its item stands (a re-layout may be moving it), else its place.
    const ChangeHistoryNodeItem* item = itemFor(node->id());
    const QPointF topLeft = item ? item->pos() : node->position;
    scrollToCenter(topLeft + QPointF(node->size.width() / 2, node->size.height() / 2), animated);
}

void GraphCanvasView::poof(const std::vector<Uuid>& nodeIds)
{
    for (const Uuid& id : nodeIds)
        if (const ChangeHistoryNodeItem* item = itemFor(id)) {
            // In the middle of the node (its 80 × 90), over the viewport:
            // the puff outlives the rebuild that takes the node away.
            const QPointF centre = item->pos() + QPointF(item->node()->size.width() / 2, item->node()->size.height() / 2);
            PoofEffect::show(viewport(), mapFromScene(centre));
        }
}

std::optional<GraphCanvasView::DragImage> GraphCanvasView::dragImage(const GraphNodePtr& node) const
{
    ChangeHistoryNodeItem* item = node ? itemFor(node->id()) : nullptr;
    if (!item)
        return std::nullopt;
    // At the size it shows on screen.
    const double scale = transform().m11();
    const QRectF bounds = item->boundingRect();
    const qreal dpr = devicePixelRatioF();
    const QSize pixels = (bounds.size() * scale * dpr).toSize();
    // Drawn whole first, then faded as one: the node's overlapping shapes
    // faded one by one would show through each other.
    QPixmap whole(pixels);
    whole.setDevicePixelRatio(dpr);
    whole.fill(Qt::transparent);
    {
        QPainter painter(&whole);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(scale, scale);
        painter.translate(-bounds.topLeft());
        QStyleOptionGraphicsItem option;
        option.exposedRect = bounds;
        item->paint(&painter, &option, viewport());
    }
    QPixmap pixmap(pixels);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        painter.setOpacity(0.7);
        painter.drawPixmap(0, 0, whole);
    }
    // Held where the pointer took it.
    const QPointF pointer = item->mapFromScene(mapToScene(viewport()->mapFromGlobal(QCursor::pos())));
    const QPointF hold = bounds.contains(pointer) ? pointer : bounds.center();
    return DragImage {pixmap, ((hold - bounds.topLeft()) * scale).toPoint()};
}

void GraphCanvasView::scrollToCenter(const QPointF& wanted, bool animated)
{
    if (m_scroll)
        m_scroll->stop();
    const QPointF scenePoint = clampedCentre(wanted);
    if (!animated)
        return centerOn(scenePoint);
    auto* animation = new QVariantAnimation(this);
    animation->setStartValue(mapToScene(viewport()->rect().center()));
    animation->setEndValue(scenePoint);
    animation->setDuration(relayoutDurationMs);
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) { centerOn(value.toPointF()); });
    m_scroll = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

bool GraphCanvasView::isScrollAnimating() const
{
    return m_scroll && m_scroll->state() == QAbstractAnimation::Running;
}

void GraphCanvasView::keepInView(const GraphNodePtr& node)
{
    if (ChangeHistoryNodeItem* item = node ? itemFor(node->id()) : nullptr)
        ensureVisible(item->sceneBoundingRect(), 40, 40);
}

QRectF GraphCanvasView::graphBounds() const
{
    QRectF bounds;
    for (const auto& [id, item] : m_items)
        bounds = bounds.united(item->sceneBoundingRect());
    if (m_portal && !bounds.isEmpty())
        bounds = bounds.united(m_portal->sceneBoundingRect());
    return bounds;
}

QPointF GraphCanvasView::clampedCentre(const QPointF& wanted) const
{
    const QRectF bounds = graphBounds().adjusted(-graphMargin, -graphMargin, graphMargin, graphMargin);
    const double scale = transform().m11();
    if (bounds.isEmpty() || viewport()->width() <= 1 || scale <= 0)
        return wanted;
    const QSizeF visible(viewport()->width() / scale, viewport()->height() / scale);
    // Along each axis: the graph's middle when it fits, else as near the
    // wanted point as its ends allow.
    const auto along = [](double point, double low, double high, double shown) {
        if (high - low <= shown)
            return (low + high) / 2;
        return std::clamp(point, low + shown / 2, high - shown / 2);
    };
    return {along(wanted.x(), bounds.left(), bounds.right(), visible.width()),
        along(wanted.y(), bounds.top(), bounds.bottom(), visible.height())};
}

int GraphCanvasView::readableZoomLevel() const
{
    const QFont font = ChangeHistoryNodeItem::titleFont();
    const double pixels = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * logicalDpiY() / 72.0;
    if (pixels <= 0)
        return 100;
    return std::min(100, static_cast<int>(std::ceil(100 * minimumTitlePixels / pixels)));
}

void GraphCanvasView::fitGraph()
{
    const QRectF bounds = graphBounds();
    if (bounds.isEmpty() || viewport()->width() <= 1)
        return;
    const double fits = std::min(viewport()->width() / (bounds.width() + 2 * graphMargin),
        viewport()->height() / (bounds.height() + 2 * graphMargin));
    // A chain too long to fit readably is shown readably and scrolled.
    m_zoom->setZoomLevel(std::max(readableZoomLevel(), static_cast<int>(std::floor(std::min(1.0, fits) * 100))));
    frameGraph();
}

GraphNodePtr GraphCanvasView::neighbour(const GraphNodePtr& from, Qt::Key arrow) const
{
    const ChangeHistoryNodeItem* origin = from ? itemFor(from->id()) : nullptr;
    if (!origin)
        return nullptr;
    const QPointF centre = origin->sceneBoundingRect().center();
    const double columnWidth = origin->sceneBoundingRect().width();
    // Along the edges first: a node's outputs to the right, its inputs to
    // the left; within a column up and down. The nearest in that
    // direction, the one most in line first.
    std::vector<GraphNodePtr> candidates;
    for (const GraphNodePtr& node : m_editor.graph().nodes()) {
        if (node == from || !itemFor(node->id()))
            continue;
        const bool output = std::find(from->children.begin(), from->children.end(), node) != from->children.end();
        const bool input = std::find(node->children.begin(), node->children.end(), from) != node->children.end();
        const QPointF at = itemFor(node->id())->sceneBoundingRect().center();
        const bool sameColumn = std::abs(at.x() - centre.x()) < columnWidth / 2;
        if ((arrow == Qt::Key_Right && output) || (arrow == Qt::Key_Left && input)
            || (arrow == Qt::Key_Up && sameColumn && at.y() < centre.y())
            || (arrow == Qt::Key_Down && sameColumn && at.y() > centre.y()))
            candidates.push_back(node);
    }
    if (candidates.empty() && (arrow == Qt::Key_Left || arrow == Qt::Key_Right)) {
        // Nothing connected that way (a lone node): the nearest node on that side.
        for (const GraphNodePtr& node : m_editor.graph().nodes())
            if (node != from && itemFor(node->id())) {
                const double dx = itemFor(node->id())->sceneBoundingRect().center().x() - centre.x();
                if ((arrow == Qt::Key_Right && dx > columnWidth / 2) || (arrow == Qt::Key_Left && dx < -columnWidth / 2))
                    candidates.push_back(node);
            }
    }
    const auto distance = [&](const GraphNodePtr& node) {
        const QPointF at = itemFor(node->id())->sceneBoundingRect().center();
        const bool across = arrow == Qt::Key_Left || arrow == Qt::Key_Right;
        const double along = across ? std::abs(at.x() - centre.x()) : std::abs(at.y() - centre.y());
        const double aside = across ? std::abs(at.y() - centre.y()) : std::abs(at.x() - centre.x());
        return std::pair(aside, along);
    };
    const auto nearest = std::min_element(candidates.begin(), candidates.end(),
        [&](const GraphNodePtr& a, const GraphNodePtr& b) { return distance(a) < distance(b); });
    return nearest == candidates.end() ? nullptr : *nearest;
}

void GraphCanvasView::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    const bool arrow = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
    if (arrow && modifiers == Qt::NoModifier) {
        // The first press with nothing selected takes the first node.
        const GraphNodePtr next = m_selected ? neighbour(m_selected, Qt::Key(key))
            : (m_editor.graph().nodes().empty() ? nullptr : m_editor.graph().nodes().front());
        if (next) {
            emit nodeClicked(next);
            keepInView(next);
        }
        event->accept();
        return;
    }
    if (m_selected && ((key == Qt::Key_Menu && modifiers == Qt::NoModifier) || (key == Qt::Key_F10 && modifiers == Qt::ShiftModifier))) {
        if (ChangeHistoryNodeItem* item = itemFor(m_selected->id())) {
            keepInView(m_selected);
            const QPoint under = mapFromScene(item->sceneBoundingRect().bottomLeft());
            emit nodeMenuRequested(m_selected, viewport()->mapToGlobal(under));
        }
        event->accept();
        return;
    }
    // Ctrl and +, =, or -; + needs Shift on many keyboards.
    const bool zoomKey = key == Qt::Key_Plus ? (modifiers & ~Qt::ShiftModifier) == Qt::ControlModifier
                                             : modifiers == Qt::ControlModifier && (key == Qt::Key_Equal || key == Qt::Key_Minus);
    if (zoomKey) {
        key == Qt::Key_Minus ? m_zoom->zoomOut() : m_zoom->zoomIn();
        event->accept();
        return;
    }
    QGraphicsView::keyPressEvent(event);
}

void GraphCanvasView::paintEvent(QPaintEvent* event)
{
    QGraphicsView::paintEvent(event);
    if (hasFocus())
        paintFocusRing(*viewport(), *this);
}

void GraphCanvasView::focusInEvent(QFocusEvent* event)
{
    QGraphicsView::focusInEvent(event);
    viewport()->update();
}

void GraphCanvasView::focusOutEvent(QFocusEvent* event)
{
    QGraphicsView::focusOutEvent(event);
    viewport()->update();
}

void GraphCanvasView::resizeEvent(QResizeEvent* event)
{
    QGraphicsView::resizeEvent(event);
    placeZoomControls();
}

void GraphCanvasView::placeZoomControls()
{
    if (!m_zoomControls)
        return;
    m_zoomControls->adjustSize();
    // In the bottom-left corner of what shows, as on the canvas.
    const QRect shown = viewport()->geometry();
    m_zoomControls->move(shown.left() + 8, shown.bottom() - m_zoomControls->height() - 8);
    m_zoomControls->raise();
}

void GraphCanvasView::frameGraph()
{
    const QRectF bounds = graphBounds();
    if (bounds.isEmpty())
        return;
    if (m_scroll)
        m_scroll->stop();
    // The selected node, else the sources (the left end: clamping takes the
    // view's middle as far right as it must).
    const ChangeHistoryNodeItem* selected = m_selected ? itemFor(m_selected->id()) : nullptr;
    const QPointF wanted = selected ? selected->sceneBoundingRect().center() : QPointF(bounds.left(), bounds.center().y());
    centerOn(clampedCentre(wanted));
}

void GraphCanvasView::wheelEvent(QWheelEvent* event)
{
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
        // Alt turns a vertical wheel into a horizontal one on some systems.
        const int delta = event->angleDelta().y() != 0 ? event->angleDelta().y() : event->angleDelta().x();
        const double factor = delta > 0 ? 1.15 : 1 / 1.15;
        // The controls' level follows (25 to 400 percent).
        m_zoom->setZoomLevel(static_cast<int>(std::lround(m_zoom->zoomLevel() * factor)));
        event->accept();
        return;
    }
    QGraphicsView::wheelEvent(event);
}

void GraphCanvasView::mousePressEvent(QMouseEvent* event)
{
    // The items take their presses (a node, the portal's contents);
    // a press on the ground starts panning.
    QGraphicsView::mousePressEvent(event);
    if (event->isAccepted() || event->button() != Qt::LeftButton)
        return;
    if (m_scroll)
        m_scroll->stop();
    hideEdgeHoverButton();
    m_panning = true;
    m_panStart = event->position().toPoint();
    m_panStartScroll = QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
    viewport()->setCursor(Qt::ClosedHandCursor);
    event->accept();
}

void GraphCanvasView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_panning) {
        // The content follows the pointer on both axes.
        const QPoint moved = event->position().toPoint() - m_panStart;
        horizontalScrollBar()->setValue(m_panStartScroll.x() - moved.x());
        verticalScrollBar()->setValue(m_panStartScroll.y() - moved.y());
        event->accept();
        return;
    }
    QGraphicsView::mouseMoveEvent(event);
    if (event->buttons() == Qt::NoButton)
        hoverEdges(mapToScene(event->position().toPoint()));
}

void GraphCanvasView::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_panning && event->button() == Qt::LeftButton) {
        // A pan that ends over a node selects nothing.
        m_panning = false;
        viewport()->unsetCursor();
        event->accept();
        return;
    }
    QGraphicsView::mouseReleaseEvent(event);
}

void GraphCanvasView::leaveEvent(QEvent* event)
{
    hideEdgeHoverButton();
    QGraphicsView::leaveEvent(event);
}

void GraphCanvasView::scrollContentsBy(int dx, int dy)
{
    QGraphicsView::scrollContentsBy(dx, dy);
    // The "+" stays on its edge as the content moves, and a node's
    // popover with its node.
    placeEdgeHoverButton();
    placeImpactPopover();
}

void GraphCanvasView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange)
        setBackgroundBrush(graphGround(palette()));
    if (event->type() == QEvent::ActivationChange)
        viewport()->update(); // the selection's blue or grey
    QGraphicsView::changeEvent(event);
}

} // namespace vorn
