#pragma once
// What the document model needs of its window's tab state: its stored form
// under the project key "tabBarManager", the selected tab, and the three
// edits the items manager makes when items are deleted, renamed or replaced.
//
// The document's own tab state is DocumentTabBarAdapter, over the window's
// DocumentTabBarManager; Document::setTabBarFactory installs another one
// (tests record the edits with it).
//
// Main thread only. Owned by the document.

#include "VornTrevani/Document/DocumentItem.h"
#include "VornTrevani/Tabs/DocumentTabBarItem.h"

#include <VornCore/Foundation/Json.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vorn {

class DocumentTabBarManager;

class DocumentTabBar {
public:
    virtual ~DocumentTabBar() = default;

    // The document binds it with its other managers.
    virtual void setDocument(Document* document) = 0;
    [[nodiscard]] virtual Json toJson() const = 0;
    // For each item (never a folder), in order: close its open tab (closing
    // the selected tab asks first while the change-history page holds unsaved
    // edits; a cancelled close keeps the tab) and drop every history entry
    // with its id, the history offset kept on its entry and within the history.
    virtual void closeTabs(const std::vector<DocumentItemPtr>& items) = 0;
    // Rewrites the name in every tab record of the item.
    virtual void renameTabs(const Uuid& itemId, const std::string& name) = 0;
    // The new item's tab takes the old item's open tab's place (also as
    // selected or temporary tab); nothing when the old item has no open tab.
    virtual void replaceTab(const Uuid& oldItemId, const DocumentItem& newItem) = 0;
    // The tab the window shows, if any.
    [[nodiscard]] virtual DocumentTabBarItemPtr selectedTab() const = 0;
    // The tab bar manager the window's views work with; none for a tab state
    // that has none.
    [[nodiscard]] virtual DocumentTabBarManager* manager() const { return nullptr; }
};

// Makes the tab state of a new document (stored == nullptr) or reads a stored
// one; reading throws DecodingError for a bad record.
using DocumentTabBarFactory = std::function<std::unique_ptr<DocumentTabBar>(const Json* stored)>;

} // namespace vorn
