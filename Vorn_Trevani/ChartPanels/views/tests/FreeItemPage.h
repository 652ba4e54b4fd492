/*
 * Stands in for the host of the panels by keeping one chart in memory and logging what the panels
 * ask for. Previews are recorded and leave the live chart as it is, while item commits and chart
 * settings write to it first, then log, then run the reload hook, so a reload sees the new state.
 * Tests must set the live chart before a panel commits an item or changes the background or
 * margins, since those paths use it unchecked. Refusals and import results are steered through
 * public fields.
 */
#pragma once
// A fake page for the text, image and background panels: the panels' fake
// page (live chart, previews, commits with their names) plus the chart's own
// settings, the pin guides and picture imports, answered from the test.

#include "VornTrevani/ChartPanelsViews/InspectorPanel.h"

#include "ChartSpec/Chart/Chart.h"

#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vorn::panels::test {

using namespace chart;

class FreeItemPage : public InspectorPanelDelegate {
public:
    struct Commit {
        ChartItem item;
        bool hasPatch;
        QString name;
    };
    struct Import {
        QString path;
        // Held until the test calls it, so the test decides when an import ends and with what
        // result.
        std::function<void(std::optional<ImportedImage>)> done;
    };

    std::optional<Chart> live;
    std::vector<std::string> patches; // properties, in order
    std::vector<Chart> pushes;
    std::vector<Commit> commits; // item commits
    std::vector<QString> chartSteps; // background, margins, themes, reset
    std::function<void()> reload;
    bool chromeSuppressed = false;
    bool guides = false;
    std::string theme = "default";
    // What applyTheme answers: true applies it.
    bool acceptTheme = true;
    int inspectorRefreshes = 0;
    // Margins whose left side is above this are refused.
    double largestLeft = 1000;
    std::vector<Import> imports;

    const std::optional<Chart>& liveChart() const override { return live; }
    void applyLivePatches(const std::vector<PropertyPatch>& list) override
    {
        for (const auto& patch : list)
            patches.push_back(patch.property());
    }
    void pushChartLive(const Chart& chart) override { pushes.push_back(chart); }
    // Replaces the live item that has the same id. If no item has it, the answer is false and
    // neither the log nor the reload hook is touched.
    bool commitItemChange(const ChartItem& item, const std::optional<PropertyPatch>& patch, const QString& name) override
    {
        for (ChartItem& candidate : live->items)
            if (candidate.id() == item.id()) {
                candidate = item;
                commits.push_back({item, patch.has_value(), name});
                if (reload)
                    reload();
                return true;
            }
        return false;
    }
    void setSelectionChromeSuppressed(bool suppressed) override { chromeSuppressed = suppressed; }
    inspector::DataExtent columnExtent(const QString&) const override { return std::nullopt; }
    void revealColumn(const QString&) override { }

    std::string themeId() const override { return theme; }
    bool applyTheme(const std::string& themeId) override
    {
        // A refused theme leaves the id and the step log as they were, so a test can tell a
        // refusal from an applied theme.
        if (!acceptTheme)
            return false;
        theme = themeId;
        step(QStringLiteral("Apply Theme"));
        return true;
    }
    bool setChartBackground(const std::optional<Color>& color, const QString& name) override
    {
        live->background = color;
        step(name);
        return true;
    }
    bool setPlotMargins(const EdgeInsets& insets) override
    {
        // Just the left side is checked, and the limit itself is allowed: with the default, 1000
        // passes and 1001 is refused.
        if (insets.left > largestLeft)
            return false;
        live->margin = insets;
        step(QStringLiteral("Change Plot Margins"));
        return true;
    }
    void resetPlotArea() override
    {
        live->margin = EdgeInsets {30, 30, 40, 50};
        step(QStringLiteral("Reset Plot Area"));
    }
    void refreshInspector() override
    {
        // Counted apart from the steps, because a refresh is not an undoable change.
        ++inspectorRefreshes;
        if (reload)
            reload();
    }
    bool showsPinGuides() const override { return guides; }
    void setShowsPinGuides(bool on) override { guides = on; }
    void importImage(const QString& path, std::function<void(std::optional<ImportedImage>)> done) override
    {
        imports.push_back({path, std::move(done)});
    }

    template <class Item>
    const Item& item(const std::string& id) const
    {
        // The id must name an item of the requested type, since the result of the cast is
        // dereferenced unchecked. An unknown id throws.
        for (const ChartItem& candidate : live->items)
            if (candidate.id() == id)
                return *candidate.as<Item>();
        throw std::logic_error("no such item");
    }

private:
    // Call it after the change is stored: the reload hook may read the page at once.
    void step(const QString& name)
    {
        chartSteps.push_back(name);
        if (reload)
            reload();
    }
};

} // namespace vorn::panels::test
