#include "VornTrevani/TestSupport/TestSupport.h"

#include "VornTrevani/Platform/MainThread.h"
#include "VornTrevani/Platform/WorkGroup.h"
#include "VornTrevani/Platform/WorkItem.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <semaphore>
#include <thread>
#include <utility>

using namespace vorn;
using namespace std::chrono_literals;

TEST(MainThread, PostedWorkRunsLaterOnTheMainThreadFromAnyThread)
{
    EXPECT_TRUE(isMainThread());
    int ranOnMain = 0;
    postToMain([&] { ranOnMain += isMainThread() ? 1 : 100; });
    EXPECT_EQ(ranOnMain, 0) << "never synchronous, also from the main thread";

    std::thread worker([&] {
        EXPECT_FALSE(isMainThread());
        postToMain([&] { ranOnMain += isMainThread() ? 1 : 100; });
    });
    worker.join();
    ASSERT_TRUE(test::processEventsUntil([&] { return ranOnMain >= 2; }));
    EXPECT_EQ(ranOnMain, 2);
}

TEST(MainThread, WorkForADestroyedContextIsDropped)
{
    auto context = std::make_unique<QObject>();
    bool ran = false;
    postToMain(context.get(), [&] { ran = true; });
    context.reset();
    test::drainEvents();
    EXPECT_FALSE(ran);
}

TEST(WorkItem, CancelledBeforeStartingSkipsItsWorkButStillNotifies)
{
    QThreadPool pool;
    pool.setMaxThreadCount(1);
    std::binary_semaphore release(0);
    // Occupy the only thread so the item under test stays queued.
    auto blocker = WorkItem::create([&](const WorkItem&) { release.acquire(); });
    blocker->start(&pool);

    std::atomic<bool> ran{false};
    auto item = WorkItem::create([&](const WorkItem&) { ran = true; });
    bool notified = false;
    item->notify(nullptr, [&] { notified = isMainThread(); });
    item->start(&pool);
    item->cancel();
    release.release();
    item->wait();

    EXPECT_FALSE(ran.load());
    EXPECT_TRUE(item->isCancelled());
    EXPECT_TRUE(item->isFinished());
    ASSERT_TRUE(test::processEventsUntil([&] { return notified; }));
}

TEST(WorkItem, RunningWorkSeesCancellationAtItsNextCheck)
{
    // Shared with the work, which would outlive the test if it never saw the cancel.
    struct State {
        std::binary_semaphore checkedOnce{0};
        std::atomic<bool> stopped{false};
    };
    auto state = std::make_shared<State>();
    auto item = WorkItem::create([state, announced = false](const WorkItem& self) mutable {
        while (!self.isCancelled()) {
            if (!std::exchange(announced, true))
                state->checkedOnce.release();
        }
        state->stopped = true;
    });
    item->start();
    // The work is running and has found itself not cancelled at least once.
    ASSERT_TRUE(state->checkedOnce.try_acquire_for(5s));
    item->cancel();
    ASSERT_TRUE(test::processEventsUntil([&] { return item->isFinished(); })) << "the work never saw the cancellation";
    EXPECT_TRUE(state->stopped.load());
    EXPECT_TRUE(item->isCancelled());
}

TEST(WorkItem, StartsOnceAndNotifiesOnTheMainThreadUnlessItsContextIsGone)
{
    std::atomic<int> runs{0};
    auto item = WorkItem::create([&](const WorkItem&) { runs.fetch_add(1); });
    auto context = std::make_unique<QObject>();
    bool contextHandler = false;
    item->notify(context.get(), [&] { contextHandler = true; });
    item->start();
    item->start();
    item->perform();
    item->wait();
    context.reset();

    int lateHandler = 0;
    item->notify(nullptr, [&] { ++lateHandler; });
    ASSERT_TRUE(test::processEventsUntil([&] { return lateHandler == 1; }));
    test::drainEvents();
    EXPECT_EQ(runs.load(), 1);
    EXPECT_FALSE(contextHandler);
}

TEST(WorkGroup, NotifiesOnceAllWorkHasLeft)
{
    auto group = WorkGroup::create();
    std::atomic<int> done{0};
    for (int i = 0; i < 4; ++i)
        group->run([&] {
            std::this_thread::sleep_for(5ms);
            done.fetch_add(1);
        });
    int notifications = 0;
    int doneWhenNotified = -1;
    group->notify(nullptr, [&] {
        ++notifications;
        doneWhenNotified = done.load();
    });
    ASSERT_TRUE(group->waitFor(5s));
    ASSERT_TRUE(test::processEventsUntil([&] { return notifications == 1; }));
    test::drainEvents();
    EXPECT_EQ(notifications, 1);
    EXPECT_EQ(doneWhenNotified, 4);
}

TEST(WorkGroup, WaitTimesOutWhileWorkIsOutstanding)
{
    auto group = WorkGroup::create();
    EXPECT_TRUE(group->waitFor(0ms)) << "an empty group is done";
    group->enter();
    EXPECT_FALSE(group->waitFor(20ms));
    std::thread leaver([group] { group->leave(); });
    group->wait();
    leaver.join();
    EXPECT_EQ(group->outstanding(), 0);
}

TEST(WorkGroup, UnbalancedLeaveIsReportedAndIgnored)
{
    auto group = WorkGroup::create();
    test::CapturedMessages messages;
    group->leave();
    EXPECT_EQ(messages.messages(), QStringList{"WorkGroup::leave without a matching enter; ignored"});
    group->enter();
    EXPECT_EQ(group->outstanding(), 1);
}
