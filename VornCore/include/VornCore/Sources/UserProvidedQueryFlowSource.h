#pragma once
// A frame source defined by a query the user writes over other frames of
// the document, each named in the query by frame_reference('<frame id>').
//
// A value type that holds the frames the query reads by shared reference;
// its JSON writes each of them whole, so a stored source carries its own
// copy of every frame it reads. The frames are the document's (main thread).

#include "VornCore/Sources/FlowSource.h"
#include "VornCore/Sources/FrameReferenceLocation.h"

#include <string>
#include <vector>

namespace vorn {

class UserProvidedQueryFlowSource final : public FlowSourceKind<UserProvidedQueryFlowSource> {
public:
    // No frame may be null (std::invalid_argument).
    UserProvidedQueryFlowSource(const Uuid& id, std::string query, std::vector<FlowDataFramePtr> referencedFrames,
        std::vector<FrameReferenceLocation> frameReferenceLocations);
    // A new source with a fresh id.
    UserProvidedQueryFlowSource(std::string query, std::vector<FlowDataFramePtr> referencedFrames,
        std::vector<FrameReferenceLocation> frameReferenceLocations);

    [[nodiscard]] Uuid id() const override { return m_id; }
    void setId(const Uuid& id) noexcept { m_id = id; }
    [[nodiscard]] const std::string& query() const noexcept { return m_query; }
    void setQuery(std::string query) { m_query = std::move(query); }
    [[nodiscard]] const std::vector<FlowDataFramePtr>& referencedFrames() const noexcept { return m_referencedFrames; }
    void setReferencedFrames(std::vector<FlowDataFramePtr> frames);
    // One entry per reference in the query, in the order the parser reports them.
    [[nodiscard]] const std::vector<FrameReferenceLocation>& frameReferenceLocations() const noexcept
    {
        return m_frameReferenceLocations;
    }
    void setFrameReferenceLocations(std::vector<FrameReferenceLocation> locations)
    {
        m_frameReferenceLocations = std::move(locations);
    }

    [[nodiscard]] FlowSourceType flowSourceType() const override { return FlowSourceType::userProvidedQuery; }
    // Where the referenced frames' data lives together.
    [[nodiscard]] FlowSourceLocation flowSourceLocation() const override;
    // "Custom SQL".
    [[nodiscard]] std::string title() const override;
    // "Custom SQL".
    [[nodiscard]] std::string description() const override;
    // The plain text "Custom SQL".
    [[nodiscard]] RichText formattedUserFriendlyLocation() const override;
    // The referenced frames, in order.
    [[nodiscard]] std::vector<FlowDataFramePtr> memberFrames() const override { return m_referencedFrames; }

    // {"id", "query", "referencedFrames", "frameReferenceLocations"}, each
    // frame written whole; reading requires all four.
    [[nodiscard]] Json toJson() const override;
    static UserProvidedQueryFlowSource fromJson(const Json& value);

    // Same id and query, equal frames pairwise (by source and steps) and
    // equal locations in the same order.
    friend bool operator==(const UserProvidedQueryFlowSource& a, const UserProvidedQueryFlowSource& b);

private:
    Uuid m_id;
    std::string m_query;
    std::vector<FlowDataFramePtr> m_referencedFrames;
    std::vector<FrameReferenceLocation> m_frameReferenceLocations;
};

} // namespace vorn
