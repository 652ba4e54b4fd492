#pragma once
// One change the add_transform tool asks of a dataset, its row rules, and
// the pure checks that turn the model's texts into typed values against a
// frame's schema: column resolution, value parsing, filter rules and their
// SQL conditions.
//
// Values are outside input: numbers must be finite decimals (no "nan",
// "inf" or hexadecimal forms, which would read as a column or change
// meaning inside SQL), temporal values must be ISO-8601, and every SQL
// literal is written from the parsed value, never from the raw text.
//
// Pure; any thread.

#include "VornTrevani/IntelligenceTools/IntelligenceDataStore.h"

#include <VornCore/Filters/FilterRule.h>
#include <VornCore/Preview/Schema.h>

#include <optional>
#include <string>
#include <vector>

namespace vorn {

struct FilterRulePayload {
    std::string column;
    std::string comparison; // JSON key "operator"
    std::vector<std::optional<std::string>> values;
    friend bool operator==(const FilterRulePayload&, const FilterRulePayload&) = default;
};

struct IntelligenceTransformRequest {
    std::string operation;
    std::optional<std::string> column;
    std::optional<std::vector<std::string>> columns;
    std::optional<std::string> newName;
    std::optional<std::string> type;
    std::optional<std::string> comparisonOperator;
    std::optional<std::vector<std::string>> values;
    std::optional<std::string> fromValue;
    std::optional<std::string> toValue;
    std::optional<bool> descending;
    std::optional<std::vector<FilterRulePayload>> rules;
    friend bool operator==(const IntelligenceTransformRequest&, const IntelligenceTransformRequest&) = default;
};

namespace transformRequest {

[[nodiscard]] const SchemaItem& resolveColumn(const std::optional<std::string>& name, const std::string& operation, const Schema& schema);
[[nodiscard]] std::vector<SchemaItem> resolveColumns(const std::optional<std::vector<std::string>>& names,
    const std::string& operation, const Schema& schema);
// The value of `text` in `column`'s type (invalidTransformValue, or
// invalidTransformArguments for a temporal text that is not ISO-8601).
[[nodiscard]] AnyDatabaseValue parseValue(const std::string& text, const SchemaItem& column);
// The SQL literal of a parsed value in `column`'s type.
[[nodiscard]] std::string sqlLiteral(const std::string& text, const SchemaItem& column);

[[nodiscard]] std::vector<FilterRulePayload> requestedRules(const IntelligenceTransformRequest& request, const std::string& operation);
void checkAllNegativeRules(const std::vector<FilterRulePayload>& rules);
[[nodiscard]] ComparisonOperator comparisonOperator(const std::string& name);
[[nodiscard]] FilterRule filterRule(const FilterRulePayload& rule, const Schema& schema);
[[nodiscard]] std::optional<FilterRule> inverseNullRule(const std::vector<FilterRulePayload>& rules, const Schema& schema);
[[nodiscard]] std::string sqlCondition(const FilterRulePayload& rule, const Schema& schema);
[[nodiscard]] std::string ruleText(const FilterRulePayload& rule);

} // namespace transformRequest

} // namespace vorn
