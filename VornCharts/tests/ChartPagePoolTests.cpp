// The pool of chart pages without a web engine: a factory that records what
// the pool asks of it and lets the test say when fonts are warm and which
// preloads finish.

#include "VornCharts/ChartPagePool.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <map>

namespace vorn::charts {
namespace {

// The serial is the order of making, from 1, so a test can tell which page it was given; resets
// counts the calls to resetForReuse.
struct FakePage final : PooledChartPage {
    explicit FakePage(int serial)
        : serial(serial)
    {
    }
    int serial;
    int resets = 0;
};

// create delivers at once, but a preload stays in the map until finishAPreload or forgetPreload
// takes it out. With fontsWarmAtOnce off, the font callbacks are held as well, and a test runs
// them by hand.
struct FakeFactory final : ChartPageFactory {
    int made = 0;
    std::map<PooledChartPage*, std::function<void(bool)>> preloads;
    std::vector<PooledChartPage*> forgotten;
    std::vector<std::function<void()>> fontWaiters;
    bool fontsWarmAtOnce = true;

    std::unique_ptr<PooledChartPage> create() override { return std::make_unique<FakePage>(++made); }
    void preload(PooledChartPage& page, std::function<void(bool)> done) override { preloads[&page] = std::move(done); }
    void forgetPreload(PooledChartPage& page) override
    {
        forgotten.push_back(&page);
        preloads.erase(&page);
    }
    void resetForReuse(PooledChartPage& page) override { ++static_cast<FakePage&>(page).resets; }
    void warmFontRegistry(std::function<void()> done) override
    {
        if (fontsWarmAtOnce)
            done();
        else
            fontWaiters.push_back(std::move(done));
    }
    // Finishes the oldest preload still running.
    void finishAPreload(bool ok = true)
    {
        ASSERT_FALSE(preloads.empty());
        // Moved out and erased before it is called, because the callback leads into the pool,
        // which may start another preload and change the map.
        auto done = std::move(preloads.begin()->second);
        preloads.erase(preloads.begin());
        done(ok);
    }
};

// Runs queued work without waiting on a clock. It takes two rounds because work done in the first
// can queue more for the second.
void settle() { QCoreApplication::processEvents(); QCoreApplication::processEvents(); }

int serialOf(const std::unique_ptr<PooledChartPage>& page) { return static_cast<const FakePage&>(*page).serial; }

// Loads preloads as they start until nothing is left to make.
void finishEveryPreload(FakeFactory& factory)
{
    // The guard ends the loop even if preloads kept starting; 40 rounds are well above the 10
    // pages of a full pool.
    for (int guard = 0; guard < 40; ++guard) {
        settle();
        if (factory.preloads.empty())
            return;
        factory.finishAPreload();
    }
}

TEST(ChartPagePool, PreparesUpToItsTargetOnePageAtATimeAndNeverLowersIt)
{
    FakeFactory factory;
    ChartPagePool pool(factory);
    EXPECT_EQ(pool.targetPrepared(), 10);
    pool.prepare(3);
    EXPECT_EQ(pool.targetPrepared(), 10) << "the target never goes down";
    settle();
    // One page loads at a time: the next is made when the last has loaded.
    EXPECT_EQ(factory.made, 1);
    EXPECT_EQ(factory.preloads.size(), 1u);
    // A failed load still moves the pool on to the next page. This page is the one missing from
    // the loaded count below: 10 available, 9 loaded.
    factory.finishAPreload(false);
    settle();
    EXPECT_EQ(factory.made, 2);
    finishEveryPreload(factory);
    EXPECT_EQ(pool.availableCount(), 10);
    EXPECT_EQ(pool.loadedCount(), 9) << "a page whose load failed stays, marked as not loaded";
    EXPECT_EQ(pool.pendingWarmCount(), 0);
    pool.prepare(25);
    settle();
    EXPECT_EQ(pool.targetPrepared(), 10);
    EXPECT_EQ(factory.made, 10);

    // The size is a setting of at most 10.
    pool.setMaxRetained(25);
    EXPECT_EQ(pool.maxRetained(), 10);
    // Unlike prepare, this does lower the target.
    pool.setMaxRetained(3);
    EXPECT_EQ(pool.targetPrepared(), 3);

    // The stored setting, read defensively.
    const std::pair<QVariant, int> stored[] = {{QVariant(), 10}, {QVariant(4), 4}, {QVariant(QStringLiteral(" 6 ")), 6},
        {QVariant(0), 0}, {QVariant(-3), 0}, {QVariant(40), 10}, {QVariant(QStringLiteral("many")), 10}, {QVariant(2.5), 10}};
    // What is not a whole number, such as an empty variant, "many" or 2.5, falls back to 10. Whole
    // numbers are held between 0 and 10, so -3 gives 0 and 40 gives 10, and text may have spaces
    // around it.
    for (const auto& [value, size] : stored)
        EXPECT_EQ(ChartPagePool::sizeFromSetting(value), size) << value.toString().toStdString();
}

TEST(ChartPagePool, ASizeOfNoneKeepsNothingAndStillServesEveryView)
{
    FakeFactory factory;
    ChartPagePool pool(factory);
    // With nothing retained, prepare(10) makes no page, so the acquire below needs one made on
    // demand.
    pool.setMaxRetained(0);
    pool.prepare(10);
    settle();
    EXPECT_EQ(factory.made, 0);
    std::unique_ptr<PooledChartPage> got;
    pool.acquire([&](std::unique_ptr<PooledChartPage> page) { got = std::move(page); });
    settle();
    ASSERT_TRUE(got);
    pool.release(std::move(got));
    EXPECT_EQ(pool.availableCount(), 0);
}

TEST(ChartPagePool, HandsOutTheNewestPageAndRefillsBehindIt)
{
    FakeFactory factory;
    ChartPagePool pool(factory);
    pool.setMaxRetained(3);
    pool.prepare(3);
    finishEveryPreload(factory);
    ASSERT_EQ(pool.availableCount(), 3);
    std::unique_ptr<PooledChartPage> got;
    // Checked before any event has run: with a page ready, acquire on the main thread answers
    // before it returns.
    pool.acquire([&](std::unique_ptr<PooledChartPage> page) { got = std::move(page); });
    ASSERT_TRUE(got);
    EXPECT_EQ(serialOf(got), 3) << "the page added last goes first";
    EXPECT_TRUE(got->hasLoadedChartPage());
    settle();
    EXPECT_EQ(factory.made, 4) << "a replacement is made";
    // Page 4 fills the pool up again, so that it already holds 3 when page 3 comes back.
    finishEveryPreload(factory);

    // Released into a full pool, a page is reset and dropped.
    const int resetsBefore = static_cast<FakePage&>(*got).resets;
    // Read before the release gives the page away. It is above 0 already, so a page has been reset
    // at least once by the time a view holds it.
    EXPECT_GT(resetsBefore, 0);
    pool.release(std::move(got));
    EXPECT_EQ(pool.availableCount(), 3);
}

TEST(ChartPagePool, WaitingViewsAreServedInOrderBeforeAnyPreparing)
{
    FakeFactory factory;
    // With the fonts held back, both views queue up before any page exists.
    factory.fontsWarmAtOnce = false;
    ChartPagePool pool(factory);
    std::vector<int> served;
    pool.acquire([&](std::unique_ptr<PooledChartPage> page) { served.push_back(serialOf(page)); });
    pool.acquire([&](std::unique_ptr<PooledChartPage> page) { served.push_back(serialOf(page)); });
    pool.prepare(10);
    settle();
    // Nothing is made before the font registry has been warmed once.
    EXPECT_EQ(factory.made, 0);
    EXPECT_EQ(pool.waitingRequests(), 2);
    ASSERT_EQ(factory.fontWaiters.size(), 1u) << "the warm-up runs once";
    // Stands for the end of the warm-up. The single round of events after it yields a single page,
    // which goes to the view that asked first.
    factory.fontWaiters.front()();
    QCoreApplication::processEvents();
    EXPECT_EQ(served, (std::vector<int> {1})) << "one page is made at a time";
    EXPECT_TRUE(factory.preloads.empty()) << "a page made for a waiting view is not preloaded";
    settle();
    EXPECT_EQ(served, (std::vector<int> {1, 2}));
    settle();
    // Only then does the pool prepare.
    EXPECT_EQ(factory.made, 3);
    EXPECT_EQ(factory.preloads.size(), 1u);
}

TEST(ChartPagePool, APageHandedOutBeforeItsPreloadEndedLeavesNoEntryBehind)
{
    FakeFactory factory;
    ChartPagePool pool(factory);
    pool.setMaxRetained(2);
    pool.prepare(2);
    settle();
    ASSERT_EQ(pool.preloadsRunning(), 1);
    std::unique_ptr<PooledChartPage> early;
    // The one page there is still loading, and the view gets it all the same, not loaded.
    pool.acquire([&](std::unique_ptr<PooledChartPage> page) { early = std::move(page); });
    ASSERT_TRUE(early);
    EXPECT_FALSE(early->hasLoadedChartPage());
    EXPECT_EQ(pool.preloadsRunning(), 0);
    ASSERT_EQ(factory.forgotten.size(), 1u);
    EXPECT_EQ(factory.forgotten.front(), early.get()) << "its preload is forgotten: the view watches the load";
    // The pool goes on preparing behind it.
    settle();
    EXPECT_EQ(pool.preloadsRunning(), 1);
    // Destroys the page while the pool is still preparing, which has to go on without it.
    early.reset();
    finishEveryPreload(factory);
    EXPECT_EQ(pool.availableCount(), 2);
}

TEST(ChartPagePool, CallsFromAnotherThreadArriveOnTheMainThread)
{
    FakeFactory factory;
    ChartPagePool pool(factory);
    pool.setMaxRetained(1);
    pool.prepare(1);
    finishEveryPreload(factory);
    QThread* deliveredOn = nullptr;
    std::unique_ptr<PooledChartPage> got;
    // The worker just makes the call; the callback writes both variables on the main thread, where
    // they are also read, so no lock is needed.
    std::unique_ptr<QThread> worker(QThread::create([&] {
        pool.acquire([&](std::unique_ptr<PooledChartPage> page) {
            deliveredOn = QThread::currentThread();
            got = std::move(page);
        });
    }));
    worker->start();
    worker->wait();
    // wait blocks this thread without running its events, so the request is still queued here.
    EXPECT_FALSE(got) << "nothing happens on the worker";
    ASSERT_TRUE(QTest::qWaitFor([&] { return got != nullptr; }, 2000));
    EXPECT_EQ(deliveredOn, QCoreApplication::instance()->thread());
    pool.clear();
    EXPECT_EQ(pool.availableCount(), 0);
}

} // namespace
} // namespace vorn::charts
