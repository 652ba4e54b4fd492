#include "VornCore/Transforms/Transform.h"

#include "VornCore/Foundation/Json.h"
namespace vorn {

std::string_view rawValue(TransformType type) { return transformTypeTable[static_cast<size_t>(type)].rawValue; }

std::optional<TransformType> transformTypeFromRawValue(std::string_view text)
{
    for (const TransformTypeInfo& row : transformTypeTable)
        if (row.rawValue == text)
            return row.type;
    return std::nullopt;
}

Json toJson(TransformType type) { return std::string(rawValue(type)); }

TransformType transformTypeFromJson(const Json& value)
{
    const std::string text = json::asString(value, "transform type");
    if (auto type = transformTypeFromRawValue(text))
        return *type;
    throw DecodingError(DecodingError::Kind::dataCorrupted, "Cannot initialize TransformType from invalid String value " + text);
}

void json::readKindTag(const Json& object)
{
    // Read for its checks only: the envelope's "type" chose the kind, and
    // the step keeps it whatever this tag says.
    (void)transformTypeFromJson(member(object, "transformType"));
}

} // namespace vorn
