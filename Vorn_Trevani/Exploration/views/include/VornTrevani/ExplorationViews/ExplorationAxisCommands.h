#pragma once
// The toolbar's axis commands of a chart tab: Swap Axes, Zoom to Fit, the
// Sort menu of the category axis, and the wheel's paging of the categories.
// Each command that changes the chart is one undo step under its name; the
// paging is stored with the chart without one.
//
// Swap Axes is offered on every chart with a mark: the chart page draws
// each mark either way round (bars lie across a category axis on y).
//
// Main thread only. Made and owned by the tab's controller (its outlet),
// beside the roles it is given, none of which it touches as it goes.

#include "VornTrevani/Exploration/AxisSortMenu.h"

#include <ChartSpec/Chart/Chart.h>

#include <QObject>
#include <QPointer>

#include <optional>
#include <string>

namespace vorn::charts {
class ChartViewCore;
}

namespace vorn {

class ExplorationChartCommit;
class ExplorationChartOutlet;
class ExplorationShelfEditor;

class ExplorationAxisCommands final : public QObject {
    Q_OBJECT

public:
    ExplorationAxisCommands(ExplorationChartOutlet& outlet, ExplorationChartCommit& commit,
        ExplorationShelfEditor& shelves, charts::ChartViewCore& chartView);

    // The chart's roles exchanged: shelves, aggregates, axes and marks, as
    // one undo step ("Swap Axes"). Nothing without a chart.
    void swapAxes();
    // A live chart with a mark.
    [[nodiscard]] bool canSwapAxes() const;
    // Every fixed axis domain released to a nice one, as one undo step
    // ("Zoom to Fit"); with none fixed the chart is drawn again. Nothing
    // without a chart.
    void zoomToFit();
    // Whether the Sort button opens a menu at all: only a live chart with a
    // mark has one; without, pressing the button does nothing.
    [[nodiscard]] bool offersSortMenu() const;
    // The sort menu of the live chart's category axis; none without a chart,
    // a mark or a category axis (a chart with a mark then shows "Nothing to
    // Sort").
    [[nodiscard]] std::optional<SortMenuDescriptor> sortMenu() const;
    // The axis sorted so (none: data order), one undo step ("Sort"); nothing
    // when it already is. The page reorders the rows it holds, with
    // `sortAnimation`.
    void setAxisSort(const std::string& axisId, const std::optional<chart::AxisSort>& sort);
    [[nodiscard]] static chart::ChartAnimation sortAnimation();
    // Pages the category axis by `delta` points of scrolling (positive:
    // later categories); stored with the chart, no undo step. False when the
    // chart has no categories to page (the scroll is someone else's).
    bool scrollCategoryWindow(double delta);

signals:
    // What the commands can do changed (a new chart, or what the page draws).
    void availabilityChanged();

private:
    [[nodiscard]] bool hasMark() const;

    ExplorationChartOutlet& m_outlet;
    ExplorationChartCommit& m_commit;
    ExplorationShelfEditor& m_shelves;
    QPointer<charts::ChartViewCore> m_chartView;
    // Scrolling short of a whole category step; reset by every pushed chart.
    double m_scrollAccumulator = 0;
};

} // namespace vorn
