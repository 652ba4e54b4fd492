#pragma once
// The source record of a union: the rows of frame1 followed by those of
// frame2, with columns paired by columnMatches.

#include "CVornCore/Records/CFlowSource.h"
#include "CVornCore/Records/CUnionColumnMatch.h"

#include <memory>
#include <string>
#include <vector>

namespace cvorn {

class CFlowDataFrame;

class CUnionedFrameFlowSource : public CFlowSourceRecord<CUnionedFrameFlowSource> {
public:
    static constexpr CFlowSourceType kind = CFlowSourceType::union_;

    // Both frames are required; a null frame throws std::invalid_argument.
    CUnionedFrameFlowSource(std::string id, std::shared_ptr<const CFlowDataFrame> frame1,
        std::shared_ptr<const CFlowDataFrame> frame2, std::vector<CUnionColumnMatch> columnMatches);

    [[nodiscard]] const std::string& id() const noexcept { return m_id; }
    // Never null.
    [[nodiscard]] const std::shared_ptr<const CFlowDataFrame>& frame1() const noexcept { return m_frame1; }
    [[nodiscard]] const std::shared_ptr<const CFlowDataFrame>& frame2() const noexcept { return m_frame2; }
    [[nodiscard]] const std::vector<CUnionColumnMatch>& columnMatches() const noexcept { return m_columnMatches; }

    // Seed: the kind code; frame1's hash, frame2's hash; the number of
    // matches; then S(column1), S(column2), S(finalName) of each match.
    [[nodiscard]] uint64_t hash() const override;
    // The locations of both frames' sources, each once, in order.
    [[nodiscard]] std::vector<CSourceLocation> sourceLocation() const override;

private:
    std::string m_id;
    std::shared_ptr<const CFlowDataFrame> m_frame1;
    std::shared_ptr<const CFlowDataFrame> m_frame2;
    std::vector<CUnionColumnMatch> m_columnMatches;
};

} // namespace cvorn
