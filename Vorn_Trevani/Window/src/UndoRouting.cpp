#include "VornTrevani/Window/UndoRouting.h"

#include "VornTrevani/Charts/ChartTabs.h"
#include "VornTrevani/Dictionary/DictionaryPage.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Tabs/DocumentTabBarAdapter.h"
#include "VornTrevani/Tabs/DocumentTabBarItem.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"
#include "VornTrevani/Window/DocumentPages.h"
#include "VornTrevani/Platform/ObservableUndoManager.h"

namespace vorn {

ObservableUndoManager* undoManagerForCurrentContent(const Document& document)
{
    if (const DataChartPtr chart = selectedExplorationChart(document))
        return ObservableUndoManager::forScope(chart.get());
    if (const DocumentTabBarManager* tabs = tabBarManager(document))
        if (const DocumentTabBarItemPtr& tab = tabs->selectedTab(); tab && tab->itemType() == DocumentItemType::Dictionary)
            if (const DocumentPageLookup lookup = lookUpDocumentPage(document, tab->id()); lookup.page && lookup.page->item)
                if (DictionaryPage* page = DictionaryPage::openPage(lookup.page->item->id()))
                    return page->undoManager();
    if (ChangeHistoryPage* page = document.changeHistoryPage())
        return ObservableUndoManager::forScope(page);
    return document.observableUndoManager();
}

} // namespace vorn
