// The chart pages the application makes ahead, on a virtual X display with
// the web engine able to run: a launch that names a CSV file shows the
// file's first rows before the web engine starts (its OpenGL context, its
// processes, the first page), and the pages are made once that first screen
// has settled, so the first charts still find them ready.

#include "ChartRoadMain.h"
#include "PipelineTestSupport.h"
#include "RoadFixture.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/FrameState.h"
#include "VornTrevani/Shell/AppController.h"

#include "VornCharts/ChartPagePool.h"
#include "VornCharts/Views/ChartWebEngine.h"
#include "VornTrevani/TestSupport/TestSupport.h"

#include <QOpenGLContext>
#include <QUrl>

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
}

} // namespace
} // namespace vorn

int main(int argc, char** argv)
{
    return vorn::test::runChartRoadTests(argc, argv);
}
