/*
 * Converts the keep option to and from its text, which is also its JSON form. The strings in the
 * two lookup directions are written out separately and must stay in step for saved values to be
 * readable.
 */
#include "VornCore/Transforms/DropDuplicatesKeepOption.h"

#include "VornCore/Foundation/Json.h"
#include <string>

namespace vorn {

std::string_view rawValue(DropDuplicatesKeepOption option)
{
    // Everything other than ANY comes out as "None", so a further option would need its own case
    // here.
    return option == DropDuplicatesKeepOption::ANY ? "Any" : "None";
}

std::optional<DropDuplicatesKeepOption> dropDuplicatesKeepOptionFromRawValue(std::string_view text)
{
    if (text == "Any")
        return DropDuplicatesKeepOption::ANY;
    if (text == "None")
        return DropDuplicatesKeepOption::NONE;
    return std::nullopt;
}

Json toJson(DropDuplicatesKeepOption option) { return std::string(rawValue(option)); }

DropDuplicatesKeepOption dropDuplicatesKeepOptionFromJson(const Json& value)
{
    const std::string text = json::asString(value, "\"keep\"");
    if (auto option = dropDuplicatesKeepOptionFromRawValue(text))
        return *option;
    throw DecodingError(DecodingError::Kind::dataCorrupted,
        "Cannot initialize DropDuplicatesKeepOption from invalid String value " + text);
}

} // namespace vorn
