#pragma once
// What the items manager needs of the window's tabs when items are deleted,
// renamed or replaced. The tab feature's manager implements it next to
// DocumentManager; a document without one has no tabs to update.
//
// Main thread only. Owned by the document (as one of its managers).

#include "VornTrevani/Document/DocumentItem.h"

#include <functional>
#include <string>
#include <vector>

namespace vorn {

class DocumentTabBar {
public:
    virtual ~DocumentTabBar() = default;

    // For each item (never a folder), in order: close its open tab, and for
    // a frame the tabs of its pages too (closing the selected tab asks first
    // while a page holds unsaved edits, Document::pageHasUnsavedEdits; a
    // cancelled close keeps the tab), and drop every history entry
    // of each, the history offset kept on its entry and within the history.
    virtual void closeTabs(const std::vector<DocumentItemPtr>& items) = 0;
    // Rewrites the name in every tab record of the item.
    virtual void renameTabs(const Uuid& itemId, const std::string& name) = 0;
    // The new item's tab takes the old item's open tab's place (also as
    // selected or temporary tab); nothing when the old item has no open tab.
    virtual void replaceTab(const Uuid& oldItemId, const DocumentItem& newItem) = 0;
    // What puts the tabs of `items` that are open now (a frame's page tabs
    // too) back in their places, the selected one selected again and the
    // temporary one temporary: taken before the items' tabs close, run by the
    // undo of their deletion once they are back. It does nothing when the
    // tab bar has gone by then; empty when none of them is open.
    [[nodiscard]] virtual std::function<void()> tabsReopener(const std::vector<DocumentItemPtr>& items)
    {
        (void)items;
        return {};
    }
};

} // namespace vorn
