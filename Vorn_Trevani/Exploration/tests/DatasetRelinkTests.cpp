// Reconnecting a chart to another frame of its document: the frames offered,
// the relink as one undo step, and a relink taken back without a trace.

#include "PipelineTestSupport.h"

#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Exploration/DatasetRelink.h"
#include "VornTrevani/Platform/ObservableUndoManager.h"

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// Starts each test with a chart whose dataset id belongs to no frame, beside three frames of which
// the middle one is hidden. The pipeline is declared first, so it is destroyed last, after the
// frames and the chart that were made with its document.
class DatasetRelinkTest : public ::testing::Test {
protected:
    DatasetRelinkTest()
        : pipeline(false)
    {
        first = pipeline.addQueryFrame("SELECT 1 AS a", "first & best");
        hidden = pipeline.addQueryFrame("SELECT 2 AS a", "hidden");
        hidden->setHidden(true);
        second = pipeline.addQueryFrame("SELECT 3 AS a", "second");
        chart = DataChart::make(pipeline.document.get(), "Chart", lost);
        undo = pipeline.document->observableUndoManager();
        // Clears what the setup may have recorded, so canUndo speaks only of the steps a test
        // makes.
        undo->removeAllActions();
    }

    PipelineDocument pipeline;
    std::shared_ptr<DataFrame> first, hidden, second;
    const Uuid lost = Uuid::random();
    std::shared_ptr<DataChart> chart;
    ObservableUndoManager* undo = nullptr;
};

} // namespace

TEST_F(DatasetRelinkTest, TheVisibleFramesAreOfferedInTheirOrderUnderTheirNames)
{
    // The hidden frame is skipped without disturbing the order of the others, and the "&" in the
    // name comes through unescaped.
    EXPECT_EQ(datasetChoices(*pipeline.document),
        (std::vector<DatasetChoice> {{first->id(), QStringLiteral("first & best")}, {second->id(), QStringLiteral("second")}}));
    hidden->setHidden(false);
    EXPECT_EQ(datasetChoices(*pipeline.document).size(), 3u);

    PipelineDocument empty(false);
    EXPECT_TRUE(datasetChoices(*empty.document).empty());
}

TEST_F(DatasetRelinkTest, ARelinkIsOneStepThatUndoAndRedoWalk)
{
    const DatasetRelink relink = relinkChartDataset(*chart, second->id(), undo);
    EXPECT_TRUE(relink.changed);
    EXPECT_EQ(chart->datasetFrameId(), std::optional<Uuid>(second->id()));
    ASSERT_TRUE(undo->canUndo());
    EXPECT_EQ(undo->undoActionName(), QString()) << "no action name of its own";

    undo->undo();
    // Undo puts back the earlier id as it was, although no frame answers to it. The empty stack
    // afterwards shows that the relink was a single step.
    EXPECT_EQ(chart->datasetFrameId(), std::optional<Uuid>(lost));
    EXPECT_FALSE(undo->canUndo());
    ASSERT_TRUE(undo->canRedo());
    undo->redo();
    EXPECT_EQ(chart->datasetFrameId(), std::optional<Uuid>(second->id()));

    // The frame it reads already: nothing changes, nothing is recorded.
    undo->removeAllActions();
    // The stack was emptied just before, so a step recorded for an unchanged id would show up
    // here.
    EXPECT_FALSE(relinkChartDataset(*chart, second->id(), undo).changed);
    EXPECT_FALSE(undo->canUndo());

    // Without an undo manager the chart is relinked all the same.
    EXPECT_TRUE(relinkChartDataset(*chart, first->id(), nullptr).changed);
    EXPECT_EQ(chart->datasetFrameId(), std::optional<Uuid>(first->id()));
    EXPECT_FALSE(undo->canUndo());
}

TEST_F(DatasetRelinkTest, ARelinkTakenBackLeavesNoStepAndKeepsTheOthers)
{
    // An earlier relink and an unrelated step stay on the stack.
    (void)relinkChartDataset(*chart, first->id(), undo);
    bool otherUndone = false;
    // The stack now holds the first relink with this step above it; the relink to be taken back
    // goes on top of both.
    undo->registerUndo(this, [&] { otherUndone = true; });

    const DatasetRelink relink = relinkChartDataset(*chart, second->id(), undo);
    // The caller passes the id to return to, and the relink result tells which step to remove.
    // Only that step leaves the stack; the two below it stay.
    revertChartDatasetRelink(*chart, first->id(), relink, undo);
    EXPECT_EQ(chart->datasetFrameId(), std::optional<Uuid>(first->id()));
    EXPECT_FALSE(relink.undoTarget) << "its step target goes with it";

    // Steps are undone from the top: first the unrelated one, which leaves the chart on the first
    // frame, then the earlier relink, which returns it to the lost id.
    undo->undo();
    EXPECT_TRUE(otherUndone) << "the step before the taken-back relink is the one undone";
    EXPECT_EQ(chart->datasetFrameId(), std::optional<Uuid>(first->id()));
    undo->undo();
    EXPECT_EQ(chart->datasetFrameId(), std::optional<Uuid>(lost)) << "the earlier relink undoes";

    // A relink that changed nothing has nothing to take back.
    revertChartDatasetRelink(*chart, first->id(), DatasetRelink {}, undo);
    EXPECT_EQ(chart->datasetFrameId(), std::optional<Uuid>(lost));
}

TEST_F(DatasetRelinkTest, AStepOfAChartThatIsGoneDoesNothing)
{
    (void)relinkChartDataset(*chart, second->id(), undo);
    ASSERT_TRUE(undo->canUndo());
    // The fixture never adds the chart to the document's items, so this lets go of the reference
    // it holds while the step is still on the stack. The undo must then cope with a chart that no
    // longer exists. A redo is registered only when the undo sets an id, hence none here.
    chart.reset();
    undo->undo();
    EXPECT_FALSE(undo->canRedo()) << "nothing was set, nothing registered";
}
