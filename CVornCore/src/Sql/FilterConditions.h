#pragma once
// Filter rules and value selections as SQL conditions (private to the engine).
//
// Every operand is a parameter. NULL follows one rule: a positive operator
// (EQUALS, the orderings, IS_IN, BETWEEN) holds for a NULL cell only where it
// asks for NULL (EQUALS NULL, IS_IN with NULL among its values), an ordering
// or a range against a NULL operand never holds, and each negated operator
// (NOT_EQUALS, IS_NOT_IN, NOT_BETWEEN) holds exactly where its positive form
// does not, so a NULL cell passes "!= 'France'". Values beyond those an
// operator reads are ignored; too few values, or an operator code outside
// 0…9, is an invalid step.

#include "CompileSupport.h"

#include "CVornCore/Records/CFilterRule.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cvorn::sqlcompile {

// What a rule's column names: a column of `columns`, or, when no column
// bears the name, "<column>.year", ".month" or ".day" — that part of a date
// or timestamp column (`part` is then "year", "month" or "day"). None when
// the name denotes neither.
struct RuleOperand {
    size_t column = 0;
    std::string_view part;
};
[[nodiscard]] std::optional<RuleOperand> findRuleOperand(const std::vector<std::string>& columns, std::string_view name);

// A rule that bounds its operand from one side by a value: `operand` >, >=,
// < or <= the value behind placeholder `parameter` (never NULL: a rule
// against NULL keeps no row and is no bound).
struct ConditionBound {
    // The column, or the part of a date it names, over the rule's input.
    std::string operand;
    // > or >= (else < or <=).
    bool lower = false;
    // > or < (else >= or <=).
    bool strict = false;
    size_t parameter = 0;
};

// One rule's condition, and the bound it is where it is one.
struct RuleCondition {
    std::string text;
    std::optional<ConditionBound> bound;
};

// The condition of a bound, as a rule writes it.
[[nodiscard]] std::string boundCondition(const std::string& operand, bool lower, bool strict, size_t parameter);

// The conditions of `rules`, one per rule, in order.
[[nodiscard]] std::vector<RuleCondition> ruleConditions(
    const std::vector<CFilterRule>& rules, const std::vector<std::string>& columns, ParameterList& parameters);

// The conjunction of `rules`; empty for no rules.
[[nodiscard]] std::string rulesCondition(
    const std::vector<CFilterRule>& rules, const std::vector<std::string>& columns, ParameterList& parameters);

// The conjunction of the texts of `conditions`.
[[nodiscard]] std::string conjunction(const std::vector<RuleCondition>& conditions);

// `column` (quoted) is one of `values`, NULL matching NULL; "FALSE" for an empty list.
[[nodiscard]] std::string inValuesCondition(
    const std::string& quotedColumn, const std::vector<CAnyDBValue>& values, ParameterList& parameters);

// `column` lies in [start, end]; never when an end is NULL.
[[nodiscard]] std::string betweenCondition(
    const std::string& quotedColumn, const CAnyDBValue& start, const CAnyDBValue& end, ParameterList& parameters);

// "(a) AND (b)" of the non-empty parts; empty when all are empty.
[[nodiscard]] std::string conjunction(const std::vector<std::string>& parts);

} // namespace cvorn::sqlcompile
