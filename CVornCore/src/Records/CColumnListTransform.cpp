/*
 * Hashes the kind code first, then the column names the transform lists.
 */
#include "CVornCore/Records/CColumnListTransform.h"

#include "Hashing/HashFolding.h"

namespace cvorn {

uint64_t CColumnListTransform::hash() const
{
    uint64_t h = stablehash::kindSeed(kindCode());
    stablehash::combineTexts(h, m_columns);
    return h;
}

} // namespace cvorn
