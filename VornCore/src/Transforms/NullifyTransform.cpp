/*
 * Describes setting values of a column to null, chosen by a range, by a list of values or, with
 * neither, in all rows. Filter rules narrow the choice further. As the range is set after
 * construction, code that makes a new step has to carry it over itself.
 */
#include "VornCore/Transforms/NullifyTransform.h"

#include "VornCore/Foundation/Json.h"
#include "VornCore/Transforms/MappedFilterRules.h"
#include "VornCore/Values/ValueDisplayText.h"

#include <utility>

namespace vorn {

NullifyTransform::NullifyTransform(
    std::string column, std::vector<OptionalDatabaseValue> valueSubset, std::vector<FilterRule> filterRules)
    : column(std::move(column))
    , valueSubset(std::move(valueSubset))
    , filterRules(std::move(filterRules))
{
}

std::string NullifyTransform::title() const { return "Nullify column: " + column; }

std::string NullifyTransform::description() const
{
    std::string out;
    // The order of the tests matters: a step with a range may have an empty list, and must not be
    // described as covering all rows.
    if (valueRange) {
        out = valueRange->summary();
    } else if (valueSubset.empty()) {
        // The filter clause is still appended below, so this text can end up limited by rules.
        out = "All rows";
    } else {
        out = "Values: " + summaryValueList(summaryListLimit, valueSubset);
    }
    return out + summaryClause(filterRules);
}

Json NullifyTransform::toJson() const
{
    Json out = Json::object();
    out["transformType"] = vorn::toJson(TransformType::nullify);
    out["column"] = column;
    // An empty list is written too, since decoding requires the key.
    out["valueSubset"] = vorn::toJson(valueSubset);
    if (valueRange)
        out["valueRange"] = valueRange->toJson();
    out["filterRules"] = vorn::toJson(filterRules);
    return out;
}

NullifyTransform NullifyTransform::fromJson(const Json& object)
{
    json::requireObject(object, "nullify step");
    json::readKindTag(object);
    NullifyTransform out(json::string(object, "column"), optionalValuesFromJson(json::member(object, "valueSubset")),
        filterRulesFromJson(json::member(object, "filterRules")));
    if (const Json* range = json::optionalMember(object, "valueRange"))
        out.valueRange = ValueRange::fromJson(*range);
    return out;
}

std::unique_ptr<Transform> NullifyTransform::replacingColumnReferences(
    const std::string& oldName, const std::string& newName) const
{
    // Starts from a full copy so that valueRange and the value list survive; only the names are
    // then mapped.
    auto out = std::make_unique<NullifyTransform>(*this);
    out->column = mappedColumn(column, oldName, newName);
    out->filterRules = mappedFilterRules(filterRules, oldName, newName);
    return out;
}

} // namespace vorn
