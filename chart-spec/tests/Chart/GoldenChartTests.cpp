/*
 * Holds completeChart() and its stored fixture to each other in both directions, so a change in
 * the written format or in the sample shows up as a difference.
 */
#include "ChartSpec/Chart/Chart.h"

#include "Chart/SampleCharts.h"
#include "ChartSpecTestSupport.h"

using namespace vorn::chart;
using namespace vorn::chart::testing;

namespace {

TEST(GoldenChart, ACompleteChartWritesTheFixtureByteForByte)
{
    EXPECT_EQ(completeChart().jsonString(), fixture("complete-chart.json"));
}

TEST(GoldenChart, TheFixtureReadsBackEqualAndWritesItselfAgain)
{
    const Chart chart = Chart::fromMigratingJson(fixture("complete-chart.json"));
    EXPECT_EQ(chart, completeChart());
    EXPECT_EQ(chart.jsonString(), fixture("complete-chart.json"));
    // Equal charts must hash alike, even when one was read and the other built.
    EXPECT_EQ(hashValue(chart), hashValue(completeChart()));
}

TEST(GoldenChart, EveryItemKindIsInTheCompleteChart)
{
    std::vector<std::string> tags;
    for (const ChartItem& item : completeChart().items)
        tags.emplace_back(item.itemType());
    // Fails with the tag of a kind the sample lacks.
    for (const ChartItemKind kind : allChartItemKinds)
        EXPECT_NE(std::find(tags.begin(), tags.end(), chartItemTag(kind)), tags.end()) << chartItemTag(kind);
}

} // namespace
