/*
 * Runs the pointer's gestures as a state machine: press() picks one from what lies under the
 * pointer, move() feeds it scene points, and release() resets the state before it finishes the
 * gesture. Panning has its own flag and works in viewport pixels. While a gesture runs, only the
 * card items on the surface change; commitGeometry() then hands their frames and stacking to the
 * document. The selection is not kept here but read from the document through selectedIds().
 */
#include "CanvasSelectionDragTool.h"

#include "CanvasConnectionLayer.h"

#include "VornTrevani/Canvas/CanvasSelectionRules.h"
#include "VornTrevani/Canvas/EdgeScrolling.h"
#include "VornTrevani/Canvas/ElementGeometry.h"
#include "VornTrevani/CanvasViews/CanvasConnectionItem.h"
#include "VornTrevani/CanvasViews/CanvasElementItem.h"
#include "VornTrevani/CanvasViews/CanvasSurface.h"
#include "VornTrevani/Document/Document.h"

#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QMouseEvent>
#include <QPalette>
#include <QPen>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <variant>
#include <vector>

namespace vorn {

CanvasSelectionDragTool::CanvasSelectionDragTool(
    CanvasSurface& surface, CanvasConnectionLayer& connections, Document& document)
    : m_surface(surface)
    , m_connections(connections)
    , m_document(&document)
{
    // The scene owns the band, so the plain pointer is not deleted here. Its null rectangle stands
    // for "no band drawn", which finishCardGesture() relies on.
    m_band = surface.scene()->addRect(QRectF());
    const QColor highlight = surface.palette().color(QPalette::Highlight);
    QColor fill = highlight;
    fill.setAlphaF(0.15);
    m_band->setBrush(fill);
    // A pen of width 0 is cosmetic: one pixel wide at any zoom.
    m_band->setPen(QPen(highlight, 0));
    // Above the cards, the curves and the handles.
    m_band->setZValue(std::numeric_limits<double>::max());
    m_band->hide();
}

void CanvasSelectionDragTool::setSelectionTool(SelectionTool tool)
{
    if (m_tool == tool)
        return;
    m_tool = tool;
    m_surface.viewport()->setCursor(tool == SelectionTool::drag ? Qt::OpenHandCursor : Qt::ArrowCursor);
}

// --- Pressing

bool CanvasSelectionDragTool::press(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_document)
        return false;
    if (m_tool == SelectionTool::drag) {
        startPanning(event->position().toPoint());
        event->accept();
        return true;
    }
    const QPointF point = m_surface.mapToScene(event->position().toPoint());
    const bool extending = event->modifiers().testFlag(Qt::ShiftModifier);
    // The press point stays fixed for resizing and for the band; the last point advances with the
    // moves and gives the step that carries cards.
    m_pressPoint = m_lastPoint = point;
    m_collision.reset();
    // The order decides who gets the press: a handle, then a curve, then a card, and the
    // background last. A handle or a curve lying over a card therefore wins over it.
    if (!startConnecting(point) && !startClickOnCurve(point)) {
        if (CanvasElementItem* element = m_surface.elementAt(point)) {
            if (!pressOnCard(*element, point, extending))
                return false;
        } else {
            startBand(extending);
        }
    }
    event->accept();
    return true;
}

// Kept in viewport pixels, because scrolling changes which scene point lies under a pointer that
// stands still.
void CanvasSelectionDragTool::startPanning(QPoint viewportPoint)
{
    m_panning = true;
    m_panFrom = viewportPoint;
    m_surface.viewport()->setCursor(Qt::ClosedHandCursor);
}

bool CanvasSelectionDragTool::startConnecting(QPointF scenePoint)
{
    const std::optional<Uuid> source = m_connections.handleDragSource(scenePoint);
    if (!source)
        return false;
    m_surface.scene()->setFocusItem(nullptr);
    m_pressedId = *source;
    m_gesture = Gesture::connecting;
    return true;
}

bool CanvasSelectionDragTool::startClickOnCurve(QPointF scenePoint)
{
    const CanvasConnectionItem* curve = m_connections.itemAt(scenePoint);
    if (!curve)
        return false;
    // The id is kept rather than the item, so the release can compare without relying on the item
    // still existing.
    m_pressedConnection = curve->connectionId();
    m_gesture = Gesture::clickingConnection;
    return true;
}

void CanvasSelectionDragTool::startBand(bool extending)
{
    m_surface.scene()->setFocusItem(nullptr);
    m_gesture = Gesture::band;
    // Taken before the selection is cleared, and without Shift too: extendBand() reads Shift
    // afresh on each move and may need the old selection later in the drag.
    m_selectedAtBandStart = selectedIds();
    if (!extending)
        select({});
}

bool CanvasSelectionDragTool::pressOnCard(CanvasElementItem& element, QPointF scenePoint, bool extending)
{
    m_pressedId = element.id();
    m_resizeEdge = resizeEdgeAt(element, scenePoint);
    // The border goes before the content: a point in both resizes the card instead of reaching the
    // live view.
    if (element.isContentPoint(scenePoint) && !m_resizeEdge) {
        pressInLiveView(element, extending);
        return false;
    }
    // Anything else on the canvas takes the keyboard back from a live view.
    m_surface.scene()->setFocusItem(nullptr);
    // The element touched last is in front, and stays so once saved.
    raiseIfCovered(element);
    if (m_resizeEdge)
        startResizing(element);
    else
        startMoving(element, extending);
    return true;
}

void CanvasSelectionDragTool::pressInLiveView(CanvasElementItem& element, bool extending)
{
    if (const auto next = selectionAfterClick(selectedIds(), element.id(), extending))
        select(*next);
    // No gesture follows, so release() will not get to finishCardGesture(); a raised card has to
    // be saved here.
    if (raiseIfCovered(element))
        commitGeometry();
    m_gesture = Gesture::none;
}

void CanvasSelectionDragTool::startResizing(const CanvasElementItem& element)
{
    // A press on a selected card resizes the whole selection with it.
    const std::set<Uuid> selected = selectedIds();
    // The frames at the press are the base for the whole resize. A card outside the selection is
    // resized alone and the selection stays as it is.
    m_resizeStarts.clear();
    if (selected.count(element.id())) {
        for (const Uuid& id : selected)
            if (const CanvasElementItem* target = m_surface.element(id))
                m_resizeStarts[id] = target->frame();
    } else {
        m_resizeStarts[element.id()] = element.frame();
    }
    m_gesture = Gesture::resizing;
}

void CanvasSelectionDragTool::startMoving(const CanvasElementItem& element, bool extending)
{
    if (const auto next = selectionAfterClick(selectedIds(), element.id(), extending))
        select(*next);
    // Becomes moving with the first move, which tells a click from a drag.
    m_gesture = Gesture::pressed;
}

// --- Moving

bool CanvasSelectionDragTool::move(QMouseEvent* event)
{
    if (m_panning) {
        pan(event->position().toPoint());
        event->accept();
        return true;
    }
    if (m_gesture == Gesture::none || !(event->buttons() & Qt::LeftButton)) {
        // Hover follows the pointer only with no button held; with another button down it stays as
        // it was.
        if (event->buttons() == Qt::NoButton)
            updateHover(m_surface.mapToScene(event->position().toPoint()));
        return false;
    }
    const QPointF point = m_surface.mapToScene(event->position().toPoint());
    switch (m_gesture) {
    case Gesture::pressed:
        m_gesture = Gesture::moving;
        [[fallthrough]];
    case Gesture::moving:
        carrySelection(point);
        event->accept();
        // Returns instead of breaking out: carrySelection() has set the last point itself,
        // corrected for scrolling, and the assignment after the switch would overwrite it.
        return true;
    case Gesture::resizing:
        resizeTargets(point, event->modifiers().testFlag(Qt::ControlModifier));
        break;
    case Gesture::band:
        extendBand(point, event->modifiers().testFlag(Qt::ShiftModifier));
        break;
    case Gesture::connecting:
        m_connections.drawConnectionPreview(m_pressedId, point);
        // Marks the card the connection would reach. The handles stay on the source meanwhile, as
        // the surface's showHover() leaves them alone while connecting.
        updateHover(point);
        break;
    case Gesture::clickingConnection:
    case Gesture::none: break;
    }
    m_lastPoint = point;
    event->accept();
    return true;
}

void CanvasSelectionDragTool::pan(QPoint viewportPoint)
{
    // Takes the previous point and stores the new one in a single step. A pointer 30 pixels
    // further right lowers the scroll value by 30, so the canvas follows the hand.
    const QPoint moved = viewportPoint - std::exchange(m_panFrom, viewportPoint);
    QScrollBar* horizontal = m_surface.horizontalScrollBar();
    QScrollBar* vertical = m_surface.verticalScrollBar();
    horizontal->setValue(horizontal->value() - moved.x());
    vertical->setValue(vertical->value() - moved.y());
}

// Works in two steps: the cards first follow the pointer, then, if the view is due to scroll, they
// are moved again by the distance it scrolled.
void CanvasSelectionDragTool::carrySelection(QPointF scenePoint)
{
    moveSelection(scenePoint - m_lastPoint);
    const QRectF visible = m_surface.visibleCanvasRect();
    const QPointF origin = edgeScrolledOrigin(scenePoint, visible, m_surface.sceneRect().size());
    const QPointF scrolled = origin - visible.topLeft();
    if (scrolled.isNull()) {
        m_lastPoint = scenePoint;
        return;
    }
    const double scale = m_surface.transform().m11();
    QScrollBar* horizontal = m_surface.horizontalScrollBar();
    QScrollBar* vertical = m_surface.verticalScrollBar();
    // Scroll bars count pixels while the offset is in scene units: 10 units at a scale of 0.5 are
    // 5 pixels.
    horizontal->setValue(horizontal->value() + int(std::lround(scrolled.x() * scale)));
    vertical->setValue(vertical->value() + int(std::lround(scrolled.y() * scale)));
    // Measured after the fact, since the bars round to whole pixels and stop at their ends; the
    // cards must move by what was really scrolled.
    const QPointF moved = m_surface.visibleCanvasRect().topLeft() - visible.topLeft();
    moveSelection(moved);
    // With the pointer at x 500 and a scroll of 8 units, the same spot on screen is now 508.
    // Storing that makes the next step 0 if the pointer rests, not a jump of 8.
    m_lastPoint = scenePoint + moved;
}

void CanvasSelectionDragTool::moveSelection(QPointF delta)
{
    emit cardsCarried();
    const std::set<Uuid> selected = selectedIds();
    std::vector<CollisionCandidate> candidates;
    for (CanvasElementItem* element : m_surface.elements()) {
        // The cards being carried are left out of the candidates, so that they do not collide with
        // each other.
        if (selected.count(element->id()))
            element->setPos(element->pos() + delta);
        else
            candidates.push_back({element->id(), element->frame(), element->isFrame()});
    }
    // The curves take their ends from the cards, so this follows the moves above.
    m_connections.frame();
    std::optional<DragCollision> collision;
    // Only the pressed card is tested, however many are carried. If it is gone, the collision
    // clears.
    if (const CanvasElementItem* dragged = m_surface.element(m_pressedId))
        collision = findDragCollision({dragged->id(), dragged->frame(), dragged->isFrame()}, candidates);
    // Signalled on a change only, as this runs on each step of the drag.
    if (collision != m_collision) {
        m_collision = collision;
        emit dragCollisionChanged();
    }
}

void CanvasSelectionDragTool::resizeTargets(QPointF scenePoint, bool symmetric)
{
    emit cardsCarried();
    // Each move applies the whole offset from the press to the starting frame: offsets of 30 and
    // then 50 give 50, not 80. Thus rounding or limits do not add up, and going back to the press
    // point undoes the resize. A card removed meanwhile is skipped.
    for (const auto& [id, start] : m_resizeStarts)
        if (CanvasElementItem* target = m_surface.element(id))
            if (const auto frame = resizedFrame(start, *m_resizeEdge, symmetric, scenePoint - m_pressPoint))
                target->setFrame(*frame);
    m_connections.frame();
}

void CanvasSelectionDragTool::extendBand(QPointF scenePoint, bool extending)
{
    // Dragging up or left would give a negative size. From (100, 100) to (40, 70) the normalized
    // band starts at (40, 70) and measures 60 by 30.
    m_band->setRect(QRectF(m_pressPoint, scenePoint).normalized());
    m_band->show();
    std::vector<SelectableElement> selectable;
    for (const CanvasElementItem* element : m_surface.elements())
        selectable.push_back({element->id(), element->frame()});
    select(selectionInBand(selectable, m_pressPoint, scenePoint, extending, m_selectedAtBandStart));
}

// --- Releasing

bool CanvasSelectionDragTool::release(QMouseEvent* event)
{
    if (m_panning && event->button() == Qt::LeftButton) {
        finishPanning();
        event->accept();
        return true;
    }
    if (event->button() != Qt::LeftButton || m_gesture == Gesture::none)
        return false;
    const QPointF point = m_surface.mapToScene(event->position().toPoint());
    // Reset before anything is signalled or saved: the surface's reconcile() skips the cards'
    // frames while moving or resizing, and showHover() skips the handles while connecting.
    const Gesture finished = std::exchange(m_gesture, Gesture::none);
    if (finished == Gesture::connecting) {
        m_connections.finishConnecting(m_pressedId, point);
        emit connectingEnded();
    } else {
        // The surface answers with a zero timer, so its live chart is updated after the gesture
        // has been finished below.
        emit gestureEnded();
        if (finished == Gesture::clickingConnection)
            finishClickOnCurve(point);
        else
            finishCardGesture(finished);
    }
    event->accept();
    return true;
}

void CanvasSelectionDragTool::finishPanning()
{
    m_panning = false;
    // The tool may have changed during the pan, with Space let go before the button, so the cursor
    // is chosen from the current one.
    m_surface.viewport()->setCursor(m_tool == SelectionTool::drag ? Qt::OpenHandCursor : Qt::ArrowCursor);
}

void CanvasSelectionDragTool::finishClickOnCurve(QPointF scenePoint)
{
    // Only a release on the curve pressed switches it.
    const CanvasConnectionItem* curve = m_connections.itemAt(scenePoint);
    if (curve && curve->connectionId() == m_pressedConnection)
        m_connections.toggleMode(m_pressedConnection);
}

void CanvasSelectionDragTool::finishCardGesture(Gesture finished)
{
    m_band->hide();
    // A click on the background, without a band drawn, leaves nothing selected.
    if (finished == Gesture::band && m_band->rect().isNull() && m_document)
        m_document->updateSelectionManager(
            [](DocumentSelectionManager& manager) { manager.selection = UnsetSelection{}; });
    // Back to null only after the test above, so that the next click without a move again counts
    // as no band.
    m_band->setRect(QRectF());
    // A plain click is saved too, since the press may have raised the card.
    if (finished == Gesture::pressed || finished == Gesture::moving || finished == Gesture::resizing)
        commitGeometry();
    // The member is emptied before the signal, so a listener that asks for the collision, such as
    // the footer hint, finds none. The local copy still serves the request to combine, which comes
    // after the geometry is saved.
    if (const std::optional<DragCollision> collision = std::exchange(m_collision, std::nullopt)) {
        emit dragCollisionChanged();
        if (const auto combination = combinationFor(*collision))
            emit combineRequested(*combination);
    }
    m_resizeStarts.clear();
}

// --- Selection, hover and geometry

std::set<Uuid> CanvasSelectionDragTool::selectedIds() const
{
    const Document* document = m_document.data();
    if (!document || !std::holds_alternative<CanvasItemsSelection>(document->selectionManager().selection))
        return {};
    return document->selectionManager().selectedItemIds();
}

void CanvasSelectionDragTool::select(const std::set<Uuid>& ids)
{
    // Skips the document when nothing changes, as extendBand() calls this on each move. An empty
    // set also changes nothing while the document's selection is off the canvas;
    // finishCardGesture() unsets that one itself after a background click.
    if (Document* document = m_document.data(); document && ids != selectedIds())
        document->updateSelectionManager([&](DocumentSelectionManager& manager) { manager.select(ids); });
}

void CanvasSelectionDragTool::updateHover(QPointF scenePoint)
{
    Document* document = m_document.data();
    if (!document)
        return;
    const std::optional<Uuid>& hovered = document->hoveredElement();
    // Reaching for a handle just outside the card keeps the card hovered.
    if (hovered && hovered == m_connections.elementWithHandles() && m_connections.isOnShownHandle(scenePoint))
        return;
    if (const CanvasElementItem* under = m_surface.elementAt(scenePoint)) {
        if (hovered != under->id())
            document->setHoveredElement(under->id());
    } else if (hovered && m_surface.element(*hovered)) {
        document->setHoveredElement(std::nullopt);
    }
}

void CanvasSelectionDragTool::commitGeometry()
{
    Document* document = m_document.data();
    if (!document)
        return;
    // Takes in all cards, not just those touched, so that the saved stacking matches what the
    // surface shows.
    std::vector<ElementGeometry> geometry;
    for (const CanvasElementItem* element : m_surface.elements())
        geometry.push_back({element->id(), element->frame(), element->zValue()});
    applyElementGeometry(*document, geometry);
}

bool CanvasSelectionDragTool::raiseIfCovered(CanvasElementItem& element)
{
    const std::vector<CanvasElementItem*> all = m_surface.elements();
    // Overlap is not tested: any other card at the same height or above counts. Two cards both at
    // 5 thus raise the one pressed, while a card alone on top keeps its value and uses up no new
    // one.
    const bool covered = std::any_of(all.begin(), all.end(),
        [&](const CanvasElementItem* other) { return other != &element && other->zValue() >= element.zValue(); });
    if (covered && m_document)
        element.setZValue(m_document->nextZOrder());
    return covered;
}

std::optional<ResizableEdge> CanvasSelectionDragTool::resizeEdgeAt(const CanvasElementItem& element, QPointF p) const
{
    // The grip is a width on screen, divided by the scale to get scene units: 8 pixels at a scale
    // of 0.5 would be 16 units.
    const double grip = CanvasSurface::resizeGrip / m_surface.transform().m11();
    const QRectF frame = element.frame();
    // The distances have no lower bound, so a point outside the frame would count as on its
    // border. Callers pass a point that elementAt() has found inside the card.
    const bool left = p.x() - frame.left() < grip, right = frame.right() - p.x() < grip;
    // Along the header the drag that carries the card comes first: its top
    // border there is only the card's margin (a zoomed-out card's header is
    // a few pixels high, and the grip would take most of it), while the
    // corners keep their whole grip.
    const bool header = element.headerBand().contains(p) && !left && !right;
    const bool top = p.y() - frame.top() < (header ? std::min(grip, CanvasElementItem::contentInset) : grip);
    const bool bottom = frame.bottom() - p.y() < grip;
    // Corners come before sides, because a point in a corner meets both tests and would otherwise
    // resize one side only. On a card narrower than two grips, where left and right can both hold,
    // left wins.
    if (top && left)
        return ResizableEdge::topLeading;
    if (top && right)
        return ResizableEdge::topTrailing;
    if (bottom && left)
        return ResizableEdge::bottomLeading;
    if (bottom && right)
        return ResizableEdge::bottomTrailing;
    if (left)
        return ResizableEdge::leading;
    if (right)
        return ResizableEdge::trailing;
    if (top)
        return ResizableEdge::top;
    if (bottom)
        return ResizableEdge::bottom;
    return std::nullopt;
}

} // namespace vorn
