#pragma once
// A fake page that, like the exploration's, anchors items itself where they
// stand: what it was asked is noted, and the chart is left to the test.

#include "VornTrevani/ChartPanelsViews/ItemAnchorHost.h"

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

} // namespace vorn::panels::test
