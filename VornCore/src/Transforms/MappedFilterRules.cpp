/*
 * Renames a column across a list of filter rules for the steps that carry such rules.
 */
#include "VornCore/Transforms/MappedFilterRules.h"

#include "VornCore/Transforms/Transform.h"

namespace vorn {

std::vector<FilterRule> mappedFilterRules(
    const std::vector<FilterRule>& rules, const std::string& oldName, const std::string& newName)
{
    std::vector<FilterRule> out = rules;
    // Works on the copy and touches only each rule's column; the order and number of rules stay.
    for (FilterRule& rule : out)
        rule.column = mappedColumn(rule.column, oldName, newName);
    return out;
}

} // namespace vorn
