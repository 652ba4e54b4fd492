#pragma once
// Column renaming inside the filter rules of a step, beside mappedColumn().

#include "VornCore/Filters/FilterRule.h"

#include <string>
#include <vector>

namespace vorn {

// The rules in the same order, each rule's column mapped by mappedColumn();
// operators and values stay as they are.
std::vector<FilterRule> mappedFilterRules(
    const std::vector<FilterRule>& rules, const std::string& oldName, const std::string& newName);

} // namespace vorn
