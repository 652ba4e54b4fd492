#include "CanvasConnectionLayer.h"

#include "VornTrevani/Canvas/CanvasConnections.h"
#include "VornTrevani/Canvas/ConnectionGeometry.h"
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

// Curves and handles lie above every card (cards stack by z-order values
// that only grow), the handles above the curves.
constexpr double curveZ = std::numeric_limits<double>::max() / 2;
constexpr double handleZ = curveZ + 1;

} // namespace

CanvasConnectionLayer::CanvasConnectionLayer(CanvasSurface& surface, Document& document)
    : m_surface(surface)
    , m_document(&document)
{
    QGraphicsScene* scene = surface.scene();
    const QPalette palette = surface.palette();
    m_handles = scene->addPath(QPainterPath(), Qt::NoPen, palette.color(QPalette::Mid));
    m_handles->setZValue(handleZ);
    m_preview = scene->addPath(
        QPainterPath(), QPen(palette.color(QPalette::Highlight), 2, Qt::DashLine, Qt::RoundCap, Qt::RoundJoin));
    m_preview->setZValue(handleZ);
    connect(&document, &Document::managersReplaced, this, &CanvasConnectionLayer::follow);
}

CanvasConnections* CanvasConnectionLayer::connections() const
{
    return m_document ? canvasConnections(*m_document) : nullptr;
}

void CanvasConnectionLayer::follow()
{
    if (m_followed)
        disconnect(m_followed, nullptr, this, nullptr);
    CanvasConnections* followed = connections();
    m_followed = followed;
    if (followed)
        connect(followed, &CanvasConnections::changed, this, [this](CanvasConnectionChanges changes) {
            if (changes & CanvasConnectionChange::list)
                reconcile();
        });
    reconcile();
}

void CanvasConnectionLayer::reconcile()
{
    std::set<Uuid> stored;
    if (const CanvasConnections* all = connections())
        for (const CanvasConnection& connection : all->connections()) {
            if (!m_surface.element(connection.dataFrameId) || !m_surface.element(connection.dataChartId)
                || stored.count(connection.id))
                continue;
            stored.insert(connection.id);
            CanvasConnectionItem*& item = m_items[connection.id];
            const bool made = !item;
            if (made) {
                item = new CanvasConnectionItem(connection);
                item->setZValue(curveZ);
                m_surface.scene()->addItem(item);
            }
            item->setMode(connection.mode);
            if (made)
                item->popArrows();
        }
    for (auto it = m_items.begin(); it != m_items.end();) {
        if (stored.count(it->first)) {
            ++it;
        } else {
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
    m_connectedHandles.clear();
    for (const CanvasConnection& connection : all->connections())
        if (CanvasConnectionItem* curve = item(connection.id))
            if (const CanvasElementItem* frame = m_surface.element(connection.dataFrameId))
                if (const CanvasElementItem* chart = m_surface.element(connection.dataChartId)) {
                    curve->setEnds(frame->frame(), chart->frame());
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
    for (QGraphicsItem* under : m_surface.scene()->items(scenePoint))
        if (auto* curve = dynamic_cast<CanvasConnectionItem*>(under))
            return curve;
    return nullptr;
}

QPainterPath CanvasConnectionLayer::handleBars() const
{
    return m_handles->path();
}

bool CanvasConnectionLayer::hasHandles(const CanvasElementItem& element) const
{
    // Connections join frames and charts; only those offer handles.
    const DocumentItemPtr item = m_document ? m_document->item(element.id()) : nullptr;
    return item && (item->type() == DocumentItemType::Frame || item->type() == DocumentItemType::Exploration);
}

void CanvasConnectionLayer::showHandles(std::optional<Uuid> elementId)
{
    QPainterPath bars;
    for (const auto& [id, edge] : m_connectedHandles)
        if (const CanvasElementItem* card = m_surface.element(id))
            bars.addRoundedRect(connectionHandleRect(card->frame(), edge), 3, 3);
    const CanvasElementItem* target = elementId ? m_surface.element(*elementId) : nullptr;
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
    if (isOnShownHandle(scenePoint))
        return m_handlesOf;
    // A handle shown on a connected edge is one to drag from as well.
    if (const auto connected = connectedHandleAt(scenePoint)) {
        m_handlesOf = connected->first;
        return connected->first;
    }
    return std::nullopt;
}

void CanvasConnectionLayer::drawConnectionPreview(const Uuid& sourceId, QPointF scenePoint)
{
    const CanvasElementItem* source = m_surface.element(sourceId);
    if (!source)
        return;
    const ConnectionCurve curve = connectionCurve(source->frame(), QRectF(scenePoint, QSizeF(0, 0)));
    QPainterPath path(curve.start);
    path.cubicTo(curve.control1, curve.control2, scenePoint);
    m_preview->setPath(path);
}

void CanvasConnectionLayer::finishConnecting(const Uuid& sourceId, QPointF scenePoint)
{
    m_preview->setPath(QPainterPath());
    CanvasConnections* all = connections();
    const CanvasElementItem* target = m_surface.elementAt(scenePoint);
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
