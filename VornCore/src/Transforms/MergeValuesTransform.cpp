/*
 * Describes replacing certain values of a column by one value, optionally limited by filter rules.
 * The values come from a list or from a value range, and the range wins in the description when
 * both are present. The range is not a constructor argument: it is set on the finished object,
 * which matters wherever a step is copied or decoded.
 */
#include "VornCore/Transforms/MergeValuesTransform.h"

#include "VornCore/Foundation/Json.h"
#include "VornCore/Transforms/MappedFilterRules.h"
#include "VornCore/Values/ValueDisplayText.h"

#include <utility>

namespace vorn {

MergeValuesTransform::MergeValuesTransform(std::string column, std::vector<OptionalDatabaseValue> values,
    OptionalDatabaseValue toValue, std::vector<FilterRule> filterRules)
    : column(std::move(column))
    , values(std::move(values))
    , toValue(std::move(toValue))
    , filterRules(std::move(filterRules))
{
}

std::string MergeValuesTransform::title() const { return "Merge values in column: " + column; }

std::string MergeValuesTransform::description() const
{
    std::string out;
    // The range is tested first, so a list stored beside it is not mentioned.
    if (valueRange) {
        out = valueRange->summary();
    } else {
        out = "Values: " + summaryValueList(summaryListLimit, values);
    }
    return out + " become " + summaryText(toValue) + summaryClause(filterRules);
}

Json MergeValuesTransform::toJson() const
{
    Json out = Json::object();
    out["transformType"] = vorn::toJson(TransformType::mergeValues);
    out["column"] = column;
    if (valueRange)
        out["valueRange"] = valueRange->toJson();
    // Written even when a range is set, because fromJson reads "values" as a required member.
    out["values"] = vorn::toJson(values);
    // An empty toValue is expressed by leaving the key out, and fromJson then keeps its default
    // empty value.
    if (toValue)
        out["toValue"] = toValue->toJson();
    out["filterRules"] = vorn::toJson(filterRules);
    return out;
}

MergeValuesTransform MergeValuesTransform::fromJson(const Json& object)
{
    json::requireObject(object, "merge values step");
    json::readKindTag(object);
    OptionalDatabaseValue toValue;
    if (const Json* value = json::optionalMember(object, "toValue"))
        toValue = AnyDatabaseValue::fromJson(*value);
    MergeValuesTransform out(json::string(object, "column"), optionalValuesFromJson(json::member(object, "values")),
        std::move(toValue), filterRulesFromJson(json::member(object, "filterRules")));
    // Assigned after construction, since the constructor takes no range.
    if (const Json* range = json::optionalMember(object, "valueRange"))
        out.valueRange = ValueRange::fromJson(*range);
    return out;
}

std::unique_ptr<Transform> MergeValuesTransform::replacingColumnReferences(
    const std::string& oldName, const std::string& newName) const
{
    // Copying the whole step carries valueRange along; a step built through the constructor would
    // lose it. The column and the filter rules can both name the renamed column.
    auto out = std::make_unique<MergeValuesTransform>(*this);
    out->column = mappedColumn(column, oldName, newName);
    out->filterRules = mappedFilterRules(filterRules, oldName, newName);
    return out;
}

} // namespace vorn
