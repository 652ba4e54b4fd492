/*
 * Joins two frames as one source. The constructor guarantees that both frames exist, and hashing
 * and location lookup rely on that when they use the pointers unchecked.
 */
#include "CVornCore/Records/CJoinedFrameFlowSource.h"

#include "CVornCore/Records/CFlowDataFrame.h"

#include "FrameSourceLocations.h"
#include "SourceHashing.h"

#include <stdexcept>
#include <utility>

namespace cvorn {

CJoinedFrameFlowSource::CJoinedFrameFlowSource(std::string id, std::shared_ptr<const CFlowDataFrame> frame1,
    std::shared_ptr<const CFlowDataFrame> frame2, std::vector<CFrameJoinComparison> comparisons,
    CFrameJoinType joinType)
    : m_id(std::move(id))
    , m_frame1(std::move(frame1))
    , m_frame2(std::move(frame2))
    , m_comparisons(std::move(comparisons))
    , m_joinType(joinType)
{
    // Tests the members, not the parameters, which are null after the moves.
    if (!m_frame1 || !m_frame2)
        throw std::invalid_argument("A join source needs both of its frames.");
}

uint64_t CJoinedFrameFlowSource::hash() const
{
    using namespace stablehash;
    // The id is left out, so joins that differ only in their id hash alike.
    uint64_t h = sourceSeed(kind);
    combine(h, m_frame1->hash());
    combine(h, m_frame2->hash());
    // The count goes before the entries, which makes the length of the list part of the hash.
    combineCount(h, m_comparisons.size());
    for (const auto& comparison : m_comparisons) {
        combineText(h, comparison.column1);
        combineText(h, comparison.column2);
        combineCode(h, comparison.comparator);
    }
    combineCode(h, m_joinType);
    return h;
}

std::vector<CSourceLocation> CJoinedFrameFlowSource::sourceLocation() const
{
    return sourceLocationsOf({m_frame1.get(), m_frame2.get()});
}

} // namespace cvorn
