#pragma once
// The change-history graph on the canvas's dot grid: one item per node at
// the editor's layout, edges from each node's right edge to the next node's
// left edge along the edge line, and during a timeline edit the portal
// after the insertion node with the steps being inserted inside it.
// The portal opens in stages: the later nodes move apart (0.18 s), then the
// panel grows in height and in width (0.42 s each, easing out); it closes
// the reverse way (narrowing, shrinking, the nodes closing up, easing in).
// A close while it opens starts from where the opening stands. Steps added
// while it is open move the graph and widen the panel over 0.3 s. Every
// completion handed to these runs exactly once: when its stage chain ends,
// when a later call cuts it short, or when the canvas goes.
// A press on the ground pans (the closed hand shows while it does); a
// click on a node selects it and scrolls it to the middle over 0.3 s. In
// normal mode, the pointer resting 0.3 s near an edge's middle shows a "+"
// there (fading in over 0.2 s) that opens a timeline edit after the edge's
// source node.
// Ctrl- or Alt-wheel zooms, and so do the zoom controls in the corner
// (minus, the level with its presets, plus, Fit: the whole graph framed, at
// most at full size and never so small that the node titles cannot be
// read; a graph longer than that is scrolled instead). Scrolling to a node
// brings it as near the middle as the graph's ends allow: the view never
// goes past the graph's ends into the empty canvas, and a graph that fits
// stays framed whole. The arrow keys move the selection to the next node
// in that direction (Right to a node's outputs, Left to its inputs, Up and
// Down within a column) and keep it in view; the Menu key or Shift+F10
// opens the selected node's menu. A graph that a change leaves entirely
// out of view (a rollback) is framed again. A click on an impacted node
// opens its impact popover above it, with Fix where the page can mend the
// problem; the popover closes with the marks that made it.
//
// Main thread only. Emits intents; the page acts on them.

#include <VornTrevani/ChangeHistory/ChangeHistoryEditor.h>

#include <QGraphicsView>
#include <QPixmap>
#include <QEasingCurve>
#include <QPointer>
#include <QVariantAnimation>

#include <functional>

#include <unordered_map>

class QGraphicsPathItem;
class QGraphicsRectItem;
class QTimer;
class QToolButton;


namespace vorn {

class CanvasZoomController;
class ChangeHistoryNodeItem;
class NodeImpactPopoverView;
class ZoomControls;
class TimelineEditPortalView;

class GraphCanvasView final : public QGraphicsView {
    Q_OBJECT

public:
    // The stages of the timeline-edit portal.
    enum class PortalPhase { closed, widening, growingHeight, growingWidth, open, narrowing, shrinkingHeight, restoring };
    static constexpr int widenDurationMs = 180;
    static constexpr int openDurationMs = 420;
    static constexpr int closeDurationMs = 600;
    static constexpr int commitDurationMs = 600;
    static constexpr int relayoutDurationMs = 300;

    explicit GraphCanvasView(ChangeHistoryEditor& editor, QWidget* parent = nullptr);
    ~GraphCanvasView() override;

    // Rebuilds every item from the editor's graph and layout. An edit that
    // opened starts the portal's opening; one that ended, its closing.
    void rebuild();
    // Lays the graph out again and moves the items there (over 0.3 s,
    // easing in and out, when `animated`). A layout not animated ends an
    // animated one where it stands (its completions run).
    void applyLayout(bool animated);
    // While the portal is open: lays the graph out for the portal's current
    // contents and moves the items and the panel's width there over
    // `durationMs`, then runs `completion` (also when cut short or when the
    // canvas goes). Nothing at all, the completion included, without an
    // open portal.
    void animateTimelineEditLayout(int durationMs, std::function<void()> completion = {});
    // Whether an animated re-layout is under way.
    [[nodiscard]] bool isRelayouting() const;

    // --- The timeline-edit portal
    // Grows the portal after the insertion node (height, then width, each
    // over `durationMs`).
    void openTimelineEditPortal(const GraphNodePtr& insertionNode, int durationMs, std::function<void()> completion = {});
    // Narrows and shrinks it (0.7 × duration each), removes it and closes
    // the gap (0.3 × duration); at once without a portal.
    void closeTimelineEditPortal(int durationMs, std::function<void()> completion = {});
    // Removes it at once; every edge shows again.
    void removeTimelineEditPortal();
    // Moves the nodes after the insertion point towards the gap's full
    // width (`to` 1) or back to none (`to` 0).
    void widenSpacing(double to, int durationMs, std::function<void()> completion = {});
    // The portal's bump before a commit lands; `completion` at once
    // without a portal.
    void playCommitAnimation(std::function<void()> completion);
    [[nodiscard]] PortalPhase portalPhase() const noexcept { return m_phase; }
    [[nodiscard]] TimelineEditPortalView* portal() const noexcept { return m_portal; }
    // Where the open portal's panel goes in the scene (empty when closed).
    [[nodiscard]] QRectF portalTargetRect() const;
    // Applies the editor's marks to the node items.
    void applyMarks();
    void setSelectedNode(const GraphNodePtr& node);
    [[nodiscard]] const GraphNodePtr& selectedNode() const noexcept { return m_selected; }
    [[nodiscard]] ChangeHistoryNodeItem* itemFor(const Uuid& nodeId) const;
    // Scrolls the node's centre to the middle of the view; over 0.3 s,
    // easing in and out, when `animated`.
    void scrollToNode(const GraphNodePtr& node, bool animated = false);
    // A puff of smoke over each of these nodes (that go away); nothing for
    // a node without an item.
    void poof(const std::vector<Uuid>& nodeIds);
    // What a node's drag shows: the node as drawn here at 70 % opacity, and
    // where the pointer holds it (none without an item).
    struct DragImage {
        QPixmap pixmap;
        QPoint hotSpot;
    };
    [[nodiscard]] std::optional<DragImage> dragImage(const GraphNodePtr& node) const;
    // Scrolls a scene point towards the middle of the view, as far as the
    // graph's ends (and a margin) allow: a graph that fits stays centred.
    void scrollToCenter(const QPointF& scenePoint, bool animated);
    [[nodiscard]] bool isScrollAnimating() const;
    // Scrolls as little as it takes to show the node whole.
    void keepInView(const GraphNodePtr& node);
    // Frames the graph in the visible area at the zoom it has: centred when
    // it fits; otherwise with the selected node in view, as near the middle
    // as the graph's ends allow (without a selection, its sources first).
    void frameGraph();
    // Zooms out as far as it takes to show the whole graph, never past full
    // size nor below readableZoomLevel(), then frames it.
    void fitGraph();
    // The smallest zoom at which the node titles are still drawn at
    // minimumTitlePixels (80 % with the default fonts).
    static constexpr double minimumTitlePixels = 9;
    [[nodiscard]] int readableZoomLevel() const;
    // How far the view may show canvas beyond the graph's ends (scene points).
    static constexpr double graphMargin = 40;
    // The zoom in percent (25 to 400), which the zoom controls show and set.
    [[nodiscard]] CanvasZoomController& zoom() noexcept { return *m_zoom; }
    [[nodiscard]] ZoomControls* zoomControls() const noexcept { return m_zoomControls; }
    // The node an arrow key goes to from `from`; none where there is none.
    [[nodiscard]] GraphNodePtr neighbour(const GraphNodePtr& from, Qt::Key arrow) const;
    // Opens the popover of an impacted node (closing any other); nothing for
    // a node without a problem.
    void showImpactPopover(ChangeHistoryNodeItem* item);
    void closeImpactPopover();
    // The open popover's content, or none.
    [[nodiscard]] NodeImpactPopoverView* impactPopover() const;

    // --- The insert button over an edge
    static constexpr double edgeHoverTolerance = 20; // scene points from the edge's middle
    static constexpr int edgeHoverDelayMs = 300;
    static constexpr int edgeHoverFadeMs = 200;
    static constexpr int edgeHoverButtonSize = 24;
    struct EdgeHit {
        GraphEdgePtr edge;
        QPointF midpoint; // in the scene
    };
    // The first edge, in the graph's order, whose middle (halfway from its
    // source's right edge to its target's left edge, on the edge line) lies
    // strictly within `tolerance` of the scene point.
    [[nodiscard]] std::optional<EdgeHit> hitTestEdge(const QPointF& scenePoint, double tolerance) const;
    // The "+" on screen, or none.
    [[nodiscard]] QToolButton* edgeHoverButton() const;
    // The edge the pointer rests near while the delay runs.
    [[nodiscard]] std::optional<Uuid> hoveredEdgeId() const noexcept { return m_hoveredEdge; }
    // Whether a press on the ground is panning the view now.
    [[nodiscard]] bool isPanning() const noexcept { return m_panning; }

signals:
    void nodeClicked(const std::shared_ptr<vorn::GraphNode>& node);
    void nodeMenuRequested(const std::shared_ptr<vorn::GraphNode>& node, const QPoint& screenPos);
    void nodeDragRequested(const std::shared_ptr<vorn::GraphNode>& node);
    // The popover's Fix of one problem.
    void fixImpactRequested(const vorn::NodeImpact& impact);
    // The "+" of an edge: steps are to be inserted after its source node.
    void insertRequested(const std::shared_ptr<vorn::GraphNode>& after);

protected:
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    // A ring inside the graph's edge while it has the keyboard.
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    struct EdgeItem {
        QGraphicsPathItem* item;
        Uuid id;
        Uuid source;
        Uuid target;
        bool shownWithPortal; // the layout shows it while the portal does
    };

    // rebuild()'s steps: the portal's nodes and the layout's room for them
    // while a timeline edit is under way; one item per graph node, wired to
    // the view's signals; the graph kept framed in the viewport.
    void prepareTimelineEditLayout(const std::optional<TimelineEditSession>& session);
    void addNodeItems();
    void keepGraphInView();
    void addEdges();
    void refreshPortal();
    void placeItems();
    void updateEdgePaths();
    void ensureStubs();
    void deletePortalItems();
    void startTimelineEditPortal();
    // Runs one stage of `durationMs`: `step` gets the eased progress, `done`
    // follows only when the stage ran to its end.
    void runStage(PortalPhase phase, int durationMs, QEasingCurve::Type easing, std::function<void(double)> step,
        std::function<void()> done);
    void stopStage();
    // Runs every held completion once.
    void flushCompletions();
    void runAnimatedLayout(int durationMs);
    void flushRelayoutCompletions();

    void placeZoomControls();
    void placeImpactPopover();
    void hoverEdges(const QPointF& scenePoint);
    void showEdgeHoverButton(const Uuid& edgeId, const QPointF& midpoint);
    void hideEdgeHoverButton();
    void placeEdgeHoverButton();
    void edgeHoverButtonTapped();
    [[nodiscard]] QRectF graphBounds() const;
    // Where the view's middle may go for `wanted`, kept within the graph.
    [[nodiscard]] QPointF clampedCentre(const QPointF& wanted) const;

    ChangeHistoryEditor& m_editor;
    CanvasZoomController* m_zoom = nullptr;
    ZoomControls* m_zoomControls = nullptr;
    std::unordered_map<Uuid, ChangeHistoryNodeItem*> m_items;
    GraphNodePtr m_selected;
    std::vector<GraphNodePtr> m_portalNodes; // the inserted steps shown in the portal
    std::vector<EdgeItem> m_edges;
    // Node positions without and with the portal's gap; items stand between
    // the two by m_gap (0 none, 1 full).
    std::unordered_map<Uuid, QPointF> m_closedPositions;
    std::unordered_map<Uuid, QPointF> m_openPositions;
    // An animated relayout: items move from these by m_relayoutProgress,
    // and the portal's panel from this width.
    std::unordered_map<Uuid, QPointF> m_relayoutFrom;
    std::optional<double> m_relayoutPortalWidthFrom;
    double m_relayoutProgress = 1;
    QPointer<QVariantAnimation> m_relayoutAnimation;
    std::vector<std::function<void()>> m_relayoutCompletions;
    // Where the items of the graph stood before a rebuild (by node id): an
    // animated relayout right after it starts from there.
    std::unordered_map<Uuid, QPointF> m_carriedPositions;
    double m_gap = 0;
    double m_portalHeight = 0; // 0 to 1 of the open height
    double m_portalWidth = 0;  // 0 to 1 of the open width
    PortalPhase m_phase = PortalPhase::closed;
    // The portal survives rebuilds (it lives between an edit's changes).
    TimelineEditPortalView* m_portal = nullptr;
    QGraphicsPathItem* m_leftStub = nullptr;
    QGraphicsPathItem* m_rightStub = nullptr;
    // The layout info of the open (or closing) portal.
    std::optional<TimelineEditLayoutInfo> m_timelineInfo;
    // Where the panel stood last: a closing portal whose insertion node went
    // (the commit rebuilt the graph) collapses there.
    QRectF m_portalRect;
    QPointer<QVariantAnimation> m_stage;
    std::vector<std::function<void()>> m_completions;
    QPointer<QWidget> m_popover;
    std::optional<GraphNodeReference> m_popoverNode;
    Uuid m_popoverItem;
    QPointer<QVariantAnimation> m_scroll;
    // Panning: where the press was (in the view) and the scroll bars then.
    bool m_panning = false;
    QPoint m_panStart;
    QPoint m_panStartScroll;
    // The edge hover: the edge waited on, the delay, and the button shown
    // (with the edge it inserts on and where it stands in the scene).
    std::optional<Uuid> m_hoveredEdge;
    QTimer* m_edgeHoverTimer = nullptr;
    QPointer<QToolButton> m_edgeHoverButton;
    Uuid m_edgeHoverButtonEdge;
    QPointF m_edgeHoverButtonAt;
};

} // namespace vorn
