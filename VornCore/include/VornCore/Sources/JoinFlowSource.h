#pragma once
// The join of two frames by a list of column conditions and a join kind.
//
// A value type whose two frames are shared, not copied: edits to those
// frames elsewhere in the document show in the join at once. The frames are
// the document's (main thread).

#include "VornCore/Sources/FlowSource.h"
#include "VornCore/Sources/FrameJoinComparison.h"
#include "VornCore/Sources/FrameJoinType.h"

#include <vector>

namespace vorn {

class JoinFlowSource final : public FlowSourceKind<JoinFlowSource> {
public:
    // Frames must not be null (std::invalid_argument).
    JoinFlowSource(const Uuid& id, FlowDataFramePtr frame1, FlowDataFramePtr frame2,
        std::vector<FrameJoinComparison> comparisons, FrameJoinType joinType);
    // A new source with a fresh id.
    JoinFlowSource(FlowDataFramePtr frame1, FlowDataFramePtr frame2, std::vector<FrameJoinComparison> comparisons,
        FrameJoinType joinType);

    [[nodiscard]] Uuid id() const override { return m_id; }
    void setId(const Uuid& id) noexcept { m_id = id; }
    // The first (left) frame.
    [[nodiscard]] const FlowDataFramePtr& frame1() const noexcept { return m_frame1; }
    void setFrame1(FlowDataFramePtr frame);
    // The second (right) frame.
    [[nodiscard]] const FlowDataFramePtr& frame2() const noexcept { return m_frame2; }
    void setFrame2(FlowDataFramePtr frame);
    [[nodiscard]] const std::vector<FrameJoinComparison>& comparisons() const noexcept { return m_comparisons; }
    void setComparisons(std::vector<FrameJoinComparison> comparisons) { m_comparisons = std::move(comparisons); }
    [[nodiscard]] FrameJoinType joinType() const noexcept { return m_joinType; }
    void setJoinType(FrameJoinType joinType) noexcept { m_joinType = joinType; }

    [[nodiscard]] FlowSourceType flowSourceType() const override { return FlowSourceType::join; }
    // Where the two frames' data lives together.
    [[nodiscard]] FlowSourceLocation flowSourceLocation() const override;
    // "Join source".
    [[nodiscard]] std::string title() const override;
    // "Join between **<frame1>** and **<frame2>**" with the frames' current
    // names (the asterisks are Markdown bold markers).
    [[nodiscard]] std::string description() const override;
    // "Join between " and the two current names in bold runs.
    [[nodiscard]] RichText formattedUserFriendlyLocation() const override;
    // frame1, then frame2.
    [[nodiscard]] std::vector<FlowDataFramePtr> memberFrames() const override { return { m_frame1, m_frame2 }; }

    // {"id", "frame1", "frame2", "comparisons", "joinType"}, each frame
    // written whole; reading requires all five.
    [[nodiscard]] Json toJson() const override;
    static JoinFlowSource fromJson(const Json& value);

    // Same id, equal frames (by source and steps; frame ids and names take
    // no part), equal comparisons in the same order, same join type.
    friend bool operator==(const JoinFlowSource& a, const JoinFlowSource& b);

private:
    Uuid m_id;
    FlowDataFramePtr m_frame1;
    FlowDataFramePtr m_frame2;
    std::vector<FrameJoinComparison> m_comparisons;
    FrameJoinType m_joinType;
};

} // namespace vorn
