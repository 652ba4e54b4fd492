// The chart pictures of the canvas's cards, where nothing can draw: every
// request is answered once, on a later turn, with a null picture, and a
// newer request for a waiting chart takes its place. And the rules the
// drawing follows: how many charts draw at once beside the page pool, and
// the scale each picture is taken at.

#include "PipelineTestSupport.h"

#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/ExplorationViews/ChartPictureRenderer.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace vorn {
namespace {

using namespace vorn::test;

TEST(ChartPictureRenderer, AnswersEachRequestOnceLaterAndANewerRequestReplacesAWaitingOne)
{
    PipelineDocument pipeline;
    Document& document = *pipeline.document;
    auto pristine = DataChart::make(&document, "Pristine");
    pristine->setCanvasLink(CanvasChartLink{Uuid::random(), QRectF(0, 0, 500, 350), 1});
    document.setItems({pristine});
    QWidget host;
    ChartPictureRenderer renderer(document, &host);

    struct Answer {
        int request;
        bool isNull;
    };
    std::vector<Answer> answers;
    const auto record = [&](int request) { return [&answers, request](QImage picture) { answers.push_back({request, picture.isNull()}); }; };
    renderer.render(Uuid::random(), QSizeF(400, 300), record(1));  // no such chart
    renderer.render(pristine->id(), QSizeF(400, 300), record(2));  // nothing drawn yet
    renderer.render(pristine->id(), QSizeF(490, 308), record(3));  // replaces request 2
    renderer.render(pristine->id(), QSizeF(0, 0), record(4));      // replaces request 3
    EXPECT_TRUE(answers.empty()) << "never answered inside render()";
    ASSERT_TRUE(processEventsUntil([&] { return answers.size() == 4; }, 5000));
    std::vector<int> order;
    for (const Answer& answer : answers) {
        order.push_back(answer.request);
        EXPECT_TRUE(answer.isNull) << "request " << answer.request;
    }
    std::sort(order.begin(), order.end());
    EXPECT_EQ(order, (std::vector<int> {1, 2, 3, 4}));
    drainEvents();
    EXPECT_EQ(answers.size(), 4u) << "each once";
    EXPECT_EQ(renderer.waitingCount(), 0u);
    EXPECT_FALSE(renderer.isDrawing());
}


TEST(ChartPictureRenderer, DrawsAFewAtOnceWithinWhatThePoolLeavesAndTakesPicturesAtWholeScales)
{
    struct PoolCase {
        int poolSize;
        int drawingViews;
    };
    // Half the pool (the tabs and the canvas's live chart keep the rest), one
    // at least (a pool that keeps none still lets a chart draw), four at most.
    for (const PoolCase& c : {PoolCase {0, 1}, PoolCase {1, 1}, PoolCase {2, 1}, PoolCase {5, 2}, PoolCase {8, 4},
             PoolCase {10, 4}})
        EXPECT_EQ(ChartPictureRenderer::concurrencyFor(c.poolSize), c.drawingViews) << "pool of " << c.poolSize;

    struct ScaleCase {
        int pointWidth;
        double scale;
    };
    // Twice the points up to the widest picture; past it, one (the page never
    // settles at a fraction).
    for (const ScaleCase& c : {ScaleCase {1, 2}, ScaleCase {300, 2}, ScaleCase {2048, 2}, ScaleCase {2049, 1},
             ScaleCase {5000, 1}})
        EXPECT_EQ(ChartPictureRenderer::scaleFor(c.pointWidth), c.scale) << c.pointWidth << " points";
}

} // namespace
} // namespace vorn
