/*
 * Wraps a query text and the frames it refers to as one source. The hash covers the query, the
 * frames and the places where they are referenced, and the source location is derived from the
 * frames.
 */
#include "CVornCore/Records/CUserProvidedQuerySource.h"

#include "CVornCore/Records/CFlowDataFrame.h"

#include "FrameSourceLocations.h"
#include "SourceHashing.h"

#include <stdexcept>
#include <utility>

namespace cvorn {

CUserProvidedQuerySource::CUserProvidedQuerySource(std::string id, std::string query,
    std::vector<std::shared_ptr<const CFlowDataFrame>> referencedFrames,
    std::vector<CFrameReferenceLocation> frameReferenceLocations)
    : m_id(std::move(id))
    , m_query(std::move(query))
    , m_referencedFrames(std::move(referencedFrames))
    , m_frameReferenceLocations(std::move(frameReferenceLocations))
{
    // An empty list passes, but a null entry throws. The other methods dereference each frame
    // without a check.
    for (const auto& frame : m_referencedFrames) {
        if (!frame)
            throw std::invalid_argument("A query source cannot refer to a missing frame.");
    }
}

uint64_t CUserProvidedQuerySource::hash() const
{
    using namespace stablehash;
    uint64_t h = sourceSeed(kind);
    combineText(h, m_query);
    combineCount(h, m_referencedFrames.size());
    for (const auto& frame : m_referencedFrames) {
        // The frame's id is hashed beside its content hash because the reference locations name
        // frames by id. Giving a frame another id therefore changes the hash input even if its
        // content stays the same.
        combineText(h, frame->id());
        combine(h, frame->hash());
    }
    combineCount(h, m_frameReferenceLocations.size());
    for (const auto& location : m_frameReferenceLocations) {
        combineText(h, location.frameId);
        combine(h, static_cast<uint64_t>(location.index));
    }
    return h;
}

std::vector<CSourceLocation> CUserProvidedQuerySource::sourceLocation() const
{
    // With no frames there is nothing to ask for a location, so the query counts as local.
    if (m_referencedFrames.empty())
        return {CSourceLocation::local};
    std::vector<const CFlowDataFrame*> frames;
    frames.reserve(m_referencedFrames.size());
    // The raw pointers are borrowed; m_referencedFrames keeps the frames alive during the call.
    for (const auto& frame : m_referencedFrames)
        frames.push_back(frame.get());
    return sourceLocationsOf(frames);
}

} // namespace cvorn
