#pragma once
// A page for the inspector host's tests: it holds a chart and nothing else
// (previews and commits change nothing), so what is tested is which panel
// the host shows for a selected element.

#include "VornTrevani/ChartPanelsViews/InspectorPanel.h"

#include "ChartSpec/Chart/Chart.h"

#include <optional>
#include <vector>

namespace vorn::test {

class ChartOnlyPage final : public panels::InspectorPanelDelegate {
public:
    std::optional<chart::Chart> live;
    const std::optional<chart::Chart>& liveChart() const override { return live; }
    void applyLivePatches(const std::vector<chart::PropertyPatch>&) override {}
    void pushChartLive(const chart::Chart&) override {}
    bool commitItemChange(const chart::ChartItem&, const std::optional<chart::PropertyPatch>&, const QString&) override
    {
        return false;
    }
    void setSelectionChromeSuppressed(bool) override {}
    inspector::DataExtent columnExtent(const QString&) const override { return std::nullopt; }
    void revealColumn(const QString&) override {}
};

} // namespace vorn::test
