/*
 * Turns a flow of frames into a graph of nodes, with one node for a frame's source and one for
 * each of its transforms. buildChain() and buildSourcePart() call each other: the first strings a
 * frame's steps behind its source node, the second expands the frames which that source reads.
 * Nodes point back to the flow by frame and step ids, which GraphNodeReference::resolve() turns
 * into a current position. The graph's node list owns the nodes; parent links and edge ends are
 * weak.
 */
#include "VornTrevani/ChangeHistory/NodeGraph.h"

#include <VornCore/Sources/JoinFlowSource.h>
#include <VornCore/Sources/UnionFlowSource.h>
#include <VornCore/Sources/UserProvidedQueryFlowSource.h>

#include <algorithm>
#include <set>

namespace vorn {

// Looks the ids up again on each call, since steps may have moved or gone. A missing frame or step
// gives nullopt, whereas a source reference gives a result without an index.
std::optional<GraphNodeReference::Resolved> GraphNodeReference::resolve(FlowDataFrame& flow) const
{
    FlowDataFramePtr frame = flow.findFrame(m_frameId);
    if (!frame)
        return std::nullopt;
    if (!m_transformId)
        return Resolved {frame, std::nullopt};
    const auto& steps = frame->transforms();
    const auto found = std::find_if(steps.begin(), steps.end(), [&](const AnyTransform& step) { return step.id() == *m_transformId; });
    if (found == steps.end())
        return std::nullopt;
    return Resolved {frame, static_cast<size_t>(found - steps.begin())};
}

GraphNode::GraphNode(std::string title, ChangeHistoryNodeType type)
    : title(std::move(title))
    , nodeType(type)
{
}

GraphEdge::GraphEdge(const GraphNodePtr& source, const GraphNodePtr& target, std::optional<std::string> label)
    : sourceNode(source)
    , targetNode(target)
    , label(std::move(label))
{
}

void NodeGraph::addNode(const GraphNodePtr& node)
{
    m_nodes.push_back(node);
    // A node is a root until connect() gives it a parent, so nodes can be added first and linked
    // afterwards.
    if (node->parent.expired())
        m_roots.push_back(node);
}

void NodeGraph::addEdge(const GraphNodePtr& from, const GraphNodePtr& to, std::optional<std::string> label)
{
    m_edges.push_back(std::make_shared<GraphEdge>(from, to, std::move(label)));
}

void NodeGraph::connect(const GraphNodePtr& parent, const GraphNodePtr& child, std::optional<std::string> label)
{
    parent->children.push_back(child);
    // A child can be connected more than once, as a join is. Each parent then lists it among its
    // children, but child->parent holds the latest one.
    child->parent = parent;
    addEdge(parent, child, std::move(label));
    // The second connection of the same child finds no root entry left, hence the test before
    // erasing.
    const auto root = std::find_if(m_roots.begin(), m_roots.end(), [&](const GraphNodePtr& node) { return node->id() == child->id(); });
    if (root != m_roots.end())
        m_roots.erase(root);
}

GraphNodePtr NodeGraph::node(const Uuid& id) const
{
    for (const GraphNodePtr& node : m_nodes)
        if (node->id() == id)
            return node;
    return nullptr;
}

// Keeps the steps up to and including the given index: index 1 of four steps keeps two, and an
// index past the end keeps them all. Without an index no step remains, just the source. The frame
// id stays the same.
FlowDataFramePtr truncated(const FlowDataFrame& frame, std::optional<size_t> throughTransformAt)
{
    std::vector<AnyTransform> steps;
    if (throughTransformAt) {
        const auto& all = frame.transforms();
        const size_t count = std::min(*throughTransformAt + 1, all.size());
        steps.assign(all.begin(), all.begin() + static_cast<long>(count));
    }
    return FlowDataFrame::make(frame.id(), frame.name(), frame.source(), std::move(steps));
}

namespace {

GraphNodePtr addNode(NodeGraph& graph, std::string title, ChangeHistoryNodeType type, GraphNodeReference reference)
{
    auto node = std::make_shared<GraphNode>(std::move(title), type);
    node->reference = reference;
    graph.addNode(node);
    return node;
}

// A frame read through itself (a crafted file) would recurse forever: a
// frame already on the path is shown as its source node alone.
GraphNodePtr buildChain(NodeGraph& graph, const FlowDataFramePtr& frame, std::set<const FlowDataFrame*>& path);

GraphNodePtr buildSourcePart(NodeGraph& graph, const FlowDataFramePtr& frame, std::set<const FlowDataFrame*>& path)
{
    const AnyFlowSource& source = frame->source();
    const auto sourceReference = GraphNodeReference::source(frame->id());
    // Both inputs are built in full before the node that combines them, so upstream nodes come
    // first in the graph's list. The combining node refers to the frame being built, not to its
    // inputs.
    const auto pair = [&](const FlowDataFramePtr& first, const FlowDataFramePtr& second, const char* title, FlowSourceType type) {
        GraphNodePtr a = buildChain(graph, first, path);
        GraphNodePtr b = buildChain(graph, second, path);
        GraphNodePtr node = addNode(graph, title, type, sourceReference);
        graph.connect(a, node);
        graph.connect(b, node);
        return node;
    };
    switch (source.flowSourceType()) {
    // If the source does not convert to the expected class, the case breaks out to the plain node
    // at the end.
    case FlowSourceType::union_:
        if (const auto* group = source.as<UnionFlowSource>())
            return pair(group->frame1(), group->frame2(), "Union", FlowSourceType::union_);
        break;
    case FlowSourceType::join:
        if (const auto* join = source.as<JoinFlowSource>())
            return pair(join->frame1(), join->frame2(), "Join", FlowSourceType::join);
        break;
    case FlowSourceType::userProvidedQuery:
        if (const auto* query = source.as<UserProvidedQueryFlowSource>()) {
            GraphNodePtr node = addNode(graph, "Query", FlowSourceType::userProvidedQuery, sourceReference);
            // A query that reads no frames stays a lone root, as nothing is connected to it.
            for (const FlowDataFramePtr& read : query->referencedFrames())
                graph.connect(buildChain(graph, read, path), node);
            return node;
        }
        break;
    default:
        break;
    }
    return addNode(graph, frame->name(), source.flowSourceType(), sourceReference);
}

GraphNodePtr buildChain(NodeGraph& graph, const FlowDataFramePtr& frame, std::set<const FlowDataFrame*>& path)
{
    GraphNodePtr previous;
    if (path.insert(frame.get()).second) {
        previous = buildSourcePart(graph, frame, path);
        // Leaving the path again lets a sibling branch expand the same frame. If both sides of a
        // join read frame A, A's chain appears twice, as separate nodes with equal references.
        path.erase(frame.get());
    } else {
        previous = addNode(graph, frame->name(), frame->source().flowSourceType(), GraphNodeReference::source(frame->id()));
    }
    for (const AnyTransform& step : frame->transforms()) {
        GraphNodePtr node = addNode(graph, step.displayTitle(), step.transformType(), GraphNodeReference::transform(frame->id(), step.id()));
        graph.connect(previous, node);
        previous = node;
    }
    // The last node of the chain is what a reader connects to; for a frame without steps it is the
    // source node.
    return previous;
}

} // namespace

GraphNodePtr buildChain(NodeGraph& graph, const FlowDataFramePtr& frame)
{
    std::set<const FlowDataFrame*> path;
    return buildChain(graph, frame, path);
}

// Translates a frame id and a step index into a graph node. Index -1 stands for the source; with
// three steps 0 to 2 are valid and others give null. The index is turned into a step id because
// node references hold ids. If a frame was expanded more than once, the first matching node is
// returned.
GraphNodePtr nodeForIdentifier(const NodeGraph& graph, FlowDataFrame& flow, const std::string& frameId, int64_t transformIndex)
{
    const std::optional<Uuid> id = Uuid::fromString(frameId);
    if (!id)
        return nullptr;
    std::optional<GraphNodeReference> wanted;
    if (transformIndex == -1) {
        wanted = GraphNodeReference::source(*id);
    } else {
        FlowDataFramePtr frame = flow.findFrame(*id);
        if (!frame || transformIndex < 0 || static_cast<size_t>(transformIndex) >= frame->transforms().size())
            return nullptr;
        wanted = GraphNodeReference::transform(*id, frame->transforms()[static_cast<size_t>(transformIndex)].id());
    }
    for (const GraphNodePtr& node : graph.nodes())
        if (node->reference == wanted)
            return node;
    return nullptr;
}

} // namespace vorn
