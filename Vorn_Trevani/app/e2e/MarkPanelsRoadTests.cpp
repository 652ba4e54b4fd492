// A bar mark styled from the inspector through the whole application on a
// virtual X display (run under xvfb-run with QT_QPA_PLATFORM=xcb): a CSV
// opens, New Chart draws SUM(price) by region, the Structure scope is
// chosen and a bar clicked on the chart opens the bar's panel; its fill
// colour is typed into the hex field, its border given a width, its corners
// rounded, each one named undo step; Ctrl+Z takes the corners back. Then
// a line chart: the line's dash and curve, undone and redone. A second
// road gives the bars a gradient and data labels (price attached as Label
// from its row's menu in the Columns list), picks the labels in the
// outline, and formats them as currency with a prefix, rotates them,
// undoes and redoes the rotation and removes them. A third draws a scatter
// plot, colours its points by a category (a palette chosen; both undone),
// then by a number (the ramp's bounds typed, undone and redone), and sizes
// them by another column. The
// chart page draws each step; the screens are saved to VORN_SCREENSHOTS.

#include "ChartRoadMain.h"
#include "PipelineTestSupport.h"
#include "ChartRoadFixture.h"

#include "VornTrevani/ChartInspectorViews/CornerRadiusControlView.h"
#include "VornTrevani/ChartInspectorViews/FillSectionView.h"
#include "VornTrevani/ChartInspectorViews/PropertyInputs.h"
#include "VornTrevani/ChartPanelsViews/BarMarkInspectorPanel.h"
#include "VornTrevani/ChartPanelsViews/ColorChannelSectionView.h"
#include "VornTrevani/ChartPanelsViews/CurveSectionView.h"
#include "VornTrevani/ChartPanelsViews/DataBackedFillSectionView.h"
#include "VornTrevani/ChartPanelsViews/DataBackedRangeSectionView.h"
#include "VornTrevani/ChartPanelsViews/FormatSectionView.h"
#include "VornTrevani/ChartPanelsViews/LineMarkInspectorPanel.h"
#include "VornTrevani/ChartPanelsViews/MarkLabelsInspectorPanel.h"
#include "VornTrevani/ChartPanelsViews/PointMarkInspectorPanel.h"
#include "VornTrevani/ChartInspectorViews/AnchoredPopup.h"
#include "VornTrevani/ChartInspectorViews/CategoryColorListView.h"
#include "VornTrevani/ChartInspectorViews/SegmentedControl.h"
#include "VornTrevani/ControlsViews/ScopeSegmentedControl.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentLayoutManager.h"
#include "VornTrevani/Exploration/ChartElementIds.h"
#include "VornTrevani/Exploration/ExplorationMark.h"
#include "VornTrevani/ExplorationViews/ExplorationColumnsModel.h"
#include "VornTrevani/ExplorationViews/ExplorationColumnsView.h"
#include "VornTrevani/ExplorationViews/ExplorationContentController.h"
#include "VornTrevani/Exploration/ExplorationChartCommit.h"
#include "VornTrevani/Charts/DataChart.h"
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
#include <QToolButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>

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

    void scrollTo(QWidget* shown)
    {
        revealInInspector(shown);
        QTest::qWait(100);
    }

    void typeInto(QLineEdit* field, const QString& text)
    {
        scrollTo(field);
        click(field);
        field->selectAll();
        type(field, text);
        press(field, Qt::Key_Return);
    }

    // The Structure scope chosen and the inspector pane shown.
    void showInspector()
    {
        click(page->sidebar()->scopeControl()->buttons()[1]);
        ASSERT_TRUE(processEventsUntil([&] { return page->structureView()->isVisible(); }, 10000));
        auto* toggle = window->findChild<QAbstractButton*>(QStringLiteral("custom-toggle-inspector"));
        ASSERT_TRUE(toggle);
        // The chart tab opens the inspector itself; a click would close it.
        if (document->layoutManager()->inspectorPane()->isCollapsed())
            click(toggle);
        ASSERT_TRUE(processEventsUntil([&] { return page->inspectorView()->isVisible(); }, 10000)) << "the inspector pane";
    }

    // The element's row clicked in the outline; a part's row is reached by
    // expanding its item's row with the Right key, as from the keyboard.
    void pickInOutline(const std::string& id)
    {
        ExplorationStructureView* outline = page->structureView();
        ASSERT_TRUE(processEventsUntil([&] { return outline->structureModel().indexOfId(id).isValid(); }, 20000))
            << "the outline lists " << id;
        const QModelIndex index = outline->structureModel().indexOfId(id);
        if (const QModelIndex owner = index.parent(); owner.isValid() && !outline->isExpanded(owner)) {
            click(outline->viewport(), outline->visualRect(owner).center());
            press(outline, Qt::Key_Right);
            ASSERT_TRUE(processEventsUntil([&] { return outline->isExpanded(outline->structureModel().indexOfId(id).parent()); }, 10000))
                << "the item's row expands";
        }
        const QModelIndex shown = outline->structureModel().indexOfId(id);
        outline->scrollTo(shown);
        click(outline->viewport(), outline->visualRect(shown).center());
    }

    template <class Panel>
    Panel* panelFor(const std::string& markId)
    {
        Panel* panel = nullptr;
        const bool shown = processEventsUntil(
            [&] {
                panel = qobject_cast<Panel*>(page->inspectorView()->currentPanel());
                return panel && panel->markId() == std::optional<std::string>(markId);
            },
            20000);
        return shown ? panel : nullptr;
    }

    // The column's row menu in the Columns list: Attach to Attribute ›
    // `channel`. The list shows in the Columns scope only: it is chosen for
    // the menu, and the Structure scope again after it.
    void attach(const QString& column, const QString& channel)
    {
        click(page->sidebar()->scopeControl()->buttons()[0]);
        ASSERT_TRUE(processEventsUntil([&] { return page->columnsView()->listView()->isVisible(); }, 10000))
            << "the Columns list";
        ASSERT_NO_FATAL_FAILURE(attachFromList(column, channel));
        click(page->sidebar()->scopeControl()->buttons()[1]);
        ASSERT_TRUE(processEventsUntil([&] { return page->structureView()->isVisible(); }, 10000));
    }

    void attachFromList(const QString& column, const QString& channel)
    {
        QListView* list = page->columnsView()->listView();
        const auto* model = page->columnsView()->model();
        QModelIndex row;
        for (int index = 0; index < model->rowCount(); ++index)
            if (model->index(index, 0).data().toString() == column)
                row = model->index(index, 0);
        ASSERT_TRUE(row.isValid()) << "no column " << column.toStdString();
        list->scrollTo(row);
        click(list->viewport(), list->visualRect(row).center(), Qt::RightButton);
        QMenu* rowMenu = openedPopup(10000);
        ASSERT_TRUE(rowMenu) << "the row's menu";
        ASSERT_TRUE(chooseWithKeys(rowMenu, QStringLiteral("Attach to Attribute")));
        QMenu* channels = openedPopup(10000, rowMenu);
        ASSERT_TRUE(channels);
        ASSERT_TRUE(chooseWithKeys(channels, channel)) << "no channel " << channel.toStdString();
    }

    // Ctrl+Z or Ctrl+Shift+Z from the outline (a text field would take the
    // key as its own undo).
    void undoOrRedo(bool redo)
    {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window, timeoutMs));
        page->structureView()->setFocus();
        press(window, Qt::Key_Z, redo ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier);
    }

    template <class Mark>
    const Mark* markOf(const std::string& id) const
    {
        const auto* found = findItem(live(), id);
        return found ? found->as<Mark>() : nullptr;
    }

    // The chart type menu: `title` chosen; returns the new first mark's id
    // once it is of `kind` and drawn.
    std::string chooseChartType(const QString& title, chart::ChartItemKind kind)
    {
        bool chose = false;
        QTimer::singleShot(0, [&] {
            if (QMenu* types = openedPopup(10000))
                chose = chooseWithKeys(types, title);
        });
        click(static_cast<QWidget*>(page->toolbar()->chartTypeButton()));
        if (!processEventsUntil([&] { return chose; }, 15000)) {
            ADD_FAILURE() << title.toStdString() << " chosen from the chart type menu";
            return {};
        }
        std::string id;
        if (!processEventsUntil(
                [&] {
                    const auto mark = firstMarkIndex(live());
                    if (!mark || live().items[*mark].kind() != kind || !settled())
                        return false;
                    id = live().items[*mark].id();
                    return true;
                },
                timeoutMs))
            ADD_FAILURE() << "the chart was not redrawn as " << title.toStdString();
        return id;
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
    // The chart tab opens the inspector itself; a click would close it.
    if (document->layoutManager()->inspectorPane()->isCollapsed())
        click(toggle);
    ASSERT_TRUE(processEventsUntil([&] { return page->inspectorView()->isVisible(); }, 10000)) << "the inspector pane";
    panels::BarMarkInspectorPanel* panel = nullptr;
    ASSERT_TRUE(clickABarUntil(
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
    revealInInspector(curve);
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

// The format a label shows its column in; none when the labels show a constant.
const chart::TickFormat* labelFormat(const std::optional<chart::MarkLabel>& label)
{
    const auto* field = label ? std::get_if<chart::TextBinding::Field>(&label->text.binding) : nullptr;
    return field ? &field->format : nullptr;
}

TEST_F(MarkPanelsRoad, ABarsGradientAndItsDataLabels)
{
    ASSERT_NO_FATAL_FAILURE(openCsv(QStringLiteral("sales.csv"), regionPriceCsv(), QSize(1500, 1000)));
    ASSERT_NO_FATAL_FAILURE(newChart(2));
    ASSERT_NO_FATAL_FAILURE(drawPriceByRegion());
    const auto mark = firstMarkIndex(live());
    ASSERT_TRUE(mark);
    barsId = live().items[*mark].id();
    ASSERT_TRUE(bar());
    ASSERT_NO_FATAL_FAILURE(showInspector());
    ObservableUndoManager* undo = ObservableUndoManager::forScope(&page->controller()->exploration());
    ASSERT_TRUE(undo);

    // --- The bars picked in the outline; Gradient in the fill's switch.
    ASSERT_NO_FATAL_FAILURE(pickInOutline(barsId));
    auto* panel = panelFor<panels::BarMarkInspectorPanel>(barsId);
    ASSERT_TRUE(panel) << "the bars' panel";
    auto* fill = panel->fillChannel()->constantEditor();
    scrollTo(fill->fillTypeSegment());
    // The pick draws the chart and its selection again; the panel is clicked
    // once that has settled, as the other steps are.
    ASSERT_TRUE(processEventsUntil([&] { return settled(); }, timeoutMs));
    click(fill->fillTypeSegment()->segment(1));
    ASSERT_TRUE(processEventsUntil(
        [&] { return bar() && std::holds_alternative<chart::ColorBinding::Gradient>(bar()->fill.binding); }, 10000))
        << "the bars' fill is a gradient";
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Change Fill"));
    EXPECT_TRUE(fill->gradientRow()->isVisible()) << "the gradient's well, dial and flips";
    ASSERT_TRUE(processEventsUntil([&] { return settled(); }, timeoutMs));
    shoot("8-bar-gradient");

    // --- price attached as Label from its row's menu: the bars carry
    // labels, and the outline lists them under the bars.
    ASSERT_NO_FATAL_FAILURE(attach(QStringLiteral("price"), QStringLiteral("Label")));
    ASSERT_TRUE(processEventsUntil([&] { return bar() && labelFormat(bar()->label) && settled(); }, timeoutMs))
        << "the bars are labelled by a column";
    EXPECT_TRUE(std::holds_alternative<chart::ColorBinding::Gradient>(bar()->fill.binding)) << "the gradient stays";
    ASSERT_NO_FATAL_FAILURE(pickInOutline(barsId + "::labels"));
    auto* labels = panelFor<panels::MarkLabelsInspectorPanel>(barsId);
    ASSERT_TRUE(labels) << "the labels' panel";
    ASSERT_TRUE(processEventsUntil([&] { return labels->formatBlock()->isVisible(); }, 10000))
        << "labels showing a column have a Format row";
    shoot("9-labels-panel");

    // --- The Format well opens the format editor; Currency chosen from
    // its open pop-up with a click.
    scrollTo(labels->formatInput()->well());
    click(labels->formatInput()->well());
    ASSERT_TRUE(processEventsUntil(
        [&] { return labels->formatInput()->popover() && labels->formatInput()->popover()->isVisible(); }, 10000))
        << "the format editor";
    panels::FormatSectionView* format = labels->formatInput()->openSection();
    ASSERT_TRUE(format && format->kindPopUp());
    QComboBox* kinds = format->kindPopUp();
    click(kinds);
    ASSERT_TRUE(processEventsUntil([&] { return kinds->view()->isVisible(); }, 10000)) << "the kind pop-up's list";
    const int currencyRow = kinds->findText(QStringLiteral("Currency"));
    ASSERT_GE(currencyRow, 0);
    QTest::qWait(300);
    click(kinds->view()->viewport(), kinds->view()->visualRect(kinds->model()->index(currencyRow, 0)).center());
    ASSERT_TRUE(processEventsUntil(
        [&] {
            const auto* shown = bar() ? labelFormat(bar()->label) : nullptr;
            return shown && std::holds_alternative<chart::TickFormat::Currency>(shown->value);
        },
        10000))
        << "the labels show currency";
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Change Format"));
    ASSERT_TRUE(processEventsUntil([&] { return settled(); }, timeoutMs));
    shoot("10-labels-currency", labels->formatInput()->popover());

    // --- A prefix typed before the value pill; Return ends the edit.
    panels::TemplateField* field = format->templateField();
    click(field);
    press(field, Qt::Key_Home);
    type(field, QStringLiteral("about "));
    press(field, Qt::Key_Return);
    ASSERT_TRUE(processEventsUntil(
        [&] {
            const auto* shown = bar() ? labelFormat(bar()->label) : nullptr;
            const auto* wrapped = shown ? shown->templateFormat() : nullptr;
            return wrapped && wrapped->prefix == "about "
                && std::holds_alternative<chart::TickFormat::Currency>(wrapped->inner->value);
        },
        10000))
        << "a prefix before the currency";
    EXPECT_TRUE(format->previewLabel()->text().startsWith(QStringLiteral("about $"))) << format->previewLabel()->text().toStdString();
    ASSERT_TRUE(processEventsUntil([&] { return settled(); }, timeoutMs));
    shoot("11-labels-prefix", labels->formatInput()->popover());
    press(field, Qt::Key_Escape);
    if (labels->formatInput()->popover()->isVisible())
        labels->formatInput()->popover()->hide();

    // --- Rotation -90 is stored as 270; undone and redone from the keyboard.
    typeInto(labels->rotationInput()->inputTextField(), QStringLiteral("-90"));
    ASSERT_TRUE(processEventsUntil([&] { return bar() && bar()->label && bar()->label->rotation == 270; }, 10000));
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Rotate Labels"));
    ASSERT_TRUE(processEventsUntil([&] { return settled(); }, timeoutMs));
    shoot("12-labels-rotated");
    ASSERT_NO_FATAL_FAILURE(undoOrRedo(false));
    ASSERT_TRUE(processEventsUntil([&] { return bar() && bar()->label && bar()->label->rotation == 0; }, timeoutMs))
        << "Ctrl+Z takes the rotation back";
    EXPECT_EQ(labels->rotationInput()->value(), 0) << "the panel follows the undo";
    ASSERT_TRUE(labelFormat(bar()->label) && labelFormat(bar()->label)->templateFormat()) << "the prefix stays";
    ASSERT_NO_FATAL_FAILURE(undoOrRedo(true));
    ASSERT_TRUE(processEventsUntil([&] { return bar() && bar()->label && bar()->label->rotation == 270; }, timeoutMs))
        << "redone";
    ASSERT_TRUE(processEventsUntil([&] { return settled(); }, timeoutMs));

    // --- Remove Labels: one step; undo brings them back.
    scrollTo(labels->removeButton());
    click(labels->removeButton());
    ASSERT_TRUE(processEventsUntil([&] { return bar() && !bar()->label.has_value(); }, 10000)) << "the labels are removed";
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Remove Data Labels"));
    EXPECT_TRUE(std::holds_alternative<chart::ColorBinding::Gradient>(bar()->fill.binding));
    ASSERT_TRUE(processEventsUntil([&] { return settled(); }, timeoutMs));
    shoot("13-labels-removed");
    ASSERT_NO_FATAL_FAILURE(undoOrRedo(false));
    ASSERT_TRUE(processEventsUntil([&] { return bar() && bar()->label.has_value() && bar()->label->rotation == 270; }, timeoutMs))
        << "Ctrl+Z brings the labels back as they were";
    ASSERT_TRUE(processEventsUntil([&] { return settled(); }, timeoutMs));
    shoot("14-labels-back");
}

// Eighty rows: four regions, a price and a quantity.
QByteArray regionPriceQuantityCsv()
{
    QByteArray text = "region,price,qty\n";
    const char* regions[] = {"north", "south", "east", "west"};
    for (int i = 0; i < 80; ++i)
        text += QByteArray(regions[i % 4]) + "," + QByteArray::number(10 + (i * 7) % 50) + ".5," + QByteArray::number(1 + (i * 13) % 29)
            + "\n";
    return text;
}

TEST_F(MarkPanelsRoad, AScatterColouredByAColumnAndSizedByAnother)
{
    ASSERT_NO_FATAL_FAILURE(openCsv(QStringLiteral("sales.csv"), regionPriceQuantityCsv(), QSize(1500, 1000)));
    ASSERT_NO_FATAL_FAILURE(newChart(3));
    ASSERT_NO_FATAL_FAILURE(drawPriceByRegion());
    const std::string pointsId = chooseChartType(QStringLiteral("Scatter Plot"), chart::ChartItemKind::point);
    ASSERT_FALSE(pointsId.empty());
    const auto points = [&] { return markOf<chart::PointMark>(pointsId); };
    const auto fillField = [&]() -> const chart::ColorBinding::Field* {
        return points() ? std::get_if<chart::ColorBinding::Field>(&points()->fill.binding) : nullptr;
    };
    ASSERT_NO_FATAL_FAILURE(showInspector());
    ObservableUndoManager* undo = ObservableUndoManager::forScope(&page->controller()->exploration());
    ASSERT_TRUE(undo);

    // --- region attached as Color: one colour per category, and a palette
    // chosen from the list's pull-down recolours them all.
    ASSERT_NO_FATAL_FAILURE(attach(QStringLiteral("region"), QStringLiteral("Color")));
    ASSERT_TRUE(processEventsUntil(
        [&] { return fillField() && fillField()->scale.kind == chart::ColorScaleKind::ordinal && settled(); }, timeoutMs))
        << "the points are coloured by region";
    ASSERT_NO_FATAL_FAILURE(pickInOutline(pointsId));
    auto* panel = panelFor<panels::PointMarkInspectorPanel>(pointsId);
    ASSERT_TRUE(panel) << "the points' panel";
    panels::DataBackedFillSectionView* bound = panel->fillChannel()->dataBackedEditor();
    ASSERT_TRUE(processEventsUntil([&] { return bound->isVisible() && bound->categoryList(); }, 10000))
        << "the category list";
    // The attached scale carries its colours but no domain (the page
    // resolves the categories), so the rows are the scale's colours.
    EXPECT_GE(bound->categoryList()->entryCount(), 4);
    shoot("15-scatter-by-region");
    const std::vector<chart::Color> before = fillField()->scale.range;
    QPushButton* palettes = bound->categoryList()->paletteSelector();
    scrollTo(palettes);
    // The pull-down's menu runs its own loop: it is walked from inside it.
    QString second;
    bool chosePalette = false;
    QTimer::singleShot(0, [&] {
        QMenu* paletteMenu = openedPopup(10000);
        if (!paletteMenu || paletteMenu->actions().size() < 2)
            return;
        second = paletteMenu->actions()[1]->text();
        chosePalette = chooseWithKeys(paletteMenu, second);
    });
    click(palettes);
    ASSERT_TRUE(processEventsUntil([&] { return chosePalette; }, 15000)) << "a palette chosen from the pull-down";
    ASSERT_TRUE(processEventsUntil([&] { return fillField() && fillField()->scale.range != before; }, 10000))
        << "the palette " << second.toStdString() << " recolours the categories";
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Change Palette"));
    ASSERT_TRUE(processEventsUntil([&] { return settled(); }, timeoutMs));
    shoot("16-scatter-palette");

    // --- Undo takes the palette back, then the colouring (a column on an
    // occupied Color is not taken in its place).
    ASSERT_NO_FATAL_FAILURE(undoOrRedo(false));
    ASSERT_TRUE(processEventsUntil([&] { return fillField() && fillField()->scale.range == before; }, timeoutMs))
        << "Ctrl+Z puts the colours before the palette back";
    ASSERT_TRUE(processEventsUntil([&] { return settled(); }, timeoutMs));
    ASSERT_NO_FATAL_FAILURE(undoOrRedo(false));
    ASSERT_TRUE(processEventsUntil([&] { return points() && !fillField() && settled(); }, timeoutMs))
        << "Ctrl+Z again takes the colouring off";

    // --- price attached as Color: a ramp; its Minimum and Maximum typed.
    ASSERT_NO_FATAL_FAILURE(attach(QStringLiteral("price"), QStringLiteral("Color")));
    ASSERT_TRUE(processEventsUntil(
        [&] { return fillField() && fillField()->scale.kind != chart::ColorScaleKind::ordinal && settled(); }, 30000))
        << "the points are coloured by price, not " << (fillField() ? fillField()->name : std::string("a constant")) << " ("
        << (fillField() ? int(fillField()->scale.kind) : -1) << ")";
    ASSERT_TRUE(processEventsUntil([&] { return bound->isVisible() && bound->rampBlock()->isVisible(); }, 10000))
        << "the ramp with its bounds";
    const auto domainEnd = [&]() -> std::optional<double> {
        const auto* field = fillField();
        if (!field || !field->scale.domain || field->scale.domain->size() < 2 || !field->scale.domain->back().numberValue())
            return std::nullopt;
        return *field->scale.domain->back().numberValue();
    };
    const auto domainStart = [&]() -> std::optional<double> {
        const auto* field = fillField();
        if (!field || !field->scale.domain || field->scale.domain->empty() || !field->scale.domain->front().numberValue())
            return std::nullopt;
        return *field->scale.domain->front().numberValue();
    };
    // Without the column's extent the ramp reads 0…1, so Maximum comes
    // first (a Minimum above the Maximum would be met by it).
    const std::optional<double> maximumBefore = domainEnd();
    typeInto(bound->maximumInput()->inputTextField(), QStringLiteral("250"));
    ASSERT_TRUE(processEventsUntil([&] { return domainEnd() == 250.0; }, 10000)) << "the ramp ends at 250";
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Change Color Range"));
    ASSERT_TRUE(processEventsUntil([&] { return settled(); }, timeoutMs));
    // Typing 250 is one step: one undo goes back past all three keystrokes.
    ASSERT_NO_FATAL_FAILURE(undoOrRedo(false));
    ASSERT_TRUE(processEventsUntil([&] { return domainEnd() != 250.0; }, timeoutMs));
    EXPECT_EQ(domainEnd(), maximumBefore) << "not 25 or 2";
    ASSERT_NO_FATAL_FAILURE(undoOrRedo(true));
    ASSERT_TRUE(processEventsUntil([&] { return domainEnd() == 250.0; }, timeoutMs)) << "redone";
    EXPECT_EQ(bound->maximumInput()->value(), 250) << "the panel follows the redo";
    ASSERT_TRUE(processEventsUntil([&] { return settled(); }, timeoutMs));
    typeInto(bound->minimumInput()->inputTextField(), QStringLiteral("5"));
    ASSERT_TRUE(processEventsUntil([&] { return domainStart() == 5.0 && domainEnd() == 250.0; }, 10000))
        << "the ramp runs from 5 to 250";
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Change Color Range"));
    ASSERT_TRUE(processEventsUntil([&] { return settled(); }, timeoutMs));
    shoot("17-scatter-ramp");

    // --- price attached as Size too: the size range; its Maximum typed.
    // (qty, a whole-number column, is refused for Color and Size here.)
    ASSERT_NO_FATAL_FAILURE(attach(QStringLiteral("price"), QStringLiteral("Size")));
    const auto sizeField = [&]() -> const chart::NumberBinding::Field* {
        return points() ? std::get_if<chart::NumberBinding::Field>(&points()->markerSize.binding) : nullptr;
    };
    ASSERT_TRUE(processEventsUntil([&] { return sizeField() && settled(); }, 30000)) << "the points are sized by price";
    ASSERT_TRUE(processEventsUntil([&] { return panel->dataBackedSizeSection()->isVisible(); }, 10000))
        << "the size range in place of the Size field";
    EXPECT_FALSE(panel->sizeInput()->isVisible());
    typeInto(panel->dataBackedSizeSection()->maximumInput()->inputTextField(), QStringLiteral("400"));
    ASSERT_TRUE(processEventsUntil([&] { return sizeField() && sizeField()->maximum == 400; }, 10000));
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Change Size Range"));
    ASSERT_TRUE(processEventsUntil([&] { return settled(); }, timeoutMs));
    shoot("18-scatter-sized");

    // --- Undo takes the size range back, redo restores it.
    ASSERT_NO_FATAL_FAILURE(undoOrRedo(false));
    ASSERT_TRUE(processEventsUntil([&] { return sizeField() && sizeField()->maximum != 400; }, timeoutMs)) << "undone";
    EXPECT_EQ(panel->dataBackedSizeSection()->maximumInput()->value(), sizeField()->maximum) << "the panel follows the undo";
    ASSERT_NO_FATAL_FAILURE(undoOrRedo(true));
    ASSERT_TRUE(processEventsUntil([&] { return sizeField() && sizeField()->maximum == 400; }, timeoutMs)) << "redone";
    ASSERT_TRUE(processEventsUntil([&] { return settled(); }, timeoutMs));
    shoot("19-scatter-redone");
}

} // namespace
} // namespace vorn

int main(int argc, char** argv)
{
    return vorn::test::runChartRoadTests(argc, argv);
}
