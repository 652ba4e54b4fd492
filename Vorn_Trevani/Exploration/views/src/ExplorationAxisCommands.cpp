#include "VornTrevani/ExplorationViews/ExplorationAxisCommands.h"

#include "ChartSpec/Themes/ChartTheme.h"
#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/Exploration/AxisSwap.h"
#include "VornTrevani/Exploration/CategoryScroll.h"
#include "VornTrevani/Exploration/ExplorationChartCommit.h"
#include "VornTrevani/Exploration/ExplorationMark.h"
#include "VornTrevani/Exploration/SeriesColouring.h"
#include "VornTrevani/ExplorationViews/ExplorationChartOutlet.h"
#include "VornTrevani/ExplorationViews/ExplorationShelfEditor.h"

#include "VornCharts/ChartViewCore.h"

namespace vorn {

using namespace chart;

ExplorationAxisCommands::ExplorationAxisCommands(ExplorationChartOutlet& outlet, ExplorationChartCommit& commit,
    ExplorationShelfEditor& shelves, charts::ChartViewCore& chartView)
    : QObject(&outlet)
    , m_outlet(outlet)
    , m_commit(commit)
    , m_shelves(shelves)
    , m_chartView(&chartView)
{
    connect(&m_commit, &ExplorationChartCommit::chartPushed, this, [this] {
        m_scrollAccumulator = 0;
        emit availabilityChanged();
    });
}

bool ExplorationAxisCommands::hasMark() const
{
    const auto& live = m_commit.liveChart();
    return live && firstMarkIndex(*live).has_value();
}

bool ExplorationAxisCommands::canSwapAxes() const
{
    // The page lays every mark out either way round (bars lie across a
    // category axis on y), so a chart with a mark swaps.
    return hasMark();
}

bool ExplorationAxisCommands::offersSortMenu() const
{
    return hasMark();
}

ChartAnimation ExplorationAxisCommands::sortAnimation()
{
    return ChartAnimation::milliseconds(350, ChartAnimation::Easing::easeInOut);
}

void ExplorationAxisCommands::swapAxes()
{
    const auto& live = m_commit.liveChart();
    if (!live)
        return;
    m_shelves.hydrateShelfLayoutIfNeeded();
    ExplorationChartStates swappedStates = m_commit.itemStates();
    swappedStates.shelfLayout = swappingShelfLayoutAxes(swappedStates.shelfLayout);
    swappedStates.aggregate = swappingAggregateAxes(swappedStates.aggregate);
    // The series keeps its colours and legend on the swapped mark.
    const Chart swapped = chartApplyingSeriesColumn(
        swappingChartAxes(*live), swappedStates.aggregate, swappedStates.shelfLayout, m_outlet.theme());
    // The swapped states reach the item only with the swapped chart, drawn
    // with the rows the page holds (the same rows: only their roles change).
    m_outlet.commitChartKeepingRows(swapped, tr("Swap Axes"), {}, &swappedStates);
}

void ExplorationAxisCommands::zoomToFit()
{
    const auto& live = m_commit.liveChart();
    if (!live)
        return;
    // The rows stay: only the axes' ranges change, and they move there.
    if (const auto fitted = zoomingToFit(*live))
        m_outlet.commitChartKeepingRows(
            *fitted, tr("Zoom to Fit"), {std::nullopt, std::nullopt, ExplorationChartOutlet::zoomAnimation()});
    else
        m_outlet.showChartAtOnce(*live); // drawn again, nothing recorded

}

std::optional<SortMenuDescriptor> ExplorationAxisCommands::sortMenu() const
{
    const auto& live = m_commit.liveChart();
    return live ? sortMenuDescriptor(*live, m_commit.exploration().aggregateState()) : std::nullopt;
}

void ExplorationAxisCommands::setAxisSort(const std::string& axisId, const std::optional<AxisSort>& sort)
{
    const auto& live = m_commit.liveChart();
    if (!live)
        return;
    // The page keeps its rows and reorders them: only the axis's order
    // changes, and the categories glide to their new places.
    if (const auto sorted = chartWithAxisSort(*live, axisId, sort))
        m_outlet.commitChartKeepingRows(*sorted, tr("Sort"), {std::nullopt, std::nullopt, sortAnimation()});
}

bool ExplorationAxisCommands::scrollCategoryWindow(double delta)
{
    const auto& live = m_commit.liveChart();
    charts::ChartViewCore* view = m_chartView;
    if (!live || !view)
        return false;
    // The page counts the categories of the rows it drew.
    const auto& summary = view->dataSummary();
    auto categoryCount = [&summary](const std::string& column) -> std::optional<int64_t> {
        const auto* found = summary ? summary->column(column) : nullptr;
        if (!found || found->kind != DataKind::categorical)
            return std::nullopt;
        return found->categoryCount;
    };
    const CategoryScroll scroll = scrollingCategoryWindow(*live, categoryCount, m_scrollAccumulator, delta);
    if (scroll.chart && m_commit.replaceLiveChartWithoutUndo(*scroll.chart))
        m_outlet.showChart(*scroll.chart); // the page keeps the rows it has
    return scroll.used;
}

} // namespace vorn
