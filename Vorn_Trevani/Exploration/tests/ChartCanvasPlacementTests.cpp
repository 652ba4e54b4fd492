// "Add Chart": where a chart goes on the canvas, and what placing it does to
// the document (link, connection, name, undo).

#include "PipelineTestSupport.h"

#include "VornTrevani/Canvas/CanvasConnections.h"
#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/Document/DocumentItemsManager.h"
#include "VornTrevani/Exploration/ChartCanvasPlacement.h"
#include "VornTrevani/Platform/ObservableUndoManager.h"

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

// Only the geometry is checked here, with no document. The size comes from the visible area, or
// 1400 by 900 when there is none, and the position comes from the source frame if it has an area.
TEST(ChartCanvasPlacement, ANewChartGoesBesideItsFrameOrIntoTheVisibleArea)
{
    const QRectF frame(100, 100, 300, 200);
    struct Case {
        const char* name;
        QRectF visible;
        // No frame and an empty frame give the same result: the visible area itself, even though
        // it covers the occupied rectangle in those rows.
        std::optional<QRectF> source;
        std::vector<QRectF> occupied;
        QRectF expected;
    };
    // The frame ends at x = 400, so the first free place is 400 + 40 = 440. When that is taken,
    // the next ring lies one chart width plus the gap further: 440 + 600 + 40 = 1080, counted from
    // the first try and not from the element in the way.
    const Case cases[] = {
        {"right of the frame, 40 apart, top aligned", QRectF(0, 0, 1400, 900), frame, {frame}, QRectF(440, 100, 1400, 900)},
        {"no visible area: the default size", QRectF(), frame, {frame}, QRectF(440, 100, 1400, 900)},
        // Below and the diagonals meet the other element too: the next ring.
        {"the right is taken: further right", QRectF(0, 0, 600, 400), frame, {frame, QRectF(450, 100, 600, 400)},
            QRectF(1080, 100, 600, 400)},
        {"no frame: the visible area", QRectF(50, 60, 1400, 900), std::nullopt, {frame}, QRectF(50, 60, 1400, 900)},
        {"an empty frame: the visible area", QRectF(50, 60, 1400, 900), QRectF(), {frame}, QRectF(50, 60, 1400, 900)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(newChartCanvasRect(c.visible, c.source, c.occupied), c.expected);
    }
}

TEST(ChartCanvasPlacement, AddingPlacesAboveEverythingConnectsOnceRenamesAndUndoes)
{
    DocumentFeatures features = pipelineFeatures();
    // The connections manager has to be in the list before the features are moved into the
    // document, as canvasConnections() is expected to find it below.
    features.managers.push_back(CanvasConnections::managerType());
    PipelineDocument pipeline(false, std::move(features));
    Document& document = *pipeline.document;
    const auto frame = pipeline.addQueryFrame("SELECT 1 AS a", "sales");
    // A stacking value above zero, so that the later check shows the chart is put above what is
    // already there.
    frame->setZOrder(7);
    const auto chart = DataChart::make(&document, "Sales Chart", frame->id());
    document.itemsManager()->addItem({chart}, false);

    // A blank name does nothing.
    EXPECT_FALSE(addChartToCanvas(document, *chart, QStringLiteral(" \t ")));
    EXPECT_FALSE(chart->canvasLink());

    ASSERT_TRUE(addChartToCanvas(document, *chart, QStringLiteral("  Revenue\t")));
    ASSERT_TRUE(chart->canvasLink());
    // The frame's right edge is at 300 and the gap adds 40. No visible area is passed, so the
    // default size applies.
    EXPECT_EQ(chart->canvasLink()->rect, QRectF(340, 0, 1400, 900));
    EXPECT_GT(chart->canvasLink()->zOrder, 7);
    // Spaces and tabs are trimmed from both ends before the name is set.
    EXPECT_EQ(chart->name(), "Revenue");
    CanvasConnections* connections = canvasConnections(document);
    ASSERT_TRUE(connections);
    ASSERT_EQ(connections->connections().size(), 1u);
    EXPECT_EQ(connections->connections()[0].dataFrameId, frame->id());
    EXPECT_EQ(connections->connections()[0].dataChartId, chart->id());
    EXPECT_EQ(connections->connections()[0].mode, CanvasConnection::Mode::read);

    // Removing keeps the connection; adding again makes no second one.
    removeChartFromCanvas(document, *chart);
    EXPECT_FALSE(chart->canvasLink());
    ASSERT_TRUE(addChartToCanvas(document, *chart, QStringLiteral("Revenue")));
    EXPECT_EQ(connections->connections().size(), 1u);

    // Each placement is undone on the document's undo manager.
    ObservableUndoManager* undo = document.observableUndoManager();
    ASSERT_TRUE(undo);
    drainEvents();
    // The newest step is the second placement, so one undo has to take the link away and one redo
    // has to bring it back.
    undo->undo();
    EXPECT_FALSE(chart->canvasLink());
    undo->redo();
    EXPECT_TRUE(chart->canvasLink());
}
