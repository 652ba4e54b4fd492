/*
 * Hashes the old and new names and applies the rename to a column list.
 */
#include "CVornCore/Records/CRenameColumnTransform.h"

#include "Hashing/HashFolding.h"

namespace cvorn {

uint64_t CRenameColumnTransform::hash() const
{
    uint64_t h = stablehash::kindSeed(code);
    stablehash::combineText(h, m_oldName);
    stablehash::combineText(h, m_newName);
    return h;
}

std::vector<std::string> CRenameColumnTransform::resultColumns(const std::vector<std::string>& inputColumns) const
{
    std::vector<std::string> result = inputColumns;
    for (auto& column : result) {
        // Renaming in place keeps the column's position. If the old name is absent, the list comes
        // back unchanged.
        if (column == m_oldName)
            column = m_newName;
    }
    return result;
}

} // namespace cvorn
