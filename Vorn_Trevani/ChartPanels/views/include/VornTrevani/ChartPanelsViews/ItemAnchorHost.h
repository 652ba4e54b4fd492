#pragma once
// What a page that knows how its chart is drawn offers the panels that
// anchor items (the pins of a text or a picture, a legend's anchor grid):
// the item goes to another anchor of the plot without moving on screen (its
// offset measured in the plot as drawn now) and is pinned there, as one
// "Change Anchor" step. A page without it leaves the panels to place the
// item at the anchor's own inset.
//
// Main thread only.

#include "VornTrevani/ChartPanelsViews/InspectorPanel.h"

#include "ChartSpec/Values/Geometry.h"

#include <string>

namespace vorn::panels {

class ItemAnchorHost {
public:
    virtual ~ItemAnchorHost() = default;
    virtual void setItemAnchor(const std::string& id, chart::Anchor anchor) = 0;
};

// Anchors the item through the page when it can keep the item in place,
// and shows the selection chrome again; false when the page cannot.
inline bool anchorOnPage(InspectorPanelDelegate* page, const std::string& id, chart::Anchor anchor)
{
    auto* host = dynamic_cast<ItemAnchorHost*>(page);
    if (!host)
        return false;
    const QPointer<InspectorPanelDelegate> alive(page);
    host->setItemAnchor(id, anchor);
    if (alive)
        alive->setSelectionChromeSuppressed(false);
    return true;
}

} // namespace vorn::panels
