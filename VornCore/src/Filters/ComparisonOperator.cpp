/*
 * Translates comparison operators to and from JSON, where an operator is an object with its case
 * name as the single key: LESS_THAN becomes {"LESS_THAN": {}}. Writing and reading both go through
 * caseName, so the two directions cannot drift apart.
 */
#include "VornCore/Filters/ComparisonOperator.h"

#include "VornCore/Foundation/Json.h"
namespace vorn {

std::string_view caseName(ComparisonOperator op) noexcept
{
    switch (op) {
    case ComparisonOperator::EQUALS: return "EQUALS";
    case ComparisonOperator::NOT_EQUALS: return "NOT_EQUALS";
    case ComparisonOperator::LESS_THAN: return "LESS_THAN";
    case ComparisonOperator::LESS_THAN_OR_EQUALS: return "LESS_THAN_OR_EQUALS";
    case ComparisonOperator::GREATER_THAN: return "GREATER_THAN";
    case ComparisonOperator::GREATER_THAN_OR_EQUALS: return "GREATER_THAN_OR_EQUALS";
    case ComparisonOperator::IS_IN: return "IS_IN";
    case ComparisonOperator::IS_NOT_IN: return "IS_NOT_IN";
    case ComparisonOperator::BETWEEN: return "BETWEEN";
    case ComparisonOperator::NOT_BETWEEN: return "NOT_BETWEEN";
    }
    // Reached only by a value outside the enumerators above, for example one made by a cast.
    return "EQUALS";
}

Json toJson(ComparisonOperator op) { return json::caseObject(caseName(op)); }

ComparisonOperator comparisonOperatorFromJson(const Json& value)
{
    const ComparisonOperator found = json::onlyCase(value, "ComparisonOperator", allComparisonOperators,
        [](ComparisonOperator op) { return caseName(op); }).first;
    // Called for its check alone: the payload under the case name must itself be an object, so
    // {"EQUALS": 1} throws a type mismatch.
    json::object(value, caseName(found));
    return found;
}

} // namespace vorn
