/*
 * Visits a frame and the frames it is built from, depth first, calling the visitor on a frame
 * before the ones beneath it. Joins and unions lead on to their two frames and a user's query to
 * the frames it references; other sources end the branch.
 */
#include "CVornCore/Sql/FrameWalk.h"

#include "CVornCore/Records/CJoinedFrameFlowSource.h"
#include "CVornCore/Records/CUnionedFrameFlowSource.h"
#include "CVornCore/Records/CUserProvidedQuerySource.h"
#include "CVornCore/Sql/FrameQueryCompiler.h"

#include <set>

namespace cvorn {

namespace {

void walk(const CFlowDataFrame& frame, std::set<const CFlowDataFrame*>& seen,
    const std::function<void(const CFlowDataFrame&)>& visit, int depth)
{
    // The depth test comes first, so a frame met too deep is not marked as seen. Frames are told
    // apart by address: a shared one is visited once, equal ones held as separate objects each get
    // a visit.
    if (depth > FrameQueryCompiler::maximumFrameDepth || !seen.insert(&frame).second)
        return;
    visit(frame);
    const CAnyFlowSource& source = frame.source();
    if (const auto* joined = source.as<CJoinedFrameFlowSource>()) {
        walk(*joined->frame1(), seen, visit, depth + 1);
        walk(*joined->frame2(), seen, visit, depth + 1);
    } else if (const auto* unioned = source.as<CUnionedFrameFlowSource>()) {
        walk(*unioned->frame1(), seen, visit, depth + 1);
        walk(*unioned->frame2(), seen, visit, depth + 1);
    } else if (const auto* query = source.as<CUserProvidedQuerySource>()) {
        for (const auto& referenced : query->referencedFrames())
            walk(*referenced, seen, visit, depth + 1);
    }
}

} // namespace

void walkFrameTree(const CFlowDataFrame& frame, const std::function<void(const CFlowDataFrame&)>& visit)
{
    std::set<const CFlowDataFrame*> seen;
    walk(frame, seen, visit, 0);
}

} // namespace cvorn
