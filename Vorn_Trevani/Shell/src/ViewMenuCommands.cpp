/*
 * Carries out view commands on one document: stepping through tabs, showing the sidebar, zooming
 * the canvas and moving between a tab and the canvas. The selected tab decides much of this: no
 * selected tab means that the canvas shows, so zooming and opening in a tab need none, while
 * opening in the canvas needs one. Commands return false when they do not apply. The functions
 * that begin with can or is only ask and change nothing.
 */
#include "VornTrevani/Shell/ViewMenuCommands.h"

#include "VornTrevani/Canvas/CanvasZoomController.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentCanvas.h"
#include "VornTrevani/Platform/MainThread.h"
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
    // With no tab selected the canvas is showing: of three tabs, forward enters at 0 and back at
    // 2.
    qsizetype next = forward ? 0 : tabs.size() - 1;
    if (const DocumentTabBarItemPtr selected = manager->selectedTab()) {
        qsizetype at = -1;
        for (qsizetype i = 0; i < tabs.size() && at < 0; ++i)
            if (tabs[i]->id() == selected->id())
                at = i;
        // A selected tab that is missing from the list gives no position to step from.
        if (at < 0)
            return false;
        next = forward ? at + 1 : at - 1;
        // With three tabs, forward from 2 gives 3 and back from 0 gives -1; both lead to the
        // canvas, so the steps form a ring.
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
    // Passing this test also proves that layout is not null.
    if (!sidebarOf(document))
        return false;
    layout->expandSidebar(true);
    layout->setSidebarSection(section);
    // The navigator's outline takes the keyboard once it shows, so that the
    // entry leads a keyboard user there (its rows, their menus).
    if (section == SidebarSectionType::document && layout->sidebarNavigationView)
        QMetaObject::invokeMethod(layout->sidebarNavigationView.data(), "setFocus", Qt::QueuedConnection);
    return true;
}

bool isSidebarSectionShown(const Document& document, SidebarSectionType section)
{
    // A shown sidebar implies a layout manager, so the pointer needs no test of its own.
    return isSidebarShown(document) && document.layoutManager()->sidebarSection() == section;
}

bool canZoomCanvas(const Document& document)
{
    const DocumentTabBarManager* tabs = tabBarManager(document);
    // A document without a tab bar manager counts as showing its canvas.
    return zoomController(document) && (!tabs || !tabs->selectedTab());
}

bool zoomCanvasIn(Document& document)
{
    CanvasZoomController* zoom = zoomController(document);
    // canZoomCanvas() comes first because it also covers a null zoom controller.
    if (!canZoomCanvas(document) || !zoom->canZoomIn())
        return false;
    zoom->zoomIn();
    return true;
}

bool zoomCanvasOut(Document& document)
{
    CanvasZoomController* zoom = zoomController(document);
    if (!canZoomCanvas(document) || !zoom->canZoomOut())
        return false;
    zoom->zoomOut();
    return true;
}

bool zoomCanvasToActualSize(Document& document)
{
    if (!canZoomCanvas(document))
        return false;
    zoomController(document)->zoomTo(100);
    return true;
}

bool canOpenInCanvas(const Document& document)
{
    const DocumentTabBarManager* tabs = tabBarManager(document);
    return tabs && tabs->selectedTab();
}

bool openInCanvas(Document& document)
{
    DocumentTabBarManager* tabs = tabBarManager(document);
    if (!tabs || !tabs->selectedTab())
        return false;
    // Taken before the selection is cleared, since afterwards no tab is left to ask.
    const Uuid id = tabs->selectedTab()->id();
    tabs->setSelectedTab(nullptr);
    // The window shows the canvas on a later turn; reveal after that.
    QPointer<Document> guard(&document);
    // The document may be gone by the time this runs, so the lambda holds a guarded pointer and
    // the id, not a reference.
    postToMain(&document, [guard, id] {
        if (guard)
            if (DocumentCanvas* canvas = guard->canvas())
                canvas->revealElement(id);
    });
    return true;
}

namespace {

std::vector<std::shared_ptr<DataFrame>> selectedCanvasFrames(const Document& document)
{
    std::vector<std::shared_ptr<DataFrame>> frames;
    if (!std::holds_alternative<CanvasItemsSelection>(document.selectionManager().selection))
        return frames;
    const std::set<Uuid> ids = document.selectionManager().selectedItemIds();
    // Walking the document's items rather than the ids puts the frames in document order; selected
    // items of other types are skipped.
    for (const DocumentItemPtr& item : document.items())
        if (ids.count(item->id()))
            if (auto frame = std::dynamic_pointer_cast<DataFrame>(item))
                frames.push_back(frame);
    return frames;
}

} // namespace

bool canOpenInTab(const Document& document)
{
    const DocumentTabBarManager* tabs = tabBarManager(document);
    return tabs && !tabs->selectedTab() && !selectedCanvasFrames(document).empty();
}

bool openInTab(Document& document)
{
    DocumentTabBarManager* tabs = tabBarManager(document);
    if (!canOpenInTab(document))
        return false;
    // The list is built once before the loop, so a change of selection caused by a new tab does
    // not alter it.
    for (const std::shared_ptr<DataFrame>& frame : selectedCanvasFrames(document))
        tabs->addTab(DocumentTabBarItem::frame(*frame));
    return true;
}

} // namespace vorn
