/*
 * Folds the column, kind code, value subset and filter rules into one hash, starting from the
 * column's.
 */
#include "CVornCore/CTextTransform.h"

#include "ValueHashing.h"

namespace cvorn {

uint64_t CTextTransform::hash() const
{
    uint64_t h = stablehash::text(column());
    stablehash::combineCode(h, kindCode());
    stablehash::combineTexts(h, m_valueSubset);
    stablehash::combineRules(h, m_filterRules);
    return h;
}

} // namespace cvorn
