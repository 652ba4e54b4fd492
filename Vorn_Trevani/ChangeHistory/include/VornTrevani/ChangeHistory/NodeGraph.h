#pragma once
// The graph of one change-history page: one node per source and per step of
// a frame and of every frame its union, join or query source reads, an edge
// from each node to the node that consumes its output.
//
// The graph owns its nodes and edges; `children` keeps consumers alive while
// `parent` and the edge ends are weak, so dropping the graph frees all. Node
// ids are fresh on every rebuild: what must outlive a rebuild (selection,
// impact marks) is carried by a GraphNodeReference or a NodeIdentifier.
//
// Main thread only; never shared with background work.

#include <VornCore/Foundation/Uuid.h>
#include <VornCore/Frame/FlowDataFrame.h>
#include <VornCore/Sources/FlowSource.h>
#include <VornCore/Transforms/Transform.h>

#include <QPointF>
#include <QSizeF>

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vorn {

// What a node stands for: the source of a frame, or one step of it (by the
// step's id, never by index, so a stale node resolves to nothing).
class GraphNodeReference {
public:
    static GraphNodeReference source(const Uuid& frameId) { return GraphNodeReference(frameId, std::nullopt); }
    static GraphNodeReference transform(const Uuid& frameId, const Uuid& transformId)
    {
        return GraphNodeReference(frameId, transformId);
    }

    [[nodiscard]] const Uuid& frameId() const noexcept { return m_frameId; }
    [[nodiscard]] bool isSource() const noexcept { return !m_transformId.has_value(); }
    [[nodiscard]] const std::optional<Uuid>& transformId() const noexcept { return m_transformId; }

    // The frame holding the node in `flow`'s tree and, for a step, its index.
    struct Resolved {
        FlowDataFramePtr frame;
        std::optional<size_t> transformIndex; // none for a source
    };
    [[nodiscard]] std::optional<Resolved> resolve(FlowDataFrame& flow) const;

    friend bool operator==(const GraphNodeReference&, const GraphNodeReference&) = default;

private:
    GraphNodeReference(const Uuid& frameId, std::optional<Uuid> transformId)
        : m_frameId(frameId)
        , m_transformId(transformId)
    {
    }
    Uuid m_frameId;
    std::optional<Uuid> m_transformId;
};

// The kind of a node, which picks its icon and its detail view.
using ChangeHistoryNodeType = std::variant<FlowSourceType, TransformType>;

// The marking a node carries while the downstream impact of a change shows.
enum class NodeImpactState { none, deleted, edited, impacted };

class GraphNode {
public:
    GraphNode(std::string title, ChangeHistoryNodeType type);

    [[nodiscard]] const Uuid& id() const noexcept { return m_id; }
    std::string title;
    ChangeHistoryNodeType nodeType;
    std::optional<GraphNodeReference> reference;
    QPointF position; // top-left corner, canvas coordinates (y grows downward)
    QSizeF size {80, 90};
    std::vector<std::shared_ptr<GraphNode>> children;
    std::weak_ptr<GraphNode> parent; // the input connected last
    int depth = 0;
    int indexInLayer = 0;

private:
    Uuid m_id = Uuid::random();
};
using GraphNodePtr = std::shared_ptr<GraphNode>;

class GraphEdge {
public:
    GraphEdge(const GraphNodePtr& source, const GraphNodePtr& target, std::optional<std::string> label);
    [[nodiscard]] const Uuid& id() const noexcept { return m_id; }
    std::weak_ptr<GraphNode> sourceNode;
    std::weak_ptr<GraphNode> targetNode;
    std::optional<std::string> label;
    double lineWidth = 2;

private:
    Uuid m_id = Uuid::random();
};
using GraphEdgePtr = std::shared_ptr<GraphEdge>;

class NodeGraph {
public:
    // Appends the node; a node without parent also becomes a root.
    void addNode(const GraphNodePtr& node);
    // Appends an edge; duplicates and reverse edges are accepted as they come.
    void addEdge(const GraphNodePtr& from, const GraphNodePtr& to, std::optional<std::string> label = std::nullopt);
    // Child joins the parent's children, takes it as parent, gets the edge
    // (the last of `edges` afterwards) and stops being a root.
    void connect(const GraphNodePtr& parent, const GraphNodePtr& child, std::optional<std::string> label = std::nullopt);

    [[nodiscard]] const std::vector<GraphNodePtr>& nodes() const noexcept { return m_nodes; }
    [[nodiscard]] const std::vector<GraphEdgePtr>& edges() const noexcept { return m_edges; }
    [[nodiscard]] const std::vector<GraphNodePtr>& rootNodes() const noexcept { return m_roots; }
    [[nodiscard]] GraphNodePtr node(const Uuid& id) const;

private:
    std::vector<GraphNodePtr> m_nodes;
    std::vector<GraphEdgePtr> m_edges;
    std::vector<GraphNodePtr> m_roots;
};

// The frame as it stood at a node: its id, name and source and its first
// index + 1 steps (none without an index).
[[nodiscard]] FlowDataFramePtr truncated(const FlowDataFrame& frame, std::optional<size_t> throughTransformAt);

// Builds the chain of `frame` into `graph` (its source part, then one node
// per step) and returns the chain's last node.
GraphNodePtr buildChain(NodeGraph& graph, const FlowDataFramePtr& frame);

// The graph node that an impact's node names: the source node of the frame
// for index -1, otherwise the node of the frame's step at that index in
// `flow`. None for a frame id that is no UUID or names nothing.
[[nodiscard]] GraphNodePtr nodeForIdentifier(
    const NodeGraph& graph, FlowDataFrame& flow, const std::string& frameId, int64_t transformIndex);

} // namespace vorn
