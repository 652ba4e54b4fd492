#include "ChartPreviewQueue.h"

#include "VornCharts/ChartViewCore.h"

#include <QTimer>

namespace vorn {

using namespace chart;

ChartPreviewQueue::ChartPreviewQueue(charts::ChartViewCore& chartView, std::function<Chart(const Chart&)> forView,
    QObject* parent)
    : QObject(parent)
    , m_chartView(&chartView)
    , m_forView(std::move(forView))
    , m_drawWatch(new QTimer(this))
{
    m_drawWatch->setSingleShot(true);
    m_drawWatch->setInterval(1000);
    connect(m_drawWatch, &QTimer::timeout, this, &ChartPreviewQueue::drawn);
    connect(&chartView, &charts::ChartViewCore::renderCompleted, this, &ChartPreviewQueue::drawn);
}

void ChartPreviewQueue::pushPatches(const std::vector<PropertyPatch>& patches)
{
    for (const PropertyPatch& patch : patches) {
        std::erase_if(m_pendingPatches, [&patch](const PropertyPatch& pending) {
            return pending.itemId() == patch.itemId() && pending.property() == patch.property();
        });
        m_pendingPatches.push_back(patch);
    }
    schedule();
}

void ChartPreviewQueue::pushChart(const Chart& chart)
{
    m_pendingPatches.clear();
    m_pendingChart = chart;
    m_pendingChart->animation.reset();
    schedule();
}

void ChartPreviewQueue::drop()
{
    m_pendingChart.reset();
    m_pendingPatches.clear();
}

void ChartPreviewQueue::drawn()
{
    m_awaitingDraw = false;
    m_drawWatch->stop();
    if (hasPending())
        schedule();
}

void ChartPreviewQueue::schedule()
{
    // The newest preview waits for the page's draw of the one before it.
    if (m_awaitingDraw || std::exchange(m_scheduled, true))
        return;
    QTimer::singleShot(0, this, [this] { flush(); });
}

void ChartPreviewQueue::flush()
{
    m_scheduled = false;
    if (!m_chartView) {
        drop();
        return;
    }
    bool sent = false;
    if (auto chart = std::exchange(m_pendingChart, std::nullopt)) {
        m_chartView->setSpec(m_forView ? m_forView(*chart) : *chart); // the page keeps the rows it has
        sent = true;
    }
    // A patch changes the chart the page holds: while a whole chart waits or
    // is on its way, the patch would be drawn first and that older chart over
    // it. It waits for that chart's draw.
    const bool pageIsCurrent =
        m_chartView->isPageReady() && !m_chartView->pendingSpec() && !m_chartView->isDispatchInFlight();
    if (pageIsCurrent && !m_pendingPatches.empty()) {
        m_chartView->applyPatches(std::exchange(m_pendingPatches, {}));
        sent = true;
    }
    if (sent || !m_pendingPatches.empty()) {
        m_awaitingDraw = true;
        m_drawWatch->start();
    }
}

} // namespace vorn
