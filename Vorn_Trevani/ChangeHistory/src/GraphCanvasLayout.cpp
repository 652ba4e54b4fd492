/*
 * Places a graph's nodes, centres them in the available space and works out what a timeline edit
 * adds: a wider gap, the portal's geometry and the hidden or dashed edges. computeLayout writes
 * the final positions into the nodes themselves, and the portal is computed from those, so the
 * order of its steps matters. The free functions at the end derive a width and a leading offset
 * from depths and sizes without laying anything out.
 */
#include "VornTrevani/ChangeHistory/GraphCanvasLayout.h"

#include <algorithm>

namespace vorn {

LayoutResult GraphCanvasLayout::computeLayout(NodeGraph& graph, const GraphLayoutConfiguration& configuration,
    const std::optional<TimelineEditLayoutInfo>& timelineEdit, QSizeF available)
{
    LayoutResult result;
    if (graph.nodes().empty()) {
        result.canvasSize = available;
        return result;
    }
    m_algorithm.config = configuration;
    m_algorithm.layout(graph);
    if (timelineEdit) {
        if (GraphNodePtr insertion = graph.node(timelineEdit->insertionNodeId)) {
            // The insertion node's depth is read after the first pass; the second pass lays the
            // whole graph out again with the gap behind that depth.
            GraphLayoutConfiguration widened = configuration;
            widened.gapAfterDepth = insertion->depth;
            // The portal can widen the configured gap but not narrow it: 100 and a portal of 300
            // give 300.
            widened.gapWidth = std::max(configuration.gapWidth, timelineEdit->portalWidth);
            m_algorithm.config = widened;
            m_algorithm.layout(graph);
        }
    }
    const QSizeF content = m_algorithm.canvasSize(graph);
    // Content 600 wide in 1000 shifts by 200. Content larger than the space is not shifted, so it
    // never moves to negative offsets.
    const QPointF offset(std::max(0.0, (available.width() - content.width()) * 0.5),
        std::max(0.0, (available.height() - content.height()) * 0.5));
    for (const GraphNodePtr& node : graph.nodes()) {
        node->position += offset;
        result.nodePositions[node->id()] = node->position;
    }
    // Has to follow the shift above, as it reads node positions.
    result.portalGeometry = computePortalGeometry(graph, timelineEdit, configuration.horizontalSpacing);
    computeEdgeVisibility(graph, timelineEdit, result);
    result.canvasSize = QSizeF(std::max(content.width(), available.width()), std::max(content.height(), available.height()));
    return result;
}

std::optional<PortalGeometry> GraphCanvasLayout::computePortalGeometry(
    const NodeGraph& graph, const std::optional<TimelineEditLayoutInfo>& timelineEdit, double horizontalSpacing)
{
    if (!timelineEdit)
        return std::nullopt;
    const GraphNodePtr node = graph.node(timelineEdit->insertionNodeId);
    if (!node)
        return std::nullopt;
    PortalGeometry geometry;
    geometry.sourceOutputX = node->position.x() + node->size.width();
    geometry.edgeY = node->position.y() + nodeEdgeLineOffset;
    const double out = geometry.sourceOutputX;
    // Only the first child sets the portal's far side, even if the node has several.
    const GraphNode* next = node->children.empty() ? nullptr : node->children.front().get();
    // With inserted nodes the portal has its given width; otherwise it spans the gap. With the
    // output at 200, a spacing of 100 and no child, the input is at 300, the width 100 and the
    // centre 250.
    if (!timelineEdit->insertedNodeIds.empty()) {
        geometry.width = timelineEdit->portalWidth;
        geometry.targetInputX = next ? next->position.x() : out + timelineEdit->portalWidth;
        geometry.centerX = out + timelineEdit->portalWidth * 0.5;
    } else {
        geometry.targetInputX = next ? next->position.x() : out + horizontalSpacing;
        geometry.width = geometry.targetInputX - out;
        geometry.centerX = (out + geometry.targetInputX) * 0.5;
    }
    return geometry;
}

void GraphCanvasLayout::computeEdgeVisibility(
    const NodeGraph& graph, const std::optional<TimelineEditLayoutInfo>& timelineEdit, LayoutResult& result)
{
    if (!timelineEdit) {
        for (const GraphEdgePtr& edge : graph.edges())
            result.edgeVisibility[edge->id()] = 1;
        return;
    }
    const GraphNodePtr insertion = graph.node(timelineEdit->insertionNodeId);
    const int insertionDepth = insertion ? insertion->depth : 0;
    const auto inserted = [&](const GraphNodePtr& node) { return node && timelineEdit->insertedNodeIds.count(node->id()) > 0; };
    for (const GraphEdgePtr& edge : graph.edges()) {
        // The ends are weak references; one that has expired counts as missing in the tests below.
        const GraphNodePtr source = edge->sourceNode.lock();
        const GraphNodePtr target = edge->targetNode.lock();
        // The edge leaving the insertion node gives way to the portal's
        // stubs; edges of inserted nodes are drawn inside the portal.
        const bool hidden = (source && source->id() == timelineEdit->insertionNodeId) || inserted(source) || inserted(target);
        result.edgeVisibility[edge->id()] = hidden ? 0 : 1;
        const int sourceDepth = source ? source->depth : 0;
        // Until a step is inserted, edges that cross the insertion point are dashed. At insertion
        // depth 1 those from 1 to 2 or from 0 to 3 qualify, one from 2 to 3 does not.
        if (timelineEdit->insertedTransformCount == 0 && target && sourceDepth <= insertionDepth && insertionDepth < target->depth)
            result.dashedEdgeIds.insert(edge->id());
    }
}

// Takes the first node's width for every column, or 80 without nodes. Depth 2, width 80, spacing
// 40, padding 20 and a portal of 100 give 80 + 240 + 40 + 100 = 460.
double graphContentWidth(const NodeGraph& graph, const GraphLayoutConfiguration& configuration, std::optional<double> portalWidth)
{
    int deepest = 0;
    for (const GraphNodePtr& node : graph.nodes())
        deepest = std::max(deepest, node->depth);
    const double nodeWidth = graph.nodes().empty() ? 80 : graph.nodes().front()->size.width();
    return configuration.horizontalSpacing * deepest + nodeWidth * (deepest + 1) + 2 * configuration.padding + portalWidth.value_or(0);
}

double rootLeadingOffset(double contentWidth, const GraphLayoutConfiguration& configuration)
{
    // With an extent of 1000, content 600 wide starts at 200; content as wide as the extent or
    // wider starts at the padding.
    return std::max(configuration.padding, (std::max(contentWidth, graphCanvasExtent) - contentWidth) / 2);
}

} // namespace vorn
