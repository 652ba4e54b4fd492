#include "VornCore/Transforms/Transform.h"

#include "VornCore/Foundation/Json.h"
namespace vorn {

namespace {

constexpr std::array<std::string_view, 18> rawValues = {
    "capitalize", "lowercase", "uppercase", "trim", "nullify", "renameColumn",
    "columnCast", "columnOrder", "deleteColumns", "reorderColumns", "keepColumns", "mergeValues",
    "replaceValues", "groupBy", "sort", "filter", "customColumn", "dropDuplicates",
};

} // namespace

std::string_view rawValue(TransformType type) { return rawValues[static_cast<size_t>(type)]; }

std::optional<TransformType> transformTypeFromRawValue(std::string_view text)
{
    for (size_t i = 0; i < rawValues.size(); ++i)
        if (rawValues[i] == text)
            return static_cast<TransformType>(i);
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

void json::requireTransformType(const Json& object, TransformType expected)
{
    const TransformType found = transformTypeFromJson(member(object, "transformType"));
    if (found != expected)
        throw DecodingError(DecodingError::Kind::dataCorrupted,
            "The step is tagged \"" + std::string(rawValue(expected)) + "\" but its settings are of kind \""
                + std::string(rawValue(found)) + "\".");
}

} // namespace vorn
