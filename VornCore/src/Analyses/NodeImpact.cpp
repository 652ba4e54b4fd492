/*
 * Translates impact categories and node types between enum cases, raw texts and engine numbers,
 * and builds the value types that describe a node, its replacement and an impact. The texts are
 * found by position, so each array must keep the order of its enum. A text that matches nothing
 * gives nullopt, while an engine number out of range gives a catch-all case.
 */
#include "VornCore/Analyses/NodeImpact.h"

#include <utility>

namespace vorn {

namespace {

constexpr std::array<std::string_view, 5> categoryTexts = {
    "missing_column", "source_removed", "column_type_mismatch", "schema_resolution_failed", "internal_error"};

#define VORN_IMPACT_NODE_TEXT(name, rawText, Record) std::string_view(rawText),
// The macro writes a comma after each step kind's text, so the three fixed texts follow directly.
// A kind added to CVORN_STEP_KINDS gets its text here by itself.
constexpr std::array nodeTypeTexts = {CVORN_STEP_KINDS(VORN_IMPACT_NODE_TEXT) std::string_view("composite_source"),
    std::string_view("user_query_source"), std::string_view("unknown")};
#undef VORN_IMPACT_NODE_TEXT

// Compares only the number of texts; a wrong order would still compile.
static_assert(nodeTypeTexts.size() == static_cast<size_t>(ImpactNodeType::unknown) + 1,
    "nodeTypeTexts: one text per ImpactNodeType, in its order");

template <class Enum, size_t N>
std::optional<Enum> fromText(const std::array<std::string_view, N>& texts, std::string_view text)
{
    // The index of the exact match becomes the case: "source_removed" is at 1 in categoryTexts and
    // gives the category numbered 1.
    for (size_t i = 0; i < N; ++i) {
        if (texts[i] == text)
            return static_cast<Enum>(i);
    }
    return std::nullopt;
}

} // namespace

NodeIdentifier::NodeIdentifier(std::string frameId, int64_t transformIndex)
    : m_frameId(std::move(frameId))
    , m_transformIndex(transformIndex)
{
}

// Sets the transform alone; forSource does the same for the source, so a replacement made by
// either holds one of the two.
NodeReplacement NodeReplacement::forTransform(AnyTransform transform)
{
    NodeReplacement replacement;
    replacement.m_transform = std::move(transform);
    return replacement;
}

NodeReplacement NodeReplacement::forSource(AnyFlowSource source)
{
    NodeReplacement replacement;
    replacement.m_source = std::move(source);
    return replacement;
}

// The case is used as an index without a range check, so it must be a declared one.
std::string_view rawValue(ImpactErrorCategory category) noexcept { return categoryTexts[static_cast<size_t>(category)]; }

std::string_view rawValue(ImpactNodeType type) noexcept { return nodeTypeTexts[static_cast<size_t>(type)]; }

std::optional<ImpactErrorCategory> impactErrorCategoryFromRawValue(std::string_view text) noexcept
{
    return fromText<ImpactErrorCategory>(categoryTexts, text);
}

std::optional<ImpactNodeType> impactNodeTypeFromRawValue(std::string_view text) noexcept
{
    return fromText<ImpactNodeType>(nodeTypeTexts, text);
}

ImpactErrorCategory impactErrorCategoryFromEngineNumber(int32_t number) noexcept
{
    // The unsigned cast lets one comparison cover negative numbers too: -1 becomes 4294967295,
    // which is above 3 and gives internalError.
    const auto index = static_cast<uint32_t>(number);
    return index <= 3 ? static_cast<ImpactErrorCategory>(index) : ImpactErrorCategory::internalError;
}

ImpactNodeType impactNodeTypeFromEngineNumber(int32_t number) noexcept
{
    // The engine numbers its node types as this enum's cases, unknown last.
    const auto index = static_cast<uint32_t>(number);
    return index < static_cast<uint32_t>(ImpactNodeType::unknown) ? static_cast<ImpactNodeType>(index)
                                                                   : ImpactNodeType::unknown;
}

NodeImpact::NodeImpact(NodeIdentifier nodeIdentifier, ImpactErrorCategory errorCategory, ImpactNodeType nodeType,
    std::string debugMessage, std::vector<std::string> affectedColumns)
    : m_nodeIdentifier(std::move(nodeIdentifier))
    , m_errorCategory(errorCategory)
    , m_nodeType(nodeType)
    , m_debugMessage(std::move(debugMessage))
    , m_affectedColumns(std::move(affectedColumns))
{
}

} // namespace vorn
