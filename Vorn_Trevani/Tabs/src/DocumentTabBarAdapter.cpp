#include "VornTrevani/Tabs/DocumentTabBarAdapter.h"

#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"

#include <QString>

#include <utility>

namespace vorn {

DocumentTabBarAdapter::DocumentTabBarAdapter(DefaultPage defaultPage)
    : m_manager(std::make_unique<DocumentTabBarManager>(defaultPage))
{
}

DocumentTabBarAdapter::DocumentTabBarAdapter(std::unique_ptr<DocumentTabBarManager> manager)
    : m_manager(std::move(manager))
{
}

DocumentTabBarAdapter::~DocumentTabBarAdapter() = default;

std::unique_ptr<DocumentTabBarAdapter> DocumentTabBarAdapter::make()
{
    return std::make_unique<DocumentTabBarAdapter>(readDefaultPage());
}

std::unique_ptr<DocumentTabBarAdapter> DocumentTabBarAdapter::fromJson(const Json& stored)
{
    return std::make_unique<DocumentTabBarAdapter>(DocumentTabBarManager::fromJson(stored));
}

DocumentManagerType DocumentTabBarAdapter::managerType()
{
    return {storageKey, [] { return make(); }, [](const Json& stored) { return fromJson(stored); }};
}

void DocumentTabBarAdapter::bind(Document& document)
{
    m_manager->setDocument(&document);
}

Json DocumentTabBarAdapter::write(SaveFindings&) const
{
    return m_manager->toJson();
}

void DocumentTabBarAdapter::closeTabs(const std::vector<DocumentItemPtr>& items)
{
    // Every record is made before the first tab closes, as the items are.
    std::vector<DocumentTabBarItemPtr> records;
    records.reserve(items.size());
    for (const DocumentItemPtr& item : items) {
        if (item && item->type() != DocumentItemType::Folder)
            if (DocumentTabBarItemPtr record = DocumentTabBarItem::forItem(*item))
                records.push_back(std::move(record));
    }
    for (const DocumentTabBarItemPtr& record : records) {
        m_manager->closeTab(record, false);
        m_manager->removeHistoryEntries(record->id());
    }
}

void DocumentTabBarAdapter::renameTabs(const Uuid& itemId, const std::string& name)
{
    m_manager->renameTabs(itemId, QString::fromStdString(name));
}

void DocumentTabBarAdapter::replaceTab(const Uuid& oldItemId, const DocumentItem& newItem)
{
    // A folder has no tab, so none can take another's place.
    if (newItem.type() == DocumentItemType::Folder)
        return;
    if (DocumentTabBarItemPtr record = DocumentTabBarItem::forItem(newItem))
        m_manager->replaceTab(oldItemId, record);
}

DocumentTabBarItemPtr DocumentTabBarAdapter::selectedTab() const
{
    return m_manager->selectedTab();
}

DocumentTabBarManager* tabBarManager(const Document& document)
{
    const auto* adapter = document.manager<DocumentTabBarAdapter>();
    return adapter ? adapter->manager() : nullptr;
}

} // namespace vorn
