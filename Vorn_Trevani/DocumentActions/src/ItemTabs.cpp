/*
 * Opens document items as tabs, at once or after they waited for the window, as far as the tab
 * state and the user's setting allow it.
 */
#include "VornTrevani/DocumentActions/ItemTabs.h"

#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Platform/FileOpenBehavior.h"
#include "VornTrevani/Tabs/DocumentTabBarAdapter.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"

#include <utility>

namespace vorn {

void openItemsInTabs(Document& document, const std::vector<DocumentItemPtr>& items, bool placedOnCanvas)
{
    DocumentTabBarManager* tabs = tabBarManager(document);
    if (!tabs)
        return;
    if (!tabs->selectedTab()) {
        // Read before updateEmptyTabPage, which hides that page and would lose the answer.
        const bool showedEmptyTabPage = tabs->showsEmptyTabPage();
        tabs->updateEmptyTabPage();
        const bool opensInTab = !placedOnCanvas && readFileOpenBehavior() == FileOpenBehavior::fullScreenTab;
        if (!showedEmptyTabPage && !opensInTab)
            return;
    } else {
        tabs->updateEmptyTabPage();
    }
    for (const DocumentItemPtr& item : items) {
        if (item->type() == DocumentItemType::Folder)
            continue;
        const DocumentTabBarItemPtr tab = DocumentTabBarItem::forItem(*item);
        if (!tab)
            continue;
        // With a temporary tab on A, the list A, B makes A permanent and then adds B; the list B,
        // A skips B and only keeps A.
        if (const DocumentTabBarItemPtr& temporary = tabs->temporaryTab()) {
            if (isSameTab(temporary, tab))
                tabs->setTemporaryTab(nullptr);
            continue;
        }
        tabs->addTab(tab);
    }
}

void openPendingItems(Document& document)
{
    if (document.pendingOpenItems.empty())
        return;
    // Swapped out first, so a nested call finds the list empty and opens nothing twice.
    std::vector<DocumentItemPtr> pending = std::exchange(document.pendingOpenItems, {});
    openItemsInTabs(document, pending, false);
}

} // namespace vorn
