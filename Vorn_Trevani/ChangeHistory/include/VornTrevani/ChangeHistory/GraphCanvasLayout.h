#pragma once
// Turns a step graph into where everything goes on the change-history
// canvas: node positions centred in a fixed area, the timeline-edit
// portal's geometry, which edges show and which are dashed, and the size the
// canvas must take. Pure geometry: the views apply the result.
//
// Main thread only: it rewrites the nodes' depth, index and position.

#include "VornTrevani/ChangeHistory/HierarchicalLayoutAlgorithm.h"

#include <QSizeF>

#include <set>
#include <unordered_map>

namespace vorn {

// A node's edge line runs this far below its top (the centre of its icon box).
inline constexpr double nodeEdgeLineOffset = 35;
// The graph is centred in this area; the canvas grows past it when needed.
inline constexpr double graphCanvasExtent = 3000;

struct TimelineEditLayoutInfo {
    Uuid insertionNodeId;
    int insertedTransformCount = 0;
    std::set<Uuid> insertedNodeIds;
    double portalWidth = 0;
    double canvasHeight = 0;
};

struct PortalGeometry {
    double centerX = 0;
    double width = 0;
    double edgeY = 0;
    double sourceOutputX = 0; // where the line leaves the insertion node
    double targetInputX = 0;  // where it enters the next node
};

struct LayoutResult {
    std::unordered_map<Uuid, QPointF> nodePositions;
    QSizeF canvasSize;
    std::optional<PortalGeometry> portalGeometry;
    std::unordered_map<Uuid, float> edgeVisibility; // 1 shown, 0 hidden
    std::set<Uuid> dashedEdgeIds;
};

class GraphCanvasLayout {
public:
    [[nodiscard]] LayoutResult computeLayout(NodeGraph& graph, const GraphLayoutConfiguration& configuration,
        const std::optional<TimelineEditLayoutInfo>& timelineEdit, QSizeF available = {graphCanvasExtent, graphCanvasExtent});

    [[nodiscard]] static std::optional<PortalGeometry> computePortalGeometry(
        const NodeGraph& graph, const std::optional<TimelineEditLayoutInfo>& timelineEdit, double horizontalSpacing);
    static void computeEdgeVisibility(
        const NodeGraph& graph, const std::optional<TimelineEditLayoutInfo>& timelineEdit, LayoutResult& result);

    [[nodiscard]] const HierarchicalLayoutAlgorithm& algorithm() const noexcept { return m_algorithm; }

private:
    HierarchicalLayoutAlgorithm m_algorithm;
};

// The graph's width for centring: spacing × D + first node's width × (D + 1)
// + 2 × padding (+ an open portal's width), D the deepest depth.
[[nodiscard]] double graphContentWidth(
    const NodeGraph& graph, const GraphLayoutConfiguration& configuration, std::optional<double> portalWidth);
// Where a root's left edge goes: centred in the canvas, never closer than
// the padding.
[[nodiscard]] double rootLeadingOffset(double contentWidth, const GraphLayoutConfiguration& configuration);

} // namespace vorn
