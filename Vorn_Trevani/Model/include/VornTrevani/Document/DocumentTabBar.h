#pragma once
// What the document model needs of its window's tab state (the tab bar
// manager): its stored form under the project key "tabBarManager", and the
// three edits the items manager makes when items are deleted, renamed or
// replaced.
//
// The tab bar manager lives with the tabs; the application installs a factory
// (Document::setTabBarFactory) that makes an adapter over it. Without one the
// document keeps the stored tab state verbatim (StoredTabBarState), so a
// project opened and saved by a build without tabs loses nothing.
//
// Main thread only. Owned by the document.

#include "VornTrevani/Document/DocumentItem.h"

#include <VornCore/Foundation/Json.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vorn {

// The identity of a tab: its id (an item's id, or one derived from a frame's
// id for its page tabs) and the kind of what it shows.
struct TabReference {
    Uuid id;
    DocumentItemType itemType = DocumentItemType::Frame;
    friend bool operator==(const TabReference&, const TabReference&) = default;
};

class DocumentTabBar {
public:
    virtual ~DocumentTabBar() = default;

    // The document binds it with its other managers.
    virtual void setDocument(Document* document) = 0;
    [[nodiscard]] virtual Json toJson() const = 0;
    // For each item (never a folder), in order: close its open tab (without
    // asking about unsaved changes) and drop every history entry with its id.
    virtual void closeTabs(const std::vector<DocumentItemPtr>& items) = 0;
    // Rewrites the name in every tab record of the item.
    virtual void renameTabs(const Uuid& itemId, const std::string& name) = 0;
    // The new item's tab takes the old item's open tab's place (also as
    // selected or temporary tab); nothing when the old item has no open tab.
    virtual void replaceTab(const Uuid& oldItemId, const DocumentItem& newItem) = 0;
    // The tab the window shows, if any.
    [[nodiscard]] virtual std::optional<TabReference> selectedTab() const = 0;
};

// Makes the tab state of a new document (stored == nullptr) or reads a stored
// one; reading throws DecodingError for a bad record.
using DocumentTabBarFactory = std::function<std::unique_ptr<DocumentTabBar>(const Json* stored)>;

// The stored tab state kept as it was read; the edits change nothing.
class StoredTabBarState final : public DocumentTabBar {
public:
    // The stored form of an empty tab state.
    StoredTabBarState();
    // Any JSON object; anything else throws DecodingError.
    explicit StoredTabBarState(const Json& stored);

    void setDocument(Document*) override {}
    [[nodiscard]] Json toJson() const override { return m_stored; }
    void closeTabs(const std::vector<DocumentItemPtr>&) override {}
    void renameTabs(const Uuid&, const std::string&) override {}
    void replaceTab(const Uuid&, const DocumentItem&) override {}
    // The stored "selectedTab" when it reads as a tab record, else none.
    [[nodiscard]] std::optional<TabReference> selectedTab() const override;

private:
    Json m_stored;
};

} // namespace vorn
