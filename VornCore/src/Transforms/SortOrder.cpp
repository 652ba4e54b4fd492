/*
 * Converts a sort order to its case name and JSON form and back; reading accepts exactly "forward"
 * and "reverse" and throws DecodingError for any other name.
 */
#include "VornCore/Transforms/SortOrder.h"

#include "VornCore/Foundation/Json.h"
namespace vorn {

std::string_view caseName(SortOrder order) { return order == SortOrder::forward ? "forward" : "reverse"; }

Json toJson(SortOrder order) { return json::caseObject(caseName(order)); }

SortOrder sortOrderFromJson(const Json& value)
{
    const std::string name = json::caseName(value);
    if (name == "forward")
        return SortOrder::forward;
    if (name == "reverse")
        return SortOrder::reverse;
    throw DecodingError(DecodingError::Kind::dataCorrupted, "Unknown sort order \"" + name + "\".");
}

} // namespace vorn
