// A bar mark styled from the inspector through the whole application on a
// virtual X display (run under xvfb-run with QT_QPA_PLATFORM=xcb): a CSV
// opens, New Chart draws SUM(price) by region, the Structure scope is
// chosen and a bar clicked on the chart opens the bar's panel; its fill
// colour is typed into the hex field, its border given a width, its corners
// rounded, each one named undo step; Ctrl+Z takes the corners back. Then
// a line chart: the line's dash and curve, undone and redone. The chart page draws each step; the screens are saved to VORN_SCREENSHOTS.

#include "ChartRoadMain.h"
#include "PipelineTestSupport.h"
#include "ChartRoadFixture.h"

#include "VornTrevani/ChartInspectorViews/CornerRadiusControlView.h"
#include "VornTrevani/ChartInspectorViews/FillSectionView.h"
#include "VornTrevani/ChartInspectorViews/PropertyInputs.h"
#include "VornTrevani/ChartPanelsViews/BarMarkInspectorPanel.h"
#include "VornTrevani/ChartPanelsViews/ColorChannelSectionView.h"
#include "VornTrevani/ChartPanelsViews/CurveSectionView.h"
#include "VornTrevani/ChartPanelsViews/LineMarkInspectorPanel.h"
#include "VornTrevani/ControlsViews/ScopeSegmentedControl.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Exploration/ChartElementIds.h"
#include "VornTrevani/Exploration/ExplorationMark.h"
#include "VornTrevani/ExplorationViews/ExplorationColumnsModel.h"
#include "VornTrevani/ExplorationViews/ExplorationColumnsView.h"
#include "VornTrevani/ExplorationViews/ExplorationContentController.h"
#include "VornTrevani/ExplorationViews/ExplorationContentToolbar.h"
#include "VornTrevani/ExplorationViews/ExplorationInspectorView.h"
#include "VornTrevani/ExplorationViews/ExplorationPage.h"
#include "VornTrevani/ExplorationViews/ExplorationSidebar.h"
#include "VornTrevani/ExplorationViews/ExplorationStructureModel.h"
#include "VornTrevani/ExplorationViews/ExplorationStructureView.h"
#include "VornTrevani/FrameViewViews/DataFrameView.h"
#include "VornTrevani/Platform/ObservableUndoManager.h"
#include "VornTrevani/Shell/IncomingLinks.h"

#include "VornCharts/Views/ChartView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMainWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace vorn {
namespace {

using namespace vorn::test;

constexpr int timeoutMs = 120000;

class MarkPanelsRoad : public ChartRoadFixture {
protected:
    MarkPanelsRoad()
        : ChartRoadFixture(QStringLiteral("mark-panels-road"))
    {
    }

    const chart::Chart& live() const { return *page->controller()->chartCommit().liveChart(); }
    const chart::BarMark* bar() const
    {
        const auto* found = findItem(live(), barsId);
        return found ? found->as<chart::BarMark>() : nullptr;
    }

    void typeInto(QLineEdit* field, const QString& text)
    {
        auto* scroll = page->inspectorView()->findChild<QScrollArea*>(QStringLiteral("ExplorationInspectorPanels"));
        if (scroll)
            scroll->ensureWidgetVisible(field);
        click(field);
        field->selectAll();
        type(field, text);
        press(field, Qt::Key_Return);
    }

    std::string barsId;
};

TEST_F(MarkPanelsRoad, ABarsFillBorderAndCornersFromTheInspector)
{
    ASSERT_NO_FATAL_FAILURE(openCsv(QStringLiteral("sales.csv"), regionPriceCsv(), QSize(1500, 1000)));

    // --- New Chart; region and price make SUM(price) by region.
    ASSERT_NO_FATAL_FAILURE(newChart(2));
    ASSERT_NO_FATAL_FAILURE(drawPriceByRegion());
    const auto mark = firstMarkIndex(live());
    ASSERT_TRUE(mark);
    barsId = live().items[*mark].id();
    ASSERT_TRUE(bar()) << "the chart draws bars";

    // --- Structure scope, the inspector shown, a bar clicked: its panel.
    click(page->sidebar()->scopeControl()->buttons()[1]);
    ASSERT_TRUE(processEventsUntil([&] { return page->structureView()->isVisible(); }, 10000));
    auto* toggle = window->findChild<QAbstractButton*>(QStringLiteral("custom-toggle-inspector"));
    ASSERT_TRUE(toggle);
    click(toggle);
    ASSERT_TRUE(processEventsUntil([&] { return page->inspectorView()->isVisible(); }, 10000)) << "the inspector pane";
    {
        auto* chartArea = page->chartView();
        const QPoint point(chartArea->width() / 2 - chartArea->width() / 8, chartArea->height() * 2 / 3);
        click(chartArea, point);
    }
    panels::BarMarkInspectorPanel* panel = nullptr;
    ASSERT_TRUE(processEventsUntil(
        [&] {
            panel = qobject_cast<panels::BarMarkInspectorPanel*>(page->inspectorView()->currentPanel());
            return panel && panel->markId() == std::optional<std::string>(barsId);
        },
        20000))
        << "a bar clicked on the chart shows the bar's panel";
    EXPECT_FALSE(page->inspectorView()->emptyStateLabel()->isVisible());
    shoot("1-bar-panel");

    ObservableUndoManager* undo = ObservableUndoManager::forScope(&page->controller()->exploration());
    ASSERT_TRUE(undo);
    const size_t itemCount = live().items.size();

    // --- The fill: a colour typed into the hex field.
    auto* fill = panel->fillChannel()->constantEditor();
    ASSERT_TRUE(fill->isVisible());
    typeInto(fill->hexInput()->inputTextField(), QStringLiteral("FF3B30"));
    const auto fillHex = [&]() -> std::string {
        const auto* constant = bar() ? std::get_if<chart::ColorBinding::Constant>(&bar()->fill.binding) : nullptr;
        return constant ? constant->color.hexString() : std::string("none");
    };
    ASSERT_TRUE(processEventsUntil([&] { return QString::fromStdString(fillHex()).compare(QStringLiteral("#FF3B30"), Qt::CaseInsensitive) == 0; }, 10000))
        << "the typed colour is the bars' fill, not " << fillHex() << "; undo: " << undo->undoActionName().toStdString();
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Change Fill"));
    EXPECT_EQ(live().items.size(), itemCount);
    ASSERT_TRUE(processEventsUntil([&] { return settled(); }, timeoutMs));
    shoot("2-fill-red");

    // --- The border: a width gives the bars a grey border.
    typeInto(panel->widthInput()->inputTextField(), QStringLiteral("3"));
    ASSERT_TRUE(processEventsUntil([&] { return bar() && bar()->strokeWidth == 3 && bar()->stroke.has_value(); }, 10000));
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Change Border Width"));
    ASSERT_TRUE(processEventsUntil([&] { return settled(); }, timeoutMs));
    shoot("3-border");

    // --- The corners: the top left one typed (the bars come with their
    // top corners rounded, so the control shows each corner).
    auto* corners = panel->cornerControl();
    if (!corners->isPerCornerMode())
        click(corners->modeToggleButton());
    ASSERT_TRUE(processEventsUntil([&] { return corners->cornerInput(0)->isVisible(); }, 10000));
    const double topRight = bar()->cornerRadius.topRight;
    typeInto(corners->cornerInput(0)->inputTextField(), QStringLiteral("12"));
    ASSERT_TRUE(processEventsUntil([&] { return bar() && bar()->cornerRadius.topLeft == 12; }, 10000)) << "a rounded corner";
    EXPECT_EQ(bar()->cornerRadius.topRight, topRight) << "the other corners stay";
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Change Corners"));
    ASSERT_TRUE(processEventsUntil([&] { return settled(); }, timeoutMs));
    shoot("4-corners");

    // --- Ctrl+Z takes the corners back (from the outline: a text field
    // would take the key as its own undo); the panel shows it.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, timeoutMs));
    page->structureView()->setFocus();
    ASSERT_TRUE(undo->canUndo());
    press(window, Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(processEventsUntil([&] { return bar() && bar()->cornerRadius.topLeft == 0; }, timeoutMs))
        << "Ctrl+Z put the square corners back";
    EXPECT_EQ(bar()->strokeWidth, 3) << "the border stays";
    EXPECT_EQ(corners->cornerInput(0)->value(), 0) << "the panel reloads the bar";
    ASSERT_TRUE(processEventsUntil([&] { return settled(); }, timeoutMs));
    shoot("5-corners-undone");

    // --- A line chart: the line picked in the outline shows its panel; a
    // dash typed, a curve chosen from the keyboard, undone and redone.
    bool chose = false;
    QTimer::singleShot(0, [&] {
        if (QMenu* types = openedPopup(10000))
            chose = chooseWithKeys(types, QStringLiteral("Line Chart"));
    });
    click(static_cast<QWidget*>(page->toolbar()->chartTypeButton()));
    ASSERT_TRUE(processEventsUntil([&] { return chose; }, 15000)) << "Line Chart chosen from the chart type menu";
    std::string lineId;
    ASSERT_TRUE(processEventsUntil(
        [&] {
            const auto lineMark = firstMarkIndex(live());
            if (!lineMark || live().items[*lineMark].kind() != chart::ChartItemKind::line || !settled())
                return false;
            lineId = live().items[*lineMark].id();
            return true;
        },
        timeoutMs));
    ExplorationStructureView* outline = page->structureView();
    ASSERT_TRUE(processEventsUntil([&] { return outline->structureModel().indexOfId(lineId).isValid(); }, 10000));
    click(outline->viewport(), outline->visualRect(outline->structureModel().indexOfId(lineId)).center());
    panels::LineMarkInspectorPanel* linePanel = nullptr;
    ASSERT_TRUE(processEventsUntil(
        [&] {
            linePanel = qobject_cast<panels::LineMarkInspectorPanel*>(page->inspectorView()->currentPanel());
            return linePanel && linePanel->markId() == std::optional<std::string>(lineId);
        },
        20000))
        << "the line picked in the outline shows the line's panel";
    const auto line = [&]() -> const chart::LineMark* {
        const auto* found = findItem(live(), lineId);
        return found ? found->as<chart::LineMark>() : nullptr;
    };
    typeInto(linePanel->dashInput()->inputTextField(), QStringLiteral("4"));
    ASSERT_TRUE(processEventsUntil([&] { return line() && line()->dashArray == std::vector<double> {4, 0}; }, 10000));
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Change Dash"));
    QComboBox* curve = linePanel->curveSection()->popUp();
    if (auto* scroll = page->inspectorView()->findChild<QScrollArea*>(QStringLiteral("ExplorationInspectorPanels")))
        scroll->ensureWidgetVisible(curve);
    QTest::qWait(200);
    // The arrow key on the closed pop-up chooses the next curve, as a user's pick.
    curve->setFocus();
    press(curve, Qt::Key_Down);
    ASSERT_TRUE(processEventsUntil([&] { return line() && line()->curve == chart::CurveType::monotone; }, 15000))
        << "Monotone chosen in the Interpolation pop-up";
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Change Curve"));
    ASSERT_TRUE(processEventsUntil([&] { return settled(); }, timeoutMs));
    shoot("6-line-dashed-monotone");
    outline->setFocus();
    press(window, Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(processEventsUntil([&] { return line() && line()->curve == chart::CurveType::linear; }, timeoutMs));
    EXPECT_EQ(curve->currentText(), QStringLiteral("Linear")) << "the panel follows the undo";
    press(window, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(processEventsUntil([&] { return line() && line()->curve == chart::CurveType::monotone; }, timeoutMs))
        << "redone";
    ASSERT_TRUE(processEventsUntil([&] { return settled(); }, timeoutMs));
    shoot("7-line-redone");
}

} // namespace
} // namespace vorn

int main(int argc, char** argv)
{
    return vorn::test::runChartRoadTests(argc, argv);
}
