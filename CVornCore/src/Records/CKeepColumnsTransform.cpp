/*
 * Keeps the listed columns that the input also has, in the order of the list and not of the input.
 */
#include "CVornCore/Records/CKeepColumnsTransform.h"

#include "ColumnMembership.h"

namespace cvorn {

std::vector<std::string> CKeepColumnsTransform::resultColumns(const std::vector<std::string>& inputColumns) const
{
    const ColumnMembership input(inputColumns);
    std::vector<std::string> result;
    for (const auto& column : columns()) {
        if (input.contains(column))
            result.push_back(column);
    }
    return result;
}

} // namespace cvorn
