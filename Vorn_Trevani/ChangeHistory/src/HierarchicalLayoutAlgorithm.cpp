/*
 * Places the nodes of a graph in layers by their distance from the roots. The stages of layout()
 * feed one another: edges are gathered into m_sources, depths follow from them, nodes are grouped
 * into m_layers, ordered by parent and then given coordinates. Results are written onto the nodes
 * themselves, so node sizes must be set before layout() and canvasSize() is read after it.
 * m_sources holds raw pointers, which are good while the graph keeps its nodes.
 */
#include "VornTrevani/ChangeHistory/HierarchicalLayoutAlgorithm.h"

#include <algorithm>
#include <deque>
#include <unordered_map>

namespace vorn {

void HierarchicalLayoutAlgorithm::layout(NodeGraph& graph)
{
    m_sources.clear();
    for (const GraphEdgePtr& edge : graph.edges()) {
        const GraphNodePtr source = edge->sourceNode.lock();
        const GraphNodePtr target = edge->targetNode.lock();
        // An edge whose end is gone counts for nothing.
        if (source && target)
            m_sources[target->id()].push_back(source.get());
    }
    assignDepths(graph);
    buildLayers(graph);
    orderNodesInLayers();
    assignPositions(graph);
}

// Walks the graph from the nodes without incoming edges and gives each child the longest distance
// found so far. With A to C, A to B and B to C, C first gets 1 from A, then 2 from B, and is
// queued after B has released it. Counts come from the edges but are released through children, so
// the two must agree, as NodeGraph::connect() keeps them.
void HierarchicalLayoutAlgorithm::assignDepths(const NodeGraph& graph)
{
    std::unordered_map<Uuid, int> incoming;
    for (const GraphNodePtr& node : graph.nodes()) {
        node->depth = -1;
        incoming[node->id()] = 0;
    }
    for (const auto& [target, sources] : m_sources)
        incoming[target] += static_cast<int>(sources.size());
    std::deque<GraphNode*> queue;
    for (const GraphNodePtr& node : graph.nodes()) {
        if (incoming[node->id()] == 0) {
            node->depth = 0;
            queue.push_back(node.get());
        }
    }
    while (!queue.empty()) {
        GraphNode* node = queue.front();
        queue.pop_front();
        for (const GraphNodePtr& child : node->children) {
            child->depth = std::max(child->depth, node->depth + 1);
            if (--incoming[child->id()] == 0)
                queue.push_back(child.get());
        }
    }
    // Nodes on a cycle (and nodes reachable only through one) stay at -1.
    for (const GraphNodePtr& node : graph.nodes())
        if (node->depth < 0)
            node->depth = 0;
}

void HierarchicalLayoutAlgorithm::buildLayers(const NodeGraph& graph)
{
    // Starting at 0 gives an empty graph one empty layer. Depths must be 0 or more by now, since
    // they are cast to an unsigned index below.
    int maxDepth = 0;
    for (const GraphNodePtr& node : graph.nodes())
        maxDepth = std::max(maxDepth, node->depth);
    m_layers.assign(static_cast<size_t>(maxDepth) + 1, {});
    for (const GraphNodePtr& node : graph.nodes())
        m_layers[static_cast<size_t>(node->depth)].push_back(node);
}

void HierarchicalLayoutAlgorithm::orderNodesInLayers()
{
    for (size_t layer = 0; layer < m_layers.size(); ++layer) {
        auto& nodes = m_layers[layer];
        if (layer > 0) {
            // Parents sit in earlier layers, whose indexInLayer is already final. Children whose
            // parents have index 1, 0, 1 end up as 0, 1, 1, and the stable sort keeps the two
            // equal ones in their former order. A node without a parent counts as 0.
            std::stable_sort(nodes.begin(), nodes.end(), [](const GraphNodePtr& a, const GraphNodePtr& b) {
                const GraphNodePtr pa = a->parent.lock();
                const GraphNodePtr pb = b->parent.lock();
                return (pa ? pa->indexInLayer : 0) < (pb ? pb->indexInLayer : 0);
            });
        }
        for (size_t i = 0; i < nodes.size(); ++i)
            nodes[i]->indexInLayer = static_cast<int>(i);
    }
}

void HierarchicalLayoutAlgorithm::assignPositions(const NodeGraph& graph)
{
    // Only left to right is ever configured; top to bottom swaps the axes.
    const bool vertical = config.direction == GraphLayoutConfiguration::LayoutDirection::topToBottom;
    double cursor = config.padding;
    for (size_t layer = 0; layer < m_layers.size(); ++layer) {
        // With gapAfterDepth 1 the extra width goes in front of layer 2. Both sides are widened to
        // a signed type before comparing.
        if (config.gapAfterDepth && static_cast<long>(layer) == static_cast<long>(*config.gapAfterDepth) + 1)
            cursor += config.gapWidth;
        double widest = 0;
        const auto& nodes = m_layers[layer];
        for (size_t i = 0; i < nodes.size(); ++i) {
            GraphNode& node = *nodes[i];
            // With padding 20, spacing 10 and nodes 50 high, the offsets are 20, 80 and 140.
            const double across = config.padding + static_cast<double>(i) * ((vertical ? node.size.width() : node.size.height()) + config.verticalSpacing);
            node.position = vertical ? QPointF(across, cursor) : QPointF(cursor, across);
            widest = std::max(widest, vertical ? node.size.height() : node.size.width());
        }
        if (!vertical)
            alignLayerToParents(layer, graph);
        cursor += config.horizontalSpacing + widest;
    }
}

void HierarchicalLayoutAlgorithm::alignLayerToParents(size_t layer, const NodeGraph&)
{
    if (layer == 0)
        return;
    // Works on a copy of the list, so the sort below leaves m_layers and indexInLayer as they
    // were, while the positions change on the shared nodes.
    std::vector<GraphNodePtr> nodes = m_layers[layer];
    for (const GraphNodePtr& node : nodes) {
        const auto found = m_sources.find(node->id());
        if (found == m_sources.end())
            continue;
        // Centres the node on the span of its sources. Sources at y 0 and y 100, both 40 high,
        // span 0 to 140, so a node 40 high is put at 70 - 20 = 50.
        double top = found->second.front()->position.y();
        double bottom = top + found->second.front()->size.height();
        for (const GraphNode* source : found->second) {
            top = std::min(top, source->position.y());
            bottom = std::max(bottom, source->position.y() + source->size.height());
        }
        node->position.setY((top + bottom) * 0.5 - node->size.height() * 0.5);
    }
    std::stable_sort(nodes.begin(), nodes.end(), [](const GraphNodePtr& a, const GraphNodePtr& b) { return a->position.y() < b->position.y(); });
    // Centring can make neighbours overlap. Going from the top, a node too close to the one above
    // is pushed down: three nodes 40 high that want y 50, with spacing 10, land at 50, 100 and
    // 150.
    for (size_t i = 1; i < nodes.size(); ++i) {
        const GraphNode& above = *nodes[i - 1];
        GraphNode& below = *nodes[i];
        const double least = above.position.y() + above.size.height() + config.verticalSpacing;
        if (below.position.y() < least)
            below.position.setY(least);
    }
}

QSizeF HierarchicalLayoutAlgorithm::canvasSize(const NodeGraph& graph) const
{
    if (graph.nodes().empty())
        return {1000, 1000};
    double right = 0;
    double bottom = 0;
    for (const GraphNodePtr& node : graph.nodes()) {
        right = std::max(right, node->position.x() + node->size.width());
        bottom = std::max(bottom, node->position.y() + node->size.height());
    }
    // Positions already include the leading padding: with padding 20, a node at x 20 and 100 wide
    // gives right 120 and a width of 160.
    return {right + 2 * config.padding, bottom + 2 * config.padding};
}

} // namespace vorn
