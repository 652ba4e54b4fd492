#pragma once
// The source record of a join of two frames.

#include "CVornCore/Records/CFlowSource.h"
#include "CVornCore/Records/CFrameJoinComparison.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace cvorn {

class CFlowDataFrame;

// The engine's join codes. Note the numbering differs from the order in which
// the application lists the join types (inner, outer, left, right, leftAnti,
// rightAnti, outerExclusive): outer is 5, and rightAnti comes before leftAnti.
enum class CFrameJoinType : int32_t {
    inner = 0,
    left = 1,
    right = 2,
    rightAnti = 3,
    leftAnti = 4,
    outer = 5,
    outerExclusive = 6,
};

class CJoinedFrameFlowSource : public CFlowSourceRecord<CJoinedFrameFlowSource> {
public:
    static constexpr CFlowSourceType kind = CFlowSourceType::join;

    // Both frames are required; a null frame throws std::invalid_argument.
    CJoinedFrameFlowSource(std::string id, std::shared_ptr<const CFlowDataFrame> frame1,
        std::shared_ptr<const CFlowDataFrame> frame2, std::vector<CFrameJoinComparison> comparisons,
        CFrameJoinType joinType);

    [[nodiscard]] const std::string& id() const noexcept { return m_id; }
    // Never null.
    [[nodiscard]] const std::shared_ptr<const CFlowDataFrame>& frame1() const noexcept { return m_frame1; }
    [[nodiscard]] const std::shared_ptr<const CFlowDataFrame>& frame2() const noexcept { return m_frame2; }
    [[nodiscard]] const std::vector<CFrameJoinComparison>& comparisons() const noexcept { return m_comparisons; }
    [[nodiscard]] CFrameJoinType joinType() const noexcept { return m_joinType; }

    // Seed: the kind code; frame1's hash, frame2's hash; the number of
    // comparisons; S(column1), S(column2) and the comparator code of each;
    // then the join-type code.
    [[nodiscard]] uint64_t hash() const override;
    // The locations of both frames' sources, each once, in order.
    [[nodiscard]] std::vector<CSourceLocation> sourceLocation() const override;

private:
    std::string m_id;
    std::shared_ptr<const CFlowDataFrame> m_frame1;
    std::shared_ptr<const CFlowDataFrame> m_frame2;
    std::vector<CFrameJoinComparison> m_comparisons;
    CFrameJoinType m_joinType;
};

} // namespace cvorn
