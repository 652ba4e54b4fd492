#pragma once
// The values in which the question "what would this change to a pipeline
// break?" and its answer travel (NodeImpactAnalyzer.h asks the engine).
//
// A node is one step of one frame's pipeline, or a frame's source (index -1).
// Plain immutable values; safe on any thread.

#include "CVornCore/Records/CImpactNodeType.h"
#include "VornCore/Sources/AnyFlowSource.h"
#include "VornCore/Transforms/AnyTransform.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

class NodeIdentifier {
public:
    NodeIdentifier(std::string frameId, int64_t transformIndex);

    // The id of the frame that owns the node, in the canonical upper-case
    // form frame records carry.
    [[nodiscard]] const std::string& frameId() const noexcept { return m_frameId; }
    // Zero-based position of the step in that frame's steps; -1 for its source.
    [[nodiscard]] int64_t transformIndex() const noexcept { return m_transformIndex; }

    friend bool operator==(const NodeIdentifier&, const NodeIdentifier&) = default;

private:
    std::string m_frameId;
    int64_t m_transformIndex;
};

// What an edited node becomes: exactly one of a step and a source.
class NodeReplacement {
public:
    static NodeReplacement forTransform(AnyTransform transform);
    static NodeReplacement forSource(AnyFlowSource source);

    [[nodiscard]] const std::optional<AnyTransform>& transform() const noexcept { return m_transform; }
    [[nodiscard]] const std::optional<AnyFlowSource>& source() const noexcept { return m_source; }

private:
    NodeReplacement() = default;
    std::optional<AnyTransform> m_transform;
    std::optional<AnyFlowSource> m_source;
};

// What kind of problem an impact is. The case index is the engine's number.
enum class ImpactErrorCategory {
    missingColumn,          // "missing_column"
    sourceRemoved,          // "source_removed"
    columnTypeMismatch,     // "column_type_mismatch"
    schemaResolutionFailed, // "schema_resolution_failed"
    internalError,          // "internal_error"
};

// What kind of node is affected; its own numbering, not the step kinds'.
// The step kinds' nodes are the engine's list (CVORN_STEP_KINDS in
// CVornCore/Records/CStepKinds.h), in its order, so a new kind's node
// is named there once; each raw text is that list's ("merge_values").
enum class ImpactNodeType {
#define VORN_IMPACT_NODE_CASE(name, rawText, Record) name,
    CVORN_STEP_KINDS(VORN_IMPACT_NODE_CASE)
#undef VORN_IMPACT_NODE_CASE
    compositeSource, // "composite_source": a union or join
    userQuerySource, // "user_query_source"
    unknown,
};

[[nodiscard]] std::string_view rawValue(ImpactErrorCategory category) noexcept;
[[nodiscard]] std::string_view rawValue(ImpactNodeType type) noexcept;
// Exactly the raw texts (case-sensitive); nothing for any other text.
[[nodiscard]] std::optional<ImpactErrorCategory> impactErrorCategoryFromRawValue(std::string_view text) noexcept;
[[nodiscard]] std::optional<ImpactNodeType> impactNodeTypeFromRawValue(std::string_view text) noexcept;
// The engine's numbers: 0 … 3 give their case, every other (4 and above,
// negative) internalError; 0 up to unknown's give their case, every other
// unknown.
[[nodiscard]] ImpactErrorCategory impactErrorCategoryFromEngineNumber(int32_t number) noexcept;
[[nodiscard]] ImpactNodeType impactNodeTypeFromEngineNumber(int32_t number) noexcept;

// One problem that a change would cause.
class NodeImpact {
public:
    NodeImpact(NodeIdentifier nodeIdentifier, ImpactErrorCategory errorCategory, ImpactNodeType nodeType,
        std::string debugMessage, std::vector<std::string> affectedColumns);

    [[nodiscard]] const NodeIdentifier& nodeIdentifier() const noexcept { return m_nodeIdentifier; }
    [[nodiscard]] ImpactErrorCategory errorCategory() const noexcept { return m_errorCategory; }
    [[nodiscard]] ImpactNodeType nodeType() const noexcept { return m_nodeType; }
    // The engine's explanation, unchanged.
    [[nodiscard]] const std::string& debugMessage() const noexcept { return m_debugMessage; }
    // The columns concerned, in the engine's order.
    [[nodiscard]] const std::vector<std::string>& affectedColumns() const noexcept { return m_affectedColumns; }

private:
    NodeIdentifier m_nodeIdentifier;
    ImpactErrorCategory m_errorCategory;
    ImpactNodeType m_nodeType;
    std::string m_debugMessage;
    std::vector<std::string> m_affectedColumns;
};

} // namespace vorn

// Hashed by their raw text.
template <>
struct std::hash<vorn::ImpactErrorCategory> {
    size_t operator()(vorn::ImpactErrorCategory category) const noexcept { return std::hash<std::string_view>()(vorn::rawValue(category)); }
};
template <>
struct std::hash<vorn::ImpactNodeType> {
    size_t operator()(vorn::ImpactNodeType type) const noexcept { return std::hash<std::string_view>()(vorn::rawValue(type)); }
};
