#pragma once
// The change-history graph on the canvas's dot grid: one item per node at
// the editor's layout, edges from each node's right edge to the next node's
// left edge along the edge line, and during a timeline edit the portal
// after the insertion node with the steps being inserted inside it.
// Ctrl- or Alt-wheel zooms. A click on an impacted node opens its impact
// popover above it, with Fix where the page can mend the problem; the
// popover closes with the marks that made it.
//
// Main thread only. Emits intents; the page acts on them.

#include <VornTrevani/ChangeHistory/ChangeHistoryEditor.h>

#include <QGraphicsView>
#include <QPointer>

#include <unordered_map>

class QGraphicsRectItem;

namespace vorn {

class ChangeHistoryNodeItem;
class NodeImpactPopoverView;

class GraphCanvasView final : public QGraphicsView {
    Q_OBJECT

public:
    explicit GraphCanvasView(ChangeHistoryEditor& editor, QWidget* parent = nullptr);

    // Rebuilds every item from the editor's graph and layout.
    void rebuild();
    // Applies the editor's marks to the node items.
    void applyMarks();
    void setSelectedNode(const GraphNodePtr& node);
    [[nodiscard]] const GraphNodePtr& selectedNode() const noexcept { return m_selected; }
    [[nodiscard]] ChangeHistoryNodeItem* itemFor(const Uuid& nodeId) const;
    void scrollToNode(const GraphNodePtr& node);
    // Frames the graph in the visible area (at most at full size).
    void centreGraph();
    // Opens the popover of an impacted node (closing any other); nothing for
    // a node without a problem.
    void showImpactPopover(ChangeHistoryNodeItem* item);
    void closeImpactPopover();
    // The open popover's content, or none.
    [[nodiscard]] NodeImpactPopoverView* impactPopover() const;

signals:
    void nodeClicked(const std::shared_ptr<vorn::GraphNode>& node);
    void nodeMenuRequested(const std::shared_ptr<vorn::GraphNode>& node, const QPoint& screenPos);
    void nodeDragRequested(const std::shared_ptr<vorn::GraphNode>& node);
    // The popover's Fix of one problem.
    void fixImpactRequested(const vorn::NodeImpact& impact);

protected:
    void wheelEvent(QWheelEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void addEdges();
    void addPortal();

    ChangeHistoryEditor& m_editor;
    std::unordered_map<Uuid, ChangeHistoryNodeItem*> m_items;
    GraphNodePtr m_selected;
    std::vector<GraphNodePtr> m_portalNodes; // the inserted steps shown in the portal
    QPointer<QWidget> m_popover;
    std::optional<GraphNodeReference> m_popoverNode;
};

} // namespace vorn
