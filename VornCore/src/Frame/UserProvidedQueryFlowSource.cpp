/*
 * Describes a query written by the user, together with the frames it refers to and the places
 * where it refers to them. Unlike a source with two fixed sides, it holds a list of frames that
 * may be empty, and the list is checked element by element on construction and on replacement. The
 * query text is stored and saved but not parsed here. Its title and description are fixed texts
 * that do not name the frames.
 */
#include "VornCore/Sources/UserProvidedQueryFlowSource.h"

#include "VornCore/Foundation/Json.h"
#include "Sources/LocationText.h"
#include "MemberFrames.h"

#include "VornCore/Frame/CombinedSourceLocation.h"

#include <algorithm>

namespace vorn {

namespace {

// Works on its own copy of the list, so a null entry throws before a member has been touched. An
// empty list passes unchanged.
std::vector<FlowDataFramePtr> checkedFrames(std::vector<FlowDataFramePtr> frames)
{
    for (auto& frame : frames)
        frame = detail::requireFrame(std::move(frame), "A user query's referenced frame");
    return frames;
}

} // namespace

// The query, the frames and the reference locations are stored side by side; nothing here verifies
// that they agree with one another, so the caller supplies a matching set.
UserProvidedQueryFlowSource::UserProvidedQueryFlowSource(const Uuid& id, std::string query,
    std::vector<FlowDataFramePtr> referencedFrames, std::vector<FrameReferenceLocation> frameReferenceLocations)
    : m_id(id)
    , m_query(std::move(query))
    , m_referencedFrames(checkedFrames(std::move(referencedFrames)))
    , m_frameReferenceLocations(std::move(frameReferenceLocations))
{
}

// Delegates with a random id, for a query source that was not loaded from saved JSON.
UserProvidedQueryFlowSource::UserProvidedQueryFlowSource(std::string query,
    std::vector<FlowDataFramePtr> referencedFrames, std::vector<FrameReferenceLocation> frameReferenceLocations)
    : UserProvidedQueryFlowSource(
        Uuid::random(), std::move(query), std::move(referencedFrames), std::move(frameReferenceLocations))
{
}

void UserProvidedQueryFlowSource::setReferencedFrames(std::vector<FlowDataFramePtr> frames)
{
    // If one frame is null, checkedFrames throws and the old list survives whole. The query and
    // the reference locations are left as they are.
    m_referencedFrames = checkedFrames(std::move(frames));
}

FlowSourceLocation UserProvidedQueryFlowSource::flowSourceLocation() const
{
    // Takes the stored list as it stands, including the case where it is empty.
    return combinedFlowSourceLocation(m_referencedFrames);
}

std::string UserProvidedQueryFlowSource::title() const { return "Custom SQL"; }

std::string UserProvidedQueryFlowSource::description() const { return "Custom SQL"; }

RichText UserProvidedQueryFlowSource::formattedUserFriendlyLocation() const
{
    // A single plain run, as there are no frame names to style.
    return { TextRun { TextRun::Style::plain, "Custom SQL" } };
}

Json UserProvidedQueryFlowSource::toJson() const
{
    Json frames = Json::array();
    // Written in list order, and each frame is written in full even when the same frame appears
    // twice in the list: the entries follow one another, so the first is finished before the
    // second begins.
    for (const auto& frame : m_referencedFrames)
        frames.push_back(detail::memberFrameToJson(*frame));
    Json locations = Json::array();
    for (const auto& location : m_frameReferenceLocations)
        locations.push_back(location.toJson());
    // Sized for the four keys below, because the frames array can hold large nested trees.
    Json out = detail::objectWithRoom(4);
    out["id"] = vorn::toJson(m_id);
    out["query"] = m_query;
    out["referencedFrames"] = std::move(frames);
    out["frameReferenceLocations"] = std::move(locations);
    return out;
}

UserProvidedQueryFlowSource UserProvidedQueryFlowSource::fromJson(const Json& value)
{
    json::requireObject(value, "user query source");
    const Uuid id = uuidFromJson(json::member(value, "id"), "\"id\"");
    std::string query = json::string(value, "query");
    std::vector<FlowDataFramePtr> frames;
    // Rebuilds the frames in their saved order, which the positional comparison in operator==
    // relies on.
    for (const auto& frame : json::array(value, "referencedFrames"))
        frames.push_back(FlowDataFrame::fromJson(frame));
    std::vector<FrameReferenceLocation> locations;
    for (const auto& location : json::array(value, "frameReferenceLocations"))
        locations.push_back(FrameReferenceLocation::fromJson(location));
    return UserProvidedQueryFlowSource(id, std::move(query), std::move(frames), std::move(locations));
}

bool operator==(const UserProvidedQueryFlowSource& a, const UserProvidedQueryFlowSource& b)
{
    // The form of std::equal with both end iterators also compares the lengths, so lists of two
    // and three frames are unequal rather than read past the end. Order counts: the same frames in
    // another order make the sources differ.
    return a.m_id == b.m_id && a.m_query == b.m_query
        && std::equal(a.m_referencedFrames.begin(), a.m_referencedFrames.end(), b.m_referencedFrames.begin(),
            b.m_referencedFrames.end(), detail::sameFrames)
        && a.m_frameReferenceLocations == b.m_frameReferenceLocations;
}

} // namespace vorn
