#include "VornTrevani/Shell/ViewMenuCommands.h"

#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Window/ToolbarActions.h"
#include "VornTrevani/Tabs/DocumentTabBarAdapter.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"

namespace vorn {

namespace {

// One step through the tabs, `forward` or back; the canvas lies before the
// first tab and after the last.
bool stepThroughTabs(Document& document, bool forward)
{
    DocumentTabBarManager* manager = tabBarManager(document);
    if (!manager || manager->tabs().isEmpty())
        return false;
    const DocumentTabBarManager::TabList& tabs = manager->tabs();
    qsizetype next = forward ? 0 : tabs.size() - 1;
    if (const DocumentTabBarItemPtr selected = manager->selectedTab()) {
        qsizetype at = -1;
        for (qsizetype i = 0; i < tabs.size() && at < 0; ++i)
            if (tabs[i]->id() == selected->id())
                at = i;
        if (at < 0)
            return false;
        next = forward ? at + 1 : at - 1;
        if (next < 0 || next >= tabs.size()) {
            manager->setSelectedTab(nullptr); // the canvas
            return true;
        }
    }
    // As a click on the tab does.
    manager->setSelectedTab(tabs[next]);
    manager->postSelectedFramesChanged(tabs[next]);
    return true;
}

} // namespace

bool showPreviousTab(Document& document)
{
    return stepThroughTabs(document, false);
}

bool showNextTab(Document& document)
{
    return stepThroughTabs(document, true);
}

namespace {

CollapsiblePane* sidebarOf(const Document& document)
{
    const DocumentLayoutManager* layout = document.layoutManager();
    return layout ? layout->sidebarPane() : nullptr;
}

} // namespace

bool isSidebarShown(const Document& document)
{
    const CollapsiblePane* pane = sidebarOf(document);
    return pane && !pane->isCollapsed();
}

bool toggleSidebarPane(Document& document)
{
    if (!sidebarOf(document))
        return false;
    toggleSidebar(document);
    return true;
}

bool showSidebarSection(Document& document, SidebarSectionType section)
{
    DocumentLayoutManager* layout = document.layoutManager();
    if (!sidebarOf(document))
        return false;
    layout->expandSidebar(true);
    layout->setSidebarSection(section);
    return true;
}

bool isSidebarSectionShown(const Document& document, SidebarSectionType section)
{
    return isSidebarShown(document) && document.layoutManager()->sidebarSection() == section;
}

} // namespace vorn
