#pragma once
// The engine's record of one filter condition, compiled into a WHERE clause.
// A plain value: the column text (UTF-8), the operator's number and the
// operand values (NULL entries included) in order.

#include "CVornCore/Records/CAnyDBValue.h"

#include <cstdint>
#include <string>
#include <vector>

namespace cvorn {

struct CFilterRule {
    std::string column;
    // 0 EQUALS, 1 NOT_EQUALS, 2 LESS_THAN, 3 LESS_THAN_OR_EQUALS,
    // 4 GREATER_THAN, 5 GREATER_THAN_OR_EQUALS, 6 IS_IN, 7 IS_NOT_IN,
    // 8 BETWEEN, 9 NOT_BETWEEN. Any other number is not a rule the compiler
    // may execute.
    int32_t comparisonOperator = 0;
    std::vector<CAnyDBValue> values;

    friend bool operator==(const CFilterRule&, const CFilterRule&) = default;
};

} // namespace cvorn
