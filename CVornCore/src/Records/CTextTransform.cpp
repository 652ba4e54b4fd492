/*
 * Hashes the column seed, then the value subset, then the filter rules.
 */
#include "CVornCore/Records/CTextTransform.h"

#include "ValueHashing.h"

namespace cvorn {

uint64_t CTextTransform::hash() const
{
    uint64_t h = columnSeed();
    stablehash::combineTexts(h, m_valueSubset);
    stablehash::combineRules(h, m_filterRules);
    return h;
}

} // namespace cvorn
