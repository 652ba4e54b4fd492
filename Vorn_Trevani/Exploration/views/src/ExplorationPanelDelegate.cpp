#include "ExplorationPanelDelegate.h"

#include "VornTrevani/ExplorationViews/ExplorationContentController.h"

#include "VornCharts/ChartViewCore.h"

#include <QTimer>

namespace vorn {

using namespace chart;

namespace {
const std::optional<Chart> noChart;
} // namespace

ExplorationPanelDelegate::ExplorationPanelDelegate(ExplorationContentController& controller,
    charts::ChartViewCore& chartView, std::function<void(const QString&)> revealColumn, QObject* parent)
    : InspectorPanelDelegate(parent)
    , m_controller(&controller)
    , m_chartView(&chartView)
    , m_revealColumn(std::move(revealColumn))
    , m_drawWatch(new QTimer(this))
{
    m_drawWatch->setSingleShot(true);
    m_drawWatch->setInterval(1000);
    connect(m_drawWatch, &QTimer::timeout, this, &ExplorationPanelDelegate::previewDrawn);
    connect(&chartView, &charts::ChartViewCore::renderCompleted, this, &ExplorationPanelDelegate::previewDrawn);
}

const std::optional<Chart>& ExplorationPanelDelegate::liveChart() const
{
    return m_controller ? m_controller->chartCommit().liveChart() : noChart;
}

void ExplorationPanelDelegate::applyLivePatches(const std::vector<PropertyPatch>& patches)
{
    for (const PropertyPatch& patch : patches) {
        std::erase_if(m_pendingPatches, [&patch](const PropertyPatch& pending) {
            return pending.itemId() == patch.itemId() && pending.property() == patch.property();
        });
        m_pendingPatches.push_back(patch);
    }
    schedule();
}

void ExplorationPanelDelegate::pushChartLive(const Chart& chart)
{
    // The chart drawn whole replaces every patch still waiting.
    m_pendingPatches.clear();
    m_pendingChart = chart;
    m_pendingChart->animation.reset();
    schedule();
}

bool ExplorationPanelDelegate::commitItemChange(const ChartItem& item, const std::optional<PropertyPatch>&,
    const QString& actionName)
{
    m_pendingChart.reset();
    m_pendingPatches.clear();
    return m_controller && m_controller->commitItemChange(item, actionName);
}

void ExplorationPanelDelegate::setSelectionChromeSuppressed(bool suppressed)
{
    if (m_chartView)
        m_chartView->setSelectionChromeSuppressed(suppressed);
}

inspector::DataExtent ExplorationPanelDelegate::columnExtent(const QString&) const
{
    // The tab keeps no per-column statistics of its rows: ramps fall back
    // on the scale's own domain.
    return std::nullopt;
}

void ExplorationPanelDelegate::revealColumn(const QString& column)
{
    if (m_revealColumn)
        m_revealColumn(column);
}

std::optional<chart::DataKind> ExplorationPanelDelegate::columnKind(const QString& column) const
{
    // The source's own columns; an aggregate's result column ("SUM(price)")
    // is not one of them and previews on a number.
    return m_controller ? m_controller->kindOf(column.toStdString()) : std::nullopt;
}

void ExplorationPanelDelegate::previewDrawn()
{
    m_awaitingDraw = false;
    m_drawWatch->stop();
    if (m_pendingChart || !m_pendingPatches.empty())
        schedule();
}

void ExplorationPanelDelegate::schedule()
{
    // The newest preview waits for the page's draw of the one before it.
    if (m_awaitingDraw || std::exchange(m_scheduled, true))
        return;
    QTimer::singleShot(0, this, [this] { flush(); });
}

void ExplorationPanelDelegate::flush()
{
    m_scheduled = false;
    if (!m_chartView) {
        m_pendingChart.reset();
        m_pendingPatches.clear();
        return;
    }
    bool sent = false;
    if (auto chart = std::exchange(m_pendingChart, std::nullopt)) {
        m_chartView->setSpec(m_controller ? m_controller->chartForView(*chart) : *chart); // the page keeps the rows it has
        sent = true;
    }
    if (auto patches = std::exchange(m_pendingPatches, {}); !patches.empty()) {
        m_chartView->applyPatches(patches);
        sent = true;
    }
    if (sent) {
        m_awaitingDraw = true;
        m_drawWatch->start();
    }
}

} // namespace vorn
