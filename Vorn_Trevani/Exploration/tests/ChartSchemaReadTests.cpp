// The schema read a chart load shares with another worker: read once by
// whoever claims it; a load that ends without it starts no read and waits
// only for one under way.

#include "VornTrevani/Exploration/ChartDataLoad.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

using namespace vorn;

namespace {

Schema oneColumn()
{
    Schema schema;
    schema.columns.emplace_back("id", CastableType::BigInt(), "BIGINT");
    return schema;
}

} // namespace

TEST(ChartSchemaRead, IsReadOnceByWhoeverClaimsItAndAbandonedUnclaimedItIsNeverRead)
{
    std::atomic<int> reads = 0;
    const auto reader = [&]() -> ChartSchemaRead::Result {
        ++reads;
        return oneColumn();
    };
    {
        ChartSchemaRead read(reader);
        read.run();
        read.run();
        const ChartSchemaRead::Result taken = read.take();
        ASSERT_TRUE(std::holds_alternative<Schema>(taken));
        EXPECT_EQ(std::get<Schema>(taken).columns.size(), 1u);
        EXPECT_EQ(reads, 1);
    }
    reads = 0;
    {
        // A load cancelled or failed before the other worker started.
        ChartSchemaRead read(reader);
        read.abandon();
        read.run(); // the worker's task, late
        EXPECT_EQ(reads, 0);
    }
}

TEST(ChartSchemaRead, AbandonWaitsForAReadUnderWay)
{
    std::promise<void> entered;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    ChartSchemaRead read([&]() -> ChartSchemaRead::Result {
        entered.set_value();
        released.wait();
        return oneColumn();
    });
    std::thread worker([&] { read.run(); });
    entered.get_future().wait();
    std::atomic<bool> abandoned = false;
    std::thread load([&] {
        read.abandon();
        abandoned = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(abandoned) << "returned while the read still uses the input";
    release.set_value();
    load.join();
    worker.join();
    EXPECT_TRUE(abandoned);
}
