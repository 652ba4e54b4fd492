// The route grounding is computed on a worker from copied texts, capped,
// and only the newest request's result is kept.

#include "VornTrevani/IntelligencePanel/IntelligenceRouteGrounder.h"

#include <VornTrevani/Platform/BackgroundPool.h>
#include <VornTrevani/TestSupport/TestSupport.h>

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

namespace vorn {
namespace {

TEST(RouteGrounder, GroundsOnAWorkerAndKeepsOnlyTheNewestRequest)
{
    std::mutex mutex;
    std::vector<bool> onMain;
    std::vector<size_t> sizes;
    std::atomic<bool> releaseFirst = false;
    IntelligenceRouteGrounder grounder([&](const std::vector<std::string>& texts) {
        if (texts.front() == "first")
            while (!releaseFirst.load())
                QThread::msleep(2);
        {
            const std::lock_guard lock(mutex);
            onMain.push_back(QThread::currentThread() == QCoreApplication::instance()->thread());
            sizes.push_back(texts.size());
        }
        IntelligenceRouteGrounding grounding;
        grounding.terms.insert(texts.front());
        return grounding;
    });
    int ready = 0;
    QObject::connect(&grounder, &IntelligenceRouteGrounder::groundingReady, [&] { ++ready; });

    grounder.request({"first"});
    std::vector<std::string> many(IntelligenceRouteGrounder::maxTexts + 10, "second");
    grounder.request(many);
    ASSERT_TRUE(test::processEventsUntil([&] { return ready == 1; }, 10000));
    releaseFirst = true;
    backgroundPool().waitForDone(10000);
    test::drainEvents();
    EXPECT_EQ(ready, 1);
    ASSERT_TRUE(grounder.grounding());
    EXPECT_EQ(grounder.grounding()->terms, std::set<std::string>{"second"});
    const std::lock_guard lock(mutex);
    EXPECT_EQ(onMain, (std::vector<bool>{false, false}));
    EXPECT_NE(std::find(sizes.begin(), sizes.end(), IntelligenceRouteGrounder::maxTexts), sizes.end());

    grounder.clear();
    EXPECT_FALSE(grounder.grounding());
}

} // namespace
} // namespace vorn
