/*
 * Wraps each source kind in a named frame through frameOver, taking the frames by value and moving
 * them into the source, so a test can keep its own pointers and pass one frame twice.
 */
#pragma once
// Small builders for frames over real source kinds, shared by the frame tests.

#include "CoreTestSupport.h"

#include "VornCore/Sources/AthenaFlowSource.h"
#include "VornCore/Sources/JoinFlowSource.h"
#include "VornCore/Sources/LocalFlowSource.h"
#include "VornCore/Sources/UnionFlowSource.h"
#include "VornCore/Sources/UserProvidedQueryFlowSource.h"
#include "VornCore/Transforms/ColumnCastTransform.h"

#include <string>

namespace vorn::testing {

inline FlowDataFramePtr unionFrame(FlowDataFramePtr a, FlowDataFramePtr b, const std::string& name = "Union")
{
    return frameOver(UnionFlowSource(std::move(a), std::move(b), {}), name);
}

inline FlowDataFramePtr joinFrame(FlowDataFramePtr a, FlowDataFramePtr b, const std::string& name = "Join")
{
    return frameOver(JoinFlowSource(std::move(a), std::move(b), {}, FrameJoinType::inner), name);
}

// Frames and locations are stored as passed and not worked out from the text. The default query
// names no frame, even when some are given.
inline FlowDataFramePtr queryFrame(std::vector<FlowDataFramePtr> frames, std::vector<FrameReferenceLocation> locations = {},
    const std::string& query = "SELECT 1", const std::string& name = "Query")
{
    return frameOver(UserProvidedQueryFlowSource(query, std::move(frames), std::move(locations)), name);
}

// Calls with the same column and type give equal steps, which the tests on repeated steps rely on.
inline ColumnCastTransform castTo(const std::string& column, CastableType type = CastableType::Double())
{
    return ColumnCastTransform(column, std::move(type));
}

} // namespace vorn::testing
