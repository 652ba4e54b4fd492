// A chart element in use on the canvas over the real chart page and a real
// pipeline: it draws its rows, reads out its interactions in its strip, renames
// in place (a refused name reverts), opens its tab, deletes with undo, keeps
// an unreadable design with a notice, and writes a range into its
// read/write-connected frame from the chart's menu.

#include "PipelineTestSupport.h"

#include "VornTrevani/Canvas/CanvasConnections.h"
#include "VornTrevani/CanvasViews/CanvasChartView.h"
#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/ControlsViews/EditableLabel.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/DocumentItemsManager.h"
#include "VornTrevani/Exploration/ChartDataLoader.h"
#include "VornTrevani/ExplorationViews/ChartPictureRenderer.h"
#include "VornTrevani/Document/DocumentLayoutManager.h"
#include "VornTrevani/ExplorationViews/ExplorationDataNoticeOverlay.h"
#include "VornTrevani/ExplorationViews/ExplorationInteractionGutterView.h"
#include "VornTrevani/Pasteboard/PasteboardTypes.h"
#include "VornTrevani/Pipeline/DataFrameController.h"
#include "VornTrevani/Platform/BackgroundPool.h"
#include "VornTrevani/Platform/NotificationCenter.h"
#include "VornTrevani/Tabs/DocumentTabBarAdapter.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"

#include "VornCharts/ChartPagePool.h"
#include "VornCharts/ChartViewCore.h"
#include "VornCharts/Views/ChartView.h"
#include "VornCharts/Views/ChartWebEngine.h"

#include <ChartSpec/Interactions/ChartInteraction.h>
#include <ChartSpec/Items/AxisItem.h>
#include <ChartSpec/Items/BarMark.h>
#include <ChartSpec/Items/FunctionPlotMark.h>
#include <VornCore/Transforms/FilterTransform.h>

#include <algorithm>
#include <QApplication>
#include <QFontMetrics>
#include <QGraphicsView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include <cmath>
#include <map>
#include <set>

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

constexpr int timeoutMs = 60000;

DocumentFeatures canvasFeatures()
{
    DocumentFeatures features = pipelineFeatures();
    features.itemKinds.push_back(DataChart::itemKind());
    features.managers.push_back(CanvasConnections::managerType());
    features.managers.push_back(DocumentTabBarAdapter::managerType());
    return features;
}

chart::Chart lineChart()
{
    chart::Chart chart;
    chart.margin = {20, 40, 30, 20};
    chart.items.push_back(chart::AxisItem("x-axis", chart::AxisEdge::bottom, chart::ScaleType::linear));
    chart.items.push_back(chart::AxisItem("y-axis", chart::AxisEdge::left, chart::ScaleType::linear));
    chart.items.push_back(chart::LineMark("line", chart::ChannelBinding::field("x"), chart::ChannelBinding::field("amount")));
    return chart;
}

std::string lineChartJson()
{
    return lineChart().jsonString();
}

const chart::AxisItem* axis(const chart::Chart& chart, chart::AxisEdge edge)
{
    for (const chart::ChartItem& item : chart.items)
        if (const auto* found = item.as<chart::AxisItem>(); found && found->axisEdge == edge)
            return found;
    return nullptr;
}

class CanvasChartViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = pipeline.addQueryFrame(
            "SELECT * FROM (VALUES (1, 2.5), (4, 3.0), (6, 1.0), (8, 4.5), (12, 2.0)) t(x, amount)", "sales");
        ASSERT_TRUE(processEventsUntil([&] { return frame->state()->schema != nullptr; }, timeoutMs));
        ASSERT_TRUE(waitForComputation(*frame));
        chart = DataChart::make(pipeline.document.get(), "Amounts", frame->id());
        chart->setChartSpecJSON(lineChartJson());
        chart->setCanvasLink(CanvasChartLink {Uuid::random(), QRectF(400, 0, 500, 350), 2});
        pipeline.document->itemsManager()->addItem({chart}, false);
        connection = canvasConnections(*pipeline.document)->connectElements(frame->id(), chart->id());
        ASSERT_TRUE(connection);
    }
    void TearDown() override
    {
        view.reset();
        (void)waitForComputation(*frame);
        // The documents go after this: a worker still running then would
        // write into what they freed, so a slow machine is waited for, and a
        // task that never ends fails here instead of corrupting the next test.
        EXPECT_TRUE(backgroundPool().waitForDone(300000)) << "a background task outlived the test";
        drainEvents();
    }
    void show()
    {
        view = std::make_unique<CanvasChartView>(*pipeline.document, chart);
        view->resize(500, 350);
        view->show();
    }
    bool drawn() { return processEventsUntil([&] { return view->hasDrawnData(); }, timeoutMs); }

    PipelineDocument pipeline {true, canvasFeatures()};
    std::shared_ptr<DataFrame> frame;
    std::shared_ptr<DataChart> chart;
    std::optional<CanvasConnection> connection;
    std::unique_ptr<CanvasChartView> view;
};

} // namespace

TEST_F(CanvasChartViewTest, DrawsItsRowsAndReadsOutItsInteractionsInTheGutter)
{
    using Interaction = ExplorationChartInteraction;
    chart->setInteractionState(ExplorationInteractionState {{Interaction::line, Interaction::rangeSelection}, std::nullopt});
    show();
    EXPECT_EQ(view->titleLabel()->text(), QStringLiteral("Amounts"));
    ASSERT_TRUE(drawn()) << "the connected chart never drew its rows";
    ASSERT_TRUE(view->currentChart());
    EXPECT_FALSE(view->currentChart()->data.columns().empty()) << "drawn with the loaded columns";
    QImage picture;
    bool taken = false;
    const int width = view->chartView()->width();
    view->takeSnapshot(2 * width, [&](QImage image) {
        picture = std::move(image);
        taken = true;
    });
    ASSERT_TRUE(processEventsUntil([&] { return taken; }, timeoutMs));
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.width(), 2 * width);

    // A line chart reads out along x: the strip lies above the chart view.
    ExplorationInteractionGutterView* gutter = view->interactionGutter();
    ASSERT_TRUE(gutter->isVisible());
    const QRect strip = gutter->geometry();
    const QRect plot = view->chartView()->geometry();
    EXPECT_EQ(strip.height(), 28);
    EXPECT_EQ(strip.width(), plot.width());
    EXPECT_EQ(plot.top(), strip.bottom() + 1) << "the chart view gives the strip its room";

    charts::ChartViewCore& core = view->chartView()->core();
    const auto& shown = core.lastBuiltSpec();
    ASSERT_TRUE(shown);
    std::vector<std::string> ids;
    for (const chart::ChartInteraction& interaction : shown->interactions)
        ids.push_back(interaction.id());
    EXPECT_EQ(ids, (std::vector<std::string> {"exploration-line", "exploration-range-selection"}))
        << "the page is given the chart's own interactions";

    // What the strip paints: its pills, nothing elsewhere.
    const auto painted = [&](const QRectF& area) {
        const QImage grab = gutter->grab().toImage();
        const QRect box = area.toAlignedRect().intersected(grab.rect());
        const QRgb corner = grab.pixel(0, 0);
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                if (grab.pixel(x, y) != corner)
                    return true;
        return false;
    };
    const auto pillTexts = [&] {
        QStringList texts;
        for (const auto& pill : gutter->pills())
            texts << pill.text;
        return texts;
    };
    chart::PointHoverInteraction hover;
    hover.id = "exploration-line";
    chart::PointHoverEvent event;
    event.interactionId = hover.id;
    event.rowIndex = 1;
    event.pointPixelX = 200;
    event.rowValues = std::vector<chart::RowValue> {{"x", chart::DataKind::numeric, 4.0, std::nullopt},
        {"amount", chart::DataKind::numeric, 3.0, std::nullopt}};
    emit core.didHoverPoint(event, hover);
    ASSERT_EQ(pillTexts(), (QStringList {QStringLiteral("4"), QStringLiteral("3")}));
    const QRectF primary = gutter->pills().front().rect;
    EXPECT_TRUE(gutter->rect().contains(primary.center().toPoint())) << "the pill stands in the strip";
    EXPECT_GE(primary.left(), 0);
    EXPECT_LT(primary.left(), 200);
    EXPECT_GT(gutter->pills().back().rect.right(), 200) << "the pills stand around the hovered x";
    EXPECT_TRUE(painted(primary)) << "the pill is drawn";
    emit core.didEndHover(hover);
    EXPECT_TRUE(gutter->pills().empty());
    EXPECT_FALSE(painted(primary)) << "the ended hover leaves the strip empty";

    chart::RangeInteraction range;
    range.id = "exploration-range-selection";
    chart::RangeEvent brushed {range.id, chart::InteractionPhase::commit, 9.0, 5.0, 2};
    brushed.pixelMinX = 100;
    brushed.pixelMaxX = 300;
    emit core.didCommitRange(brushed, range);
    EXPECT_EQ(pillTexts(), (QStringList {QString::fromUtf8("5 – 9"), QStringLiteral("2 rows")}));
    EXPECT_TRUE(painted(gutter->pills().front().rect));
    chart::RangeInteraction other;
    other.id = "someone-else";
    emit core.didClearRange(other);
    EXPECT_FALSE(gutter->pills().empty()) << "another interaction's clearing changes nothing";
    emit core.didClearRange(range);
    EXPECT_TRUE(gutter->pills().empty());

    // Switched to the box in the editor: the card offers it and reads it out.
    bool redrawn = false;
    QObject::connect(view.get(), &CanvasChartView::chartDrawn, [&] { redrawn = true; });
    chart->setInteractionState(ExplorationInteractionState {{Interaction::boxSelection}, std::nullopt});
    ASSERT_TRUE(processEventsUntil([&] { return redrawn; }, timeoutMs));
    ASSERT_TRUE(core.lastBuiltSpec());
    ASSERT_EQ(core.lastBuiltSpec()->interactions.size(), 1u);
    ASSERT_TRUE(core.lastBuiltSpec()->interactions.front().as<chart::RectSelectInteraction>());
    chart::RectSelectEvent rect {"exploration-box-selection", chart::InteractionPhase::commit, 5.0, 1.0, 2.0, 3.0, 4};
    rect.pixelMinX = 50;
    rect.pixelMaxX = 150;
    core.routeInteractionEvent({rect});
    EXPECT_EQ(pillTexts(), (QStringList {QString::fromUtf8("2 – 5"), QStringLiteral("4 rows")}));
    ASSERT_TRUE(core.cachedSelection()) << "a committed box keeps its menu";
    rect.phase = chart::InteractionPhase::cleared;
    core.routeInteractionEvent({rect});
    EXPECT_TRUE(gutter->pills().empty());

    // New data over the connection loads the chart again.
    bool reloaded = false;
    QObject::connect(view.get(), &CanvasChartView::chartDrawn, [&] { reloaded = true; });
    canvasConnections(*pipeline.document)->signalConnectionDataUpdate(*connection, false);
    EXPECT_TRUE(processEventsUntil([&] { return reloaded; }, timeoutMs));
}

// The strip and the page's interactions follow the chart's interaction
// state: none with nothing on, above the chart for vertical interactions and
// right of it for horizontal ones, the orientation stored or, unset, the
// first mark's (a bar reads along y).
TEST_F(CanvasChartViewTest, PlacesItsReadoutStripByTheChartsInteractionOrientation)
{
    using Interaction = ExplorationChartInteraction;
    using Orientation = ExplorationInteractionOrientation;
    chart::Chart bars;
    bars.margin = {20, 40, 30, 20};
    bars.items.push_back(chart::AxisItem("x-axis", chart::AxisEdge::bottom, chart::ScaleType::linear));
    bars.items.push_back(chart::BarMark("bar", chart::ChannelBinding::field("amount")));
    struct Case {
        const char* name;
        chart::Chart chart;
        ExplorationInteractionState state;
        ExplorationGutterEdge edge;
        int inset;
        std::optional<chart::PointHoverMode> hoverMode;
    };
    const std::vector<Case> cases {
        {"nothing on", lineChart(), {}, ExplorationGutterEdge::top, 0, std::nullopt},
        {"a line chart", lineChart(), {{Interaction::line}, std::nullopt}, ExplorationGutterEdge::top, 28,
            chart::PointHoverMode::x},
        {"a bar chart", bars, {{Interaction::line, Interaction::valueSelection}, std::nullopt}, ExplorationGutterEdge::right,
            96, chart::PointHoverMode::y},
        {"a bar chart stored vertical", bars, {{Interaction::line}, Orientation::vertical}, ExplorationGutterEdge::top, 28,
            chart::PointHoverMode::x},
        {"a line chart stored horizontal", lineChart(), {{Interaction::rangeSelection}, Orientation::horizontal},
            ExplorationGutterEdge::right, 96, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view.reset();
        chart->setChartSpecJSON(c.chart.jsonString());
        chart->setInteractionState(c.state);
        show();
        ExplorationInteractionGutterView* gutter = view->interactionGutter();
        const QRect plot = view->chartView()->geometry();
        const QRect area = plot.united(gutter->geometry());
        EXPECT_EQ(gutter->edge(), c.edge);
        EXPECT_EQ(gutter->gutterInset(), c.inset);
        if (c.inset == 0) {
            EXPECT_EQ(plot.size(), QSize(500, 350 - CanvasChartView::headerHeight - 1)) << "the chart fills the card";
        } else if (c.edge == ExplorationGutterEdge::right) {
            // At least the inset, as wide as its widest readout needs.
            const int strip = int(std::ceil(gutter->stripExtent()));
            EXPECT_GE(strip, c.inset);
            EXPECT_EQ(gutter->geometry(), QRect(area.right() + 1 - strip, area.top(), strip, area.height()));
            EXPECT_EQ(plot.width(), area.width() - strip);
        } else {
            EXPECT_EQ(gutter->geometry(), QRect(area.left(), area.top(), area.width(), c.inset));
            EXPECT_EQ(plot.height(), area.height() - c.inset);
        }
        const auto& shown = view->chartView()->core().lastBuiltSpec();
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->interactions.size(), c.state.enabled.size());
        const chart::PointHoverInteraction* hover =
            shown->interactions.empty() ? nullptr : shown->interactions.front().as<chart::PointHoverInteraction>();
        EXPECT_EQ(hover ? std::optional(hover->mode) : std::nullopt, c.hoverMode);
    }
}

TEST_F(CanvasChartViewTest, OnlyAChangeOfWhatItDrawsLoadsTheChartAgain)
{
    show();
    ASSERT_TRUE(drawn());
    auto* loader = view->findChild<ChartDataLoader*>();
    ASSERT_TRUE(loader);
    int loads = 0;
    QObject::connect(loader, &ChartDataLoader::willLoad, view.get(), [&] { ++loads; });

    // Each edit in the export sheet stores the settings; a move and a
    // rename change the record too. None is drawn on the card.
    ChartExportSettings settings;
    settings.width = 999;
    chart->updateChartExportSettings(settings);
    settings.isTransparent = true;
    chart->updateChartExportSettings(settings);
    chart->setRect(QRectF(420, 10, 500, 350));
    processEventsFor(300);
    EXPECT_EQ(loads, 0);

    chart::Chart wider = chart::Chart::fromMigratingJson(lineChartJson());
    wider.margin = {20, 60, 30, 20};
    chart->setChartSpecJSON(wider.jsonString());
    EXPECT_TRUE(processEventsUntil([&] { return loads == 1; }, timeoutMs)) << "a drawn change loads again";
}

TEST_F(CanvasChartViewTest, RenamesOpensItsTabAndDeletesWithUndo)
{
    show();
    std::unique_ptr<QMenu> menu(view->headerMenu(nullptr));
    QStringList titles;
    for (QAction* action : menu->actions())
        titles << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(titles, (QStringList {QStringLiteral("Rename"), QStringLiteral("Edit Chart"), QStringLiteral("-"),
                          QStringLiteral("Delete")}));

    view->startRenaming();
    EXPECT_TRUE(view->titleLabel()->isEditing());
    view->titleLabel()->setText(QStringLiteral("Revenue"));
    view->titleLabel()->stopEditing(true);
    EXPECT_EQ(chart->name(), "Revenue");
    EXPECT_EQ(view->titleLabel()->text(), QStringLiteral("Revenue"));
    pipeline.document->undoManager().undo();
    EXPECT_EQ(chart->name(), "Amounts");
    EXPECT_EQ(view->titleLabel()->text(), QStringLiteral("Amounts"));

    // A name another item has is refused: the alert says why, the title reverts.
    pipeline.environment.alerts.answer(Alert::okTitle());
    view->rename(QString::fromStdString(frame->name()));
    ASSERT_EQ(pipeline.environment.alerts.presented().size(), 1);
    EXPECT_EQ(chart->name(), "Amounts");
    EXPECT_EQ(view->titleLabel()->text(), QStringLiteral("Amounts"));

    // Another document's rename request leaves this title alone.
    PipelineDocument other {true, canvasFeatures()};
    NotificationCenter::shared().post(NotificationNames::renameCanvasElement(), other.document.get(),
        {{QStringLiteral("id"), QString::fromStdString(chart->id().toString())}});
    EXPECT_FALSE(view->titleLabel()->isEditing());
    NotificationCenter::shared().post(NotificationNames::renameCanvasElement(), pipeline.document.get(),
        {{QStringLiteral("id"), QString::fromStdString(chart->id().toString())}});
    EXPECT_TRUE(view->titleLabel()->isEditing());
    view->titleLabel()->stopEditing(false);

    // The header shows the chart selected with the document's selection.
    EXPECT_FALSE(view->isShownSelected());
    pipeline.document->updateSelectionManager([&](DocumentSelectionManager& manager) { manager.select({chart->id()}); });
    EXPECT_TRUE(view->isShownSelected());
    // Selected while the canvas has the focus: the selection colour; with the
    // focus elsewhere, the muted one.
    const auto headerColour = [&] { return view->header()->grab().toImage().pixelColor(2, 2); };
    DocumentLayoutManager* layout = pipeline.document->layoutManager();
    ASSERT_TRUE(layout);
    layout->setCanvasFirstResponder(true);
    EXPECT_TRUE(view->isShownEmphasized());
    EXPECT_EQ(headerColour(), view->palette().color(QPalette::Active, QPalette::Highlight));
    layout->setCanvasFirstResponder(false);
    EXPECT_FALSE(view->isShownEmphasized());
    EXPECT_TRUE(view->isShownSelected());
    EXPECT_EQ(headerColour(), view->palette().color(QPalette::Inactive, QPalette::Highlight));
    layout->setCanvasFirstResponder(true);
    EXPECT_TRUE(view->isShownEmphasized());

    view->editChart();
    DocumentTabBarManager* tabs = tabBarManager(*pipeline.document);
    ASSERT_TRUE(tabs && tabs->selectedTab());
    EXPECT_EQ(tabs->selectedTab()->id(), chart->id());

    view->deleteChart();
    EXPECT_FALSE(pipeline.document->item(chart->id()));
    pipeline.document->undoManager().undo();
    EXPECT_TRUE(pipeline.document->item(chart->id()));
}

namespace {

// What the header of a grabbed card shows: its band's colour, the extent of
// the pixels drawn in the title's colour, and the line under it.
struct PaintedHeader {
    QColor band;
    int textLeft = -1;
    int textRight = -1;
    int textPixels = 0;
    QColor separator;
};

int colourDistance(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

PaintedHeader paintedHeader(const QImage& card, int headerHeight, const QColor& text)
{
    PaintedHeader painted;
    painted.band = card.pixelColor(2, 2);
    painted.separator = card.pixelColor(card.width() / 2, headerHeight);
    for (int y = 0; y < headerHeight; ++y)
        for (int x = 0; x < card.width(); ++x) {
            const QColor pixel = card.pixelColor(x, y);
            // Nearer the text's colour than the band's: a stroke of a glyph.
            if (colourDistance(pixel, text) >= colourDistance(pixel, painted.band))
                continue;
            ++painted.textPixels;
            painted.textLeft = painted.textLeft < 0 ? x : std::min(painted.textLeft, x);
            painted.textRight = std::max(painted.textRight, x);
        }
    return painted;
}

} // namespace

// Placed as the canvas places it (in a graphics view's viewport, whose
// background is the base colour), the header shows the chart's name in the
// colours of its selection state, at any magnification and after a rename.
TEST_F(CanvasChartViewTest, ItsHeaderShowsTheNameReadablyWhereTheCanvasPlacesIt)
{
    QGraphicsView canvas;
    canvas.resize(700, 500);
    auto* card = new CanvasChartView(*pipeline.document, chart, canvas.viewport());
    card->setGeometry(20, 20, 500, 350);
    canvas.show();
    DocumentLayoutManager* layout = pipeline.document->layoutManager();
    ASSERT_TRUE(layout);
    const QPalette colours = card->palette();

    struct Case {
        const char* what;
        bool selected;
        bool canvasFocused;
        double magnification;
        std::string name;
    };
    const Case cases[] = {
        {"unselected", false, true, 1, "Amounts"},
        {"selected", true, true, 1, "Amounts"},
        {"selected, the focus elsewhere", true, false, 1, "Amounts"},
        {"selected at 50 %", true, true, 0.5, "Amounts"},
        {"selected at 200 %", true, true, 2, "Amounts"},
        {"unselected at 200 %", false, true, 2, "Amounts"},
        {"selected after a rename", true, true, 1, "Quarterly revenue by region"},
        {"unselected after a rename", false, true, 1, "Quarterly revenue by region"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (chart->name() != c.name)
            ASSERT_FALSE(pipeline.document->itemsManager()->renameItem(chart->id(), c.name, &pipeline.document->undoManager()));
        layout->setCanvasFirstResponder(c.canvasFocused);
        pipeline.document->updateSelectionManager([&](DocumentSelectionManager& manager) {
            manager.select(c.selected ? std::set<Uuid> {chart->id()} : std::set<Uuid> {});
        });
        card->setMagnification(c.magnification);

        const QColor band = !c.selected ? colours.color(QPalette::Window)
                                        : colours.color(c.canvasFocused ? QPalette::Active : QPalette::Inactive,
                                              QPalette::Highlight);
        const QColor text = colours.color(c.selected && c.canvasFocused ? QPalette::HighlightedText : QPalette::WindowText);
        ASSERT_GT(colourDistance(band, text), 150) << "the palette itself reads";
        const int headerHeight = card->header()->height();
        EXPECT_EQ(headerHeight, int(std::round(CanvasChartView::headerHeight * c.magnification)));

        const PaintedHeader painted = paintedHeader(card->grab().toImage(), headerHeight, text);
        EXPECT_EQ(painted.band.name(), band.name());
        EXPECT_EQ(painted.separator.name(), colours.color(QPalette::Mid).name()) << "the line under the header";
        // The name, drawn from the title's inset, as wide as its font sets it.
        const QString name = QString::fromStdString(c.name);
        EXPECT_EQ(card->titleLabel()->text(), name);
        ASSERT_GT(painted.textPixels, 10) << "no title painted";
        const int inset = int(std::round(10 * c.magnification));
        const int advance = QFontMetrics(card->titleLabel()->font()).horizontalAdvance(name);
        EXPECT_GE(painted.textLeft, inset);
        EXPECT_LE(painted.textLeft, inset + 6);
        EXPECT_NEAR(painted.textRight - painted.textLeft, advance, 4 + 4 * c.magnification);
    }
}

TEST_F(CanvasChartViewTest, KeepsAnUnreadableDesignWithANotice)
{
    const std::string damaged = R"({"items":[{"type":"nonsense"}]})";
    chart->setChartSpecJSON(damaged);
    show();
    EXPECT_TRUE(view->specificationNotice()->isVisible());
    EXPECT_FALSE(view->currentChart());
    EXPECT_EQ(chart->chartSpecJSON(), std::optional<std::string>(damaged)) << "the stored text is kept";
    chart->setChartSpecJSON(lineChartJson());
    EXPECT_FALSE(view->specificationNotice()->isVisible());
    EXPECT_TRUE(drawn());
}

TEST_F(CanvasChartViewTest, KeepOnlyFiltersTheReadWriteFrameAndZoomsTheChart)
{
    show();
    ASSERT_TRUE(drawn());
    charts::CachedSelection selection;
    selection.event.event = chart::RangeEvent {"exploration-range-selection", chart::InteractionPhase::commit, 9.0, 5.0, 2};

    // Read only: both items there, disabled, saying why; the chart view's own items stay enabled.
    auto* own = new QMenu;
    own->addAction(QStringLiteral("Own Item"));
    std::unique_ptr<QMenu> menu(view->datasetFilterMenu(own, selection));
    ASSERT_EQ(menu->actions().size(), 4);
    EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("Keep Only in Dataset"));
    EXPECT_EQ(menu->actions()[1]->text(), QStringLiteral("Remove from Dataset"));
    EXPECT_TRUE(menu->actions()[2]->isSeparator());
    EXPECT_FALSE(menu->actions()[0]->isEnabled());
    EXPECT_EQ(menu->actions()[1]->toolTip(), QStringLiteral("Set the connection to read/write to filter the dataset"));
    EXPECT_TRUE(menu->actions()[3]->isEnabled());

    canvasConnections(*pipeline.document)->toggleConnectionMode(connection->id);
    std::unique_ptr<QMenu> writable(view->datasetFilterMenu(new QMenu, selection));
    ASSERT_GE(writable->actions().size(), 1);
    ASSERT_TRUE(writable->actions()[0]->isEnabled());
    bool redrawn = false;
    QObject::connect(view.get(), &CanvasChartView::chartDrawn, [&] { redrawn = true; });
    writable->actions()[0]->trigger();
    const auto controller = std::dynamic_pointer_cast<DataFrameController>(
        pipeline.document->existingFrameController(frame->id()));
    ASSERT_TRUE(controller);
    EXPECT_EQ(controller->chartAnimationExclusions.count(chart->id()), 1u)
        << "the filtered rows come back to the chart without the transfer animation";

    ASSERT_EQ(frame->flowDataFrame()->transforms().size(), 1u);
    const auto* step = frame->flowDataFrame()->transforms().back().as<FilterTransform>();
    ASSERT_TRUE(step);
    ASSERT_EQ(step->rules.size(), 1u);
    EXPECT_EQ(step->rules.front().comparisonOperator, ComparisonOperator::BETWEEN);
    const auto* zoomed = axis(*view->currentChart(), chart::AxisEdge::bottom);
    ASSERT_TRUE(zoomed);
    EXPECT_EQ(zoomed->domain, chart::DomainSpec::fixed(5, 9)) << "zoomed to the selection at once";

    // The filtered rows come back over the connection and keep the zoom.
    ASSERT_TRUE(processEventsUntil([&] { return redrawn; }, timeoutMs));
    EXPECT_EQ(axis(*view->currentChart(), chart::AxisEdge::bottom)->domain, chart::DomainSpec::fixed(5, 9));

    pipeline.document->undoManager().undo();
    EXPECT_TRUE(frame->flowDataFrame()->transforms().empty());
}

TEST_F(CanvasChartViewTest, KeepOnlyThatFiltersNoFrameLeavesTheChartUnzoomed)
{
    // The one read/write frame lacks the chart's x column: it is skipped.
    const auto other = pipeline.addQueryFrame("SELECT * FROM (VALUES (1, 2.5), (4, 3.0)) t(y, amount)", "other");
    ASSERT_TRUE(processEventsUntil([&] { return other->state()->schema != nullptr; }, timeoutMs));
    const auto written = canvasConnections(*pipeline.document)->connectElements(other->id(), chart->id());
    ASSERT_TRUE(written);
    canvasConnections(*pipeline.document)->toggleConnectionMode(written->id);
    show();
    ASSERT_TRUE(drawn());
    const chart::DomainSpec before = axis(*view->currentChart(), chart::AxisEdge::bottom)->domain;

    charts::CachedSelection selection;
    selection.event.event = chart::RangeEvent {"exploration-range-selection", chart::InteractionPhase::commit, 9.0, 5.0, 2};
    std::unique_ptr<QMenu> menu(view->datasetFilterMenu(new QMenu, selection));
    ASSERT_GE(menu->actions().size(), 1);
    ASSERT_TRUE(menu->actions()[0]->isEnabled());
    menu->actions()[0]->trigger();

    EXPECT_TRUE(other->flowDataFrame()->transforms().empty()) << "the frame lacking the column is skipped";
    EXPECT_TRUE(frame->flowDataFrame()->transforms().empty()) << "a read-only frame is never filtered";
    EXPECT_EQ(axis(*view->currentChart(), chart::AxisEdge::bottom)->domain, before) << "no zoom over unfiltered data";
}

// Past the point limit the chart pauses with its notice; Load All Points
// draws every row and is the chart's choice, saved with it; a later reload
// of the same chart stays unpaused, and so does a chart saved with it.
TEST_F(CanvasChartViewTest, PausesPastThePointLimitAndLoadAllDrawsEveryRow)
{
    const auto big = pipeline.addQueryFrame("SELECT i AS x, (i % 97) * 0.5 AS amount FROM range(1000001) t(i)", "big");
    ASSERT_TRUE(processEventsUntil([&] { return big->state()->schema != nullptr; }, timeoutMs));
    ASSERT_TRUE(waitForComputation(*big));
    chart = DataChart::make(pipeline.document.get(), "Every Point", big->id());
    chart->setChartSpecJSON(lineChartJson());
    chart->setCanvasLink(CanvasChartLink {Uuid::random(), QRectF(400, 400, 500, 350), 3});
    pipeline.document->itemsManager()->addItem({chart}, false);
    const auto bigConnection = canvasConnections(*pipeline.document)->connectElements(big->id(), chart->id());
    ASSERT_TRUE(bigConnection);
    show();

    ASSERT_TRUE(processEventsUntil([&] { return view->noticeOverlay()->notice().has_value(); }, timeoutMs))
        << "no point-limit notice";
    EXPECT_EQ(view->noticeOverlay()->notice()->kind, ExplorationDataNotice::Kind::pointLimit);
    EXPECT_FALSE(view->hasDrawnData()) << "updates pause at the limit";
    QPushButton* loadAll = view->noticeOverlay()->actionButton();
    ASSERT_TRUE(loadAll->isVisible());
    EXPECT_EQ(loadAll->text(), QStringLiteral("Load All Points"));
    pipeline.document->updateChangeCount(Document::ChangeKind::cleared);
    loadAll->click();
    EXPECT_FALSE(view->noticeOverlay()->notice());
    ASSERT_TRUE(drawn()) << "Load All Points never drew the rows";
    EXPECT_TRUE(chart->plotsAllPoints()) << "the choice is the chart's";
    EXPECT_TRUE(pipeline.document->isEdited()) << "and is saved with it";

    // New rows over the connection draw again without a second pause.
    bool reloaded = false;
    QObject::connect(view.get(), &CanvasChartView::chartDrawn, [&] { reloaded = true; });
    canvasConnections(*pipeline.document)->signalConnectionDataUpdate(*bigConnection, false);
    ASSERT_TRUE(processEventsUntil([&] { return reloaded || view->noticeOverlay()->notice().has_value(); }, timeoutMs));
    EXPECT_TRUE(reloaded);
    EXPECT_FALSE(view->noticeOverlay()->notice());

    // A card made anew for the chart (the project reopened) draws every row at once.
    view.reset();
    show();
    ASSERT_TRUE(drawn()) << "a chart saved with every point paused again";
    EXPECT_FALSE(view->noticeOverlay()->notice());
}

// The badge shows the page's warnings of the last draw, as plain text, and
// goes once a draw has none.
TEST_F(CanvasChartViewTest, TheWarningsBadgeFollowsEachDrawAndShowsItsMessagesAsText)
{
    chart::Chart warned = lineChart();
    warned.items.push_back(chart::FunctionPlotMark("<b>curve</b>", "this is not a formula ((", {0, 10}));
    chart->setChartSpecJSON(warned.jsonString());
    show();
    ASSERT_TRUE(processEventsUntil([&] { return view->warningBadge()->isVisible(); }, timeoutMs)) << "no warnings badge";
    const QString tip = view->warningBadge()->toolTip();
    EXPECT_TRUE(tip.contains(QStringLiteral("&lt;b&gt;curve&lt;/b&gt;"))) << tip.toStdString();
    EXPECT_FALSE(tip.contains(QStringLiteral("<b>"))) << "an item's id is never markup";

    bool redrawn = false;
    QObject::connect(view.get(), &CanvasChartView::rendered, [&] { redrawn = true; });
    chart->setChartSpecJSON(lineChartJson());
    ASSERT_TRUE(processEventsUntil([&] { return redrawn && !view->warningBadge()->isVisible(); }, timeoutMs))
        << "the mended chart still warns";
    EXPECT_TRUE(view->warningBadge()->toolTip().isEmpty());
}

// The cards' pictures over the real page: every chart drawn per request,
// already at the picture's pixels (no second draw for the picture),
// a few at a time and never in more views than the pool leaves them, the
// views kept for the next round.
TEST_F(CanvasChartViewTest, PicturesDrawEachChartAtItsFinalSizeAFewAtATime)
{
    std::vector<std::shared_ptr<DataChart>> pictured {chart};
    std::vector<DocumentItemPtr> added;
    for (int i = 0; i < 6; ++i) {
        auto more = DataChart::make(pipeline.document.get(), "Amounts " + std::to_string(i + 2), frame->id());
        // Each chart its own margin: each picture its own.
        chart::Chart own = lineChart();
        own.margin = {20.0 + 8 * (i + 1), 40, 30, 20};
        more->setChartSpecJSON(own.jsonString());
        more->setCanvasLink(CanvasChartLink {Uuid::random(), QRectF(0, 400 * (i + 1), 260, 160), double(i + 3)});
        pictured.push_back(more);
        added.push_back(more);
    }
    pipeline.document->itemsManager()->addItem(added, false);

    QWidget host;
    host.resize(800, 600);
    host.show();
    ChartPictureRenderer renderer(*pipeline.document, &host);
    const int limit = ChartPictureRenderer::concurrencyFor(charts::chartPagePool().maxRetained());

    // Every draw and every mount of rows of each drawing view, counted.
    std::set<charts::ChartView*> views;
    std::map<charts::ChartView*, int> mountsOf;
    int mounts = 0;
    int draws = 0;
    int mostViews = 0;
    int mostDrawing = 0;
    const auto watch = [&] {
        const auto found = host.findChildren<charts::ChartView*>(QStringLiteral("ChartPictureView"));
        mostViews = std::max(mostViews, int(found.size()));
        mostDrawing = std::max(mostDrawing, renderer.drawingCount());
        for (charts::ChartView* drawing : found) {
            if (!views.insert(drawing).second)
                continue;
            // A page from the pool may first draw the chart it showed before
            // as the view lays it out: only draws after the view's first
            // mount of rows are of the charts asked for.
            QObject::connect(&drawing->core(), &charts::ChartViewCore::didReceiveDataSummary, &host, [&, drawing] {
                ++mounts;
                ++mountsOf[drawing];
            });
            QObject::connect(&drawing->core(), &charts::ChartViewCore::renderCompleted, &host, [&, drawing] {
                if (mountsOf[drawing] > 0)
                    ++draws;
            });
        }
    };
    const auto round = [&](QSizeF size) {
        std::vector<QImage> pictures(pictured.size());
        size_t answered = 0;
        for (size_t i = 0; i < pictured.size(); ++i)
            renderer.render(pictured[i]->id(), size, [&pictures, &answered, i](QImage picture) {
                pictures[i] = std::move(picture);
                ++answered;
            });
        watch();
        EXPECT_TRUE(processEventsUntil([&] {
            watch();
            return answered == pictured.size();
        }, timeoutMs));
        return pictures;
    };

    const std::vector<QImage> first = round(QSizeF(250, 150));
    for (const QImage& picture : first) {
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(picture.size(), QSize(500, 300)) << "taken at twice the points";
        // The line is drawn: the picture is not one colour.
        bool varied = false;
        for (int y = 0; y < picture.height() && !varied; y += 3)
            for (int x = 0; x < picture.width() && !varied; x += 3)
                varied = picture.pixel(x, y) != picture.pixel(0, 0);
        EXPECT_TRUE(varied) << "a blank picture";
    }
    EXPECT_EQ(mounts, int(pictured.size()));
    // Each chart is drawn at its final size; a page another view left in the
    // pool may lay its last layout out again after the rows are mounted (the
    // renderer waits those draws out), so a chart may cost a draw or two
    // more there, never a picture of the wrong one.
    EXPECT_GE(draws, int(pictured.size())) << "every chart drawn";
    EXPECT_LE(draws, 3 * int(pictured.size())) << "each chart drawn at most three times";
    const int firstRoundDraws = draws;
    EXPECT_EQ(mostDrawing, std::min(limit, int(pictured.size()))) << "a few at a time";
    EXPECT_LE(mostViews, limit) << "never more views than the pool leaves the pictures";
    EXPECT_LE(limit, charts::chartPagePool().maxRetained() == 0 ? 1 : charts::chartPagePool().maxRetained());

    // Each is its own chart's picture, never the last one its view drew.
    for (size_t i = 0; i < first.size(); ++i)
        for (size_t j = i + 1; j < first.size(); ++j)
            EXPECT_NE(first[i], first[j]) << "charts " << i << " and " << j << " have one picture";
    if (const QString folder = qEnvironmentVariable("VORN_SCREENSHOTS"); !folder.isEmpty())
        first[1].save(folder + QStringLiteral("/canvas-chart-picture.png"));

    // The next round reuses the views: still one draw each, each chart's own.
    const size_t viewsBefore = views.size();
    const std::vector<QImage> second = round(QSizeF(250, 150));
    for (size_t i = 0; i < second.size(); ++i) {
        EXPECT_EQ(second[i].size(), QSize(500, 300));
        EXPECT_EQ(second[i], first[i]) << "chart " << i << " drawn as another";
    }
    EXPECT_EQ(views.size(), viewsBefore) << "the kept views drew again";
    EXPECT_EQ(mounts, 2 * int(pictured.size()));
    EXPECT_GE(draws - firstRoundDraws, int(pictured.size()));
    EXPECT_LE(draws - firstRoundDraws, 3 * int(pictured.size()));

    // Another size lays the kept views out again before the charts go to them.
    const std::vector<QImage> third = round(QSizeF(180, 120));
    for (const QImage& picture : third)
        EXPECT_EQ(picture.size(), QSize(360, 240));
    EXPECT_EQ(mounts, 3 * int(pictured.size()));
    EXPECT_LE(mostViews, limit);
}
