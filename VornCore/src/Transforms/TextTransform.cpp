/*
 * Provides the text and JSON shared by the steps that capitalize, lowercase, uppercase or trim a
 * column. The namespace functions take plain fields and know nothing of the step classes; the
 * TextTransform template hands them its members together with Self::kind. Reading goes the other
 * way and returns a Fields record instead of a finished step.
 */
#include "VornCore/Transforms/TextTransform.h"

#include "VornCore/Foundation/Json.h"
#include "VornCore/Transforms/CapitalizeTransform.h"
#include "VornCore/Transforms/LowercaseTransform.h"
#include "VornCore/Transforms/UppercaseTransform.h"
#include "VornCore/Transforms/TrimTransform.h"

#include "VornCore/Values/ValueDisplayText.h"

#include "StringListJson.h"

namespace vorn::textTransform {

std::string description(const std::vector<std::string>& valueSubset, const std::vector<FilterRule>& filterRules)
{
    std::string out;
    // An empty subset means no restriction by value, though filter rules can still narrow the rows
    // through the clause added at the end.
    if (valueSubset.empty())
        out = "All rows";
    else
        out = (valueSubset.size() == 1 ? "For value: " : "For values: ") + summaryList(summaryListLimit, valueSubset);
    return out + summaryClause(filterRules);
}

Json toJson(TransformType type, const std::string& column, const std::vector<std::string>& valueSubset,
    const std::vector<FilterRule>& filterRules)
{
    Json out = Json::object();
    out["transformType"] = vorn::toJson(type);
    out["column"] = column;
    out["valueSubset"] = valueSubset;
    out["filterRules"] = vorn::toJson(filterRules);
    return out;
}

Fields fieldsFromJson(const Json& object)
{
    json::requireObject(object, "text step");
    json::readKindTag(object);
    Fields fields;
    fields.column = json::string(object, "column");
    fields.valueSubset = detail::readStringList(object, "valueSubset");
    fields.filterRules = filterRulesFromJson(json::member(object, "filterRules"));
    return fields;
}

} // namespace vorn::textTransform

namespace vorn {

template <class Self>
Json TextTransform<Self>::toJson() const
{
    return textTransform::toJson(Self::kind, column, valueSubset, filterRules);
}

// The template's body is visible only in this source file, so another kind built on TextTransform
// needs a line here or its toJson fails to link.
template Json TextTransform<CapitalizeTransform>::toJson() const;
template Json TextTransform<LowercaseTransform>::toJson() const;
template Json TextTransform<UppercaseTransform>::toJson() const;
template Json TextTransform<TrimTransform>::toJson() const;

} // namespace vorn
