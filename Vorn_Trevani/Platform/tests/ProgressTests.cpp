/*
 * Exercises a tree of Progress objects, in which each child stands for a number of its parent's
 * units. The tests follow completed work up the tree as a weighted fraction, cancellation down it
 * but not up, and change notices from a descendant to an observer of the root. The last one
 * updates, reads and cancels a single tree from many threads and expects exact totals at the end.
 */
#include "VornTrevani/TestSupport/TestSupport.h"

#include "VornTrevani/Platform/Progress.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace vorn;

TEST(Progress, ChildrenCountByTheirPendingUnits)
{
    auto root = Progress::create(100);
    auto schema = root->makeChild(1, 10);
    auto distributions = root->makeChild(4, 70);
    root->addCompletedUnitCount(20);

    EXPECT_DOUBLE_EQ(root->fractionCompleted(), 0.2);
    distributions->addCompletedUnitCount(2); // half of 70 units
    // The root's own 20 units plus 2/4 of the child's 70 make 55 of 100.
    EXPECT_DOUBLE_EQ(root->fractionCompleted(), 0.55);

    schema->setCompletedUnitCount(1);
    EXPECT_TRUE(schema->isFinished());
    EXPECT_EQ(root->completedUnitCount(), 30) << "a finished child's pending units become completed units";
    // 20 own units, 10 from the finished child and 35 from the half-done one make 65 of 100.
    EXPECT_DOUBLE_EQ(root->fractionCompleted(), 0.65);

    distributions->setCompletedUnitCount(4);
    EXPECT_EQ(root->completedUnitCount(), 100);
    EXPECT_TRUE(root->isFinished());

    // The child's 70 units were credited to the root when it finished, so setting it back must not
    // take them away.
    distributions->setCompletedUnitCount(0);
    EXPECT_EQ(root->completedUnitCount(), 100) << "a finished child has left the tree";
}

TEST(Progress, FractionStaysWithinZeroAndOne)
{
    auto progress = Progress::create(0);
    EXPECT_TRUE(progress->isIndeterminate());
    // A total of 0 must give a plain 0, not the result of a division by zero.
    EXPECT_EQ(progress->fractionCompleted(), 0.0);
    EXPECT_FALSE(progress->isFinished());

    progress->setTotalUnitCount(4);
    progress->setCompletedUnitCount(9);
    // 9 of 4 would be 2.25; the fraction is held at 1.
    EXPECT_EQ(progress->fractionCompleted(), 1.0);
    EXPECT_TRUE(progress->isFinished());
}

TEST(Progress, GrowingTheRootTotalAsTasksRegister)
{
    // The activity centre's pattern: a root of total 0 that grows by each
    // registered task's pending units.
    auto root = Progress::create(0);
    auto first = Progress::create(1);
    root->setTotalUnitCount(10);
    root->addChild(first, 10);
    auto second = Progress::create(2);
    root->setTotalUnitCount(20);
    root->addChild(second, 10);

    first->setCompletedUnitCount(1);
    second->addCompletedUnitCount(1);
    // The first child gives its full 10 units and the second 1/2 of its 10, so 15 of 20.
    EXPECT_DOUBLE_EQ(root->fractionCompleted(), 0.75);
}

TEST(Progress, CancellingReachesTheSubtreeAndRunsHandlersOnce)
{
    auto root = Progress::create(2);
    auto child = root->makeChild(1, 1);
    auto grandchild = child->makeChild(1, 1);
    int rootHandler = 0;
    int grandchildHandler = 0;
    root->setCancellationHandler([&] { ++rootHandler; });
    grandchild->setCancellationHandler([&] { ++grandchildHandler; });

    root->cancel();
    // A repeated cancel must leave both handler counts at 1.
    root->cancel();
    EXPECT_TRUE(child->isCancelled());
    EXPECT_TRUE(grandchild->isCancelled());
    EXPECT_EQ(rootHandler, 1);
    EXPECT_EQ(grandchildHandler, 1);

    auto late = root->makeChild(1, 1);
    EXPECT_TRUE(late->isCancelled()) << "a child added to a cancelled progress is cancelled";
    int lateHandler = 0;
    late->setCancellationHandler([&] { ++lateHandler; });
    EXPECT_EQ(lateHandler, 1) << "a handler set after cancellation runs at once";

    EXPECT_FALSE(Progress::create(1)->isCancelled());
}

TEST(Progress, ChildCancellationDoesNotCancelTheParent)
{
    auto root = Progress::create(2);
    auto child = root->makeChild(1, 1);
    child->cancel();
    EXPECT_FALSE(root->isCancelled());
}

TEST(Progress, AChildHasOneParent)
{
    auto first = Progress::create(1);
    auto second = Progress::create(1);
    auto child = Progress::create(1);
    first->addChild(child, 1);

    {
        test::CapturedMessages messages;
        second->addChild(child, 1);
        EXPECT_EQ(messages.messages(), QStringList{"Progress::addChild: the child already has a parent"});
    }

    child->setCompletedUnitCount(1);
    // The refused addChild leaves the child with its first parent, which alone gets the completed
    // unit.
    EXPECT_EQ(first->completedUnitCount(), 1);
    EXPECT_EQ(second->completedUnitCount(), 0);
}

TEST(Progress, ObserversHearChangesOfDescendants)
{
    auto root = Progress::create(10);
    auto child = root->makeChild(10, 10);
    int changes = 0;
    const auto id = root->observe([&] { ++changes; });
    child->addCompletedUnitCount(1);
    EXPECT_GE(changes, 1);
    // One update may notify more than once, so the count so far is the baseline, not an assumed 1.
    const int before = changes;
    root->removeObserver(id);
    child->addCompletedUnitCount(1);
    EXPECT_EQ(changes, before);
}

TEST(Progress, ConcurrentUpdatesFromManyThreadsAddUp)
{
    auto root = Progress::create(8);
    std::vector<Progress::Ptr> children;
    for (int i = 0; i < 8; ++i)
        children.push_back(root->makeChild(1000, 1));
    std::atomic<int> observed{0};
    // The counter is atomic because the updates come from several threads; relaxed order is
    // enough, as it is read only after the joins.
    root->observe([&] { observed.fetch_add(1, std::memory_order_relaxed); });

    std::vector<std::thread> threads;
    for (const auto& child : children) {
        threads.emplace_back([child] {
            for (int i = 0; i < 1000; ++i)
                child->addCompletedUnitCount(1);
        });
    }
    std::thread reader([&root] {
        for (int i = 0; i < 1000; ++i) {
            // Read while children finish: a unit counted both as a child's share and as completed
            // could push the fraction above 1.
            const double fraction = root->fractionCompleted();
            ASSERT_GE(fraction, 0.0);
            ASSERT_LE(fraction, 1.0);
        }
    });
    // Cancelling in the middle of the updates must not stop the counting, or the totals below
    // would fall short.
    std::thread canceller([&root] { root->cancel(); });
    for (auto& thread : threads)
        thread.join();
    reader.join();
    canceller.join();

    // Each child gets 1000 single steps towards a total of 1000 and stands for 1 unit, so 8
    // finished children give 8.
    EXPECT_EQ(root->completedUnitCount(), 8);
    EXPECT_TRUE(root->isFinished());
    EXPECT_DOUBLE_EQ(root->fractionCompleted(), 1.0);
    EXPECT_GT(observed.load(), 0);
}
