/*
 * Holds one replacement as a pair of values and converts it to display text and JSON. Either side
 * may be absent: writing then leaves its key out, and reading without that key gives an absent
 * side again. The values themselves are written and read by AnyDatabaseValue.
 */
#include "VornCore/Transforms/ReplaceValuesMap.h"

#include "VornCore/Foundation/Json.h"
#include "VornCore/Values/ValueDisplayText.h"

#include <utility>

namespace vorn {

ReplaceValuesMap::ReplaceValuesMap(OptionalDatabaseValue fromValue, OptionalDatabaseValue toValue)
    : fromValue(std::move(fromValue))
    , toValue(std::move(toValue))
{
}

std::string ReplaceValuesMap::summary() const { return summaryText(fromValue) + " to " + summaryText(toValue); }

Json ReplaceValuesMap::toJson() const
{
    Json out = Json::object();
    if (fromValue)
        out["fromValue"] = fromValue->toJson();
    if (toValue)
        out["toValue"] = toValue->toJson();
    return out;
}

ReplaceValuesMap ReplaceValuesMap::fromJson(const Json& object)
{
    // The phrase passed here is what names the entry if it turns out not to be an object.
    json::requireObject(object, "an entry of \"mappings\"");
    OptionalDatabaseValue fromValue;
    OptionalDatabaseValue toValue;
    if (const Json* value = json::optionalMember(object, "fromValue"))
        fromValue = AnyDatabaseValue::fromJson(*value);
    if (const Json* value = json::optionalMember(object, "toValue"))
        toValue = AnyDatabaseValue::fromJson(*value);
    return ReplaceValuesMap(std::move(fromValue), std::move(toValue));
}

} // namespace vorn
