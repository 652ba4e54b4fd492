// A frame's own computation (FramePipeline) against the real engine on
// generated files, the charts a new preview reaches over the canvas, and
// advisories that follow a frame's new name.

#include "PipelineTestSupport.h"

#include "VornTrevani/Canvas/CanvasConnections.h"
#include "VornTrevani/Canvas/CanvasNotifications.h"
#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/Document/DocumentCanvas.h"
#include "VornTrevani/Document/DocumentSourcesManager.h"
#include "VornTrevani/Pipeline/FramePipeline.h"
#include "VornTrevani/Pipeline/FrameRunner.h"

#include <VornCore/Analyses/DistributionChartData.h>
#include <VornCore/Analyses/DistributionReader.h>
#include <VornCore/Filters/FilterRule.h>
#include <VornCore/Preview/ArrowPreviewData.h>
#include <VornCore/Preview/EngineCacheFolders.h>
#include <VornCore/Preview/MaterializedFrame.h>
#include <VornCore/Preview/PreviewEngine.h>
#include <VornCore/Preview/Schema.h>
#include <VornCore/Sources/LocalFlowSource.h>

#include <QDir>

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// Calls FramePipeline directly on frames and compares the stored state, the frame's task, the
// advisories and the undo steps with what a generated file must give. Most tests run without a
// serving controller, so results are stored in the frame and nothing is announced; one test has a
// controller and shows that the same call is then handed to it. A computation runs in the
// background, so a test starts it, takes hold of the task while it is active, waits, and then
// reads the state. The checkpoint test gives the document an engine with its own cache folder and
// counts the files there.
bool hasErrorOf(const DocumentAdvisoryCenterManager& advisories, const Uuid& frameId)
{
    return std::any_of(advisories.advisories().begin(), advisories.advisories().end(),
        [&](const Advisory& advisory) { return advisory.frameId() == frameId && advisory.isError(); });
}

// Without a controller serving the frame (the document's frames get
// controllers that do nothing).
class FrameOwnComputation : public testing::Test {
protected:
    // False leaves out the serving controller, so each computation has to be asked for by the
    // test.
    PipelineDocument fixture{false};
};

} // namespace

TEST_F(FrameOwnComputation, StoresAMaterializedPreviewAndEverythingElseWithoutAnnouncingIt)
{
    const auto frame = fixture.addFileFrame(fixture.writeFile("sales.csv", generatedCsv(120)));
    // Below the file's 120 rows, so that the count of the whole file and the length of the preview
    // differ.
    frame->recordLimit = 100;
    fixture.changes->clear();

    FramePipeline::computeFrame(*frame);
    // Taken right after the start, because the runner names a task only while it is active; the
    // pointer kept here still gives the final status later.
    const auto task = frameRunner(*frame).activePreviewTask();
    ASSERT_TRUE(task) << "the computation shows as the frame's task";
    ASSERT_TRUE(waitForComputation(*frame));

    ASSERT_TRUE(frame->state()->schema);
    EXPECT_EQ(frame->state()->schema->columns.size(), 5u);
    ASSERT_TRUE(frame->state()->shape);
    EXPECT_EQ(frame->state()->shape->nRows, 120u);
    ASSERT_TRUE(frame->state()->preview);
    EXPECT_EQ(frame->state()->preview->nRows(), 100) << "the row limit holds";
    EXPECT_EQ(frame->state()->arrowPreview, nullptr) << "the streamed preview is the controller's";
    EXPECT_EQ(frame->state()->previewType, PreviewType::DataFrame);
    ASSERT_TRUE(frame->state()->distributions->columns) << "the frame's own computation always counts values";
    EXPECT_EQ(frame->state()->distributions->columns->size(), 5u);
    EXPECT_EQ(frame->state()->distributions->charts.count("amount"), 1u);
    EXPECT_FALSE(frame->state()->isLoadingPreview);
    EXPECT_FALSE(frame->state()->isLoadingDistributions);
    EXPECT_EQ(task->status(), ActivityTask::Status::completed);
    // A completed task must also leave the document's list, or its activity would go on showing.
    EXPECT_TRUE(fixture.activities().tasks().empty());
    EXPECT_TRUE(fixture.changes->announcements.empty()) << "stored only: no controller announces them";
}

TEST_F(FrameOwnComputation, AFailureBecomesTheFramesErrorAndTheNextSuccessClearsIt)
{
    // Only the path is made here. No file exists behind it yet, so the first computation has to
    // fail.
    const QString path = fixture.folder.filePath("later.csv");
    const auto frame = fixture.addFileFrame(path);

    FramePipeline::computeFrame(*frame);
    const auto failing = frameRunner(*frame).activePreviewTask();
    ASSERT_TRUE(waitForComputation(*frame));
    EXPECT_EQ(failing->status(), ActivityTask::Status::failed);
    EXPECT_FALSE(frame->state()->schema);
    ASSERT_TRUE(hasErrorOf(fixture.advisories(), frame->id()));
    EXPECT_EQ(fixture.advisories().advisories().front().type(), AdvisoryType::errorCompute);

    // The file now appears under the same path. The frame is not touched, so a plain new
    // computation must succeed and take the old error away.
    fixture.writeFile("later.csv", generatedCsv(12));
    FramePipeline::computeFrame(*frame);
    ASSERT_TRUE(waitForComputation(*frame));
    ASSERT_TRUE(frame->state()->shape);
    EXPECT_EQ(frame->state()->shape->nRows, 12u);
    EXPECT_FALSE(hasErrorOf(fixture.advisories(), frame->id()));
}

TEST_F(FrameOwnComputation, TheNewestOfTwoComputationsWins)
{
    const auto frame = fixture.addFileFrame(fixture.writeFile("a.csv", generatedCsv(40)));
    FramePipeline::computeFrame(*frame);
    const auto first = frameRunner(*frame).activePreviewTask();
    // The source changes while the first computation may still be running: 40 rows belong to the
    // old file, 7 to the new one.
    frame->flowDataFrame()->setSource(
        AnyFlowSource(LocalFlowSource(FileUrl(fixture.writeFile("b.csv", generatedCsv(7)).toStdString()))));
    FramePipeline::computeFrame(*frame);
    ASSERT_TRUE(waitForComputation(*frame));
    // The replaced computation is waited for as well, so that its end cannot write the old rows
    // after the checks.
    ASSERT_TRUE(processEventsUntil([&] { return first->hasEnded(); }, 30000));

    // Being replaced counts as cancelled, not as failed.
    EXPECT_EQ(first->status(), ActivityTask::Status::cancelled);
    ASSERT_TRUE(frame->state()->shape);
    EXPECT_EQ(frame->state()->shape->nRows, 7u);
    EXPECT_EQ(frame->state()->preview->nRows(), 7);
}

TEST_F(FrameOwnComputation, TheFilteredPreviewStoresTheFilteredRowsAndFallsBackToTheFrameWithoutFilters)
{
    const auto frame = fixture.addFileFrame(fixture.writeFile("sales.csv", generatedCsv(50)));
    // Set on the frame itself, since no controller is there to open the panel.
    frame->showFilters = true;
    // Of ids 1 to 50 the rule keeps 46 to 50, five rows.
    frame->setFilters({FilterRule{"id", ComparisonOperator::GREATER_THAN, {AnyDatabaseValue(int64_t(45))}}});

    FramePipeline::computeFilteredPreview(*frame);
    ASSERT_TRUE(processEventsUntil([&] { return frame->state()->previewType == PreviewType::Filters; }, 30000));
    drainEvents();
    ASSERT_TRUE(frame->state()->preview);
    EXPECT_EQ(frame->state()->preview->nRows(), 5);
    EXPECT_EQ(frame->state()->shape->nRows, 5u);
    EXPECT_FALSE(frame->state()->isLoadingPreview);

    // No filters: the frame's whole computation.
    frame->setFilters({});
    FramePipeline::computeFilteredPreview(*frame);
    ASSERT_TRUE(waitForComputation(*frame));
    // The preview type has to go back along with the rows, or the frame's own rows would pass for
    // filtered ones.
    EXPECT_EQ(frame->state()->previewType, PreviewType::DataFrame);
    EXPECT_EQ(frame->state()->shape->nRows, 50u);
}

TEST_F(FrameOwnComputation, NewImportOptionsReplaceTheFlowClearTheErrorsAndRecompute)
{
    const auto frame = fixture.addFileFrame(fixture.folder.filePath("missing.csv"));
    FramePipeline::computeFrame(*frame);
    ASSERT_TRUE(waitForComputation(*frame));
    ASSERT_TRUE(hasErrorOf(fixture.advisories(), frame->id()));

    const FlowDataFramePtr before = frame->flowDataFrame();
    // The new flow takes the frame's id, so the frame and everything that refers to it by id stay
    // linked.
    auto replacement = FlowDataFrame::make(frame->id(), "sales",
        AnyFlowSource(LocalFlowSource(FileUrl(fixture.writeFile("sales.csv", generatedCsv(9)).toStdString()))));
    FramePipeline::applyImportOptions(*frame, replacement, &fixture.document->undoManager());
    // Checked before waiting: the old error goes when the options are applied, not when the new
    // computation succeeds.
    EXPECT_FALSE(hasErrorOf(fixture.advisories(), frame->id())) << "cleared at once";
    ASSERT_TRUE(waitForComputation(*frame));
    ASSERT_TRUE(frame->state()->shape);
    EXPECT_EQ(frame->state()->shape->nRows, 9u);

    fixture.document->undoManager().undo();
    // Undo restores the former flow object itself, although it points to a missing file.
    EXPECT_EQ(frame->flowDataFrame(), before);
}

TEST_F(FrameOwnComputation, RelinkingALocalFileForgetsTheOldRowsRecordsTheSourceAndUndoes)
{
    const QString path = fixture.writeFile("sales.csv", generatedCsv(9));
    const auto frame = fixture.addFileFrame(path);
    FramePipeline::computeFrame(*frame);
    ASSERT_TRUE(waitForComputation(*frame));
    ASSERT_EQ(frame->state()->shape->nRows, 9u);
    const FlowDataFramePtr before = frame->flowDataFrame();
    // Kept to show later that relinking changes where the source points and not which source it
    // is.
    const Uuid sourceId = before->source().as<LocalFlowSource>()->id();

    // The same path with another file behind it: the engine's kept rows of
    // the old file must not answer.
    fixture.writeFile("sales.csv", generatedCsv(5));
    ASSERT_TRUE(FramePipeline::relinkLocalFile(*frame, FileUrl(path.toStdString()), &fixture.document->undoManager()));
    ASSERT_TRUE(waitForComputation(*frame));
    // Nine rows here would mean that the engine answered from what it kept of the old file.
    EXPECT_EQ(frame->state()->shape->nRows, 5u);

    const QString moved = fixture.writeFile("moved.csv", generatedCsv(7));
    ASSERT_TRUE(FramePipeline::relinkLocalFile(*frame, FileUrl(moved.toStdString()), &fixture.document->undoManager()));
    ASSERT_TRUE(waitForComputation(*frame));
    EXPECT_EQ(frame->state()->shape->nRows, 7u);
    // Source id, flow id and flow name must survive the relink; just the path is new.
    const auto* relinked = frame->flowDataFrame()->source().as<LocalFlowSource>();
    ASSERT_TRUE(relinked);
    EXPECT_EQ(relinked->id(), sourceId);
    EXPECT_EQ(relinked->url().path(), moved.toStdString());
    EXPECT_EQ(frame->flowDataFrame()->id(), before->id());
    EXPECT_EQ(frame->flowDataFrame()->name(), before->name());
    // The list of used sources may be updated after the computation has ended, so it is polled.
    ASSERT_TRUE(processEventsUntil([&] {
        for (const auto& used : fixture.document->sourcesManager()->usedSources())
            if (const auto* local = used->anyFlowSource().as<LocalFlowSource>(); local && local->url().path() == moved.toStdString())
                return true;
        return false;
    })) << "the new file is among the project's used sources";

    // Two relinks made two undo steps, the first of them for an unchanged path, so it takes two
    // undos to reach the first flow.
    fixture.document->undoManager().undo();
    fixture.document->undoManager().undo();
    EXPECT_EQ(frame->flowDataFrame(), before);

    const auto query = fixture.addQueryFrame("SELECT 1 AS x", "query");
    const FlowDataFramePtr queryFlow = query->flowDataFrame();
    // A query has no file to relink: the call returns false and leaves the flow as it was.
    EXPECT_FALSE(FramePipeline::relinkLocalFile(*query, FileUrl(moved.toStdString()), &fixture.document->undoManager()));
    EXPECT_EQ(query->flowDataFrame(), queryFlow) << "only a local file's frame is relinked";
}

TEST(FramePipelineWithController, TheControllerComputesAFrameItServes)
{
    PipelineDocument fixture;
    const auto frame = fixture.addFileFrame(fixture.writeFile("sales.csv", generatedCsv(30)));
    ASSERT_TRUE(settleFrame(fixture, *frame));
    // Emptied so that a streamed preview found afterwards must come from the computation started
    // below and not from settling.
    editState(*frame, [&](FrameState& s) { s.arrowPreview = nullptr; });
    fixture.changes->clear();

    FramePipeline::computeFrame(*frame);
    ASSERT_TRUE(waitForComputation(*frame));
    EXPECT_TRUE(frame->state()->arrowPreview) << "the controller's streamed preview, not the frame's own";
    // The two forms exclude each other: with the streamed preview stored, the materialized one is
    // empty.
    EXPECT_EQ(frame->state()->preview, nullptr);
    EXPECT_FALSE(fixture.changes->naming(FrameChangeSets::previewDidUpdate).empty()) << "the views hear of the results";
}

TEST(FrameCheckpoint, CreateCheckpointStoresOneCheckpointOfTheFrame)
{
    // Declared before the fixture, so the folder outlives the document and the engine that writes
    // into it, and is removed after them.
    QTemporaryDir cache;
    const EngineCacheFolders folders = EngineCacheFolders::inside(cache.path().toStdString());
    DocumentFeatures features = pipelineFeatures();
    // Replaces the first manager of the pipeline features, so this relies on the engine manager
    // standing first in that list. The lambda copies the folders, as it may run after this
    // statement.
    features.managers.front()
        = DocumentCoreEngineManager::managerType([folders] { return std::make_shared<PreviewEngine>(folders); });
    PipelineDocument fixture(false, features);
    const auto frame = fixture.addFileFrame(fixture.writeFile("sales.csv", generatedCsv(80)));
    const QDir checkpoints(QString::fromStdString(folders.checkpoints));
    const auto parquetFiles = [&] { return checkpoints.entryList({QStringLiteral("*.parquet")}, QDir::Files).size(); };
    // An empty start makes the single file counted below the one this test created.
    ASSERT_EQ(parquetFiles(), 0);

    FramePipeline::createCheckpoint(*frame);
    ASSERT_TRUE(processEventsUntil([&] { return parquetFiles() == 1; }, 30000));
    // The file can appear before its task has left the list, so the two are waited for one after
    // the other.
    ASSERT_TRUE(processEventsUntil([&] { return fixture.activities().tasks().empty(); }, 5000));
    EXPECT_FALSE(hasErrorOf(fixture.advisories(), frame->id()));
    EXPECT_FALSE(frameRunner(*frame).activePreviewTask()) << "a checkpoint computes nothing";

    // The checkpoint serves the frame's next computation.
    FramePipeline::computeFrame(*frame);
    // The frame had not been computed before, so all 80 rows are counted by this run.
    ASSERT_TRUE(waitForComputation(*frame));
    EXPECT_EQ(frame->state()->shape->nRows, 80u);
}
