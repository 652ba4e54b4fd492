#pragma once
// The change history's usage events and the properties every one of them
// carries: the graph's node and edge counts while a graph is on screen, a
// node's title and type (and, for a step still in the live flow, its
// transform type), then the event's own properties; a key given twice keeps
// the later value. Names are title case, keys snake_case.
//
// Main thread only (it resolves nodes in the live flow).

#include "VornTrevani/ChangeHistory/NodeGraph.h"

#include <QVariantMap>

namespace vorn {

namespace ChangeHistoryEvents {
inline constexpr const char* opened = "Change History Opened";
inline constexpr const char* nodeDeleted = "Change History Node Deleted";
inline constexpr const char* nodeEdited = "Change History Node Edited";
inline constexpr const char* nodeRolledBack = "Change History Node Rolled Back";
inline constexpr const char* frameCreatedFromNode = "Change History Frame Created From Node";
inline constexpr const char* conflictResolutionEntered = "Change History Conflict Resolution Entered";
inline constexpr const char* conflictResolutionCommitted = "Change History Conflict Resolution Committed";
inline constexpr const char* conflictResolutionCancelled = "Change History Conflict Resolution Cancelled";
inline constexpr const char* quickFixApplied = "Change History Quick Fix Applied";
inline constexpr const char* diffOverlayToggled = "Change History Diff Overlay Toggled";
inline constexpr const char* timelineEditStarted = "Change History Timeline Edit Started";
inline constexpr const char* timelineEditCommitted = "Change History Timeline Edit Committed";
inline constexpr const char* timelineEditCancelled = "Change History Timeline Edit Cancelled";
} // namespace ChangeHistoryEvents

// "node_title", "node_type" ("source", "transform", or "unknown" without a
// reference) and, for a step that resolves in `liveFlow`, "transform_type".
[[nodiscard]] QVariantMap changeHistoryNodeProperties(const GraphNode& node, FlowDataFrame* liveFlow);

// An event's properties: "graph_node_count" and "graph_edge_count" when
// `graph` is given, the node's when `node` is, then `own`.
[[nodiscard]] QVariantMap changeHistoryEventProperties(
    const NodeGraph* graph, const GraphNode* node, FlowDataFrame* liveFlow, const QVariantMap& own = {});

// The properties of a pending conflict resolution's events: "source_action"
// ("deleting", "inserting" without an edited step, else "editing") and, when
// the resolution replaces a step, that step's "transform_type".
[[nodiscard]] QVariantMap conflictResolutionProperties(
    bool isDeletion, bool hasEditedStep, std::optional<TransformType> replacementType);

} // namespace vorn
