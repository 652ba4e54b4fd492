// A chart's query, filter and canvas place through the whole application on
// a virtual X display (run under xvfb-run with QT_QPA_PLATFORM=xcb): a CSV
// opens, New Chart draws SUM(price) by region; the bottom pane runs a query
// into a preview over the chart, Apply draws the chart from it, Remove puts
// the dataset back and Ctrl+Z brings the query back; price dropped on the
// Filter shelf opens its popover, torn off into a window, where a lower end
// applied filters the chart; "Add Chart" names the chart and shows it on the
// canvas, and "Show in Canvas" goes back there. The screens are saved to
// VORN_SCREENSHOTS.

#include "ChartRoadMain.h"
#include "PipelineTestSupport.h"
#include "ChartRoadFixture.h"

#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/ControlsViews/AccessoryBarButtons.h"
#include "VornTrevani/ControlsViews/CollapsibleSplitView.h"
#include "VornTrevani/ControlsViews/DecorativeViews.h"
#include "VornTrevani/ControlsViews/ElidedLabel.h"
#include "VornTrevani/ControlsViews/Popover.h"
#include "VornTrevani/ControlsViews/RangeSliderControl.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentLayoutManager.h"
#include "VornTrevani/Exploration/ExplorationMark.h"
#include "VornTrevani/ExplorationViews/AddChartToCanvasSheet.h"
#include "VornTrevani/ExplorationViews/ExplorationChartContainerView.h"
#include "VornTrevani/ExplorationViews/ExplorationColumnDrag.h"
#include "VornTrevani/ExplorationViews/ExplorationColumnsModel.h"
#include "VornTrevani/ExplorationViews/ExplorationColumnsView.h"
#include "VornTrevani/ExplorationViews/ExplorationCompositeNotice.h"
#include "VornTrevani/ExplorationViews/ExplorationContentController.h"
#include "VornTrevani/ExplorationViews/ExplorationChartLoading.h"
#include "VornTrevani/ExplorationViews/ExplorationContentDivider.h"
#include "VornTrevani/ExplorationViews/ExplorationFilterPopover.h"
#include "VornTrevani/ExplorationViews/ExplorationFilterShelf.h"
#include "VornTrevani/ExplorationViews/ExplorationInspectorView.h"
#include "VornTrevani/ExplorationViews/ChartLinkSectionView.h"
#include "VornTrevani/ExplorationViews/ExplorationPage.h"
#include "VornTrevani/ExplorationViews/ExplorationQueryPanel.h"
#include "VornTrevani/ExplorationViews/ExplorationQueryPreviewOverlay.h"
#include "VornTrevani/ExplorationViews/ExplorationShelfDropZone.h"
#include "VornTrevani/ExplorationViews/ExplorationShelvesView.h"
#include "VornTrevani/FiltersViews/FilterPanelMainView.h"
#include "VornTrevani/FiltersViews/NumberFilterView.h"
#include "VornTrevani/FrameViewViews/DataFrameView.h"
#include "VornTrevani/Platform/ObservableUndoManager.h"
#include "VornTrevani/Shell/IncomingLinks.h"
#include "VornTrevani/Tabs/DocumentTabBarAdapter.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"

#include "VornCharts/Views/ChartView.h"

#include <VornEditor/Views/VornEditorView.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace vorn {
namespace {

using namespace vorn::test;

// Upper bound in milliseconds, two minutes, for waits that depend on a query run, a load or a
// redraw; waits on widgets alone mostly use 10000 or 20000.
constexpr int timeoutMs = 120000;

// Adds the bottom pane's opening to the shared chart fixture; page, frame, window and document,
// which the test reads throughout, are inherited from it.
class ExplorationQueryRoad : public ChartRoadFixture {
protected:
    ExplorationQueryRoad()
        : ChartRoadFixture(QStringLiteral("exploration-query-road"))
    {
    }

    // Returns once the pane stands open: it slides into place, and a click
    // on its buttons meanwhile lands where they are not yet.
    void openBottomPane()
    {
        // The button toggles, so it is clicked only while the pane is collapsed: a click on an
        // open pane would close it. The second call in the test relies on this, since the notice's
        // Show button has already opened the pane.
        if (page->bottomSplit()->isCollapsed())
            click(page->contentDivider()->toggleButton()->button());
        // Not collapsed is not enough, because it can already be true while the pane still slides.
        // A failed ASSERT here returns from this helper only, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop the test too.
        ASSERT_TRUE(processEventsUntil(
            [&] {
                return !page->bottomSplit()->isCollapsed() && !page->bottomSplit()->isSliding()
                    && page->queryPanel()->isVisible();
            },
            10000)) << "the bottom pane opens";
    }
};

// One long road: each section starts from the state the one before left (applied query, restored
// query, price filter, chart tab), so sections cannot be reordered or run alone. ASSERT guards
// what later steps dereference or depend on; EXPECT lets the road go on and report more.
TEST_F(ExplorationQueryRoad, RunApplyRemoveAQueryFilterInATornOffPopoverAndAddTheChartToTheCanvas)
{
    ASSERT_NO_FATAL_FAILURE(openCsv(QStringLiteral("sales.csv"), regionPriceCsv()));

    // --- New Chart: SUM(price) by region.
    ASSERT_NO_FATAL_FAILURE(newChart(2));
    // This reference is read to the end of the test, also while the canvas is shown in place of
    // the chart's tab, so it relies on the chart outliving the tab switches.
    DataChart& chart = page->controller()->exploration();
    ASSERT_NO_FATAL_FAILURE(drawPriceByRegion());

    // --- The bottom pane: a blank query cannot run; a query runs into a
    // preview laid over the chart.
    ASSERT_NO_FATAL_FAILURE(openBottomPane());
    ExplorationQueryPanel* panel = page->queryPanel();
    // Run needs text and Remove needs an applied query; neither exists yet. Remove is checked
    // again after Apply, after the removal and after Undo, where it follows the chart's query and
    // not the text in the editor.
    EXPECT_FALSE(panel->runButton()->isEnabled());
    EXPECT_FALSE(panel->removeButton()->isEnabled());
    // The dataset is named in the SQL by the frame's id, so the id must be read after the CSV has
    // opened. Two columns are selected, which is where the "2 columns" title and the row counts of
    // 2 in the columns model come from.
    const QString query = QStringLiteral("SELECT region, price FROM frame_reference('%1') WHERE price > 40")
                              .arg(QString::fromStdString(frame->flowDataFrame()->id().toString()));
    panel->editor()->setText(query);
    // The text is set on the editor but read back from the panel, and Run must be enabled before
    // the click: a disabled button ignores it and the preview would never come.
    ASSERT_TRUE(processEventsUntil([&] { return panel->queryText() == query && panel->runButton()->isEnabled(); }, 10000));
    shoot("1-query-typed");
    click(panel->runButton());
    ASSERT_TRUE(processEventsUntil([&] { return page->queryPreviewOverlay()->isVisible(); }, timeoutMs))
        << "the run's preview";
    // Counts the prices the WHERE clause keeps, by a formula that must match the rows
    // regionPriceCsv() writes. A price is 10 + (i * 7) % 50 + 0.5, so it passes when the remainder
    // is 30 or more: i = 4 gives 38.5 and is dropped, i = 5 gives 45.5 and counts. The first 50
    // rows take each remainder from 0 to 49 once, giving 20 matches; the last 30 rows give 12
    // more, so 32 in all.
    const int expectedRows = [] {
        int count = 0;
        for (int i = 0; i < 80; ++i)
            count += 10 + (i * 7) % 50 + 0.5 > 40 ? 1 : 0;
        return count;
    }();
    // Read without a further wait, so the label, the divider's title and the columns list must be
    // up to date by the time the overlay is visible.
    EXPECT_EQ(panel->statusLabel()->text(), QStringLiteral("%1 rows").arg(expectedRows));
    EXPECT_TRUE(page->contentDivider()->previewResults()->isVisible());
    // isVisible() stays true for a widget that is merely overlapped, so this requires the chart
    // view to be really hidden during the preview.
    EXPECT_FALSE(page->chartView()->isVisible()) << "the preview covers the chart";
    EXPECT_EQ(page->contentDivider()->previewTitleLabel()->text(),
        QStringLiteral("Query results: %1 rows, 2 columns").arg(expectedRows));
    ExplorationColumnsView* columns = page->columnsView();
    EXPECT_TRUE(columns->isShowingPendingResult()) << "the Columns list shows the preview's columns";
    EXPECT_TRUE(columns->pendingBorder()->isVisible()) << "inside the dashed border";
    EXPECT_EQ(columns->model()->rowCount(), 2);
    shoot("2-query-preview");

    // --- Apply: the chart reads the query; the pane closes.
    click(page->contentDivider()->applyButton());
    // The chart's dynamic frame id is what marks it as reading a query; it must be set, the
    // preview gone and the redraw finished before the results are checked.
    ASSERT_TRUE(processEventsUntil(
        [&] { return chart.dynamicFrameId() && !page->queryPreviewOverlay()->isVisible() && settled(); }, timeoutMs));
    // The source's columns are awaited separately, as the id alone does not show that they have
    // been loaded.
    ASSERT_TRUE(processEventsUntil([&] { return !page->controller()->loading().sourceColumns().empty() && settled(); }, timeoutMs));
    EXPECT_FALSE(page->controller()->loading().notice()) << "the chart is drawn from the query";
    EXPECT_TRUE(processEventsUntil([&] { return page->bottomSplit()->isCollapsed(); }, 10000));
    // The model holds two rows both as a preview and as the applied source, so the row count
    // cannot tell the two apart; the pending flag does.
    EXPECT_TRUE(processEventsUntil([&] { return !columns->isShowingPendingResult(); }, timeoutMs))
        << "the applied query's columns are the source's";
    EXPECT_FALSE(columns->pendingBorder()->isVisible());
    EXPECT_EQ(columns->model()->rowCount(), 2);
    ASSERT_TRUE(processEventsUntil([&] { return columns->compositeNotice()->isVisible(); }, 10000))
        << "the Composite Columns card says where the columns come from";
    shoot("3-query-applied");
    // The card's Show opens the pane with the query.
    click(columns->compositeNotice()->showButton());
    // The pane may still be sliding when this holds. The openBottomPane() below then clicks
    // nothing and just waits for the slide to end, so that the click on Remove lands on the
    // button.
    EXPECT_TRUE(processEventsUntil([&] { return !page->bottomSplit()->isCollapsed() && panel->isVisible(); }, 10000))
        << "Show opens the query pane";

    // --- Remove: the chart reads its dataset again; Ctrl+Z brings the
    // query back.
    ASSERT_NO_FATAL_FAILURE(openBottomPane());
    EXPECT_TRUE(panel->removeButton()->isEnabled());
    click(panel->removeButton());
    ASSERT_TRUE(processEventsUntil([&] { return !chart.dynamicFrameId() && settled(); }, timeoutMs));
    EXPECT_FALSE(panel->removeButton()->isEnabled());
    EXPECT_TRUE(processEventsUntil([&] { return !columns->compositeNotice()->isVisible(); }, 10000)) << "the card goes";
    shoot("4-query-removed");
    // The undo manager belongs to this chart's scope, so the action name checked here is the
    // chart's own latest step.
    ObservableUndoManager* undo = ObservableUndoManager::forScope(&chart);
    ASSERT_TRUE(undo->canUndo());
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Remove Chart Query"));
    // The shortcut needs an active window, and the focus is moved to the chart so that Ctrl+Z does
    // not go to a text field, which would undo its own typing instead.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, timeoutMs));
    page->chartContainer()->setFocus();
    press(window, Qt::Key_Z, Qt::ControlModifier);
    // Checked before the query's return, so a key press that never reached Undo is told apart from
    // an Undo that failed to restore the query.
    EXPECT_TRUE(processEventsUntil([&] { return undo->canRedo(); }, 10000)) << "the tab's Undo ran";
    ASSERT_TRUE(processEventsUntil([&] { return chart.dynamicFrameId().has_value() && settled(); }, timeoutMs))
        << "Undo puts the query back";
    EXPECT_TRUE(panel->removeButton()->isEnabled());
    EXPECT_TRUE(processEventsUntil([&] { return columns->compositeNotice()->isVisible(); }, timeoutMs))
        << "the card is back with the query";
    EXPECT_TRUE(processEventsUntil([&] { return columns->model()->rowCount() == 2 && !columns->isShowingPendingResult(); },
        timeoutMs)) << "the query's columns again";
    shoot("5-remove-undone");

    // --- The inspector's shelves: price dropped on the Filter shelf.
    auto* toggle = window->findChild<QAbstractButton*>(QStringLiteral("custom-toggle-inspector"));
    ASSERT_TRUE(toggle);
    // isVisible() alone also holds for a widget that is clipped away or has no room, so the zone
    // must have a visible region too; the width bound waits for the pane to be wide enough to use.
    const auto inspectorShown = [&] {
        // The shelves' own area is covered by their sections: a zone shows.
        const QWidget* zone = page->shelvesView()->filterShelf()->dropZone();
        return zone->isVisible() && !zone->visibleRegion().isEmpty() && page->shelvesView()->width() > 100;
    };
    // The pane may be open already, and the toggle would then close it.
    if (document->layoutManager()->inspectorPane()->isCollapsed())
        click(toggle);
    ASSERT_TRUE(processEventsUntil(inspectorShown, 10000)) << "the shelves";
    ExplorationFilterShelf* filters = page->shelvesView()->filterShelf();
    // The drag events only point to this data and do not own it, so it must live until the drop
    // has been handled.
    std::unique_ptr<QMimeData> drag(makeColumnDragData({"price"}, frame->id()));
    QWidget* zone = filters->dropZone();
    const QPoint at = zone->rect().center();
    // The events are sent straight to the zone in the order a real drag has, enter before drop.
    // sendEvent() returns after the handler has run, so acceptance can be read at once.
    QDragEnterEvent enter(at, Qt::CopyAction, drag.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(zone, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction, drag.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(zone, &drop);
    // The drop adds a pill but no rule yet, hence the "Configure…" summary; the chart is filtered
    // only once a range is applied below.
    ASSERT_TRUE(processEventsUntil([&] { return filters->pill("price") && settled(); }, timeoutMs)) << "the price pill";
    EXPECT_EQ(filters->pill("price")->summaryLabel()->text(), QStringLiteral("Configure…"));
    shoot("6-filter-pill");

    // --- Its popover, torn off by dragging its background.
    click(filters->pill("price"), QPoint(20, 15));
    // filterPopover() is null until the pill's click has opened it, so it is tested before use.
    // The panel then loads the column's values, which the next wait covers.
    ASSERT_TRUE(processEventsUntil(
        [&] { return page->filterPopover() && page->filterPopover()->popover()->isPopoverShown(); }, 10000));
    ASSERT_TRUE(processEventsUntil([&] { return page->filterPopover()->panel()
                                          && !page->filterPopover()->panel()->isWaitingForValues(); }, timeoutMs));
    shoot("7-filter-popover");
    QFrame* shown = page->filterPopover()->popover()->popoverWindow();
    // Six pixels below the top edge, in the middle: the popover's background and not one of its
    // controls, which would take the press for themselves.
    const QPoint grip(shown->width() / 2, 6);
    QTest::mousePress(shown, Qt::LeftButton, {}, grip);
    QTest::mouseMove(shown, grip + QPoint(40, 40));
    QTest::mouseRelease(shown, Qt::LeftButton, {}, grip + QPoint(40, 40));
    ASSERT_TRUE(processEventsUntil([&] { return page->filterPopover() && page->filterPopover()->detachedWindow(); }, 10000))
        << "the popover tears off";
    QWidget* torn = page->filterPopover()->detachedWindow();
    torn->move(900, 200);
    FilterPanelMainView* panelView = nullptr;
    // The panel is fetched anew on each poll and accepted only once its window is the torn-off
    // one; a pointer taken from the popover before the drag might no longer be the panel in use.
    ASSERT_TRUE(processEventsUntil([&] { return (panelView = page->filterPopover()->panel())
                                          && panelView->window() == torn && !panelView->isWaitingForValues(); }, timeoutMs));
    auto* range = dynamic_cast<NumberFilterView*>(panelView->currentFilterView());
    ASSERT_TRUE(range) << "price filters by its range";
    QLineEdit* lower = range->rangeSlider()->lowerField();
    click(lower);
    // Typing replaces the selected text; without this, 40 would be added to the bound already in
    // the field.
    lower->selectAll();
    type(lower, QStringLiteral("40"));
    press(lower, Qt::Key_Return);
    ASSERT_TRUE(processEventsUntil([&] { return chart.filterState().rules("price").size() == 1 && settled(); }, timeoutMs))
        << "Apply in the torn-off window filters the chart";
    // The pill is looked up on each poll, as the shelf may replace it when the filter changes.
    // isHidden() asks about the label itself, so a hidden parent would not satisfy the check.
    EXPECT_TRUE(processEventsUntil([&] { return filters->pill("price") && filters->pill("price")->summaryLabel()->isHidden(); },
        10000)) << "one rule: the pill shows no summary";
    // Nothing is checked by this pause; it gives the screen time to show the filtered chart before
    // the pictures are taken.
    QTest::qWait(1200);
    screenshot(window, "8-filtered-in-the-torn-off-popover");
    screenshot(torn, "8a-torn-off-filter");
    torn->close();
    // Closing the window ends the filter's editing and filterPopover() becomes null, so torn,
    // panelView, range and lower must not be used from here on.
    ASSERT_TRUE(processEventsUntil([&] { return !page->filterPopover() && settled(); }, 10000)) << "editing ends";
    EXPECT_EQ(chart.filterState().rules("price").size(), 1u) << "the applied rule stays";

    // --- Add Chart: named, placed on the canvas and shown there.
    const auto chartTab = tabBarManager(*document)->selectedTab();
    ASSERT_TRUE(page->addChartButton() && page->addChartButton()->isVisible());
    click(page->addChartButton());
    AddChartToCanvasSheet* sheet = nullptr;
    // The sheet is searched for by its object name on each poll, and the lambda leaves the pointer
    // in sheet for the steps below.
    ASSERT_TRUE(processEventsUntil([&] {
        sheet = window->findChild<AddChartToCanvasSheet*>(QStringLiteral("AddChartToCanvasSheet"));
        return sheet && sheet->isVisible();
    }, 10000));
    QLineEdit* name = sheet->nameField();
    EXPECT_EQ(name->placeholderText(), QStringLiteral("Chart name"));
    EXPECT_EQ(name->size(), QSize(260, 24));
    EXPECT_TRUE(processEventsUntil([&] { return QApplication::focusWidget() == name; }, 10000))
        << "the name field takes the keys";
    name->selectAll();
    // The spaces around the name are deliberate input: the chart's name is compared below with
    // "Prices by Region", so the sheet has to trim them.
    type(name, QStringLiteral("  Prices by Region  "));
    screenshot(sheet, "9-add-chart-sheet");
    press(name, Qt::Key_Return);
    ASSERT_TRUE(processEventsUntil([&] { return chart.canvasLink().has_value(); }, 20000)) << "the chart is on the canvas";
    // No selected tab means that the canvas is showing. The chart's tab was therefore remembered
    // before the sheet opened, to be selected again below.
    ASSERT_TRUE(processEventsUntil([&] { return !tabBarManager(*document)->selectedTab(); }, 20000)) << "the canvas shows";
    EXPECT_EQ(chart.name(), "Prices by Region");
    // Equal is allowed: the chart must not lie beneath its frame on the canvas.
    EXPECT_GE(chart.canvasLink()->zOrder, frame->zOrder());
    shoot("10-chart-on-the-canvas");

    // --- Back in the tab the header offers Show in Canvas instead.
    tabBarManager(*document)->setSelectedTab(chartTab);
    ASSERT_TRUE(processEventsUntil([&] { return page->isVisible(); }, 20000));
    // The canvas link now exists, so the header swaps its button: Add Chart is hidden and the link
    // section offers the button of its first link, index 0.
    EXPECT_FALSE(page->addChartButton()->isVisible());
    QAbstractButton* show = page->chartLinkSection()->showButton(0);
    ASSERT_TRUE(show);
    ASSERT_TRUE(processEventsUntil([&] { return show->isVisible(); }, 10000));
    shoot("11-link-section");
    click(show);
    ASSERT_TRUE(processEventsUntil([&] { return !tabBarManager(*document)->selectedTab(); }, 20000));
    shoot("12-shown-in-canvas");
}

} // namespace
} // namespace vorn

// The test has its own main because custom web schemes must be registered before the application
// object is built; the returned value becomes the exit code that tells the runner of failures.
int main(int argc, char** argv)
{
    return vorn::test::runChartRoadTests(argc, argv);
}
