// The time histogram of a file with empty dates, as the engine buckets it:
// its null bar stands for as many rows as DuckDB counts empty, and the
// pointer finds it where it is drawn.

#include "PipelineTestSupport.h"

#include "VornTrevani/DistributionCharts/DistributionChartHeaderTexts.h"
#include "VornTrevani/DistributionCharts/TimeDistributionChartPointer.h"
#include "VornTrevani/DistributionCharts/TimeDistributionChartSpec.h"

#include <VornTrevani/Pipeline/DocumentCoreEngineManager.h>

#include <VornCore/Preview/MaterializedFrame.h>
#include <VornCore/Preview/PreviewEngine.h>

#include <ChartSpec/Items/BarMark.h>

#include <gtest/gtest.h>

namespace vorn {
namespace {

using namespace chart;

// 300 visits over the first half of 2024; every 12th day and every 8th time
// is left empty (25 and 37 cells).
QByteArray visitsCsv()
{
    QByteArray text = "id,day,seen\n";
    for (int i = 1; i <= 300; ++i) {
        const QByteArray date = "2024-0" + QByteArray::number(1 + (i * 7) % 6) + "-"
            + QByteArray::number(1 + (i * 11) % 28).rightJustified(2, '0');
        text += QByteArray::number(i) + "," + (i % 12 == 0 ? QByteArray() : date) + ","
            + (i % 8 == 0 ? QByteArray() : date + " " + QByteArray::number(i % 24).rightJustified(2, '0') + ":45:00")
            + "\n";
    }
    return text;
}

struct NullsCase {
    const char* column;
    TimeBucketGranularity granularity;
};

class TimeChartNulls : public ::testing::TestWithParam<NullsCase> {
protected:
    // The number DuckDB's own `query` over the file (read as "visits") gives.
    int64_t duckCount(const std::string& query)
    {
        const std::string file = path.toStdString();
        const std::string sql = "WITH visits AS (SELECT * FROM read_csv('" + file + "')) " + query;
        auto outcome = engine().engine.previewQuery({"", sql, {file}}, 10);
        EXPECT_TRUE(outcome.isSuccess()) << sql;
        if (!outcome.isSuccess())
            return -1;
        return std::stoll(MaterializedFrame(*outcome.getValue()).getStringAt(0, 0).second.value_or("-1"));
    }
    PreviewEngine& engine() { return *coreEngineManager(*fixture.document)->engine(); }

    test::PipelineDocument fixture;
    QString path = fixture.writeFile("visits.csv", visitsCsv());
};

TEST_P(TimeChartNulls, TheNullBarHoldsTheEmptyCellsAndIsFoundWhereItIsDrawn)
{
    const NullsCase& c = GetParam();
    const auto flow = FlowDataFrame::make(Uuid::random(), "visits", AnyFlowSource(LocalFlowSource(FileUrl(path.toStdString()))));
    auto buckets = std::make_shared<const TimeValueCountsColumn>(
        engine().getTimeDistribution(*flow, c.column, c.granularity, ExternalCredentials {}));
    TimeDistributionChartModel model(CastableType::Date());
    model.update(std::make_shared<const DistributionChartData>(buckets), {c.granularity});
    model.setChartOrigin({4, 4});
    model.setChartSize({252, 89});

    const std::string column = c.column;
    const int64_t empty = duckCount("SELECT count(*) - count(" + column + ") FROM visits");
    ASSERT_GT(empty, 0) << "the file has empty cells";
    EXPECT_EQ(model.nullsCount(), empty);
    EXPECT_EQ(model.sumFreq(), duckCount("SELECT count(*) FROM visits")) << "every row in one bucket, the empty ones included";
    const std::string unit = QString::fromUtf8(rawValue(c.granularity)).toLower().toStdString();
    EXPECT_EQ(model.maxCount(),
        duckCount("SELECT max(n) FROM (SELECT count(*) AS n FROM visits WHERE " + column + " IS NOT NULL GROUP BY date_trunc('"
            + unit + "', " + column + "))"))
        << "the tallest dated bucket, as before";

    // The expanded chart draws the bar as tall as the empty cells, in the
    // room the axis keeps past the last date.
    const auto spec = timeDistributionChartSpec(model, true, false);
    const BarMark* bar = nullptr;
    for (const ChartItem& item : spec.chart.items)
        if (item.id() == "null-bar")
            bar = item.as<BarMark>();
    ASSERT_TRUE(bar) << "the null bar is drawn";
    EXPECT_EQ(bar->y, ChannelBinding::value(double(empty)));
    EXPECT_EQ(spec.chart.items[0].as<AxisItem>()->inset.right, 10);
    const auto drawn = model.nullsBarDomain();
    ASSERT_TRUE(drawn);
    EXPECT_NEAR(*model.xPosition(drawn->first), 4 + 252 - 5, 1e-6);
    EXPECT_NEAR(*model.xPosition(drawn->second), 4 + 252, 1e-6);

    // The pointer over it finds it, and the header reads its count and share.
    TimeDistributionChartPointer pointer(model);
    pointer.hover(4 + 252 - 2.5);
    ASSERT_TRUE(model.isOverNulls());
    const auto text = timeChartHeaderText(model);
    EXPECT_EQ(text.primary, "Null Values");
    EXPECT_EQ(text.secondary, distributionCountShareText(empty, 300));
    pointer.hover(4 + 100);
    EXPECT_FALSE(model.isOverNulls());
    EXPECT_TRUE(model.hoveredValue()) << "a date left of the bar";
}

INSTANTIATE_TEST_SUITE_P(Columns, TimeChartNulls,
    ::testing::Values(NullsCase {"day", TimeBucketGranularity::day}, NullsCase {"day", TimeBucketGranularity::month},
        NullsCase {"seen", TimeBucketGranularity::hour}, NullsCase {"seen", TimeBucketGranularity::quarter}),
    [](const auto& row) { return std::string(row.param.column) + "By" + std::string(rawValue(row.param.granularity)); });

} // namespace
} // namespace vorn
