/*
 * Describes a filter on one column, with an operator and a list of operand values, as readable
 * text, as JSON and as the engine's own rule type. The list functions at the end apply the
 * single-rule conversions in order, and summaryClause joins the single summaries into one "where"
 * text. Reading checks the shape of the JSON and throws on a mismatch, while summary accepts a
 * rule that lacks operands.
 */
#include "VornCore/Filters/FilterRule.h"

#include "VornCore/Foundation/Json.h"
#include "Values/CAnyDBValueConversion.h"
#include "VornCore/Values/ValueDisplayText.h"

namespace vorn {

namespace {

std::string_view comparisonText(ComparisonOperator op)
{
    switch (op) {
    case ComparisonOperator::EQUALS: return " = ";
    case ComparisonOperator::NOT_EQUALS: return " != ";
    case ComparisonOperator::LESS_THAN: return " < ";
    case ComparisonOperator::LESS_THAN_OR_EQUALS: return " <= ";
    case ComparisonOperator::GREATER_THAN: return " > ";
    case ComparisonOperator::GREATER_THAN_OR_EQUALS: return " >= ";
    // The list and range operators end here; summary words those itself and does not ask for their
    // sign.
    default: return "";
    }
}

} // namespace

std::string FilterRule::summary() const
{
    // An operand that is not there shows as "?", so an unfinished rule can still be summarised:
    // BETWEEN with a single value reads "is between" that value "and ?". The bounds check comes
    // before the index, so an empty list is fine.
    const auto operand
        = [this](size_t index) { return index < values.size() ? summaryText(values[index]) : std::string("?"); };

    std::string out = "\"" + column + "\"";
    switch (comparisonOperator) {
    case ComparisonOperator::IS_IN:
        return out + " is in (" + summaryValueList(summaryListLimit, values) + ")";
    case ComparisonOperator::IS_NOT_IN:
        return out + " is not in (" + summaryValueList(summaryListLimit, values) + ")";
    case ComparisonOperator::BETWEEN:
        return out + " is between " + operand(0) + " and " + operand(1);
    case ComparisonOperator::NOT_BETWEEN:
        return out + " is not between " + operand(0) + " and " + operand(1);
    default:
        return out + std::string(comparisonText(comparisonOperator)) + operand(0);
    }
}

Json FilterRule::toJson() const
{
    Json out = Json::object();
    out["column"] = column;
    // The vorn:: prefix is needed because inside this class the plain name toJson finds the member
    // function, which hides the free overloads.
    out["comparisonOperator"] = vorn::toJson(comparisonOperator);
    out["values"] = vorn::toJson(values);
    return out;
}

FilterRule FilterRule::fromJson(const Json& value)
{
    json::requireObject(value, "FilterRule");
    FilterRule rule;
    rule.column = json::string(value, "column");
    // member throws when the key is absent or null, so a rule never falls back to a default
    // operator.
    rule.comparisonOperator = comparisonOperatorFromJson(json::member(value, "comparisonOperator"));
    rule.values = optionalValuesFromJson(json::array(value, "values"));
    return rule;
}

cvorn::CFilterRule FilterRule::toCFilterRule() const
{
    return cvorn::CFilterRule {column, engineCode(comparisonOperator), toCAnyDBValueVector(values)};
}

std::vector<cvorn::CFilterRule> toCFilterRules(const std::vector<FilterRule>& rules)
{
    std::vector<cvorn::CFilterRule> out;
    out.reserve(rules.size());
    for (const FilterRule& rule : rules)
        out.push_back(rule.toCFilterRule());
    return out;
}

bool operator==(const FilterRule& a, const FilterRule& b)
{
    return a.column == b.column && a.comparisonOperator == b.comparisonOperator && a.values == b.values;
}

std::string summaryClause(const std::vector<FilterRule>& rules)
{
    // Without rules the result is empty, with no dangling "where", so a caller can append it
    // unconditionally. The other result starts with a space for the same reason.
    if (rules.empty())
        return {};
    std::string out = " where ";
    for (size_t i = 0; i < rules.size(); ++i) {
        if (i > 0)
            out += " and ";
        out += rules[i].summary();
    }
    return out;
}

Json toJson(const std::vector<FilterRule>& rules)
{
    Json out = Json::array();
    for (const FilterRule& rule : rules)
        out.push_back(rule.toJson());
    return out;
}

std::vector<FilterRule> filterRulesFromJson(const Json& value)
{
    // Checked first because iterating an object would visit its values as if they were list
    // entries.
    json::requireArray(value, "a list of filter rules");
    std::vector<FilterRule> out;
    out.reserve(value.size());
    for (const Json& rule : value)
        out.push_back(FilterRule::fromJson(rule));
    return out;
}

} // namespace vorn
