// The chart pages the application makes ahead, on a virtual X display with
// the web engine able to run: a launch that names a CSV file shows the
// file's first rows before the web engine starts (its OpenGL context, its
// processes, the first page), and the pages are made once that first screen
// has settled, so the first charts still find them ready; the first chart,
// asked for by its key, takes one, though its window is replaced meanwhile.

#include "ChartRoadMain.h"
#include "PipelineTestSupport.h"
#include "RoadFixture.h"
#include "WindowSystemInput.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/FrameState.h"
#include "VornTrevani/Shell/AppController.h"

#include "VornTrevani/ExplorationViews/ExplorationPage.h"

#include "VornCharts/ChartPagePool.h"
#include "VornCharts/Views/ChartView.h"
#include "VornCharts/Views/ChartWebEngine.h"
#include "VornTrevani/TestSupport/TestSupport.h"

#include <QMainWindow>
#include <QOpenGLContext>
#include <QPointer>
#include <QTest>
#include <QUrl>
#include <QWindow>

#include <gtest/gtest.h>

namespace vorn {
namespace {

using namespace vorn::test;

constexpr int timeoutMs = 60000;

QByteArray salesCsv(int rows)
{
    QByteArray text = "id,region,price\n";
    for (int i = 1; i <= rows; ++i)
        text += QByteArray::number(i) + ",region" + QByteArray::number(i % 4) + "," + QByteArray::number(i * 1.25) + "\n";
    return text;
}

bool sharedContextMade()
{
    const QOpenGLContext* shared = QOpenGLContext::globalShareContext();
    return shared && shared->isValid();
}

class ChartPagesRoad : public RoadFixture {
protected:
    ChartPagesRoad()
        : RoadFixture(QStringLiteral("chart-pages-road"))
    {
    }
    void setUpBeforeApplication() override
    {
        setVariable("HOME", home.path());
        csvPath = writeTestFile(home, QStringLiteral("sales.csv"), salesCsv(2000));
    }

    QString csvPath;
};

TEST_F(ChartPagesRoad, TheChartPagesAreMadeAheadOnceTheFirstRowsShow)
{
    ASSERT_TRUE(charts::chartWebEngineCanRun());
    application->launch({QUrl::fromLocalFile(csvPath)});
    std::shared_ptr<DataFrame> frame;
    ASSERT_TRUE(processEventsUntil(
        [&] {
            const auto& documents = application->appController().documents();
            if (documents.empty() || documents.front()->frames().empty())
                return false;
            frame = documents.front()->frames().front();
            return frame->state() && frame->state()->arrowPreview != nullptr;
        },
        timeoutMs));
    // The first rows are there: the web engine has not started for them.
    EXPECT_EQ(charts::chartPagePool().availableCount(), 0) << "a chart page was made before the first rows";
    EXPECT_FALSE(sharedContextMade()) << "the web engine's graphics context was made before the first rows";

    // Then the pages are made, and load the chart page, for the first charts.
    EXPECT_TRUE(processEventsUntil([] { return charts::chartPagePool().loadedCount() > 0; }, timeoutMs));
    QOpenGLContext probe;
    EXPECT_EQ(sharedContextMade(), probe.create()) << "made with the first page, where the display can";

    // New Chart by its key, with a page ready. The first web view that
    // draws in the window makes Qt replace the window's native window (by
    // one that composes OpenGL), in a turn of the event loop that may fall
    // between the key's events (the press, the release, the modifiers let
    // go): each goes to the window as it is then, as the display server
    // sends it, and the chart tab shows with its page.
    auto* window = visibleTopLevel<QMainWindow>();
    ASSERT_TRUE(window);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, timeoutMs));
    const QPointer<QWindow> first = windowOf(window);
    press(window, Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier);
    ExplorationPage* page = nullptr;
    EXPECT_TRUE(processEventsUntil(
        [&] {
            page = window->findChild<ExplorationPage*>();
            return page && page->isVisible() && page->chartView()->page() && page->chartView()->core().isRendererReady();
        },
        timeoutMs))
        << "the chart tab with a ready chart page";
    EXPECT_FALSE(first) << "the window the key was first sent to is still there: this road no longer sees it replaced";
    EXPECT_EQ(windowOf(window)->surfaceType(), QSurface::OpenGLSurface);
}

} // namespace
} // namespace vorn

int main(int argc, char** argv)
{
    return vorn::test::runChartRoadTests(argc, argv);
}
