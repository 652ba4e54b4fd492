/*
 * Hashes the column seed, then the values to merge, both range ends, the filter rules and last the
 * value they become.
 */
#include "CVornCore/Records/CMergeValuesTransform.h"

#include "ValueHashing.h"

namespace cvorn {

uint64_t CMergeValuesTransform::hash() const
{
    uint64_t h = columnSeed();
    stablehash::combineValues(h, m_values);
    stablehash::combineValue(h, m_range.rangeStart);
    stablehash::combineValue(h, m_range.rangeEnd);
    stablehash::combineRules(h, m_filterRules);
    stablehash::combineValue(h, m_toValue);
    return h;
}

} // namespace cvorn
