#include "VornTrevani/Document/DocumentItemType.h"

#include "VornCore/Foundation/Json.h"
namespace vorn {

std::string_view caseName(DocumentItemType type) noexcept
{
    switch (type) {
    case DocumentItemType::Frame: return "Frame";
    case DocumentItemType::Chart: return "Chart";
    case DocumentItemType::ChangeHistory: return "ChangeHistory";
    case DocumentItemType::Profile: return "Profile";
    case DocumentItemType::Dictionary: return "Dictionary";
    case DocumentItemType::Folder: return "Folder";
    case DocumentItemType::Exploration: return "Exploration";
    case DocumentItemType::CanvasChart: return "CanvasChart";
    }
    return "Frame";
}

std::optional<DocumentItemType> documentItemTypeFromCaseName(std::string_view name) noexcept
{
    for (DocumentItemType type : allDocumentItemTypes)
        if (caseName(type) == name)
            return type;
    return std::nullopt;
}

Json toJson(DocumentItemType type)
{
    return json::caseObject(caseName(type));
}

DocumentItemType documentItemTypeFromJson(const Json& value)
{
    if (!value.is_object())
        throw DecodingError(DecodingError::Kind::typeMismatch, "Expected an item kind object.");
    // Every case member's payload is checked before the count of them.
    return json::onlyCase(value, "an item kind", allDocumentItemTypes,
        [](DocumentItemType type) { return caseName(type); },
        [](std::string_view name, const Json& payload) {
            if (!payload.is_object())
                throw DecodingError(DecodingError::Kind::typeMismatch,
                    "Expected an object for the item kind \"" + std::string(name) + "\".");
        }).first;
}

} // namespace vorn
