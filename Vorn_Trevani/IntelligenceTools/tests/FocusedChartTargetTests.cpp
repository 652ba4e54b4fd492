// The focused chart target's hop to the main thread: a call the main thread
// takes only after the worker's wait ended starts nothing on the chart, and
// touches nothing of the target, which the run may have dropped by then.

#include "PipelineTestSupport.h"

#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/Document/DocumentItemsManager.h"
#include "VornTrevani/IntelligenceTools/FocusedIntelligenceChartTarget.h"
#include "VornTrevani/Tabs/DocumentTabBarAdapter.h"
#include "VornTrevani/Tabs/DocumentTabBarItem.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"

#include <gtest/gtest.h>

#include <thread>

using namespace vorn;
using namespace vorn::test;

namespace {

// Answers every read at once and counts the operations started.
struct CountingOperations final : AssistantChartOperations {
    int started = 0;
    void intelligenceChartOutline(Done<IntelligenceChartSnapshot> done) override
    {
        ++started;
        done(IntelligenceChartSnapshot {"C1", 1, "chart"});
    }
    void intelligenceChartDetail(const std::string&, Done<std::string> done) override
    {
        ++started;
        done(std::string("{}"));
    }
    void applyIntelligenceChartEdits(const std::string&, int64_t, const std::string&,
        Done<IntelligenceChartMutation> done) override
    {
        ++started;
        done(AssistantChartRefusal::unavailable());
    }
    void applyIntelligenceChartEncodingChange(const IntelligenceChartEncodingChange&, int64_t, const std::string&,
        const FilterRuleMaker&, Done<IntelligenceChartMutation> done) override
    {
        ++started;
        done(AssistantChartRefusal::unavailable());
    }
    void addIntelligenceChartItem(const std::string&, const std::optional<std::string>&,
        const std::optional<std::string>&, int64_t, const std::string&, Done<IntelligenceChartMutation> done) override
    {
        ++started;
        done(AssistantChartRefusal::unavailable());
    }
    void removeIntelligenceChartItem(const std::string&, int64_t, Done<IntelligenceChartMutation> done) override
    {
        ++started;
        done(AssistantChartRefusal::unavailable());
    }
    void bindIntelligenceChartAxes(const std::string&, const std::string&, const std::optional<std::string>&,
        const std::string&, Done<bool> done) override
    {
        ++started;
        done(true);
    }
};

DocumentFeatures featuresWithTabs()
{
    DocumentFeatures features = pipelineFeatures();
    features.managers.push_back(DocumentTabBarAdapter::managerType());
    return features;
}

} // namespace

TEST(FocusedIntelligenceChartTarget, ACallTakenAfterItsWaitEndedStartsNothing)
{
    PipelineDocument pipeline(true, featuresWithTabs());
    Document& document = *pipeline.document;
    auto chart = DataChart::make(&document, "Sales Chart", Uuid::random());
    document.itemsManager()->addItem({chart}, false);
    tabBarManager(document)->openTab(DocumentTabBarItem::exploration(chart->id(), QStringLiteral("Sales Chart")), false);
    CountingOperations operations;
    AssistantChartRegistry::of(document).add(chart->id(), &operations);

    auto target = std::make_shared<FocusedIntelligenceChartTarget>(&document);
    ASSERT_EQ(target->focusedOperations(), &operations);
    // Answered while the main thread takes the call in time.
    {
        IntelligenceToolContext context;
        std::optional<IntelligenceChartSnapshot> read;
        std::thread worker([&] { read = target->intelligenceChartOutline(context); });
        ASSERT_TRUE(processEventsUntil([&] { return operations.started == 1; }, 10000));
        worker.join();
        ASSERT_TRUE(read);
        EXPECT_EQ(read->outline, "chart");
    }

    // The main thread is busy past the wait: the worker gives up, the run
    // drops its target, and the main thread takes the call afterwards.
    target->setMaxWait(std::chrono::milliseconds(50));
    bool unavailable = false;
    std::thread worker([&] {
        IntelligenceToolContext context;
        try {
            (void)target->removeIntelligenceChartItem("title", 1, context);
        } catch (const IntelligenceChartTargetError& error) {
            unavailable = error.kind() == AssistantChartRefusal::Kind::unavailable;
        }
    });
    worker.join();
    EXPECT_TRUE(unavailable);
    target.reset();
    drainEvents();
    EXPECT_EQ(operations.started, 1) << "the late call changed the chart the assistant no longer waits on";
    AssistantChartRegistry::of(document).remove(chart->id(), &operations);
}
