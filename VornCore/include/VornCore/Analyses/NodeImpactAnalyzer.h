#pragma once
// Asks the engine what a change to a frame's pipeline would break further
// down: a step removed, a step or source replaced, steps inserted. The change
// history checks each change with a baseline (validatePipeline) taken first
// and shows only the problems whose node is not in it.
//
// The frame is the root of a tree: itself and every frame its unions, joins
// and user queries read. The recursive operations and validatePipeline
// analyse the whole tree and take the schema of each frame's source (before
// any step) by frame id; the plain ones analyse the root alone over its
// source's schema. The frames' engine records are made anew on every call.
//
// Nothing is thrown: the problems come back as data, in the engine's order,
// and an empty list means that nothing breaks. When the analysis cannot be
// made (a frame that does not convert, a node outside the tree) the answer
// is one internalError impact. Runs synchronously on the caller's thread.

#include "VornCore/Analyses/NodeImpact.h"
#include "VornCore/Frame/FlowDataFrame.h"
#include "VornCore/Preview/Schema.h"

#include <map>
#include <string>
#include <vector>

namespace vorn {

class NodeImpactAnalyzer {
public:
    NodeImpactAnalyzer() = delete;

    using SourceSchemas = std::map<std::string, Schema>;

    [[nodiscard]] static std::vector<NodeImpact> analyzeRemovalImpact(
        const FlowDataFrame& frame, const NodeIdentifier& removing, const Schema& sourceSchema);
    [[nodiscard]] static std::vector<NodeImpact> analyzeEditImpact(const FlowDataFrame& frame, const NodeIdentifier& editing,
        const NodeReplacement& replacement, const Schema& sourceSchema);
    // Inserts the steps of `inserting` after step `insertAfterIndex` (-1: before the first).
    [[nodiscard]] static std::vector<NodeImpact> analyzeInsertImpact(const FlowDataFrame& frame, const FlowDataFrame& inserting,
        int64_t insertAfterIndex, const Schema& sourceSchema);

    [[nodiscard]] static std::vector<NodeImpact> analyzeRemovalImpactRecursive(
        const FlowDataFrame& frame, const NodeIdentifier& removing, const SourceSchemas& sourceSchemas);
    [[nodiscard]] static std::vector<NodeImpact> analyzeEditImpactRecursive(const FlowDataFrame& frame,
        const NodeIdentifier& editing, const NodeReplacement& replacement, const SourceSchemas& sourceSchemas);
    // `targetFrameId` names the frame of the tree that receives the steps.
    [[nodiscard]] static std::vector<NodeImpact> analyzeInsertImpactRecursive(const FlowDataFrame& frame,
        const std::string& targetFrameId, int64_t insertAfterIndex, const std::vector<AnyTransform>& transformsToInsert,
        const SourceSchemas& sourceSchemas);
    // The problems the tree has as it stands: no steps inserted before the
    // root's first step.
    [[nodiscard]] static std::vector<NodeImpact> validatePipeline(const FlowDataFrame& frame, const SourceSchemas& sourceSchemas);
};

} // namespace vorn
