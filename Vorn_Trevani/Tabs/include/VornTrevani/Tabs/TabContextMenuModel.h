#pragma once
// The context menu of one tab: its entries for the tab's current state, and
// what each entry does.
//
// Every tab has the close section ("Close Tab", "Close Other Tabs", "Close
// Tabs to the Right" (disabled on the rightmost tab), "Close All", and "Keep
// Open" for the temporary tab). Tabs of a frame, and of the pages that stand
// for their frame (PageMenuRegistry::isFrameTabKind: its dictionary), also
// get the frame section, whose entries act on that frame (a dictionary tab's
// id is derived from its frame's; once the frame is gone they do nothing).
// The pages' entries ("Show Change History", "Show Dictionary",
// "Profile...") are the ones their features registered for the tab menu
// (PageMenuEntries.h), the frame's pages after "Show in File Manager"
// (which reveals the frame's local file in the desktop's file manager), its
// analyses before "New Chart". "Open in Tab" is always disabled (the tab is
// open);
// "Copy" and "New Chart" are disabled while the document's services cannot
// copy items or open a chart. "Sort By...", "Group By..." and "Export..."
// are always enabled; chosen where the window has no dialog for their sheet
// they play the alert sound.
//
// "Copy" puts the tab's frame on the clipboard as the canvas copies it;
// "New Chart" opens the frame's chart (made when it has none); "Drop
// Duplicates" drops duplicate whole rows (keeping one occurrence or none)
// as one undoable step.
//
// "Export..." opens the export sheet for the tab's own frame (not the
// selected tab's), unless another sheet is showing: then the alert sound.
//
// "Duplicate" and "Delete" are the document's commands (duplicateItems,
// deleteFrames); the copy opens in a tab of its own after the menu closed.
//
// Main thread only.

#include "VornTrevani/Tabs/DocumentTabBarItem.h"

#include <QString>

#include <functional>
#include <vector>

namespace vorn {

class DocumentTabBarManager;

enum class TabMenuAction {
    closeTab,
    closeOtherTabs,
    closeTabsToTheRight,
    closeAll,
    keepOpen,
    showInFileManager,
    openInTab,
    openInCanvas,
    copy,
    rename,
    duplicate,
    newChart,
    sortBy,
    groupBy,
    dropDuplicates,
    dropDuplicatesKeepOne,
    dropDuplicatesDropAll,
    exportFrame,
    deleteFrame,
    pageEntry, // an entry a page registered (PageMenuEntries.h), named by TabMenuEntry::pageEntry
};

struct TabMenuEntry {
    TabMenuAction action = TabMenuAction::closeTab;
    QString title;
    bool enabled = true;
    bool separatorBefore = false;
    std::vector<TabMenuEntry> submenu; // entries of a submenu (Drop Duplicates)
    QString pageEntry;                 // the registered entry's name, for TabMenuAction::pageEntry
};

// The entries of the menu of `item` (the tab's own item) in `manager`.
[[nodiscard]] std::vector<TabMenuEntry> tabMenuEntries(const DocumentTabBarManager& manager,
                                                       const DocumentTabBarItemPtr& item);

// Carries out an entry. `rename` opens the rename prompt for an item id.
// Steps the menu defers (the tabs it opens, the canvas it shows) run on a
// later turn of the main loop, after the menu has closed.
void performTabMenuAction(DocumentTabBarManager& manager, const DocumentTabBarItemPtr& item, TabMenuAction action,
                          const std::function<void(const Uuid&)>& rename);
// The same for an entry of tabMenuEntries, a page's registered entry as well.
void performTabMenuEntry(DocumentTabBarManager& manager, const DocumentTabBarItemPtr& item, const TabMenuEntry& entry,
                         const std::function<void(const Uuid&)>& rename);

} // namespace vorn
