#pragma once
// The kinds of document items and of the tabs a document window shows.
//
// Stored everywhere a kind is recorded (tab records, pasteboard records) as an
// object with one member named after the case whose value is an empty object:
// {"Frame":{}}. Reading ignores members that name no case, requires exactly
// one that does, and requires its value to be an object (its contents are
// ignored).

#include <VornCore/Foundation/JsonFwd.h>

#include <array>
#include <optional>
#include <string_view>

namespace vorn {

enum class DocumentItemType {
    Frame,         // a data frame item, and the tab showing a frame's data
    Chart,         // no item reports it; stored values still read (chart icon)
    ChangeHistory, // the tab showing a frame's change history
    Profile,       // the tab showing a frame's profile
    Dictionary,    // the tab showing a frame's data dictionary
    Folder,        // a folder item; folders never open in a tab
    Exploration,   // a chart item, edited in the chart builder
    CanvasChart,   // no item reports it; stored values still read (chart icon)
};

// Every case in declaration order.
inline constexpr std::array<DocumentItemType, 8> allDocumentItemTypes{
    DocumentItemType::Frame,
    DocumentItemType::Chart,
    DocumentItemType::ChangeHistory,
    DocumentItemType::Profile,
    DocumentItemType::Dictionary,
    DocumentItemType::Folder,
    DocumentItemType::Exploration,
    DocumentItemType::CanvasChart,
};

// The case name exactly as stored ("Frame", "ChangeHistory", …).
[[nodiscard]] std::string_view caseName(DocumentItemType type) noexcept;
// The case with that exact (case-sensitive) name, or none.
[[nodiscard]] std::optional<DocumentItemType> documentItemTypeFromCaseName(std::string_view name) noexcept;

// {"<case>":{}}
[[nodiscard]] Json toJson(DocumentItemType type);
// Throws DecodingError (typeMismatch): "Invalid number of keys found, expected
// one." when not exactly one member names a case; a type mismatch when the
// value is not an object or the case's value is not an object.
[[nodiscard]] DocumentItemType documentItemTypeFromJson(const Json& value);

// Chart-like kinds share the chart icon and the chart builder.
[[nodiscard]] constexpr bool isChartKind(DocumentItemType type) noexcept
{
    return type == DocumentItemType::Chart || type == DocumentItemType::Exploration
        || type == DocumentItemType::CanvasChart;
}

} // namespace vorn
