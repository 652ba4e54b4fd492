#include "CVornCore/CFlowDataFrame.h"

#include "CVornCore/StableHash.h"

#include <utility>

namespace cvorn {

CFlowDataFrame::CFlowDataFrame(std::string id, std::string name, CAnyFlowSource source, std::vector<CAnyTransform> transforms)
    : m_id(std::move(id))
    , m_name(std::move(name))
    , m_source(std::move(source))
    , m_transforms(std::move(transforms))
{
}

uint64_t CFlowDataFrame::hash() const
{
    const uint64_t h = m_source.hash();
    uint64_t seed = 0;
    for (const auto& transform : m_transforms)
        stablehash::combine(seed, transform.hash());
    return h ^ (seed << 1);
}

} // namespace cvorn
