/*
 * Describes a join of two frames as a flow source that can be shown to a user, saved as JSON, read
 * back and compared. Both constructors, both setters and fromJson pass their frames through
 * detail::requireFrame, so the methods that dereference m_frame1 and m_frame2 do so without a null
 * check. Saving goes through detail::memberFrameToJson, which stops a frame graph that leads back
 * to itself. The id is part of the saved form and of equality.
 */
#include "VornCore/Sources/JoinFlowSource.h"

#include "VornCore/Foundation/Json.h"
#include "Sources/LocationText.h"
#include "MemberFrames.h"

#include "VornCore/Frame/CombinedSourceLocation.h"

namespace vorn {

// Takes the id from the caller, which is how fromJson restores a saved source under its old
// identity. A null frame throws std::invalid_argument whose text says which side was missing.
JoinFlowSource::JoinFlowSource(const Uuid& id, FlowDataFramePtr frame1, FlowDataFramePtr frame2,
    std::vector<FrameJoinComparison> comparisons, FrameJoinType joinType)
    : m_id(id)
    , m_frame1(detail::requireFrame(std::move(frame1), "A join's first frame"))
    , m_frame2(detail::requireFrame(std::move(frame2), "A join's second frame"))
    , m_comparisons(std::move(comparisons))
    , m_joinType(joinType)
{
}

// Gives the new source a random id, so two joins built from the same arguments do not compare
// equal.
JoinFlowSource::JoinFlowSource(FlowDataFramePtr frame1, FlowDataFramePtr frame2,
    std::vector<FrameJoinComparison> comparisons, FrameJoinType joinType)
    : JoinFlowSource(Uuid::random(), std::move(frame1), std::move(frame2), std::move(comparisons), joinType)
{
}

void JoinFlowSource::setFrame1(FlowDataFramePtr frame)
{
    // The check throws before the assignment happens, so a null argument leaves the previous frame
    // in place.
    m_frame1 = detail::requireFrame(std::move(frame), "A join's first frame");
}

void JoinFlowSource::setFrame2(FlowDataFramePtr frame)
{
    m_frame2 = detail::requireFrame(std::move(frame), "A join's second frame");
}

// Worked out from the member frames on each call, so nothing here has to be refreshed after
// setFrame1 or setFrame2.
FlowSourceLocation JoinFlowSource::flowSourceLocation() const { return combinedFlowSourceLocation(memberFrames()); }

std::string JoinFlowSource::title() const { return "Join source"; }

std::string JoinFlowSource::description() const
{
    // The names are read from the frames at the time of the call, so the text follows a replaced
    // frame.
    return detail::betweenDescription("Join", m_frame1->name(), m_frame2->name());
}

RichText JoinFlowSource::formattedUserFriendlyLocation() const
{
    return detail::betweenLocation("Join", m_frame1->name(), m_frame2->name());
}

Json JoinFlowSource::toJson() const
{
    Json comparisons = Json::array();
    for (const auto& comparison : m_comparisons)
        comparisons.push_back(comparison.toJson());
    // The 5 matches the five keys written below; raise it when adding a key, so that the object
    // does not grow and copy the frames already in it.
    Json out = detail::objectWithRoom(5);
    out["id"] = vorn::toJson(m_id);
    out["frame1"] = detail::memberFrameToJson(*m_frame1);
    out["frame2"] = detail::memberFrameToJson(*m_frame2);
    // Moved because the local array is not used again.
    out["comparisons"] = std::move(comparisons);
    out["joinType"] = vorn::toJson(m_joinType);
    return out;
}

JoinFlowSource JoinFlowSource::fromJson(const Json& value)
{
    json::requireObject(value, "join source");
    const Uuid id = uuidFromJson(json::member(value, "id"), "\"id\"");
    FlowDataFramePtr frame1 = FlowDataFrame::fromJson(json::member(value, "frame1"));
    FlowDataFramePtr frame2 = FlowDataFrame::fromJson(json::member(value, "frame2"));
    std::vector<FrameJoinComparison> comparisons;
    for (const auto& comparison : json::array(value, "comparisons"))
        comparisons.push_back(FrameJoinComparison::fromJson(comparison));
    const FrameJoinType joinType = frameJoinTypeFromJson(json::member(value, "joinType"));
    // Going through the constructor applies the same null checks to decoded frames as to frames
    // handed in by code.
    return JoinFlowSource(id, std::move(frame1), std::move(frame2), std::move(comparisons), joinType);
}

bool operator==(const JoinFlowSource& a, const JoinFlowSource& b)
{
    // Frames are compared by side: a join of A with B differs from a join of B with A unless the
    // two frames are equal. The cheap id test comes first, so sources with different ids never
    // reach the comparison of whole frames.
    return a.m_id == b.m_id && detail::sameFrames(a.m_frame1, b.m_frame1) && detail::sameFrames(a.m_frame2, b.m_frame2)
        && a.m_comparisons == b.m_comparisons && a.m_joinType == b.m_joinType;
}

} // namespace vorn
