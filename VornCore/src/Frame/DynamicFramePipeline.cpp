// How a dynamic frame becomes an ordinary frame: the frames its query reads
// and the steps its chart settings stand for.

#include "VornCore/Frame/DynamicFrame.h"

#include "Support/Utf8.h"

#include "CVornCore/Language/CDynamicFrame.h"
#include "CVornCore/Language/VornExpressionParser.h"
#include "VornCore/Transforms/FilterTransform.h"
#include "VornCore/Transforms/GroupByTransform.h"
#include "VornCore/Transforms/SortTransform.h"

#include <algorithm>
#include <set>

namespace vorn {

namespace {

// The parser's references of `query`, in text order, their ids as valid UTF-8.
std::vector<FrameReferenceLocation> frameReferences(const std::string& query)
{
    std::vector<FrameReferenceLocation> out;
    for (const auto& reference : cvorn::VornExpressionParser::ReferencedFrameIdsInQuery(query))
        out.emplace_back(detail::validUtf8(reference.frameId), reference.index);
    return out;
}

} // namespace

std::vector<Uuid> DynamicFrame::queryReferencedIds() const
{
    std::vector<Uuid> ids;
    if (!query() || query()->empty())
        return ids;
    for (const auto& reference : frameReferences(*query())) {
        const auto id = Uuid::fromString(reference.frameId());
        if (id && std::find(ids.begin(), ids.end(), *id) == ids.end())
            ids.push_back(*id);
    }
    return ids;
}

FlowDataFramePtr DynamicFrame::buildFlowDataFrame() const
{
    // A query of blanks is the user's and is used as it stands.
    std::string text = query() && !query()->empty() ? *query() : cvorn::CDynamicFrame::defaultQuery(m_baseFrameId.toString());
    std::vector<FrameReferenceLocation> locations = frameReferences(text);

    std::vector<FlowDataFramePtr> frames;
    std::set<Uuid> seen;
    for (const auto& location : locations) {
        const auto id = Uuid::fromString(location.frameId());
        if (!id || !seen.insert(*id).second)
            continue;
        // The document's current frame wins; the stored base frame serves
        // only when the resolver is absent or does not know the id.
        FlowDataFramePtr frame = m_frameResolver ? m_frameResolver(*id) : nullptr;
        if (!frame && *id == m_baseFrameId && m_baseResolved)
            frame = m_baseFrame;
        if (!frame)
            throwUnresolved(*id);
        frames.push_back(std::move(frame));
    }

    // Each step is wrapped afresh, so every build gives new step ids.
    std::vector<AnyTransform> steps;
    if (!groupingColumns().empty() || !groupingAggregates().empty())
        steps.emplace_back(GroupByTransform(groupingColumns(), groupingAggregates(), {}));
    if (!filterRules().empty())
        steps.emplace_back(FilterTransform(filterRules()));
    if (!sortDescriptors().empty())
        steps.emplace_back(SortTransform(sortDescriptors()));

    UserProvidedQueryFlowSource source(m_id, std::move(text), std::move(frames), std::move(locations));
    return FlowDataFrame::make(m_id, name(), AnyFlowSource(source), std::move(steps));
}

} // namespace vorn
