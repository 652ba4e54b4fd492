/*
 * Settles, before frames are merged, where the result will appear, and returns the callback that
 * shows it once made: in a tab if one was selected at the time of the call, else on the canvas.
 */
#include "VornTrevani/MergeFrames/ShowMergedFrame.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentCanvas.h"
#include "VornTrevani/Tabs/DocumentTabBarAdapter.h"
#include "VornTrevani/Tabs/DocumentTabBarItem.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"

#include <QPointer>

namespace vorn {

MadeFrame showMergedFrame(Document& document)
{
    const DocumentTabBarManager* tabs = tabBarManager(document);
    // Read now because the merge can close the tabs of its input frames.
    const bool inTab = tabs && tabs->selectedTab();
    return [guard = QPointer<Document>(&document), inTab](const std::shared_ptr<DataFrame>& made) {
        if (!guard || !made)
            return;
        if (DocumentTabBarManager* bar = inTab ? tabBarManager(*guard) : nullptr)
            bar->openTab(DocumentTabBarItem::frame(*made), false);
        else if (DocumentCanvas* canvas = guard->canvas())
            canvas->revealElement(made->id());
    };
}

} // namespace vorn
