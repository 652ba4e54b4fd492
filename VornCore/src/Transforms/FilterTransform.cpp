/*
 * Holds filter rules as a step and delegates the work on single rules: their summary, JSON and
 * renaming come from helpers that take the whole list. The step adds the kind tag and the wording
 * around them.
 */
#include "VornCore/Transforms/FilterTransform.h"

#include "VornCore/Foundation/Json.h"
#include "VornCore/Transforms/MappedFilterRules.h"

#include <utility>

namespace vorn {

// In the initializer, the inner `rules` is the parameter, which is left moved-from; the member has
// the content.
FilterTransform::FilterTransform(std::vector<FilterRule> rules)
    : rules(std::move(rules))
{
}

std::string FilterTransform::title() const { return "Filter"; }

std::string FilterTransform::description() const
{
    // With no rules there is no condition to word, so the text says that every row stays.
    if (rules.empty())
        return "All rows kept (no rules)";
    // The rules' clause is " where " and the summaries joined by " and ".
    return "Keeps only rows" + summaryClause(rules);
}

Json FilterTransform::toJson() const
{
    Json out = Json::object();
    out["transformType"] = vorn::toJson(TransformType::filter);
    out["rules"] = vorn::toJson(rules);
    return out;
}

FilterTransform FilterTransform::fromJson(const Json& object)
{
    json::requireObject(object, "filter step");
    json::readKindTag(object);
    return FilterTransform(filterRulesFromJson(json::member(object, "rules")));
}

std::unique_ptr<Transform> FilterTransform::replacingColumnReferences(
    const std::string& oldName, const std::string& newName) const
{
    // The rules are the only state, so nothing else needs copying.
    return std::make_unique<FilterTransform>(mappedFilterRules(rules, oldName, newName));
}

} // namespace vorn
