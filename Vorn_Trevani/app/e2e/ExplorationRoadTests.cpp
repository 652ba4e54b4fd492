// The exploration's road through the whole application on a virtual X
// display (run under xvfb-run with QT_QPA_PLATFORM=xcb), the chart page's
// schemes registered before the application as main() does: a CSV opens,
// Visualize › New Chart (Ctrl+Shift+B) opens the frame's chart tab with its
// columns beside the chart and its shelves in the inspector pane; region
// activated in the columns list goes to X, price to Y, and the page draws
// SUM(price) by region; the sort menu puts the biggest sum first; a column dropped on the X shelf replaces region;
// Undo (Ctrl+Z) puts region back; order_date dropped on the chart's X strip
// binds it again; price dropped on the bars colours them (a channel chosen
// in the choice), dropped on the Attributes zone labels them, a pill's ×
// takes the colour off and Undo puts it back; with BI mode off region is
// attached from its row's menu; the chart's dataset lost, the notice's
// Choose Dataset… relinks it to the sales frame, and undo and redo walk the
// relink. Screens are saved to VORN_SCREENSHOTS for
// a person to look at.
//
// The third road, with the desktop dark: the new chart's theme is dark; a
// column's details link opens the dictionary at that column; Go to Column's
// rows carry the Columns list's type badges.
//
// The second road: on a chart of two numbers, L and R (keys on the chart)
// switch on the tracking line and range selection, a range brushed with the
// real pointer reads out above the plot, and its menu's Zoom to Selection
// fixes the x axis to it as one undo step.

#include "ChartRoadMain.h"
#include "PipelineTestSupport.h"
#include "ChartRoadFixture.h"

#include "VornTrevani/ControlsViews/ColumnDetailView.h"
#include "VornTrevani/ControlsViews/MenuAccelerators.h"
#include "VornTrevani/DictionaryViews/DictionaryPageView.h"
#include "VornTrevani/SearchViews/GoToColumnCollectionViewItem.h"
#include "VornTrevani/SearchViews/GoToColumnPanel.h"
#include "VornTrevani/TableGridViews/TableGrid.h"
#include "VornTrevani/App/ComposedApplication.h"
#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Exploration/ExplorationMark.h"
#include "VornTrevani/ExplorationViews/ExplorationChartContainerView.h"
#include "VornTrevani/ExplorationViews/ExplorationChartDropOverlay.h"
#include "VornTrevani/ExplorationViews/ExplorationColumnDrag.h"
#include "VornTrevani/ExplorationViews/ExplorationColumnsModel.h"
#include "VornTrevani/ExplorationViews/ExplorationColumnsView.h"
#include "VornTrevani/ControlsViews/Popover.h"
#include "VornTrevani/ExplorationViews/ExplorationContentController.h"
#include "VornTrevani/ExplorationViews/ExplorationShelfEditor.h"
#include "VornTrevani/ExplorationViews/ExplorationChartLoading.h"
#include "VornTrevani/ExplorationViews/ExplorationAxisCommands.h"
#include "VornTrevani/Exploration/ExplorationChartCommit.h"
#include "VornTrevani/Charts/ExplorationInteractionState.h"
#include "VornTrevani/ExplorationViews/ExplorationContentToolbar.h"
#include "VornTrevani/ExplorationViews/ExplorationDataNoticeOverlay.h"
#include "VornTrevani/ExplorationViews/ExplorationInteractionGutterView.h"
#include "VornTrevani/ExplorationViews/ExplorationPage.h"
#include "VornTrevani/ExplorationViews/EncodingChannelPopover.h"
#include "VornTrevani/ExplorationViews/ExplorationAttributePill.h"
#include "VornTrevani/ExplorationViews/ExplorationEncodingController.h"
#include "VornTrevani/ExplorationViews/ExplorationShelfDropZone.h"
#include "VornTrevani/ExplorationViews/ExplorationShelvesView.h"
#include "VornTrevani/FrameViewViews/DataFrameView.h"
#include "VornTrevani/Platform/ObservableUndoManager.h"
#include "VornTrevani/Shell/AppController.h"
#include "VornTrevani/Shell/IncomingLinks.h"

#include "VornCharts/Views/ChartView.h"
#include "VornCharts/Views/ChartWebEngine.h"

#include <QAbstractButton>
#include <QApplication>
#include <QScopeGuard>
#include <QDir>
#include <QItemSelectionModel>
#include <QListView>
#include <QTableView>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QMimeData>
#include <QProcess>
#include <QScreen>

#include <set>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace vorn {
namespace {

using namespace vorn::test;

constexpr int timeoutMs = 120000;

QByteArray salesCsv()
{
    QByteArray text = "region,price,order_date,store\n";
    const char* regions[] = {"north", "south", "east", "west"};
    for (int i = 0; i < 200; ++i)
        text += QByteArray(regions[i % 4]) + "," + QByteArray::number(10 + (i * 7) % 50) + ".5,2024-"
            + QByteArray::number(1 + i % 12).rightJustified(2, '0') + "-" + QByteArray::number(1 + i % 28).rightJustified(2, '0')
            + ",store " + QByteArray::number(1 + i % 30).rightJustified(2, '0') + "\n";
    return text;
}

class ExplorationRoad : public ChartRoadFixture {
protected:
    ExplorationRoad()
        : ChartRoadFixture(QStringLiteral("exploration-road"), 300, true)
    {
    }

    // Waits for the chart view to draw the committed chart whose first mark
    // has these columns.
    bool drawn(std::map<ExplorationShelfKey, std::string> columns)
    {
        return processEventsUntil(
            [&] {
                const auto& live = page->controller()->chartCommit().liveChart();
                return live && firstMarkAxisColumns(*live) == columns && !page->controller()->loading().isLoading()
                    && page->chartView()->core().publishedArrowPayload() && !page->chartView()->core().isDispatchInFlight();
            },
            timeoutMs);
    }
};

TEST_F(ExplorationRoad, NewChartBindsColumnsDrawsTheAggregateAndUndoes)
{
    ASSERT_NO_FATAL_FAILURE(openCsv(QStringLiteral("sales.csv"), salesCsv()));

    // --- Visualize › New Chart, by its key.
    QAction* newChartAction = window->menuBar()->findChild<QAction*>(QStringLiteral("VisualizeMenuNewChartMenuButton"));
    ASSERT_TRUE(newChartAction) << "the Visualize menu's New Chart";
    ASSERT_EQ(newChartAction->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_B));
    ASSERT_NO_FATAL_FAILURE(newChart(4));
    ASSERT_TRUE(page->shelvesView());
    // The inspector pane opens with the tab: the shelves are where a new
    // chart is built, in sight without a click.
    ASSERT_TRUE(processEventsUntil([&] { return page->shelvesView()->isVisible() && page->shelvesView()->width() > 150; }, timeoutMs))
        << "the shelves stand in the inspector pane, open";
    shoot("1-new-chart");

    // --- Space on a column shows its details; Escape closes them.
    {
        QListView* list = page->columnsView()->listView();
        const QModelIndex price = page->columnsView()->model()->index(1, 0);
        click(list->viewport(), list->visualRect(price).center());
        ASSERT_TRUE(page->columnsView()->detailPopover());
        press(list, Qt::Key_Space);
        ASSERT_TRUE(processEventsUntil([&] { return page->columnsView()->detailPopover()->isPopoverShown(); }, 10000))
            << "the column's details";
        shoot("1b-column-details");
        press(page->columnsView()->detailPopover()->popoverWindow(), Qt::Key_Escape);
        ASSERT_TRUE(processEventsUntil([&] { return !page->columnsView()->detailPopover()->isPopoverShown(); }, 10000));
    }

    // --- region to X, price to Y: SUM(price) by region.
    activateColumn(QStringLiteral("region"));
    ASSERT_TRUE(drawn({{ExplorationShelfKey::bottom, "region"}}));
    shoot("2-region-on-x");
    activateColumn(QStringLiteral("price"));
    ASSERT_TRUE(processEventsUntil(
        [&] {
            const auto& live = page->controller()->chartCommit().liveChart();
            return live && firstMarkAxisColumns(*live).count(ExplorationShelfKey::left) && !page->controller()->loading().isLoading();
        },
        timeoutMs));
    EXPECT_EQ(page->controller()->exploration().aggregateState().aggregate(ExplorationShelfKey::left),
        std::optional<AggregationType>(AggregationType::Sum))
        << "BI mode sums the number beside the text";
    ExplorationShelfDropZone* yShelf = page->shelvesView()->zone(ExplorationShelfKey::left);
    EXPECT_EQ(yShelf->content().columnName, std::optional<std::string>("price")) << "the measure's own column";
    EXPECT_EQ(yShelf->content().aggregate, std::optional<AggregationType>(AggregationType::Sum));
    ASSERT_TRUE(yShelf->popup());
    EXPECT_TRUE(yShelf->popup()->text().startsWith(QStringLiteral("SUM")));
    QTest::qWait(1500);
    shoot("3-sum-price-by-region");

    // --- The sort menu: the biggest sum first; Zoom to Fit with no fixed
    // range draws the chart again and records no step.
    ObservableUndoManager* sortUndo = ObservableUndoManager::forScope(&page->controller()->exploration());
    click(static_cast<QWidget*>(page->toolbar()->sortButton()));
    QMenu* sortMenu = openedPopup(10000);
    ASSERT_TRUE(sortMenu) << "the sort menu under its button";
    shoot("3a-sort-menu");
    ASSERT_TRUE(chooseWithKeys(sortMenu, QStringLiteral("SUM(price): High → Low")));
    ASSERT_TRUE(processEventsUntil(
        [&] {
            const auto menu = page->controller()->axes().sortMenu();
            return menu && menu->currentSort && !page->controller()->loading().isLoading();
        },
        timeoutMs));
    EXPECT_EQ(page->controller()->axes().sortMenu()->currentSort,
        chart::AxisSort::byField("price", chart::AxisSortOrder::desc, chart::AxisSortAggregate::sum));
    EXPECT_EQ(sortUndo->undoActionName(), QStringLiteral("Sort"));
    click(page->toolbar()->widgetForAction(page->toolbar()->zoomToFitAction()));
    ASSERT_TRUE(processEventsUntil([&] { return !page->controller()->loading().isLoading(); }, timeoutMs));
    EXPECT_EQ(sortUndo->undoActionName(), QStringLiteral("Sort")) << "nothing was fixed to fit";
    QTest::qWait(1500);
    shoot("3a-sorted-high-to-low");

    // --- Swap Axes from the chart's toolbar: region goes down the left, the
    // marks stay of their kind (bars lie across); Undo puts it back.
    const auto swapThenUndo = [&](chart::ChartItemKind kind, const char* shot) {
        ObservableUndoManager* undo = ObservableUndoManager::forScope(&page->controller()->exploration());
        QWidget* swap = page->toolbar()->widgetForAction(page->toolbar()->swapAxesAction());
        ASSERT_TRUE(swap);
        ASSERT_TRUE(processEventsUntil([&] { return swap->isEnabled(); }, timeoutMs)) << "the chart swaps";
        click(swap);
        const auto regionOn = [&](ExplorationShelfKey shelf) {
            return [&, shelf] {
                return page->controller()->shelves().boundColumn(shelf) == std::optional<std::string>("region")
                    && !page->controller()->loading().isLoading();
            };
        };
        ASSERT_TRUE(processEventsUntil(regionOn(ExplorationShelfKey::left), timeoutMs));
        EXPECT_EQ(undo->undoActionName(), QStringLiteral("Swap Axes"));
        const auto& live = page->controller()->chartCommit().liveChart();
        const auto mark = live ? firstMarkIndex(*live) : std::nullopt;
        EXPECT_TRUE(mark && live->items[*mark].kind() == kind) << "the same marks, swapped";
        QTest::qWait(1500);
        shoot(shot);
        undo->undo();
        ASSERT_TRUE(processEventsUntil(regionOn(ExplorationShelfKey::bottom), timeoutMs));
    };
    ASSERT_NO_FATAL_FAILURE(swapThenUndo(chart::ChartItemKind::bar, "3b-bars-swapped"));

    // The menu runs its own loop: it is read and chosen from while it shows.
    bool chose = false;
    QTimer::singleShot(0, [&] {
        if (QMenu* types = openedPopup(10000)) {
            shoot("3c-type-menu");
            chose = chooseWithKeys(types, QStringLiteral("Line Chart"));
        }
    });
    click(static_cast<QWidget*>(page->toolbar()->chartTypeButton()));
    ASSERT_TRUE(processEventsUntil([&] { return chose; }, 15000)) << "Line Chart chosen from the chart type menu";
    ASSERT_TRUE(processEventsUntil(
        [&] {
            const auto& live = page->controller()->chartCommit().liveChart();
            const auto mark = live ? firstMarkIndex(*live) : std::nullopt;
            return mark && live->items[*mark].kind() == chart::ChartItemKind::line && !page->controller()->loading().isLoading();
        },
        timeoutMs));
    QTest::qWait(1500);
    shoot("3d-line");

    // --- The line swapped and back.
    ASSERT_NO_FATAL_FAILURE(swapThenUndo(chart::ChartItemKind::line, "3e-line-swapped"));
    ObservableUndoManager* undo = ObservableUndoManager::forScope(&page->controller()->exploration());

    // --- order_date dropped on the X shelf takes region's place.
    ExplorationShelfDropZone* xShelf = page->shelvesView()->zone(ExplorationShelfKey::bottom);
    const auto xColumn = [&] { return xShelf->content().columnName; };
    std::unique_ptr<QMimeData> drag(makeColumnDragData({"order_date"}, frame->id()));
    const QPoint at = xShelf->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, drag.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(xShelf, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction, drag.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(xShelf, &drop);
    ASSERT_TRUE(processEventsUntil(
        [&] {
            const auto& live = page->controller()->chartCommit().liveChart();
            return live && firstMarkAxisColumns(*live).count(ExplorationShelfKey::bottom)
                && firstMarkAxisColumns(*live).at(ExplorationShelfKey::bottom) == "order_date"
                && !page->controller()->loading().isLoading();
        },
        timeoutMs));
    EXPECT_EQ(xColumn(), std::optional<std::string>("order_date"));
    QTest::qWait(1500);
    shoot("4-order-date-dropped");

    // --- Undo puts region back, on the chart and on the shelf.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, timeoutMs));
    page->chartContainer()->setFocus();
    ASSERT_TRUE(undo->canUndo());
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Bind Column"));
    press(window, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(processEventsUntil([&] { return undo->canRedo(); }, 5000)) << "Ctrl+Z undid the drop";
    ASSERT_TRUE(processEventsUntil([&] { return xColumn() == std::optional<std::string>("region"); }, timeoutMs));
    ASSERT_TRUE(processEventsUntil([&] { return !page->controller()->loading().isLoading(); }, timeoutMs));
    QTest::qWait(1500);
    shoot("5-undone");

    // --- order_date dragged over the chart: the edge strips show, the X
    // strip lights up, and the drop binds it to X. The drag goes to whatever
    // lies under the pointer (the chart page), as the window system sends it.
    ExplorationChartContainerView* chartArea = page->chartContainer();
    const QPoint xStrip(chartArea->width() / 2, chartArea->height() - 28);
    QWidget* underPointer = chartArea->childAt(xStrip);
    ASSERT_TRUE(underPointer) << "the chart page under the X strip";
    const QPoint local = underPointer->mapFrom(chartArea, xStrip);
    std::unique_ptr<QMimeData> chartDrag(makeColumnDragData({"order_date"}, frame->id()));
    QDragEnterEvent chartEnter(local - QPoint(0, 200), Qt::CopyAction, chartDrag.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(underPointer, &chartEnter);
    EXPECT_TRUE(chartEnter.isAccepted());
    QDragMoveEvent chartMove(local, Qt::CopyAction, chartDrag.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(underPointer, &chartMove);
    EXPECT_TRUE(chartMove.isAccepted());
    EXPECT_EQ(page->dropOverlay()->activeShelf(), std::optional<ExplorationShelfKey>(ExplorationShelfKey::bottom));
    // Xvfb's screen shows the chart page's last frame over the strips (its
    // presentation of a window's textures); the window's own picture shows
    // them as composed.
    if (const QString folder = qEnvironmentVariable("VORN_SCREENSHOTS"); !folder.isEmpty()) {
        QTest::qWait(300);
        EXPECT_TRUE(window->grab().save(folder + QStringLiteral("/exploration-road-6-dragging-over-the-chart.png")));
    }
    QDropEvent chartDrop(QPointF(local), Qt::CopyAction, chartDrag.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(underPointer, &chartDrop);
    EXPECT_TRUE(chartDrop.isAccepted());
    ASSERT_TRUE(processEventsUntil([&] { return xColumn() == std::optional<std::string>("order_date"); }, timeoutMs))
        << "the chart's X strip bound order_date";
    ASSERT_TRUE(processEventsUntil([&] { return !page->controller()->loading().isLoading(); }, timeoutMs));
    QTest::qWait(1500);
    shoot("7-dropped-on-the-chart");

    // --- Thirty stores on X: the chart shows the first twenty and two
    // notches of the wheel page on by two; no undo step is recorded.
    std::unique_ptr<QMimeData> storeDrag(makeColumnDragData({"store"}, frame->id()));
    QDragEnterEvent storeEnter(local, Qt::CopyAction, storeDrag.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(underPointer, &storeEnter);
    QDropEvent storeDrop(QPointF(local), Qt::CopyAction, storeDrag.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(underPointer, &storeDrop);
    ASSERT_TRUE(processEventsUntil(
        [&] {
            const auto summary = page->chartView()->core().dataSummary();
            const auto* stores = summary ? summary->column("store") : nullptr;
            return xColumn() == std::optional<std::string>("store") && !page->controller()->loading().isLoading() && stores
                && stores->categoryCount == 30;
        },
        timeoutMs))
        << "the page drew the thirty stores";
    const QString lastStep = undo->undoActionName();
    QWidget* wheelTarget = chartArea->childAt(QPoint(chartArea->width() / 2, chartArea->height() / 2));
    ASSERT_TRUE(wheelTarget);
    for (int notch = 0; notch < 2; ++notch) {
        const QPointF middle(wheelTarget->width() / 2.0, wheelTarget->height() / 2.0);
        QWheelEvent wheel(middle, wheelTarget->mapToGlobal(middle), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
            Qt::NoScrollPhase, false);
        QApplication::sendEvent(wheelTarget, &wheel);
    }
    const auto windowStart = [&]() -> int64_t {
        for (const chart::ChartItem& item : page->controller()->chartCommit().liveChart()->items)
            if (const auto* axis = item.as<chart::AxisItem>(); axis && axis->axisEdge == chart::AxisEdge::bottom)
                return axis->visibleWindow ? axis->visibleWindow->startIndex : -1;
        return -1;
    };
    EXPECT_EQ(windowStart(), 2) << "two notches, two stores on";
    EXPECT_EQ(undo->undoActionName(), lastStep) << "scrolling records no step";
    QTest::qWait(1500);
    shoot("8-stores-scrolled");

    // --- Back to bars (a line spans its whole series: nothing encodes a sum
    // per store on it).
    bool choseBars = false;
    QTimer::singleShot(0, [&] {
        if (QMenu* types = openedPopup(10000))
            choseBars = chooseWithKeys(types, QStringLiteral("Bar Chart"));
    });
    click(static_cast<QWidget*>(page->toolbar()->chartTypeButton()));
    ASSERT_TRUE(processEventsUntil([&] { return choseBars; }, 15000));
    ASSERT_TRUE(processEventsUntil(
        [&] {
            const auto& live = page->controller()->chartCommit().liveChart();
            const auto mark = live ? firstMarkIndex(*live) : std::nullopt;
            return mark && live->items[*mark].kind() == chart::ChartItemKind::bar && !page->controller()->loading().isLoading()
                && !page->chartView()->core().isDispatchInFlight();
        },
        timeoutMs));
    QTest::qWait(1000);

    // --- price dropped on the bars: the channels that fit are offered;
    // Color colours the bars by SUM(price), one step "Encode Column".
    const QPoint plot(chartArea->width() / 2, chartArea->height() / 2);
    QWidget* plotTarget = chartArea->childAt(plot);
    ASSERT_TRUE(plotTarget);
    const QPoint onPlot = plotTarget->mapFrom(chartArea, plot);
    std::unique_ptr<QMimeData> priceDrag(makeColumnDragData({"price"}, frame->id()));
    QDragEnterEvent plotEnter(onPlot, Qt::CopyAction, priceDrag.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(plotTarget, &plotEnter);
    QDragMoveEvent plotMove(onPlot, Qt::CopyAction, priceDrag.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(plotTarget, &plotMove);
    EXPECT_TRUE(plotMove.isAccepted()) << "the plot takes a column";
    ASSERT_TRUE(processEventsUntil([&] { return page->encodings()->activeEncodingDropTarget().has_value(); }, timeoutMs))
        << "the page found the bars under the pointer";
    QDropEvent plotDrop(QPointF(onPlot), Qt::CopyAction, priceDrag.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(plotTarget, &plotDrop);
    EXPECT_TRUE(plotDrop.isAccepted());
    ASSERT_TRUE(processEventsUntil([&] { return page->channelPopover() && page->channelPopover()->isVisible(); }, timeoutMs))
        << "the channel choice";
    QTest::qWait(600);
    shoot("9-channel-choice");
    auto* colourTile = page->channelPopover()->findChild<QWidget*>(QStringLiteral("EncodingChannelTile.color"));
    ASSERT_TRUE(colourTile);
    click(colourTile, colourTile->rect().center());
    const auto attributes = [&] { return page->encodings()->encodingAttributes(); };
    ASSERT_TRUE(processEventsUntil(
        [&] { return attributes().size() == 1 && !page->controller()->loading().isLoading(); }, timeoutMs));
    EXPECT_EQ(attributes().front().channel, chart::EncodingChannel::color);
    EXPECT_EQ(attributes().front().columnName, "price");
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Encode Column"));
    ASSERT_TRUE(processEventsUntil([&] { return page->shelvesView()->attributePills().size() == 1; }, timeoutMs))
        << "the Attributes section shows the pill";
    QTest::qWait(1500);
    shoot("10-coloured-by-price");

    // --- price dropped on the Attributes zone: Label writes the sums on
    // the bars.
    ExplorationShelfDropZone* attributeZone = page->shelvesView()->attributeZone();
    QDragEnterEvent zoneEnter(attributeZone->rect().center(), Qt::CopyAction, priceDrag.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(attributeZone, &zoneEnter);
    EXPECT_TRUE(zoneEnter.isAccepted());
    QDropEvent zoneDrop(QPointF(attributeZone->rect().center()), Qt::CopyAction, priceDrag.get(), Qt::LeftButton,
        Qt::NoModifier);
    QApplication::sendEvent(attributeZone, &zoneDrop);
    ASSERT_TRUE(processEventsUntil([&] { return page->channelPopover() && page->channelPopover()->isVisible(); }, timeoutMs));
    auto* labelTile = page->channelPopover()->findChild<QWidget*>(QStringLiteral("EncodingChannelTile.label"));
    ASSERT_TRUE(labelTile);
    click(labelTile, labelTile->rect().center());
    ASSERT_TRUE(processEventsUntil(
        [&] { return attributes().size() == 2 && !page->controller()->loading().isLoading(); }, timeoutMs));
    ASSERT_TRUE(processEventsUntil([&] { return page->shelvesView()->attributePills().size() == 2; }, timeoutMs));
    QTest::qWait(1500);
    shoot("11-labelled");

    // --- The colour pill, clicked then Delete, takes the colour off
    // ("Remove Attribute"); Undo puts it back. Its menu's "Remove" does the
    // same. The pill carries only its channel badge.
    const auto undoRemoval = [&] {
        ASSERT_TRUE(processEventsUntil([&] { return !page->controller()->loading().isLoading(); }, timeoutMs));
        press(window, Qt::Key_Z, Qt::ControlModifier);
        ASSERT_TRUE(processEventsUntil(
            [&] { return attributes().size() == 2 && !page->controller()->loading().isLoading()
                      && page->shelvesView()->attributePills().size() == 2; },
            timeoutMs));
    };
    const auto colourPill = [&] { return page->shelvesView()->attributePills().front(); };
    EXPECT_TRUE(colourPill()->findChildren<QAbstractButton*>().isEmpty()) << "the badge is the pill's only accessory";
    click(colourPill(), colourPill()->titleLabel()->geometry().center());
    ASSERT_TRUE(processEventsUntil([&] { return colourPill()->hasFocus(); }, timeoutMs));
    shoot("11b-colour-pill-focused");
    press(colourPill(), Qt::Key_Delete);
    ASSERT_TRUE(processEventsUntil([&] { return attributes().size() == 1; }, timeoutMs));
    EXPECT_EQ(attributes().front().channel, chart::EncodingChannel::label);
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Remove Attribute"));
    ASSERT_NO_FATAL_FAILURE(undoRemoval());

    click(colourPill(), colourPill()->titleLabel()->geometry().center(), Qt::RightButton);
    QMenu* pillMenu = openedPopup(10000);
    ASSERT_TRUE(pillMenu) << "the pill's menu";
    shoot("11c-colour-pill-menu");
    ASSERT_TRUE(chooseWithKeys(pillMenu, QStringLiteral("Remove")));
    ASSERT_TRUE(processEventsUntil([&] { return attributes().size() == 1; }, timeoutMs));
    EXPECT_EQ(attributes().front().channel, chart::EncodingChannel::label);
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Remove Attribute"));
    ASSERT_NO_FATAL_FAILURE(undoRemoval());

    // --- BI Mode off: raw bars; region attached from its row's menu
    // (Attach to Attribute › Color) is read from the source and colours them.
    click(page->toolbar()->widgetForAction(page->toolbar()->biModeAction()));
    ASSERT_TRUE(processEventsUntil(
        [&] { return !page->controller()->shelves().isBIModeEnabled() && !page->controller()->exploration().aggregateState().isActive()
                  && !page->controller()->loading().isLoading(); },
        timeoutMs));
    {
        QListView* list = page->columnsView()->listView();
        const QModelIndex region = page->columnsView()->model()->index(0, 0);
        ASSERT_EQ(region.data().toString(), QStringLiteral("region"));
        click(list->viewport(), list->visualRect(region).center(), Qt::RightButton);
        QMenu* rowMenu = openedPopup(10000);
        ASSERT_TRUE(rowMenu) << "the row's menu";
        ASSERT_TRUE(chooseWithKeys(rowMenu, QStringLiteral("Attach to Attribute")));
        QMenu* channels = openedPopup(10000, rowMenu);
        ASSERT_TRUE(channels);
        shoot("12-attach-menu");
        ASSERT_TRUE(chooseWithKeys(channels, QStringLiteral("Color")));
    }
    ASSERT_TRUE(processEventsUntil(
        [&] {
            const auto list = attributes();
            return std::any_of(list.begin(), list.end(), [](const auto& a) { return a.columnName == "region"; })
                && !page->controller()->loading().isLoading();
        },
        timeoutMs))
        << "region colours the raw bars";
    QTest::qWait(1500);
    shoot("13-raw-bars-by-region");

    // --- The chart's dataset lost: its reference names no frame of the
    // project any more (as a project whose frame went missing reads). The
    // notice says so and offers the choice of another; choosing the sales
    // frame from its menu draws the chart again, one step of the project's
    // undo stack, and undo loses the frame once more.
    const std::optional<Uuid> salesId = frame->id();
    const Uuid lostId = Uuid::random();
    page->controller()->exploration().setDatasetFrameId(lostId);
    ExplorationDataNoticeOverlay* notice = page->noticeOverlay();
    ASSERT_TRUE(processEventsUntil(
        [&] { return notice->isVisible() && notice->notice() && notice->notice()->title == QStringLiteral("Dataset Missing"); },
        timeoutMs))
        << "the missing dataset's notice";
    ASSERT_TRUE(notice->actionButton()->isVisible());
    EXPECT_EQ(notice->actionButton()->text(), QStringLiteral("Choose Dataset…"));
    // The window's own picture: Xvfb's screen shows the page's last frame
    // over the card.
    if (const QString folder = qEnvironmentVariable("VORN_SCREENSHOTS"); !folder.isEmpty()) {
        QTest::qWait(600);
        EXPECT_TRUE(window->grab().save(folder + QStringLiteral("/exploration-road-14-dataset-missing.png")));
    }
    click(notice->actionButton());
    QMenu* datasets = openedPopup(10000);
    ASSERT_TRUE(datasets) << "the project's frames under the button";
    ASSERT_EQ(datasets->actions().size(), 1);
    const QString frameName = QString::fromStdString(frame->name());
    EXPECT_EQ(withoutAcceleratorLetter(datasets->actions().front()->text()), frameName);
    shoot("15-dataset-menu");
    ASSERT_TRUE(chooseWithKeys(datasets, frameName));
    ASSERT_TRUE(processEventsUntil(
        [&] {
            return page->controller()->exploration().datasetFrameId() == salesId && !notice->isVisible()
                && !page->controller()->loading().isLoading() && !page->chartView()->core().isDispatchInFlight();
        },
        timeoutMs))
        << "the chart relinked to the sales frame";
    EXPECT_EQ(page->columnsView()->model()->rowCount(), 4) << "the frame's columns beside the chart";
    ObservableUndoManager* projectUndo = document->observableUndoManager();
    ASSERT_TRUE(projectUndo->canUndo());
    QTest::qWait(1500);
    shoot("16-relinked");
    projectUndo->undo();
    ASSERT_TRUE(processEventsUntil(
        [&] { return page->controller()->exploration().datasetFrameId() == std::optional<Uuid>(lostId) && notice->isVisible(); },
        timeoutMs))
        << "undo loses the frame again";
    projectUndo->redo();
    ASSERT_TRUE(processEventsUntil(
        [&] {
            return page->controller()->exploration().datasetFrameId() == salesId && !notice->isVisible()
                && !page->controller()->loading().isLoading();
        },
        timeoutMs))
        << "redo relinks it";
    QTest::qWait(1500);
    shoot("17-relinked-again");
}

// Sizes and prices: a scatter whose x is a number.
QByteArray sizePriceCsv()
{
    QByteArray text = "size,price\n";
    for (int i = 0; i < 60; ++i)
        text += QByteArray::number(1 + i) + "," + QByteArray::number(10 + (i * 13) % 40) + ".5\n";
    return text;
}

// The real pointer, as xdotool moves it; `steps` waypoints between.
bool dragPointer(QPoint from, QPoint to, int steps)
{
    QStringList pointer {QStringLiteral("mousemove"), QString::number(from.x()), QString::number(from.y()),
        QStringLiteral("mousedown"), QStringLiteral("1"), QStringLiteral("sleep"), QStringLiteral("0.3")};
    for (int step = 1; step <= steps; ++step) {
        const QPoint waypoint = from + (to - from) * step / steps;
        pointer << QStringLiteral("mousemove") << QString::number(waypoint.x()) << QString::number(waypoint.y())
                << QStringLiteral("sleep") << QStringLiteral("0.12");
    }
    pointer << QStringLiteral("sleep") << QStringLiteral("0.3") << QStringLiteral("mouseup") << QStringLiteral("1");
    return QProcess::startDetached(QStringLiteral("xdotool"), pointer);
}

TEST_F(ExplorationRoad, KeysSwitchInteractionsABrushedRangeReadsOutAndZooms)
{
    ASSERT_NO_FATAL_FAILURE(openCsv(QStringLiteral("sizes.csv"), sizePriceCsv()));
    ASSERT_NO_FATAL_FAILURE(newChart(2));
    activateColumn(QStringLiteral("size"));
    ASSERT_TRUE(drawn({{ExplorationShelfKey::bottom, "size"}}));
    activateColumn(QStringLiteral("price"));
    ASSERT_TRUE(drawn({{ExplorationShelfKey::bottom, "size"}, {ExplorationShelfKey::left, "price"}}));
    ExplorationContentController* controller = page->controller();
    ASSERT_EQ(controller->effectiveInteractionOrientation(), ExplorationInteractionOrientation::vertical);
    DataChart& chart = controller->exploration();
    using I = ExplorationChartInteraction;

    // --- L then R, typed on the chart.
    charts::ChartView* view = page->chartView();
    click(view, QPoint(view->width() / 2, 12));
    press(window, Qt::Key_L);
    ASSERT_TRUE(processEventsUntil([&] { return chart.interactionState().isEnabled(I::line); }, 10000))
        << "L on the chart switches the tracking line on";
    press(window, Qt::Key_R);
    ASSERT_TRUE(processEventsUntil([&] { return chart.interactionState().enabled == std::set<I> {I::line, I::rangeSelection}; }, 10000))
        << "R adds range selection";
    EXPECT_TRUE(page->toolbar()->interactionAction(I::line)->isChecked());
    EXPECT_TRUE(page->toolbar()->interactionAction(I::rangeSelection)->isChecked());
    EXPECT_TRUE(document->isEdited());
    ASSERT_TRUE(processEventsUntil(
        [&] {
            const auto& shown = view->core().lastDispatchedSpec();
            return shown && shown->interactions.size() == 2 && settled();
        },
        timeoutMs))
        << "the page has the two interactions";
    shoot("20-line-and-range-on");

    // --- Hovering shows the line's readout; a range brushed along x with the
    // real pointer reads out its span and row count.
    ExplorationInteractionGutterView* gutter = page->interactionGutter();
    ASSERT_TRUE(gutter);
    const QRect plot = view->rect().adjusted(view->width() / 5, view->height() / 4, -view->width() / 5, -view->height() / 4);
    QTest::mouseMove(windowOf(view), inWindow(view, plot.center()));
    const QPoint from = view->mapToGlobal(QPoint(plot.left() + plot.width() / 4, plot.center().y()));
    const QPoint to = view->mapToGlobal(QPoint(plot.left() + plot.width() * 3 / 4, plot.center().y()));
    ASSERT_TRUE(dragPointer(from, to, 8)) << "xdotool moves the real pointer";
    ASSERT_TRUE(processEventsUntil(
        [&] { return view->core().cachedSelection().has_value() && gutter->pills().size() == 2; }, timeoutMs))
        << "the brushed range is committed and read out";
    EXPECT_TRUE(gutter->pills()[1].text.endsWith(QStringLiteral(" rows"))) << gutter->pills()[1].text.toStdString();
    EXPECT_TRUE(gutter->pills()[0].text.contains(QChar(0x2013))) << gutter->pills()[0].text.toStdString();
    EXPECT_EQ(gutter->gutterInset(), 28);
    // The chart page is composed above any widget over it: the readout's
    // strip lies above the chart view, beside it, and the pills show on screen.
    EXPECT_FALSE(gutter->geometry().intersects(view->geometry())) << "the strip lies beside the chart view";
    EXPECT_EQ(gutter->geometry().bottom() + 1, view->geometry().top()) << "right above it";
    const double pairMiddle = (gutter->pills().front().rect.left() + gutter->pills().back().rect.right()) / 2;
    const QPoint fromInView = view->mapFromGlobal(from);
    const QPoint toInView = view->mapFromGlobal(to);
    EXPECT_NEAR(gutter->mapTo(view->window(), QPointF(pairMiddle, 0)).x(),
        view->mapTo(view->window(), QPointF((fromInView.x() + toInView.x()) / 2.0, 0)).x(), 12)
        << "the readout stands over the brushed range's middle";
    shoot("21-range-brushed");
    {
        // What the screen shows where the primary pill stands: more than the
        // window's plain background.
        const QRect pill = gutter->pills()[0].rect.toAlignedRect().adjusted(2, 2, -2, -2);
        const QPoint corner = gutter->mapToGlobal(pill.topLeft());
        const QImage seen = view->window()->screen()->grabWindow(0, corner.x(), corner.y(), pill.width(), pill.height()).toImage();
        std::set<QRgb> colors;
        for (int y = 0; y < seen.height(); ++y)
            for (int x = 0; x < seen.width(); ++x)
                colors.insert(seen.pixel(x, y));
        EXPECT_GT(colors.size(), 2u) << "the readout's text is on screen";
    }

    // --- Its menu: Zoom to Selection fixes the x axis to the range.
    const auto selection = view->core().cachedSelection()->event.as<chart::RangeEvent>();
    ASSERT_TRUE(selection && selection->x0 && selection->x1);
    const double lo = std::min(*selection->x0, *selection->x1);
    const double hi = std::max(*selection->x0, *selection->x1);
    const QPoint inside = view->mapFromGlobal((from + to) / 2);
    click(view, inside, Qt::RightButton);
    QMenu* menu = openedPopup(10000);
    ASSERT_TRUE(menu) << "the selection's menu";
    ASSERT_FALSE(menu->actions().isEmpty());
    EXPECT_EQ(withoutAcceleratorLetter(menu->actions().front()->text()), QStringLiteral("Zoom to Selection"));
    shoot("22-selection-menu");
    ASSERT_TRUE(chooseWithKeys(menu, QStringLiteral("Zoom to Selection")));
    ObservableUndoManager* undo = ObservableUndoManager::forScope(&chart);
    ASSERT_TRUE(processEventsUntil([&] { return undo->undoActionName() == QStringLiteral("Zoom") && settled(); }, timeoutMs));
    bool zoomed = false;
    for (const chart::ChartItem& item : controller->chartCommit().liveChart()->items)
        if (const auto* axis = item.as<chart::AxisItem>(); axis && axis->axisEdge == chart::AxisEdge::bottom)
            zoomed = axis->domain == chart::DomainSpec::fixed(lo, hi);
    EXPECT_TRUE(zoomed) << "the x axis runs over the range";
    QTest::qWait(1500);
    shoot("23-zoomed");

    // --- Undo brings the whole axis back; the interactions stay on.
    page->chartContainer()->setFocus();
    press(window, Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(processEventsUntil([&] { return undo->canRedo() && settled(); }, timeoutMs));
    EXPECT_EQ(chart.interactionState().enabled, (std::set<I> {I::line, I::rangeSelection}));
    QTest::qWait(1500);
    shoot("24-zoom-undone");

    // --- Value selection reads out the mark that is clicked. P puts it in
    // the range's place (the line stays on); the line's hover, in that very
    // chart, finds a mark under the real pointer, which then stands on it;
    // with the readout cleared, a click where it stands reads out the mark's
    // x and y, and nothing but the click can have shown them.
    page->chartContainer()->setFocus();
    press(window, Qt::Key_P);
    ASSERT_TRUE(processEventsUntil(
        [&] { return chart.interactionState().enabled == std::set<I> {I::line, I::valueSelection}; }, 10000))
        << "P switches value selection on in the range's place";
    ASSERT_TRUE(processEventsUntil(
        [&] {
            const auto& shown = view->core().lastDispatchedSpec();
            return shown && shown->interactions.size() == 2 && settled();
        },
        timeoutMs));
    QTest::qWait(500);
    std::optional<QPointF> mark;
    const auto hovered = QObject::connect(&view->core(), &charts::ChartViewCore::didHoverPoint,
        [&](const chart::PointHoverEvent& event, const chart::PointHoverInteraction&) {
            mark = event.rowIndex && event.pointPixelX && event.pointPixelY
                ? std::optional<QPointF>(QPointF(*event.pointPixelX, *event.pointPixelY))
                : std::nullopt;
        });
    auto movePointer = [](QPoint to) {
        return QProcess::startDetached(QStringLiteral("xdotool"),
            {QStringLiteral("mousemove"), QString::number(to.x() - 2), QString::number(to.y()), QStringLiteral("sleep"),
                QStringLiteral("0.1"), QStringLiteral("mousemove"), QString::number(to.x()), QString::number(to.y())});
    };
    ASSERT_TRUE(movePointer(view->mapToGlobal(plot.center())));
    ASSERT_TRUE(processEventsUntil([&] { return mark.has_value(); }, timeoutMs)) << "hovering finds a mark";
    const QPoint onMark = view->mapToGlobal(mark->toPoint());
    ASSERT_TRUE(movePointer(onMark));
    ASSERT_TRUE(processEventsUntil(
        [&] { return mark && (view->mapToGlobal(mark->toPoint()) - onMark).manhattanLength() <= 2; }, timeoutMs))
        << "the pointer stands on the mark";
    QTest::qWait(300);
    QObject::disconnect(hovered);
    gutter->clearReadout();
    ASSERT_TRUE(gutter->pills().empty());
    std::optional<int64_t> selected;
    const auto selecting = QObject::connect(&view->core(), &charts::ChartViewCore::didSelectPoint,
        [&](const chart::PointSelectEvent& event, const chart::PointSelectInteraction&) { selected = event.rowIndex; });
    ASSERT_TRUE(QProcess::startDetached(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("1")}));
    ASSERT_TRUE(processEventsUntil([&] { return selected.has_value() && gutter->pills().size() == 2; }, timeoutMs))
        << "the clicked mark is selected and its x and y are read out";
    QObject::disconnect(selecting);
    bool numbers = true;
    for (const auto& pill : gutter->pills())
        numbers = numbers && !pill.text.isEmpty() && pill.text.front().isDigit();
    EXPECT_TRUE(numbers) << gutter->pills()[0].text.toStdString() << " / " << gutter->pills()[1].text.toStdString();
    shoot("25-value-selected");
}

// The third road, in the dark: a chart made while the desktop is dark takes
// the dark theme; a column's details link opens the frame's dictionary at
// that column, selected; and Go to Column lists the columns with the badges
// the chart's Columns list shows.
TEST_F(ExplorationRoad, ADarkChartTheDictionaryAtAColumnAndGoToColumnsBadges)
{
    ASSERT_NO_FATAL_FAILURE(openCsv(QStringLiteral("sales.csv"), salesCsv()));
    const QPalette light = QApplication::palette();
    QPalette dark(QColor(60, 60, 60), QColor(40, 40, 40));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    QApplication::setPalette(dark);
    // Light again however the road ends, so the roads after it start light.
    const auto lightAgain = qScopeGuard([&] { QApplication::setPalette(light); });

    // --- New Chart in the dark: the chart's theme is "dark".
    ASSERT_NO_FATAL_FAILURE(newChart(4));
    EXPECT_EQ(page->controller()->exploration().themeId(), "dark");
    activateColumn(QStringLiteral("region"));
    ASSERT_TRUE(drawn({{ExplorationShelfKey::bottom, "region"}}));
    activateColumn(QStringLiteral("price"));
    ASSERT_TRUE(drawn({{ExplorationShelfKey::bottom, "region"}, {ExplorationShelfKey::left, "price"}}));
    shoot("30-dark-chart");

    // --- price's details, then their book button: the dictionary tab with
    // price's row selected.
    QListView* list = page->columnsView()->listView();
    const QModelIndex price = page->columnsView()->model()->index(1, 0);
    ASSERT_EQ(price.data().toString(), QStringLiteral("price"));
    click(list->viewport(), list->visualRect(price).center());
    press(list, Qt::Key_Space);
    ASSERT_TRUE(processEventsUntil([&] { return page->columnsView()->detailPopover()->isPopoverShown(); }, 10000));
    auto* details = page->columnsView()->detailPopover()->popoverWindow()->findChild<ColumnDetailView*>();
    ASSERT_TRUE(details);
    click(details->dictionaryButton());
    DictionaryPageView* dictionary = nullptr;
    ASSERT_TRUE(processEventsUntil(
        [&] {
            for (DictionaryPageView* shown : window->findChildren<DictionaryPageView*>())
                if (shown->isVisible())
                    dictionary = shown;
            return dictionary && dictionary->columnTable()->currentIndex().row() == 1
                && dictionary->columnTable()->selectionModel()->isRowSelected(1, {});
        },
        timeoutMs))
        << "the dictionary tab with price's row selected";
    EXPECT_FALSE(page->columnsView()->detailPopover()->isPopoverShown());
    shoot("31-dictionary-at-price");

    // --- The frame's tab, and Go to Column: each row with its type's badge.
    click(dictionary->goToFrameButton());
    TableGrid* grid = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (grid = visibleChild<TableGrid>(window)) != nullptr; }, timeoutMs));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, timeoutMs));
    press(grid, Qt::Key_G, Qt::ControlModifier | Qt::ShiftModifier);
    GoToColumnPanel* columns = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (columns = visibleTopLevel<GoToColumnPanel>()) && columns->searchField()->hasFocus(); }, timeoutMs));
    type(columns->searchField(), QStringLiteral("r"));
    ASSERT_TRUE(processEventsUntil([&] { return columns->resultsModel().rowCount() >= 3; }, timeoutMs));
    processEventsFor(300);
    const QImage rows = columns->resultsList()->viewport()->grab().toImage();
    const qreal ratio = rows.devicePixelRatio();
    const GoToColumnCollectionViewItem::Configuration look;
    for (int row = 0; row < columns->resultsModel().rowCount(); ++row) {
        const auto* result = columns->resultsModel().resultAt(row);
        const auto* column = result ? dynamic_cast<const ColumnSearchItemAdapter*>(result->item.get()) : nullptr;
        ASSERT_TRUE(column);
        SCOPED_TRACE(column->identifier().toStdString());
        const QRect rect = columns->resultsList()->visualRect(columns->resultsModel().index(row));
        const chart::Color tint = explorationColumnTypeSymbol(column->column().column.type.id).tint;
        const QColor shown = rows.pixelColor(QPoint((rect.left() + look.padding.left() + 3) * ratio, rect.center().y() * ratio));
        EXPECT_NEAR(shown.redF(), tint.red, 0.03);
        EXPECT_NEAR(shown.greenF(), tint.green, 0.03);
        EXPECT_NEAR(shown.blueF(), tint.blue, 0.03);
    }
    shoot("32-go-to-column-badges", columns);
    press(columns->searchField(), Qt::Key_Escape);
}

} // namespace
} // namespace vorn

int main(int argc, char** argv)
{
    return vorn::test::runChartRoadTests(argc, argv);
}
