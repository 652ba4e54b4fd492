/*
 * Computes the transform's hash from the column name and nothing else.
 */
#include "CVornCore/CSingleColumnTransform.h"

#include "CVornCore/StableHash.h"

namespace cvorn {

uint64_t CSingleColumnTransform::hash() const
{
    return stablehash::text(m_column);
}

} // namespace cvorn
