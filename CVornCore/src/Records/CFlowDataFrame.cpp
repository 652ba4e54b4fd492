/*
 * Builds a data frame record and computes its hash once, from the source and the transforms in
 * order.
 */
#include "CVornCore/Records/CFlowDataFrame.h"

#include "CVornCore/Hashing/StableHash.h"

#include <utility>

namespace cvorn {

namespace {

uint64_t computeHash(const CAnyFlowSource& source, const std::vector<CAnyTransform>& transforms)
{
    const uint64_t h = source.hash();
    uint64_t seed = 0;
    for (const auto& transform : transforms)
        stablehash::combine(seed, transform.hash());
    // Without transforms the seed stays 0, so the frame's hash equals its source's hash.
    return h ^ (seed << 1);
}

} // namespace

// The hash is computed from the members, since the parameters are already moved from. This needs
// m_source and m_transforms declared before m_hash.
CFlowDataFrame::CFlowDataFrame(std::string id, std::string name, CAnyFlowSource source, std::vector<CAnyTransform> transforms)
    : m_id(std::move(id))
    , m_name(std::move(name))
    , m_source(std::move(source))
    , m_transforms(std::move(transforms))
    , m_hash(computeHash(m_source, m_transforms))
{
}

} // namespace cvorn
