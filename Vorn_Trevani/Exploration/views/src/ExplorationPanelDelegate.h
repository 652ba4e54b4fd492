#pragma once
// The page's side of the inspector panels: the live chart of the tab's
// controller, live previews on its chart view and the commits of the
// panels' edits as undo steps.
//
// Previews are coalesced: the newest chart wins and a later patch of the
// same property replaces the earlier one, both within one turn of the event
// loop and while the page has not yet drawn the preview sent before (so a
// drag over a slow chart keeps at most one preview waiting, not one per
// step); a page that reports no draw within a second no longer holds them.
// A commit drops what is still pending, so no stale preview is drawn over a
// committed chart.
//
// Main thread only. The controller and the chart view core are held weakly.

#include "VornTrevani/ChartPanelsViews/InspectorPanel.h"

#include <QPointer>
#include <QTimer>

#include <functional>

namespace vorn::charts {
class ChartViewCore;
}

namespace vorn {

class ExplorationContentController;

class ExplorationPanelDelegate final : public panels::InspectorPanelDelegate {
public:
    ExplorationPanelDelegate(ExplorationContentController& controller, charts::ChartViewCore& chartView,
        std::function<void(const QString&)> revealColumn, QObject* parent = nullptr);

    [[nodiscard]] const std::optional<chart::Chart>& liveChart() const override;
    void applyLivePatches(const std::vector<chart::PropertyPatch>& patches) override;
    void pushChartLive(const chart::Chart& chart) override;
    bool commitItemChange(const chart::ChartItem& item, const std::optional<chart::PropertyPatch>& patch,
        const QString& actionName) override;
    void setSelectionChromeSuppressed(bool suppressed) override;
    [[nodiscard]] inspector::DataExtent columnExtent(const QString& column) const override;
    void revealColumn(const QString& column) override;
    [[nodiscard]] std::optional<chart::DataKind> columnKind(const QString& column) const override;

private:
    void schedule();
    void flush();
    void previewDrawn();

    QPointer<ExplorationContentController> m_controller;
    QPointer<charts::ChartViewCore> m_chartView;
    std::function<void(const QString&)> m_revealColumn;
    std::optional<chart::Chart> m_pendingChart;
    std::vector<chart::PropertyPatch> m_pendingPatches;
    bool m_scheduled = false;
    // A preview was sent and the page has not reported its draw.
    bool m_awaitingDraw = false;
    QTimer* m_drawWatch = nullptr;
};

} // namespace vorn
