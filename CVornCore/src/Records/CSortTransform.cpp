/*
 * Hashes the sort descriptors in order and reports the columns they sort by.
 */
#include "CVornCore/Records/CSortTransform.h"

#include "Hashing/HashFolding.h"

namespace cvorn {

uint64_t CSortTransform::hash() const
{
    uint64_t h = stablehash::kindSeed(code);
    for (const auto& descriptor : m_descriptors) {
        stablehash::combineText(h, descriptor.column);
        stablehash::combineCode(h, descriptor.order);
    }
    return h;
}

std::vector<std::string> CSortTransform::inColumns() const
{
    std::vector<std::string> columns;
    columns.reserve(m_descriptors.size());
    // Follows descriptor order and keeps repeats, so the list has as many entries as there are
    // descriptors.
    for (const auto& descriptor : m_descriptors)
        columns.push_back(descriptor.column);
    return columns;
}

} // namespace cvorn
