#pragma once
// The document's tab state: what the document model asks of its tabs
// (DocumentTabBar) carried out by the window's DocumentTabBarManager, which
// the adapter owns. The stored form is the manager's, read into the manager
// and written back from it, so tabs, selection and history survive open →
// save → open; stored offsets and slots out of range are clamped by the
// manager's reader.
//
// Notifications go to the application's shared centre. Main thread only.
// Owned by the document.

#include "VornTrevani/Document/DocumentTabBar.h"
#include "VornTrevani/Tabs/DefaultPage.h"

#include <memory>

namespace vorn {

class DocumentTabBarManager;

class DocumentTabBarAdapter final : public DocumentTabBar {
public:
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

    void setDocument(Document* document) override;
    [[nodiscard]] Json toJson() const override;
    void closeTabs(const std::vector<DocumentItemPtr>& items) override;
    void renameTabs(const Uuid& itemId, const std::string& name) override;
    void replaceTab(const Uuid& oldItemId, const DocumentItem& newItem) override;
    [[nodiscard]] DocumentTabBarItemPtr selectedTab() const override;
    [[nodiscard]] DocumentTabBarManager* manager() const override { return m_manager.get(); }

private:
    std::unique_ptr<DocumentTabBarManager> m_manager;
};

} // namespace vorn
