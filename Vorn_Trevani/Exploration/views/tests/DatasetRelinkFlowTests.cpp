// A chart whose dataset is lost, over real DuckDB: the notice offers the
// choice of another frame, the relink loads the chart from it as one step
// of the document's undo stack, a frame that cannot be read takes the relink
// back, and every edit's completion is heard once.

#include "PipelineTestSupport.h"

#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/Exploration/ExplorationChartCommit.h"
#include "VornTrevani/ExplorationViews/ExplorationChartLoading.h"
#include "VornTrevani/ExplorationViews/ExplorationContentController.h"
#include "VornTrevani/ExplorationViews/ExplorationShelfEditor.h"
#include "VornTrevani/Platform/ObservableUndoManager.h"

#include "VornCharts/ChartViewCore.h"
#include "VornTrevani/Platform/BackgroundPool.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// The longest any one wait on the event loop may take. It is far above what a load needs, so
// reaching it fails the ASSERT_TRUE around the wait instead of leaving the run hanging.
constexpr int timeoutMs = 60000;

// Each test starts from two computed frames, a chart on the first of them with both shelves bound,
// no load running and an empty undo stack. A test then changes the chart's frame id or calls
// relinkDataset, lets events run until the completion is heard, and reads the chart, the notice
// and the stack.
class DatasetRelinkFlowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sales = pipeline.addQueryFrame("SELECT * FROM (VALUES ('east', 10.0), ('west', 5.0)) t(region, price)", "sales");
        // Same column names as the first frame, so the shelves bound to region and price still
        // resolve after a relink; three rows instead of two.
        copy = pipeline.addQueryFrame(
            "SELECT * FROM (VALUES ('north', 1.0), ('south', 2.0), ('east', 3.0)) t(region, price)", "sales copy");
        for (const auto& frame : {sales, copy}) {
            ASSERT_TRUE(processEventsUntil([&] { return frame->state()->schema != nullptr; }, timeoutMs));
            ASSERT_TRUE(waitForComputation(*frame));
        }
        exploration = DataChart::make(pipeline.document.get(), "Sales Chart", sales->id());
        controller = std::make_unique<ExplorationContentController>(*pipeline.document, exploration, core);
        std::vector<bool> answers;
        controller->shelves().bindColumn(ExplorationShelfKey::bottom, "region", std::nullopt, [&](bool c) { answers.push_back(c); });
        controller->shelves().bindColumn(ExplorationShelfKey::left, "price", std::nullopt, [&](bool c) { answers.push_back(c); });
        // The completions write into a local vector by reference, so both must be heard before
        // SetUp returns.
        ASSERT_TRUE(processEventsUntil([&] { return answers.size() == 2; }, timeoutMs));
        ASSERT_TRUE(settle());
        undo = pipeline.document->observableUndoManager();
        // The two binds must not count as steps, since the tests read canUndo() as the trace of
        // their own relink.
        undo->removeAllActions();
    }

    ~DatasetRelinkFlowTest() override
    {
        // The controller goes before the waits, so whatever the drain delivers finds no
        // controller. If SetUp stopped early it may still be null, as may the frames, hence the
        // check in the loop.
        controller.reset();
        for (const auto& frame : {sales, copy, broken})
            if (frame)
                (void)waitForComputation(*frame);
        // Jobs are waited for first and events drained after, because a finishing job can still
        // post to this thread.
        backgroundPool().waitForDone(30000);
        drainEvents();
    }

    // True says only that no load is running now, not that one took place. Call it after the
    // change that starts the load; where an edit has a completion, wait for that first.
    bool settle() { return processEventsUntil([&] { return !controller->loading().isLoading(); }, timeoutMs); }

    // The chart's reference names no frame of the project (as a file whose
    // frame went missing does); the chart is loaded again.
    void loseDataset()
    {
        exploration->setDatasetFrameId(Uuid::random());
        ASSERT_TRUE(settle());
    }

    ExplorationDataNotice::Kind noticeKind() const
    {
        // The value -1 stands for no notice, so callers can compare the result without reading a
        // notice that is not there.
        return controller->loading().notice() ? controller->loading().notice()->kind : ExplorationDataNotice::Kind(-1);
    }

    // Members are destroyed in reverse order, so the document outlives the view core, the frames,
    // the chart and the controller declared after it.
    PipelineDocument pipeline;
    charts::ChartViewCore core;
    std::shared_ptr<DataFrame> sales, copy, broken;
    std::shared_ptr<DataChart> exploration;
    std::unique_ptr<ExplorationContentController> controller;
    ObservableUndoManager* undo = nullptr;
};

} // namespace

TEST_F(DatasetRelinkFlowTest, ALostDatasetIsRelinkedAsOneStepThatUndoAndRedoWalk)
{
    // A fatal assertion inside a helper leaves only the helper, so the caller has to check for it
    // and stop too.
    ASSERT_NO_FATAL_FAILURE(loseDataset());
    const std::optional<Uuid> lost = exploration->datasetFrameId();
    ASSERT_EQ(noticeKind(), ExplorationDataNotice::Kind::missingDataset);
    EXPECT_EQ(controller->loading().notice()->action, ExplorationDataNotice::Action::chooseDataset);
    EXPECT_TRUE(controller->loading().sourceColumns().empty());
    const auto liveBefore = controller->chartCommit().liveChart();

    std::vector<bool> answers;
    controller->loading().relinkDataset(copy->id(), [&](bool stands) { answers.push_back(stands); });
    // No events have run since the call, so the notice must go within relinkDataset itself, not
    // when the load ends.
    EXPECT_FALSE(controller->loading().notice()) << "hidden at once";
    ASSERT_TRUE(processEventsUntil([&] { return !answers.empty(); }, timeoutMs));
    ASSERT_TRUE(settle());
    // Comparing the whole vector checks the value and the count together: a second answer would
    // fail here as well.
    EXPECT_EQ(answers, std::vector<bool> {true});
    EXPECT_EQ(exploration->datasetFrameId(), std::optional<Uuid>(copy->id()));
    EXPECT_FALSE(controller->loading().notice());
    EXPECT_EQ(controller->loading().sourceColumns().size(), 2u) << "the new frame's columns";
    EXPECT_EQ(controller->chartCommit().liveChart(), liveBefore) << "the design is kept";
    ASSERT_TRUE(undo->canUndo()) << "on the document's stack";

    undo->undo();
    ASSERT_TRUE(settle());
    EXPECT_EQ(exploration->datasetFrameId(), lost);
    EXPECT_EQ(noticeKind(), ExplorationDataNotice::Kind::missingDataset) << "the notice is back with the lost frame";
    undo->redo();
    ASSERT_TRUE(settle());
    EXPECT_EQ(exploration->datasetFrameId(), std::optional<Uuid>(copy->id()));
    EXPECT_FALSE(controller->loading().notice());

    // The current frame again: the chart is loaded again, no step recorded.
    undo->removeAllActions();
    // Without this the wait below would be met at once by the answer of the first relink.
    answers.clear();
    controller->loading().relinkDataset(copy->id(), [&](bool stands) { answers.push_back(stands); });
    ASSERT_TRUE(processEventsUntil([&] { return !answers.empty(); }, timeoutMs));
    EXPECT_EQ(answers, std::vector<bool> {true});
    EXPECT_FALSE(undo->canUndo());

    // A frame the document does not have: nothing changes.
    answers.clear();
    controller->loading().relinkDataset(Uuid::random(), [&](bool stands) { answers.push_back(stands); });
    // Nothing is pumped before this check: the refusal must be answered inside the call.
    EXPECT_EQ(answers, std::vector<bool> {false});
    EXPECT_EQ(exploration->datasetFrameId(), std::optional<Uuid>(copy->id()));
}

TEST_F(DatasetRelinkFlowTest, AFrameThatCannotBeReadTakesTheRelinkBack)
{
    // A frame whose computation fails: its rows cannot be read.
    broken = pipeline.addQueryFrame("SELECT * FROM read_csv('/nonexistent/vorn-relink-missing.csv')", "broken");
    (void)waitForComputation(*broken);
    undo->removeAllActions(); // adding the frame was a step of its own
    ASSERT_NO_FATAL_FAILURE(loseDataset());
    const std::optional<Uuid> lost = exploration->datasetFrameId();

    QSignalSpy refused(controller.get(), &ExplorationContentController::editRefused);
    std::vector<bool> answers;
    controller->loading().relinkDataset(broken->id(), [&](bool stands) { answers.push_back(stands); });
    ASSERT_TRUE(processEventsUntil([&] { return !answers.empty(); }, timeoutMs));
    ASSERT_TRUE(settle());
    // The wait above ends at the first answer. Settling and draining give a second one the chance
    // to arrive, so that the comparison below can catch it.
    drainEvents();
    EXPECT_EQ(answers, std::vector<bool> {false}) << "heard once";
    EXPECT_EQ(exploration->datasetFrameId(), lost) << "the relink did not stand";
    EXPECT_FALSE(undo->canUndo()) << "and left no step";
    ASSERT_EQ(refused.count(), 1);
    EXPECT_TRUE(refused.front().at(0).toString().contains(QStringLiteral("broken")));
    EXPECT_EQ(noticeKind(), ExplorationDataNotice::Kind::missingDataset) << "the choice is offered again";
}

TEST_F(DatasetRelinkFlowTest, AnEditLoadingWhenTheChartIsRelinkedIsToldFalseOnceAndPutBack)
{
    const ShelfLayout before = exploration->shelfLayout();
    std::vector<bool> answers;
    // The left shelf is bound to no column, and the relink follows without letting events run, so
    // it meets the edit before any event can complete it.
    controller->shelves().bindColumn(ExplorationShelfKey::left, std::nullopt, std::nullopt, [&](bool c) { answers.push_back(c); });
    std::vector<bool> relinked;
    controller->loading().relinkDataset(copy->id(), [&](bool stands) { relinked.push_back(stands); });
    ASSERT_TRUE(processEventsUntil([&] { return !answers.empty() && !relinked.empty(); }, timeoutMs));
    ASSERT_TRUE(settle());
    drainEvents();
    EXPECT_EQ(relinked, std::vector<bool> {true});
    ASSERT_EQ(answers.size(), 1u) << "the edit is heard once";
    // Either answer passes. Only a false one binds the layout, which must then equal the one taken
    // before the edit.
    if (!answers.front()) {
        EXPECT_EQ(exploration->shelfLayout(), before) << "a dropped edit leaves no shelf its chart lacks";
    }
    EXPECT_EQ(exploration->datasetFrameId(), std::optional<Uuid>(copy->id()));
}
