/*
 * Turns filter rules into SQL condition text, collecting the values they compare with in a
 * ParameterList that the caller passes through. A rule's column name is first resolved to an
 * operand, either a quoted column or a date part cast to a whole number; the operator code then
 * picks the form of the condition. One-sided orderings also return a ConditionBound beside their
 * text. Text and parameters belong together: placeholders are numbered by their position in the
 * shared list.
 */
#include "FilterConditions.h"

namespace cvorn::sqlcompile {

namespace {

// These numbers are the codes rules carry in comparisonOperator, so renumbering one changes what a
// rule means.
enum Operator : int32_t {
    equals = 0,
    notEquals = 1,
    lessThan = 2,
    lessThanOrEquals = 3,
    greaterThan = 4,
    greaterThanOrEquals = 5,
    isIn = 6,
    isNotIn = 7,
    between = 8,
    notBetween = 9,
};

// Has to run before values[0] or values[1] is read, since the indexing itself checks no range.
void requireValues(const CFilterRule& rule, size_t count)
{
    if (rule.values.size() < count)
        invalidStep("The filter on \"" + rule.column + "\" needs " + (count == 1 ? "a value" : "two values"));
}

RuleCondition plain(std::string text) { return {std::move(text), std::nullopt}; }

// An ordering against `value`: a bound, or FALSE against NULL.
RuleCondition comparison(const std::string& column, bool lower, bool strict, const CAnyDBValue& value, ParameterList& parameters)
{
    if (value.isNull())
        return plain("FALSE");
    (void)parameters.add(value);
    // The size after the add is the new value's one-based placeholder number: with two values
    // already in the list, this one is $3.
    ConditionBound bound{column, lower, strict, parameters.size()};
    return {boundCondition(column, lower, strict, bound.parameter), std::move(bound)};
}

} // namespace

std::string boundCondition(const std::string& operand, bool lower, bool strict, size_t parameter)
{
    // For example, lower without strict and parameter 3 gives operand >= $3.
    const char* op = lower ? (strict ? " > " : " >= ") : (strict ? " < " : " <= ");
    return operand + op + "$" + std::to_string(parameter);
}

std::string inValuesCondition(const std::string& quotedColumn, const std::vector<CAnyDBValue>& values, ParameterList& parameters)
{
    std::string list;
    bool withNull = false;
    for (const auto& value : values) {
        // IN never matches a NULL cell, so NULL gets no placeholder and becomes an IS NULL test of
        // its own.
        if (value.isNull()) {
            withNull = true;
            continue;
        }
        if (!list.empty())
            list += ", ";
        list += parameters.add(value);
    }
    std::string condition;
    if (!list.empty())
        condition = quotedColumn + " IN (" + list + ")";
    if (withNull)
        condition += (condition.empty() ? "" : " OR ") + quotedColumn + " IS NULL";
    // The parentheses keep the OR together when the caller puts the text inside a larger
    // expression.
    return condition.empty() ? "FALSE" : "(" + condition + ")";
}

std::string betweenCondition(const std::string& quotedColumn, const CAnyDBValue& start, const CAnyDBValue& end, ParameterList& parameters)
{
    // Checked before either value is added, so a range that can't hold leaves no unused parameter
    // behind.
    if (start.isNull() || end.isNull())
        return "FALSE";
    // Added in separate statements because the operands of one + expression may be evaluated in
    // either order, which could swap the placeholder numbers.
    const std::string low = parameters.add(start);
    const std::string high = parameters.add(end);
    return "(" + quotedColumn + " BETWEEN " + low + " AND " + high + ")";
}

std::optional<RuleOperand> findRuleOperand(const std::vector<std::string>& columns, std::string_view name)
{
    // The full name is tried first, so a column really called "sold.year" wins over the year of
    // "sold".
    if (const auto index = findColumn(columns, name))
        return RuleOperand{*index, {}};
    for (const std::string_view part : {std::string_view("year"), std::string_view("month"), std::string_view("day")}) {
        // The length test rejects a bare ".year" (5 characters, not more than 4 + 1) and keeps the
        // index of the dot in range. The suffix must be in lower case.
        if (name.size() <= part.size() + 1 || !name.ends_with(part) || name[name.size() - part.size() - 1] != '.')
            continue;
        if (const auto index = findColumn(columns, name.substr(0, name.size() - part.size() - 1)))
            return RuleOperand{*index, part};
    }
    return std::nullopt;
}

namespace {

// The operand a rule compares: the column itself, or the date part it names.
std::string ruleOperandSql(const CFilterRule& rule, const std::vector<std::string>& columns)
{
    const std::optional<RuleOperand> operand = findRuleOperand(columns, rule.column);
    if (!operand)
        return quoteIdentifier(requireColumn(columns, rule.column)); // throws column_not_found
    // Quotes the input's own column name, found by position, not the text the rule used.
    const std::string column = quoteIdentifier(columns[operand->column]);
    if (operand->part.empty())
        return column;
    // A whole number, so an Int value of the rule compares as such.
    return "CAST(date_part('" + std::string(operand->part) + "', " + column + ") AS BIGINT)";
}

// The condition of one rule over `columns` (the input of the step).
RuleCondition ruleCondition(const CFilterRule& rule, const std::vector<std::string>& columns, ParameterList& parameters)
{
    const std::string column = ruleOperandSql(rule, columns);
    const auto& values = rule.values;
    switch (rule.comparisonOperator) {
    case equals:
        requireValues(rule, 1);
        return plain(values[0].isNull() ? column + " IS NULL" : column + " = " + parameters.add(values[0]));
    case notEquals:
        requireValues(rule, 1);
        // IS DISTINCT FROM is true for a NULL cell, where <> would give NULL and drop the row.
        return plain(values[0].isNull() ? column + " IS NOT NULL" : column + " IS DISTINCT FROM " + parameters.add(values[0]));
    case lessThan:
        requireValues(rule, 1);
        return comparison(column, false, true, values[0], parameters);
    case lessThanOrEquals:
        requireValues(rule, 1);
        return comparison(column, false, false, values[0], parameters);
    case greaterThan:
        requireValues(rule, 1);
        return comparison(column, true, true, values[0], parameters);
    case greaterThanOrEquals:
        requireValues(rule, 1);
        return comparison(column, true, false, values[0], parameters);
    case isIn:
        return plain(inValuesCondition(column, values, parameters));
    case isNotIn:
        // For a NULL cell the inner test can be NULL, and NOT NULL is still NULL; COALESCE makes
        // it FALSE first, so the row is kept. An empty list gives NOT FALSE, which keeps every
        // row.
        return plain("NOT COALESCE(" + inValuesCondition(column, values, parameters) + ", FALSE)");
    case between:
        requireValues(rule, 2);
        return plain(betweenCondition(column, values[0], values[1], parameters));
    case notBetween:
        requireValues(rule, 2);
        return plain("NOT COALESCE(" + betweenCondition(column, values[0], values[1], parameters) + ", FALSE)");
    default:
        invalidStep("The filter on \"" + rule.column + "\" has an unknown comparison (code "
            + std::to_string(rule.comparisonOperator) + ")");
    }
}

} // namespace

std::vector<RuleCondition> ruleConditions(
    const std::vector<CFilterRule>& rules, const std::vector<std::string>& columns, ParameterList& parameters)
{
    std::vector<RuleCondition> conditions;
    conditions.reserve(rules.size());
    // Rules share one parameter list, so their order also sets the placeholder numbers.
    for (const auto& rule : rules)
        conditions.push_back(ruleCondition(rule, columns, parameters));
    return conditions;
}

std::string rulesCondition(const std::vector<CFilterRule>& rules, const std::vector<std::string>& columns, ParameterList& parameters)
{
    return conjunction(ruleConditions(rules, columns, parameters));
}

std::string conjunction(const std::vector<RuleCondition>& conditions)
{
    std::string out;
    for (const RuleCondition& condition : conditions) {
        if (condition.text.empty())
            continue;
        if (!out.empty())
            out += " AND ";
        out += "(" + condition.text + ")";
    }
    return out;
}

std::string conjunction(const std::vector<std::string>& parts)
{
    std::string out;
    for (const auto& part : parts) {
        if (part.empty())
            continue;
        if (!out.empty())
            out += " AND ";
        // Each part gets parentheses because AND binds tighter than OR: "a OR b", "" and "c" give
        // (a OR b) AND (c).
        out += "(" + part + ")";
    }
    return out;
}

} // namespace cvorn::sqlcompile
