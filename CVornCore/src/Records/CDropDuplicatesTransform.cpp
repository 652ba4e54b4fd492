/*
 * Hashes the kind code, then the listed columns, then the setting for which row to keep.
 */
#include "CVornCore/Records/CDropDuplicatesTransform.h"

#include "Hashing/HashFolding.h"

namespace cvorn {

uint64_t CDropDuplicatesTransform::hash() const
{
    uint64_t h = stablehash::kindSeed(code);
    stablehash::combineTexts(h, m_columns);
    stablehash::combineCode(h, m_keep);
    return h;
}

} // namespace cvorn
