/*
 * Gives single-column transforms a common starting hash from the column name and the kind code.
 */
#include "CVornCore/Records/CSingleColumnTransform.h"

#include "Hashing/HashFolding.h"

namespace cvorn {

uint64_t CSingleColumnTransform::columnSeed() const
{
    uint64_t h = stablehash::text(m_column);
    stablehash::combineCode(h, kindCode());
    return h;
}

} // namespace cvorn
