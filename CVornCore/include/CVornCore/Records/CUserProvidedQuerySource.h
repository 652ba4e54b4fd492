#pragma once
// The source record of a user's SQL query over other frames. The query names
// each frame it reads as frame_reference('<frame id>'); referencedFrames
// holds those frames, frameReferenceLocations where the query names them.

#include "CVornCore/Records/CFlowSource.h"
#include "CVornCore/Records/CFrameReferenceLocation.h"

#include <memory>
#include <string>
#include <vector>

namespace cvorn {

class CFlowDataFrame;

class CUserProvidedQuerySource : public CFlowSourceRecord<CUserProvidedQuerySource> {
public:
    static constexpr CFlowSourceType kind = CFlowSourceType::userProvidedQuery;

    // Every referenced frame is required; a null one throws std::invalid_argument.
    CUserProvidedQuerySource(std::string id, std::string query,
        std::vector<std::shared_ptr<const CFlowDataFrame>> referencedFrames,
        std::vector<CFrameReferenceLocation> frameReferenceLocations);

    [[nodiscard]] const std::string& id() const noexcept { return m_id; }
    [[nodiscard]] const std::string& query() const noexcept { return m_query; }
    [[nodiscard]] const std::vector<std::shared_ptr<const CFlowDataFrame>>& referencedFrames() const noexcept
    {
        return m_referencedFrames;
    }
    [[nodiscard]] const std::vector<CFrameReferenceLocation>& frameReferenceLocations() const noexcept
    {
        return m_frameReferenceLocations;
    }

    // Seed: the kind code; S(query); the number of referenced frames; for
    // each, S(its id) (the query binds frames by id) then its hash; the
    // number of locations; for each, S(frameId) then index.
    [[nodiscard]] uint64_t hash() const override;
    // The locations of the referenced frames' sources, each once, in order;
    // [local] when the query reads no frame (it runs in the local engine).
    [[nodiscard]] std::vector<CSourceLocation> sourceLocation() const override;

private:
    std::string m_id;
    std::string m_query;
    std::vector<std::shared_ptr<const CFlowDataFrame>> m_referencedFrames;
    std::vector<CFrameReferenceLocation> m_frameReferenceLocations;
};

} // namespace cvorn
