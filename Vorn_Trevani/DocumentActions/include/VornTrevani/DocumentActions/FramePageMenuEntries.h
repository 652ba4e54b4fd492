#pragma once
// The menu entries that open one of a frame's pages in a tab, the same three
// for every such page: the menu bar's (enabled while the Frame menu has
// target frames, and opens the page of each; choosing it without a place to
// open beeps), the tab menu's (it
// opens once the menu has closed) and the frame context menu's. The feature
// that owns the page says which page and whether the window must show that
// kind of page, and registers them beside the page.
//
// Main thread only.

#include "VornTrevani/Document/DocumentItemType.h"
#include "VornTrevani/Tabs/DocumentTabBarItem.h"

#include <QString>

#include <functional>
#include <optional>

namespace vorn {

class DataFrame;
class Document;
class PageMenuRegistry;
struct PageMenuTarget;

struct FramePageMenuEntries {
    QString name; // the entries' stable name
    int rank = 0; // their order in the frame's pages
    std::function<QString()> title;
    std::function<DocumentTabBarItemPtr(const DataFrame&)> page;
    // The kind of page the window must show for the entries to act; none:
    // a window with tabs will do.
    std::optional<DocumentItemType> requiredPage;
    // The menu bar's entry is disabled while a timeline edit is open in the
    // change history (whose page the edit holds).
    bool unavailableDuringTimelineEdit = false;
};

void registerFramePageMenuEntries(PageMenuRegistry& menus, const FramePageMenuEntries& entries);

// The menu bar's entry: enabled while the Frame menu has target frames (and,
// for a page unavailable during a timeline edit, none is open); its action
// opens the page of each target frame in turn, the last selected. False
// (nothing opened) without a target, or where the window cannot show the page.
[[nodiscard]] bool canShowFramePage(const Document& document, const FramePageMenuEntries& entries);
bool showFramePage(Document& document, const FramePageMenuEntries& entries);

// For any page a menu opens for the frame it names (a tab's, a frame's, a
// column's menu): whether the target's window shows pages of `kind`, and
// the target frame's `page` opened in its tabs at once (false, nothing
// opened, without tabs or a frame of that id).
[[nodiscard]] bool targetWindowShows(const PageMenuTarget& target, DocumentItemType kind);
bool openTargetFramePage(const PageMenuTarget& target, const std::function<DocumentTabBarItemPtr(const DataFrame&)>& page);

} // namespace vorn
