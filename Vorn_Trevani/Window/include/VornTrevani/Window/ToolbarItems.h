#pragma once
// The items of a document window's toolbar ("MainToolbar"): their
// identifiers (other toolbars of the application reuse them), the default and
// the allowed lists, what each item is (tooltip and symbol), which of them
// are centred, and whether an item is enabled for the document's selection.
//
// Identifiers of the form "custom-…" and the indicator, status, feedback,
// assistant and button identifiers are the application's items; the
// separators and the flexible space below are the toolbar's own (they are
// never offered in the allowed list and the item table does not know them).
//
// Main thread only.

#include <VornCore/Preview/Advisory.h>

#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace vorn {

class Document;

namespace ToolbarItemIdentifier {
inline constexpr const char* toolbar = "MainToolbar";

inline constexpr const char* toggleSidebar = "custom-toggle-sidebar";
inline constexpr const char* statusBar = "status-bar";
inline constexpr const char* errorAdvisoryIndicator = "error-advisory-indicator";
inline constexpr const char* warningAdvisoryIndicator = "warning-advisory-indicator";
inline constexpr const char* suggestionAdvisoryIndicator = "suggestion-advisory-indicator";
inline constexpr const char* optimizationAdvisoryIndicator = "optimization-advisory-indicator";
inline constexpr const char* feedback = "feedback";
inline constexpr const char* assistant = "lightning-filter";
inline constexpr const char* exploreFrame = "explore-frame";
inline constexpr const char* profileFrame = "profile-frame";
inline constexpr const char* addSource = "add-source";
inline constexpr const char* toggleInspector = "custom-toggle-inspector";
inline constexpr const char* customFlexibleSpace = "custom-flexible-space";

// The toolbar's own items.
inline constexpr const char* sidebarTrackingSeparator = "sidebar-tracking-separator";
inline constexpr const char* inspectorTrackingSeparator = "inspector-tracking-separator";
inline constexpr const char* flexibleSpace = "flexible-space";
} // namespace ToolbarItemIdentifier

enum class ToolbarItemKind {
    button,             // a symbol button running the item's action
    statusBar,          // the activity pill
    advisoryIndicator,  // the count of one advisory category
    feedback,           // the feedback item
    assistant,          // the assistant's item
    flexibleSpace,      // stretches and yields
};

struct ToolbarItemDescription {
    QString identifier;
    ToolbarItemKind kind = ToolbarItemKind::button;
    // The tooltip, also the image's accessible description; empty for none.
    QString toolTip;
    // The symbol of a button; empty for items that draw themselves.
    QString symbol;
    // The category of an advisory indicator.
    std::optional<AdvisoryCategory> category;
};

// The item of an application identifier; none for the toolbar's own items
// and for identifiers nobody knows.
[[nodiscard]] std::optional<ToolbarItemDescription> toolbarItemDescription(const QString& identifier);

// 16 entries: the sidebar toggle and its tracking separator, the centred
// group (feedback, status, the four indicators), the frame buttons between
// flexible spaces, the inspector's tracking separator and toggle.
[[nodiscard]] QStringList defaultToolbarItemIdentifiers();
// 13 entries, none of the toolbar's own items.
[[nodiscard]] QStringList allowedToolbarItemIdentifiers();
// Feedback, status and the four indicators: laid out in the window's middle.
[[nodiscard]] QSet<QString> centeredToolbarItemIdentifiers();

[[nodiscard]] QString advisoryIndicatorIdentifier(AdvisoryCategory category);

// "New Chart" and "Profile..." act on exactly one selected frame; "Add
// Source" needs the window's source picker; every other item is enabled.
[[nodiscard]] bool isToolbarItemEnabled(const QString& identifier, const Document& document);

} // namespace vorn
