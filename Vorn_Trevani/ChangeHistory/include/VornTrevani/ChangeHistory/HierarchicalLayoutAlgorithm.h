#pragma once
// Places the nodes of a step graph as columns from left to right: depth is
// the longest path from the roots, each layer follows the order of the
// layer before it, each node is centred on the nodes that feed it and
// overlapping nodes are pushed apart. It can open an extra gap after one
// depth, which the timeline edit uses for its portal.
//
// Writes `depth`, `indexInLayer` and `position` into the nodes in place;
// every run recomputes everything. Main thread only (the canvas reads the
// same nodes).

#include "VornTrevani/ChangeHistory/NodeGraph.h"

#include <optional>
#include <unordered_map>
#include <vector>

namespace vorn {

struct GraphLayoutConfiguration {
    enum class LayoutDirection { leftToRight, topToBottom };

    double horizontalSpacing = 200; // widest node of a layer to the next layer
    double verticalSpacing = 80;    // between nodes stacked in one layer
    double padding = 50;            // left and top margin
    LayoutDirection direction = LayoutDirection::leftToRight;
    std::optional<int> gapAfterDepth;
    double gapWidth = 180;
};

class HierarchicalLayoutAlgorithm {
public:
    explicit HierarchicalLayoutAlgorithm(GraphLayoutConfiguration config = {})
        : config(config)
    {
    }

    GraphLayoutConfiguration config;

    void layout(NodeGraph& graph);
    // The content's size: largest right and bottom edge plus twice the padding
    // (1000 × 1000 for an empty graph).
    [[nodiscard]] QSizeF canvasSize(const NodeGraph& graph) const;
    [[nodiscard]] const std::vector<std::vector<GraphNodePtr>>& layers() const noexcept { return m_layers; }

private:
    void assignDepths(const NodeGraph& graph);
    void buildLayers(const NodeGraph& graph);
    void orderNodesInLayers();
    void assignPositions(const NodeGraph& graph);
    void alignLayerToParents(size_t layer, const NodeGraph& graph);

    std::vector<std::vector<GraphNodePtr>> m_layers;
    // Each node's inputs, in edge order, gathered once per run so that a
    // run stays linear in the size of the graph.
    std::unordered_map<Uuid, std::vector<const GraphNode*>> m_sources;
};

} // namespace vorn
