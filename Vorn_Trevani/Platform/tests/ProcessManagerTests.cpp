/*
 * Checks that a ProcessManager holds only the id of its latest beginProcess as current, and that
 * beginning another process cancels an item still in the queue but lets a running one finish. The
 * second test fixes the timing with a one-thread pool and two semaphores.
 */
#include "VornTrevani/TestSupport/TestSupport.h"

#include "VornTrevani/Platform/ProcessManager.h"

#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>
#include <semaphore>

using namespace vorn;

TEST(ProcessManager, OnlyTheNewestProcessIsCurrentAndStaysSoAfterItsJob)
{
    ProcessManager manager;
    EXPECT_FALSE(manager.isCurrent(Uuid::random())) << "no process began yet";
    const Uuid first = manager.beginProcess();
    EXPECT_TRUE(manager.isCurrent(first));
    const Uuid second = manager.beginProcess();
    EXPECT_FALSE(manager.isCurrent(first));
    EXPECT_TRUE(manager.isCurrent(second));
    auto item = WorkItem::create([](const WorkItem&) {});
    manager.run(item);
    item->wait();
    EXPECT_TRUE(manager.isCurrent(second));
}

TEST(ProcessManager, ANewProcessCancelsTheQueuedItemButNotTheRunningOne)
{
    QThreadPool pool;
    // The first job blocks the only thread, so the second item must still be queued when the next
    // process begins.
    pool.setMaxThreadCount(1);
    ProcessManager manager;
    std::binary_semaphore started(0);
    std::binary_semaphore release(0);
    std::atomic<bool> runningSawCurrent{true};
    const Uuid running = manager.beginProcess();
    manager.run(WorkItem::create([&, running](const WorkItem&) {
        started.release();
        release.acquire();
        runningSawCurrent = manager.isCurrent(running);
    }), &pool);
    // Wait until the first job is running; still queued, it could be cancelled itself.
    started.acquire();

    std::atomic<bool> queuedRan{false};
    manager.beginProcess();
    auto queued = WorkItem::create([&](const WorkItem&) { queuedRan = true; });
    manager.run(queued, &pool);
    manager.beginProcess(); // cancels `queued`, which has not started
    // Released before the last beginProcess, the thread could start the queued item too early.
    release.release();
    pool.waitForDone();
    EXPECT_FALSE(queuedRan.load());
    EXPECT_TRUE(queued->isCancelled());
    EXPECT_FALSE(runningSawCurrent.load()) << "the running job learns it was superseded";
}
