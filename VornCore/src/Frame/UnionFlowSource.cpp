/*
 * Describes a union of two frames, with the column matches that pair them, as a flow source that
 * can be shown, saved, loaded and compared. Frames are checked for null wherever they enter, which
 * lets the describing and saving methods dereference them directly. Saving and comparing hand each
 * frame to the shared helpers in detail, so nested sources are written whole and cycles are
 * reported instead of followed.
 */
#include "VornCore/Sources/UnionFlowSource.h"

#include "VornCore/Foundation/Json.h"
#include "Sources/LocationText.h"
#include "MemberFrames.h"

#include "VornCore/Frame/CombinedSourceLocation.h"

namespace vorn {

// Keeps the given id. The column matches are stored as they come, with no check here against the
// columns of the two frames.
UnionFlowSource::UnionFlowSource(
    const Uuid& id, FlowDataFramePtr frame1, FlowDataFramePtr frame2, std::vector<UnionColumnMatch> columnMatches)
    : m_id(id)
    , m_frame1(detail::requireFrame(std::move(frame1), "A union's first frame"))
    , m_frame2(detail::requireFrame(std::move(frame2), "A union's second frame"))
    , m_columnMatches(std::move(columnMatches))
{
}

// Used for a source that has no identity yet; the random id also makes it unequal to other sources
// with the same content.
UnionFlowSource::UnionFlowSource(
    FlowDataFramePtr frame1, FlowDataFramePtr frame2, std::vector<UnionColumnMatch> columnMatches)
    : UnionFlowSource(Uuid::random(), std::move(frame1), std::move(frame2), std::move(columnMatches))
{
}

void UnionFlowSource::setFrame1(FlowDataFramePtr frame)
{
    // Replaces only the frame: m_columnMatches stays as it was, so a caller whose new frame has
    // other columns must update the matches too. A null frame throws and changes nothing.
    m_frame1 = detail::requireFrame(std::move(frame), "A union's first frame");
}

void UnionFlowSource::setFrame2(FlowDataFramePtr frame)
{
    m_frame2 = detail::requireFrame(std::move(frame), "A union's second frame");
}

// Depends on the current member frames and is not cached here.
FlowSourceLocation UnionFlowSource::flowSourceLocation() const { return combinedFlowSourceLocation(memberFrames()); }

std::string UnionFlowSource::title() const { return "Union source"; }

std::string UnionFlowSource::description() const
{
    return detail::betweenDescription("Union", m_frame1->name(), m_frame2->name());
}

RichText UnionFlowSource::formattedUserFriendlyLocation() const
{
    return detail::betweenLocation("Union", m_frame1->name(), m_frame2->name());
}

Json UnionFlowSource::toJson() const
{
    Json matches = Json::array();
    for (const auto& match : m_columnMatches)
        matches.push_back(match.toJson());
    // Room for the four keys below. Keep the number in step with them, because growth would copy a
    // frame's whole subtree.
    Json out = detail::objectWithRoom(4);
    out["id"] = vorn::toJson(m_id);
    // Throws VornError when the frame is already being written further up on this thread, so a
    // cyclic graph yields no partial JSON from this method.
    out["frame1"] = detail::memberFrameToJson(*m_frame1);
    out["frame2"] = detail::memberFrameToJson(*m_frame2);
    out["columnMatches"] = std::move(matches);
    return out;
}

UnionFlowSource UnionFlowSource::fromJson(const Json& value)
{
    json::requireObject(value, "union source");
    const Uuid id = uuidFromJson(json::member(value, "id"), "\"id\"");
    FlowDataFramePtr frame1 = FlowDataFrame::fromJson(json::member(value, "frame1"));
    FlowDataFramePtr frame2 = FlowDataFrame::fromJson(json::member(value, "frame2"));
    std::vector<UnionColumnMatch> matches;
    // Order is kept in both directions, which matters because equality compares the match lists as
    // wholes.
    for (const auto& match : json::array(value, "columnMatches"))
        matches.push_back(UnionColumnMatch::fromJson(match));
    return UnionFlowSource(id, std::move(frame1), std::move(frame2), std::move(matches));
}

bool operator==(const UnionFlowSource& a, const UnionFlowSource& b)
{
    // The side of each frame counts, and the matches are compared after the frames.
    return a.m_id == b.m_id && detail::sameFrames(a.m_frame1, b.m_frame1) && detail::sameFrames(a.m_frame2, b.m_frame2)
        && a.m_columnMatches == b.m_columnMatches;
}

} // namespace vorn
