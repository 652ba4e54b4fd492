/*
 * Removes the listed columns and keeps the others in input order. Listed names that the input
 * lacks have no effect.
 */
#include "CVornCore/Records/CDeleteColumnsTransform.h"

#include "ColumnMembership.h"

namespace cvorn {

std::vector<std::string> CDeleteColumnsTransform::resultColumns(const std::vector<std::string>& inputColumns) const
{
    const ColumnMembership deleted(columns());
    std::vector<std::string> result;
    for (const auto& column : inputColumns) {
        if (!deleted.contains(column))
            result.push_back(column);
    }
    return result;
}

} // namespace cvorn
