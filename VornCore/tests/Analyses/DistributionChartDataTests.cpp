/*
 * Builds small in-memory tables with SQL, has an engine count the values of one column and turns
 * those counts into chart data. Each chart constructor takes the counts of a single column and
 * splits them into points and a separate number of nulls. The last test skips the engine and wraps
 * ready chart data to see which typed pointer the wrapper fills.
 */
#include "VornCore/Analyses/DistributionChartData.h"
#include "VornCore/Preview/EngineCacheFolders.h"
#include "VornCore/Preview/PreviewEngine.h"
#include "VornCore/Sources/UserProvidedQueryFlowSource.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace {

ValueCountsColumnPtr valueCountsOf(const std::string& sql)
{
    // Built on the first call and then shared by the later ones, so the tests here run on one
    // engine.
    static PreviewEngine engine(EngineCacheFolders{"", ""});
    const auto frame = FlowDataFrame::make(Uuid::random(), "q", AnyFlowSource(UserProvidedQueryFlowSource(sql, {}, {})));
    return engine.getValueCounts(*frame, "v", ExternalCredentials(), -1);
}

} // namespace

TEST(DistributionChartData, ABooleanColumnCountsTrueFalseAndNulls)
{
    const BooleanDistributionChartData chart(
        *valueCountsOf("SELECT * FROM (VALUES (true), (true), (NULL), (true)) t(v)"));
    EXPECT_EQ(chart.trueCount, 3);
    // No row is false, so the counts hold no group for it and the chart has to fall back to 0.
    EXPECT_EQ(chart.falseCount, 0);
    EXPECT_EQ(chart.nullsCount, 1);
}

TEST(DistributionChartData, ATextColumnKeepsTheThirtyMostFrequentValuesAndTheNullGroup)
{
    // 40 values, value k occurring k times, and 2 NULLs (the null group is
    // among the least frequent).
    const StringDistributionChartData chart(*valueCountsOf(
        "SELECT v FROM (SELECT 'v' || k AS v FROM range(1, 41) r(k), range(1, 41) c(j) WHERE j <= k "
        "UNION ALL SELECT NULL UNION ALL SELECT NULL)"));
    // The join keeps j <= k, so v40 has 40 rows and the thirty most frequent end at v11. The two
    // NULLs rank below v3, yet they are still counted because they take no place among the thirty.
    ASSERT_EQ(chart.values.size(), 30u);
    EXPECT_EQ(chart.values.front(), (StringDistributionChartDataPoint{"v40", 40}));
    EXPECT_EQ(chart.values.back(), (StringDistributionChartDataPoint{"v11", 11}));
    EXPECT_EQ(chart.nullsCount, 2);
}

TEST(DistributionChartData, OnlyNullsOrNoRowsGiveNoPoints)
{
    const StringDistributionChartData nulls(*valueCountsOf("SELECT NULL::VARCHAR AS v FROM range(3)"));
    EXPECT_TRUE(nulls.values.empty());
    EXPECT_EQ(nulls.nullsCount, 3);
    // Three NULLs still make one group, while no rows make no group at all; both must leave the
    // points empty.
    const StringDistributionChartData empty(*valueCountsOf("SELECT 'x' AS v WHERE false"));
    EXPECT_TRUE(empty.values.empty());
    EXPECT_EQ(empty.nullsCount, 0);
}

TEST(DistributionChartData, EachConstructorSetsItsTypeAndBase)
{
    const DistributionChartData boolean(std::make_shared<const BooleanDistributionChartData>());
    EXPECT_EQ(boolean.type(), DistributionColumnType::Boolean);
    EXPECT_NE(boolean.baseBoolean(), nullptr);
    // Asking for a kind other than the wrapped one gives null, so a caller can test the pointer.
    EXPECT_EQ(boolean.baseString(), nullptr);
    const DistributionChartData text(std::make_shared<const StringDistributionChartData>());
    EXPECT_EQ(text.type(), DistributionColumnType::String);
    EXPECT_EQ(text.baseBinned(), nullptr);
}
