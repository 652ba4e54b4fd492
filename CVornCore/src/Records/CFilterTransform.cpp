/*
 * Hashes the filter rules and reports the columns they refer to.
 */
#include "CVornCore/Records/CFilterTransform.h"

#include "ValueHashing.h"

namespace cvorn {

uint64_t CFilterTransform::hash() const
{
    uint64_t h = stablehash::kindSeed(code);
    stablehash::combineRules(h, m_rules);
    return h;
}

std::vector<std::string> CFilterTransform::inColumns() const
{
    std::vector<std::string> columns;
    columns.reserve(m_rules.size());
    // One entry per rule, in rule order, so a column used by two rules is listed twice.
    for (const auto& rule : m_rules)
        columns.push_back(rule.column);
    return columns;
}

} // namespace cvorn
