// The profile controller and the tab's state over a fake engine: jobs,
// supersession, cancellation reaching each call, staleness, the automatic
// run's row limit and the case list.

#include "ProfileTestTables.h"

#include "PipelineTestSupport.h"

#include "VornTrevani/Document/DocumentItemsManager.h"
#include "VornTrevani/Profile/ProfileController.h"
#include "VornTrevani/Profile/ProfileTabModel.h"

#include <VornCore/Filters/FilterRule.h>
#include <VornCore/Foundation/UndoManager.h>
#include <VornCore/Transforms/FilterTransform.h>

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <set>
#include <stdexcept>

using namespace vorn;
using namespace vorn::test;
using T = ProfileCaseType;

namespace {

// Answers every case with a one-row table; holds calls while asked to, and
// fails the types it is told to.
class FakeRunner final : public ProfileCaseRunner {
public:
    // Runs on the controller's worker threads. The call registers itself, waits while the runner
    // is held, and then ends in a cancellation, a failure or the fixed table.
    std::shared_ptr<const AnyMaterializedFrame> run(
        const AnalysisFrame& frame, const ProfileCase& profileCase, const ExternalCredentials&) override
    {
        std::unique_lock lock(m_mutex);
        m_callIds.push_back(frame.id);
        ++m_running;
        m_maxRunning = std::max(m_maxRunning, m_running);
        // Wakes waitForRunning(), which waits on the same condition variable for m_running to
        // rise.
        m_changed.notify_all();
        // Waiting releases the mutex, so several calls can be held at once and cancel() can get
        // in. A cancelled id ends the wait even while the hold is on.
        m_changed.wait(lock, [&] { return !m_hold || m_cancelled.contains(frame.id); });
        --m_running;
        // Cancellation is tested before the configured failures, so a cancelled call of a failing
        // type still reports as cancelled.
        if (m_cancelled.contains(frame.id))
            throw std::runtime_error("error.task.cancelled");
        if (failing.contains(profileCase.type))
            throw std::runtime_error("the engine failed");
        // The same table answers every case type: column "id" with 0 nulls in 10 rows, the numbers
        // the tab model test checks.
        return table({"column_name", "null_count", "total_rows"}, {{"id", "0", "10"}});
    }
    void cancel(const AnalysisFrame& frame) override
    {
        std::lock_guard lock(m_mutex);
        // The id stays in the set, so a call that comes in after its cancellation throws without
        // waiting.
        m_cancelled.insert(frame.id);
        m_changed.notify_all();
    }
    void hold(bool holding)
    {
        std::lock_guard lock(m_mutex);
        m_hold = holding;
        m_changed.notify_all();
    }
    // Blocks until that many calls are inside run() at the same moment, and gives up with false
    // after ten seconds so that a broken controller cannot hang the test.
    bool waitForRunning(int count)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(10), [&] { return m_running >= count; });
    }
    // This and the getters below return copies made under the lock, as calls on other threads may
    // still be changing the originals.
    std::vector<Uuid> callIds()
    {
        std::lock_guard lock(m_mutex);
        return m_callIds;
    }
    std::set<Uuid> cancelled()
    {
        std::lock_guard lock(m_mutex);
        return m_cancelled;
    }
    int maxRunning()
    {
        std::lock_guard lock(m_mutex);
        return m_maxRunning;
    }
    // Read by run() under the mutex but set without it, so a test has to fill it before it starts
    // a job.
    std::set<ProfileCaseType> failing;

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_hold = false;
    int m_running = 0;
    int m_maxRunning = 0;
    std::vector<Uuid> m_callIds;
    std::set<Uuid> m_cancelled;
};

DocumentFeatures featuresWith(const std::shared_ptr<ProfileCaseRunner>& runner)
{
    DocumentFeatures features = pipelineFeatures();
    features.managers.push_back(ProfileController::managerType(runner));
    return features;
}

class ProfileControllerTest : public ::testing::Test {
protected:
    // The order of these three members matters: the document is built with the runner, and the
    // controller is then looked up in that document.
    std::shared_ptr<FakeRunner> runner = std::make_shared<FakeRunner>();
    PipelineDocument fixture{true, featuresWith(runner)};
    ProfileController& controller = *profileController(*fixture.document);

    std::shared_ptr<DataFrame> settledFrame(const std::string& name = "sales")
    {
        auto frame = fixture.addFileFrame(fixture.writeFile(QString::fromStdString(name) + ".csv", generatedCsv(10)), name);
        // An EXPECT, because the ASSERT macros return without a value and so cannot be used in a
        // function that returns a frame.
        EXPECT_TRUE(settleFrame(fixture, *frame));
        return frame;
    }
    // Keeps the event loop running until the frame has no active job, since the controller's
    // signals need it. It is also true at once when no job was started.
    bool waitForFinish(const DataFrame& frame)
    {
        return processEventsUntil([&] { return !controller.activeJob(frame.id()); }, 10000);
    }
};

std::vector<ProfileCase> cases(std::initializer_list<ProfileCaseType> types)
{
    std::vector<ProfileCase> list;
    for (const ProfileCaseType type : types)
        list.push_back(ProfileCase::ofType(type));
    return list;
}

} // namespace

TEST_F(ProfileControllerTest, AJobRecordsEveryCaseAndFinishes)
{
    const auto frame = settledFrame();
    QSignalSpy completed(&controller, &ProfileController::caseDidComplete);
    QSignalSpy finished(&controller, &ProfileController::jobDidFinish);
    // An empty case list yields no job at all.
    EXPECT_FALSE(controller.startJob(frame, {}));
    const auto job = controller.startJob(frame, defaultProfileCases());
    ASSERT_TRUE(job);
    EXPECT_EQ(controller.activeJob(frame->id()), job);
    ASSERT_TRUE(waitForFinish(*frame));
    // Sixteen is the number of default cases; each completes once and leaves one result.
    EXPECT_EQ(completed.count(), 16);
    ASSERT_EQ(finished.count(), 1);
    // The third argument of jobDidFinish tells whether all cases succeeded.
    EXPECT_TRUE(finished.at(0).at(2).toBool());
    EXPECT_EQ(controller.results(frame->id()).size(), 16u);
    EXPECT_LE(runner->maxRunning(), ProfileController::maxConcurrentCases);
    // Each call runs under its own task id, never the frame's.
    const auto ids = runner->callIds();
    // A set drops duplicates, so equal sizes mean that no two calls shared an id.
    EXPECT_EQ(std::set<Uuid>(ids.begin(), ids.end()).size(), ids.size());
    EXPECT_EQ(std::count(ids.begin(), ids.end(), frame->id()), 0);
    EXPECT_TRUE(processEventsUntil([&] { return fixture.activities().tasks().empty(); }));
}

TEST_F(ProfileControllerTest, OneFailedCaseMakesTheJobIncompleteButStillAProfile)
{
    const auto frame = settledFrame();
    runner->failing = {T::nullRows};
    QSignalSpy failed(&controller, &ProfileController::caseDidFail);
    QSignalSpy finished(&controller, &ProfileController::jobDidFinish);
    controller.startJob(frame, cases({T::missingCells, T::nullRows}));
    ASSERT_TRUE(waitForFinish(*frame));
    EXPECT_EQ(failed.count(), 1);
    EXPECT_FALSE(finished.at(0).at(2).toBool());
    const auto& results = controller.results(frame->id());
    EXPECT_EQ(results.at(T::nullRows).status, ProfileCaseResult::Status::failed);
    EXPECT_EQ(results.at(T::nullRows).error, "the engine failed");
    // Made after the job has finished, so the rows come from the controller's stored results and
    // not from signals.
    ProfileTabModel model(frame, controller);
    const auto rows = model.profileCaseRows();
    // The catalogue lists 20 cases, 16 of them defaults. Row 1 is a default without a result and
    // so pending; row 9 is neither and so not included.
    ASSERT_EQ(rows.size(), 20u);
    EXPECT_EQ(rows[0].status, ProfileCaseRow::Status::completed);
    EXPECT_EQ(rows[1].status, ProfileCaseRow::Status::pending); // a default case not chosen
    EXPECT_EQ(rows[2].status, ProfileCaseRow::Status::failed);
    EXPECT_EQ(rows[2].detail, QStringLiteral("the engine failed"));
    EXPECT_EQ(rows[9].status, ProfileCaseRow::Status::notIncluded);
}

TEST_F(ProfileControllerTest, ANewJobSupersedesAndCancelsOnlyTheOldCalls)
{
    const auto frame = settledFrame();
    // Keeps both calls of the first job inside the runner, so that they are certainly running when
    // the second job starts.
    runner->hold(true);
    QSignalSpy completed(&controller, &ProfileController::caseDidComplete);
    QSignalSpy cancelled(&controller, &ProfileController::caseDidCancel);
    QSignalSpy finished(&controller, &ProfileController::jobDidFinish);
    const auto first = controller.startJob(frame, cases({T::missingCells, T::duplicateRows}));
    ASSERT_TRUE(runner->waitForRunning(2));
    // Taken before the second job starts, so it holds the ids of the first job only.
    const auto oldCalls = runner->callIds();
    const auto second = controller.startJob(frame, cases({T::missingCells}));
    // Checked without running the event loop: startJob() itself has to clear the results and
    // cancel the old calls.
    EXPECT_TRUE(controller.results(frame->id()).empty());
    // Equality shows both halves: each old call was cancelled, and no call of the new job was.
    EXPECT_EQ(runner->cancelled(), std::set<Uuid>(oldCalls.begin(), oldCalls.end()));
    // Needed for the new job's call alone; the old ones have already been let go by their
    // cancellation.
    runner->hold(false);
    ASSERT_TRUE(waitForFinish(*frame));
    drainEvents();
    EXPECT_EQ(cancelled.count(), 0); // the superseded job says nothing
    // One finish for two jobs, and its second argument, the job id, names the newer one.
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.at(0).at(1).value<Uuid>(), second->id());
    EXPECT_EQ(completed.count(), 1);
    EXPECT_EQ(controller.results(frame->id()).size(), 1u);
    EXPECT_TRUE(first->activityTask()->progress()->isCancelled());
    for (const auto& task : fixture.activities().tasks())
        EXPECT_NE(task, first->activityTask());
}

TEST_F(ProfileControllerTest, AStopReachesEveryRunningCallAndTheQueuedOnesNeverStart)
{
    // The tab's Stop and the activity centre's cancel.
    const std::vector<std::function<void(ProfileController&, const DataFrame&, const ProfileJob&)>> stops = {
        [](ProfileController& profiles, const DataFrame& frame, const ProfileJob&) { profiles.cancelJob(frame.id()); },
        [](ProfileController&, const DataFrame&, const ProfileJob& job) { job.activityTask()->progress()->cancel(); },
    };
    for (size_t way = 0; way < stops.size(); ++way) {
        SCOPED_TRACE(way);
        // Each way of stopping needs a runner without earlier call ids, and hence a document of
        // its own built around it.
        runner = std::make_shared<FakeRunner>();
        PipelineDocument document{true, featuresWith(runner)};
        ProfileController& profiles = *profileController(*document.document);
        auto ownFrame = document.addFileFrame(document.writeFile("sales.csv", generatedCsv(10)), "sales");
        ASSERT_TRUE(settleFrame(document, *ownFrame));
        // The hold is never lifted in this test, so a running call can leave the runner only
        // through cancel().
        runner->hold(true);
        QSignalSpy cancelled(&profiles, &ProfileController::caseDidCancel);
        QSignalSpy finished(&profiles, &ProfileController::jobDidFinish);
        const auto job = profiles.startJob(ownFrame, defaultProfileCases());
        // All slots are taken at this point, and the rest of the 16 default cases are still
        // queued.
        ASSERT_TRUE(runner->waitForRunning(ProfileController::maxConcurrentCases));
        const auto running = runner->callIds();
        ASSERT_EQ(running.size(), size_t(ProfileController::maxConcurrentCases));
        stops[way](profiles, *ownFrame, *job);
        ASSERT_TRUE(processEventsUntil([&] { return !profiles.activeJob(ownFrame->id()); }, 10000));
        // Gives late reports the chance to arrive before the counts are checked; otherwise a case
        // reported twice could go unnoticed.
        drainEvents();
        // The running calls were told to stop; the queued ones never reached
        // the engine, even once the stopped calls had freed their threads.
        for (const Uuid& call : running)
            EXPECT_TRUE(runner->cancelled().contains(call));
        // The list of calls has not grown since the stop, so no queued case was handed to the
        // runner.
        EXPECT_EQ(runner->callIds(), running);
        // Running and queued cases both report as cancelled, which makes 16 again.
        EXPECT_EQ(cancelled.count(), 16);
        ASSERT_EQ(finished.count(), 1);
        EXPECT_FALSE(finished.at(0).at(2).toBool());
        EXPECT_TRUE(job->activityTask()->progress()->isCancelled());
    }
}

TEST_F(ProfileControllerTest, CancellingFromTheActivityCentreStopsTheCallsAndRecordsEachOnce)
{
    const auto frame = settledFrame();
    runner->hold(true);
    QSignalSpy cancelled(&controller, &ProfileController::caseDidCancel);
    QSignalSpy finished(&controller, &ProfileController::jobDidFinish);
    const auto job = controller.startJob(frame, cases({T::missingCells, T::nullRows}));
    ASSERT_TRUE(runner->waitForRunning(2));
    // Cancels the progress object directly, without cancelJob(), so the controller has to notice
    // it by itself.
    job->activityTask()->progress()->cancel();
    ASSERT_TRUE(waitForFinish(*frame));
    drainEvents();
    EXPECT_EQ(runner->cancelled().size(), 2u);
    EXPECT_EQ(cancelled.count(), 2); // the handler and the call both report; once each
    ASSERT_EQ(finished.count(), 1);
    EXPECT_FALSE(finished.at(0).at(2).toBool());
    // Nothing completed: no profile, so the tab runs again next time.
    EXPECT_TRUE(controller.results(frame->id()).empty());
    EXPECT_FALSE(controller.isStale(*frame));
    // Without this the automatic run started below would be held and never finish.
    runner->hold(false);
    ProfileTabModel model(frame, controller);
    // Cancelled cases left no results behind, so decideAutoRun() finds nothing that speaks against
    // a start.
    EXPECT_EQ(model.considerAutoRun(), ProfileTabModel::AutoRun::started);
    ASSERT_TRUE(waitForFinish(*frame));
}

TEST_F(ProfileControllerTest, StaleAfterAnEditAndNotAfterItsUndo)
{
    const auto frame = settledFrame();
    QSignalSpy staleness(&controller, &ProfileController::stalenessDidChange);
    controller.startJob(frame, cases({T::missingCells}));
    ASSERT_TRUE(waitForFinish(*frame));
    EXPECT_FALSE(controller.isStale(*frame));
    UndoManager undo;
    // Changes the flow's content after the profile was made, which is what makes the profile
    // stale; the undo manager records the step for the way back.
    frame->flowDataFrame()->addTransform(
        FilterTransform({FilterRule{"id", ComparisonOperator::GREATER_THAN, {AnyDatabaseValue(int64_t(3))}}}), &undo);
    // The signal comes through the event loop. Its second argument is the new staleness.
    ASSERT_TRUE(processEventsUntil([&] { return staleness.count() >= 1; }));
    EXPECT_TRUE(staleness.last().at(1).toBool());
    EXPECT_TRUE(controller.isStale(*frame));
    // Restores the flow the profile was run on, so the stored results count as current again
    // without a new job.
    undo.undo();
    ASSERT_TRUE(processEventsUntil([&] { return staleness.count() >= 2; }));
    EXPECT_FALSE(staleness.last().at(1).toBool());
    EXPECT_FALSE(controller.isStale(*frame));
}

TEST_F(ProfileControllerTest, ADeletedFrameReleasesItsResults)
{
    const auto frame = settledFrame();
    controller.startJob(frame, cases({T::missingCells}));
    ASSERT_TRUE(waitForFinish(*frame));
    // Makes sure that there were results to release; otherwise the last check would pass without
    // showing anything.
    ASSERT_FALSE(controller.results(frame->id()).empty());
    fixture.document->itemsManager()->deleteItems({frame}, true);
    drainEvents();
    EXPECT_TRUE(controller.results(frame->id()).empty());
}

TEST_F(ProfileControllerTest, TheTabModelFollowsItsOwnFrameOnly)
{
    const auto frame = settledFrame("sales");
    const auto other = settledFrame("other");
    ProfileTabModel model(frame, controller);
    EXPECT_EQ(model.columnOrder(), (std::vector<std::string>{"id", "name", "flag", "day", "amount"}));
    QSignalSpy active(&model, &ProfileTabModel::jobActiveChanged);
    controller.startJob(other, cases({T::missingCells}));
    ASSERT_TRUE(waitForFinish(*other));
    // A whole job on the other frame came and went, and the model's frame id filter let none of it
    // through.
    EXPECT_EQ(active.count(), 0);
    controller.startJob(frame, cases({T::missingCells}));
    // True with no events processed in between: jobDidStart reaches the model while startJob() is
    // still running.
    EXPECT_TRUE(model.isProfileJobActive());
    ASSERT_TRUE(waitForFinish(*frame));
    EXPECT_FALSE(model.isProfileJobActive());
    EXPECT_EQ(model.columnData().at("id").missingCount, 0);
    EXPECT_EQ(model.columnData().at("id").totalRows, 10);
    EXPECT_EQ(model.statistics()[0].count, 0);
    // A re-run clears the figures until its results arrive.
    runner->hold(true);
    // The hold keeps the new result from arriving before the next line can see the cleared figure.
    controller.startJob(frame, cases({T::missingCells}));
    // Tests for an empty optional, not for zero: the count was 0 before, and cleared means no
    // value.
    EXPECT_FALSE(model.columnData().at("id").missingCount);
    runner->hold(false);
    ASSERT_TRUE(waitForFinish(*frame));
    EXPECT_EQ(model.columnData().at("id").missingCount, 0);
}

// One row count with the answer expected for it. The name becomes part of the test's name, so it
// may hold only letters, digits and underscores.
struct RowLimitCase {
    const char* name;
    uint64_t rows;
    ProfileTabModel::AutoRun expected;
};

class AutoRunRowLimit : public ProfileControllerTest, public ::testing::WithParamInterface<RowLimitCase> { };

TEST_P(AutoRunRowLimit, AsksOnlyAboveTheLimit)
{
    const auto frame = settledFrame();
    // Only the frame's recorded shape is changed; the file behind it stays small, so no data of
    // that size is needed.
    frame->controller()->update(FrameChange::shape, [&](FrameState& state) { state.shape = FrameShape(GetParam().rows, 5); });
    ProfileTabModel model(frame, controller);
    QSignalSpy asked(&model, &ProfileTabModel::confirmationRequested);
    EXPECT_EQ(model.considerAutoRun(), GetParam().expected);
    // The signal goes with the needsConfirmation answer and is not sent when the run starts by
    // itself.
    EXPECT_EQ(asked.count(), GetParam().expected == ProfileTabModel::AutoRun::needsConfirmation ? 1 : 0);
    EXPECT_EQ(model.considerAutoRun(), ProfileTabModel::AutoRun::none); // once per tab
    // Lets a started job end before the fixture is torn down; in the case that only asked, it
    // returns at once.
    ASSERT_TRUE(waitForFinish(*frame));
}

// The two values on either side of the limit, which catch a change from "greater than" to "greater
// or equal".
INSTANTIATE_TEST_SUITE_P(Cases, AutoRunRowLimit,
    ::testing::Values(RowLimitCase{"atTheLimit", 25'000'000, ProfileTabModel::AutoRun::started},
        RowLimitCase{"oneAbove", 25'000'001, ProfileTabModel::AutoRun::needsConfirmation}),
    [](const ::testing::TestParamInfo<RowLimitCase>& param) { return std::string(param.param.name); });

TEST_F(ProfileControllerTest, AFrameWithoutAShapeWaitsForIt)
{
    const auto frame = settledFrame();
    // Removes the recorded shape before the model is made, so the model finds a state with neither
    // shape nor error and has to wait.
    frame->controller()->update(FrameChange::shape, [](FrameState& state) { state.shape.reset(); });
    ProfileTabModel model(frame, controller);
    EXPECT_EQ(model.considerAutoRun(), ProfileTabModel::AutoRun::waitingForShape);
    EXPECT_FALSE(controller.activeJob(frame->id()));
    // The update reaches frameChanged(), which makes the postponed decision. Ten rows are below
    // the limit, so the job is active by the next line.
    frame->controller()->update(FrameChange::shape, [](FrameState& state) { state.shape = FrameShape(10, 5); });
    EXPECT_TRUE(controller.activeJob(frame->id()));
    ASSERT_TRUE(waitForFinish(*frame));
    // A frame with results starts nothing.
    ProfileTabModel again(frame, controller);
    // A second model has not used up its single attempt, so the answer none comes from the stored
    // results and not from the once-only flag.
    EXPECT_EQ(again.considerAutoRun(), ProfileTabModel::AutoRun::none);
}
