// Adding elements to a chart through the whole application on a virtual X
// display (run under xvfb-run with QT_QPA_PLATFORM=xcb): a CSV opens, New
// Chart draws SUM(price) by region, the Structure scope shows the toolbar's
// element group; T then a click on the chart types a text in place; Add
// Legend explains the bars' colours; the annotation menu's Range is drawn
// by a drag on the chart, and so is one after the R key; a picture on the clipboard is pasted with Ctrl+V
// and Ctrl+Z takes it back. The screens are saved to VORN_SCREENSHOTS.

#include "ChartRoadMain.h"
#include "PipelineTestSupport.h"
#include "ChartRoadFixture.h"

#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/Charts/ExplorationInteractionState.h"
#include "VornTrevani/ControlsViews/ScopeSegmentedControl.h"
#include "VornTrevani/Exploration/ExplorationChartCommit.h"
#include "VornTrevani/Exploration/ExplorationMark.h"
#include "VornTrevani/ExplorationViews/ExplorationChartContainerView.h"
#include "VornTrevani/ExplorationViews/ExplorationContentController.h"
#include "VornTrevani/ExplorationViews/ExplorationContentToolbar.h"
#include "VornTrevani/ExplorationViews/ExplorationElementDropOverlay.h"
#include "VornTrevani/ExplorationViews/ExplorationElementInsertion.h"
#include "VornTrevani/ExplorationViews/ExplorationItemEdits.h"
#include "VornTrevani/ExplorationViews/ExplorationPage.h"
#include "VornTrevani/ExplorationViews/ExplorationSidebar.h"
#include "VornTrevani/Platform/ObservableUndoManager.h"

#include "VornCharts/Views/ChartChromeViews.h"
#include "VornCharts/Views/ChartView.h"

#include <ChartSpec/Items/BarMark.h>
#include <ChartSpec/Items/ImageItem.h>

#include <QAbstractButton>
#include <QBuffer>
#include <QClipboard>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

#include <gtest/gtest.h>

namespace vorn {
namespace {

using namespace vorn::test;

constexpr int timeoutMs = 120000;

class ExplorationElementsRoad : public ChartRoadFixture {
protected:
    ExplorationElementsRoad()
        : ChartRoadFixture(QStringLiteral("exploration-elements-road"))
    {
    }

    const chart::Chart& live() const { return *page->controller()->chartCommit().liveChart(); }
    template <class Item>
    const Item* lastOf() const
    {
        for (auto it = live().items.rbegin(); it != live().items.rend(); ++it)
            if (const auto* item = it->template as<Item>())
                return item;
        return nullptr;
    }
    // A point of the plot area in the chart view, at fractions of its size.
    QPoint plotPoint(double fx, double fy) const
    {
        const chart::EdgeInsets m = live().margin;
        const QWidget* view = page->chartView();
        const double w = view->width() - m.left - m.right;
        const double h = view->height() - m.top - m.bottom;
        return QPoint(int(m.left + w * fx), int(m.top + h * fy));
    }
};

TEST_F(ExplorationElementsRoad, TextLegendRangeAndAPastedPicture)
{
    ASSERT_NO_FATAL_FAILURE(openCsv(QStringLiteral("sales.csv"), regionPriceCsv()));
    ASSERT_NO_FATAL_FAILURE(newChart(2));
    ASSERT_NO_FATAL_FAILURE(drawPriceByRegion());
    ExplorationContentController* controller = page->controller();
    ObservableUndoManager* undo = ObservableUndoManager::forScope(&controller->exploration());
    ExplorationContentToolbar* toolbar = page->toolbar();

    // --- Structure: the toolbar shows the element group.
    click(page->sidebar()->scopeControl()->buttons()[1]);
    ASSERT_TRUE(processEventsUntil([&] { return controller->isEditingMode(); }, 10000));
    ASSERT_TRUE(processEventsUntil([&] { return toolbar->annotationButton()->isVisible(); }, 10000))
        << "the element group replaces the interactions";
    EXPECT_FALSE(toolbar->interactionAction(ExplorationChartInteraction::line)->isVisible());
    shoot("1-element-group");

    // --- T, then a click on the chart: a text typed in place.
    charts::ChartView* view = page->chartView();
    click(view, plotPoint(0.5, 0.05));
    page->chartContainer()->setFocus();
    press(window, Qt::Key_T);
    ASSERT_TRUE(processEventsUntil([&] { return controller->insertion().isTextToolActive(); }, 10000)) << "T switches the text tool on";
    EXPECT_TRUE(toolbar->addTextAction()->isChecked());
    EXPECT_TRUE(page->elementOverlay()->isTextToolActive());
    const size_t before = live().items.size();
    click(view, plotPoint(0.7, 0.45));
    QTextEdit* field = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (field = view->inlineTextEditor().textField()) && field->isVisible(); }, 10000))
        << "the click opened the text field over the chart";
    EXPECT_FALSE(controller->insertion().isTextToolActive());
    field->setFocus();
    type(field, QStringLiteral("Peak"));
    {
        // What the screen shows where the field stands: the field's own
        // backdrop with the typed letters, not the page drawn beneath it.
        // The display server shows the field once it has painted it, later
        // on a busy machine: the screen is read until it shows the field.
        int backdrop = 0;
        int ink = 0;
        int all = 1;
        const auto readScreen = [&] {
            const QRectF frame = view->inlineTextEditor().fieldFrame();
            const QRect area(view->mapToGlobal(frame.topLeft().toPoint()), frame.size().toSize());
            const QImage seen = window->screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
            // The field's backdrop is light; the bars it stands on are not.
            backdrop = 0;
            ink = 0;
            for (int y = 0; y < seen.height(); ++y)
                for (int x = 0; x < seen.width(); ++x) {
                    const int lightness = seen.pixelColor(x, y).lightness();
                    if (lightness > 235)
                        ++backdrop;
                    else if (lightness < 110)
                        ++ink;
                }
            all = std::max(1, seen.width() * seen.height());
            return backdrop * 2 > all && ink > 10;
        };
        processEventsUntil(readScreen, 5000);
        EXPECT_GT(backdrop * 2, all) << "the field shows on screen over the chart";
        EXPECT_GT(ink, 10) << "with the typed text";
    }
    shoot("2-typing-a-text");
    press(field, Qt::Key_Escape);
    ASSERT_TRUE(processEventsUntil([&] { return live().items.size() == before + 1; }, 10000)) << "the typed text was added";
    ASSERT_TRUE(lastOf<chart::TextItem>());
    EXPECT_EQ(lastOf<chart::TextItem>()->text, "Peak");
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Add Text"));
    ASSERT_TRUE(processEventsUntil([&] { return settled(); }, timeoutMs));
    shoot("3-text-added");

    // --- Add Legend: the bars coloured by region first.
    {
        chart::Chart coloured = live();
        const auto mark = firstMarkIndex(coloured);
        ASSERT_TRUE(mark);
        auto* bars = coloured.items[*mark].as<chart::BarMark>();
        ASSERT_TRUE(bars);
        using chart::Color;
        bars->fill = chart::ColorBinding::field("region",
            chart::ColorScaleSpec::unchecked(chart::ColorScaleKind::ordinal,
                {Color::srgb(0.2, 0.4, 0.8, 1), Color::srgb(0.9, 0.5, 0.1, 1), Color::srgb(0.3, 0.7, 0.3, 1),
                    Color::srgb(0.8, 0.2, 0.3, 1)},
                std::nullopt));
        ASSERT_TRUE(controller->commitChartKeepingRows(coloured, QStringLiteral("Color")));
    }
    click(toolbar->widgetForAction(toolbar->addLegendAction()));
    ASSERT_TRUE(processEventsUntil([&] { return lastOf<chart::LegendItem>() != nullptr; }, 10000)) << "a legend was added";
    EXPECT_EQ(lastOf<chart::LegendItem>()->source.channel, chart::LegendChannel::color);
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Add Legend"));
    ASSERT_TRUE(processEventsUntil([&] { return settled(); }, timeoutMs));
    shoot("4-legend-added");

    // --- The annotation menu's Range, then a drag on the chart.
    bool chose = false;
    QTimer::singleShot(0, [&] {
        if (QMenu* menu = openedPopup(10000)) {
            screenshot(window, "5-annotation-menu");
            chose = chooseWithKeys(menu, QStringLiteral("Range"));
        }
    });
    click(toolbar->annotationButton());
    ASSERT_TRUE(processEventsUntil([&] { return chose; }, 15000));
    QTest::qWait(300);
    {
        QWindow* handle = windowOf(view);
        const QPoint from = inWindow(view, plotPoint(0.3, 0.2));
        const QPoint to = inWindow(view, plotPoint(0.3, 0.6));
        QTest::mousePress(handle, Qt::LeftButton, {}, from);
        for (int step = 1; step <= 8; ++step) {
            QTest::mouseMove(handle, from + (to - from) * step / 8);
            QTest::qWait(20);
        }
        QTest::mouseRelease(handle, Qt::LeftButton, {}, to);
    }
    ASSERT_TRUE(processEventsUntil([&] { return lastOf<chart::AnnotationItem>() != nullptr; }, 15000))
        << "the drag placed an annotation";
    const auto* range = std::get_if<chart::AnnotationGeometry::Range>(&lastOf<chart::AnnotationItem>()->geometry.shape);
    ASSERT_TRUE(range) << "a range";
    EXPECT_EQ(range->axis, chart::AnnotationAxis::y);
    EXPECT_LT(*range->start.numberValue(), *range->end.numberValue());
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Add Annotation"));
    ASSERT_TRUE(processEventsUntil([&] { return settled(); }, timeoutMs));
    shoot("6-range-added");

    // --- R, then a drag on the chart: a second range (the window takes the
    // keys back from the annotation menu first).
    const auto annotations = [&] {
        return std::count_if(live().items.begin(), live().items.end(),
            [](const chart::ChartItem& item) { return item.as<chart::AnnotationItem>() != nullptr; });
    };
    const auto rangesBefore = annotations();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, timeoutMs));
    page->chartContainer()->setFocus();
    press(window, Qt::Key_R);
    QTest::qWait(300);
    {
        QWindow* handle = windowOf(view);
        const QPoint from = inWindow(view, plotPoint(0.7, 0.7));
        const QPoint to = inWindow(view, plotPoint(0.7, 0.9));
        QTest::mousePress(handle, Qt::LeftButton, {}, from);
        for (int step = 1; step <= 8; ++step) {
            QTest::mouseMove(handle, from + (to - from) * step / 8);
            QTest::qWait(20);
        }
        QTest::mouseRelease(handle, Qt::LeftButton, {}, to);
    }
    ASSERT_TRUE(processEventsUntil([&] { return annotations() == rangesBefore + 1; }, 15000)) << "R then a drag placed a range";
    EXPECT_TRUE(std::holds_alternative<chart::AnnotationGeometry::Range>(lastOf<chart::AnnotationItem>()->geometry.shape));
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Add Annotation"));
    ASSERT_TRUE(processEventsUntil([&] { return settled(); }, timeoutMs));
    shoot("6b-range-by-key");

    // --- A picture on the clipboard, pasted with Ctrl+V; Ctrl+Z takes it back.
    {
        QImage picture(120, 80, QImage::Format_ARGB32);
        picture.fill(QColor(230, 120, 30));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        auto* data = new QMimeData;
        data->setData(QStringLiteral("image/png"), png);
        QGuiApplication::clipboard()->setMimeData(data);
    }
    ASSERT_TRUE(processEventsUntil([&] { return controller->items().canPasteElement(); }, 10000));
    const size_t withRange = live().items.size();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, timeoutMs));
    page->chartContainer()->setFocus();
    press(window, Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(processEventsUntil([&] { return live().items.size() == withRange + 1 && lastOf<chart::ImageItem>(); }, 15000))
        << "Ctrl+V pasted the picture";
    EXPECT_EQ(lastOf<chart::ImageItem>()->size, chart::ItemSize::fixed(120, 80));
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Add Image"));
    ASSERT_TRUE(processEventsUntil([&] { return settled(); }, timeoutMs));
    shoot("7-picture-pasted");
    press(window, Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(processEventsUntil([&] { return live().items.size() == withRange && !lastOf<chart::ImageItem>(); }, timeoutMs))
        << "Ctrl+Z took the picture back";
    ASSERT_TRUE(processEventsUntil([&] { return settled(); }, timeoutMs));
    shoot("8-undone");

    // --- The drop indicator while an element is dragged over the chart
    // (the drag's events sent straight to the chart page's widget).
    {
        QMimeData legend;
        legend.setData(QString::fromLatin1(explorationElementMimeType), "text");
        QWidget* target = view->focusProxy() ? view->focusProxy() : view;
        const QPoint at = target->mapFrom(view, plotPoint(0.5, 0.0) + QPoint(0, -20));
        QDragEnterEvent enter(at, Qt::CopyAction, &legend, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &legend, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &move);
        EXPECT_TRUE(move.isAccepted());
        EXPECT_TRUE(page->elementOverlay()->isSnapped()) << "the title spot";
        shoot("9-drop-indicator");
        QDragLeaveEvent leave;
        QApplication::sendEvent(target, &leave);
    }
    QGuiApplication::clipboard()->clear();
}

} // namespace
} // namespace vorn

int main(int argc, char** argv)
{
    return vorn::test::runChartRoadTests(argc, argv);
}
