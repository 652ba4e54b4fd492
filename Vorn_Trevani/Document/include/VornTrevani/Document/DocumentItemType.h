#pragma once
// The kinds of document items and of the tabs a document window shows.
//
// A kind is its stored name ("Frame", "ChangeHistory", …). The document's own
// item kinds are built in; a feature that adds a kind of tab registers it
// (its name, what it shows, its icon) with its page, so neither the document
// nor the tab bar lists the kinds there are.
//
// Stored everywhere a kind is recorded (tab records, pasteboard records) as an
// object with one member named after the kind whose value is an empty object:
// {"Frame":{}}. Reading ignores members that name no registered kind, requires
// exactly one that does, and requires its value to be an object (its contents
// are ignored).

#include <VornCore/Foundation/JsonFwd.h>

#include <compare>
#include <optional>
#include <string_view>
#include <vector>

namespace vorn {

class DocumentItemType {
public:
    // A kind by its exact stored name; the name's characters must outlive the
    // value (a literal, or a registered kind's name).
    constexpr explicit DocumentItemType(std::string_view name) noexcept
        : m_name(name)
    {
    }
    constexpr DocumentItemType() noexcept = default; // Frame

    [[nodiscard]] constexpr std::string_view name() const noexcept { return m_name; }

    friend constexpr bool operator==(const DocumentItemType&, const DocumentItemType&) noexcept = default;
    friend constexpr auto operator<=>(const DocumentItemType&, const DocumentItemType&) noexcept = default;

    // The document's own kinds.
    static const DocumentItemType Frame;       // a data frame item, and the tab showing a frame's data
    static const DocumentItemType Chart;       // no item reports it; stored values still read (chart icon)
    static const DocumentItemType Folder;      // a folder item; folders never open in a tab
    static const DocumentItemType Exploration; // a chart item, edited in the chart builder
    static const DocumentItemType CanvasChart; // no item reports it; stored values still read (chart icon)

private:
    std::string_view m_name = "Frame";
};

inline constexpr DocumentItemType DocumentItemType::Frame{"Frame"};
inline constexpr DocumentItemType DocumentItemType::Chart{"Chart"};
inline constexpr DocumentItemType DocumentItemType::Folder{"Folder"};
inline constexpr DocumentItemType DocumentItemType::Exploration{"Exploration"};
inline constexpr DocumentItemType DocumentItemType::CanvasChart{"CanvasChart"};

// What a kind's tab shows: one of a frame's pages (its data, change history,
// profile…), a chart, or a folder (never a tab).
enum class DocumentItemFamily { frame, chart, folder };

struct TabKind {
    DocumentItemType type;
    DocumentItemFamily family = DocumentItemFamily::frame;
    // The tab's icon symbol; empty: the tab shows its frame's own icon.
    std::string_view iconSymbol;
};

// Adds a kind every later read accepts. True when it is new or registered
// already with the same family and icon; false (and nothing changes) when its
// name is taken by a different kind. Any thread.
bool registerTabKind(const TabKind& kind);
// The registered kind of that name, or none. The built-in kinds come first,
// then the others in the order they were registered.
[[nodiscard]] std::optional<TabKind> findTabKind(DocumentItemType type);
[[nodiscard]] std::vector<TabKind> registeredTabKinds();

// The stored name ("Frame", "ChangeHistory", …).
[[nodiscard]] constexpr std::string_view caseName(DocumentItemType type) noexcept { return type.name(); }
// The registered kind with that exact (case-sensitive) name, or none.
[[nodiscard]] std::optional<DocumentItemType> documentItemTypeFromCaseName(std::string_view name);

// {"<name>":{}}
[[nodiscard]] Json toJson(DocumentItemType type);
// Throws DecodingError (typeMismatch): "Invalid number of keys found, expected
// one." when not exactly one member names a registered kind; a type mismatch
// when the value is not an object or the kind's value is not an object.
[[nodiscard]] DocumentItemType documentItemTypeFromJson(const Json& value);

// A tab record's kind: as documentItemTypeFromJson, except that a kind no
// feature of this program registered (a page it does not hold) is kept by
// its name when it is the object's one member and its value an object, so
// the tab is saved as it was read. Such a kind shows no page and no icon.
[[nodiscard]] DocumentItemType tabKindFromJson(const Json& value);

// Whether the kind's tab shows a frame (its data or one of its pages); a
// kind nobody registered shows none.
[[nodiscard]] bool isFrameKind(DocumentItemType type);
// Chart-like kinds share the chart icon and the chart builder.
[[nodiscard]] bool isChartKind(DocumentItemType type);

} // namespace vorn
