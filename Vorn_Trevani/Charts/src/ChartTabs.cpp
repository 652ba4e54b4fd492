/*
 * Connects the document's charts with its tabs: it finds the chart behind the selected tab, and
 * opens a frame's chart in a tab, making the chart when none can be reused. A tab leads to its
 * chart by the item's id.
 */
#include "VornTrevani/Charts/ChartTabs.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentItemsManager.h"
#include "VornTrevani/Tabs/DocumentTabBarAdapter.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"

#include <QCoreApplication>

namespace vorn {

DataChartPtr selectedExplorationChart(const Document& document)
{
    const DocumentTabBarManager* tabs = tabBarManager(document);
    const DocumentTabBarItemPtr tab = tabs ? tabs->selectedTab() : nullptr;
    if (!tab || tab->itemType() != DocumentItemType::Exploration)
        return nullptr;
    return std::dynamic_pointer_cast<DataChart>(document.item(tab->id()));
}

DataChartPtr openExploration(Document& document, const DataFrame& frame, ChartReuse reuse)
{
    // With pristineOnly a chart the user has worked on is passed over and a new one made;
    // otherwise the frame's first chart is taken, edited or not.
    DataChartPtr chart = reuse == ChartReuse::pristineOnly ? pristineChart(document.items(), frame.id())
                                                           : firstChartOfFrame(document.items(), frame.id());
    if (!chart) {
        DocumentItemsManager* items = document.itemsManager();
        if (!items)
            return nullptr;
        chart = DataChart::make(&document, items->uniqueName(
                          QCoreApplication::translate("vorn::ChartTabs", "%1 Chart").arg(QString::fromStdString(frame.name())).toStdString()), frame.id());
        items->addItem({chart}, false);
    }
    // Comes after addItem, since selectedExplorationChart looks the tab's id up among the
    // document's items. Without a tab bar the chart is still returned.
    if (DocumentTabBarManager* tabs = tabBarManager(document))
        tabs->openTab(DocumentTabBarItem::forItem(*chart), false);
    return chart;
}

} // namespace vorn
