#pragma once
// What the pointer does on a canvas surface. A click selects a card (Shift
// adds or removes), a band dragged on the background selects what it
// touches, dragging moves the selection (the canvas scrolls on near the edge
// of what is visible), a card's border resizes it (Ctrl keeps the centre), a
// drag from a handle connects two cards and a click on a curve switches its
// mode; with the drag tool (Space held) a drag pans instead. A finished move
// or resize is saved into the items in one change; dropping one frame
// against another asks for the sheet that combines them. Off every gesture,
// the card under the pointer is the document's hovered element.
//
// Main thread only. Owned by the surface; holds the document weakly.

#include "VornTrevani/Canvas/DragCollision.h"
#include "VornTrevani/Canvas/ElementResizing.h"
#include "VornTrevani/Canvas/SelectionTool.h"

#include <VornCore/Foundation/Uuid.h>

#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QPointer>
#include <QRectF>

#include <map>
#include <optional>
#include <set>

class QGraphicsRectItem;
class QMouseEvent;

namespace vorn {

class CanvasConnectionLayer;
class CanvasElementItem;
class CanvasSurface;
class Document;

class CanvasSelectionDragTool : public QObject {
    Q_OBJECT

public:
    enum class Gesture { none, pressed, moving, resizing, band, connecting, clickingConnection };

    CanvasSelectionDragTool(CanvasSurface& surface, CanvasConnectionLayer& connections, Document& document);

    // The gesture in progress: `pressed` until a pressed card moves.
    [[nodiscard]] Gesture gesture() const noexcept { return m_gesture; }
    [[nodiscard]] SelectionTool selectionTool() const noexcept { return m_tool; }
    void setSelectionTool(SelectionTool tool);
    // The collision of the drag in progress, if any.
    [[nodiscard]] const std::optional<DragCollision>& dragCollision() const noexcept { return m_collision; }

    // The surface's mouse events. False leaves the event to the view: a
    // press or a release of another button, a press in a live frame view,
    // a move with no gesture of the pointer's.
    bool press(QMouseEvent* event);
    bool move(QMouseEvent* event);
    bool release(QMouseEvent* event);

    // The canvas's selection: the selected items while the document's
    // selection is on the canvas, else none.
    [[nodiscard]] std::set<Uuid> selectedIds() const;
    void select(const std::set<Uuid>& ids);
    // Saves every card's frame and stacking into the items in one change.
    void commitGeometry();
    // The border zone of the card a press at that point resizes from, if any.
    [[nodiscard]] std::optional<ResizableEdge> resizeEdgeAt(const CanvasElementItem& element, QPointF scenePoint) const;
    // The card under the pointer becomes the document's hovered element; off
    // every card the hover clears (a stale id, whose card is gone, stays
    // until the pointer enters another).
    void updateHover(QPointF scenePoint);

signals:
    void dragCollisionChanged();
    // Dropping a dragged frame against another: open the Union or Join sheet.
    void combineRequested(const vorn::FrameCombination& combination);
    // Cards are being carried or resized: a live view drawn over one gives way.
    void cardsCarried();
    // A handle drag ended, connecting or not.
    void connectingEnded();
    // Any other gesture ended.
    void gestureEnded();

private:
    void startPanning(QPoint viewportPoint);
    // Whether a press at that point starts a handle drag, or a click on a curve.
    bool startConnecting(QPointF scenePoint);
    bool startClickOnCurve(QPointF scenePoint);
    void startBand(bool extending);
    // A press on a card resizes it from its border or moves it; false when
    // the press belongs to the card's live view instead.
    bool pressOnCard(CanvasElementItem& element, QPointF scenePoint, bool extending);
    // A press in a live frame view works that view (cells, scrolling, its
    // editor); the card is still selected and brought forward.
    void pressInLiveView(CanvasElementItem& element, bool extending);
    void startResizing(const CanvasElementItem& element);
    void startMoving(const CanvasElementItem& element, bool extending);

    void pan(QPoint viewportPoint);
    // Moves the selection to follow the pointer; near the edge of what is
    // visible the canvas scrolls on, carrying the selection so that it stays
    // under the pointer.
    void carrySelection(QPointF scenePoint);
    void moveSelection(QPointF delta);
    void resizeTargets(QPointF scenePoint, bool symmetric);
    void extendBand(QPointF scenePoint, bool extending);

    void finishPanning();
    void finishClickOnCurve(QPointF scenePoint);
    // The end of a band, a click, a move or a resize: saved, and a drop
    // against another frame asks to combine them.
    void finishCardGesture(Gesture finished);

    // Brings a card in front of any that covers it; true when it moved up.
    bool raiseIfCovered(CanvasElementItem& element);

    CanvasSurface& m_surface;
    CanvasConnectionLayer& m_connections;
    QPointer<Document> m_document;
    QGraphicsRectItem* m_band = nullptr;

    Gesture m_gesture = Gesture::none;
    Uuid m_pressedId;
    Uuid m_pressedConnection;
    QPointF m_pressPoint;
    QPointF m_lastPoint;
    std::optional<ResizableEdge> m_resizeEdge;
    std::map<Uuid, QRectF> m_resizeStarts; // by id, so a card made mid-resize changes nothing
    std::set<Uuid> m_selectedAtBandStart;
    std::optional<DragCollision> m_collision;
    SelectionTool m_tool = SelectionTool::select;
    QPoint m_panFrom; // viewport pixels, while panning
    bool m_panning = false;
};

} // namespace vorn
