#pragma once
// The document's tab state: one of the document's managers, stored under
// "tabBarManager", and what the items manager asks of the tabs
// (DocumentTabBar), both carried out by the window's DocumentTabBarManager,
// which the adapter owns. The stored form is the manager's, read into the
// manager and written back from it, so tabs, selection and history survive
// open → save → open; stored offsets and slots out of range are clamped by the
// manager's reader.
//
// Notifications go to the application's shared centre. Main thread only.
// Owned by the document.

#include "VornTrevani/Document/DocumentManager.h"
#include "VornTrevani/Document/DocumentTabBar.h"
#include "VornTrevani/Platform/DefaultPage.h"
#include "VornTrevani/Tabs/DocumentTabBarItem.h"

#include <VornCore/Foundation/Uuid.h>

#include <memory>
#include <optional>

namespace vorn {

class DocumentTabBarManager;

class DocumentTabBarAdapter final : public DocumentManager, public DocumentTabBar {
public:
    static constexpr const char* storageKey = "tabBarManager";

    // The tab state of a new document: the empty tab page shows unless
    // `defaultPage` is the canvas.
    explicit DocumentTabBarAdapter(DefaultPage defaultPage);
    // Over a manager made elsewhere (not null).
    explicit DocumentTabBarAdapter(std::unique_ptr<DocumentTabBarManager> manager);
    ~DocumentTabBarAdapter() override;

    // A new document's tab state, from the user's "Settings.DefaultPage".
    static std::unique_ptr<DocumentTabBarAdapter> make();
    // Reads the stored form; throws DecodingError for a bad one.
    static std::unique_ptr<DocumentTabBarAdapter> fromJson(const Json& stored);
    // Its registration with the documents.
    static DocumentManagerType managerType();

    // DocumentManager
    [[nodiscard]] const char* key() const override { return storageKey; }
    [[nodiscard]] Json write(SaveFindings& findings) const override;
    void bind(Document& document) override;

    // DocumentTabBar
    void closeTabs(const std::vector<DocumentItemPtr>& items) override;
    void renameTabs(const Uuid& itemId, const std::string& name) override;
    void replaceTab(const Uuid& oldItemId, const DocumentItem& newItem) override;
    [[nodiscard]] std::function<void()> tabsReopener(const std::vector<DocumentItemPtr>& items) override;

    // The tab the window shows, if any.
    [[nodiscard]] DocumentTabBarItemPtr selectedTab() const;
    // The tab bar manager the window's views work with.
    [[nodiscard]] DocumentTabBarManager* manager() const { return m_manager.get(); }

private:
    std::unique_ptr<DocumentTabBarManager> m_manager;
};

// The tab bar manager of the document's window (none when the tab feature is
// not registered with the document). Replaced when a project is read.
[[nodiscard]] DocumentTabBarManager* tabBarManager(const Document& document);
// Its selected tab; none while the canvas shows or without a tab bar.
[[nodiscard]] DocumentTabBarItemPtr selectedTab(const Document& document);
// The frame an export takes (File › Export…, the outline's "Export..."):
// the selected tab's item, else the one selected canvas item, when that is
// a frame; none otherwise.
[[nodiscard]] std::optional<Uuid> frameOfTheMoment(const Document& document);

} // namespace vorn
