// The chart's structure outline through the whole application on a virtual
// X display (run under xvfb-run with QT_QPA_PLATFORM=xcb): a CSV opens, New
// Chart draws SUM(price) by region, the sidebar's Structure scope lists the
// chart's elements and a bar clicked on the chart selects its row; the
// title is renamed in place (Return, typing, Return), the bars hidden with
// their eye, the title dragged below the bars, then deleted with the Delete
// key; Ctrl+Z brings it back; the title's menu duplicates it. The chart page
// draws each step; the screens are saved to VORN_SCREENSHOTS.

#include "ChartRoadMain.h"
#include "PipelineTestSupport.h"
#include "ChartRoadFixture.h"

#include "VornTrevani/ControlsViews/MenuAccelerators.h"
#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/ControlsViews/ScopeSegmentedControl.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentLayoutManager.h"
#include "VornTrevani/Exploration/ChartElementIds.h"
#include "VornTrevani/Exploration/ExplorationElementSelection.h"
#include "VornTrevani/Exploration/ExplorationMark.h"
#include "VornTrevani/ExplorationViews/ExplorationColumnsModel.h"
#include "VornTrevani/ExplorationViews/ExplorationColumnsView.h"
#include "VornTrevani/ExplorationViews/ExplorationContentController.h"
#include "VornTrevani/Exploration/ExplorationChartCommit.h"
#include "VornTrevani/ExplorationViews/ExplorationInspectorView.h"
#include "VornTrevani/ExplorationViews/ExplorationPage.h"
#include "VornTrevani/ExplorationViews/ExplorationSidebar.h"
#include "VornTrevani/ExplorationViews/ExplorationStructureCellDelegate.h"
#include "VornTrevani/ExplorationViews/ExplorationStructureModel.h"
#include "VornTrevani/ExplorationViews/ExplorationStructureView.h"
#include "VornTrevani/FrameViewViews/DataFrameView.h"
#include "VornTrevani/Platform/ObservableUndoManager.h"
#include "VornTrevani/Shell/IncomingLinks.h"

#include "VornCharts/Views/ChartView.h"
#include "VornCharts/Views/ChartWebEngine.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QListView>
#include <QMainWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace vorn {
namespace {

using namespace vorn::test;

constexpr int timeoutMs = 120000;

class ExplorationStructureRoad : public ChartRoadFixture {
protected:
    ExplorationStructureRoad()
        : ChartRoadFixture(QStringLiteral("exploration-structure-road"))
    {
    }

    const chart::Chart& live() const { return *page->controller()->chartCommit().liveChart(); }
    const chart::ChartItem* item(const std::string& id) const { return findItem(live(), id); }
};

TEST_F(ExplorationStructureRoad, RenameHideReorderAndDeleteInTheOutline)
{
    ASSERT_NO_FATAL_FAILURE(openCsv(QStringLiteral("sales.csv"), regionPriceCsv()));

    // --- New Chart; region and price make SUM(price) by region.
    ASSERT_NO_FATAL_FAILURE(newChart(2));
    ASSERT_NO_FATAL_FAILURE(drawPriceByRegion());
    ASSERT_TRUE(item("chart-title"));
    const auto mark = firstMarkIndex(live());
    ASSERT_TRUE(mark);
    const std::string barsId = live().items[*mark].id();

    // --- The Structure scope: the outline lists the chart; the inspector
    // has no panel for the selection yet.
    click(page->sidebar()->scopeControl()->buttons()[1]);
    ExplorationStructureView* outline = page->structureView();
    ASSERT_TRUE(processEventsUntil([&] { return outline->isVisible(); }, 10000));
    EXPECT_TRUE(page->controller()->isEditingMode());
    ExplorationStructureModel& model = outline->structureModel();
    EXPECT_EQ(model.rowCount(model.rootIndex()), int(live().items.size()));
    auto* toggle = window->findChild<QAbstractButton*>(QStringLiteral("custom-toggle-inspector"));
    ASSERT_TRUE(toggle);
    // The chart tab opens the inspector itself; a click would close it.
    if (document->layoutManager()->inspectorPane()->isCollapsed())
        click(toggle);
    ASSERT_TRUE(processEventsUntil([&] { return page->inspectorView()->isVisible(); }, 10000)) << "the inspector pane";
    EXPECT_TRUE(page->inspectorView()->emptyStateLabel()->isVisible()) << "no element panel yet";
    shoot("1-structure");

    // --- A bar clicked on the chart selects the bars' row.
    {
        EXPECT_TRUE(clickABarUntil([&] { return outline->selectedNodeId() == std::optional<std::string>(barsId); }, 20000))
            << "the chart's selection reached the outline";
        shoot("1a-bar-selected-on-the-chart");
    }

    // --- Rename the title in place.
    const QRect titleRow = outline->visualRect(model.indexOfId("chart-title"));
    click(outline->viewport(), titleRow.center());
    ASSERT_TRUE(processEventsUntil([&] { return outline->selectedNodeId() == std::optional<std::string>("chart-title"); }, 10000));
    EXPECT_EQ(page->selection().current()->id, "chart-title") << "the outline's selection is the page's";
    press(outline, Qt::Key_Return);
    QLineEdit* editor = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (editor = outline->findChild<QLineEdit*>()) && editor->isVisible(); }, 10000));
    editor->selectAll();
    type(editor, QStringLiteral("Sales by Region"));
    shoot("2-renaming");
    press(editor, Qt::Key_Return);
    ASSERT_TRUE(processEventsUntil([&] { return item("chart-title")->as<chart::TextItem>()->text == "Sales by Region"; }, 10000));
    ObservableUndoManager* undo = ObservableUndoManager::forScope(&page->controller()->exploration());
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Edit Text"));
    ASSERT_TRUE(processEventsUntil([&] { return settled(); }, timeoutMs));
    shoot("3-renamed");

    // --- Hide the bars with their eye (shown under the pointer).
    const QRect barsRow = outline->visualRect(model.indexOfId(barsId));
    const QPoint eye = ExplorationStructureCellDelegate::eyeButtonRect(barsRow).center();
    QTest::mouseMove(outline->viewport(), eye);
    QTest::qWait(200);
    click(outline->viewport(), eye);
    ASSERT_TRUE(processEventsUntil([&] { return !item(barsId)->fields().visible; }, 10000)) << "the eye hid the bars";
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Toggle Visibility"));
    ASSERT_TRUE(processEventsUntil([&] { return settled(); }, timeoutMs));
    shoot("4-bars-hidden");

    // --- Drag the title's row below the bars' row: it goes behind them.
    {
        const QModelIndex root = model.rootIndex();
        const int last = model.rowCount(root) - 1;
        const QRect lastRow = outline->visualRect(model.index(last, 0, root));
        std::unique_ptr<QMimeData> row(model.mimeData({model.indexOfId("chart-title")}));
        ASSERT_TRUE(row);
        const QPoint below(lastRow.center().x(), lastRow.bottom() - 1);
        QDragEnterEvent enter(below, Qt::MoveAction, row.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(outline->viewport(), &enter);
        QDragMoveEvent move(below, Qt::MoveAction, row.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(outline->viewport(), &move);
        EXPECT_TRUE(move.isAccepted());
        QDropEvent drop(QPointF(below), Qt::MoveAction, row.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(outline->viewport(), &drop);
    }
    ASSERT_TRUE(processEventsUntil([&] { return model.itemNodes().back().id == "chart-title"; }, 10000))
        << "the title's row is last";
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Reorder"));
    EXPECT_EQ(item("chart-title")->fields().zIndex, 0);
    EXPECT_GT(item(barsId)->fields().zIndex, 0);
    EXPECT_EQ(outline->selectedNodeId(), std::optional<std::string>("chart-title"));
    ASSERT_TRUE(processEventsUntil([&] { return settled(); }, timeoutMs));
    shoot("5-reordered");

    // --- Delete the title with the Delete key; Ctrl+Z brings it back.
    outline->setFocus();
    press(outline, Qt::Key_Delete);
    ASSERT_TRUE(processEventsUntil([&] { return !item("chart-title"); }, 10000)) << "Delete removed the title";
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Delete Element"));
    EXPECT_FALSE(model.indexOfId("chart-title").isValid());
    ASSERT_TRUE(processEventsUntil([&] { return settled(); }, timeoutMs));
    shoot("6-deleted");
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, timeoutMs));
    ASSERT_TRUE(undo->canUndo());
    press(window, Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(processEventsUntil([&] { return item("chart-title") && model.indexOfId("chart-title").isValid(); }, timeoutMs))
        << "Ctrl+Z put the title back";
    ASSERT_TRUE(processEventsUntil([&] { return settled(); }, timeoutMs));
    shoot("7-undone");

    // --- The title's row's menu: Duplicate adds a copy beside it.
    const size_t count = live().items.size();
    bool chose = false;
    QTimer::singleShot(0, [&] {
        if (QMenu* menu = openedPopup(10000)) {
            screenshot(window, "8-element-menu");
            chose = chooseWithKeys(menu, QStringLiteral("Duplicate"));
        }
    });
    click(outline->viewport(), outline->visualRect(model.indexOfId("chart-title")).center(), Qt::RightButton);
    ASSERT_TRUE(processEventsUntil([&] { return chose && live().items.size() == count + 1; }, 15000))
        << "Duplicate from the element menu";
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Duplicate"));
    EXPECT_EQ(live().items.back().id().substr(0, 5), "text-");
    ASSERT_TRUE(processEventsUntil([&] { return settled(); }, timeoutMs));
    shoot("9-duplicated");

    // --- A right-click on the chart opens the selected element's menu.
    bool sawMenu = false;
    QTimer::singleShot(0, [&] {
        if (QMenu* menu = openedPopup(10000)) {
            sawMenu = !menu->actions().isEmpty() && withoutAcceleratorLetter(menu->actions().front()->text()) == QStringLiteral("Rename");
            screenshot(window, "10-element-menu-on-the-chart");
            menu->close();
        }
    });
    click(page->chartView(), QPoint(page->chartView()->width() / 2, page->chartView()->height() / 2), Qt::RightButton);
    ASSERT_TRUE(processEventsUntil([&] { return sawMenu; }, 15000)) << "the element's menu on the chart";

    // --- Back to Columns: the shelves return to the inspector.
    click(page->sidebar()->scopeControl()->buttons()[0]);
    EXPECT_FALSE(page->controller()->isEditingMode());
    EXPECT_EQ(page->inspectorView()->overrideWidget(), static_cast<QWidget*>(page->shelvesView()));
}

} // namespace
} // namespace vorn

int main(int argc, char** argv)
{
    return vorn::test::runChartRoadTests(argc, argv);
}
