/*
 * Unions two frames as one source. Both frames are checked once in the constructor, so the other
 * methods can use them without a null test.
 */
#include "CVornCore/Records/CUnionedFrameFlowSource.h"

#include "CVornCore/Records/CFlowDataFrame.h"

#include "FrameSourceLocations.h"
#include "SourceHashing.h"

#include <stdexcept>
#include <utility>

namespace cvorn {

CUnionedFrameFlowSource::CUnionedFrameFlowSource(std::string id, std::shared_ptr<const CFlowDataFrame> frame1,
    std::shared_ptr<const CFlowDataFrame> frame2, std::vector<CUnionColumnMatch> columnMatches)
    : m_id(std::move(id))
    , m_frame1(std::move(frame1))
    , m_frame2(std::move(frame2))
    , m_columnMatches(std::move(columnMatches))
{
    // The parameters were moved from above, so the check has to look at the members.
    if (!m_frame1 || !m_frame2)
        throw std::invalid_argument("A union source needs both of its frames.");
}

uint64_t CUnionedFrameFlowSource::hash() const
{
    using namespace stablehash;
    // The id is not folded in; unions that differ only in it hash alike.
    uint64_t h = sourceSeed(kind);
    combine(h, m_frame1->hash());
    combine(h, m_frame2->hash());
    // Folding in the count first makes the number of column matches part of the hash, even when it
    // is zero.
    combineCount(h, m_columnMatches.size());
    for (const auto& match : m_columnMatches) {
        combineText(h, match.column1);
        combineText(h, match.column2);
        combineText(h, match.finalName);
    }
    return h;
}

std::vector<CSourceLocation> CUnionedFrameFlowSource::sourceLocation() const
{
    return sourceLocationsOf({m_frame1.get(), m_frame2.get()});
}

} // namespace cvorn
