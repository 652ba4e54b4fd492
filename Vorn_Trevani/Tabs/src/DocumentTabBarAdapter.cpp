#include "VornTrevani/Tabs/DocumentTabBarAdapter.h"

#include "VornCore/Foundation/Json.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentSelectionManager.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"

#include <QPointer>
#include <QString>

#include <algorithm>
#include <optional>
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
    // Every record is made before the first tab closes, as the items are. A
    // frame's change-history, profile and dictionary pages are tabs of their
    // own (derived ids) that show the frame, so they go with it too: closed
    // when open (a page that is not open must not close: closing trims the
    // forward history), dropped from the history in any case.
    struct Closing {
        DocumentTabBarItemPtr record;
        bool evenWhenNotOpen;
    };
    std::vector<Closing> closing;
    closing.reserve(items.size());
    for (const DocumentItemPtr& item : items) {
        if (!item || item->type() == DocumentItemType::Folder)
            continue;
        if (DocumentTabBarItemPtr record = DocumentTabBarItem::forItem(*item))
            closing.push_back({std::move(record), true});
        if (const auto* frame = dynamic_cast<const DataFrame*>(item.get()))
            for (DocumentTabBarItemPtr page :
                {DocumentTabBarItem::changeHistory(*frame), DocumentTabBarItem::profile(*frame), DocumentTabBarItem::dictionary(*frame)})
                closing.push_back({std::move(page), false});
    }
    for (const Closing& tab : closing) {
        if (tab.evenWhenNotOpen || m_manager->isOpen(tab.record))
            m_manager->closeTab(tab.record, false);
        m_manager->removeHistoryEntries(tab.record->id());
    }
}

std::function<void()> DocumentTabBarAdapter::tabsReopener(const std::vector<DocumentItemPtr>& items)
{
    // The same records closeTabs() closes, those of them that are open, in
    // the order they stand in the bar.
    std::vector<std::pair<qsizetype, DocumentTabBarItemPtr>> open;
    const auto note = [&](const DocumentTabBarItemPtr& record) {
        if (!record)
            return;
        const qsizetype at = m_manager->tabs().indexOf(m_manager->openTabWithId(record->id()));
        if (at >= 0)
            open.emplace_back(at, m_manager->tabs().at(at));
    };
    for (const DocumentItemPtr& item : items) {
        if (!item || item->type() == DocumentItemType::Folder)
            continue;
        note(DocumentTabBarItem::forItem(*item));
        if (const auto* frame = dynamic_cast<const DataFrame*>(item.get()))
            for (const DocumentTabBarItemPtr& page :
                {DocumentTabBarItem::changeHistory(*frame), DocumentTabBarItem::profile(*frame), DocumentTabBarItem::dictionary(*frame)})
                note(page);
    }
    if (open.empty())
        return {};
    std::sort(open.begin(), open.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    const auto idIfAmong = [&](const DocumentTabBarItemPtr& tab) -> std::optional<Uuid> {
        if (tab && std::any_of(open.begin(), open.end(), [&](const auto& entry) { return entry.second->id() == tab->id(); }))
            return tab->id();
        return std::nullopt;
    };
    const std::optional<Uuid> selected = idIfAmong(m_manager->selectedTab());
    const std::optional<Uuid> temporary = idIfAmong(m_manager->temporaryTab());
    return [manager = QPointer<DocumentTabBarManager>(m_manager.get()), open, selected, temporary] {
        if (!manager)
            return;
        // Opening selects; what was shown at the undo stays shown unless one
        // of these tabs was (the canvas included: no tab selected).
        const DocumentTabBarItemPtr shown = manager->selectedTab();
        // In ascending places, each lands where it stood among the others.
        for (const auto& [position, record] : open)
            manager->addTab(record, int(position), true);
        if (selected)
            manager->addTab(manager->openTabWithId(*selected), std::nullopt, true);
        else if (shown && manager->isOpen(shown))
            manager->addTab(shown, std::nullopt, true);
        else if (!shown)
            manager->setSelectedTab(nullptr);
        if (temporary)
            manager->setTemporaryTab(manager->openTabWithId(*temporary));
    };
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

DocumentTabBarItemPtr selectedTab(const Document& document)
{
    const DocumentTabBarManager* tabs = tabBarManager(document);
    return tabs ? tabs->selectedTab() : nullptr;
}

std::optional<Uuid> frameOfTheMoment(const Document& document)
{
    std::optional<Uuid> id;
    if (const DocumentTabBarItemPtr tab = selectedTab(document))
        id = tab->id();
    else if (const auto* canvas = std::get_if<CanvasItemsSelection>(&document.selectionManager().selection);
             canvas && canvas->ids.size() == 1)
        id = *canvas->ids.begin();
    if (id && std::dynamic_pointer_cast<DataFrame>(document.item(*id)))
        return id;
    return std::nullopt;
}

} // namespace vorn
