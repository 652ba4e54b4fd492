// A chart's query frame: made once over the dataset, reused, removed, and
// each change one undo step back to the previous query and binding.

#include "DocumentTestSupport.h"

#include "VornCore/Foundation/Json.h"
#include "VornTrevani/Canvas/ChartQueries.h"
#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// Applies and removes a chart's query on a small document, walking the undo history to check each
// state. The fixture holds one dataset frame and one chart over it. applyChartQuery adds a dynamic
// frame to the document and binds the chart to its id; removeChartQuery takes both away. The tests
// look at the frame list as well as the chart's id, because the two have to change together.
struct Charted {
    // Members are built from top to bottom: the document takes the environment's services, and the
    // chart needs the id of `sales`, so this order must stay.
    RecordingEnvironment environment;
    Document document{environment.services(), DocumentFeatures{{DataChart::itemKind()}, {}}};
    std::shared_ptr<DataFrame> sales = DataFrame::make(&document, flowFrame("Sales"), QRectF(0, 0, 600, 400));
    std::shared_ptr<DataChart> chart = DataChart::make(&document, "Revenue", sales->id());

    // setItems leaves no undo step, so the first step in the history is a test's own.
    Charted() { document.setItems({sales, chart}); }

    // Goes through the chart's id, not the first frame in the list, so nullopt means the chart is
    // unbound or bound to an id the document lacks.
    std::optional<std::string> boundQuery() const
    {
        for (const DynamicFrameRecordPtr& frame : document.dynamicFrames())
            if (chart->dynamicFrameId() == frame->id())
                return frame->query();
        return std::nullopt;
    }
};

} // namespace

TEST(ChartQueries, ApplyMakesTheFrameOnceAndEachApplyUndoesToTheQueryBefore)
{
    Charted c;
    const DynamicFrameRecordPtr first = applyChartQuery(c.document, *c.chart, "SELECT 1");
    ASSERT_TRUE(first);
    ASSERT_EQ(c.document.dynamicFrames().size(), 1u);
    EXPECT_EQ(first->baseFrameId(), c.sales->id());
    EXPECT_EQ(first->record()["name"], "Revenue");
    EXPECT_EQ(first->record()["limit"], 50000);
    EXPECT_EQ(c.chart->dynamicFrameId(), first->id());
    EXPECT_TRUE(c.document.isEdited());

    const DynamicFrameRecordPtr second = applyChartQuery(c.document, *c.chart, "SELECT 2");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->id(), first->id()) << "the chart's frame is reused";
    EXPECT_EQ(c.document.dynamicFrames().size(), 1u);
    EXPECT_EQ(c.boundQuery(), "SELECT 2");

    // The first undo puts back only the query text, since the second apply reused the frame; the
    // next one takes away the frame and the binding.
    c.document.undoManager().undo();
    EXPECT_EQ(c.boundQuery(), "SELECT 1") << "a second apply is undone to the first query";
    c.document.undoManager().undo();
    EXPECT_FALSE(c.chart->dynamicFrameId());
    EXPECT_TRUE(c.document.dynamicFrames().empty());
    c.document.undoManager().redo();
    c.document.undoManager().redo();
    EXPECT_EQ(c.boundQuery(), "SELECT 2");
}

TEST(ChartQueries, RemoveIsOneStepThatUndoAndRedoAlternate)
{
    Charted c;
    ASSERT_TRUE(applyChartQuery(c.document, *c.chart, "SELECT 1"));
    removeChartQuery(c.document, *c.chart);
    EXPECT_FALSE(c.chart->dynamicFrameId());
    EXPECT_TRUE(c.document.dynamicFrames().empty());
    EXPECT_EQ(c.document.undoManager().undoActionName(), "Remove Chart Query");
    c.document.undoManager().undo();
    EXPECT_EQ(c.boundQuery(), "SELECT 1");
    c.document.undoManager().redo();
    EXPECT_TRUE(c.document.dynamicFrames().empty());
    // Undoing again after a redo shows that the redo left a step to go back by.
    c.document.undoManager().undo();
    EXPECT_EQ(c.boundQuery(), "SELECT 1") << "bound to a frame the document has";
    ASSERT_EQ(c.document.dynamicFrames().size(), 1u);
    EXPECT_EQ(c.document.dynamicFrames().front()->baseFrame(), c.sales->flowDataFrame()) << "bound to its base frame again";
}

TEST(ChartQueries, AChartWithoutADatasetFrameGetsNoQuery)
{
    Charted c;
    // This id belongs to no frame in the document, so there is no base to query: the result is
    // null, and frames and history stay untouched.
    c.chart->setDatasetFrameId(Uuid::random());
    EXPECT_FALSE(applyChartQuery(c.document, *c.chart, "SELECT 1"));
    EXPECT_TRUE(c.document.dynamicFrames().empty());
    EXPECT_FALSE(c.document.undoManager().canUndo());
    removeChartQuery(c.document, *c.chart);
    EXPECT_FALSE(c.document.undoManager().canUndo()) << "nothing to remove";
}
