/*
 * Works out how each graph node is marked in the canvas's current mode, keyed by node id. While
 * conflicts are being resolved, nodeMarks calls impactsByNode to tie problems given by frame and
 * step index to graph nodes. Node ids change on every rebuild, so a result fits only the graph it
 * was made from, and the timeline edit relies on depths the layout has already written.
 */
#include "VornTrevani/ChangeHistory/CanvasTemporalState.h"

namespace vorn {

std::unordered_map<Uuid, NodeImpact> impactsByNode(const NodeGraph& graph, FlowDataFrame& flow, const std::vector<NodeImpact>& impacts)
{
    std::unordered_map<Uuid, NodeImpact> mapped;
    for (const NodeImpact& impact : impacts) {
        const NodeIdentifier& at = impact.nodeIdentifier();
        // A problem that resolves to no node is dropped; of several on one node, the last in the
        // list wins.
        if (GraphNodePtr node = nodeForIdentifier(graph, flow, at.frameId(), at.transformIndex()))
            mapped.insert_or_assign(node->id(), impact);
    }
    return mapped;
}

std::unordered_map<Uuid, NodeMark> nodeMarks(const NodeGraph& graph, FlowDataFrame& flow, const CanvasTemporalState& state)
{
    std::unordered_map<Uuid, NodeMark> marks;
    switch (state.mode) {
    case CanvasTemporalState::Mode::normal:
        for (const GraphNodePtr& node : graph.nodes())
            marks[node->id()] = NodeMark {NodeImpactState::none, true, 1.0, std::nullopt, false, true};
        break;
    case CanvasTemporalState::Mode::timelineEdit: {
        const int insertionDepth = state.insertionNode ? state.insertionNode->depth : 0;
        for (const GraphNodePtr& node : graph.nodes()) {
            NodeMark mark;
            mark.interactive = false;
            const bool kept = state.insertedIds.count(node->id()) > 0 || (state.insertionNode && node->id() == state.insertionNode->id());
            // Depth decides, not ancestry: with the insertion at depth 2, a node at depth 3 fades
            // even on another branch, unless it was just inserted.
            if (!kept && node->depth > insertionDepth)
                mark.alpha = 0.4;
            marks[node->id()] = mark;
        }
        break;
    }
    case CanvasTemporalState::Mode::downstreamConflictResolution: {
        const auto mapped = impactsByNode(graph, flow, state.impacts);
        for (const GraphNodePtr& node : graph.nodes()) {
            NodeMark mark;
            // Tested first, so the changed node keeps its own marking even when impactedIds holds
            // it too.
            if (state.changedNode && node->id() == state.changedNode->id()) {
                mark.impactState = state.isEdit ? NodeImpactState::edited : NodeImpactState::deleted;
            } else if (state.impactedIds.count(node->id())) {
                mark.impactState = NodeImpactState::impacted;
                // Membership in impactedIds is enough for the marking and the fix; without a
                // mapped problem only the details are absent.
                if (auto found = mapped.find(node->id()); found != mapped.end())
                    mark.impact = found->second;
                mark.offersFix = true;
            }
            marks[node->id()] = mark;
        }
        break;
    }
    }
    return marks;
}

} // namespace vorn
