#pragma once
// The set-up of the roads that start from a CSV dropped on the application
// and go on to the frame's chart tab: the file opened in its window, placed
// and active with the frame's schema read; New Chart (Ctrl+Shift+B) waited
// for until the chart page is ready; columns activated from the Columns
// list; and the usual first chart, SUM(price) by region. Each road keeps its
// own steps after that. Main thread only, as RoadFixture.

#include "PipelineTestSupport.h"
#include "RoadFixture.h"

#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Exploration/ExplorationChartCommit.h"
#include "VornTrevani/Exploration/ExplorationMark.h"
#include "VornTrevani/ExplorationViews/ExplorationChartLoading.h"
#include "VornTrevani/ExplorationViews/ExplorationColumnsModel.h"
#include "VornTrevani/ExplorationViews/ExplorationColumnsView.h"
#include "VornTrevani/ExplorationViews/ExplorationContentController.h"
#include "VornTrevani/ExplorationViews/ExplorationInspectorView.h"
#include "VornTrevani/ExplorationViews/ExplorationPage.h"
#include "VornTrevani/FrameViewViews/DataFrameView.h"
#include "VornTrevani/Shell/IncomingLinks.h"

#include "VornCharts/Views/ChartView.h"

#include <QDeadlineTimer>
#include <QListView>
#include <QMainWindow>
#include <QPointer>
#include <QScrollArea>
#include <QTest>

#include <algorithm>
#include <memory>

namespace vorn::test {

// Eighty rows of a text and a number column: four regions with prices.
inline QByteArray regionPriceCsv()
{
    QByteArray text = "region,price\n";
    const char* regions[] = {"north", "south", "east", "west"};
    for (int i = 0; i < 80; ++i)
        text += QByteArray(regions[i % 4]) + "," + QByteArray::number(10 + (i * 7) % 50) + ".5\n";
    return text;
}

class ChartRoadFixture : public RoadFixture {
protected:
    static constexpr int roadTimeoutMs = 120000;

    // `shotDelayMs` is how long each shoot() lets the chart page draw first.
    explicit ChartRoadFixture(QString road, int shotDelayMs = 1200, bool ownHome = false)
        : RoadFixture(std::move(road), ownHome)
        , m_shotDelayMs(shotDelayMs)
    {
    }

    // Writes `text` as `name` in the test's folder and opens it as a user's
    // drop does; returns once its window is `size`, active, and the frame's
    // schema is read.
    void openCsv(const QString& name, const QByteArray& text, QSize size = QSize(1500, 900))
    {
        const QString csv = writeTestFile(home, name, text);
        application->launch({});
        openDroppedURLs({QUrl::fromLocalFile(csv)}, nullptr, application->appController());
        ASSERT_TRUE(processEventsUntil(
            [&] {
                window = visibleTopLevel<QMainWindow>();
                return window && window->findChild<DataFrameView*>();
            },
            roadTimeoutMs));
        document = application->appController().documents().front();
        frame = document->frames().front();
        window->resize(size);
        window->move(0, 0);
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window, roadTimeoutMs));
        ASSERT_TRUE(processEventsUntil([&] { return frame->state()->schema && !frame->state()->isLoadingPreview; }, roadTimeoutMs));
    }

    // Visualize › New Chart by its key; returns once the chart tab shows its
    // `columns` columns beside a ready chart page.
    void newChart(int columns)
    {
        press(window, Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier);
        ASSERT_TRUE(processEventsUntil(
            [&] {
                page = window->findChild<ExplorationPage*>();
                return page && page->isVisible() && page->chartView()->page() && page->chartView()->core().isRendererReady()
                    && page->columnsView()->model()->rowCount() == columns;
            },
            roadTimeoutMs))
            << "the chart tab with its columns and a ready chart page";
    }

    // Double-clicks the row of `column` in the Columns list.
    void activateColumn(const QString& column)
    {
        QListView* list = page->columnsView()->listView();
        const auto* model = page->columnsView()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            if (const QModelIndex index = model->index(row, 0); index.data().toString() == column) {
                doubleClick(list->viewport(), list->visualRect(index).center());
                return;
            }
        ADD_FAILURE() << "no column " << column.toStdString();
    }

    // Nothing is being computed or sent to the chart page.
    bool settled() const { return !page->controller()->loading().isLoading() && !page->chartView()->core().isDispatchInFlight(); }

    // A bar of the chart clicked, as a person clicks again when the first
    // click lands while the page is still drawing itself at a new size (the
    // inspector just opened beside it): true once `reached` holds.
    template <class Reached>
    bool clickABarUntil(Reached reached, int timeoutMs)
    {
        auto* chartArea = page->chartView();
        const QDeadlineTimer deadline(timeoutMs);
        while (!deadline.hasExpired()) {
            processEventsUntil([&] { return settled(); }, int(std::max<qint64>(deadline.remainingTime(), 0)));
            const QPoint bar(chartArea->width() / 2 - chartArea->width() / 8, chartArea->height() * 2 / 3);
            click(chartArea, bar);
            if (processEventsUntil(reached, int(std::min<qint64>(5000, std::max<qint64>(deadline.remainingTime(), 0)))))
                return true;
        }
        return reached();
    }

    // region then price activated: the chart draws SUM(price) by region.
    void drawPriceByRegion()
    {
        activateColumn(QStringLiteral("region"));
        ASSERT_TRUE(processEventsUntil([&] { return page->controller()->chartCommit().liveChart() && settled(); }, roadTimeoutMs));
        activateColumn(QStringLiteral("price"));
        ASSERT_TRUE(processEventsUntil(
            [&] {
                const auto& chart = page->controller()->chartCommit().liveChart();
                return chart && firstMarkAxisColumns(*chart).count(ExplorationShelfKey::left) && settled();
            },
            roadTimeoutMs));
    }

    // `widget` scrolled into the inspector's view, once its middle lies
    // inside the window, where a click can reach it: a panel just shown is
    // laid out, and the inspector given its width, over several turns of the
    // event loop (on a busy machine, more of them).
    void revealInInspector(QWidget* widget)
    {
        auto* scroll = page->inspectorView()->findChild<QScrollArea*>(QStringLiteral("ExplorationInspectorPanels"));
        EXPECT_TRUE(processEventsUntil(
            [&] {
                if (scroll)
                    scroll->ensureWidgetVisible(widget);
                return widget->isVisible()
                    && widget->window()->rect().contains(widget->mapTo(widget->window(), widget->rect().center()));
            },
            roadTimeoutMs))
            << "the widget inside the window";
    }

    // The screen under `shown` (by default the document's window) once the
    // page has had time to draw.
    void shoot(const char* stage, QWidget* shown = nullptr)
    {
        QTest::qWait(m_shotDelayMs);
        screenshot(shown ? shown : window.data(), stage);
    }

    QPointer<QMainWindow> window;
    Document* document = nullptr;
    std::shared_ptr<DataFrame> frame;
    ExplorationPage* page = nullptr;

private:
    int m_shotDelayMs;
};

} // namespace vorn::test
