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

void json::readKindTag(const Json& object)
{
    // Read for its checks only: the envelope's "type" chose the kind, and
    // the step keeps it whatever this tag says.
    (void)transformTypeFromJson(member(object, "transformType"));
}

} // namespace vorn
