/*
 * Keeps the curves on a canvas in step with the document's stored connections and turns handle
 * drags into new ones. Data flows one way: follow() subscribes to the current connections, a list
 * change runs reconcile(), which makes and drops curves, then frame() sets their ends and gathers
 * the connected edges for showHandles(). A drag runs from handleDragSource() through
 * drawConnectionPreview() to finishConnecting(), sharing m_dragSource, m_dragEdge and m_handlesOf.
 * Finishing a drag or toggling a mode writes to the stored connections and leaves the curves
 * alone; they catch up at the next reconcile().
 */
#include "CanvasConnectionLayer.h"

#include "VornTrevani/Canvas/CanvasConnections.h"
#include "VornTrevani/Canvas/ConnectionHandles.h"
#include "VornTrevani/CanvasViews/CanvasConnectionItem.h"
#include "VornTrevani/CanvasViews/CanvasElementItem.h"
#include "VornTrevani/CanvasViews/CanvasSurface.h"
#include "VornTrevani/Document/Document.h"

#include <QApplication>
#include <QGraphicsPathItem>
#include <QGraphicsScene>
#include <QPalette>
#include <QPen>

#include <limits>

namespace vorn {

namespace {

// Curves lie behind every card, over the dot grid (cards stack by z-order
// values that only grow, from zero); the handles, outside the cards' edges,
// above everything.
constexpr double curveZ = std::numeric_limits<double>::lowest() / 2;
constexpr double handleZ = std::numeric_limits<double>::max() / 2;

// The kind a handle drag from an item of `type` may end on.
std::optional<DocumentItemType> connectableKind(DocumentItemType type)
{
    if (type == DocumentItemType::Frame)
        return DocumentItemType::Exploration;
    if (type == DocumentItemType::Exploration)
        return DocumentItemType::Frame;
    // Other kinds take no part in connections; dragTargets() answers them with an empty list.
    return std::nullopt;
}

} // namespace

// The surface must already have its scene, which is used here at once. Nothing is followed yet:
// until follow() is called, or the document replaces its managers, no curve is made.
CanvasConnectionLayer::CanvasConnectionLayer(CanvasSurface& surface, Document& document)
    : m_surface(surface)
    , m_document(&document)
{
    QGraphicsScene* scene = surface.scene();
    const QPalette palette = surface.palette();
    // The path items are never moved from the scene's origin, so the paths set on them are in
    // scene coordinates.
    m_handles = scene->addPath(QPainterPath(), Qt::NoPen, palette.color(QPalette::Mid));
    m_handles->setZValue(handleZ);
    // The accent at 60 %, dashes of 6 and gaps of 4 points.
    QColor accent = palette.color(QPalette::Highlight);
    accent.setAlphaF(0.6f);
    QPen dashed(accent, 2, Qt::CustomDashLine, Qt::RoundCap, Qt::RoundJoin);
    // With the pen 2 wide, 6.0 / 2 gives 3 widths, which is 6 points of dash, and 4.0 / 2 gives 2
    // widths, which is 4 points of gap. A new pen width needs new divisors.
    dashed.setDashPattern({6.0 / 2, 4.0 / 2}); // in pen widths
    m_preview = scene->addPath(QPainterPath(), dashed, Qt::NoBrush);
    m_preview->setZValue(handleZ);
    connect(&document, &Document::managersReplaced, this, &CanvasConnectionLayer::follow);
}

CanvasConnections* CanvasConnectionLayer::connections() const
{
    // The weak pointer turns null once the document is destroyed, so callers have to expect null.
    return m_document ? canvasConnections(*m_document) : nullptr;
}

void CanvasConnectionLayer::follow()
{
    // Following the same object twice would otherwise run reconcile() twice per change. The weak
    // pointer is null if the old object has already gone, and then there is nothing to disconnect.
    if (m_followed)
        disconnect(m_followed, nullptr, this, nullptr);
    CanvasConnections* followed = connections();
    m_followed = followed;
    if (followed)
        connect(followed, &CanvasConnections::changed, this, [this](CanvasConnectionChanges changes) {
            if (changes & CanvasConnectionChange::list)
                reconcile();
        });
    // Runs without connections too: the list of stored ids is then empty and the old curves are
    // dropped.
    reconcile();
}

void CanvasConnectionLayer::reconcile()
{
    std::set<Uuid> stored;
    if (const CanvasConnections* all = connections())
        for (const CanvasConnection& connection : all->connections()) {
            // A connection lacking one of its cards gets no curve, and loses the one it had in the
            // sweep below. Of entries sharing an id, the first that passes counts.
            if (!m_surface.element(connection.dataFrameId) || !m_surface.element(connection.dataChartId)
                || stored.count(connection.id))
                continue;
            stored.insert(connection.id);
            // A reference into the map: a missing id gets a null entry here, and assigning to it
            // stores the new curve.
            CanvasConnectionItem*& item = m_items[connection.id];
            const bool made = !item;
            if (made) {
                item = new CanvasConnectionItem(connection);
                item->setZValue(curveZ);
                m_surface.scene()->addItem(item);
            }
            item->setMode(connection.mode);
            // Once per curve, after its mode is set; curves that already existed only take the
            // mode.
            if (made)
                item->popArrows();
        }
    for (auto it = m_items.begin(); it != m_items.end();) {
        if (stored.count(it->first)) {
            ++it;
        } else {
            // Deleting a graphics item also takes it out of its scene; erase() then hands back the
            // next entry, so the loop goes on from a valid iterator.
            delete it->second;
            it = m_items.erase(it);
        }
    }
    frame();
}

void CanvasConnectionLayer::frame()
{
    const CanvasConnections* all = connections();
    if (!all)
        return;
    // Rebuilt from nothing, since moving a card can change the edge a curve uses. Being a set, it
    // holds an edge shared by several connections once.
    m_connectedHandles.clear();
    for (const CanvasConnection& connection : all->connections())
        if (CanvasConnectionItem* curve = item(connection.id))
            if (const CanvasElementItem* frame = m_surface.element(connection.dataFrameId))
                if (const CanvasElementItem* chart = m_surface.element(connection.dataChartId)) {
                    curve->setEnds(frame->frame(), chart->frame());
                    // Read after setEnds(), so that the edges belong to the frames just set.
                    m_connectedHandles.emplace(frame->id(), curve->sourceEdge());
                    m_connectedHandles.emplace(chart->id(), curve->targetEdge());
                }
    showHandles(m_handlesOf);
}

CanvasConnectionItem* CanvasConnectionLayer::item(const Uuid& connectionId) const
{
    const auto it = m_items.find(connectionId);
    return it == m_items.end() ? nullptr : it->second;
}

std::vector<CanvasConnectionItem*> CanvasConnectionLayer::items() const
{
    std::vector<CanvasConnectionItem*> result;
    for (const auto& [id, curve] : m_items)
        result.push_back(curve);
    return result;
}

CanvasConnectionItem* CanvasConnectionLayer::itemAt(QPointF scenePoint) const
{
    // The scene lists items topmost first, so the upper of two crossing curves wins. A curve
    // hidden behind a card is found as well.
    for (QGraphicsItem* under : m_surface.scene()->items(scenePoint))
        if (auto* curve = dynamic_cast<CanvasConnectionItem*>(under))
            return curve;
    return nullptr;
}

QPainterPath CanvasConnectionLayer::handleBars() const
{
    return m_handles->path();
}

QPainterPath CanvasConnectionLayer::connectionPreview() const
{
    return m_preview->path();
}

bool CanvasConnectionLayer::hasHandles(const CanvasElementItem& element) const
{
    // Connections join frames and charts; only those offer handles.
    const DocumentItemPtr item = m_document ? m_document->item(element.id()) : nullptr;
    return item && (item->type() == DocumentItemType::Frame || item->type() == DocumentItemType::Exploration);
}

std::vector<const CanvasElementItem*> CanvasConnectionLayer::dragTargets(const Uuid& sourceId) const
{
    std::vector<const CanvasElementItem*> targets;
    const DocumentItemPtr source = m_document ? m_document->item(sourceId) : nullptr;
    const auto kind = source ? connectableKind(source->type()) : std::nullopt;
    if (!kind)
        return targets;
    // The document is not null here: a kind was found, so the source item came from it.
    for (const CanvasElementItem* card : m_surface.elements())
        if (const DocumentItemPtr item = card->id() == sourceId ? nullptr : m_document->item(card->id());
            item && item->type() == *kind)
            targets.push_back(card);
    return targets;
}

void CanvasConnectionLayer::showHandles(std::optional<Uuid> elementId)
{
    QPainterPath bars;
    for (const auto& [id, edge] : m_connectedHandles)
        if (const CanvasElementItem* card = m_surface.element(id))
            bars.addRoundedRect(connectionHandleRect(card->frame(), edge), 3, 3);
    // While a connection is dragged, every card it may end on offers its handles.
    if (m_dragSource)
        for (const CanvasElementItem* card : dragTargets(*m_dragSource))
            for (CanvasEdge edge : connectionHandleEdges)
                bars.addRoundedRect(connectionHandleRect(card->frame(), edge), 3, 3);
    const CanvasElementItem* target = elementId ? m_surface.element(*elementId) : nullptr;
    // A card that is gone or offers no handles also clears m_handlesOf, so isOnShownHandle() stops
    // answering for it.
    if (!target || !hasHandles(*target) || !connections()) {
        m_handlesOf.reset();
        m_handles->setPath(bars);
        return;
    }
    m_handlesOf = elementId;
    for (CanvasEdge edge : connectionHandleEdges)
        bars.addRoundedRect(connectionHandleRect(target->frame(), edge), 3, 3);
    m_handles->setPath(bars);
}

bool CanvasConnectionLayer::isOnShownHandle(QPointF scenePoint) const
{
    const CanvasElementItem* shown = m_handlesOf ? m_surface.element(*m_handlesOf) : nullptr;
    // A card lying over the handle takes the point for itself.
    return shown && connectionHandleAt(shown->frame(), scenePoint) && !m_surface.elementAt(scenePoint);
}

std::optional<std::pair<Uuid, CanvasEdge>> CanvasConnectionLayer::connectedHandleAt(QPointF scenePoint) const
{
    if (m_surface.elementAt(scenePoint))
        return std::nullopt;
    for (const auto& [id, edge] : m_connectedHandles)
        if (const CanvasElementItem* card = m_surface.element(id);
            card && connectionHandleAt(card->frame(), scenePoint) == edge)
            return std::pair {id, edge};
    return std::nullopt;
}

std::optional<Uuid> CanvasConnectionLayer::handleDragSource(QPointF scenePoint)
{
    std::optional<Uuid> source;
    if (isOnShownHandle(scenePoint))
        source = m_handlesOf;
    // A handle shown on a connected edge is one to drag from as well.
    else if (const auto connected = connectedHandleAt(scenePoint))
        source = m_handlesOf = connected->first;
    if (source) {
        // The press starts the drag: the cards it may end on show their handles.
        m_dragSource = source;
        if (const CanvasElementItem* card = m_surface.element(*source))
            m_dragEdge = connectionHandleAt(card->frame(), scenePoint).value_or(m_dragEdge);
        // Has to follow the setting of m_dragSource, which is what makes showHandles() add the
        // possible targets.
        showHandles(m_handlesOf);
    }
    return source;
}

void CanvasConnectionLayer::drawConnectionPreview(const Uuid& sourceId, QPointF scenePoint)
{
    const CanvasElementItem* source = m_surface.element(sourceId);
    if (!source)
        return;
    // Out of the handle's middle, bending away from the card, and straight
    // into the pointer for its last stretch.
    const QPointF start = connectionHandleRect(source->frame(), m_dragEdge).center();
    QPainterPath path(start);
    // The second control point lies 30 % of the way back from the pointer to the start. From x =
    // 100 to a pointer at x = 300 it is 300 + 0.3 * (100 - 300) = 240.
    path.cubicTo(movedOutward(start, m_dragEdge, 80), scenePoint + 0.3 * (start - scenePoint), scenePoint);
    m_preview->setPath(path);
}

void CanvasConnectionLayer::finishConnecting(const Uuid& sourceId, QPointF scenePoint)
{
    // The preview and the drag state are cleared before any early return, so a drag that ends
    // nowhere leaves nothing behind.
    m_preview->setPath(QPainterPath());
    const std::vector<const CanvasElementItem*> targets = dragTargets(sourceId);
    m_dragSource.reset();
    showHandles(m_handlesOf);
    CanvasConnections* all = connections();
    // On a card, or on one of the handles the drag offered (they lie just
    // outside their card's edges).
    const CanvasElementItem* target = m_surface.elementAt(scenePoint);
    // A card under the point goes before a handle there, whatever its kind; an unsuitable one is
    // left for connectElements() to refuse.
    if (!target)
        for (const CanvasElementItem* card : targets)
            if (connectionHandleAt(card->frame(), scenePoint)) {
                target = card;
                break;
            }
    // Letting go over the source card ends the drag silently, without the beep.
    if (!all || !target || target->id() == sourceId)
        return;
    // A frame and a chart not yet connected; anything else is refused.
    if (!all->connectElements(sourceId, target->id()))
        QApplication::beep();
}

void CanvasConnectionLayer::toggleMode(const Uuid& connectionId)
{
    if (CanvasConnections* all = connections())
        all->toggleConnectionMode(connectionId);
}

} // namespace vorn
