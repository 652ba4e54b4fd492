// Activity tasks (their status and counts, the weighted stages of a frame
// computation) and the document's activity centre (delayed registration,
// pruning, the overall fraction).

#include "PipelineTestSupport.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace vorn;
using namespace vorn::test;

namespace {

// One row of the status table: which of the three steps are applied to a fresh task, and the
// status that must result. Steps can be combined to show which one takes precedence.
struct StatusCase {
    const char* name;
    bool failed;
    bool completed;
    bool cancelled;
    ActivityTask::Status expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// StatusCase; failures then show the case's name instead of raw bytes.
void PrintTo(const StatusCase& c, std::ostream* out)
{
    *out << c.name;
}

class TaskStatus : public ::testing::TestWithParam<StatusCase> { };

} // namespace

// The steps run in a fixed order: fail, complete, cancel. The row "failed" sets both failure and
// completion and must read as failed; "failedThenCancelled" must read as cancelled.
TEST_P(TaskStatus, CancellationWinsOverFailureAndFailureOverCompletion)
{
    const StatusCase& c = GetParam();
    ActivityTask task("Export", 1, true);
    if (c.failed)
        task.setHasFailed(true);
    if (c.completed)
        task.complete();
    if (c.cancelled)
        task.progress()->cancel();
    EXPECT_EQ(task.status(), c.expected);
    EXPECT_EQ(task.totalSubtaskCount(), 1);
    // The count follows completion alone: the "failed" row is also completed, so it expects 1.
    EXPECT_EQ(task.completedSubtaskCount(), c.completed ? 1 : 0);
}

// The row names become part of the test names, so they must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, TaskStatus,
    ::testing::Values(StatusCase{"fresh", false, false, false, ActivityTask::Status::running},
        StatusCase{"done", false, true, false, ActivityTask::Status::completed},
        StatusCase{"failed", true, true, false, ActivityTask::Status::failed},
        StatusCase{"failedThenCancelled", true, false, true, ActivityTask::Status::cancelled},
        StatusCase{"cancelled", false, false, true, ActivityTask::Status::cancelled}),
    [](const ::testing::TestParamInfo<StatusCase>& param) { return std::string(param.param.name); });

TEST(ActivityTasks, APreviewTaskWeighsItsStagesAndCountsColumnsAsSteps)
{
    PreviewActivityTask task("sales");
    EXPECT_EQ(task.title(), "Updating Preview | sales");
    EXPECT_FALSE(task.progress()->isCancellable());
    // Before the column counts are known, the four stages (schema, preview, distributions, charts)
    // count as one step apiece.
    EXPECT_EQ(task.totalSubtaskCount(), 4);
    EXPECT_EQ(task.completedSubtaskCount(), 0);
    EXPECT_DOUBLE_EQ(task.progress()->fractionCompleted(), 0.0);

    // The schema stage weighs 5 of 100, however few steps it has.
    task.schemaProgress()->setCompletedUnitCount(1);
    EXPECT_DOUBLE_EQ(task.progress()->fractionCompleted(), 0.05);
    task.distributionsProgress()->setTotalUnitCount(12);
    task.chartsProgress()->setTotalUnitCount(3);
    // 1 for the schema, 1 for the preview, 12 distributions and 3 charts.
    EXPECT_EQ(task.totalSubtaskCount(), 17);
    // 6 of 12 is half of a stage that weighs 70, which adds 0.35.
    task.distributionsProgress()->setCompletedUnitCount(6);
    EXPECT_DOUBLE_EQ(task.progress()->fractionCompleted(), 0.05 + 0.35) << "half the value counts are 35 of 100";
    task.previewProgress()->setCompletedUnitCount(1);
    task.chartsProgress()->setCompletedUnitCount(3);
    // Steps are counted without weights: 11 of 17 are done, although the fraction is 0.80. The
    // missing 0.20 would come from... the other six distributions, worth 0.35, less nothing else.
    EXPECT_EQ(task.completedSubtaskCount(), 1 + 1 + 6 + 3);
    EXPECT_DOUBLE_EQ(task.progress()->fractionCompleted(), 0.05 + 0.05 + 0.35 + 0.20);
}

TEST(ActivityTasks, CheckpointAndProfileTasksCountTheirOwnWay)
{
    CheckpointActivityTask checkpoint("sales");
    EXPECT_EQ(checkpoint.title(), "Optimizing \"sales\"...");
    checkpoint.complete();
    EXPECT_EQ(checkpoint.completedSubtaskCount(), 0) << "never counts itself done";

    ProfileActivityTask profile("sales");
    EXPECT_EQ(profile.title(), "Profiling | sales");
    // A profile task has no steps of its own; the total grows with addSubtask.
    EXPECT_EQ(profile.totalSubtaskCount(), 0);
    ProfileCase profileCase;
    profileCase.name = "missingCells";
    const auto a = profile.addSubtask(profileCase);
    const auto b = profile.addSubtask(profileCase);
    profile.addSubtask(profileCase);
    EXPECT_EQ(a->title(), "missingCells");
    // A finished subtask and a cancelled one both count as done, while the third is untouched: 2
    // of 3.
    a->progress()->setCompletedUnitCount(1);
    b->progress()->cancel();
    EXPECT_EQ(profile.totalSubtaskCount(), 3);
    EXPECT_EQ(profile.completedSubtaskCount(), 2);
}

TEST(ActivityCenter, ShortWorkThatEndsWithinTheDelayIsNeverListed)
{
    DocumentActivityCenterManager centre;
    auto quick = std::make_shared<ActivityTask>("quick", 1, false);
    auto cancelled = std::make_shared<ActivityTask>("cancelled", 1, false);
    auto slow = std::make_shared<ActivityTask>("slow", 1, false);
    // The registration is a handle for calling the listing off. Dropping it, as done for the slow
    // task, does not cancel anything.
    const auto quickRegistration = centre.addTaskAfterDelay(quick, 10, 50);
    const auto cancelledRegistration = centre.addTaskAfterDelay(cancelled, 10, 50);
    centre.addTaskAfterDelay(slow, 10, 50);
    // The two ways to stay unlisted: the task completes before the delay is over, or its
    // registration is cancelled.
    quick->complete();
    cancelledRegistration->cancel();
    ASSERT_TRUE(processEventsUntil([&] { return !centre.tasks().empty(); }));
    // Keeps the event loop running after the slow task shows up, so that a wrongly listed task
    // would have time to appear too.
    processEventsFor(100);
    ASSERT_EQ(centre.tasks().size(), 1u);
    EXPECT_EQ(centre.tasks().front(), slow);
    // The slow task's 10 units alone; 30 would mean that the two others had been added as well.
    EXPECT_EQ(centre.rootProgress()->totalUnitCount(), 10);
}

TEST(ActivityCenter, TheOverallFractionIsTheMeanOfTheTasksAndResetsWhenTheLastIsPruned)
{
    DocumentActivityCenterManager centre;
    auto first = std::make_shared<ActivityTask>("first", 2, false);
    auto second = std::make_shared<ActivityTask>("second", 2, false);
    centre.addTask(first);
    centre.addTask(second);
    // A plain task counts as one subtask, even with two progress units.
    EXPECT_EQ(centre.totalSubtaskCount(), 2);
    first->complete();
    second->progress()->setCompletedUnitCount(1);
    centre.pruneFinishedTasks();
    // The first task is at 1.0 and the second at 1 of 2, so the mean is 0.75. Were the pruned task
    // forgotten, it would be 0.5.
    ASSERT_TRUE(processEventsUntil([&] { return centre.fractionCompleted() == 0.75; }));
    ASSERT_EQ(centre.tasks().size(), 1u) << "the finished task still counts, unlisted";

    second->complete();
    centre.pruneFinishedTasks();
    drainEvents();
    EXPECT_TRUE(centre.tasks().empty());
    // With no task left, the fraction falls back to 0 instead of staying at 1, and the next batch
    // starts from nothing.
    EXPECT_EQ(centre.fractionCompleted(), 0.0);
    EXPECT_EQ(centre.totalSubtaskCount(), 0);
    EXPECT_EQ(centre.rootProgress()->totalUnitCount(), 0);
}

// Changes made on worker threads while the main thread is busy are read
// once, not once each, and that read sees the last of them.
TEST(ActivityCenter, ManyChangesBeforeTheMainThreadLooksAreReadOnceAndInFull)
{
    DocumentActivityCenterManager centre;
    std::vector<ActivityTaskPtr> tasks;
    for (int i = 0; i < 50; ++i) {
        tasks.push_back(std::make_shared<ActivityTask>("task", 100, false));
        centre.addTask(tasks.back());
    }
    // Delivers the notifications caused by adding the tasks, so that the counter below sees the
    // workers' changes alone.
    drainEvents();
    int reads = 0;
    QObject::connect(&centre, &DocumentActivityCenterManager::fractionCompletedChanged, [&] { ++reads; });
    std::vector<std::thread> workers;
    for (int w = 0; w < 5; ++w)
        workers.emplace_back([&, w] {
            // Worker 0 takes tasks 0, 5, 10 and so on, worker 1 takes 1, 6, 11: ten tasks per
            // worker and none shared, 50 times 100 changes in total.
            for (int i = w; i < 50; i += 5)
                for (int unit = 1; unit <= 100; ++unit)
                    tasks[i]->progress()->setCompletedUnitCount(unit);
        });
    // Joining blocks the main thread without running its event loop, so the notifications pile up
    // until the drain below.
    for (std::thread& worker : workers)
        worker.join();
    drainEvents();
    // Reaching 1.0 proves that the last read came after the final change; a low read count alone
    // would not show that.
    EXPECT_EQ(centre.fractionCompleted(), 1.0);
    EXPECT_LE(reads, 2) << "5,000 changes made before the loop ran";
}

TEST(ActivityCenter, PruningKeepsTheOrderAndCountsFollowTheTaskKinds)
{
    DocumentActivityCenterManager centre;
    auto a = std::make_shared<PreviewActivityTask>("a");
    auto b = std::make_shared<ActivityTask>("b", 1, false);
    auto c = std::make_shared<CheckpointActivityTask>("c");
    for (const ActivityTaskPtr& task : std::vector<ActivityTaskPtr>{a, b, c})
        centre.addTask(task);
    // Four stages for the preview task, one for the plain task and one for the checkpoint.
    EXPECT_EQ(centre.totalSubtaskCount(), 4 + 1 + 1);
    b->setHasFailed(true);
    b->complete();
    c->complete();
    drainEvents();
    EXPECT_EQ(centre.completedSubtaskCount(), 1) << "a failed, completed task counts; a checkpoint never does";
    centre.pruneFinishedTasks();
    // The failed task and the checkpoint are both completed and go; the preview task has not ended
    // and stays.
    ASSERT_EQ(centre.tasks().size(), 1u);
    EXPECT_EQ(centre.tasks().front(), a);

    auto ended = std::make_shared<ActivityTask>("ended", 1, true);
    // Cancelled before it is added, so the centre must turn it away at once, without waiting for a
    // prune.
    ended->progress()->cancel();
    centre.addTask(ended);
    EXPECT_EQ(centre.tasks().size(), 1u) << "an ended task is not listed";
}
