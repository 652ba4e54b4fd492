/*
 * Describes, saves, loads and rewrites a step that replaces values in one column, narrowed by
 * filter rules. Each mapping supplies its own text and JSON, and the code here joins these with
 * the column name and the rules. A column rename produces a new step and leaves the existing one
 * as it was.
 */
#include "VornCore/Transforms/ReplaceValuesTransform.h"

#include "VornCore/Foundation/Json.h"
#include "VornCore/Transforms/MappedFilterRules.h"
#include "VornCore/Values/ValueDisplayText.h"

#include <utility>

namespace vorn {

ReplaceValuesTransform::ReplaceValuesTransform(
    std::string column, std::vector<ReplaceValuesMap> mappings, std::vector<FilterRule> filterRules)
    : column(std::move(column))
    , mappings(std::move(mappings))
    , filterRules(std::move(filterRules))
{
}

std::string ReplaceValuesTransform::title() const { return "Replace values in column: " + column; }

std::string ReplaceValuesTransform::description() const
{
    std::vector<std::string> texts;
    texts.reserve(mappings.size());
    for (const ReplaceValuesMap& mapping : mappings)
        texts.push_back(mapping.summary());
    return "Replaces: " + summaryList(summaryListLimit, texts) + summaryClause(filterRules);
}

Json ReplaceValuesTransform::toJson() const
{
    Json out = Json::object();
    // The qualifier is needed: inside the class the plain name finds the member toJson, which
    // hides the namespace's functions.
    out["transformType"] = vorn::toJson(TransformType::replaceValues);
    out["column"] = column;
    Json mappingsJson = Json::array();
    for (const ReplaceValuesMap& mapping : mappings)
        mappingsJson.push_back(mapping.toJson());
    out["mappings"] = std::move(mappingsJson);
    out["filterRules"] = vorn::toJson(filterRules);
    return out;
}

ReplaceValuesTransform ReplaceValuesTransform::fromJson(const Json& object)
{
    json::requireObject(object, "replace values step");
    // Throws on an unknown tag but does not compare a known one with this kind.
    json::readKindTag(object);
    std::string column = json::string(object, "column");
    std::vector<ReplaceValuesMap> mappings;
    const Json& mappingsJson = json::array(object, "mappings");
    mappings.reserve(mappingsJson.size());
    for (const Json& mapping : mappingsJson)
        mappings.push_back(ReplaceValuesMap::fromJson(mapping));
    return ReplaceValuesTransform(
        std::move(column), std::move(mappings), filterRulesFromJson(json::member(object, "filterRules")));
}

std::unique_ptr<Transform> ReplaceValuesTransform::replacingColumnReferences(
    const std::string& oldName, const std::string& newName) const
{
    // Begins as a full copy, so the mappings, which hold values and no column names, carry over
    // unchanged. Only the column and the rules are then mapped.
    auto out = std::make_unique<ReplaceValuesTransform>(*this);
    out->column = mappedColumn(column, oldName, newName);
    out->filterRules = mappedFilterRules(filterRules, oldName, newName);
    return out;
}

} // namespace vorn
