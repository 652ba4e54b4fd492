#pragma once
// The live previews of one chart view, coalesced: the newest whole chart
// wins and a later patch of the same item and property replaces the earlier
// one, both within one turn of the event loop and while the page has not
// yet drawn the preview sent before (so a drag over a slow chart keeps at
// most one preview waiting, not one per pointer step); a page that reports
// no draw within a second no longer holds them back. Patches wait while the
// view still has a whole chart to send or on its way to the page. A commit drops what is
// still waiting, so no stale preview is drawn over a committed chart.
//
// The inspector panels' previews and the direct edits' on the chart page go
// through the same queue, so they share one wait for the page.
//
// Main thread only. The chart view core is held weakly.

#include <ChartSpec/Chart/Chart.h>
#include <ChartSpec/Patches/PropertyPatch.h>

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>
#include <vector>

class QTimer;

namespace vorn::charts {
class ChartViewCore;
}

namespace vorn {

class ChartPreviewQueue final : public QObject {
public:
    // `forView` makes a whole chart into the one the view shows (the
    // interactions of the mode it is in).
    ChartPreviewQueue(charts::ChartViewCore& chartView, std::function<chart::Chart(const chart::Chart&)> forView,
        QObject* parent = nullptr);

    void pushPatches(const std::vector<chart::PropertyPatch>& patches);
    // A whole chart replaces every patch still waiting.
    void pushChart(const chart::Chart& chart);
    void drop();
    [[nodiscard]] bool hasPending() const noexcept { return m_pendingChart || !m_pendingPatches.empty(); }
    // What waits to be sent, in the order it will go.
    [[nodiscard]] const std::vector<chart::PropertyPatch>& pendingPatches() const noexcept { return m_pendingPatches; }

private:
    void schedule();
    void flush();
    void drawn();

    QPointer<charts::ChartViewCore> m_chartView;
    std::function<chart::Chart(const chart::Chart&)> m_forView;
    std::optional<chart::Chart> m_pendingChart;
    std::vector<chart::PropertyPatch> m_pendingPatches;
    bool m_scheduled = false;
    bool m_awaitingDraw = false;
    QTimer* m_drawWatch = nullptr;
};

} // namespace vorn
