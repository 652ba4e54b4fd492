/*
 * Returns the transform's own column list and ignores the input columns.
 */
#include "CVornCore/Records/CColumnOrderTransform.h"

namespace cvorn {

std::vector<std::string> CColumnOrderTransform::resultColumns(const std::vector<std::string>&) const
{
    return columns();
}

} // namespace cvorn
