#pragma once
// The page a panel edits, faked: a live chart, and a log of what reaches it
// (live patches by property, live charts, commits with their undo names).

#include "VornTrevani/ChartPanelsViews/InspectorPanel.h"

#include <string>
#include <vector>

namespace vorn::panels::test {

using namespace chart;

class FakePage final : public InspectorPanelDelegate {
public:
    struct Commit {
        ChartItem item;
        bool hasPatch;
        QString name;
    };

    std::optional<Chart> live;
    std::vector<std::string> patches; // "fill", "strokeWidth", …
    std::vector<Chart> pushes;
    std::vector<Commit> commits;
    std::vector<QString> revealed;
    bool chromeSuppressed = false;

    const std::optional<Chart>& liveChart() const override { return live; }
    void applyLivePatches(const std::vector<PropertyPatch>& list) override
    {
        for (const auto& patch : list)
            patches.push_back(patch.property());
    }
    void pushChartLive(const Chart& chart) override { pushes.push_back(chart); }
    bool commitItemChange(const ChartItem& item, const std::optional<PropertyPatch>& patch, const QString& name) override
    {
        for (ChartItem& candidate : live->items)
            if (candidate.id() == item.id()) {
                candidate = item;
                commits.push_back({item, patch.has_value(), name});
                return true;
            }
        return false;
    }
    void setSelectionChromeSuppressed(bool suppressed) override { chromeSuppressed = suppressed; }
    inspector::DataExtent columnExtent(const QString&) const override { return std::pair {3.0, 17.0}; }
    void revealColumn(const QString& column) override { revealed.push_back(column); }

    const BarMark& bar() const { return *live->items.front().as<BarMark>(); }
};


} // namespace vorn::panels::test
