#pragma once
// How a filter rule compares its column with its values. The case index is
// also the number by which the engine knows the operator.

#include "VornCore/Foundation/JsonFwd.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace vorn {

enum class ComparisonOperator {
    EQUALS,
    NOT_EQUALS,
    LESS_THAN,
    LESS_THAN_OR_EQUALS,
    GREATER_THAN,
    GREATER_THAN_OR_EQUALS,
    IS_IN,
    IS_NOT_IN,
    BETWEEN,
    NOT_BETWEEN,
};

inline constexpr std::array<ComparisonOperator, 10> allComparisonOperators = {
    ComparisonOperator::EQUALS, ComparisonOperator::NOT_EQUALS, ComparisonOperator::LESS_THAN,
    ComparisonOperator::LESS_THAN_OR_EQUALS, ComparisonOperator::GREATER_THAN, ComparisonOperator::GREATER_THAN_OR_EQUALS,
    ComparisonOperator::IS_IN, ComparisonOperator::IS_NOT_IN, ComparisonOperator::BETWEEN, ComparisonOperator::NOT_BETWEEN,
};

// The engine's number: the case index, 0 to 9.
constexpr int32_t engineCode(ComparisonOperator op) noexcept { return static_cast<int32_t>(op); }

// The case name as persisted: "EQUALS", "IS_NOT_IN", …
std::string_view caseName(ComparisonOperator op) noexcept;

// {"EQUALS":{}}
Json toJson(ComparisonOperator op);
// Exactly one key of the object must be a case name (compared exactly; other
// keys are skipped) and hold an object. Otherwise DecodingError: "Invalid
// number of keys found, expected one." when the count of case names is wrong.
ComparisonOperator comparisonOperatorFromJson(const Json& value);

} // namespace vorn
