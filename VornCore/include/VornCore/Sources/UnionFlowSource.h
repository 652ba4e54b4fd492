#pragma once
// The rows of two frames combined into one, their columns paired by an
// ordered list of matches.
//
// A value type whose two frames are shared, not copied: copies of a union
// read the same frame objects, and a change to a frame shows through every
// union that holds it. The frames are the document's (main thread).

#include "VornCore/Sources/FlowSource.h"
#include "VornCore/Sources/UnionColumnMatch.h"

#include <vector>

namespace vorn {

class UnionFlowSource final : public FlowSourceKind<UnionFlowSource> {
public:
    // Frames must not be null (std::invalid_argument).
    UnionFlowSource(
        const Uuid& id, FlowDataFramePtr frame1, FlowDataFramePtr frame2, std::vector<UnionColumnMatch> columnMatches);
    // A new source with a fresh id.
    UnionFlowSource(FlowDataFramePtr frame1, FlowDataFramePtr frame2, std::vector<UnionColumnMatch> columnMatches);

    [[nodiscard]] Uuid id() const override { return m_id; }
    void setId(const Uuid& id) noexcept { m_id = id; }
    [[nodiscard]] const FlowDataFramePtr& frame1() const noexcept { return m_frame1; }
    void setFrame1(FlowDataFramePtr frame);
    [[nodiscard]] const FlowDataFramePtr& frame2() const noexcept { return m_frame2; }
    void setFrame2(FlowDataFramePtr frame);
    [[nodiscard]] const std::vector<UnionColumnMatch>& columnMatches() const noexcept { return m_columnMatches; }
    void setColumnMatches(std::vector<UnionColumnMatch> matches) { m_columnMatches = std::move(matches); }

    [[nodiscard]] FlowSourceType flowSourceType() const override { return FlowSourceType::union_; }
    // Where the two frames' data lives together.
    [[nodiscard]] FlowSourceLocation flowSourceLocation() const override;
    // "Union source".
    [[nodiscard]] std::string title() const override;
    // "Union between **<frame1>** and **<frame2>**" with the frames' current
    // names (the asterisks are Markdown bold markers).
    [[nodiscard]] std::string description() const override;
    // "Union between " and the two current names in bold runs.
    [[nodiscard]] RichText formattedUserFriendlyLocation() const override;
    // frame1, then frame2.
    [[nodiscard]] std::vector<FlowDataFramePtr> memberFrames() const override { return { m_frame1, m_frame2 }; }

    // {"id", "frame1", "frame2", "columnMatches"}, each frame written whole;
    // reading requires all four and reads the frames recursively.
    [[nodiscard]] Json toJson() const override;
    static UnionFlowSource fromJson(const Json& value);

    // Same id, equal frames (by source and steps; frame ids and names take
    // no part) and equal matches in the same order.
    friend bool operator==(const UnionFlowSource& a, const UnionFlowSource& b);

private:
    Uuid m_id;
    FlowDataFramePtr m_frame1;
    FlowDataFramePtr m_frame2;
    std::vector<UnionColumnMatch> m_columnMatches;
};

} // namespace vorn
