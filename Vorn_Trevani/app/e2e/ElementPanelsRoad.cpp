// A chart's legend, one of its parts, a grid and a rectangle styled from the
// inspector through the whole application on a virtual X display (run under
// xvfb-run with QT_QPA_PLATFORM=xcb): a CSV opens, New Chart draws
// SUM(price) by region, the chart gets a legend and a rectangle (as a
// document holding them loads), and in the Structure scope each is picked in
// the outline: the legend's background, padding and anchor; its title typed
// as `<img src=x onerror=alert(1)>`, which shows as text, and Tab moving on
// to the next row; the value axis's grid dashed; the rectangle's border and
// corners; undo and redo. Each edit is one named undo step; the screens are
// saved to VORN_SCREENSHOTS.

#include "ChartRoadMain.h"
#include "PipelineTestSupport.h"
#include "ChartRoadFixture.h"

#include "VornTrevani/Assets/DocumentAssetStore.h"
#include "VornTrevani/Document/DocumentLayoutManager.h"
#include "VornTrevani/ChartInspectorViews/AnchorGridControl.h"
#include "VornTrevani/ChartInspectorViews/ColorInputView.h"
#include "VornTrevani/ChartInspectorViews/ColorWellButton.h"
#include "VornTrevani/ChartInspectorViews/CornerRadiusControlView.h"
#include "VornTrevani/ChartInspectorViews/PropertyInputs.h"
#include "VornTrevani/ChartInspectorViews/SegmentedControl.h"
#include "VornTrevani/ChartInspectorViews/ThemePreviewPopUp.h"
#include "VornTrevani/ChartPanelsViews/AnnotationComponentInspectorPanel.h"
#include "VornTrevani/ChartPanelsViews/AnnotationItemInspectorPanel.h"
#include "VornTrevani/ChartPanelsViews/AnnotationLabelInspectorPanel.h"
#include "VornTrevani/ChartPanelsViews/AxisItemInspectorPanel.h"
#include "VornTrevani/ChartPanelsViews/AxisPartInspectorPanel.h"
#include "VornTrevani/ChartPanelsViews/BackgroundInspectorPanel.h"
#include "VornTrevani/ChartPanelsViews/GridInspectorPanel.h"
#include "VornTrevani/ChartPanelsViews/ImageItemInspectorPanel.h"
#include "VornTrevani/ChartPanelsViews/LegendItemInspectorPanel.h"
#include "VornTrevani/ChartPanelsViews/LegendPartInspectorPanel.h"
#include "VornTrevani/ChartPanelsViews/RectItemInspectorPanel.h"
#include "VornTrevani/ChartPanelsViews/TextItemInspectorPanel.h"
#include "VornTrevani/ControlsViews/ScopeSegmentedControl.h"
#include "VornTrevani/Exploration/ChartElementIds.h"
#include "VornTrevani/Exploration/ChartGeometryEdits.h"
#include "VornTrevani/Exploration/PlotMargins.h"
#include "VornTrevani/ExplorationViews/ExplorationContentController.h"
#include "VornTrevani/ExplorationViews/ExplorationItemEdits.h"
#include "VornTrevani/Exploration/ExplorationChartCommit.h"
#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/ExplorationViews/ExplorationInspectorView.h"
#include "VornTrevani/ExplorationViews/ExplorationPage.h"
#include "VornTrevani/ExplorationViews/ExplorationSidebar.h"
#include "VornTrevani/ExplorationViews/ExplorationStructureModel.h"
#include "VornTrevani/ExplorationViews/ExplorationStructureView.h"
#include "VornTrevani/Platform/AlertPresenter.h"
#include "VornTrevani/Platform/ObservableUndoManager.h"

#include <ChartSpec/Themes/ChartThemes.h>
#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace vorn {
namespace {

using namespace vorn::test;

// Two minutes in milliseconds, for the waits that hang on the chart being drawn: settling, window
// activation, undo and redo. Waits on a panel, a field or a stored value use shorter limits of 10
// or 20 seconds written at the call, so a missing panel fails much sooner than a slow drawing.
constexpr int timeoutMs = 120000;
// One string serves the legend title, annotation label, axis title and text item. The tests
// compare it character for character with the stored value, and for the typed ones with the field
// too, so escaping, stripping or parsing it anywhere on that way fails them.
const QString markup = QStringLiteral("<img src=x onerror=alert(1)>");

// Adds to the shared chart fixture the steps these tests repeat: pick an element in the outline,
// wait for its panel, type into a field, then read the result back from the live chart. The edits
// are asynchronous, so a test polls the chart after each one instead of reading it once. An undo
// step's name is checked after the poll has seen the new value.
class ElementPanelsRoad : public ChartRoadFixture {
protected:
    // The string names this road to the base fixture. The tests here share it, so their
    // screenshots carry different prefixes ("annotation-", "axis-") or, in the first and the last
    // test, numbers that run on from 7 to 8.
    ElementPanelsRoad()
        : ChartRoadFixture(QStringLiteral("element-panels-road"))
    {
    }

    // Dereferences the live chart without a check, so it may be called only once a chart has been
    // drawn, which is why the tests call it after drawPriceByRegion(). It hands out a const
    // reference: to change the chart, a test copies it, edits the copy and commits that.
    const chart::Chart& live() const { return *page->controller()->chartCommit().liveChart(); }
    template <class Item>
    const Item* item(const std::string& id) const
    {
        // Gives null both when no item has this id and when the item is of another kind than Item.
        // The search runs anew at each call, so a lambda polling through it sees the chart as it
        // is then; keep the call inside the lambda and do not hold the pointer across an edit.
        const auto* found = findItem(live(), id);
        return found ? found->as<Item>() : nullptr;
    }

    // Replaces a field's content through real mouse and key events and ends with the key that
    // commits it. Return is the default; Tab is passed where a test also checks which field gets
    // the focus next.
    void typeInto(QLineEdit* field, const QString& text, Qt::Key end = Qt::Key_Return)
    {
        // The click is aimed at the field's place on screen, so the field is revealed first.
        revealInInspector(field);
        click(field);
        // With the old content selected, the first typed character replaces it. Without this,
        // typing 14 into a field holding 8 would give a mix such as 814.
        field->selectAll();
        type(field, text);
        press(field, end);
    }

    // The outline's row of the element picked as a user does, its parent
    // row unfolded first.
    void pickInOutline(const std::string& id)
    {
        // The ASSERT below returns from this helper alone, not from the test. Callers therefore
        // wrap the call in ASSERT_NO_FATAL_FAILURE, or the test would go on with the wrong row
        // picked.
        ExplorationStructureView* outline = page->structureView();
        // The outline may get its row some time after the commit that added the item, so the id is
        // polled for until it gives a valid index.
        ASSERT_TRUE(processEventsUntil([&] { return outline->structureModel().indexOfId(id).isValid(); }, 10000)) << id;
        // The index is looked up again after the wait and used at once. A plain QModelIndex does
        // not follow later changes to the model, so it should not be kept.
        const QModelIndex index = outline->structureModel().indexOfId(id);
        // A top-level row has an invalid parent and needs no unfolding. A child row such as the
        // legend's title has no rectangle to click while its parent is folded.
        if (index.parent().isValid())
            outline->expand(index.parent());
        // visualRect() answers in viewport coordinates for the present scroll position. The scroll
        // and the short wait have to come before it, or the click would land where the row used to
        // be.
        outline->scrollTo(index);
        QTest::qWait(100);
        click(outline->viewport(), outline->visualRect(index).center());
    }

    // Waits until the inspector's current panel is of type Panel, and returns null after 20
    // seconds without one. It looks at the type alone: a panel of the right kind may still show
    // another item, so the tests go on to wait for the item's id, edge, part or text.
    template <class Panel>
    Panel* waitForPanel()
    {
        Panel* panel = nullptr;
        processEventsUntil(
            [&] {
                // Assigned at each poll, so after a timeout the pointer is null and not a panel
                // seen earlier. The result of the wait itself is dropped; the caller's ASSERT on
                // the pointer reports the failure.
                panel = qobject_cast<Panel*>(page->inspectorView()->currentPanel());
                return panel != nullptr;
            },
            20000);
        return panel;
    }

    // Called before a screenshot so that the picture shows the finished drawing, and after a
    // commit so that the next step meets a chart at rest. It returns false on a timeout, so it
    // belongs inside an ASSERT_TRUE.
    bool settle() { return processEventsUntil([&] { return settled(); }, timeoutMs); }
    void activate()
    {
        // Asking for activation is only a request to the window system, which answers later. The
        // wait makes sure of it, since QApplication::focusWidget() is null while no window of the
        // application is active.
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window, timeoutMs));
    }
};

TEST_F(ElementPanelsRoad, ALegendItsTitleAGridAndARectangleFromTheInspector)
{
    ASSERT_NO_FATAL_FAILURE(openCsv(QStringLiteral("sales.csv"), regionPriceCsv(), QSize(1500, 1000)));
    ASSERT_NO_FATAL_FAILURE(newChart(2));
    ASSERT_NO_FATAL_FAILURE(drawPriceByRegion());
    const auto mark = firstMarkIndex(live());
    // firstMarkIndex() gives an optional; it has to hold a value before it is used as an index to
    // read the bars' id, which the legend needs as its source.
    ASSERT_TRUE(mark);
    const std::string barsId = live().items[*mark].id();

    // --- The chart holds a legend of the bars and a rectangle.
    const std::string legendId = "legend-road";
    // Fixed ids let the test find its own items again in the chart and in the outline after
    // commits, undo and redo, whatever their position in the list.
    const std::string rectId = "rect-road";
    {
        // A copy, since the live chart is read through a const reference. Both items go in with a
        // single commit.
        chart::Chart chart = live();
        chart::LegendItem legend(legendId, chart::LegendSource {barsId});
        // The title must be there from the start: the title's panel is later expected to show
        // "Regions" before the markup is typed over it.
        legend.title = "Regions";
        chart.items.emplace_back(legend);
        // The rectangle starts with no border and with zero corner radii. The later checks lean on
        // both: a border appearing shows that the width was taken, and zero is what undo has to
        // bring back.
        chart::RectItem rect(rectId, chart::ItemPosition::absolute(120, 80),
            chart::MarkStyle(chart::FillStyle::solid(chart::Color::srgb(0.2, 0.5, 0.9)), std::nullopt,
                chart::CornerRadii::zero(), std::nullopt, 0.6));
        rect.size = chart::ItemSize::fixed(160, 90);
        chart.items.emplace_back(rect);
        ASSERT_TRUE(page->controller()->commitChartKeepingRows(chart, QStringLiteral("Add Items")));
    }
    ASSERT_TRUE(settle());
    std::string gridAxisId;
    // The outline knows the grid by its edge, "grid-left", while its settings are stored on the
    // axis item. So two ids are kept: one to pick the row, the other to read the dash array back.
    std::string gridId;
    for (const chart::ChartItem& candidate : live().items)
        if (const auto* axis = candidate.as<chart::AxisItem>(); axis && axis->axisEdge == chart::AxisEdge::left) {
            gridAxisId = axis->id();
            gridId = "grid-left";
            break;
        }
    // gridId is set only inside the loop, when an axis at the left edge turns up, so it also tells
    // whether one was found.
    ASSERT_FALSE(gridId.empty()) << "the value axis is at the left";

    // --- Structure scope and the inspector pane.
    click(page->sidebar()->scopeControl()->buttons()[1]);
    // isVisible() is true only when the parents are shown as well, so this also confirms that the
    // button at index 1 switches the sidebar to the outline.
    ASSERT_TRUE(processEventsUntil([&] { return page->structureView()->isVisible(); }, 10000));
    auto* toggle = window->findChild<QAbstractButton*>(QStringLiteral("custom-toggle-inspector"));
    ASSERT_TRUE(toggle);
    // The chart tab opens the inspector itself; a click would close it.
    if (document->layoutManager()->inspectorPane()->isCollapsed())
        click(toggle);
    ASSERT_TRUE(processEventsUntil([&] { return page->inspectorView()->isVisible(); }, 10000)) << "the inspector pane";
    // The undo manager belongs to this exploration. Its action name is that of the latest step, so
    // checking it after an edit tells which step was recorded last.
    ObservableUndoManager* undo = ObservableUndoManager::forScope(&page->controller()->exploration());
    ASSERT_TRUE(undo);

    // --- The legend: background, padding, anchor.
    ASSERT_NO_FATAL_FAILURE(pickInOutline(legendId));
    auto* legendPanel = waitForPanel<panels::LegendItemInspectorPanel>();
    ASSERT_TRUE(legendPanel) << "the legend picked in the outline shows the legend's panel";
    // itemId() is an optional, empty while the panel has no item, so the id is wrapped to compare
    // the two. The controls are touched only after this, or an edit could go to another item.
    ASSERT_TRUE(processEventsUntil([&] { return legendPanel->itemId() == std::optional(legendId); }, 10000));
    EXPECT_FALSE(page->inspectorView()->emptyStateLabel()->isVisible());
    shoot("1-legend-panel");
    // The legend was added without a background, so this one click must turn it on and give
    // backgroundColor a value. The Fill row checked further down depends on that value.
    QCheckBox* background = legendPanel->backgroundToggle()->checkbox();
    revealInInspector(background);
    click(background);
    ASSERT_TRUE(processEventsUntil([&] { return item<chart::LegendItem>(legendId)->style.backgroundColor.has_value(); }, 10000));
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Toggle Legend Background"));
    ASSERT_TRUE(processEventsUntil([&] { return legendPanel->fillColorBlock()->isVisible(); }, 10000))
        << "the Fill row shows once the legend has a background";
    typeInto(legendPanel->paddingInput()->inputTextField(), QStringLiteral("14"));
    ASSERT_TRUE(processEventsUntil([&] { return item<chart::LegendItem>(legendId)->style.padding == 14; }, 10000));
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Change Padding"));
    {
        // The legend keeps its place in the plot as drawn: the offset from
        // the new corner is measured there, not the corner's inset.
        const auto kept = reanchoringItem(live(), legendId, chart::Anchor::bottomLeft, page->controller()->items().livePlotFrame());
        // The expected place is worked out before the click, from the chart and the plot frame as
        // they stand now. After the click the live chart would already hold the new anchor.
        ASSERT_TRUE(kept);
        const chart::ItemPosition expected = kept->item.fields().position;
        auto* anchor = legendPanel->anchorControl();
        revealInInspector(anchor);
        // Qt's y grows downwards, so the bottom left is a small x and a y near the height: in a
        // control 60 pixels high this is the point (2, 57). The corner is picked by the point
        // alone, so the control's layout matters here.
        click(anchor, QPoint(2, anchor->height() - 3)); // bottom left
        // Compares the whole position, anchor and offsets together. It can match exactly because
        // both sides start from the same chart and plot frame.
        ASSERT_TRUE(processEventsUntil([&] { return item<chart::LegendItem>(legendId)->position == expected; }, 10000));
        EXPECT_NE(expected, chart::ItemPosition::relative(chart::Anchor::bottomLeft, 16, -16)) << "not moved to the corner";
        EXPECT_TRUE(item<chart::LegendItem>(legendId)->positionPinned);
    }
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Change Anchor"));
    ASSERT_TRUE(settle());
    shoot("2-legend-framed-bottom-left");

    // --- The legend's title: markup typed is a title of text; Tab commits
    // it and moves on to the Color row of the rows built again.
    ASSERT_NO_FATAL_FAILURE(pickInOutline(legendId + "::title"));
    auto* partPanel = waitForPanel<panels::LegendPartInspectorPanel>();
    ASSERT_TRUE(partPanel) << "the legend's title picked in the outline shows the part's panel";
    // The field is found by type inside the panel's rows, so the first TextInputView there has to
    // be the title's.
    auto* titleInput = partPanel->rows()->findChild<inspector::TextInputView*>();
    ASSERT_TRUE(titleInput);
    EXPECT_EQ(titleInput->text(), QStringLiteral("Regions"));
    // Tab moves the focus only in the active window (the chart page can
    // take the activation while it draws).
    ASSERT_NO_FATAL_FAILURE(activate());
    typeInto(titleInput->inputTextField(), markup, Qt::Key_Tab);
    // The stored title is an optional std::string, hence the conversion and the wrapping. The text
    // after the check gathers the title, field, panel and last step, to tell a lost key press from
    // a refused commit.
    ASSERT_TRUE(processEventsUntil([&] { return item<chart::LegendItem>(legendId)->title == std::optional(markup.toStdString()); }, 10000))
        << "title " << item<chart::LegendItem>(legendId)->title.value_or("none") << ", field "
        << titleInput->text().toStdString() << ", panel "
        << (page->inspectorView()->currentPanel() ? page->inspectorView()->currentPanel()->metaObject()->className() : "none")
        << ", undo " << undo->undoActionName().toStdString();
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Change Legend Title"));
    ASSERT_TRUE(processEventsUntil(
        [&] {
            // The commit builds the rows again, so the colour well is looked up at each poll. One
            // found before the Tab would belong to the old rows and could not be the widget with
            // the focus.
            auto* well = partPanel->rows()->findChild<inspector::ColorWellButton*>();
            return well && QApplication::focusWidget() == well;
        },
        10000))
        << "Tab lands on the Color row of the new rows";
    // The input is searched for again for the same reason: the rows now on screen are not those
    // the title was typed into.
    EXPECT_EQ(partPanel->rows()->findChild<inspector::TextInputView*>()->text(), markup) << "shown as typed";
    ASSERT_TRUE(settle());
    shoot("3-legend-title-as-text");

    // --- The value axis's grid, dashed.
    ASSERT_NO_FATAL_FAILURE(pickInOutline(gridId));
    auto* gridPanel = waitForPanel<panels::GridInspectorPanel>();
    ASSERT_TRUE(gridPanel) << "the grid picked in the outline shows the grid's panel";
    // A grid has no item id of its own to wait for; its panel is matched by the edge it stands at.
    ASSERT_TRUE(processEventsUntil([&] { return gridPanel->edge() == chart::AxisEdge::left; }, 10000));
    // Dash and gap are two fields but one stored array. Typing 6 and then 4 must end as {6, 4},
    // which shows that the gap's edit keeps the dash entered just before.
    typeInto(gridPanel->dashInput()->inputTextField(), QStringLiteral("6"));
    typeInto(gridPanel->gapInput()->inputTextField(), QStringLiteral("4"));
    ASSERT_TRUE(processEventsUntil(
        [&] {
            // The axis and its grid are both checked before the dash array is read, since either
            // can be missing when a poll runs.
            const auto* axis = item<chart::AxisItem>(gridAxisId);
            return axis && axis->grid && axis->grid->dashArray == std::vector<double> {6, 4};
        },
        10000));
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Change Grid Dash"));
    ASSERT_TRUE(settle());
    shoot("4-grid-dashed");

    // --- The rectangle: a border and rounded corners.
    ASSERT_NO_FATAL_FAILURE(pickInOutline(rectId));
    auto* rectPanel = waitForPanel<panels::RectItemInspectorPanel>();
    ASSERT_TRUE(rectPanel) << "the rectangle picked in the outline shows its panel";
    ASSERT_TRUE(processEventsUntil([&] { return rectPanel->itemId() == std::optional(rectId); }, 10000));
    // The width goes in before the corners, and the order matters for the undo check at the end:
    // the corners must be the latest step, so that a single undo leaves the border alone.
    typeInto(rectPanel->borderWidthInput()->inputTextField(), QStringLiteral("3"));
    ASSERT_TRUE(processEventsUntil([&] { return item<chart::RectItem>(rectId)->style.stroke().has_value(); }, 10000));
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Change Border Width"));
    typeInto(rectPanel->cornerControl()->uniformInput()->inputTextField(), QStringLiteral("18"));
    ASSERT_TRUE(processEventsUntil(
        [&] { return item<chart::RectItem>(rectId)->style.cornerRadius() == chart::CornerRadii::uniform(18); }, 10000));
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Change Corners"));
    ASSERT_TRUE(settle());
    shoot("5-rectangle-border-corners");

    // --- Undo and redo from the outline (a text field would take the keys).
    ASSERT_NO_FATAL_FAILURE(activate());
    // The keys go to the widget with the focus. After typing, that is a text field, which would
    // use Ctrl+Z for its own text, so the focus moves to the outline first.
    page->structureView()->setFocus();
    press(window, Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(processEventsUntil(
        [&] { return item<chart::RectItem>(rectId)->style.cornerRadius() == chart::CornerRadii::zero(); }, timeoutMs))
        << "Ctrl+Z put the square corners back";
    // The steps ran border width, then corners. One undo takes back the radius of 18 alone, so the
    // stroke must still be there and be 3 wide.
    EXPECT_EQ(item<chart::RectItem>(rectId)->style.stroke()->width(), 3) << "the border stays";
    // The chart and the panel are checked apart: the chart can be back at zero while the panel
    // still shows 18 for a moment.
    ASSERT_TRUE(processEventsUntil([&] { return rectPanel->cornerControl()->uniformInput()->value() == 0; }, 10000))
        << "the panel shows the undone corners";
    ASSERT_TRUE(settle());
    shoot("6-corners-undone");
    // Adding Shift to the same key asks for redo. Nothing may be edited between undo and redo,
    // since a new step would normally discard the undone one.
    press(window, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(processEventsUntil(
        [&] { return item<chart::RectItem>(rectId)->style.cornerRadius() == chart::CornerRadii::uniform(18); }, timeoutMs))
        << "redone";
    ASSERT_TRUE(settle());
    shoot("7-corners-redone");
}

// A range annotation (as a document holding one loads) styled from the
// inspector: its area's opacity and its Start value in the annotation's
// panel, its start line's width, dash and gap in the line's panel, its label
// typed as markup (shown as text) and put back at its default place in the
// label's panel; undo and redo. Each is picked in the Structure outline.
TEST_F(ElementPanelsRoad, ARangeAnnotationItsValuesStartLineAndLabelFromTheInspector)
{
    ASSERT_NO_FATAL_FAILURE(openCsv(QStringLiteral("sales.csv"), regionPriceCsv(), QSize(1500, 1000)));
    ASSERT_NO_FATAL_FAILURE(newChart(2));
    ASSERT_NO_FATAL_FAILURE(drawPriceByRegion());

    // The rows of the start line and the label are reached by adding a suffix to this id, so it
    // also has to be the stem used when picking them.
    const std::string bandId = "band-road";
    {
        chart::Chart chart = live();
        // One style is handed over for both edge lines. Changing the start line's width to 4 must
        // therefore leave the end line at this width of 1, which is checked later.
        chart::AnnotationLineStyle edge;
        edge.stroke = chart::Color::srgb(0.8, 0.2, 0.1);
        edge.strokeWidth = 1;
        // A band on the y axis from 300 to 600 with an area opacity of 0.2. The starting numbers
        // are the baseline of the test: 300 is what the Start field must show, 600 must survive
        // the edit, and the opacity must rise above 0.2.
        chart::AnnotationItem band = chart::AnnotationItem::range(bandId, chart::AnnotationAxis::y,
            chart::AnnotationAnchorValue::number(300), chart::AnnotationAnchorValue::number(600), edge,
            chart::AnnotationAreaStyle {chart::Color::srgb(0.9, 0.6, 0.1), 0.2}, std::string("Target"), {});
        // Both offsets are given so that the label counts as moved. Without them the button would
        // already read "Default Position" and there would be nothing to reset.
        band.labelOffsetX = 30;
        band.labelOffsetY = 12;
        chart.items.emplace_back(band);
        ASSERT_TRUE(page->controller()->commitChartKeepingRows(chart, QStringLiteral("Add Annotation")));
    }
    ASSERT_TRUE(settle());
    // Looks the annotation up at each use, so the conditions below always read the present chart.
    // It gives null if the item is gone.
    auto band = [&] { return item<chart::AnnotationItem>(bandId); };
    // Returns a copy of the range, so its fields can be read from the temporary. std::get throws
    // if the geometry is of another shape, which ends the test as a failure.
    auto rangeOf = [&] { return std::get<chart::AnnotationGeometry::Range>(band()->geometry.shape); };

    click(page->sidebar()->scopeControl()->buttons()[1]);
    ASSERT_TRUE(processEventsUntil([&] { return page->structureView()->isVisible(); }, 10000));
    auto* toggle = window->findChild<QAbstractButton*>(QStringLiteral("custom-toggle-inspector"));
    ASSERT_TRUE(toggle);
    // The chart tab opens the inspector itself; a click would close it.
    if (document->layoutManager()->inspectorPane()->isCollapsed())
        click(toggle);
    ASSERT_TRUE(processEventsUntil([&] { return page->inspectorView()->isVisible(); }, 10000)) << "the inspector pane";
    ObservableUndoManager* undo = ObservableUndoManager::forScope(&page->controller()->exploration());
    ASSERT_TRUE(undo);

    // --- The annotation: its area's opacity and its Start value.
    ASSERT_NO_FATAL_FAILURE(pickInOutline(bandId));
    auto* panel = waitForPanel<panels::AnnotationItemInspectorPanel>();
    ASSERT_TRUE(panel) << "the annotation picked in the outline shows its panel";
    ASSERT_TRUE(processEventsUntil([&] { return panel->itemId() == std::optional(bandId); }, 10000));
    EXPECT_FALSE(page->inspectorView()->emptyStateLabel()->isVisible());
    EXPECT_EQ(panel->styleSection()->title(), QStringLiteral("Background Style"));
    // The input is asked for by anchor and checked before its value is read on the next line.
    ASSERT_TRUE(panel->anchorInput(panels::AnnotationAnchor::start));
    EXPECT_EQ(panel->anchorInput(panels::AnnotationAnchor::start)->value(), 300);
    shoot("annotation-1-panel");
    {
        QSlider* opacity = panel->opacitySlider();
        revealInInspector(opacity);
        // The handle stands at about a fifth of the way, left of the centre, so a click on the
        // centre steps it upwards. How far one step goes is up to the slider, hence the check for
        // more than 0.2 and not for an exact value.
        click(opacity, opacity->rect().center()); // the focus, and a page step towards the middle
        ASSERT_TRUE(processEventsUntil([&] { return panels::annotationArea(*band())->opacity > 0.2; }, 10000))
            << "the area's opacity";
    }
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Change Area"));
    // The panel is asked for again after the edit, so that the next field is taken from the one
    // now shown.
    panel = waitForPanel<panels::AnnotationItemInspectorPanel>();
    typeInto(panel->anchorInput(panels::AnnotationAnchor::start)->inputTextField(), QStringLiteral("150"));
    // Typing 150 over 300 widens the band to 150 to 600. The edit is recognised by the start
    // alone; the end is checked on its own below.
    ASSERT_TRUE(processEventsUntil([&] { return rangeOf().start == chart::AnnotationAnchorValue::number(150); }, 10000));
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Change Annotation Value"));
    EXPECT_EQ(rangeOf().end, chart::AnnotationAnchorValue::number(600)) << "the end stays";
    ASSERT_TRUE(settle());
    shoot("annotation-2-start-and-opacity");

    // --- Its start line: width, then dash; Tab moves on to the next field
    // of the rows built again.
    ASSERT_NO_FATAL_FAILURE(pickInOutline(bandId + "::comp::startLine"));
    auto* linePanel = waitForPanel<panels::AnnotationComponentInspectorPanel>();
    ASSERT_TRUE(linePanel) << "the start line picked in the outline shows the line's panel";
    // The same kind of panel could serve the end line too, so the line's key is waited for before
    // anything is typed.
    ASSERT_TRUE(processEventsUntil([&] { return linePanel->lineKey() == std::optional<std::string>("startLine"); }, 10000));
    EXPECT_EQ(linePanel->section()->title(), QStringLiteral("Start Line"));
    ASSERT_NO_FATAL_FAILURE(activate());
    // Ends with Tab, not Return, because the place where the focus lands is part of what is
    // tested. That needs the active window made sure of just before.
    typeInto(linePanel->widthInput()->inputTextField(), QStringLiteral("4"), Qt::Key_Tab);
    ASSERT_TRUE(processEventsUntil([&] { return rangeOf().startLine.strokeWidth == 4; }, 10000));
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Change Annotation Style"));
    // dashInput() is asked for anew at each poll and checked for null, since the commit replaces
    // the rows and the old field goes with them.
    ASSERT_TRUE(processEventsUntil(
        [&] { return linePanel->dashInput() && QApplication::focusWidget() == linePanel->dashInput()->inputTextField(); },
        10000))
        << "Tab lands on the Dash field of the new rows";
    typeInto(linePanel->dashInput()->inputTextField(), QStringLiteral("8"));
    // With a dash typed and no gap yet, the array is {8, 0}. Waiting for it before typing the gap
    // keeps the two edits in order; the gap then has to turn it into {8, 5}.
    ASSERT_TRUE(processEventsUntil([&] { return rangeOf().startLine.dashArray == std::vector<double> {8, 0}; }, 10000));
    typeInto(linePanel->gapInput()->inputTextField(), QStringLiteral("5"));
    ASSERT_TRUE(processEventsUntil([&] { return rangeOf().startLine.dashArray == std::vector<double> {8, 5}; }, 10000))
        << "dashed";
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Change Annotation Style"));
    EXPECT_EQ(rangeOf().endLine.strokeWidth, 1) << "the end line stays";
    ASSERT_TRUE(settle());
    shoot("annotation-3-start-line-dashed");

    // --- Its label: markup typed is a label of text; then back to its
    // default place.
    ASSERT_NO_FATAL_FAILURE(pickInOutline(bandId + "::label"));
    auto* labelPanel = waitForPanel<panels::AnnotationLabelInspectorPanel>();
    ASSERT_TRUE(labelPanel) << "the label picked in the outline shows the label's panel";
    // The label has no item of its own: the panel names the annotation that it belongs to, so the
    // wait is for the band's id.
    ASSERT_TRUE(processEventsUntil([&] { return labelPanel->annotationId() == std::optional(bandId); }, 10000));
    EXPECT_EQ(labelPanel->textInput()->text(), QStringLiteral("Target"));
    // The button's text tells the state. "Reset to Default" means the label has been moved, here
    // by the offsets 30 and 12 that were set at the start.
    EXPECT_EQ(labelPanel->resetButton()->text(), QStringLiteral("Reset to Default"));
    typeInto(labelPanel->textInput()->inputTextField(), markup);
    ASSERT_TRUE(processEventsUntil([&] { return band()->label == std::optional(markup.toStdString()); }, 10000));
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Change Annotation Label"));
    ASSERT_TRUE(processEventsUntil([&] { return labelPanel->textInput() && labelPanel->textInput()->text() == markup; }, 10000))
        << "shown as typed";
    revealInInspector(labelPanel->resetButton());
    click(labelPanel->resetButton());
    // Reset removes the offsets and does not set them to 0, so both optionals must be empty.
    ASSERT_TRUE(processEventsUntil([&] { return !band()->labelOffsetX && !band()->labelOffsetY; }, 10000));
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Reset Label Position"));
    ASSERT_TRUE(processEventsUntil([&] { return labelPanel->resetButton()->text() == QStringLiteral("Default Position"); }, 10000));
    click(labelPanel->resetButton());
    // There is no change to poll for when a click should do nothing, so a fixed pause gives a
    // wrong step the time to appear.
    QTest::qWait(300);
    // The single undo further down backs this up: had the second click recorded a step, that undo
    // would be spent on it and the offset of 30 would not come back.
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Reset Label Position")) << "Default Position records nothing";
    ASSERT_TRUE(settle());
    shoot("annotation-4-label-as-text-default-place");

    // --- Undo and redo from the outline.
    ASSERT_NO_FATAL_FAILURE(activate());
    page->structureView()->setFocus();
    press(window, Qt::Key_Z, Qt::ControlModifier);
    // One undo takes back the reset alone. The offset is stored as a double, hence 30.0 in the
    // optional.
    ASSERT_TRUE(processEventsUntil([&] { return band()->labelOffsetX == std::optional(30.0); }, timeoutMs))
        << "Ctrl+Z put the label back where it was moved";
    ASSERT_TRUE(processEventsUntil([&] { return labelPanel->resetButton()->text() == QStringLiteral("Reset to Default"); }, 10000))
        << "the panel shows the undone place";
    ASSERT_TRUE(settle());
    shoot("annotation-5-label-place-undone");
    press(window, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(processEventsUntil([&] { return !band()->labelOffsetX; }, timeoutMs)) << "redone";
    // The text was typed in an earlier step than the reset, so undoing and redoing the reset must
    // leave it as it is.
    EXPECT_EQ(band()->label, std::optional(markup.toStdString()));
    ASSERT_TRUE(settle());
    shoot("annotation-6-label-place-redone");
}

// The value axis from the inspector: a log scale with a manual range (a
// minimum of 0 refused, the stored one shown), its ticks turned to 45° and
// lengthened with Tab moving on to the next row of the rows built again,
// and a title of markup drawn as text; undo puts the range back.
TEST_F(ElementPanelsRoad, ALogAxisWithAManualRangeItsTicksAndItsTitle)
{
    ASSERT_NO_FATAL_FAILURE(openCsv(QStringLiteral("sales.csv"), regionPriceCsv(), QSize(1500, 1000)));
    ASSERT_NO_FATAL_FAILURE(newChart(2));
    ASSERT_NO_FATAL_FAILURE(drawPriceByRegion());
    // Stays empty if no axis at the left edge is found, which the check after the loop turns into
    // a clear failure. With several such axes the last one would be taken, since the loop does not
    // stop at a match.
    std::string axisId;
    for (const chart::ChartItem& candidate : live().items)
        if (const auto* axis = candidate.as<chart::AxisItem>(); axis && axis->axisEdge == chart::AxisEdge::left)
            axisId = axis->id();
    ASSERT_FALSE(axisId.empty()) << "the value axis is at the left";
    {
        // The title is put in with a commit and not typed, because this test is about the axis's
        // other settings. It is read again at the very end, after the edits and undos.
        chart::Chart chart = live();
        for (chart::ChartItem& candidate : chart.items)
            if (auto* axis = candidate.as<chart::AxisItem>(); axis && axis->id() == axisId)
                axis->label = markup.toStdString();
        ASSERT_TRUE(page->controller()->commitChartKeepingRows(chart, QStringLiteral("Add Axis Title")));
    }
    ASSERT_TRUE(settle());

    click(page->sidebar()->scopeControl()->buttons()[1]);
    ASSERT_TRUE(processEventsUntil([&] { return page->structureView()->isVisible(); }, 10000));
    auto* toggle = window->findChild<QAbstractButton*>(QStringLiteral("custom-toggle-inspector"));
    ASSERT_TRUE(toggle);
    // The chart tab opens the inspector itself; a click would close it.
    if (document->layoutManager()->inspectorPane()->isCollapsed())
        click(toggle);
    ASSERT_TRUE(processEventsUntil([&] { return page->inspectorView()->isVisible(); }, 10000)) << "the inspector pane";
    ObservableUndoManager* undo = ObservableUndoManager::forScope(&page->controller()->exploration());
    ASSERT_TRUE(undo);

    // --- The axis: log, then a manual range.
    ASSERT_NO_FATAL_FAILURE(pickInOutline(axisId));
    auto* axisPanel = waitForPanel<panels::AxisItemInspectorPanel>();
    ASSERT_TRUE(axisPanel) << "the axis picked in the outline shows the axis's panel";
    ASSERT_TRUE(processEventsUntil([&] { return axisPanel->itemId() == std::optional(axisId); }, 10000));
    EXPECT_FALSE(page->inspectorView()->emptyStateLabel()->isVisible());
    {
        // Starting on Linear is asserted because Down moves relative to the current entry: from
        // any other start the same key would pick a different scale.
        QComboBox* scale = axisPanel->scalePopUp();
        revealInInspector(scale);
        ASSERT_EQ(scale->currentText(), QStringLiteral("Linear"));
        // Down on the focused pop-up picks the next scale, "Log", as the keyboard does.
        scale->setFocus(Qt::TabFocusReason);
        press(scale, Qt::Key_Down);
    }
    ASSERT_TRUE(processEventsUntil([&] { return item<chart::AxisItem>(axisId)->scaleType == chart::ScaleType::log; }, 10000));
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Change Scale"));
    ASSERT_TRUE(settle());
    // Read after the chart has settled on the log scale. The box must be both visible and ticked,
    // as the click below is meant to turn it off.
    QCheckBox* automatic = axisPanel->automaticToggle()->checkbox();
    ASSERT_TRUE(processEventsUntil([&] { return automatic->isVisible() && automatic->isChecked(); }, 10000));
    revealInInspector(automatic);
    click(automatic);
    // The domain is a variant. Turning Automatic off must switch it to the fixed form, whose
    // numbers the application picks, so the test checks the kind first and then just their bounds.
    ASSERT_TRUE(processEventsUntil(
        [&] { return std::holds_alternative<chart::DomainSpec::Fixed>(item<chart::AxisItem>(axisId)->domain.value); }, 10000))
        << "Automatic off fixes a range";
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Change Domain"));
    {
        // A copy of the range picked by the application. The logarithm of 0 is undefined, so the
        // minimum has to be above 0 here even though the user has not typed one yet.
        const auto fixed = std::get<chart::DomainSpec::Fixed>(item<chart::AxisItem>(axisId)->domain.value);
        EXPECT_GT(fixed.min, 0) << "a log range starts above 0";
        EXPECT_LT(fixed.min, fixed.max);
    }
    // The two fields sit in a block that shows up only for a manual range, so typing waits for it.
    ASSERT_TRUE(processEventsUntil([&] { return axisPanel->manualBlock()->isVisible(); }, 10000));
    typeInto(axisPanel->minInput()->inputTextField(), QStringLiteral("1"));
    typeInto(axisPanel->maxInput()->inputTextField(), QStringLiteral("1000"));
    // Each field commits on its own; the wait is for the pair. The range must end as exactly 1 to
    // 1000, with the second edit keeping the minimum of the first.
    ASSERT_TRUE(processEventsUntil(
        [&] { return item<chart::AxisItem>(axisId)->domain == chart::DomainSpec::fixed(1, 1000); }, 10000));
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Adjust Axis Range"));
    typeInto(axisPanel->minInput()->inputTextField(), QStringLiteral("0"));
    // The input goes from the typed 0 back to the stored 1. This is the visible half of the
    // refusal; the stored range is compared two lines further on.
    ASSERT_TRUE(processEventsUntil([&] { return axisPanel->minInput()->value() == 1; }, 10000))
        << "a log minimum of 0 is refused; the input shows the stored one";
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Adjust Axis Range"));
    EXPECT_EQ(item<chart::AxisItem>(axisId)->domain, chart::DomainSpec::fixed(1, 1000));
    ASSERT_TRUE(settle());
    shoot("axis-1-log-manual-range");

    // --- Its ticks: 45°, then Tick Length with Tab on to Spacing.
    ASSERT_NO_FATAL_FAILURE(pickInOutline(axisId + "::ticks"));
    auto* partPanel = waitForPanel<panels::AxisPartInspectorPanel>();
    ASSERT_TRUE(partPanel) << "the axis's ticks picked in the outline show the part's panel";
    // The panel is shared by several parts of an axis, so the part it shows is waited for before
    // its rows are searched.
    ASSERT_TRUE(processEventsUntil([&] { return partPanel->part() == panels::ElementPart::ticks; }, 10000));
    {
        // The controls have no names here and are taken by position: the second segmented control
        // is the rotation, and its third segment is 45°. The count is asserted first so that an
        // added or removed row fails there and not with a bad index.
        auto segments = partPanel->secondRows()->findChildren<inspector::SegmentedControl*>();
        ASSERT_EQ(segments.size(), 2);
        QWidget* fortyFive = segments[1]->segment(2);
        revealInInspector(fortyFive);
        click(fortyFive);
    }
    // The segment that reads 45° is stored as -45 degrees, so the sign differs between what is
    // clicked and what the chart holds.
    ASSERT_TRUE(processEventsUntil(
        [&] { return item<chart::AxisItem>(axisId)->style.tickRotation == chart::TickRotation::fixed(-45); }, 10000));
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Change Label Rotation"));
    ASSERT_NO_FATAL_FAILURE(activate());
    {
        // Again by position: the first number field is the tick length, the second the spacing.
        // Both have to be there, as the Tab typed here should lead from one to the other.
        auto inputs = partPanel->secondRows()->findChildren<inspector::NumberInputView*>();
        ASSERT_EQ(inputs.size(), 2);
        typeInto(inputs[0]->inputTextField(), QStringLiteral("12"), Qt::Key_Tab);
    }
    ASSERT_TRUE(processEventsUntil([&] { return item<chart::AxisItem>(axisId)->style.tickLength == 12; }, 10000));
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Change Tick Length"));
    ASSERT_TRUE(processEventsUntil(
        [&] {
            // Searched for at each poll, because committing the length replaces the rows. The
            // count guards the index while the new rows are still being put together.
            auto inputs = partPanel->secondRows()->findChildren<inspector::NumberInputView*>();
            return inputs.size() == 2 && QApplication::focusWidget() == inputs[1]->inputTextField();
        },
        10000))
        << "Tab lands on the Spacing row of the new rows";
    ASSERT_TRUE(settle());
    shoot("axis-2-ticks-45-degrees");

    // --- Undo from the outline: the ticks, then the range, come back.
    page->structureView()->setFocus();
    // Two steps were recorded last, the rotation and then the length of 12, so two undos are
    // needed to see the rotation go back to automatic.
    press(window, Qt::Key_Z, Qt::ControlModifier);
    press(window, Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(processEventsUntil(
        [&] { return item<chart::AxisItem>(axisId)->style.tickRotation == chart::TickRotation::automatic(); }, timeoutMs))
        << "two undos: the tick length, then the rotation";
    // The range was set before the ticks. A third step taken back by mistake, or ticks and range
    // merged into one step, would show up here.
    EXPECT_EQ(item<chart::AxisItem>(axisId)->domain, chart::DomainSpec::fixed(1, 1000)) << "the range stays";
    EXPECT_EQ(item<chart::AxisItem>(axisId)->label, std::optional(markup.toStdString())) << "the title is kept as text";
    ASSERT_TRUE(settle());
    shoot("axis-3-ticks-undone-title-as-text");
}

#include "VornTrevani/Assets/DocumentAssetStore.h"
#include "VornTrevani/Document/DocumentLayoutManager.h"
#include "VornTrevani/ChartInspectorViews/ColorInputView.h"
#include "VornTrevani/ChartInspectorViews/SegmentedControl.h"
#include "VornTrevani/ChartInspectorViews/ThemePreviewPopUp.h"
#include "VornTrevani/ChartPanelsViews/BackgroundInspectorPanel.h"
#include "VornTrevani/ChartPanelsViews/ImageItemInspectorPanel.h"
#include "VornTrevani/ChartPanelsViews/TextItemInspectorPanel.h"
#include "VornTrevani/Exploration/PlotMargins.h"
#include "VornTrevani/Platform/AlertPresenter.h"

#include <ChartSpec/Themes/ChartThemes.h>
// The chart itself, a text item and a picture from the inspector: the
// background's theme (declined once, then applied), colour, margins (one
// refused: no plot area would remain) and reset; a text item typed as
// `<img src=x onerror=alert(1)>`, which shows as text, pinned and rotated;
// Replace Image with a text file (the "Couldn't Add Image" alert says why)
// and with an 800 × 400 PNG; undo and redo.
TEST_F(ElementPanelsRoad, TheBackgroundATextItemAndAPictureFromTheInspector)
{
    ASSERT_NO_FATAL_FAILURE(openCsv(QStringLiteral("sales.csv"), regionPriceCsv(), QSize(1500, 1000)));
    ASSERT_NO_FATAL_FAILURE(newChart(2));
    ASSERT_NO_FATAL_FAILURE(drawPriceByRegion());

    // --- A picture and a text item on the chart (as a document holding them loads).
    auto pngOf = [](int width, int height, QColor color) {
        // A QImage built from a size and a format has undefined pixels, so it is filled before it
        // is saved.
        QImage picture(width, height, QImage::Format_ARGB32);
        picture.fill(color);
        QByteArray bytes;
        // The buffer writes straight into the byte array, so the encoded PNG can be returned
        // without a file. It must be open for writing before the image is saved to it.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        return bytes;
    };
    DocumentAssetStore* assets = assetStore(*document);
    ASSERT_TRUE(assets);
    const QByteArray firstPicture = pngOf(120, 60, QColor(40, 160, 90));
    // The asset's id is the SHA-256 of its bytes in hex, so equal pictures share an id and another
    // picture gets another one. That is why a change of assetId is enough to prove that the
    // picture was replaced.
    const std::string firstAsset = DocumentAsset::sha256Hex(firstPicture);
    // Stored before the commit below, because the image item holds only the id and the bytes have
    // to be found through the store.
    assets->store(DocumentAsset {firstAsset, firstPicture, "image/png", 120, 60});
    const std::string textId = "text-road";
    const std::string imageId = "image-road";
    {
        chart::Chart chart = live();
        chart::TextItem note(textId, chart::ItemPosition::absolute(260, 110), "Note", chart::Font {std::string(chart::Font::defaultFamily), 18});
        // The text gets 110 and the picture 105, so the two have distinct places in the stacking
        // order.
        note.zIndex = 110;
        chart.items.emplace_back(note);
        chart::ImageItem picture(imageId, chart::ItemPosition::absolute(520, 140), firstAsset, 120, 60);
        // The box on the chart is set apart from the picture's natural size. Both are 120 by 60
        // now; after the replacement the natural size changes and the box must not.
        picture.size = chart::ItemSize::fixed(120, 60);
        picture.zIndex = 105;
        chart.items.emplace_back(picture);
        ASSERT_TRUE(page->controller()->commitChartKeepingRows(chart, QStringLiteral("Add Items")));
    }
    ASSERT_TRUE(settle());
    click(page->sidebar()->scopeControl()->buttons()[1]);
    ASSERT_TRUE(processEventsUntil([&] { return page->structureView()->isVisible(); }, 10000));
    auto* toggle = window->findChild<QAbstractButton*>(QStringLiteral("custom-toggle-inspector"));
    ASSERT_TRUE(toggle);
    // The chart tab opens the inspector itself; a click would close it.
    if (document->layoutManager()->inspectorPane()->isCollapsed())
        click(toggle);
    ASSERT_TRUE(processEventsUntil([&] { return page->inspectorView()->isVisible(); }, 10000)) << "the inspector pane";
    ObservableUndoManager* undo = ObservableUndoManager::forScope(&page->controller()->exploration());
    ASSERT_TRUE(undo);

    // --- The background: a theme declined, then applied.
    ASSERT_NO_FATAL_FAILURE(pickInOutline("__background__"));
    auto* background = waitForPanel<panels::BackgroundInspectorPanel>();
    ASSERT_TRUE(background) << "the Plot Area row shows the background's panel";
    EXPECT_EQ(background->themePicker()->count(), 5);
    shoot("8-background-panel");
    // The answer is put in the list before the key press, so that it is ready when the alert
    // comes. The alert takes it out, and the empty list is the sign that the question was asked.
    alertAnswers = {QStringLiteral("Cancel")};
    revealInInspector(background->themePicker());
    background->themePicker()->setFocus();
    press(background->themePicker(), Qt::Key_Down); // Dark
    ASSERT_TRUE(processEventsUntil([&] { return alertAnswers.isEmpty(); }, 20000)) << "the replace-styles alert was asked";
    EXPECT_TRUE(seenAlerts.contains(QStringLiteral("Replace existing chart styles?")));
    // The data behind the entry is compared, not its visible name. The picker is asked for at each
    // poll and checked for null, as the panel may replace it.
    ASSERT_TRUE(processEventsUntil(
        [&] { return background->themePicker() && background->themePicker()->currentData().toString() == QStringLiteral("default"); },
        10000))
        << "declined: the picker is back on the theme in use";
    EXPECT_EQ(page->controller()->items().themeId(), "default");
    // Declining must not leave a step behind, so the latest step may not be the theme's.
    EXPECT_NE(undo->undoActionName(), QStringLiteral("Apply Theme: Dark"));
    alertAnswers = {QStringLiteral("Replace Styles")};
    // The picker is back on the first theme after Cancel, so the same single Down leads to Dark
    // again, this time with the answer that accepts.
    background->themePicker()->setFocus();
    press(background->themePicker(), Qt::Key_Down);
    ASSERT_TRUE(processEventsUntil([&] { return page->controller()->items().themeId() == "dark"; }, 20000));
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Apply Theme: Dark"));
    ASSERT_TRUE(settle());
    shoot("9-theme-dark");

    // --- Its colour: a drag previews, the release is one step.
    ASSERT_TRUE(processEventsUntil([&] { return background->colorWell() != nullptr; }, 10000));
    // The two signals are emitted directly in place of a mouse drag. The previewed colour differs
    // from the committed one on purpose of the check: the wait below can be met by the committed
    // colour alone, not by a preview left standing.
    Q_EMIT background->colorWell()->colorEdited(chart::Color::srgb(0.16, 0.2, 0.3));
    Q_EMIT background->colorWell()->colorCommitted(chart::Color::srgb(0.12, 0.18, 0.32));
    ASSERT_TRUE(processEventsUntil([&] { return live().background == chart::Color::srgb(0.12, 0.18, 0.32); }, 10000));
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Change Background"));

    // --- Margins: Left 140; then one leaving no plot area, refused; reset.
    using Side = panels::BackgroundInspectorPanel::Side;
    // The margin fields are waited for because the panel may be rebuilding its rows after the
    // colour step.
    ASSERT_TRUE(processEventsUntil([&] { return background->marginInput(Side::left) != nullptr; }, 10000));
    typeInto(background->marginInput(Side::left)->inputTextField(), QStringLiteral("140"));
    ASSERT_TRUE(processEventsUntil([&] { return live().margin.left == 140; }, 10000));
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Change Plot Margins"));
    // Applying the theme brought its margins along, so the theme's top margin is the value
    // expected to survive the edit of the left side.
    EXPECT_EQ(live().margin.top, chart::darkTheme().margin.top) << "only the left side changed";
    ASSERT_TRUE(settle());
    shoot("10-background-colour-left-margin");
    // With 140 already taken at the left, the two sides would claim 1140 together.
    typeInto(background->marginInput(Side::right)->inputTextField(), QStringLiteral("1000"));
    // A refused edit changes nothing that could be polled for, so the test pauses and then checks
    // that both the chart and the field hold the old value.
    QTest::qWait(300);
    EXPECT_EQ(live().margin.right, chart::darkTheme().margin.right) << "no plot area would remain: refused";
    EXPECT_EQ(background->marginInput(Side::right)->value(), chart::darkTheme().margin.right) << "the stored side shows";
    revealInInspector(background->resetButton());
    click(background->resetButton());
    // Reset goes to defaultPlotMargin() for the whole margin, so the 140 at the left is gone as
    // well.
    ASSERT_TRUE(processEventsUntil([&] { return live().margin == defaultPlotMargin(); }, 10000));
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Reset Plot Area"));
    ASSERT_TRUE(processEventsUntil(
        [&] { return background->marginInput(Side::left) && background->marginInput(Side::left)->value() == defaultPlotMargin().left; },
        10000))
        << "the fields show the reset margins";
    ASSERT_TRUE(settle());
    shoot("11-plot-area-reset");

    // --- The text item: markup typed is text; pinned top right; rotated.
    ASSERT_NO_FATAL_FAILURE(pickInOutline(textId));
    auto* textPanel = waitForPanel<panels::TextItemInspectorPanel>();
    ASSERT_TRUE(textPanel) << "the text item picked in the outline shows the text panel";
    // The text shown is used as the sign that the panel has loaded this item; it is "Note" as set
    // when the item was added.
    ASSERT_TRUE(processEventsUntil([&] { return textPanel->textField()->text() == QStringLiteral("Note"); }, 10000));
    EXPECT_TRUE(textPanel->positionBlock()->isVisible());
    typeInto(textPanel->textField()->inputTextField(), markup);
    ASSERT_TRUE(processEventsUntil([&] { return item<chart::TextItem>(textId)->text == markup.toStdString(); }, 10000));
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Change Text"));
    {
        // Pinned where it stands: the offset from the corner is measured in
        // the plot as drawn.
        const auto kept = reanchoringItem(live(), textId, chart::Anchor::topRight, page->controller()->items().livePlotFrame());
        // Worked out before the click for the same reason as with the legend: it needs the item's
        // place as it is now, before it is pinned.
        ASSERT_TRUE(kept);
        panels::PositionPinControl* pins = textPanel->pinControl();
        revealInInspector(pins);
        // The top right is an x near the width and a small y: in a control 60 pixels wide this is
        // the point (57, 3).
        click(pins, QPoint(pins->width() - 3, 3)); // top right
        ASSERT_TRUE(processEventsUntil([&] { return item<chart::TextItem>(textId)->positionPinned; }, 10000));
        EXPECT_EQ(item<chart::TextItem>(textId)->position, kept->item.fields().position);
    }
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Change Anchor"));
    // Pinning has to move the position mode's segment along with it, so the panel and the chart
    // agree that the item is pinned.
    EXPECT_EQ(textPanel->positionModeSegment()->selectedIndex(), 1);
    typeInto(textPanel->rotationSection()->angleInput()->inputTextField(), QStringLiteral("15"));
    ASSERT_TRUE(processEventsUntil([&] { return item<chart::TextItem>(textId)->rotation == 15; }, 10000));
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Rotate Text"));
    EXPECT_EQ(textPanel->textField()->text(), markup) << "shown as typed";
    ASSERT_TRUE(settle());
    shoot("12-text-pinned-rotated-as-text");

    // --- The picture: a text file is refused and says why; an 800 × 400 PNG replaces it.
    const QString notes = writeTestFile(home, QStringLiteral("notes.txt"), QByteArray("not a picture\n"));
    // A picture of another size and colour than the first, so its bytes, and with them its id,
    // must differ. At 800 by 400 it keeps the 2 to 1 shape of the 120 by 60 box.
    const QString wide = writeTestFile(home, QStringLiteral("wide.png"), pngOf(800, 400, QColor(230, 120, 40)));
    ASSERT_NO_FATAL_FAILURE(pickInOutline(imageId));
    auto* imagePanel = waitForPanel<panels::ImageItemInspectorPanel>();
    ASSERT_TRUE(imagePanel) << "the picture picked in the outline shows the image panel";
    ASSERT_TRUE(processEventsUntil([&] { return imagePanel->itemId() == std::optional(imageId); }, 10000));
    // Goes through the file dialog as a user would. Its checks are EXPECTs with an early return,
    // so a failure here is recorded but does not stop the test; the waits after each call do that.
    auto chooseFile = [&](const QString& path) {
        revealInInspector(imagePanel->replaceButton());
        click(imagePanel->replaceButton());
        // A QPointer turns null when the dialog is deleted, so the wait for its closing can test
        // it even if it is destroyed in the meantime.
        QPointer<QFileDialog> dialog;
        EXPECT_TRUE(processEventsUntil(
            [&] {
                dialog = window->findChild<QFileDialog*>(QStringLiteral("ReplaceImageDialog"));
                return dialog && dialog->isVisible();
            },
            10000))
            << "Replace Image… asks for a file";
        if (!dialog)
            return;
        EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
        EXPECT_TRUE(dialog->nameFilters().join(QLatin1Char(' ')).contains(QStringLiteral("*.png")));
        // The path typed into the dialog's name field, and Open.
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        // The field is looked up by the object name that Qt's own file dialog gives it. A native
        // dialog of the platform would have no such child.
        EXPECT_TRUE(name);
        if (!name)
            return;
        name->setText(path);
        // Return in the name field accepts the dialog, like pressing Open.
        QTest::keyClick(name, Qt::Key_Return);
        EXPECT_TRUE(processEventsUntil([&] { return !dialog || !dialog->isVisible(); }, 10000)) << "the dialog took the file";
    };
    // The alert's answer is queued before the file is chosen, since the alert follows from that
    // choice.
    alertAnswers = {Alert::okTitle()};
    chooseFile(notes);
    ASSERT_TRUE(processEventsUntil([&] { return alertAnswers.isEmpty(); }, 20000)) << "the alert for a file that is no picture";
    EXPECT_TRUE(seenAlerts.contains(QStringLiteral("Couldn't Add Image")));
    // The item must still point to the first picture after the refusal, so the next wait for a
    // different id can be met by the good file alone.
    EXPECT_EQ(item<chart::ImageItem>(imageId)->assetId, firstAsset) << "nothing changed";
    chooseFile(wide);
    ASSERT_TRUE(processEventsUntil([&] { return item<chart::ImageItem>(imageId)->assetId != firstAsset; }, 20000))
        << "the new picture is on the item";
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Replace Image"));
    // The natural size is read from the new file, while the box checked below keeps the size the
    // item had on the chart.
    EXPECT_EQ(item<chart::ImageItem>(imageId)->naturalWidth, 800);
    EXPECT_EQ(item<chart::ImageItem>(imageId)->naturalHeight, 400);
    EXPECT_EQ(item<chart::ImageItem>(imageId)->size, chart::ItemSize::fixed(120, 60)) << "the box stays";
    // The new id is copied now, because after the undo the item holds the first one again and the
    // redo needs something to be compared with.
    const std::string wideAsset = item<chart::ImageItem>(imageId)->assetId;
    ASSERT_TRUE(settle());
    shoot("13-picture-replaced");

    // --- Undo and redo from the outline.
    ASSERT_NO_FATAL_FAILURE(activate());
    page->structureView()->setFocus();
    press(window, Qt::Key_Z, Qt::ControlModifier);
    // The undo brings back the id of the first picture, whose bytes were stored at the start of
    // the test.
    ASSERT_TRUE(processEventsUntil([&] { return item<chart::ImageItem>(imageId)->assetId == firstAsset; }, timeoutMs))
        << "Ctrl+Z put the first picture back";
    ASSERT_TRUE(settle());
    shoot("14-picture-undone");
    press(window, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(processEventsUntil([&] { return item<chart::ImageItem>(imageId)->assetId == wideAsset; }, timeoutMs)) << "redone";
    // The text was changed several steps before the picture, so undo and redo of the picture must
    // leave it untouched.
    EXPECT_EQ(item<chart::TextItem>(textId)->text, markup.toStdString());
    ASSERT_TRUE(settle());
    shoot("15-picture-redone");
}

} // namespace
} // namespace vorn

int main(int argc, char** argv)
{
    // The shared runner sets up and runs the tests; its result becomes the exit code, which is how
    // a failure reaches whatever started the program.
    return vorn::test::runChartRoadTests(argc, argv);
}
