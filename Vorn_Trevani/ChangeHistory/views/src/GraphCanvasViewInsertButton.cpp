/*
 * Turns pointer positions in scene coordinates into a delayed, clickable button and, on a click,
 * into an insertRequested signal carrying a node. hoverEdges tests the position against the edges
 * and starts the timer, whose timeout builds the button; a move away from the edges or a click
 * tears it down. Between those steps only the edge's id and the scene midpoint are kept, so the
 * edge is looked up again in the graph when the click arrives.
 */
#include "VornTrevani/ChangeHistoryViews/GraphCanvasView.h"

#include "VornTrevani/ChangeHistoryViews/ChangeHistoryNodeItem.h"

#include <VornTrevani/ControlsViews/SymbolIcons.h>

#include <QGraphicsOpacityEffect>
#include <QLineF>
#include <QTimer>
#include <QToolButton>
#include <QVariantAnimation>

// The insert button over an edge: the pointer resting near an edge's
// middle shows a "+" there that asks for steps after the edge's source.

namespace vorn {

// Edges are tried in graph order and the first within reach wins, even if a later one is nearer. A
// distance equal to the tolerance is a miss.
std::optional<GraphCanvasView::EdgeHit> GraphCanvasView::hitTestEdge(const QPointF& scenePoint, double tolerance) const
{
    for (const GraphEdgePtr& edge : m_editor.graph().edges()) {
        const GraphNodePtr source = edge->sourceNode.lock();
        const GraphNodePtr target = edge->targetNode.lock();
        // An edge whose end node has expired or has no item on the canvas can't be located, so it
        // is skipped.
        const ChangeHistoryNodeItem* from = source ? itemFor(source->id()) : nullptr;
        const ChangeHistoryNodeItem* to = target ? itemFor(target->id()) : nullptr;
        if (!from || !to)
            continue;
        // Only the middle counts: a pointer elsewhere along a long edge
        // is not on it.
        const QPointF out = from->pos() + QPointF(source->size.width(), nodeEdgeLineOffset);
        const QPointF in = to->pos() + QPointF(0, nodeEdgeLineOffset);
        // The edge leaves the source's right side and enters the target's left side. With a source
        // at x 0, 100 wide, and a target at x 180, the midpoint lies at x 140.
        const QPointF midpoint = (out + in) / 2;
        if (QLineF(midpoint, scenePoint).length() < tolerance)
            return EdgeHit {edge, midpoint};
    }
    return std::nullopt;
}

QToolButton* GraphCanvasView::edgeHoverButton() const { return m_edgeHoverButton.data(); }

void GraphCanvasView::hoverEdges(const QPointF& scenePoint)
{
    // A conflict resolution or a timeline edit offers no insertion.
    if (m_editor.temporalState().mode != CanvasTemporalState::Mode::normal)
        return;
    const std::optional<EdgeHit> hit = hitTestEdge(scenePoint, edgeHoverTolerance);
    if (!hit)
        return hideEdgeHoverButton();
    const Uuid edgeId = hit->edge->id();
    if (m_hoveredEdge == edgeId)
        return; // the delay already runs for it
    m_hoveredEdge = edgeId;
    // Drops the connection made for the previous edge; otherwise one timeout would show a button
    // for both. A button already showing stays until this timeout replaces it.
    m_edgeHoverTimer->disconnect(this);
    connect(m_edgeHoverTimer, &QTimer::timeout, this, [this, edgeId, at = hit->midpoint] { showEdgeHoverButton(edgeId, at); });
    m_edgeHoverTimer->start();
}

void GraphCanvasView::showEdgeHoverButton(const Uuid& edgeId, const QPointF& midpoint)
{
    hideEdgeHoverButton();
    // As a child of the viewport the button keeps its pixel size at any zoom, but it doesn't
    // follow the scene by itself.
    auto* button = new QToolButton(viewport());
    button->setObjectName(QStringLiteral("EdgeInsertButton"));
    button->setFixedSize(edgeHoverButtonSize, edgeHoverButtonSize);
    button->setIcon(symbolIcon(QStringLiteral("plus"), palette().color(QPalette::ButtonText), QSize(12, 12)));
    button->setIconSize(QSize(12, 12));
    button->setAccessibleName(tr("Insert transforms here"));
    button->setToolTip(tr("Insert transforms here"));
    // A round, bordered button.
    button->setStyleSheet(QStringLiteral("QToolButton { border: 1px solid palette(mid); border-radius: %1px; background: palette(button); }"
                                         "QToolButton:pressed { background: palette(mid); }")
                              .arg(edgeHoverButtonSize / 2));
    button->setCursor(Qt::PointingHandCursor);
    connect(button, &QToolButton::clicked, this, &GraphCanvasView::edgeHoverButtonTapped);
    m_edgeHoverButton = button;
    m_edgeHoverButtonEdge = edgeId;
    m_edgeHoverButtonAt = midpoint;
    placeEdgeHoverButton();
    auto* fade = new QGraphicsOpacityEffect(button);
    // Fully transparent before show(), so the button doesn't flash at full strength before the
    // fade begins.
    fade->setOpacity(0);
    button->setGraphicsEffect(fade);
    button->show();
    // The button is the parent, so deleting it mid-fade ends the animation too.
    auto* appear = new QVariantAnimation(button);
    appear->setStartValue(0.0);
    appear->setEndValue(1.0);
    appear->setDuration(edgeHoverFadeMs);
    connect(appear, &QVariantAnimation::valueChanged, fade, [fade](const QVariant& value) { fade->setOpacity(value.toDouble()); });
    appear->start(QAbstractAnimation::DeleteWhenStopped);
}

void GraphCanvasView::hideEdgeHoverButton()
{
    if (m_edgeHoverTimer)
        m_edgeHoverTimer->stop();
    m_hoveredEdge.reset();
    if (QToolButton* button = m_edgeHoverButton.data()) {
        // Cleared at once, because the button itself lives on until the event loop deletes it.
        // Deletion has to wait since a click reaches this method from the button's own signal.
        m_edgeHoverButton.clear();
        button->hide();
        button->deleteLater();
    }
}

// Has to run again whenever the view scrolls or zooms, as it maps the stored scene point to
// viewport pixels.
void GraphCanvasView::placeEdgeHoverButton()
{
    if (QToolButton* button = m_edgeHoverButton.data()) {
        const QPoint centre = mapFromScene(m_edgeHoverButtonAt);
        button->move(centre - QPoint(edgeHoverButtonSize / 2, edgeHoverButtonSize / 2));
    }
}

void GraphCanvasView::edgeHoverButtonTapped()
{
    GraphNodePtr source;
    for (const GraphEdgePtr& edge : m_editor.graph().edges())
        if (edge->id() == m_edgeHoverButtonEdge)
            source = edge->sourceNode.lock();
    // The edge or its source may have gone since the button appeared; then nothing is requested.
    if (!source)
        return;
    // The button goes before the signal, so receivers that change the graph don't find it still
    // up.
    hideEdgeHoverButton();
    emit insertRequested(source);
}

} // namespace vorn
