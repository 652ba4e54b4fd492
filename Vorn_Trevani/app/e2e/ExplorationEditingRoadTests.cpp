// The chart's elements edited with the pointer through the whole
// application on a virtual X display (run under xvfb-run with
// QT_QPA_PLATFORM=xcb): with the Structure scope's editing on, a rectangle
// is resized by its handle, a text moved by a drag on the chart page and
// turned by its rotation corner, the rectangle's corners rounded by their
// handle, a legend's swatches enlarged by theirs and one line of a range
// annotation dragged; each gesture is one undo step and Ctrl+Z takes them
// back; the chart's title, a small text, is dragged by its middle. The
// screens are saved to VORN_SCREENSHOTS.

#include "ChartRoadMain.h"
#include "PipelineTestSupport.h"
#include "ChartRoadFixture.h"

#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/ControlsViews/ScopeSegmentedControl.h"
#include "VornTrevani/Exploration/ChartElementIds.h"
#include "VornTrevani/Exploration/ExplorationChartCommit.h"
#include "VornTrevani/Exploration/ExplorationElementSelection.h"
#include "VornTrevani/ExplorationViews/ExplorationChartContainerView.h"
#include "VornTrevani/ExplorationViews/ExplorationContentController.h"
#include "VornTrevani/ExplorationViews/ExplorationPage.h"
#include "VornTrevani/ExplorationViews/ExplorationSidebar.h"
#include "VornTrevani/Platform/ObservableUndoManager.h"

#include "VornCharts/ChartViewCore.h"
#include "VornCharts/Views/ChartChromeViews.h"
#include "VornCharts/Views/ChartView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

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

class ExplorationEditingRoad : public ChartRoadFixture {
protected:
    ExplorationEditingRoad()
        : ChartRoadFixture(QStringLiteral("exploration-editing-road"), 300, true)
    {
    }
};

// With the Structure scope's editing on, a rectangle is resized by its
// handle, a text moved by a drag on the chart page and turned by its
// rotation corner, all with the pointer; each gesture is one undo step and
// Ctrl+Z takes them back.
TEST_F(ExplorationEditingRoad, EditingMovesResizesAndRotatesItemsWithThePointerAndUndoes)
{
    using namespace vorn::chart;
    ASSERT_NO_FATAL_FAILURE(openCsv(QStringLiteral("sales.csv"), salesCsv()));
    ASSERT_NO_FATAL_FAILURE(newChart(4));
    ASSERT_NO_FATAL_FAILURE(drawPriceByRegion());
    ExplorationContentController* controller = page->controller();
    const auto live = [&]() -> const Chart& { return *controller->chartCommit().liveChart(); };
    const auto itemOf = [&](const std::string& id) { return findItem(live(), id); };

    // The items to edit stand on the chart (added as the chart's own; their
    // insertion tools are not the point here).
    {
        Chart chart = live();
        RectItem box("road-rect", ItemPosition::absolute(380, 120),
            MarkStyle(FillStyle::solid(Color::srgb(0.2, 0.5, 0.9, 0.6)), std::nullopt, CornerRadii::uniform(4),
                std::nullopt, 1));
        box.size = ItemSize::fixed(140, 80);
        box.zIndex = 50;
        TextItem note("road-text", ItemPosition::relative(Anchor::topLeft, 120, 60), "Drag me", Font {});
        note.font.size = 28;
        note.zIndex = 51;
        chart.items.push_back(box);
        chart.items.push_back(note);
        // A legend of the chart's bars, away from the other two.
        const auto mark = std::find_if(chart.items.begin(), chart.items.end(),
            [](const ChartItem& item) { return item.as<BarMark>() != nullptr; });
        ASSERT_NE(mark, chart.items.end());
        LegendItem key("road-legend", LegendSource {mark->id()});
        key.position = ItemPosition::relative(Anchor::topLeft, 20, 220);
        key.zIndex = 60;
        chart.items.push_back(key);
        ASSERT_TRUE(controller->commitChartKeepingRows(chart, QStringLiteral("Add Items")));
    }
    ASSERT_TRUE(processEventsUntil([&] { return settled(); }, timeoutMs));

    // Structure: the page takes element clicks and shows the selection chrome.
    click(page->sidebar()->scopeControl()->buttons()[1]);
    ASSERT_TRUE(processEventsUntil([&] { return controller->isEditingMode() && settled(); }, timeoutMs));
    QTest::qWait(800);
    ObservableUndoManager* undo = ObservableUndoManager::forScope(&controller->exploration());
    charts::ChartViewCore& core = page->chartView()->core();
    QWidget* overlay = &page->chartView()->selectionOverlay();

    // Selects the item drawn at `point` with a click, as a person does (and
    // clicks again when the page was still busy); answers the bounds the
    // page reported for it.
    const auto selectAt = [&](const std::string& id, QPointF point) -> QRectF {
        page->selection().clearElementSelection();
        core.deselect();
        QTest::qWait(200);
        const auto selected = [&] {
            const auto& config = core.overlay().configuration();
            return page->selection().current() && page->selection().current()->id == id && config
                && config->itemId == QString::fromStdString(id);
        };
        for (int attempt = 0; attempt < 3 && !selected(); ++attempt) {
            click(overlay, point.toPoint());
            processEventsUntil(selected, 5000);
        }
        const auto& config = core.overlay().configuration();
        return selected() ? config->bounds : QRectF();
    };
    // The pointer pressed at `from`, moved in steps and released at `to`.
    const auto drag = [&](QPointF from, QPointF to) {
        QWindow* target = windowOf(overlay);
        QTest::mouseMove(target, inWindow(overlay, from.toPoint()));
        QTest::qWait(100);
        QTest::mousePress(target, Qt::LeftButton, {}, inWindow(overlay, from.toPoint()));
        for (int step = 1; step <= 10; ++step) {
            const QPointF at = from + (to - from) * (step / 10.0);
            QTest::mouseMove(target, inWindow(overlay, at.toPoint()));
            QTest::qWait(30);
        }
        QTest::mouseRelease(target, Qt::LeftButton, {}, inWindow(overlay, to.toPoint()));
    };

    // --- The rectangle, clicked then resized by its bottom-right handle.
    const QRectF rectBounds = selectAt("road-rect", QPointF(380 + 70, 120 + 40));
    ASSERT_FALSE(rectBounds.isEmpty()) << "the pointer selected the rectangle";
    shoot("25-rectangle-selected");
    const QRectF chrome = core.overlay().chromeRect();
    drag(chrome.bottomRight() - QPointF(1, 1), chrome.bottomRight() + QPointF(60, 40));
    ASSERT_TRUE(processEventsUntil([&] { return undo->undoActionName() == QStringLiteral("Resize Element"); }, 10000))
        << "the handle's drag ended in one resize";
    const auto* resized = itemOf("road-rect")->as<RectItem>();
    const auto& size = std::get<ItemSize::Fixed>(resized->size->value);
    EXPECT_GT(size.width, 170);
    EXPECT_GT(size.height, 100);
    const auto& corner = std::get<ItemPosition::Absolute>(resized->position.value);
    EXPECT_NEAR(corner.x, 380, 3) << "the dragged corner is the bottom-right one: the top-left stays";
    EXPECT_NEAR(corner.y, 120, 3);
    ASSERT_TRUE(processEventsUntil([&] { return settled(); }, timeoutMs));
    shoot("26-rectangle-resized");

    // --- The text, clicked then dragged on the chart page.
    // Where the page draws the text: the bounds it reports when the text is
    // selected; then the pointer's click selects it.
    core.selectItem(QStringLiteral("road-text"));
    ASSERT_TRUE(processEventsUntil([&] {
        const auto& config = core.overlay().configuration();
        return config && config->itemId == QStringLiteral("road-text");
    }, 10000)) << "the page drew the text";
    const QRectF textBounds = core.overlay().configuration()->bounds;
    core.deselect();
    click(overlay, textBounds.center().toPoint());
    ASSERT_TRUE(processEventsUntil([&] {
        return page->selection().current() && page->selection().current()->id == "road-text";
    }, 10000)) << "the pointer selected the text";
    drag(textBounds.center(), textBounds.center() + QPointF(90, 70));
    ASSERT_TRUE(processEventsUntil([&] { return undo->undoActionName() == QStringLiteral("Move Element"); }, 10000))
        << "the drag ended in one move";
    const auto& moved = std::get<ItemPosition::Relative>(itemOf("road-text")->fields().position.value);
    EXPECT_NEAR(moved.offsetX, 210, 4);
    EXPECT_NEAR(moved.offsetY, 130, 4);
    ASSERT_TRUE(processEventsUntil([&] { return settled(); }, timeoutMs));
    shoot("27-text-moved");

    // --- The text turned by the rotation zone just outside its top-right corner.
    const QRectF movedBounds = selectAt("road-text", textBounds.center() + QPointF(90, 70));
    ASSERT_FALSE(movedBounds.isEmpty()) << "the moved text selected again";
    ASSERT_TRUE(processEventsUntil([&] { return settled(); }, timeoutMs));
    const QRectF textChrome = core.overlay().chromeRect();
    const QPointF rotationZone = textChrome.topRight() + QPointF(8, -8);
    drag(rotationZone, QPointF(textChrome.right() + 8, textChrome.bottom() + 40));
    ASSERT_TRUE(processEventsUntil([&] { return undo->undoActionName() == QStringLiteral("Rotate Text"); }, 10000))
        << "the rotation ended in one step";
    EXPECT_NE(itemOf("road-text")->as<TextItem>()->rotation, 0);
    ASSERT_TRUE(processEventsUntil([&] { return settled(); }, timeoutMs));
    shoot("28-text-rotated");

    // --- The chart's own title, a small text whose rotation corners lie close
    // around it, dragged by its middle on the page: the chrome leaves that
    // middle to the page.
    {
        core.selectItem(QStringLiteral("chart-title"));
        ASSERT_TRUE(processEventsUntil([&] {
            const auto& config = core.overlay().configuration();
            return config && config->itemId == QStringLiteral("chart-title");
        }, 10000)) << "the page drew the title";
        const QRectF title = core.overlay().configuration()->bounds;
        ASSERT_LT(title.height(), 3 * 18) << "a title lower than its rotation corners reach";
        const auto before = itemOf("chart-title")->fields().position;
        drag(title.center(), title.center() + QPointF(60, 50));
        ASSERT_TRUE(processEventsUntil([&] { return undo->undoActionName() == QStringLiteral("Move Element"); }, 10000))
            << "the drag ended in one move";
        EXPECT_NE(itemOf("chart-title")->fields().position, before) << "the title moved";
        ASSERT_TRUE(processEventsUntil([&] { return settled(); }, timeoutMs));
        shoot("29-title-moved");
        undo->undo();
        ASSERT_TRUE(processEventsUntil([&] { return itemOf("chart-title")->fields().position == before; }, 10000));
    }

    // --- The rectangle's corners rounded by the handle inside its top-left corner.
    const QRectF roundedBounds = selectAt("road-rect", QPointF(380 + 100, 120 + 60));
    ASSERT_FALSE(roundedBounds.isEmpty()) << "the rectangle selected again";
    ASSERT_TRUE(processEventsUntil([&] { return settled(); }, timeoutMs));
    QTest::qWait(300);
    const QPointF cornerHandle = roundedBounds.topLeft() + QPointF(4 + 14, 4 + 14);
    shoot("30-corner-handle");
    drag(cornerHandle, cornerHandle + QPointF(16, 16));
    ASSERT_TRUE(processEventsUntil([&] { return undo->undoActionName() == QStringLiteral("Change Corner Radius"); }, 10000))
        << "the corner drag ended in one step";
    const auto* rounded = itemOf("road-rect")->as<RectItem>();
    EXPECT_NEAR(rounded->style.cornerRadius().topLeft, 20, 3);
    EXPECT_EQ(rounded->style.cornerRadius().topLeft, rounded->style.cornerRadius().bottomRight);
    ASSERT_TRUE(processEventsUntil([&] { return settled(); }, timeoutMs));
    shoot("31-corners-rounded");

    // --- The legend's swatches made larger by the handle at the first swatch's corner.
    core.selectItem(QStringLiteral("road-legend"));
    ASSERT_TRUE(processEventsUntil([&] {
        const auto& config = core.overlay().configuration();
        return config && config->itemId == QStringLiteral("road-legend");
    }, 10000)) << "the page drew the legend";
    const QRectF legendBounds = core.overlay().configuration()->bounds;
    ASSERT_FALSE(selectAt("road-legend", legendBounds.center() + QPointF(30, 0)).isEmpty()) << "the pointer selected the legend";
    QTest::qWait(300);
    const QPointF swatchHandle = legendBounds.topLeft() + QPointF(8 + 12, 8 + 12);
    drag(swatchHandle, swatchHandle + QPointF(10, 10));
    ASSERT_TRUE(processEventsUntil([&] { return undo->undoActionName() == QStringLiteral("Resize Legend"); }, 10000))
        << "the swatch drag ended in one step";
    EXPECT_NEAR(itemOf("road-legend")->as<LegendItem>()->style.symbolSize, 22, 2);
    ASSERT_TRUE(processEventsUntil([&] { return settled(); }, timeoutMs));
    shoot("32-legend-swatches-larger");

    // --- A range annotation over the middle of the value axis; its upper
    // line dragged further up.
    AnnotationAxis along = AnnotationAxis::y;
    std::optional<std::pair<double, double>> domain;
    for (const ChartItem& item : live().items)
        if (const auto* axis = item.as<AxisItem>(); axis && !domain) {
            core.selectItem(QString::fromStdString(axis->id()));
            processEventsUntil([&] { return core.resolvedAxisDomain(QString::fromStdString(axis->id())).has_value(); }, 3000);
            if (const auto reported = core.resolvedAxisDomain(QString::fromStdString(axis->id()))) {
                domain = *reported;
                along = axis->axisEdge == AxisEdge::left || axis->axisEdge == AxisEdge::right ? AnnotationAxis::y : AnnotationAxis::x;
            }
        }
    ASSERT_TRUE(domain) << "the page reported the value axis's range";
    const double span = domain->second - domain->first;
    {
        Chart chart = live();
        chart.items.push_back(AnnotationItem::range("road-band", along,
            AnnotationAnchorValue::number(domain->first + span * 0.3), AnnotationAnchorValue::number(domain->first + span * 0.6),
            AnnotationLineStyle {}, AnnotationAreaStyle {}, std::nullopt, {}));
        ASSERT_TRUE(controller->commitChartKeepingRows(chart, QStringLiteral("Add Band")));
    }
    ASSERT_TRUE(processEventsUntil([&] { return settled(); }, timeoutMs));
    QTest::qWait(500);
    core.selectItem(QStringLiteral("road-band"));
    ASSERT_TRUE(processEventsUntil([&] {
        const auto& config = core.overlay().configuration();
        return config && config->itemId == QStringLiteral("road-band");
    }, 10000)) << "the page drew the band";
    const QRectF band = core.overlay().configuration()->bounds;
    // The line is taken as it stands: the selection's outline would lie on it.
    page->selection().clearElementSelection();
    core.deselect();
    QTest::qWait(300);
    // The range's end (the larger value) is its top edge on a vertical axis,
    // its right edge on a horizontal one.
    const QPointF endLine = along == AnnotationAxis::y ? QPointF(band.center().x(), band.top()) : QPointF(band.right(), band.center().y());
    const QPointF further = along == AnnotationAxis::y ? QPointF(0, -30) : QPointF(30, 0);
    shoot("33-band-selected");
    drag(endLine, endLine + further);
    ASSERT_TRUE(processEventsUntil([&] { return undo->undoActionName() == QStringLiteral("Adjust Annotation"); }, 10000))
        << "the line's drag ended in one step, not " << undo->undoActionName().toStdString();
    const auto& movedBand = std::get<AnnotationGeometry::Range>(itemOf("road-band")->as<AnnotationItem>()->geometry.shape);
    EXPECT_GT(std::get<double>(movedBand.end.value), domain->first + span * 0.6 + span * 0.01) << "the end moved up the axis";
    EXPECT_EQ(movedBand.start, AnnotationAnchorValue::number(domain->first + span * 0.3)) << "the other line stays";
    ASSERT_TRUE(processEventsUntil([&] { return settled(); }, timeoutMs));
    shoot("34-band-line-dragged");

    // --- Ctrl+Z seven times: the band's line, the band, the legend, the
    // corners, the rotation, the move and the resize go.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, timeoutMs));
    for (int i = 0; i < 7; ++i) {
        page->chartContainer()->setFocus();
        press(window, Qt::Key_Z, Qt::ControlModifier);
        ASSERT_TRUE(processEventsUntil([&] { return settled(); }, timeoutMs));
    }
    ASSERT_TRUE(processEventsUntil([&] { return undo->undoActionName() == QStringLiteral("Add Items"); }, timeoutMs));
    EXPECT_EQ(itemOf("road-text")->as<TextItem>()->rotation, 0);
    EXPECT_EQ(itemOf("road-text")->fields().position, ItemPosition::relative(Anchor::topLeft, 120, 60));
    EXPECT_EQ(itemOf("road-rect")->fields().size, ItemSize::fixed(140, 80));
    EXPECT_EQ(itemOf("road-rect")->as<RectItem>()->style.cornerRadius(), CornerRadii::uniform(4));
    EXPECT_EQ(itemOf("road-legend")->as<LegendItem>()->style.symbolSize, LegendStyle {}.symbolSize);
    EXPECT_EQ(itemOf("road-band"), nullptr);
    QTest::qWait(1500);
    shoot("29-edits-undone");
}

} // namespace
} // namespace vorn

int main(int argc, char** argv)
{
    return vorn::test::runChartRoadTests(argc, argv);
}
