#pragma once
// One condition on one column: the column's name, a comparison operator and
// the operand values. A plain value; nothing here evaluates a rule, the
// engine does. The model does not check how many values an operator needs:
// missing operands show as "?" in the summary.

#include "CVornCore/Records/CFilterRule.h"
#include "VornCore/Filters/ComparisonOperator.h"
#include "VornCore/Foundation/JsonFwd.h"
#include "VornCore/Values/AnyDatabaseValue.h"

#include <string>
#include <vector>

namespace vorn {

struct FilterRule {
    // The column as the frame's schema names it.
    std::string column;
    ComparisonOperator comparisonOperator = ComparisonOperator::EQUALS;
    // The operands in order; an absent entry stands for the database NULL.
    std::vector<OptionalDatabaseValue> values;

    // "Country" = 'France', "Age" is between 18 and 65,
    // "Code" is not in ('A', 'B', NULL), "Score" < ?
    [[nodiscard]] std::string summary() const;

    // {"column":…,"comparisonOperator":{"EQUALS":{}},"values":[…]}; throws
    // EncodingError when a value cannot be written (a NaN).
    [[nodiscard]] Json toJson() const;
    // All three keys are required; throws DecodingError.
    static FilterRule fromJson(const Json& value);

    // The engine record: the column's UTF-8 text, the operator's case index
    // and one engine value per entry (NULL for an absent one).
    [[nodiscard]] cvorn::CFilterRule toCFilterRule() const;

    // Same column, operator and values in the same order (each by the cell
    // value's equality; absent equals absent).
    friend bool operator==(const FilterRule& a, const FilterRule& b);
};

// "" for no rules, else " where " and the summaries joined with " and ".
std::string summaryClause(const std::vector<FilterRule>& rules);

// One engine record per rule, in order.
std::vector<cvorn::CFilterRule> toCFilterRules(const std::vector<FilterRule>& rules);

Json toJson(const std::vector<FilterRule>& rules);
// Throws DecodingError when `value` is not an array or a rule fails to read.
std::vector<FilterRule> filterRulesFromJson(const Json& value);

} // namespace vorn
