/*
 * Carries out the clicks on the document toolbar's buttons. The pane toggles record their event
 * and then flip the pane held by the layout manager, while the frame buttons share one lookup that
 * yields the frame whose tab is to be opened. A missing pane, sheet or tab bar manager turns the
 * click into a no-op.
 */
#include "VornTrevani/Window/ToolbarActions.h"

#include "VornTrevani/Charts/ChartTabs.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentLayoutManager.h"
#include "VornTrevani/Document/DocumentSheetsManager.h"
#include "VornTrevani/DocumentActions/SelectedFrames.h"
#include "VornTrevani/Import/ImportSheetRequests.h"
#include "VornTrevani/Tabs/DocumentTabBarAdapter.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"

namespace vorn {

namespace {

void togglePane(CollapsiblePane* pane)
{
    if (pane)
        pane->setCollapsed(!pane->isCollapsed(), true);
}

// The frame a frame button acts on; beeps when there is none.
std::shared_ptr<DataFrame> frameToActOn(const Document& document)
{
    const auto frames = selectedDataFrames(document);
    if (frames.empty()) {
        // The beep is an optional hook, so it is tested before the call.
        if (document.services().beep)
            document.services().beep();
        return nullptr;
    }
    // Several selected frames are no error here: the first one is used.
    return frames.front();
}

} // namespace

void toggleSidebar(Document& document)
{
    // Tracked before the pane is looked up, so the event is recorded even when there is no pane to
    // slide.
    document.services().track(QStringLiteral("Project Sidebar Toggled"));
    if (DocumentLayoutManager* layout = document.layoutManager())
        togglePane(layout->sidebarPane());
}

void toggleInspector(Document& document)
{
    document.services().track(QStringLiteral("Project Inspector Toggled"));
    if (DocumentLayoutManager* layout = document.layoutManager())
        togglePane(layout->inspectorPane());
}

void addSource(Document& document)
{
    // Where the window cannot present the import sheet, nothing is requested.
    if (document.sheetsManager()->canPresent<SourceImportItem>())
        document.sheetsManager()->request(SourceImportItem());
}

void exploreFrame(Document& document)
{
    if (const auto frame = frameToActOn(document))
        openExploration(document, *frame);
}

void profileFrame(Document& document)
{
    const auto frame = frameToActOn(document);
    if (!frame)
        return;
    if (DocumentTabBarManager* tabs = tabBarManager(document))
        tabs->openTab(DocumentTabBarItem::profile(*frame), false);
}

} // namespace vorn
