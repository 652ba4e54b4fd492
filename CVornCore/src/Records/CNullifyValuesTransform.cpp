/*
 * Hashes the column seed, then the values to nullify, both range ends and the filter rules, in
 * that order.
 */
#include "CVornCore/Records/CNullifyValuesTransform.h"

#include "ValueHashing.h"

namespace cvorn {

uint64_t CNullifyValuesTransform::hash() const
{
    uint64_t h = columnSeed();
    stablehash::combineValues(h, m_values);
    stablehash::combineValue(h, m_range.rangeStart);
    stablehash::combineValue(h, m_range.rangeEnd);
    stablehash::combineRules(h, m_filterRules);
    return h;
}

} // namespace cvorn
