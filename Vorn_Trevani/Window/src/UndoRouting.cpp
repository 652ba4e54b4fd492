#include "VornTrevani/Window/UndoRouting.h"

#include "VornTrevani/Charts/ChartTabs.h"
#include "VornTrevani/Dictionary/DictionaryPage.h"
#include "VornTrevani/Document/DerivedUuid.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Tabs/DocumentTabBarAdapter.h"
#include "VornTrevani/Tabs/DocumentTabBarItem.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"
#include "VornTrevani/Platform/ObservableUndoManager.h"
#include "VornTrevani/Tabs/FramePageKinds.h"

namespace vorn {

namespace {

// The open dictionary page of the frame a dictionary tab shows, if any.
DictionaryPage* openDictionaryPage(const Document& document, const Uuid& tabId)
{
    for (const DocumentItemPtr& item : document.items())
        if (derivedUuid(item->id(), derivedUuidKeys::dictionary) == tabId)
            return DictionaryPage::openPage(item->id());
    return nullptr;
}

} // namespace

ObservableUndoManager* undoManagerForCurrentContent(const Document& document)
{
    if (const DataChartPtr chart = selectedExplorationChart(document))
        return ObservableUndoManager::forScope(chart.get());
    if (const DocumentTabBarManager* tabs = tabBarManager(document))
        if (const DocumentTabBarItemPtr& tab = tabs->selectedTab(); tab && tab->itemType() == framePageKinds::dictionary)
            if (DictionaryPage* page = openDictionaryPage(document, tab->id()))
                return page->undoManager();
    if (ChangeHistoryPage* page = document.changeHistoryPage())
        return ObservableUndoManager::forScope(page);
    return document.observableUndoManager();
}

} // namespace vorn
