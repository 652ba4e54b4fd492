/*
 * Puts the listed columns first and appends the remaining input columns in their own order:
 * listing c, a for input a, b, c gives c, a, b.
 */
#include "CVornCore/Records/CReorderColumnsTransform.h"

#include "ColumnMembership.h"

namespace cvorn {

std::vector<std::string> CReorderColumnsTransform::resultColumns(const std::vector<std::string>& inputColumns) const
{
    const ColumnMembership placed(columns());
    std::vector<std::string> result = columns();
    for (const auto& column : inputColumns) {
        if (!placed.contains(column))
            result.push_back(column);
    }
    return result;
}

} // namespace cvorn
