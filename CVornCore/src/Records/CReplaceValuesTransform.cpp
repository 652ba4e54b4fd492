/*
 * Hashes the column seed, then each mapping as a from and to pair in order, then the filter rules.
 */
#include "CVornCore/Records/CReplaceValuesTransform.h"

#include "ValueHashing.h"

namespace cvorn {

uint64_t CReplaceValuesTransform::hash() const
{
    uint64_t h = columnSeed();
    for (const auto& mapping : m_mappings) {
        stablehash::combineValue(h, mapping.from);
        stablehash::combineValue(h, mapping.to);
    }
    stablehash::combineRules(h, m_filterRules);
    return h;
}

} // namespace cvorn
