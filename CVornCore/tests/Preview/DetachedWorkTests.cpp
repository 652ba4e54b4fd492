// Work a request stops waiting for when it is cancelled: the request goes at
// once, the work finishes by itself, and its thread is joined at the latest
// when the owner goes.

#include "Preview/DetachedWork.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <set>
#include <thread>
#include <vector>
#include <stdexcept>
#include <string>

using namespace cvorn;

namespace {

struct Abandoned {};

const auto never = [] { return false; };
const auto abandon = [](const auto&) { throw Abandoned(); };

} // namespace

TEST(DetachedWork, GivesTheWorksValueOrRethrowsWhatItThrew)
{
    DetachedWork detached;
    EXPECT_EQ(detached.run<std::string>([] { return std::string("rows"); }, never, abandon), "rows");
    EXPECT_THROW((void)detached.run<int>([]() -> int { throw std::runtime_error("bad file"); }, never, abandon),
        std::runtime_error);
    // Threads of finished work are reused as a slot, never leaked: many runs in a row.
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(detached.run<int>([i] { return i; }, never, abandon), i);
}

TEST(DetachedWork, WorksOneAfterAnotherShareOneThreadThatIsNotTheCallers)
{
    DetachedWork detached;
    std::set<std::thread::id> threads;
    for (int i = 0; i < 50; ++i)
        threads.insert(detached.run<std::thread::id>([] { return std::this_thread::get_id(); }, never, abandon));
    EXPECT_EQ(threads.size(), 1u);
    EXPECT_FALSE(threads.contains(std::this_thread::get_id()));
}

TEST(DetachedWork, WorksAtTheSameTimeEachGetAThread)
{
    // More than the threads kept idle: those beyond end, and are joined
    // by the ones kept.
    constexpr int together = 12;
    DetachedWork detached;
    std::atomic<int> running{0};
    std::vector<std::thread> callers;
    std::atomic<int> met{0};
    for (int i = 0; i < together; ++i) {
        callers.emplace_back([&] {
            const int ran = detached.run<int>(
                [&running] {
                    // Each work waits until all run at once: it would wait
                    // for ever behind another on one thread.
                    ++running;
                    while (running.load() < together)
                        std::this_thread::yield();
                    return running.load();
                },
                never, abandon);
            if (ran == together)
                ++met;
        });
    }
    for (std::thread& caller : callers)
        caller.join();
    EXPECT_EQ(met.load(), together);
    // Idle threads beyond those kept have ended; the works still run.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(detached.run<int>([i] { return i; }, never, abandon), i);
}

TEST(DetachedWork, AWorkGoesToTheThreadIdleTheShortestTime)
{
    // Three works at once take three threads; they end one after another,
    // and the works after them go to the last one to end, again and again:
    // its allocator's memory is the one still warm.
    DetachedWork detached;
    std::promise<void> allStarted;
    std::shared_future<void> started = allStarted.get_future().share();
    std::atomic<int> running{0};
    std::vector<std::promise<void>> releases(3);
    std::vector<DetachedWork::Launched<std::thread::id>> works;
    for (int i = 0; i < 3; ++i) {
        std::shared_future<void> released = releases[i].get_future().share();
        works.push_back(detached.launch<std::thread::id>([&running, &allStarted, started, released] {
            if (++running == 3)
                allStarted.set_value();
            started.wait();
            released.wait();
            return std::this_thread::get_id();
        }));
    }
    started.wait();
    std::vector<std::thread::id> threads;
    for (size_t i = 0; i < works.size(); ++i) {
        releases[i].set_value();
        while (!works[i].finished(std::chrono::milliseconds(5))) {
        }
        threads.push_back(works[i].take());
        // Until its thread waits among the idle ones.
        while (detached.idleThreads() < i + 1)
            std::this_thread::yield();
    }
    ASSERT_EQ(std::set<std::thread::id>(threads.begin(), threads.end()).size(), 3u);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(detached.run<std::thread::id>([] { return std::this_thread::get_id(); }, never, abandon), threads[2]);
}

TEST(DetachedWork, ACancelStopsTheWaitWhileTheWorkStillRuns)
{
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    auto finished = std::make_shared<std::atomic<bool>>(false);
    std::atomic<bool> cancelled{false};
    {
        DetachedWork detached;
        std::promise<void> started;
        std::future<void> running = started.get_future();
        std::thread canceller([&] {
            running.wait();
            cancelled = true;
        });
        EXPECT_THROW((void)detached.run<int>(
                         [&started, released, finished] {
                             started.set_value();
                             // Work that cannot be stopped: it ends when it is let go.
                             released.wait();
                             finished->store(true);
                             return 1;
                         },
                         [&] { return cancelled.load(); }, abandon),
            Abandoned);
        canceller.join();
        // The request went while the work was still running.
        EXPECT_FALSE(finished->load());
        // The next request's work does not wait behind the abandoned one.
        EXPECT_EQ(detached.run<int>([] { return 2; }, never, abandon), 2);
        EXPECT_FALSE(finished->load());
        release.set_value();
        // The owner going waits for the work's thread.
    }
    EXPECT_TRUE(finished->load());
}
