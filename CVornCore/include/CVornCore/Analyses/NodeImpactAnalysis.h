#pragma once
// What a change to a frame's pipeline would break further down, found before
// the change is made: a step or a dependent frame that reads a column that
// would no longer be there, a column whose type would no longer fit, a frame
// a query reads that would be gone, a schema that cannot be worked out.
//
// A symbolic pass over schemas, not data: each frame of the tree starts from
// the schema of its source (given by the caller, as the preview engine
// reported it), and its steps are compiled in turn over column names and
// types with the frame query compiler's own checks; a union, join or user
// query takes the columns its frames give after the change (a user query is
// bound by DuckDB against them, never run). Nothing is read from a file.
//
// Problems are reported as data, never thrown. When the analysis cannot be
// made (a node that is not in the tree, an index outside the pipeline, an
// engine that cannot be asked) the answer is an internal-error impact, never
// an empty list, which means "nothing breaks".
//
// Node numbering: a step is (frame id, its index in the frame's pipeline
// before the change), so problems compare with a baseline taken on the
// unchanged tree; a frame's source is index -1; inserted steps are numbered
// by their place after the insertion. Static and stateless; safe on any thread.

#include "CVornCore/Records/CAnyFlowSource.h"
#include "CVornCore/Records/CAnyTransform.h"
#include "CVornCore/Records/CFlowDataFrame.h"
#include "CVornCore/Records/CImpactNodeType.h"
#include "CVornCore/Preview/CSchema.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace cvorn {

struct NodeIdentifier {
    std::string frameId;        // canonical upper-case id of the frame that owns the node
    int32_t transformIndex = 0; // position in that frame's pipeline; -1 for its source
};

// What an edited node becomes: a step or a source (exactly one is present).
struct NodeReplacement {
    std::optional<CAnyTransform> transform;
    std::optional<CAnyFlowSource> source;
};

// Case index = the engine's number.
enum class CImpactErrorCategory : int32_t {
    missingColumn = 0,
    sourceRemoved = 1,
    columnTypeMismatch = 2,
    schemaResolutionFailed = 3,
    internalError = 4,
};

struct CNodeImpact {
    NodeIdentifier node;
    int32_t errorCategory = 0; // CImpactErrorCategory
    int32_t nodeType = 0;      // CImpactNodeType
    std::string debugMessage;
    std::vector<std::string> affectedColumns;
};

class NodeImpactAnalysis {
public:
    NodeImpactAnalysis() = delete;

    // The schema of each frame's source by frame id.
    using SchemaMap = std::unordered_map<std::string, CSchema>;

    // The plain forms analyse the root frame alone, over `sourceSchema`.
    [[nodiscard]] static std::vector<CNodeImpact> analyzeRemovalImpact(
        const CFlowDataFrame& frame, const NodeIdentifier& node, const CSchema& sourceSchema);
    [[nodiscard]] static std::vector<CNodeImpact> analyzeEditImpact(
        const CFlowDataFrame& frame, const NodeIdentifier& node, const NodeReplacement& replacement, const CSchema& sourceSchema);
    // Inserts the steps of `inserting` after step `insertAfterIndex` (-1: first).
    [[nodiscard]] static std::vector<CNodeImpact> analyzeInsertImpact(
        const CFlowDataFrame& frame, const CFlowDataFrame& inserting, int32_t insertAfterIndex, const CSchema& sourceSchema);

    // The recursive forms analyse the whole tree of `frame`.
    [[nodiscard]] static std::vector<CNodeImpact> analyzeRemovalImpactRecursive(
        const CFlowDataFrame& frame, const NodeIdentifier& node, const SchemaMap& sourceSchemas);
    [[nodiscard]] static std::vector<CNodeImpact> analyzeEditImpactRecursive(
        const CFlowDataFrame& frame, const NodeIdentifier& node, const NodeReplacement& replacement, const SchemaMap& sourceSchemas);
    // Inserting no steps before the first step of the root itself changes
    // nothing: the answer lists the problems the tree has as it stands.
    [[nodiscard]] static std::vector<CNodeImpact> analyzeInsertImpactRecursive(const CFlowDataFrame& frame,
        const std::string& targetFrameId, int32_t insertAfterIndex, const std::vector<CAnyTransform>& transformsToInsert,
        const SchemaMap& sourceSchemas);
};

} // namespace cvorn
