/*
 * Converts item kinds to and from their case names and the JSON form built on those names.
 * caseName is the single source of the spelling: toJson writes it, and reading finds a kind by
 * comparing each known kind's caseName with the text, so the two directions can't drift apart.
 */
#include "VornTrevani/Document/DocumentItemType.h"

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
    // Reached only by a value that matches no enumerator; it then yields "Frame".
    return "Frame";
}

std::optional<DocumentItemType> documentItemTypeFromCaseName(std::string_view name) noexcept
{
    // The match is exact and case-sensitive, and a kind missing from allDocumentItemTypes is never
    // found, even if caseName knows it.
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
    std::optional<DocumentItemType> found;
    int count = 0;
    for (auto it = value.begin(); it != value.end(); ++it) {
        // Keys that name no kind are skipped uncounted: {"Chart": {}, "x": 1} reads as Chart.
        if (auto type = documentItemTypeFromCaseName(it.key())) {
            ++count;
            if (!it.value().is_object())
                throw DecodingError(DecodingError::Kind::typeMismatch,
                    "Expected an object for the item kind \"" + it.key() + "\".");
            found = type;
        }
    }
    // Both {} (count 0) and {"Chart": {}, "Frame": {}} (count 2) throw here, so found holds a
    // value when it is dereferenced below.
    if (count != 1)
        throw DecodingError(DecodingError::Kind::typeMismatch, "Invalid number of keys found, expected one.");
    return *found;
}

} // namespace vorn
