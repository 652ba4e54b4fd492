// The menus' steps computed by the engine keep (and nullify) exactly the
// rows a hand-written DuckDB query does, NULLs included.

#include "ChartModelTestSupport.h"
#include "PipelineTestSupport.h"

#include "VornTrevani/DistributionCharts/BinnedDistributionChartMenuActions.h"
#include "VornTrevani/DistributionCharts/BooleanDistributionChartMenuActions.h"
#include "VornTrevani/DistributionCharts/TimeDistributionChartMenuActions.h"

#include <VornTrevani/Pipeline/DataFrameController.h>
#include <VornTrevani/Pipeline/DocumentCoreEngineManager.h>

#include <VornCore/Preview/MaterializedFrame.h>
#include <VornCore/Preview/PreviewEngine.h>

#include <gtest/gtest.h>

#include <functional>

namespace vorn {
namespace {

using test::PipelineDocument;

// An integer column with values on and inside a bin's edges and a NULL, and
// a boolean column with NULLs.
constexpr const char* ordersQuery =
    "SELECT * FROM (VALUES (1, 5, true, DATE '2024-01-01'), (2, 10, NULL, DATE '2024-01-02'),"
    " (3, 15, false, DATE '2024-01-03'), (4, 20, true, NULL), (5, NULL, NULL, DATE '2024-01-04'),"
    " (6, 25, false, DATE '2024-01-05')) t(id, amount, paid, day)";

// Turns each row into one string, with cells joined by "|" and a missing value written as NULL.
// Comparing these strings checks the order of rows and columns as well as the values, so an
// expected query must list its columns as id, amount, paid, day.
std::vector<std::string> rowsOf(const MaterializedFrame& rows)
{
    std::vector<std::string> out;
    for (int64_t row = 0; row < rows.nRows(); ++row) {
        std::string line;
        for (int64_t column = 0; column < rows.nColumns(); ++column)
            line += (column ? "|" : "") + rows.getStringAt(column, row).second.value_or("NULL");
        out.push_back(line);
    }
    return out;
}

// `query` reads the rows from "orders".
std::vector<std::string> queryRows(PipelineDocument& fixture, const std::string& query)
{
    // The sort is appended here to give both sides the same row order, so a query passed in must
    // not bring its own ORDER BY or end in a semicolon.
    const std::string sql = "WITH orders AS (" + std::string(ordersQuery) + ") " + query + " ORDER BY id";
    const auto flow = FlowDataFrame::make(Uuid::random(), "expected", AnyFlowSource(UserProvidedQueryFlowSource(sql, {}, {})));
    return rowsOf(*coreEngineManager(*fixture.document)->engine()->getPreview(*flow, ExternalCredentials {}, 1000));
}

struct EngineCase {
    const char* name;
    // Receives all three models so that the cases fit in one list, though each case uses just one.
    // It returns whether the chosen action was applied.
    std::function<bool(const DataFramePtr&, BinnedDistributionChartModel&, BooleanDistributionChartModel&,
        TimeDistributionChartModel&)>
        choose;
    const char* expected;
};

TEST(ChartMenuSteps, OnDuckDBKeepTheRowsAHandWrittenQueryKeeps)
{
    PipelineDocument fixture;
    using Action = DistributionChartMenuAction;
    using B = BooleanDistributionChartHoveredValueType;
    // The bin's filter includes both edges: the amounts 10, 15 and 20 match, which are the ids 2,
    // 3 and 4. Excluding the bin leaves 1, 5 and 6, where 5 is the row with a NULL amount.
    const DistributionChartMenuTarget binTenToTwenty =
        DistributionChartSelection(DistributionChartBinSelection {{1, 10, 20, 2}, 15});
    const auto binned = [&](Action action) {
        // The inner lambda must capture by copy: it is stored in the case list and runs after the
        // outer call has returned, when a reference to the action would dangle.
        return [=](const DataFramePtr& frame, BinnedDistributionChartModel& model, BooleanDistributionChartModel&,
                   TimeDistributionChartModel&) {
            return BinnedDistributionChartMenuActions(frame, model, binTenToTwenty).trigger(action).applied;
        };
    };
    const auto boolean = [&](B target, Action action) {
        // The chosen bar is the target. Excluding true must keep the NULL rows, ids 2 and 5, which
        // is why the expected query says IS DISTINCT FROM; a plain <> would drop them.
        return [=](const DataFramePtr& frame, BinnedDistributionChartModel&, BooleanDistributionChartModel& model,
                   TimeDistributionChartModel&) {
            return BooleanDistributionChartMenuActions(frame, model, target).trigger(action).applied;
        };
    };
    // The range from the second day's bucket to the fourth's.
    const auto days = [&](Action action) {
        return [=](const DataFramePtr& frame, BinnedDistributionChartModel&, BooleanDistributionChartModel&,
                   TimeDistributionChartModel& model) {
            // The start is deliberately later than the end, so the range has to work in either
            // direction. The indexes count from zero: 3 is 4 January and 1 is 2 January, which
            // keeps the ids 2, 3 and 5.
            model.setRangeStartValue(DistributionChartTimeSelection {3});
            model.setRangeEndValue(DistributionChartTimeSelection {1});
            return TimeDistributionChartMenuActions(frame, model, DistributionChartTimeRangeTarget {}).trigger(action).applied;
        };
    };
    const std::vector<EngineCase> cases {
        {"keep only days 2-4", days(Action::keepOnly), "SELECT * FROM orders WHERE day BETWEEN DATE '2024-01-02' AND DATE '2024-01-04'"},
        {"exclude days 2-4", days(Action::exclude),
            "SELECT * FROM orders WHERE day IS NULL OR NOT (day BETWEEN DATE '2024-01-02' AND DATE '2024-01-04')"},
        {"keep only bin 10-20", binned(Action::keepOnly), "SELECT * FROM orders WHERE amount BETWEEN 10 AND 20"},
        {"exclude bin 10-20", binned(Action::exclude), "SELECT * FROM orders WHERE amount IS NULL OR NOT (amount BETWEEN 10 AND 20)"},
        {"bin 10-20 to NULL", binned(Action::convertToNull),
            "SELECT id, CASE WHEN amount BETWEEN 10 AND 20 THEN NULL ELSE amount END AS amount, paid, day FROM orders"},
        {"keep only NULL", boolean(B::Null, Action::keepOnly), "SELECT * FROM orders WHERE paid IS NULL"},
        {"exclude NULL", boolean(B::Null, Action::exclude), "SELECT * FROM orders WHERE paid IS NOT NULL"},
        {"keep only true", boolean(B::True, Action::keepOnly), "SELECT * FROM orders WHERE paid = true"},
        {"exclude true", boolean(B::True, Action::exclude), "SELECT * FROM orders WHERE paid IS DISTINCT FROM true"},
        {"false to NULL", boolean(B::False, Action::convertToNull),
            "SELECT id, amount, CASE WHEN paid = false THEN NULL ELSE paid END AS paid, day FROM orders"},
    };
    for (const EngineCase& c : cases) {
        // A new frame for each case, because a triggered action adds its step to the frame and
        // would otherwise also filter the cases that follow.
        const auto frame = fixture.addQueryFrame(std::string(ordersQuery) + " ORDER BY id", "orders");
        BinnedDistributionChartModel amounts(CastableType::Integer());
        // The statistics and bins are written by hand to fit the amounts 5 to 25 and the one NULL.
        // The chart data is therefore not computed by the engine here; the steps are.
        amounts.update(std::make_shared<const DistributionChartData>(std::make_shared<const BinnedDistributionColumn>(0,
                           "amount", 5, 25, 15, 7, 1, 10, 15, 20, std::vector<BinnedDistributionPoint> {{0, 0, 10, 1}, {1, 10, 20, 2}, {2, 20, 30, 2}})),
            {});
        BooleanDistributionChartModel paid("paid");
        TimeDistributionChartModel day(CastableType::Date());
        std::vector<std::optional<double>> bucketDays;
        // Day 1 is 2024-01-01, the first day in the orders, so bucket index d - 1 belongs to day
        // d. The seconds become days since the reference date because timeColumn multiplies by
        // 86400 again.
        for (int d = 1; d <= 5; ++d)
            bucketDays.push_back((Date::fromSecondsSince1970(1704067200.0 + (d - 1) * 86400.0).timeIntervalSinceReferenceDate) / 86400);
        // The null bucket stands for the order without a day. It goes last so that the indexes of
        // the dated buckets stay unshifted, and it makes six buckets for the six counts.
        bucketDays.push_back(std::nullopt);
        day.update(std::make_shared<const DistributionChartData>(test::timeColumn(bucketDays, {1, 1, 1, 1, 1, 1})), {});
        // An action that was not applied ends the whole test here, so the cases after it do not
        // run.
        ASSERT_TRUE(c.choose(frame, amounts, paid, day)) << c.name;
        // The frame's steps as the engine computes them.
        const auto rows = coreEngineManager(*fixture.document)->engine()->getPreview(*frame->flowDataFrame(), ExternalCredentials {}, 1000);
        EXPECT_EQ(rowsOf(*rows), queryRows(fixture, c.expected)) << c.name;
    }
}

} // namespace
} // namespace vorn
