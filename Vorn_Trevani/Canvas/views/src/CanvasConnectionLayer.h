#pragma once
// The connections' layer of a canvas surface: one curve per stored
// connection whose two cards are on the canvas, framed again whenever a card
// moves; the handles (the four of the hovered frame's or chart's card, and
// the one on each edge a connection leaves or enters by, shown whatever is
// hovered, and the four of every card a handle drag may end on); and the
// dashed curve a handle drag draws until it ends on another card or on one
// of its handles. The curves lie behind the cards.
//
// Main thread only. Owned by the surface, whose scene holds its items;
// follows the document's connections and holds the document weakly.

#include "VornTrevani/Canvas/CanvasEdge.h"

#include <VornCore/Foundation/Uuid.h>

#include <QObject>
#include <QPainterPath>
#include <QPointer>

#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

class QGraphicsPathItem;

namespace vorn {

class CanvasConnectionItem;
class CanvasConnections;
class CanvasElementItem;
class CanvasSurface;
class Document;

class CanvasConnectionLayer : public QObject {
    Q_OBJECT

public:
    CanvasConnectionLayer(CanvasSurface& surface, Document& document);

    // Follows the connections of the document's managers (a read project
    // brings new ones), from now on and whenever they are replaced.
    void follow();
    // Makes, frames and drops the curves to match the document's connections.
    void reconcile();
    // Sets each curve's ends to its cards' frames; the edges they leave or
    // enter by keep their handles shown.
    void frame();

    [[nodiscard]] CanvasConnectionItem* item(const Uuid& connectionId) const;
    [[nodiscard]] std::vector<CanvasConnectionItem*> items() const;
    // The curve under a canvas point, if any.
    [[nodiscard]] CanvasConnectionItem* itemAt(QPointF scenePoint) const;

    // The card whose four handles are shown, if any.
    [[nodiscard]] std::optional<Uuid> elementWithHandles() const noexcept { return m_handlesOf; }
    [[nodiscard]] const std::set<std::pair<Uuid, CanvasEdge>>& connectedHandles() const noexcept
    {
        return m_connectedHandles;
    }
    [[nodiscard]] QPainterPath handleBars() const;
    [[nodiscard]] QPainterPath connectionPreview() const;
    // Shows the four handles of that card (a frame's or a chart's while the
    // document has connections) beside the connected ones; none for another.
    void showHandles(std::optional<Uuid> elementId);
    // Whether the point, outside every card, is on a handle of the card
    // showing its four: reaching for one keeps the card hovered.
    [[nodiscard]] bool isOnShownHandle(QPointF scenePoint) const;

    // The card a press at this point drags a connection from: the card
    // showing its four handles, pressed on one, or the card of a connected
    // handle (which then counts as showing its four). None elsewhere. A
    // source found starts the drag (finishConnecting ends it).
    [[nodiscard]] std::optional<Uuid> handleDragSource(QPointF scenePoint);
    // The dashed curve during a handle drag: from the middle of the handle
    // pressed, leaving it outward, to the pointer.
    void drawConnectionPreview(const Uuid& sourceId, QPointF scenePoint);
    // Ends a handle drag at that point: the source and the card there are
    // connected, a beep when the pair is refused. Nothing off every card and
    // the handles the drag offered.
    void finishConnecting(const Uuid& sourceId, QPointF scenePoint);
    // A click on a curve switches it between read and read & write.
    void toggleMode(const Uuid& connectionId);

private:
    [[nodiscard]] CanvasConnections* connections() const;
    [[nodiscard]] std::optional<std::pair<Uuid, CanvasEdge>> connectedHandleAt(QPointF scenePoint) const;
    [[nodiscard]] bool hasHandles(const CanvasElementItem& element) const;
    // The cards a connection dragged from that card may end on: the charts
    // for a frame, the frames for a chart.
    [[nodiscard]] std::vector<const CanvasElementItem*> dragTargets(const Uuid& sourceId) const;

    CanvasSurface& m_surface;
    QPointer<Document> m_document;
    QPointer<QObject> m_followed; // the CanvasConnections followed
    std::map<Uuid, CanvasConnectionItem*> m_items;
    QGraphicsPathItem* m_handles = nullptr;
    QGraphicsPathItem* m_preview = nullptr;
    std::optional<Uuid> m_handlesOf;
    // The card a connection is being dragged from.
    std::optional<Uuid> m_dragSource;
    // The edge of the handle the drag started from.
    CanvasEdge m_dragEdge = CanvasEdge::trailing;
    std::set<std::pair<Uuid, CanvasEdge>> m_connectedHandles;
};

} // namespace vorn
