/*
 * Folds the target type's hash into the seed shared by single-column transforms.
 */
#include "CVornCore/Records/CColumnCastTransform.h"

#include "Hashing/HashFolding.h"

namespace cvorn {

uint64_t CColumnCastTransform::hash() const
{
    uint64_t h = columnSeed();
    stablehash::combine(h, m_toType.hash());
    return h;
}

} // namespace cvorn
