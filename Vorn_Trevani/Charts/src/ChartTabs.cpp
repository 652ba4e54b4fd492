#include "VornTrevani/Charts/ChartTabs.h"

#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Tabs/DocumentTabBarAdapter.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"

namespace vorn {

DataChartPtr selectedExplorationChart(const Document& document)
{
    const DocumentTabBarManager* tabs = tabBarManager(document);
    const DocumentTabBarItemPtr tab = tabs ? tabs->selectedTab() : nullptr;
    if (!tab || tab->itemType() != DocumentItemType::Exploration)
        return nullptr;
    return std::dynamic_pointer_cast<DataChart>(document.item(tab->id()));
}

} // namespace vorn
