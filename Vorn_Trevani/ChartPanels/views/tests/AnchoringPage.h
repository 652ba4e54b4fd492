#pragma once
// A fake page that, like the exploration's, anchors items itself where they
// stand: what it was asked is noted, and the chart is left to the test;
// and a panel shown over such a page.

#include "VornTrevani/ChartPanelsViews/ItemAnchorHost.h"

#include "VornTrevani/ChartInspectorViews/CollapsibleSectionView.h"

#include "ChartSpec/Chart/Chart.h"

#include <QVBoxLayout>
#include <QWidget>

#include <string>
#include <utility>
#include <vector>

namespace vorn::panels::test {

template <class Page>
class AnchoringPage final : public Page, public ItemAnchorHost {
public:
    std::vector<std::pair<std::string, chart::Anchor>> anchored;
    void setItemAnchor(const std::string& id, chart::Anchor anchor) override { anchored.emplace_back(id, anchor); }
};

// The panel over the page, its sections stacked in `window` and shown with
// the page's first item.
inline void showOverPage(InspectorPanel& panel, InspectorPanelDelegate& page, QWidget& window, int height)
{
    panel.setDelegate(&page);
    auto* layout = new QVBoxLayout(&window);
    for (auto* section : panel.sections())
        layout->addWidget(section);
    window.resize(280, height);
    window.show();
    panel.refresh(page.liveChart()->items.front());
}

} // namespace vorn::panels::test
