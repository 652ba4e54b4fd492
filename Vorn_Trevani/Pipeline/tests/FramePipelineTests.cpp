// The frame computation against the real engine on generated files: what a
// computation stores on the frame, the order of its stages, latest-wins
// dropping, failures and their advisories, checkpoints, cancellation.

#include "PipelineTestSupport.h"

#include "VornTrevani/Pipeline/FrameRunner.h"
#include "VornTrevani/Platform/PerformanceTracker.h"
#include "VornTrevani/Platform/BackgroundPool.h"

#include <VornCore/Analyses/DistributionChartData.h>
#include <VornCore/Analyses/DistributionReader.h>
#include <VornCore/Preview/ArrowPreviewData.h>
#include <VornCore/Preview/PreviewEngine.h>
#include <VornCore/Preview/Schema.h>

#include <gtest/gtest.h>

#include <QFileInfo>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <set>

using namespace vorn;
using namespace vorn::test;

namespace {

// Records the signposts while it lives.
class SignpostRecorder {
public:
    // Installs a callback through a static function, so it serves the whole process, not one
    // fixture. The callback holds the raw `this`, so the recorder must stay where it was built
    // until its destructor runs. The tests declare it after the fixture, which means it is taken
    // out again before the fixture is torn down.
    SignpostRecorder()
    {
        PerformanceTracker::setRecorder([this](bool begin, PointOfInterest point, PerformanceTracker::SignpostId) {
            {
                // Signposts can arrive from worker threads while the test reads the list, hence
                // the lock. Its scope closes before the notify below, so a woken waiter can take
                // the mutex without first blocking on it.
                std::lock_guard lock(m_mutex);
                // An entry is the phase, a space and the signpost's name, such as "begin
                // computeFrame". The lookups below compare the whole string, so a test must spell
                // it exactly that way.
                m_events.push_back((begin ? "begin " : "end ") + std::string(signpostName(point)));
            }
            m_recorded.notify_all();
        });
    }
    // An empty function replaces the callback, so a signpost raised later no longer reaches this
    // object's members.
    ~SignpostRecorder() { PerformanceTracker::setRecorder({}); }

    [[nodiscard]] std::vector<std::string> events() const
    {
        // Returns a copy made under the lock, so callers can search and print it while workers
        // keep recording. Two calls in a row may therefore see lists of different length.
        std::lock_guard lock(m_mutex);
        return m_events;
    }
    [[nodiscard]] int count(const std::string& event) const
    {
        const auto all = events();
        return int(std::count(all.begin(), all.end(), event));
    }
    [[nodiscard]] long position(const std::string& event) const
    {
        const auto all = events();
        const auto found = std::find(all.begin(), all.end(), event);
        // The index of the first match, or -1 when the event was never recorded. As -1 is below
        // every real index, a "less than" check also holds for a missing event; a "greater than"
        // check against an index known to be 0 or more proves that the event is there.
        return found == all.end() ? -1 : long(found - all.begin());
    }

    // Blocks the calling thread (the main thread: no event is processed
    // meanwhile) until `event` is recorded.
    bool waitFor(const std::string& event, int timeoutMs = 20000)
    {
        std::unique_lock lock(m_mutex);
        // The predicate is tested before the first wait, so an event recorded earlier returns true
        // at once. The mutex is released while waiting, which lets the callback append. On a
        // timeout the result is the predicate's last value, so false means that the event did not
        // come.
        return m_recorded.wait_for(lock, std::chrono::milliseconds(timeoutMs),
            [&] { return std::find(m_events.begin(), m_events.end(), event) != m_events.end(); });
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_recorded;
    std::vector<std::string> m_events;
};


// The names of the frame's schema columns (none without a schema).
std::vector<std::string> schemaColumns(const DataFrame& frame)
{
    std::vector<std::string> names;
    if (frame.state()->schema) {
        for (const auto& column : frame.state()->schema->columns)
            names.push_back(column.name);
    }
    return names;
}

// Gives one "column:kind" entry per chart, in the order of the chart map. That order is by column
// name rather than by schema position, which is why the expected lists run amount, day, flag, id,
// name.
std::vector<std::string> chartKinds(const DataFrame& frame)
{
    std::vector<std::string> kinds;
    for (const auto& [name, chart] : frame.state()->distributions->charts) {
        // Indexed by the numeric value of the chart's type, so the order of these names has to
        // follow the order of the enumerators.
        static const char* names[] = {"binned", "time", "boolean", "string"};
        kinds.push_back(name + ":" + names[int(chart->type())]);
    }
    return kinds;
}

} // namespace

TEST(FramePipeline, AFrameOverAFileGetsItsSchemaPreviewShapeDistributionsAndCharts)
{
    PipelineDocument fixture;
    const auto frame = fixture.addFileFrame(fixture.writeFile("sales.csv", generatedCsv(200)));
    // Adding the frame already sets off computations of its own. They have to be over before the
    // test asks for one more, or the task picked up below might belong to one of them.
    ASSERT_TRUE(settleFrame(fixture, *frame));
    // The argument asks for the distributions and charts as well; with false the run stops short
    // of them.
    fixture.controller(*frame)->computeFrame(true);
    // The task is fetched right after the request, before any event is processed, and the handle
    // is kept: ended tasks leave the activity list, as the last check of this test shows.
    const auto task = frameRunner(*frame).activePreviewTask();
    ASSERT_TRUE(waitForComputation(*frame));

    EXPECT_EQ(schemaColumns(*frame), (std::vector<std::string>{"id", "name", "flag", "day", "amount"}));
    ASSERT_TRUE(frame->state()->shape);
    EXPECT_EQ(frame->state()->shape->nRows, 200u);
    EXPECT_EQ(frame->state()->shape->nColumns, 5u);
    ASSERT_TRUE(frame->state()->arrowPreview);
    EXPECT_EQ(frame->state()->preview, nullptr);
    EXPECT_EQ(frame->state()->previewType, PreviewType::DataFrame);
    EXPECT_EQ(frame->state()->arrowPreview->nRows(), 200);
    // The arguments are column then row, both from zero: row 199 of column 0 is the id of the
    // 200th data line. Column 3 in the next check is the day.
    EXPECT_EQ(frame->state()->arrowPreview->stringValue(0, 199), "200");
    EXPECT_EQ(frame->state()->arrowPreview->stringValue(3, 0), "2024-01-02");

    ASSERT_TRUE(frame->state()->distributions->columns);
    EXPECT_EQ(frame->state()->distributions->columns->size(), 5u);
    EXPECT_EQ(frame->state()->distributions->readers.size(), 5u);
    EXPECT_EQ(chartKinds(*frame),
        (std::vector<std::string>{"amount:binned", "day:time", "flag:boolean", "id:binned", "name:string"}));
    for (const auto& [name, loading] : frame->state()->distributions->isLoadingChart)
        EXPECT_FALSE(loading) << name;
    const auto flag = frame->state()->distributions->charts.at("flag")->baseBoolean();
    // 66 + 134 = 200, so the two counts together account for every row of the file.
    EXPECT_EQ(flag->trueCount, 66);
    EXPECT_EQ(flag->falseCount, 134);
    EXPECT_EQ(frame->state()->distributions->charts.at("name")->baseString()->values.size(), 7u);

    EXPECT_EQ(task->status(), ActivityTask::Status::completed);
    EXPECT_EQ(task->title(), "Updating Preview | sales");
    // There are five charts but just three chart subtasks: the two binned ones (amount, id) and
    // the time one (day). The boolean and string charts add none, so the total is 10.
    EXPECT_EQ(task->totalSubtaskCount(), 2 + 5 + 3) << "schema, preview, five value counts, three charts";
    EXPECT_EQ(task->completedSubtaskCount(), task->totalSubtaskCount());
    EXPECT_TRUE(fixture.advisories().advisories().empty() || !fixture.advisories().advisories().front().isError());
    EXPECT_TRUE(fixture.activities().tasks().empty()) << "finished tasks are pruned";
}

TEST(FramePipeline, TheGridsVisibleColumnsAreCountedFirstAndEachColumnShowsAsItsCountsArrive)
{
    PipelineDocument fixture;
    const auto frame = fixture.addFileFrame(fixture.writeFile("sales.csv", generatedCsv(200)));
    ASSERT_TRUE(settleFrame(fixture, *frame));
    frame->view = FrameView::distributions;
    // The runner asks this callback which columns the grid shows. It names them out of schema
    // order on purpose: the order expected further down can then come from nowhere but here.
    frameRunner(*frame).setVisibleDistributionColumns([] { return std::vector<std::string> {"day", "amount"}; });
    SignpostRecorder signposts;
    // Drops the announcements of the computations that settled the frame, so the loop below sees
    // this run's alone.
    fixture.changes->clear();
    fixture.controller(*frame)->computeFrame(true);
    ASSERT_TRUE(waitForComputation(*frame));
    frameRunner(*frame).setVisibleDistributionColumns(nullptr);

    // Every announcement of the stage while it runs shows one column more.
    std::vector<std::string> shown;
    for (const auto& announcement : fixture.changes->naming(FrameChange::distributions)) {
        const auto& columns = announcement.state->distributions->columns;
        // Skips announcements that bring no new column. With two names in `shown`, a state of two
        // columns is passed over, one of three is taken, and one of four fails the assertion below
        // because two columns came at once.
        if (!announcement.state->isLoadingDistributions || !columns || columns->size() <= shown.size())
            continue;
        ASSERT_EQ(columns->size(), shown.size() + 1) << "one announcement per column";
        // New columns are appended, so the last one is the column whose counts have just arrived.
        shown.push_back(columns->back()->name());
        const auto& counted = announcement.state->distributions->readers;
        EXPECT_TRUE(counted.count(shown.back())) << "its values are readable at once";
    }
    // First the visible columns in the callback's order, then the others in schema order: id,
    // name, flag. A visible column does not come a second time in the second part.
    EXPECT_EQ(shown, (std::vector<std::string> {"day", "amount", "id", "name", "flag"}));
    EXPECT_EQ(signposts.count("begin getValueCounts"), 5) << "one pass over each column, no more";
    EXPECT_EQ(signposts.count("begin getBinnedDistribution"), 2);
    EXPECT_EQ(signposts.count("begin getTimeDistribution"), 1);
    EXPECT_FALSE(frame->state()->isLoadingDistributions);
    EXPECT_EQ(frame->state()->distributions->columns->size(), 5u);
}

// A number or date column counted before its chart's turn says its chart is
// coming: no announcement shows it with neither a chart nor that flag.
TEST(FramePipeline, ANumberOrDateColumnCountedBeforeItsChartsTurnHasItsChartComing)
{
    PipelineDocument fixture;
    const auto frame = fixture.addFileFrame(fixture.writeFile("sales.csv", generatedCsv(200)));
    ASSERT_TRUE(settleFrame(fixture, *frame));
    int checked = 0;
    // The changes are not cleared here, unlike in other tests: the announcements of interest are
    // those of the frame's first computation, made while it had no charts from an earlier run. The
    // mask picks announcements that touch the distributions or the loading flags.
    for (const auto& announcement : fixture.changes->naming(FrameChange::distributions | FrameChange::loading)) {
        const FrameState& state = *announcement.state;
        if (!state.isLoadingDistributions || !state.distributions->columns)
            continue;
        const FrameDistributions& distributions = *state.distributions;
        // These are the three columns with a binned or time chart. Once a loading state holds any
        // counted column, all three must have either their chart or a raised flag, whether or not
        // their own counts are in.
        for (const char* name : {"day", "amount", "id"}) {
            if (distributions.charts.count(name))
                continue;
            // Looks the entry up instead of indexing, so that a missing flag fails the check just
            // as a lowered one does.
            const auto loading = distributions.isLoadingChart.find(name);
            EXPECT_TRUE(loading != distributions.isLoadingChart.end() && loading->second) << name;
            // Counts the states really examined. Without it the test would pass on an empty loop,
            // for example if charts were announced together with their counts.
            ++checked;
        }
    }
    EXPECT_GT(checked, 0) << "the first computation has no chart before each one's turn";
    for (const auto& [name, loading] : frame->state()->distributions->isLoadingChart)
        EXPECT_FALSE(loading) << name << ": the computation ends every flag it raised";
    EXPECT_EQ(chartKinds(*frame),
        (std::vector<std::string>{"amount:binned", "day:time", "flag:boolean", "id:binned", "name:string"}));
}

// A computation without distributions that replaces one still charting
// leaves no chart shown as coming: the replaced run never ends its flags.
TEST(FramePipeline, AComputationReplacingOneThatWasChartingEndsItsChartFlags)
{
    PipelineDocument fixture;
    // Far more rows than in the other tests, to leave time for the second request to come in while
    // charts are still being made.
    const auto frame = fixture.addFileFrame(fixture.writeFile("sales.csv", generatedCsv(20000)));
    ASSERT_TRUE(settleFrame(fixture, *frame));
    const auto controller = fixture.controller(*frame);
    ASSERT_TRUE(controller);
    const auto anyChartComing = [&] {
        const auto& flags = frame->state()->distributions->isLoadingChart;
        return std::any_of(flags.begin(), flags.end(), [](const auto& flag) { return flag.second; });
    };
    controller->computeFrame(true);
    ASSERT_TRUE(processEventsUntil(anyChartComing, 20000)) << "the full computation shows its charts as coming";
    // Takes over while at least one flag is up. This run makes no charts itself, so it has to
    // lower flags that it did not raise.
    controller->computeFrame(false);
    ASSERT_TRUE(settleFrame(fixture, *frame));
    EXPECT_FALSE(anyChartComing());
}

// A frame of the change history's own (internal) is computed once when
// bound, never checkpointed; a frame of the document is checkpointed and
// computed again on top of its checkpoint.
TEST(FramePipeline, AnInternalFrameIsComputedWithoutACheckpoint)
{
    PipelineDocument fixture;
    const QString path = fixture.writeFile("sales.csv", generatedCsv(50));
    for (const bool internal : {true, false}) {
        SCOPED_TRACE(internal ? "internal" : "document's");
        // Built anew in each pass, so the counts of the internal frame do not carry over into
        // those of the document's frame.
        SignpostRecorder signposts;
        std::shared_ptr<DataFrame> frame;
        if (internal) {
            // As the change history's bottom panel makes its frames.
            frame = DataFrame::make(fixture.document.get(),
                FlowDataFrame::make(Uuid::random(), "sales", AnyFlowSource(LocalFlowSource(FileUrl(path.toStdString())))), std::nullopt);
            // Has to be set before the binding on the next line, because binding is what starts
            // the frame's computation and decides on a checkpoint.
            frame->isInternal = true;
            fixture.document->bindFrameController(*frame);
        } else {
            frame = fixture.addFileFrame(path);
        }
        const auto controller = fixture.controller(*frame);
        ASSERT_TRUE(controller);
        // The internal frame computes once. The document's frame computes once when added and once
        // more on top of its checkpoint.
        const int expected = internal ? 1 : 2;
        ASSERT_TRUE(processEventsUntil([&] {
            return signposts.count("end computeFrame") >= expected && !controller->isCheckpointing();
        }, 30000));
        ASSERT_TRUE(waitForComputation(*frame));
        // The wait above ends as soon as the expected number is reached. Letting the pool finish
        // and the queued events run gives a surplus computation the chance to show before the
        // exact count is checked.
        ASSERT_TRUE(backgroundPool().waitForDone(30000));
        drainEvents();
        EXPECT_EQ(signposts.count("begin computeFrame"), expected);
        EXPECT_TRUE(frame->state()->arrowPreview);
        // This frame was bound by hand rather than added through the fixture, so its controller is
        // removed by hand before the frame goes out of scope.
        if (internal)
            fixture.document->removeFrameController(frame->id());
    }
}

TEST(FramePipeline, TheSchemaComesFirstAndEveryStageEndsInsideTheComputation)
{
    PipelineDocument fixture;
    const auto frame = fixture.addFileFrame(fixture.writeFile("sales.csv", generatedCsv(50)));
    ASSERT_TRUE(settleFrame(fixture, *frame));
    SignpostRecorder signposts;
    fixture.controller(*frame)->computeFrame(true);
    ASSERT_TRUE(waitForComputation(*frame));

    const long schemaEnd = signposts.position("end computeSchema");
    // Guards the comparisons below: with the schema's end known to be recorded, a stage that
    // begins after it must have been recorded too.
    ASSERT_GE(schemaEnd, 0);
    EXPECT_LT(signposts.position("begin computeFrame"), signposts.position("begin computeSchema"));
    for (const char* stage : {"computePreview", "computeShape", "computeDistributions", "computeDistributionCharts"}) {
        SCOPED_TRACE(stage);
        EXPECT_GT(signposts.position(std::string("begin ") + stage), schemaEnd) << "the stages need the schema";
        // The signpost of the whole computation has to close last, although the stages may overlap
        // or finish in any order among themselves.
        EXPECT_LT(signposts.position(std::string("end ") + stage), signposts.position("end computeFrame"))
            << ::testing::PrintToString(signposts.events());
    }
    EXPECT_EQ(signposts.count("begin getValueCounts"), 5);
    EXPECT_EQ(signposts.count("begin getBinnedDistribution"), 2);
    EXPECT_EQ(signposts.count("begin getTimeDistribution"), 1);
}

TEST(FramePipeline, WithoutDistributionsTheTaskCompletesWithThePreviewAlone)
{
    PipelineDocument fixture;
    const auto frame = fixture.addFileFrame(fixture.writeFile("sales.csv", generatedCsv(50)));
    ASSERT_TRUE(settleFrame(fixture, *frame));
    // Starts after the frame has settled, since the settling runs make distributions too and would
    // spoil the zero counts expected below.
    SignpostRecorder signposts;
    fixture.controller(*frame)->computeFrame(false);
    const auto task = frameRunner(*frame).activePreviewTask();
    ASSERT_TRUE(waitForComputation(*frame));
    EXPECT_EQ(task->status(), ActivityTask::Status::completed);
    EXPECT_EQ(task->totalSubtaskCount(), 4);
    EXPECT_EQ(signposts.count("begin computeDistributions"), 0);
    EXPECT_EQ(signposts.count("begin getValueCounts"), 0);
}

TEST(FramePipeline, TheNewestComputationWinsAndSupersededResultsAreDropped)
{
    PipelineDocument fixture;
    const auto frame = fixture.addFileFrame(fixture.writeFile("sales.csv", generatedCsv(500)));
    ASSERT_TRUE(settleFrame(fixture, *frame));
    const auto controller = fixture.controller(*frame);
    fixture.changes->clear();

    // Three requests in one turn: only the last may reach the frame.
    frame->recordLimit = 10;
    // No event is processed between the three requests, so no result can reach the frame in
    // between. Each task handle is taken before the next request replaces the active task.
    controller->computeFrame(true);
    const auto first = frameRunner(*frame).activePreviewTask();
    frame->recordLimit = 20;
    controller->computeFrame(true);
    const auto second = frameRunner(*frame).activePreviewTask();
    frame->recordLimit = 30;
    controller->computeFrame(true);
    ASSERT_TRUE(waitForComputation(*frame));
    // A superseded task may end later than the newest computation, so the two are waited for
    // separately before their status is read.
    ASSERT_TRUE(processEventsUntil([&] { return first->hasEnded() && second->hasEnded(); }));

    EXPECT_EQ(first->status(), ActivityTask::Status::cancelled);
    EXPECT_EQ(second->status(), ActivityTask::Status::cancelled);
    EXPECT_EQ(frame->state()->arrowPreview->nRows(), 30);
    int previews = 0;
    for (const auto& announcement : fixture.changes->naming(FrameChange::preview)) {
        EXPECT_EQ(announcement.state->previewType, PreviewType::DataFrame);
        EXPECT_EQ(announcement.state->arrowPreview->nRows(), 30) << "a superseded preview never reached the frame";
        ++previews;
    }
    // Checking the row count alone would also pass if the same preview were applied twice; the
    // counter rules that out.
    EXPECT_EQ(previews, 1) << "one fresh preview: the superseded ones were dropped";
    const auto loading = fixture.changes->naming(FrameChange::loading);
    ASSERT_FALSE(loading.empty());
    // The last word on loading must be that nothing loads. A dropped run that raised or kept a
    // flag after the newest one ended would show here.
    EXPECT_FALSE(loading.back().state->isLoadingPreview);
    EXPECT_FALSE(loading.back().state->isLoadingDistributions);
}

TEST(FramePipeline, AFailedComputationBecomesTheFramesErrorAndASuccessfulOneClearsIt)
{
    PipelineDocument fixture;
    const QString path = fixture.writeFile("sales.csv", generatedCsv(20));
    const auto frame = fixture.addFileFrame(path);
    ASSERT_TRUE(settleFrame(fixture, *frame));
    // Keeps the pointer itself. The comparison after the failure is by identity, so it proves that
    // the old preview was left in place, not replaced by an equal one.
    const auto earlier = frame->state()->arrowPreview;
    fixture.changes->clear();

    ASSERT_TRUE(QFile::remove(path));
    const auto engines = coreEngineManager(*fixture.document);
    // Called before the recomputation so that the run has to turn to the file, now gone, rather
    // than to anything the engine still holds for the frame.
    engines->engine()->invalidateFrame(*frame->flowDataFrame());
    fixture.controller(*frame)->computeFrame(true);
    const auto failing = frameRunner(*frame).activePreviewTask();
    ASSERT_TRUE(waitForComputation(*frame));

    EXPECT_EQ(failing->status(), ActivityTask::Status::failed);
    EXPECT_EQ(frame->state()->arrowPreview, earlier) << "the earlier results stay";
    const auto advisories = fixture.errorAdvisories();
    ASSERT_EQ(advisories.size(), 1u);
    EXPECT_EQ(advisories.front().type(), AdvisoryType::errorCompute);
    EXPECT_EQ(advisories.front().frameId(), frame->id());
    auto errors = fixture.changes->naming(FrameChange::error);
    // One announcement carries the failure. The list is read again after the recovery, where a
    // second entry, with no error in its state, stands for the clearing.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors.front().state->error);
    // Asserted first because the loop below would pass on an empty list: the failure must have
    // been reported, and reported without the folder's path.
    ASSERT_FALSE(fixture.environment.capturedMessages.empty());
    for (const QString& message : fixture.environment.capturedMessages)
        EXPECT_FALSE(message.contains(fixture.folder.path())) << "no path reaches crash reporting: " << message.toStdString();

    // The file is back: the next computation clears the error (and so the overlay).
    fixture.writeFile("sales.csv", generatedCsv(30));
    // No invalidation is needed this time: after a failure the next run reads the file as it now
    // is, which the 30 rows show against the 20 of the start.
    fixture.controller(*frame)->computeFrame(true);
    ASSERT_TRUE(waitForComputation(*frame));
    EXPECT_EQ(frame->state()->shape->nRows, 30u);
    EXPECT_TRUE(std::none_of(fixture.advisories().advisories().begin(), fixture.advisories().advisories().end(),
        [](const Advisory& advisory) { return advisory.isError(); }));
    errors = fixture.changes->naming(FrameChange::error);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_FALSE(errors.back().state->error);
}

// A user query that turned the engine's logging on with a file storage
// ended the application once its database closed. Now the frame fails with
// a sentence naming the function, the other frames compute, and the
// document closes as usual.
TEST(FramePipeline, AQueryCallingAnEngineFunctionItMayNotFailsAndTheDocumentGoesOn)
{
    // Held by pointer so that the test can destroy the document at a moment of its choosing;
    // closing it is part of what is tested.
    auto fixture = std::make_unique<PipelineDocument>();
    const QString logs = fixture->folder.filePath("logs");
    const auto refused = fixture->addQueryFrame(
        "SELECT * FROM enable_logging(level = 'trace', storage = 'file', storage_path = '" + logs.toStdString() + "')");
    const auto sales = fixture->addFileFrame(fixture->writeFile("sales.csv", generatedCsv(20)));
    ASSERT_TRUE(waitForComputation(*refused));
    ASSERT_TRUE(settleFrame(*fixture, *sales));

    ASSERT_TRUE(refused->state()->error);
    EXPECT_EQ(refused->state()->error->errorCode(), "error.query.refused_function");
    EXPECT_STREQ(refused->state()->error->what(),
        "enable_logging cannot be called here: it turns the engine's log on or off, or reads or writes it.");
    EXPECT_EQ(sales->state()->shape->nRows, 20u);
    // The query names this path as its log storage, so its absence shows that the call was turned
    // down before it had any effect.
    EXPECT_FALSE(QFileInfo::exists(logs));
    // Work still running on the document has to end first, so that the reset below exercises a
    // plain close.
    ASSERT_TRUE(waitForDocumentTasks(*fixture->document));
    fixture.reset();
}

TEST(FramePipeline, AFileWithAFewBadLinesShowsItsColumnsAndWarnsOfTheLinesLeftOut)
{
    PipelineDocument fixture;
    // Data lines 50 and 200 (the file's lines 51 and 201) hold a field too many.
    QList<QByteArray> lines = generatedCsv(300).split('\n');
    // Index 0 is the header, so index 50 is the 50th data line and the 51st line of the file. The
    // warning counts from one with the header included and hence names 51 and 201, and 300 - 2
    // leaves 298 rows.
    lines[50] += ",extra";
    lines[200] += ",extra";
    const auto frame = fixture.addFileFrame(fixture.writeFile("sales.csv", lines.join('\n')));
    ASSERT_TRUE(settleFrame(fixture, *frame));

    EXPECT_EQ(schemaColumns(*frame), (std::vector<std::string>{"id", "name", "flag", "day", "amount"}));
    ASSERT_TRUE(frame->state()->shape);
    EXPECT_EQ(frame->state()->shape->nRows, 298u);
    // Gathers the warnings anew at each call, so the same lambda serves before and after the file
    // is mended.
    const auto warnings = [&] {
        std::vector<Advisory> found;
        for (const Advisory& advisory : fixture.advisories().advisories())
            if (advisory.type() == AdvisoryType::warningUnreadLines)
                found.push_back(advisory);
        return found;
    };
    ASSERT_EQ(warnings().size(), 1u);
    const Advisory warning = warnings().front();
    EXPECT_EQ(warning.frameId(), frame->id());
    EXPECT_TRUE(warning.isWarning());
    EXPECT_EQ(warning.title(), "2 lines could not be read");
    EXPECT_EQ(warning.description(),
        "These lines don't fit the columns the rest of the file has, so the frame leaves them out. Line numbers: "
        "sales.csv 51, 201.");

    // Mended, the file reads whole and the warning goes.
    const auto engines = coreEngineManager(*fixture.document);
    fixture.writeFile("sales.csv", generatedCsv(300));
    engines->engine()->invalidateFrame(*frame->flowDataFrame());
    fixture.controller(*frame)->computeFrame(true);
    ASSERT_TRUE(waitForComputation(*frame));
    // The warning may change after the computation has ended, so background work and queued events
    // are let through before the list is read.
    ASSERT_TRUE(backgroundPool().waitForDone(30000));
    drainEvents();
    EXPECT_EQ(frame->state()->shape->nRows, 300u);
    EXPECT_TRUE(warnings().empty());
}

TEST(FramePipeline, CancellingTheTaskStopsTheEngineWorkWithoutAnError)
{
    PipelineDocument fixture;
    // A trivial query first, so that the frame can settle. Had it been added with the endless
    // query, the wait on the next line could not succeed.
    const auto frame = fixture.addQueryFrame("SELECT 1 AS n");
    ASSERT_TRUE(settleFrame(fixture, *frame));
    // Now a query that runs for hours unless cancelled.
    frame->flowDataFrame()->setSource(AnyFlowSource(UserProvidedQueryFlowSource(
        "SELECT count(*) AS n FROM range(2000000000000) t(i) WHERE hash(i) % 7 = 3", {}, {})));
    const auto engine = coreEngineManager(*fixture.document)->engine();
    fixture.controller(*frame)->computeFrame(true);
    const auto task = frameRunner(*frame).activePreviewTask();
    // Waits until the engine is really at work, so the cancel has to interrupt a running query and
    // not merely keep one from starting.
    ASSERT_TRUE(processEventsUntil([&] { return engine->hasActiveTasks(); }, 20000));

    task->progress()->cancel();
    // Both halves matter: the frame must stop showing that it loads, and the engine must drop the
    // query. The limit is far below the time the query would need, so finishing by itself cannot
    // pass for a cancel.
    ASSERT_TRUE(processEventsUntil([&] { return !frame->state()->isLoadingPreview && !engine->hasActiveTasks(); }, 20000));
    EXPECT_EQ(task->status(), ActivityTask::Status::cancelled);
    EXPECT_TRUE(fixture.errorAdvisories().empty()) << "a cancel is not an error of the frame";
    drainEvents();
    // The streamed text is evaluated only when the expectation fails, that is when the list has an
    // entry, so `front()` is not called on an empty list.
    EXPECT_TRUE(fixture.environment.capturedMessages.empty())
        << "nor a fault for crash reporting: " << fixture.environment.capturedMessages.front().toStdString();
}

// The main thread held until the preview was read: it takes the schema
// after the rows, so the later stages start from the main thread.
TEST(FramePipeline, APreviewReadBeforeTheMainThreadTakesTheSchemaStillRunsTheLaterStages)
{
    PipelineDocument fixture;
    const auto frame = fixture.addFileFrame(fixture.writeFile("sales.csv", generatedCsv(50)));
    ASSERT_TRUE(settleFrame(fixture, *frame));
    // Empties the shape left by the settling runs; a shape found at the end must then come from
    // this computation.
    editState(*frame, [](FrameState& state) { state.shape.reset(); }, FrameChange::shape);
    const auto before = frame->state()->arrowPreview;
    SignpostRecorder signposts;
    fixture.controller(*frame)->computeFrame(true);
    const auto task = frameRunner(*frame).activePreviewTask();
    // Blocks the main thread without processing events, so the schema's handover stays queued
    // while the worker reads the rows.
    ASSERT_TRUE(signposts.waitFor("end computePreview"));
    // The preview's last step (it hands over to the stages) follows its signpost.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(signposts.count("begin computeShape"), 0) << "the stages wait for the main thread";

    // Events are processed again from here on: the main thread takes the schema and the stages
    // held back until now can start.
    ASSERT_TRUE(waitForComputation(*frame));
    EXPECT_EQ(task->status(), ActivityTask::Status::completed);
    EXPECT_NE(frame->state()->arrowPreview, before);
    ASSERT_TRUE(frame->state()->shape);
    EXPECT_EQ(frame->state()->shape->nRows, 50u);
    EXPECT_EQ(frame->state()->distributions->columns->size(), 5u);
    // Both the preview's end and the schema's arrival could start the later stages. Exactly one
    // begin shows that the handover happens once.
    EXPECT_EQ(signposts.count("begin computeDistributionCharts"), 1);
    EXPECT_GT(signposts.position("end computeFrame"), signposts.position("end computeDistributionCharts"));
}

// Cancelled after its preview was read but before the main thread took the
// schema: the loading flag drops at once, the rows read for it never land
// after, and the task ends only once the read is over.
TEST(FramePipeline, ACancelBetweenTheSchemaAndTheRowsAppliesNoRowsAfterTheLoadingFlagDrops)
{
    PipelineDocument fixture;
    const auto frame = fixture.addFileFrame(fixture.writeFile("sales.csv", generatedCsv(50)));
    ASSERT_TRUE(settleFrame(fixture, *frame));
    const auto before = frame->state()->arrowPreview;
    fixture.changes->clear();
    SignpostRecorder signposts;
    fixture.controller(*frame)->computeFrame(true);
    const auto task = frameRunner(*frame).activePreviewTask();
    ASSERT_TRUE(signposts.waitFor("end computePreview"));
    // No event has run since the request, so the schema and the rows are both still waiting for
    // the main thread when the cancel comes.
    task->progress()->cancel();

    ASSERT_TRUE(waitForComputation(*frame));
    // Rows arriving late would do so through the pool or the event queue. Both are emptied first,
    // so the checks below would catch them.
    ASSERT_TRUE(backgroundPool().waitForDone(30000));
    drainEvents();
    EXPECT_EQ(task->status(), ActivityTask::Status::cancelled);
    EXPECT_EQ(frame->state()->arrowPreview, before) << "a cancelled run's rows stay out";
    EXPECT_TRUE(fixture.changes->naming(FrameChange::preview).empty());
    EXPECT_FALSE(frame->state()->isLoadingPreview);
    EXPECT_EQ(signposts.count("begin computeShape"), 0);
    EXPECT_GT(signposts.position("end computeFrame"), signposts.position("end computePreview"));
    EXPECT_TRUE(fixture.errorAdvisories().empty());
}

TEST(FramePipeline, TheFirstRowsNeverWaitForTheCountOfEveryRow)
{
    PipelineDocument fixture;
    const auto frame = fixture.addQueryFrame("SELECT 1 AS n");
    ASSERT_TRUE(settleFrame(fixture, *frame));
    // Its first rows come at once; counting all of them would take hours.
    frame->flowDataFrame()->setSource(AnyFlowSource(UserProvidedQueryFlowSource(
        "SELECT i FROM range(2000000000000) t(i) WHERE hash(i) % 7 = 3", {}, {})));
    frame->recordLimit = 100;
    const auto controller = fixture.controller(*frame);
    editState(*frame, [](FrameState& state) { state.shape.reset(); }, FrameChange::shape);
    const auto before = frame->state()->arrowPreview;
    const auto engine = coreEngineManager(*fixture.document)->engine();
    controller->computeFrame(false);
    const auto task = frameRunner(*frame).activePreviewTask();

    // Compares pointers, so even a preview with equal contents counts as new; the settled frame
    // already had one from `SELECT 1`.
    ASSERT_TRUE(processEventsUntil([&] { return frame->state()->arrowPreview != before; }, 20000)) << "the rows came first";
    const auto rows = frame->state()->arrowPreview;
    EXPECT_EQ(rows->nRows(), 100) << "the rows the stream holds, at most the limit";
    // Reads the last row within the limit, index 99, to show that the rows are really held and not
    // just counted.
    EXPECT_TRUE(rows->stringValue(0, 99).has_value());
    EXPECT_FALSE(frame->state()->shape) << "the count has not come";
    EXPECT_TRUE(processEventsUntil([&] { return engine->hasActiveTasks(); })) << "the count runs after the rows";
    // A short spell of event processing in which a shape could arrive if the frame were given one
    // before the count is done.
    processEventsFor(50);
    EXPECT_FALSE(frame->state()->shape);

    // The count would go on for hours, so it is stopped before the fixture closes. The cancelled
    // count must not leave a partial shape behind either.
    task->progress()->cancel();
    ASSERT_TRUE(processEventsUntil([&] { return !frame->state()->isLoadingPreview && !engine->hasActiveTasks(); }, 20000));
    EXPECT_FALSE(frame->state()->shape);
    EXPECT_TRUE(fixture.errorAdvisories().empty()) << "a cancel is not an error of the frame";
}

TEST(FramePipeline, CheckpointRequestsWhileOneRunsBecomeOneMoreJob)
{
    PipelineDocument fixture;
    const auto frame = fixture.addFileFrame(fixture.writeFile("sales.csv", generatedCsv(50)));
    ASSERT_TRUE(settleFrame(fixture, *frame));
    const auto controller = fixture.controller(*frame);
    SignpostRecorder signposts;

    // The first request starts a job at once, so nothing is pending yet. The three that follow
    // find it running and share a single pending job, though each of them still starts a
    // computation.
    controller->createCheckpoint();
    EXPECT_TRUE(controller->isCheckpointing());
    EXPECT_FALSE(controller->checkpointPending());
    for (int i = 0; i < 3; ++i)
        controller->createCheckpoint();
    EXPECT_TRUE(controller->checkpointPending());
    ASSERT_TRUE(processEventsUntil([&] { return !controller->isCheckpointing(); }, 30000));
    ASSERT_TRUE(waitForComputation(*frame));
    // 4 requests, the pending job's own request, and the recomputation after
    // the last job.
    EXPECT_EQ(signposts.count("begin computeFrame"), 6);
    EXPECT_FALSE(controller->checkpointPending());
}

TEST(FramePipeline, AHiddenFrameThatIsNotInternalIsNeverComputed)
{
    PipelineDocument fixture;
    const auto frame = fixture.addFileFrame(fixture.writeFile("sales.csv", generatedCsv(5)));
    ASSERT_TRUE(settleFrame(fixture, *frame));
    frame->setHidden(true);
    // The task of the settling runs serves as a marker: as long as the runner returns the same
    // one, no new computation was started.
    const auto before = frameRunner(*frame).activePreviewTask();
    fixture.controller(*frame)->computeFrame(true);
    fixture.controller(*frame)->createCheckpoint();
    EXPECT_EQ(frameRunner(*frame).activePreviewTask(), before);
    EXPECT_FALSE(fixture.controller(*frame)->isCheckpointing());

    // The frame is still hidden here. Being internal outweighs that, so the same request now makes
    // a new task.
    frame->isInternal = true;
    fixture.controller(*frame)->computeFrame(true);
    EXPECT_NE(frameRunner(*frame).activePreviewTask(), before);
    ASSERT_TRUE(waitForComputation(*frame));
    EXPECT_TRUE(frame->state()->distributions->charts.count("id")) << "kept from the visible computation";
}

TEST(FramePipeline, AChangeOfStepsRecomputesAndAHeldFrameSkipsItsDistributionsUntilReleased)
{
    PipelineDocument fixture;
    const auto frame = fixture.addFileFrame(fixture.writeFile("sales.csv", generatedCsv(40)));
    ASSERT_TRUE(settleFrame(fixture, *frame));
    const Uuid run = Uuid::random();
    // The hold is entered under the run's id, and the release further down passes that same id.
    fixture.autoRefresh().hold(run, frame->id());
    EXPECT_TRUE(fixture.autoRefresh().isSuspended(frame->id()));

    SignpostRecorder signposts;
    frame->recordLimit = 7;
    frame->flowDataFrame()->setName("sales 2"); // not a step: no recomputation
    // Setting the steps is what triggers the recomputation, even with an empty list. The preview
    // of 7 rows shows that it also picked up the new record limit.
    frame->flowDataFrame()->setTransforms({});
    ASSERT_TRUE(processEventsUntil([&] { return signposts.count("end computeFrame") == 1; }));
    ASSERT_TRUE(waitForComputation(*frame));
    EXPECT_EQ(frame->state()->arrowPreview->nRows(), 7);
    EXPECT_EQ(signposts.count("begin computeDistributions"), 0);
    // The skipped distributions are remembered as a debt of the frame, which the release then
    // settles.
    EXPECT_EQ(fixture.autoRefresh().pendingFrameIds, std::set<Uuid>{frame->id()});

    fixture.autoRefresh().releaseHolds(run);
    EXPECT_TRUE(fixture.autoRefresh().pendingFrameIds.empty());
    EXPECT_TRUE(fixture.controller(*frame)->isCheckpointing()) << "a full computation and a checkpoint";
    ASSERT_TRUE(settleFrame(fixture, *frame));
    // At least one, not exactly one: both the released computation and the one after its
    // checkpoint may make distributions.
    EXPECT_GE(signposts.count("begin computeDistributions"), 1);
}
