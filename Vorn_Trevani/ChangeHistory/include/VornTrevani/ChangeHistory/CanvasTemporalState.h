#pragma once
// The mode of the change-history graph and what it makes of each node:
// normal (everything interactive), a timeline edit (nothing interactive,
// nodes past the insertion point dimmed) or a downstream conflict
// resolution (the changed node and the impacted ones marked).
//
// The marks are computed here and applied by the node views. Main thread.

#include "VornTrevani/ChangeHistory/NodeGraph.h"

#include <VornCore/Analyses/NodeImpact.h>

#include <set>
#include <unordered_map>

namespace vorn {

struct CanvasTemporalState {
    enum class Mode { normal, timelineEdit, downstreamConflictResolution };
    Mode mode = Mode::normal;

    // timeline edit
    GraphNodePtr insertionNode;
    std::set<Uuid> insertedIds;

    // conflict resolution
    GraphNodePtr changedNode; // the deleted or edited node
    std::vector<NodeImpact> impacts;
    std::set<Uuid> impactedIds;
    bool isEdit = false;
};

struct NodeMark {
    NodeImpactState impactState = NodeImpactState::none;
    bool interactive = true;
    // Only set when the state changes the node's opacity.
    std::optional<double> alpha;
    // The problem shown by an impacted node's popover; none when the impact
    // named no node of the graph.
    std::optional<NodeImpact> impact;
    bool offersFix = false;
    // Normal mode closes any open impact popover.
    bool closesPopover = false;
};

// One mark per node of `graph`, keyed by node id.
[[nodiscard]] std::unordered_map<Uuid, NodeMark> nodeMarks(
    const NodeGraph& graph, FlowDataFrame& flow, const CanvasTemporalState& state);

// Impacts mapped to their graph nodes; a later impact for a node wins.
[[nodiscard]] std::unordered_map<Uuid, NodeImpact> impactsByNode(
    const NodeGraph& graph, FlowDataFrame& flow, const std::vector<NodeImpact>& impacts);

} // namespace vorn
