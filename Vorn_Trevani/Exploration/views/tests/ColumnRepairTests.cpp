// A chart whose source lost its columns, over real DuckDB: the load names
// the missing columns instead of loading, and Replace With repairs them one
// at a time, each replacement one undo step ("Replace Column").

#include "PipelineTestSupport.h"

#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/Exploration/ExplorationChartCommit.h"
#include "VornTrevani/Exploration/ExplorationMark.h"
#include "VornTrevani/ExplorationViews/ExplorationChartLoading.h"
#include "VornTrevani/ExplorationViews/ExplorationContentController.h"
#include "VornTrevani/ExplorationViews/ExplorationShelfEditor.h"
#include "VornTrevani/Platform/ObservableUndoManager.h"

#include "VornCharts/ChartViewCore.h"
#include "VornTrevani/Platform/BackgroundPool.h"

#include <VornCore/Sources/UserProvidedQueryFlowSource.h>

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// An upper bound for each wait: processEventsUntil() goes on as soon as its condition holds, so
// only a failing test takes this long.
constexpr int timeoutMs = 60000;

// Holds a document, one query frame, one chart and the controller under test. The test body fills
// in the frame, chart and controller, so they may still be null at teardown if an assertion ended
// it early.
class ColumnRepairTest : public ::testing::Test {
protected:
    ~ColumnRepairTest() override
    {
        // The controller goes first, as it works on the document and core by reference. Then the
        // frame's computation and the background tasks get time to end, and the events they posted
        // are delivered while the document still exists.
        controller.reset();
        if (frame)
            (void)waitForComputation(*frame);
        backgroundPool().waitForDone(30000);
        drainEvents();
    }

    // Swaps the query but keeps the frame's id, so the chart still points at the same frame. The
    // expected column must be one that the old source lacks: with a shared name the old columns
    // would satisfy the wait at once.
    void setSource(const std::string& query, const char* expectedColumn)
    {
        frame->replaceFlowDataFrame(
            FlowDataFrame::make(frame->id(), "sales", AnyFlowSource(UserProvidedQueryFlowSource(query, {}, {}))));
        ASSERT_TRUE(processEventsUntil(
            [&] {
                const auto columns = controller->loading().sourceColumns();
                return std::any_of(columns.begin(), columns.end(), [&](const auto& c) { return c.name == expectedColumn; });
            },
            timeoutMs));
        ASSERT_TRUE(waitForComputation(*frame));
    }

    // True once no load is running, whether the load succeeded or ended in a notice; callers check
    // which.
    bool settle() { return processEventsUntil([&] { return !controller->loading().isLoading(); }, timeoutMs); }

    PipelineDocument pipeline;
    charts::ChartViewCore core;
    std::shared_ptr<DataFrame> frame;
    std::shared_ptr<DataChart> exploration;
    // Declared last, so it would be destroyed before the members it refers to even without the
    // explicit reset.
    std::unique_ptr<ExplorationContentController> controller;
};

} // namespace

TEST_F(ColumnRepairTest, MissingColumnsAreNamedAndReplacedOneAtATime)
{
    frame = pipeline.addQueryFrame("SELECT * FROM (VALUES ('east', 10.0), ('west', 5.0)) t(region, price)", "sales");
    // The columns can be bound only once the frame's schema is known.
    ASSERT_TRUE(processEventsUntil([&] { return frame->state()->schema != nullptr; }, timeoutMs));
    ASSERT_TRUE(waitForComputation(*frame));
    exploration = DataChart::make(pipeline.document.get(), "Sales Chart", frame->id());
    controller = std::make_unique<ExplorationContentController>(*pipeline.document, exploration, core);
    std::vector<bool> answers;
    controller->shelves().bindColumn(ExplorationShelfKey::bottom, "region", std::nullopt, [&](bool c) { answers.push_back(c); });
    controller->shelves().bindColumn(ExplorationShelfKey::left, "price", std::nullopt, [&](bool c) { answers.push_back(c); });
    // Each binding answers through its callback on its own time, so the test waits for both before
    // it looks at the load.
    ASSERT_TRUE(processEventsUntil([&] { return answers.size() == 2; }, timeoutMs));
    ASSERT_TRUE(settle());

    // Both columns renamed in the source.
    ASSERT_NO_FATAL_FAILURE(setSource("SELECT * FROM (VALUES ('east', 10.0), ('west', 5.0)) t(area, revenue)", "revenue"));
    controller->loading().reloadLiveChart();
    ASSERT_TRUE(settle());
    // Both are named at once, not just the first one the load runs into.
    EXPECT_EQ(controller->loading().missingSourceColumns(), (std::set<std::string> {"price", "region"}));
    ASSERT_TRUE(controller->loading().notice());
    EXPECT_EQ(controller->loading().notice()->kind, ExplorationDataNotice::Kind::missingColumns);
    EXPECT_TRUE(controller->loading().notice()->message.contains(QLatin1String("price")));

    // One of the two replaced: committed (the other is still missing, but
    // the set changed), and the notice names the other.
    ObservableUndoManager* undo = ObservableUndoManager::forScope(exploration.get());
    controller->shelves().replaceShelfColumn("price", "revenue");
    // The exact set is awaited: "price" has left it because its replacement exists in the source,
    // and "region" must remain.
    ASSERT_TRUE(processEventsUntil([&] { return controller->loading().missingSourceColumns() == std::set<std::string> {"region"}; }, timeoutMs));
    ASSERT_TRUE(settle());
    EXPECT_EQ(controller->shelves().boundColumn(ExplorationShelfKey::left), std::optional<std::string>("revenue"));
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Replace Column"));
    // The replacement has to reach the live chart's mark, not only what the shelf shows.
    EXPECT_EQ(firstMarkAxisColumns(*controller->chartCommit().liveChart()).at(ExplorationShelfKey::left), "revenue");

    controller->shelves().replaceShelfColumn("region", "area");
    ASSERT_TRUE(processEventsUntil([&] { return controller->loading().missingSourceColumns().empty(); }, timeoutMs));
    ASSERT_TRUE(settle());
    EXPECT_FALSE(controller->loading().notice()) << "the chart loads again";
    EXPECT_EQ(controller->shelves().boundColumn(ExplorationShelfKey::bottom), std::optional<std::string>("area"));

    undo->undo();
    // One undo takes back the second replacement alone: bottom returns to "region" while left
    // keeps "revenue", so the two were separate steps.
    EXPECT_EQ(controller->shelves().boundColumn(ExplorationShelfKey::bottom), std::optional<std::string>("region"));
    EXPECT_EQ(controller->shelves().boundColumn(ExplorationShelfKey::left), std::optional<std::string>("revenue"));
    // The chart names "region" again, which the source does not have, so the wait is for loading
    // to end, not for it to succeed.
    ASSERT_TRUE(settle());

    // A name the shelves do not hold changes nothing and records nothing.
    const QString before = undo->undoActionName();
    controller->shelves().replaceShelfColumn("nothing", "area");
    EXPECT_EQ(undo->undoActionName(), before);
}
