/*
 * Hashes a computed column and works out the columns that result from adding it.
 */
#include "CVornCore/Records/CCustomColumnTransform.h"

#include "Hashing/HashFolding.h"

namespace cvorn {

uint64_t CCustomColumnTransform::hash() const
{
    uint64_t h = stablehash::text(m_expression) ^ stablehash::text(m_name);
    stablehash::combineTexts(h, m_referencedColumns);
    return h;
}

std::vector<std::string> CCustomColumnTransform::resultColumns(const std::vector<std::string>& inputColumns) const
{
    std::vector<std::string> columns = inputColumns;
    // The new name goes last and is not checked against the input, so it can appear twice.
    columns.push_back(m_name);
    return columns;
}

} // namespace cvorn
