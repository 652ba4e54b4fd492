/*
 * Keeps a column's ticked values as a kind and a short list, and converts between that and a
 * filter rule. The kinds all and none need no list, include lists the ticked values and exclude
 * the unticked ones. A stored rule becomes a selection, toggles change it in place, and the
 * selection then becomes a rule again, where no rule means nothing is restricted.
 */
#include "VornTrevani/Filters/ValueSelection.h"

#include <algorithm>

namespace vorn {

namespace {

bool contains(const std::vector<OptionalDatabaseValue>& values, const OptionalDatabaseValue& value)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

} // namespace

bool ValueSelection::isTicked(const OptionalDatabaseValue& value) const
{
    switch (kind) {
    case Kind::include: return contains(values, value);
    case Kind::exclude: return !contains(values, value);
    case Kind::all: return true;
    case Kind::none: break;
    }
    return false;
}

void ValueSelection::setTicked(const OptionalDatabaseValue& value, bool ticked, int64_t available)
{
    if (kind == Kind::all || kind == Kind::none) {
        if (ticked == (kind == Kind::all))
            return;
        kind = kind == Kind::all ? Kind::exclude : Kind::include;
        // The first toggle away from all or none starts a list of one: unticking Paris from all
        // gives exclude {Paris}.
        values = {value};
        return;
    }
    // Adding to the list ticks in an include list and unticks in an exclude list.
    const bool adds = (kind == Kind::include) == ticked;
    if (adds) {
        if (!contains(values, value))
            values.push_back(value);
        // With two values available, ticking NULL into include {a} makes two entries, so the
        // selection becomes all and the list is dropped.
        if (int64_t(values.size()) >= available) {
            kind = kind == Kind::include ? Kind::all : Kind::none;
            values.clear();
        }
    } else {
        std::erase(values, value);
        if (values.empty())
            kind = kind == Kind::include ? Kind::none : Kind::all;
    }
}

ValueSelection valueSelectionOf(const std::optional<FilterRule>& rule)
{
    if (!rule)
        return {};
    if (rule->comparisonOperator == ComparisonOperator::IS_NOT_IN)
        return {ValueSelection::Kind::exclude, rule->values};
    if (rule->comparisonOperator == ComparisonOperator::IS_IN) {
        // An empty IS_IN rule matches no row, so it opens as none rather than as an empty include
        // list.
        if (rule->values.empty())
            return {ValueSelection::Kind::none, {}};
        return {ValueSelection::Kind::include, rule->values};
    }
    // Rules with other operators cannot be shown as ticks, so they open as the default selection,
    // with everything ticked.
    return {};
}

std::optional<FilterRule> valueSelectionRule(const std::string& column, const ValueSelection& selection, bool excluding)
{
    using Kind = ValueSelection::Kind;
    const auto rule = [&](ComparisonOperator op, std::vector<OptionalDatabaseValue> values) {
        return std::optional(FilterRule{column, op, std::move(values)});
    };
    switch (selection.kind) {
    case Kind::include: return rule(excluding ? ComparisonOperator::IS_NOT_IN : ComparisonOperator::IS_IN, selection.values);
    case Kind::exclude: return rule(excluding ? ComparisonOperator::IS_IN : ComparisonOperator::IS_NOT_IN, selection.values);
    // Excluding swaps the two ends: all ticked then means an empty IS_IN that keeps no row, while
    // none ticked needs no rule.
    case Kind::all: return excluding ? rule(ComparisonOperator::IS_IN, {}) : std::nullopt;
    case Kind::none: return excluding ? std::nullopt : rule(ComparisonOperator::IS_IN, {});
    }
    return std::nullopt;
}

} // namespace vorn
