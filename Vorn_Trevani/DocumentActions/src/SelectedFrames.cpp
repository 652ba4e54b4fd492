/*
 * Picks the data frames a command acts on. A selected tab that shows a frame decides first.
 * Otherwise the canvas selection counts, except that the frame menu, while a tab is selected,
 * turns to the page's working frame or to nothing.
 */
#include "VornTrevani/DocumentActions/SelectedFrames.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Tabs/DocumentTabBarAdapter.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"

namespace vorn {

std::vector<std::shared_ptr<DataFrame>> selectedDataFrames(const Document& document)
{
    if (const DocumentTabBarManager* tabs = tabBarManager(document); tabs && tabs->selectedTab())
        if (auto frame = std::dynamic_pointer_cast<DataFrame>(document.item(tabs->selectedTab()->id())))
            return {frame};
    const std::set<Uuid> selected = document.selectionManager().selectedItemIds();
    std::vector<std::shared_ptr<DataFrame>> frames;
    // Walking the document's frames rather than the id set gives document order and drops selected
    // ids that belong to no frame.
    for (const auto& frame : document.frames())
        if (selected.count(frame->id()))
            frames.push_back(frame);
    return frames;
}

std::vector<std::shared_ptr<DataFrame>> frameMenuTargets(const Document& document)
{
    if (const DocumentTabBarItemPtr tab = selectedTab(document)) {
        if (auto frame = std::dynamic_pointer_cast<DataFrame>(document.item(tab->id())))
            return {frame};
        if (auto editing = timelineEditFrame(document))
            return {editing};
        // Falling through here would let the menu act on canvas frames while a tab is selected.
        return {};
    }
    return selectedDataFrames(document); // with no tab: the canvas's selection
}

std::shared_ptr<DataFrame> timelineEditFrame(const Document& document)
{
    return document.pageWorkingFrame();
}

} // namespace vorn
